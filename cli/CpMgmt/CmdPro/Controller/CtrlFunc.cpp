// The controller function, profile, KEK and debug commands: one table of
// sub-commands, each with the capability it needs and its refusal.
#include "cli/CpMgmt/CmdPro/Controller/CtrlFunc.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/IssuePath.h"

namespace {

// Runs the controller function commands from one table. process collects the command's function
// id, attributes and result arrays in a Run, findSubCommand picks the first matching row,
// isSupported checks its capability, and the row's operation is called through a member pointer.
// An operation that returns false leaves its rows, text and status in the Run for process to
// publish. One that returns true has already called handleOutput, and process just returns its
// status.
constexpr U8 kNoFunction = 255;
// sizeof does not evaluate its operand, so the null pointer is never dereferenced. The size
// includes the terminating null.
constexpr size_t kNameBytes = sizeof(static_cast<ZR8_CTRL_FUNC_PROPERTIES*>(nullptr)->name);
// The largest value the U16 property can hold.
constexpr unsigned long long kMaxFirstDevice = 65535;

const char kStateLabel[] = "State";
const char kIoLabel[] = "IO Capable";
const char kNameLabel[] = "Name";
const char kFirstDeviceLabel[] = "First Reporting Device Persistent Id";

// The capability a sub-command needs.
enum class Need : U8 { MultiFunction, Profiles, KekHmac, DebugState };

// One sub-command: the verb it serves (0: any verb other than show), the
// attribute that selects it (0: none), what it needs with the refusal when
// that is missing, the operation and the label of its rows. The first row
// that matches serves the command.
struct SubCommand {
    U16 verb;
    U16 attribute;
    Need need;
    int notSupported;
    CtrlFunc::Operation operation;
    const char* rowLabel;
};

// The order of the rows is part of the logic. A row with attribute 0 accepts its verb with any
// attributes, so it must follow the more specific rows of that verb. The add and remove rows take
// any verb but show and must stand before the plain set row: a set with TOKEN_ADD goes to
// changeMap, and would end in setProperties if the two were swapped.
const SubCommand kSubCommands[] = {
    {TOKEN_SHOW, TOKEN_MAP, Need::MultiFunction, CLI_CTRL_FUNCTION_UNSUPPORTED_CTRL, &CtrlFunc::showMap, "Function Map"},
    {TOKEN_SHOW, TOKEN_FUNC_PROFILE, Need::Profiles, CLI_CTRL_FUNCTION_PROFILE_UNSUPPORTED_CTRL, &CtrlFunc::showProfiles,
     "Function Profile Info"},
    {TOKEN_SHOW, TOKEN_KEKINFO, Need::KekHmac, CLI_KEK_HMAC_SALT_MANAGEMENT_UNSUPPORTED_CTRL, &CtrlFunc::showKek, "KEK Info"},
    {TOKEN_SHOW, TOKEN_DEBUGINFO, Need::DebugState, CLI_CURRENT_DEBUG_STATE_SETTINGS_UNSUPPORTED_CTRL, &CtrlFunc::showDebug, "DEBUG Info"},
    {TOKEN_SHOW, 0, Need::MultiFunction, CLI_CTRL_FUNCTION_UNSUPPORTED_CTRL, &CtrlFunc::showFunctions, "Controller Function"},
    {0, TOKEN_ADD, Need::MultiFunction, CLI_CTRL_FUNCTION_UNSUPPORTED_CTRL, &CtrlFunc::changeMap, "Controller Function Map"},
    {0, TOKEN_REMOVE, Need::MultiFunction, CLI_CTRL_FUNCTION_UNSUPPORTED_CTRL, &CtrlFunc::changeMap, "Controller Function Map"},
    {TOKEN_SET, TOKEN_FUNC_PROFILE, Need::Profiles, CLI_CTRL_FUNCTION_PROFILE_UNSUPPORTED_CTRL, &CtrlFunc::selectProfile, "Function Profile"},
    {TOKEN_SET, 0, Need::MultiFunction, CLI_CTRL_FUNCTION_UNSUPPORTED_CTRL, &CtrlFunc::setProperties, "Controller Function"},
    {TOKEN_KEKREKEY, 0, Need::KekHmac, CLI_KEK_HMAC_SALT_MANAGEMENT_UNSUPPORTED_CTRL, &CtrlFunc::rekeyKek, "KEK HMAC Rekey"},
};
// A row added or removed stops the build until this count is changed too.
static_assert(sizeof(kSubCommands) / sizeof(kSubCommands[0]) == 10, "controller function sub-commands");

const SubCommand* findSubCommand(U16 verb, KeyValueAdapter& attributes)
{
    for (const SubCommand& s : kSubCommands) {
        const bool verbMatches = s.verb == 0 ? verb != TOKEN_SHOW : verb == s.verb;
        if (verbMatches && (s.attribute == 0 || attributes.count(s.attribute) > 0))
            return &s;
    }
    return nullptr;
}

// A capability query must both succeed and answer yes, so a failed query refuses the sub-command.
// Profile support is read from the Run, which process has to fill before it calls this.
bool isSupported(const SubCommand& s, const CtrlFunc::Run& run)
{
    bool supported = false;
    switch (s.need) {
    case Need::MultiFunction:
        return run.dm->isMultiFunctionSupported();
    case Need::Profiles:
        return run.profileSupported;
    case Need::KekHmac:
        return run.dm->isKekHmacInfoSupported(&supported) == 0 && supported;
    case Need::DebugState:
        return run.dm->isDebugStateInfoSupported(&supported) == 0 && supported;
    }
    // Reached only by a value outside the enumeration, which is refused.
    return false;
}

std::string message(int id)
{
    return expandVocabulary(cliMessageText(id));
}

// A change made that needs a reboot or a reset (2 host reboot, 3 controller
// reset, 34 reset after a firmware fault, 64 host shutdown), among those the
// command accepts: only an answer OK with information carrying it.
bool isResetNeededAnswer(int status, std::initializer_list<int> accepted)
{
    for (int s : accepted)
        if (status == s)
            return ZlIssuePath::lastOkWithInfoExtStatus() == static_cast<U32>(status);
    return false;
}

} // namespace

int CtrlFunc::process(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "CtrlFunc::process Entering");
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    CtrlDataManager* dm = ctrlDataManagerOf(controller);
    if (!dm || !cmd || !cmd->getAttributeList()) {
        DEBUG_LOG(3, "CtrlFunc::process CtrlDataManager instance failed");
        return -1;
    }
    KeyValueAdapter attributes(cmd->getAttributeList());
    // The values are positional. The function id stays at kNoFunction unless the command names
    // one, and for all functions it is left so and allFuncs is set.
    Run run{dm, &attributes, kNoFunction, false, false, 0, std::string(), json::Array(), json::Array()};
    if (attributes.count(TOKEN_OBJ_FUNC_ALL) > 0) {
        run.allFuncs = true;
    } else if (const KeyValue* f = attributes.get(TOKEN_OBJ_FUNC, 0)) {
        run.funcId = static_cast<U8>(f->getIntValue() & 0xFF);
    }
    // Asked before the table lookup because isSupported relies on the stored answer. The flag
    // starts false.
    dm->isFunctionProfileMgmtSupported(&run.profileSupported);

    const SubCommand* sub = findSubCommand(command->getTokenId(), attributes);
    // A verb and attributes that match no row skip the operation and end below with status 0 and
    // no rows.
    if (sub) {
        if (!isSupported(*sub, run))
            return handleOutput(-1, message(sub->notSupported));
        if ((this->*(sub->operation))(run, sub->rowLabel))
            return run.overall;
    }
    // Empty arrays are not copied, so they neither add an empty section to the response nor wipe
    // rows already in arrStat.
    if (!run.arrSuccess.Empty())
        objObj["Controller Properties"] = run.arrSuccess;
    if (!run.arrErr.Empty())
        arrStat = run.arrErr;
    DEBUG_LOG(3, "CtrlFunc::process Exiting with overallRetcode=%d", run.overall);
    return handleOutput(run.overall, run.opStat);
}

// Adds one error row for a failed read and sets the overall status. The text is taken from the
// original status first, since the two "not found" ids are then reported as -1 and would lose
// their meaning. Other statuses are reported unchanged.
void CtrlFunc::addReadFailure(Run& run, int status, const char* rowLabel)
{
    std::string errMsg, type;
    getfwerrordescription(status, errMsg, type);
    run.overall = status == CLI_FUNCTION_ID_NOT_FOUND || status == CLI_FUNCTION_MAP_NOT_FOUND ? -1 : status;
    json::Object row;
    formFuncStat(run.funcId, run.overall, rowLabel, errMsg, row, type);
    run.arrErr.Insert(row);
}

bool CtrlFunc::showFunctions(Run& run, const char* /*rowLabel*/)
{
    // The error array is passed in, so the data manager can add rows of its own. The text set
    // below describes the overall status.
    const int status =
        run.dm->getCtrlFunctionInfo(*run.attributes, run.funcId, run.arrErr, run.attributes->count(TOKEN_ALL) > 0);
    if (status != 0)
        getfwerrordescription(status, run.opStat, errTypeStr);
    run.overall = status;
    return false;
}

bool CtrlFunc::showMap(Run& run, const char* /*rowLabel*/)
{
    int mapCount = 0;
    run.overall = run.dm->getCtrlFunctionMapInfo(*run.attributes, run.arrErr, mapCount);
    if (mapCount == 0)
        run.opStat = message(CLI_CTRL_FUNCTION_MAP_NOT_PRESENT);
    // Tested after the empty map because a failed read can also leave the count at 0. The failure
    // text then replaces "not present".
    if (run.overall != 0)
        getfwerrordescription(run.overall, run.opStat, errTypeStr);
    return false;
}

bool CtrlFunc::showProfiles(Run& run, const char* rowLabel)
{
    const int status = run.dm->getCtrlFunctionProfileInfo();
    if (status != 0)
        addReadFailure(run, status, rowLabel);
    return false;
}

bool CtrlFunc::showKek(Run& run, const char* rowLabel)
{
    json::Object details;
    const int status = run.dm->getKekHmacDetails(details);
    if (status != 0) {
        addReadFailure(run, status, rowLabel);
        return false;
    }
    // An empty answer adds no section, so the command succeeds without details.
    if (!details.Empty())
        objObj["KEK and HMAC salt management Details"] = details;
    return false;
}

bool CtrlFunc::showDebug(Run& run, const char* rowLabel)
{
    json::Object details;
    const int status = run.dm->getDebugPortStateDetails(details);
    if (status != 0) {
        std::string errMsg, type;
        getfwerrordescription(status, errMsg, type);
        // The command reports -1 for every failure here, and the firmware's own reason survives
        // only in the row's text and type. The other reads use addReadFailure, which mostly keeps
        // the status.
        run.overall = -1;
        json::Object row;
        formFuncStat(run.funcId, -1, rowLabel, errMsg, row, type);
        run.arrErr.Insert(row);
        return false;
    }
    if (!details.Empty())
        objObj["Debug state and Port Details"] = details;
    return false;
}

// The data manager writes its message into opStat. On success that message becomes the text of the
// result row. On failure it is replaced by the description of the status.
bool CtrlFunc::changeMap(Run& run, const char* rowLabel)
{
    run.overall = run.dm->setCtrlFunctionMapInfo(run.funcId, *run.attributes, run.opStat);
    if (run.overall == 0) {
        json::Object row;
        formFuncStat(run.funcId, 0, rowLabel, run.opStat, row, "-");
        run.arrSuccess.Insert(row);
        // The text is now in the row. Left in place, it would be passed to handleOutput a second
        // time.
        run.opStat.clear();
    } else {
        getfwerrordescription(run.overall, run.opStat, errTypeStr);
    }
    if (!arrStat.Empty())
        run.overall = -1;
    return false;
}

// Closes the command itself on both paths. An accepted answer that asks for a reboot or reset
// counts as success.
bool CtrlFunc::selectProfile(Run& run, const char* rowLabel)
{
    int status = run.dm->setCtrlFunctionProfileInfo(*run.attributes);
    // Described before the status may be set to 0 below, so that a success needing a reset still
    // carries the firmware's text. The standard message is used only when that text is empty.
    std::string errMsg, type;
    getfwerrordescription(status, errMsg, type);
    if (isResetNeededAnswer(status, {2, 3, 34, 64}))
        status = 0;
    if (status == 0) {
        if (errMsg.empty())
            errMsg = CtMessage(MSGID_FUNC_PROFILE_CHANGED).getMessageString();
        run.overall = handleOutput(0, errMsg);
        return true;
    }
    json::Object row;
    formFuncStat(run.funcId, status, rowLabel, errMsg, row, type);
    run.arrErr.Insert(row);
    // Copied here because process returns right after a true result and skips its own copying of
    // the error rows.
    arrStat = run.arrErr;
    run.overall = handleOutput(status, "");
    return true;
}

bool CtrlFunc::rekeyKek(Run& run, const char* rowLabel)
{
    int status = run.dm->setHmacRekey();
    // Status 64 is not accepted here, unlike for a profile change. A 3 that the last OK answer
    // also carries sets the reset status and becomes 0, while a 64 stays a failure.
    if (status != 0 && isResetNeededAnswer(status, {2, 3, 34})) {
        // Made, and the controller must be reset before the new key is used.
        resetStatus = RESET_STATUS_CTRL_RESET;
        status = 0;
    }
    if (status == 0) {
        run.overall = handleOutput(0, message(CLI_KEK_HMAC_SALT_UPDATED_SUCCESSFULLY));
        return true;
    }
    addFailureRow(status, rowLabel);
    run.overall = handleOutput(status, CtMessage(MSGID_KEK_REKEY_FAILED).getMessageString());
    return true;
}

// Works out which functions are meant and applies the same options to each of them. A failure on
// one does not stop the rest: overall keeps the last failure, and a later success does not clear
// it.
bool CtrlFunc::setProperties(Run& run, const char* /*rowLabel*/)
{
    KeyValueAdapter& kv = *run.attributes;
    if (kv.count(TOKEN_NAME) > 1) {
        run.opStat = message(CLI_MULTIPLE_NAMES_NOT_ACCEPTED);
        run.overall = handleOutput(-1, run.opStat);
        return true;
    }
    // The number of rounds: one per function named, the controller's count for all functions, else
    // a single one.
    U16 n = 1;
    if (kv.count(TOKEN_OBJ_FUNC) > 0)
        n = static_cast<U16>(kv.count(TOKEN_OBJ_FUNC));
    else if (run.allFuncs) {
        // The controller's functions: a list that cannot be read fails the
        // command, its row naming the answer.
        const int status = run.dm->getCtrlFunctionCount(&n);
        if (status != 0) {
            run.overall = handleOutput(status, std::string());
            return true;
        }
    }
    // Without a named function the lookup below finds nothing and this keeps the Run's id,
    // kNoFunction.
    U8 funcId = run.funcId;
    for (U16 i = 0; i < n; ++i) {
        // All functions are the functions the show lists: one the controller
        // does not report (its populated twin names no function) is neither
        // listed nor changed.
        if (run.allFuncs && !run.dm->isCtrlFunctionReportedAt(i))
            continue;
        if (run.allFuncs)
            run.dm->getCtrlFunctionIDByIndex(static_cast<U8>(i), &funcId);
        else if (const KeyValue* f = kv.get(TOKEN_OBJ_FUNC, i))
            funcId = static_cast<U8>(f->getIntValue() & 0xFF);
        setFunctionProperties(run, funcId);
    }
    return false;
}

// Reads the function's properties, changes the requested ones in memory and sends them back in one
// write. Each option is checked before that write, so one refusal leaves the function wholly
// unchanged: a valid state given with a name that is too long is not applied either.
void CtrlFunc::setFunctionProperties(Run& run, U8 funcId)
{
    KeyValueAdapter& kv = *run.attributes;
    const KeyValue* state = kv.get(TOKEN_STATE, 0);
    const KeyValue* io = kv.get(TOKEN_IO_CAPABLE, 0);
    const KeyValue* name = kv.get(TOKEN_NAME, 0);
    const KeyValue* first = kv.get(TOKEN_FIRSTDEVICEID, 0);
    // Labels a failed read with the first option given. Each block below then sets its own label,
    // so a failed write carries the last one: with state and name, the read fails as "State" and
    // the write as "Name".
    const char* tokenAttr = state ? kStateLabel : io ? kIoLabel : name ? kNameLabel
                                                                  : first ? kFirstDeviceLabel : "Controller Function";
    auto refuse = [&](const char* label, const std::string& text) {
        json::Object row;
        formFuncStat(funcId, -1, label, text, row, "CLI");
        run.arrErr.Insert(row);
        run.overall = -1;
    };

    ZR8_CTRL_FUNC_PROPERTIES value, populated, modifiable;
    // Cleared first, so a flag the read does not fill counts as not modifiable.
    std::memset(&value, 0, sizeof value);
    std::memset(&populated, 0, sizeof populated);
    std::memset(&modifiable, 0, sizeof modifiable);
    int status = run.dm->getCtrlFunctionProperty(funcId, &value, &populated, &modifiable);
    if (status != 0) {
        std::string errMsg, type;
        getfwerrordescription(status, errMsg, type);
        json::Object row;
        formFuncStat(funcId, status, tokenAttr, errMsg, row, type);
        run.arrErr.Insert(row);
        // The row carries the real status, but the command as a whole reports -1.
        run.overall = -1;
        return;
    }
    bool dataModified = false, funcStateOn = false, ioCapable = false;
    if (state) {
        tokenAttr = kStateLabel;
        // The modifiable structure mirrors the values: zero in a field means the controller does
        // not let it be changed.
        if (modifiable.status.isEnabled() == 0) {
            refuse(kStateLabel, message(CLI_STAT_NON_MODIFIABLE));
            return;
        }
        dataModified = true;
        funcStateOn = state->getIntValue() == TOKEN_ON;
        value.status.setIsEnabled(funcStateOn ? 1 : 0);
    }
    if (io) {
        tokenAttr = kIoLabel;
        if (modifiable.status.isIOCapable() == 0) {
            refuse(kIoLabel, message(CLI_STAT_NON_MODIFIABLE));
            return;
        }
        dataModified = true;
        ioCapable = io->getIntValue() == TOKEN_ON;
        value.status.setIsIOCapable(ioCapable ? 1 : 0);
    }
    if (name) {
        tokenAttr = kNameLabel;
        if (modifiable.name[0] == 0) {
            refuse(kNameLabel, message(CLI_STAT_NON_MODIFIABLE));
            return;
        }
        const std::string& text = name->getstringref();
        // The size must stay below the field's length so that a terminating null still fits.
        if (text.size() >= kNameBytes) {
            run.opStat = message(CLI_CTRL_FUNCTION_NAME_CANNOT_EXCEED_31);
            refuse(kNameLabel, run.opStat);
            return;
        }
        // A null inside the text would end the stored name early, so it is refused like an invalid
        // character.
        if (!isValidCharArrayRange(text.c_str(), kNameBytes, 2) || text.find('\0') != std::string::npos) {
            run.opStat = message(CLI_INVALID_CHARACTERS_PRESENT_CTRL_FUNCTION_NAME);
            refuse(kNameLabel, run.opStat);
            return;
        }
        dataModified = true;
        // The whole field is cleared before copying. Otherwise a shorter name would keep the tail
        // of the old one: "db" over "backup" would read "dbckup".
        std::memset(value.name, 0, sizeof value.name);
        std::memcpy(value.name, text.data(), text.size());
    }
    char firstText[200] = "";
    if (first) {
        tokenAttr = kFirstDeviceLabel;
        if (modifiable.firstDevicePersistentId == 0) {
            refuse(kFirstDeviceLabel, message(CLI_STAT_NON_MODIFIABLE));
            return;
        }
        // Read whole: a negative value or one beyond 32 bits is out of range.
        const unsigned long long wanted = static_cast<unsigned long long>(*first);
        std::snprintf(firstText, sizeof firstText, "%d", first->getIntValue());
        // Compared in the wide type before the cast below: 65535 passes, while 65536 would become
        // 0 as a U16 and has to be refused here.
        if (wanted > kMaxFirstDevice) {
            refuse(kFirstDeviceLabel, CtMessage(MSGID_FUNC_FIRST_DEVICE_RANGE).getMessageString());
            return;
        }
        value.firstDevicePersistentId = static_cast<U16>(wanted);
        dataModified = true;
    }
    // With none of the four options there is nothing to write, and the function gets no row.
    if (!dataModified)
        return;
    status = run.dm->setCtrlFunctionProperty(&value);
    DEBUG_LOG(4, "CtrlFunc::process function:%u setCtrlFunctionProperty retCode:%d", static_cast<U32>(funcId), status);
    if (status != 0) {
        std::string errMsg, type;
        getfwerrordescription(status, errMsg, type);
        json::Object row;
        formFuncStat(funcId, status, tokenAttr, errMsg, row, type);
        run.arrErr.Insert(row);
        // A failed write passes the firmware's status on as the overall result, where a failed
        // read or a refusal gives -1.
        run.overall = status;
        return;
    }
    // Called once for each property requested, and only after the single write has succeeded, so a
    // success row never stands for a value that was not accepted.
    auto success = [&](const char* label, const std::string& text) {
        json::Object row;
        formFuncStat(funcId, 0, label, text, row, "-");
        run.arrSuccess.Insert(row);
    };
    if (state)
        success(kStateLabel, funcStateOn ? "ON" : "OFF");
    if (io)
        success(kIoLabel, ioCapable ? "ON" : "OFF");
    if (first)
        success(kFirstDeviceLabel, firstText);
    if (name)
        success(kNameLabel, name->getstringref());
}

void registerCtrlFunc() { registerCtrlCp<CtrlFunc>(); }
