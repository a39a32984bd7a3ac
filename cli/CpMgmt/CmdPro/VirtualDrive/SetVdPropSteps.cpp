// The nine property steps of the virtual-drive set command as one table;
// name, unmap, write-same unmap and cache bypass have their own shape, the
// drive-cache flash check and the write-through check run as hooks of the
// common step.
#include "cli/CpMgmt/CmdPro/VirtualDrive/SetVdPropSteps.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "cli/CpMgmt/CmdPro/VirtualDrive/SetVdCp.h"
#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/KeyValue.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/RaidElem/ElementIds.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/ZorLibAdapter/IssuePath.h"
#include "wire/ZrDrive.h"

namespace {

// The longest name the properties record holds.
constexpr size_t kMaxNameChars = 15;
// Tested as a mask against the policy byte, not compared with it: kWrCache sets this bit for both
// WB and AWB and clears it for WT.
constexpr U8 kWriteBack = 1;

// Pointers to members let one table row name the query, the read and the write that commonStep
// calls for its property.
typedef int (CtrlDataManager::*CapQuery)(bool*);
typedef int (VirtualDisk::*ByteGetter)(U8*, bool*, bool*);
typedef int (VirtualDisk::*ByteSetter)(U8);

// One value of a property: the new byte is (current & ~clearBits) | setBits.
// Token 0 matches any value; a step without such a row ignores other values.
struct ValueRow {
    // Rows are tried from the top and the first match wins, so a row with token 0 has to stand
    // last or it would hide the rows below it.
    U16 token;
    U8 clearBits;
    U8 setBits;
    const char* label;
    int setFailMsg;    // 0: the step's
    int writeFailMsg;  // 0: the step's
};

// Declared ahead because the hook types below take the step they are stored in.
struct VdPropStep;
typedef VdPropEnd (*StepOverride)(VdPropWalk&, const VdPropStep&);
// Runs between the capability and the current value; false ends the step.
typedef bool (*StepCheck)(VdPropWalk&, const VdPropStep&, const ValueRow&);
// Runs after the success row.
typedef void (*StepAfter)(VdPropWalk&, const ValueRow&);

// Rows are filled by position, so a new field has to be added at the same place in each row of
// kSteps. When `own` is null, commonStep calls getter and setter without testing them, so such a
// row must give both; a row with `own` leaves out whatever its function does not read.
struct VdPropStep {
    U16 key;
    const char* label;
    CapQuery capability;  // null: none
    // Shown only after the capability query said no, hence 0 in rows without a query.
    int notSupportedMsg;
    ByteGetter getter;
    int readFailMsg;
    const ValueRow* values;
    size_t valueCount;
    ByteSetter setter;
    // May be 0 when each value row brings its own message, as the Auto BGI rows do.
    int setFailMsg;
    int writeFailMsg;
    StepOverride own;  // a step of its own shape, null for the common one
    StepCheck check;
    StepAfter after;
};

// Write and read cache policy share one byte, read and written by the same two functions. These
// rows clear only bits 0 and 1, so the read-ahead bit (4) survives: from 5, WB gives 5, AWB gives
// 7 and WT gives 4.
const ValueRow kWrCache[] = {
    {TOKEN_WB, 3, 1, "WB", 0, 0},
    {TOKEN_FWB, 3, 3, "AWB", 0, 0},
    {TOKEN_AWB, 3, 3, "AWB", 0, 0},
    {0, 3, 0, "WT", 0, 0},
};
// Touches bit 4 alone and keeps the write policy: from 7, NoRA gives 3; from 3, RA gives 7.
const ValueRow kRdCache[] = {
    {TOKEN_RAN, 4, 0, "NoRA", 0, 0},
    {0, 0, 4, "RA", 0, 0},
};
// A mask of 0xFF drops the old byte, so the setter receives exactly setBits.
const ValueRow kPdCache[] = {
    {TOKEN_ON, 0xFF, 1, "On", 0, 0},
    {TOKEN_OFF, 0xFF, 2, "Off", 0, 0},
    {0, 0xFF, 0, "Default", 0, 0},
};
// There is no token 0 row, so another value is read past: commonStep still reads the current
// policy, then ends without a write.
const ValueRow kPowerSave[] = {
    {TOKEN_DEFAULT, 0xFF, 2, "Default", 0, 0},
    {TOKEN_NONE, 0xFF, 1, "None", 0, 0},
};
// The stored byte means "no background initialisation", so the sense is turned round: On writes 0
// and Off writes 1. Each row names its own message because the failure text depends on the
// direction.
const ValueRow kAutoBgi[] = {
    {TOKEN_ON, 0xFF, 0, "On", CLI_FAIL_ENABLE_AUTOBGI, CLI_FAIL_ENABLE_AUTOBGI},
    {TOKEN_OFF, 0xFF, 1, "Off", CLI_FAIL_DISABLE_AUTOBGI, CLI_FAIL_DISABLE_AUTOBGI},
};

// Cache-bypass texts, upper-cased, with their mode and size codes.
struct BypassRow {
    const char* text;
    U8 mode;
    U8 size;
};
// Compared with the whole upper-cased value, so "all" matches but "64k" does not. With mode 1 the
// size code counts doublings of 64: 256 is 64 shifted left by 2, hence code 2.
const BypassRow kBypass[] = {
    {"ALL", 2, 0}, {"NONE", 0, 0}, {"64", 1, 0}, {"128", 1, 1}, {"256", 1, 2}, {"512", 1, 3}, {"1024", 1, 4},
};

std::string upperCase(std::string s)
{
    // The cast to unsigned char is required: toupper is undefined for negative values, which a
    // plain char can hold for non-ASCII input.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Looked up by index at each call, so the answer changes once unmapStep has moved w.index.
KeyValue* current(VdPropWalk& w) { return w.keyValues->get(w.index); }

// Answers 0 when there is no attribute at the index.
int valueToken(VdPropWalk& w)
{
    KeyValue* kv = current(w);
    return kv ? static_cast<int>(*kv) : 0;
}

// Status 2 counts as success only for an answer OK with information
// carrying extended status 2 (a host reboot finishes the change).
bool succeeded(int status)
{
    return status == 0 || (status == 2 && ZlIssuePath::lastOkWithInfoExtStatus() == 2);
}

// For refusals decided here rather than by the firmware. The text must be in w.errMsg before
// addRow, which uses and empties it; the status -1 marks the command failed.
void cliRow(VdPropWalk& w, const char* label, const std::string& value, int msg)
{
    w.errMsg = cliMessageText(msg);
    w.cp->addRow(w, label, value, -1, "CLI");
}

// fillErrMsg has to run first: it sets both the description and errTypeStr, and addRow takes the
// two for this row.
void failRow(VdPropWalk& w, const char* label, const std::string& value, int status, int fallback)
{
    w.cp->fillErrMsg(w, status, fallback);
    w.cp->addRow(w, label, value, status, w.cp->errTypeStr);
}

// The query's own status is not looked at; only the flag counts, and it starts as false, so a
// missing data manager reads as "not supported".
bool capable(VdPropWalk& w, CapQuery query)
{
    bool supported = false;
    if (w.ctrlDm)
        (w.ctrlDm->*query)(&supported);
    return supported;
}

// The read of the current value with its flags; false after its row.
bool readCurrent(VdPropWalk& w, const char* label, const std::string& value, int status, bool modifiable,
                 int readFailMsg)
{
    // The status is judged before the flag: callers preset modifiable to false, so testing it
    // first would report a failed read as a property that cannot be modified.
    if (status != 0) {
        failRow(w, label, value, status, readFailMsg);
        return false;
    }
    if (!modifiable) {
        cliRow(w, label, value, CLI_STAT_NON_MODIFIABLE);
        return false;
    }
    return true;
}

// The common shape: capability, hook, current value, new value, write.
VdPropEnd commonStep(VdPropWalk& w, const VdPropStep& step)
{
    // A null capability means the property needs no leave from the controller.
    if (step.capability && !capable(w, step.capability)) {
        cliRow(w, step.label, "", step.notSupportedMsg);
        return VdPropEnd::Next;
    }
    const int token = valueToken(w);
    const ValueRow* value = nullptr;
    for (size_t i = 0; i < step.valueCount && !value; ++i)
        if (step.values[i].token == token || step.values[i].token == 0)
            value = &step.values[i];
    // The hook runs before the current value is read, so its refusal row replaces any read error.
    // It is skipped for a value without a row, since it needs one to judge.
    if (step.check && value && !step.check(w, step, *value))
        return VdPropEnd::Next;
    U8 cur = 0;
    bool populated = false, modifiable = false;
    const int readStatus = (w.vd->*step.getter)(&cur, &populated, &modifiable);
    if (!readCurrent(w, step.label, "", readStatus, modifiable, step.readFailMsg))
        return VdPropEnd::Next;
    // Tested only after the read, so an unreadable or fixed property still gets its row, while a
    // value the table does not know ends here without one.
    if (!value)
        return VdPropEnd::Next;
    // With a current byte of 5, NoRA gives (5 & ~4) | 0 = 1 and AWB gives (5 & ~3) | 3 = 7. The
    // operators work on int, hence the cast back to a byte.
    const U8 next = static_cast<U8>((cur & ~value->clearBits) | value->setBits);
    int status = (w.vd->*step.setter)(next);
    if (status != 0) {
        failRow(w, step.label, value->label, status, value->setFailMsg ? value->setFailMsg : step.setFailMsg);
        return VdPropEnd::Next;
    }
    // The setter may succeed and the write still fail, so the two are checked apart and carry
    // separate fallback messages.
    status = w.vd->endUpdate();
    if (status != 0) {
        failRow(w, step.label, value->label, status, value->writeFailMsg ? value->writeFailMsg : step.writeFailMsg);
        return VdPropEnd::Next;
    }
    w.cp->addRow(w, step.label, value->label, 0, "-");
    // Reached only when the write succeeded, so a hook can read back what is now in effect.
    if (step.after)
        step.after(w, *value);
    return VdPropEnd::Next;
}

// After write back was asked: the policy in effect, read again.
void checkWriteThrough(VdPropWalk& w, const ValueRow& value)
{
    // Rows for AWB and WT are not checked.
    if (value.token != TOKEN_WB)
        return;
    U8 policy = 0;
    w.vd->getUpdatedCachePolicy(&policy);
    // A policy of 4 has the write-back bit clear and raises the flag; 5 does not. The flag is only
    // raised here, not lowered.
    if ((policy & kWriteBack) == 0)
        w.currentPolWT = true;
}

// Drive cache on or off on a virtual drive made of flash drives only needs
// the controller's leave.
bool checkFlashDriveCache(VdPropWalk& w, const VdPropStep& step, const ValueRow& value)
{
    // "Default" needs no check and goes straight on to the common step.
    if (value.token != TOKEN_ON && value.token != TOKEN_OFF)
        return true;
    bool ssdChange = false;
    // From here the status is a chain: each later call runs only while it is 0, and -1 stands for
    // a missing object. The configuration records are refreshed before the drive list is taken
    // from them.
    int status = w.ctrlDm ? w.ctrlDm->isLDSSDDiskCacheChangeSupported(&ssdChange) : -1;
    if (status == 0)
        status = ConfigDataManager::updateConfigRecords(w.ctrl);
    ConfigDataManager* cdm = ConfigDataManager::getInstance(w.ctrl);
    PdList drives(32);
    if (status == 0) {
        VdId* id = dynamic_cast<VdId*>(w.vd->getId());
        status = (cdm && id) ? cdm->getPdListInLd(&drives, id->getTargetId()) : -1;
    }
    // A failure anywhere in the chain gives one row, and the drive cache is left as it was.
    if (status != 0) {
        failRow(w, step.label, "", status, CLI_FAIL_SET_PDCACHE_POLICY);
        return false;
    }
    // One drive of another type settles the matter and stops the loop. An empty list leaves this
    // true.
    bool flashOnly = true;
    for (U16 i = 0; i < drives.getCount() && flashOnly; ++i) {
        // Preset anew for each drive, so a null entry cannot inherit the type of the drive before
        // it.
        U8 media = 255;
        if (drives.get(i))
            drives.get(i)->getPhyDeviceType(&media);
        flashOnly = media == ZR8_PD_MEDIA_TYPE_FLASH;
    }
    // Both conditions are needed: a virtual drive with mixed media passes even when the controller
    // does not allow the change for flash drives.
    if (flashOnly && !ssdChange) {
        cliRow(w, step.label, "", CLI_SSD_VD_DISK_CACHE_CHANGE_UNSUPPORTED);
        return false;
    }
    return true;
}

// Has its own shape because the value is free text: the checks on count, length and characters
// take the place of the value table, and the typed name serves as the row's value.
VdPropEnd nameStep(VdPropWalk& w, const VdPropStep& step)
{
    char* held = nullptr;
    bool populated = false, modifiable = false;
    // The present name is fetched for its status and its modifiable flag, which decide whether a
    // new one may be set.
    const int readStatus = w.vd->getName(&held, &populated, &modifiable);
    if (!readCurrent(w, step.label, "", readStatus, modifiable, step.readFailMsg))
        return VdPropEnd::Next;
    // Several names end the whole command, not just this property, and the row shows the second
    // one. The faults in a single name below only end the step.
    if (w.keyValues->count(TOKEN_NAME) > 1) {
        KeyValue* second = w.keyValues->get(TOKEN_NAME, 1);
        cliRow(w, step.label, second ? second->getValue() : std::string(), CLI_MULTIPLE_NAMES_NOT_ACCEPTED);
        w.endStatus = -1;
        return VdPropEnd::EndCommand;
    }
    KeyValue* first = w.keyValues->get(TOKEN_NAME, 0);
    const std::string name = first ? first->getValue() : std::string();
    // 15 characters pass and 16 are refused, before the name reaches setName.
    if (name.size() > kMaxNameChars) {
        cliRow(w, step.label, "", CLI_VD_NAME_CANNOT_EXCEED_15_CHARACTERS);
        return VdPropEnd::Next;
    }
    if (!w.cp->isValidCharArrayRange(name.c_str(), 16, 1)) {
        cliRow(w, step.label, "", CLI_INVALID_CHARACTERS_PRESENT_VD_NAME);
        return VdPropEnd::Next;
    }
    int status = w.vd->setName(name.c_str());
    if (status != 0) {
        failRow(w, step.label, name, status, step.setFailMsg);
        return VdPropEnd::Next;
    }
    status = w.vd->endUpdate();
    if (status != 0) {
        failRow(w, step.label, name, status, step.writeFailMsg);
        return VdPropEnd::Next;
    }
    w.cp->addRow(w, step.label, name, 0, "-");
    return VdPropEnd::Next;
}

// The unmap capabilities; false ends the command with the query's status.
bool unmapCapabilities(VdPropWalk& w, bool* unmap, bool* wsUnmap)
{
    *unmap = *wsUnmap = false;
    // Unlike in capable(), a missing data manager is an error here: its -1 becomes the command's
    // status.
    const int status = w.ctrlDm ? w.ctrlDm->doesCtrlSupportUnmap(unmap, wsUnmap) : -1;
    if (status != 0) {
        w.endStatus = status;
        return false;
    }
    return true;
}

// Setter and write of an unmap change; success carries `doneMsg`.
VdPropEnd finishUnmap(VdPropWalk& w, const char* label, const char* value, int setStatus, int failMsg, int doneMsg)
{
    // Both results go through succeeded(), so a change that only awaits a host reboot goes on to
    // the write and to the success row.
    if (!succeeded(setStatus)) {
        failRow(w, label, value, setStatus, failMsg);
        return VdPropEnd::Next;
    }
    const int status = w.vd->endUpdate();
    if (!succeeded(status)) {
        failRow(w, label, value, status, failMsg);
        return VdPropEnd::Next;
    }
    // The status can still be 2 here, so the description may be the firmware's note on the reboot.
    // The row itself carries 0 and does not mark the command failed.
    w.cp->fillErrMsg(w, status, doneMsg);
    w.cp->addRow(w, label, value, 0, "-");
    return VdPropEnd::Next;
}

VdPropEnd unmapStep(VdPropWalk& w, const VdPropStep&)
{
    // Must be read before w.index moves below, because valueToken looks at the attribute at that
    // index. Anything but "on" counts as off.
    const bool on = valueToken(w) == TOKEN_ON;
    const char* value = on ? "On" : "Off";
    bool unmap = false, wsUnmap = false;
    if (!unmapCapabilities(w, &unmap, &wsUnmap))
        return VdPropEnd::EndCommand;
    if (!unmap) {
        cliRow(w, "Unmap", value, CLI_SCSI_UNMAP_UNSUPPORTED);
        return VdPropEnd::Next;
    }
    int status = w.vd->setScsiUnmap(on ? 1 : 0);
    bool wsSet = false;
    if (w.keyValues->count(TOKEN_WSUNMAP) > 0) {
        // The write-same value given with unmap is this step's too: the walk
        // steps over it when it is the attribute after this one.
        KeyValue* after = w.keyValues->get(w.index + 1);
        // With unmap at index 2 and the write-same attribute at 3, the index is left at 3. When it
        // stands elsewhere in the list, the index stays put.
        if (after && after->getKey() == TOKEN_WSUNMAP)
            ++w.index;
        if (!wsUnmap) {
            cliRow(w, "WSUnmap", value, CLI_WRITESAME_UNMAP_UNSUPPORTED);
            return VdPropEnd::Next;
        }
        KeyValue* ws = w.keyValues->get(TOKEN_WSUNMAP, 0);
        status = w.vd->setWSUnmap(ws && static_cast<int>(*ws) == TOKEN_ON ? 1 : 0);
        wsSet = true;
    }
    return finishUnmap(w, wsSet ? "Unmap/Writesame unmap" : "Unmap", value, status, CLI_FAIL_SET_SCSI_UNMAP,
                       CLI_SCSI_UNMAP_ENABLE);
}

// Handles a write-same attribute the walk reaches by itself; unmapStep steps over one that
// directly follows unmap.
VdPropEnd wsUnmapStep(VdPropWalk& w, const VdPropStep&)
{
    const bool on = valueToken(w) == TOKEN_ON;
    const char* value = on ? "On" : "Off";
    bool unmap = false, wsUnmap = false;
    if (!unmapCapabilities(w, &unmap, &wsUnmap))
        return VdPropEnd::EndCommand;
    if (!wsUnmap) {
        cliRow(w, "Writesame Unmap", value, CLI_WRITESAME_UNMAP_UNSUPPORTED);
        return VdPropEnd::Next;
    }
    const int status = w.vd->setWSUnmap(on ? 1 : 0);
    return finishUnmap(w, "Writesame Unmap", value, status, CLI_FAIL_SET_WRITESAME_UNMAP, CLI_WRITESAME_UNMAP_ENABLE);
}

VdPropEnd cacheBypassStep(VdPropWalk& w, const VdPropStep& step)
{
    KeyValue* kv = current(w);
    // The upper-cased text serves both the table lookup and the rows, so "none" is reported as
    // "NONE".
    const std::string typed = upperCase(kv ? kv->getValue() : std::string());
    if (!capable(w, step.capability)) {
        cliRow(w, step.label, typed, step.notSupportedMsg);
        return VdPropEnd::Next;
    }
    U8 mode = 0;
    bool populated = false, modifiable = false;
    const int readStatus = w.vd->getCachebypassMode(&mode, &populated, &modifiable);
    // The 0 means there is no catalogue text to fall back on; only the firmware's own description
    // can appear.
    if (!readCurrent(w, step.label, typed, readStatus, modifiable, 0))
        return VdPropEnd::Next;
    const BypassRow* row = nullptr;
    for (const BypassRow& r : kBypass)
        if (!row && typed == r.text)
            row = &r;
    // An unknown value such as "32" ends the walk for this virtual drive, so its later attributes
    // are not handled, while the next drive still is.
    if (!row) {
        w.errMsg = CtMessage(MSGID_VD_BYPASS_VALUE_INVALID).getMessageString();
        w.cp->addRow(w, step.label, typed, -1, "CLI");
        return VdPropEnd::EndVd;
    }
    // The size goes first and the mode second, the reverse of the table's columns: "256" is passed
    // as (2, 1).
    int status = w.vd->setCbbypass(row->size, row->mode);
    if (status != 0) {
        failRow(w, step.label, typed, status, step.setFailMsg);
        return VdPropEnd::Next;
    }
    status = w.vd->endUpdate();
    if (status != 0) {
        failRow(w, step.label, typed, status, step.writeFailMsg);
        return VdPropEnd::Next;
    }
    w.cp->addRow(w, step.label, typed, 0, "-");
    return VdPropEnd::Next;
}

// Fills the two fields `values` and `valueCount` from one name, so the count cannot drift from the
// table: kWrCache gives 4.
#define QV_VALUES(rows) rows, sizeof rows / sizeof rows[0]

// In the order the walk tests the keys.
const VdPropStep kSteps[] = {
    {TOKEN_WRITE_CACHE, "Write Cache Policy", &CtrlDataManager::isLdWritePolicyChangeSupported, CLI_UNSUPPORTED_OP,
     &VirtualDisk::getDefaultCachePolicy, CLI_FAIL_GET_CACHE_POLICY, QV_VALUES(kWrCache),
     &VirtualDisk::setCurrentCachePolicy, CLI_FAIL_SET_CACHE_POLICY, CLI_FAIL_SET_VD_PROP, nullptr, nullptr,
     &checkWriteThrough},
    {TOKEN_RC, "Read Cache Policy", &CtrlDataManager::isLdReadPolicyChangeSupported, CLI_UNSUPPORTED_OP,
     &VirtualDisk::getDefaultCachePolicy, CLI_FAIL_GET_CACHE_POLICY, QV_VALUES(kRdCache),
     &VirtualDisk::setCurrentCachePolicy, CLI_FAIL_SET_CACHE_POLICY, CLI_FAIL_SET_CACHE_POLICY, nullptr, nullptr, nullptr},
    {TOKEN_PDCACHE, "Drive Write Cache Policy", &CtrlDataManager::isLdDiscCachePolicyChangeSupported,
     CLI_UNSUPPORTED_OP, &VirtualDisk::getDiskCachePolicy, CLI_FAIL_SET_PDCACHE_POLICY, QV_VALUES(kPdCache),
     &VirtualDisk::setDiskCachePolicy, CLI_FAIL_SET_PDCACHE_POLICY, CLI_FAIL_SET_VD_PROP, nullptr,
     &checkFlashDriveCache, nullptr},
    {TOKEN_NAME, "Name", nullptr, 0, nullptr, CLI_FAIL_GET_VD_PROP, nullptr, 0, nullptr, CLI_FAIL_SET_NAME,
     CLI_FAIL_SET_VD_PROP, &nameStep, nullptr, nullptr},
    {TOKEN_PS, "Power Saving Policy", nullptr, 0, &VirtualDisk::getPowerPolicy, CLI_FAIL_GET_VD_PROP,
     QV_VALUES(kPowerSave), &VirtualDisk::setPowerPolicy, CLI_FAIL_SET_PS_POLICY, CLI_FAIL_SET_VD_PROP, nullptr,
     nullptr, nullptr},
    {TOKEN_AUTOBGI, "Auto BGI", nullptr, 0, &VirtualDisk::getNoBgi, CLI_FAIL_GET_VD_PROP, QV_VALUES(kAutoBgi),
     &VirtualDisk::setNoBgi, 0, 0, nullptr, nullptr, nullptr},
    {TOKEN_UNMAP, "Unmap", nullptr, 0, nullptr, 0, nullptr, 0, nullptr, CLI_FAIL_SET_SCSI_UNMAP, CLI_FAIL_SET_SCSI_UNMAP,
     &unmapStep, nullptr, nullptr},
    {TOKEN_WSUNMAP, "Writesame Unmap", nullptr, 0, nullptr, 0, nullptr, 0, nullptr, CLI_FAIL_SET_WRITESAME_UNMAP,
     CLI_FAIL_SET_WRITESAME_UNMAP, &wsUnmapStep, nullptr, nullptr},
    {TOKEN_CACHEBYPASS, "Cachebypass", &CtrlDataManager::isCbsupported, CLI_CACHEBYPASS_UNSUPPORTED_CTRL, nullptr, 0, nullptr, 0,
     nullptr, CLI_FAIL_SET_CACHEBYPASS, CLI_FAIL_SET_CACHEBYPASS, &cacheBypassStep, nullptr, nullptr},
};
// Counts rows only; a repeated key would pass, and runVdPropStep would then use the first row.
static_assert(sizeof kSteps / sizeof kSteps[0] == 9, "nine properties");

#undef QV_VALUES

} // namespace

// A row's `own` function replaces the common step entirely, so the check and after hooks run only
// for rows without one.
VdPropEnd runVdPropStep(VdPropWalk& walk, U16 key)
{
    for (const VdPropStep& step : kSteps)
        if (step.key == key)
            return step.own ? step.own(walk, step) : commonStep(walk, step);
    return VdPropEnd::Next;
}
