// CmdObject: the parsed command that the grammar fills and dispatch reads:
// verb token, processor id, attributes keyed by token number, writer type
// and page size, plus its per-controller and SAS-address copies.
#pragma once

#include <string>

#include "cli/Parser/PrsdObj/KeyValue.h"
#include "cli/Parser/PrsdObj/ParsedObject.h"
#include "libmods/KelUtil/json/writer.h"

class CmdObject : public ParsedObject {
public:
    // Verb token 65535, no controller, processor 0, text writer, no paging.
    CmdObject();
    // Per-controller copy of `source` addressing `displayId`: same verb,
    // processor, grammar mark, writer type, flags and attribute entries (the
    // same entries, in a list of its own); empty SAS text; page size 0.
    CmdObject(const CmdObject& source, unsigned char displayId);
    // Copy of `source` addressing the controller with SAS address `address`
    // (display id 254; the text upper-cased and cut to 49 characters).
    CmdObject(const CmdObject& source, const char* address);
    ~CmdObject() override;

    CmdObject(const CmdObject&) = delete;
    CmdObject& operator=(const CmdObject&) = delete;

    // Not used by this tool: answers a per-controller copy for the same
    // controller.
    ParsedObject* clone() override;

    // Any non-zero value sets the grammar mark; 0 clears it.
    void setMWCLI(int flag) { m_isMWCLI = flag != 0; }
    void setTokenId(unsigned short token) { tokenId_ = token; }
    void setObjType(int type) { m_ObjType = type; }
    void setCmdProcessorID(unsigned short id) { m_CmdProcessorID = id; }
    void setPrinterType(json::WriterFactory::WriterType type) { m_PtrType = type; }
    void setprinterpagesize(unsigned int lines) { printer_page_size = lines; }

    int getObjType() const { return m_ObjType; }
    int getObjId() const { return m_objId; }
    bool isInteractiveMode() const { return m_isInteractiveMode; }
    unsigned short getCmdProcessorID() const { return m_CmdProcessorID; }
    json::WriterFactory::WriterType getPrinterType() const { return m_PtrType; }
    unsigned int getprinterpagesize() const { return printer_page_size; }
    // The attributes, in the order the grammar added them.
    KeyValuePairList* getAttributeList() const { return m_AttributeListPtr; }

private:
    void copyFrom(const CmdObject& source);

    int m_ObjType = 0;
    int m_objId = 0;
    unsigned short m_CmdProcessorID = 0;
    bool m_isInteractiveMode = false;
    KeyValuePairList* m_AttributeListPtr;
    json::WriterFactory::WriterType m_PtrType = json::WriterFactory::LegacyWriter;
    unsigned int printer_page_size = 0;
};
