// ParsedObject: the abstract base of every parsed command, with the verb
// token and the controller the command addresses.
#pragma once

#include <cstring>

#include "libmods/KelUtil/ArList.h"

// Display controller ids with a meaning of their own.
constexpr unsigned char DISPLAY_ID_ALL_CONTROLLERS = 252; // every controller
constexpr unsigned char DISPLAY_ID_SAS_ADDRESS = 254;     // addressed by SAS address
constexpr unsigned char DISPLAY_ID_NO_CONTROLLER = 255;   // no controller

class ParsedObject {
public:
    // Room for the SAS address text, terminator included.
    static constexpr int SAS_ADDR_SIZE = 50;

    ParsedObject(unsigned short tokenId, unsigned char displayCtrlId)
        : tokenId_(tokenId), displayCtrlId_(displayCtrlId)
    {
        _sasAdd[0] = '\0';
    }

    // A copy of the object (answers null where copying is not offered).
    virtual ParsedObject* clone() = 0;
    virtual ~ParsedObject() = 0;

    // The verb token of the command.
    unsigned short getTokenId() const { return tokenId_; }
    unsigned char getDisplayControllerId() const { return displayCtrlId_; }
    void setDisplayControllerId(unsigned char id) { displayCtrlId_ = id; }
    // SAS address text (upper case) of an object addressed by SAS address.
    const char* getSasAddr() const { return _sasAdd; }
    // Set when the command grammar parsed into this object.
    bool isMWCLI() const { return m_isMWCLI; }

protected:
    unsigned short tokenId_;
    unsigned char displayCtrlId_;
    bool m_isMWCLI = false;
    char _sasAdd[SAS_ADDR_SIZE];
};

inline ParsedObject::~ParsedObject() {}

// The command objects of one command, one per addressed controller.
typedef ArrayList<ParsedObject*> ParsedObjectList;
