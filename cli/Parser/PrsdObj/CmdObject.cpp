// The parsed command object and its per-controller copies.
#include "cli/Parser/PrsdObj/CmdObject.h"


CmdObject::CmdObject()
    : ParsedObject(0xFFFF, DISPLAY_ID_NO_CONTROLLER), m_AttributeListPtr(new KeyValuePairList())
{
}

CmdObject::CmdObject(const CmdObject& source, unsigned char displayId)
    : ParsedObject(source.getTokenId(), displayId), m_AttributeListPtr(new KeyValuePairList())
{
    copyFrom(source);
}

CmdObject::CmdObject(const CmdObject& source, const char* address)
    : ParsedObject(source.getTokenId(), DISPLAY_ID_SAS_ADDRESS),
      m_AttributeListPtr(new KeyValuePairList())
{
    copyFrom(source);
    int i = 0;
    if (address != nullptr) {
        for (; i < SAS_ADDR_SIZE - 1 && address[i] != '\0'; ++i) {
            char c = address[i];
            _sasAdd[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        }
    }
    _sasAdd[i] = '\0';
}

CmdObject::~CmdObject() {
    // The entries are shared with the other copies of the command and are
    // not deleted here; only this object's list of them is.
    delete m_AttributeListPtr;
}

ParsedObject* CmdObject::clone() { return new CmdObject(*this, getDisplayControllerId()); }

void CmdObject::copyFrom(const CmdObject& source) {
    m_isMWCLI = source.m_isMWCLI;
    m_PtrType = source.m_PtrType;
    m_isInteractiveMode = source.m_isInteractiveMode;
    m_CmdProcessorID = source.m_CmdProcessorID;
    m_objId = source.m_objId;
    m_ObjType = source.m_ObjType;
    printer_page_size = 0;
    for (KeyValuePairList::iterator it = source.m_AttributeListPtr->first(); !it.isPastEnd(); ++it) {
        m_AttributeListPtr->push_back(*it);
    }
}
