// The working values of one run of the controller property set command,
// shared by the frame, the table of plain properties and the written-out
// handlers.
#pragma once

#include <string>

#include "libmods/KelUtil/Types.h"
#include "libmods/KelUtil/json/elements.h"

class CLIHelper;
class CpController;
class CtrlDataManager;
class KeyValue;
class KeyValueAdapter;
class StCtPrCp;

struct StCtPrRun {
    StCtPrCp* cp = nullptr;
    CpController* cpController = nullptr;
    CtrlDataManager* ctrlDataMgr = nullptr;
    const KeyValueAdapter* attrs = nullptr;
    unsigned count = 0;  // attributes in the list
    unsigned index = 0;  // position of the attribute being handled
    bool partialErr = false;
    std::string tokenAttr;  // label of the property handled last
    json::Array arrSuccess;
    json::Array arrErr;
    // Success rows of settings that take effect at once (the clock): they
    // stay shown when the write of the record fails.
    json::Array arrImmediate;

    // Forms of the current attribute's value.
    std::string text;    // as typed
    std::string value8;  // upper-cased
    U32 value32 = 0;     // atoi, as 32 bits
    U16 value16 = 0;
    U8 ivalue8 = 0;

    // The attribute after the current one, taken as its sub-option (the
    // loop goes on after it); null at the end of the list.
    const KeyValue* takeNext();
    // The first attribute with the key anywhere in the command, or null.
    const KeyValue* first(int key) const;
    // The attribute with the key among the current option's own words: those
    // before it back to the previous attribute of the option's own key (an
    // option given twice keeps the values of each occurrence); null when its
    // occurrence has none.
    const KeyValue* own(int key) const;

    // Rows. A failure row sets partialErr.
    void success(const std::string& label, const std::string& value);
    void successNumber(const std::string& label, int value);
    void failure(const std::string& label, int status, const std::string& msg, const std::string& errType);
    // Status -1, "CLI", message 2319.
    void nonModifiable(const std::string& label);
    // Status -1, "CLI", the catalogue text of msgId.
    void refuse(const std::string& label, int msgId);
    // A data-manager status with its description and error type.
    void setterFailure(const std::string& label, int status);
};

// The upper-cased copy of a text.
std::string upperText(const std::string& text);

// Handles the attribute at run.index when its key is a property key; false
// for any other key (nothing is done for it).
bool runStCtPrProperty(StCtPrRun& run, U16 key);
