// The start verb of the virtual-drive operations.
#include "cli/CpMgmt/CmdPro/VirtualDrive/StrtVdCp.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CmdPro/VirtualDrive/VdTargets.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValue.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/RaidElem/ElementIds.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

// Erase types by the word typed, upper-cased.
struct EraseTypeRow {
    const char* word;
    U8 code;
};
// The typed word is upper-cased before it is compared, so the words here must stay in upper case
// to be found.
const EraseTypeRow kEraseTypes[] = {{"SIMPLE", 0}, {"NORMAL", 1}, {"THOROUGH", 2}};
// Marks a word that matched no row; no row of kEraseTypes may use this code, or its word would be
// refused as invalid.
constexpr U8 kEraseTypeNone = 255;

// The longest pattern: 8 binary digits.
constexpr size_t kPatternDigits = 8;

// Success message of the last operation started.
struct SuccessText {
    const char* opStr;
    int msg;
};
// The empty key fits a run in which no operation was started, because Run begins with an empty
// opStr. The other keys are the opStr values the start methods set, which need not equal the text
// of the row: locate sets "LOCATE" but prints "Locate".
const SuccessText kSuccessTexts[] = {
    {"", CLI_START_VD_OP_SUCCESS}, {"INIT", CLI_START_INIT_OP_SUCCESS}, {"CC", CLI_START_CC_OP_SUCCESS}, {"ERASE", CLI_START_ERASE_OP_SUCCESS}, {"LOCATE", CLI_START_LOCATE_OP_SUCCESS},
};

int successMsg(const std::string& opStr)
{
    for (const SuccessText& s : kSuccessTexts)
        if (opStr == s.opStr)
            return s.msg;
    return CLI_START_VD_OP_SUCCESS;
}

// Object type of a virtual drive for the boot-device test.
constexpr U8 kObjTypeVd = 2;

} // namespace

StartVdOpCp* StartVdOpCp::create(U16 controllerType)
{
    static ArrayList<U16> types(2);
    return createForTypes<StartVdOpCp>(types, {CP_CTRL_TYPE_RAID}, controllerType);
}

TokenIdList* StartVdOpCp::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_START_VD_OPERATION);
}

void registerStartVdOpCp()
{
    CpRegistration<StartVdOpCp> registration;
}

// Also passes errTypeStr to the description call. Callers therefore keep the text in a local first
// and only then hand errTypeStr to addRow, so that the row gets the type belonging to this status.
std::string StartVdOpCp::failureText(int status, int fallback)
{
    std::string text;
    getfwerrordescription(status, text, errTypeStr);
    if (text.empty())
        text = cliMessageText(fallback);
    return text;
}

// The error flag is only raised here and never lowered, so one failed drive marks the whole run.
// process clears it for a moment around startInit to learn the outcome of that one call.
void StartVdOpCp::addRow(Run& run, U16 number, const char* operation, int status, const std::string& text,
                         const std::string& errType)
{
    json::Object row;
    crtDtldStatusForLdOp(number, operation, status, text, row, errType);
    arrStat.Insert(row);
    if (status != 0)
        run.partialErr = true;
}

// Adds exactly one row on every path: a refusal, a failed start or a success. A refusal leaves
// run.retVal as it was, and the command still fails through the error flag.
void StartVdOpCp::startInit(Run& run, U16 number, VirtualDisk* vd)
{
    run.opStr = "INIT";
    if (run.keyValues->count(TOKEN_FORCE) == 0) {
        U8 reason = 0;
        // The boot-device test works on the target id; the number from the command stands in only
        // when the drive has no id object.
        const U16 targetId = vd->getId() ? static_cast<VdId*>(vd->getId())->getTargetId() : number;
        if (run.ctrlDm->isOSDriveOrLD(targetId, &reason, kObjTypeVd) != 0) {
            // Reason 2 selects the message about a boot state that could not be read; any other
            // reason gives the one about an operating system or file system.
            addRow(run, number, "INIT", -1, cliMessageText(reason == 2 ? CLI_VD_BOOT_UNREADABLE_FORCE_CONTINUE : CLI_VD_HAS_OS_FS_FORCE_CONTINUE), "CLI");
            return;
        }
    }
    run.retVal = run.keyValues->count(TOKEN_FULL) > 0 ? vd->startFullInit() : vd->startFastInit();
    if (run.retVal != 0) {
        const std::string text = failureText(run.retVal, CLI_FAIL_START_INIT);
        addRow(run, number, "INIT", run.retVal, text, errTypeStr);
        return;
    }
    addRow(run, number, "INIT", 0, "", "-");
}

// Works in two steps, first reading the consistent state and then starting the check. Either step
// can fail with a firmware status, and both use the same fallback text.
void StartVdOpCp::startCc(Run& run, U16 number, VirtualDisk* vd)
{
    run.opStr = "CC";
    U8 consistent = 0;
    run.retVal = vd->getConsistentState(&consistent);
    if (run.retVal != 0) {
        const std::string text = failureText(run.retVal, CLI_FAIL_START_CC);
        addRow(run, number, "CC", run.retVal, text, errTypeStr);
        return;
    }
    // A drive reported as not consistent is checked only with force. The refusal row carries -1
    // while run.retVal stays 0 from the state read, so the error flag is what makes the command
    // fail.
    if (consistent == 0 && run.keyValues->count(TOKEN_FORCE) == 0) {
        addRow(run, number, "CC", -1, cliMessageText(CLI_VD_NOT_INITIALIZED), "CLI");
        return;
    }
    run.retVal = vd->startCc();
    if (run.retVal != 0) {
        const std::string text = failureText(run.retVal, CLI_FAIL_START_CC);
        addRow(run, number, "CC", run.retVal, text, errTypeStr);
        return;
    }
    addRow(run, number, "CC", 0, "", "-");
}

void StartVdOpCp::startLocate(Run& run, U16 number, VirtualDisk* vd)
{
    run.opStr = "LOCATE";
    run.retVal = vd->startLocate();
    if (run.retVal != 0) {
        const std::string text = failureText(run.retVal, CLI_FAIL_LOCATE);
        addRow(run, number, "Locate", run.retVal, text, errTypeStr);
        return;
    }
    addRow(run, number, "Locate", 0, "", "-");
}

// Handles A and B in one loop through parallel pointer arrays, so index 0 must mean A and index 1
// must mean B in all three. A pattern that was not typed keeps the zeros Run was started with.
bool StartVdOpCp::parsePatterns(Run& run, KeyValueAdapter& keyValues)
{
    const int tokens[2] = {TOKEN_ERASEPATTERN_A, TOKEN_ERASEPATTERN_B};
    U8* given[2] = {&run.patternAGiven, &run.patternBGiven};
    U8* value[2] = {&run.patternA, &run.patternB};
    for (int i = 0; i < 2; ++i) {
        KeyValue* kv = keyValues.get(tokens[i], 0);
        if (!kv)
            continue;
        *given[i] = 1;
        const std::string text = kv->getValue();
        // The length limit also keeps the sum below within a U8: eight ones give 255, the largest
        // value it can hold.
        if (text.size() > kPatternDigits) {
            handleOutput(-1, cliMessageText(CLI_ERASE_PATTERN_EXCEEDS_8_BITS));
            return false;
        }
        U8 v = 0;
        for (char c : text) {
            if (c != '0' && c != '1') {
                handleOutput(-1, cliMessageText(CLI_INVALID_BINARY_PATTERN));
                return false;
            }
            // Builds the value from the highest digit down, so a short pattern fills the low bits:
            // "101" gives 1, then 2, then 5.
            v = static_cast<U8>(v * 2 + (c - '0'));
        }
        *value[i] = v;
    }
    return true;
}

// Looks for the first entry with the requested erase type and lets that entry alone decide. The
// two pattern parameters are left unnamed because only the given flags matter here.
int StartVdOpCp::validateUserOptions(ZR8_SECURE_ERASE_INFO_ARRAY* info, unsigned char eraseType,
                                     unsigned char patternAGiven, unsigned char& /*patternA*/,
                                     unsigned char patternBGiven, unsigned char& /*patternB*/, char* message)
{
    if (!info)
        return 0;
    // The entries the answer holds, each stride bytes after the header; an
    // available count beyond what was answered is not read.
    U32 count = info->arrayHeader.availableNumberOfElements & 0xFFu;
    // With 5 entries available but 3 in the answer, only 3 are visited.
    if (count > info->arrayHeader.numberOfArrayElements)
        count = info->arrayHeader.numberOfArrayElements;
    const U32 stride = info->arrayHeader.sizeOfEachElementInBytes;
    // An entry shorter than the structure would make the copy below run past it, and a stride of 0
    // would read the same bytes each time. A longer stride is accepted and its extra bytes are
    // skipped.
    if (stride < sizeof(ZR8_SECURE_ERASE_INFO))
        return 0;
    const U8* base = reinterpret_cast<const U8*>(info) + sizeof(ZR8_ARRAY_HEADER);
    for (U32 i = 0; i < count; ++i) {
        ZR8_SECURE_ERASE_INFO e;
        // Copying into a local avoids reading the structure in place, where a stride taken from
        // the answer may leave it misaligned.
        std::memcpy(&e, base + static_cast<size_t>(i) * stride, sizeof e);
        if (e.eraseType != eraseType)
            continue;
        // A missing pattern capability matters only when the user typed that pattern; without one
        // the type is still accepted.
        if (e.first.supportPatternA == 0 && patternAGiven) {
            std::snprintf(message, 256, "%s", "Pattern A is not supported for the requested erase type");
            return -1;
        }
        if (e.second.supportPatternB == 0 && patternBGiven) {
            std::snprintf(message, 256, "%s", "Pattern B is not supported for the requested erase type");
            return -1;
        }
        return 1;
    }
    return 0;
}

// Returns false only when the erase capability is absent or cannot be read, which ends the whole
// command. Every other refusal or failure concerns this one drive, gets its own row and returns
// true, so the next drive is still tried.
bool StartVdOpCp::startErase(Run& run, U16 number, VirtualDisk* vd)
{
    run.opStr = "ERASE";
    bool supported = false;
    if (run.ctrlDm->isVDEraseSupported(&supported) != 0 || !supported)
        return false;
    const U8 deleteAfter = run.keyValues->count(TOKEN_DELETELD) > 0 ? 1 : 0;
    if (run.keyValues->count(TOKEN_FORCE) == 0) {
        U8 reason = 255;
        const U16 targetId = vd->getId() ? static_cast<VdId*>(vd->getId())->getTargetId() : number;
        if (run.ctrlDm->isOSDriveOrLD(targetId, &reason, kObjTypeVd) != 0) {
            addRow(run, number, "ERASE", -1, cliMessageText(reason == 2 ? CLI_VD_BOOT_UNREADABLE_FORCE_CONTINUE : CLI_VD_HAS_OS_FS_FORCE_CONTINUE), "CLI");
            return true;
        }
    }
    KeyValue* typeKv = run.keyValues->get(TOKEN_CLI_TYPE, 0);
    // A missing type gives an empty word, which matches no row and so ends in the invalid option
    // message.
    std::string typed = typeKv ? typeKv->getValue() : std::string();
    for (char& c : typed)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    U8 eraseType = kEraseTypeNone;
    for (const EraseTypeRow& t : kEraseTypes)
        if (typed == t.word)
            eraseType = t.code;
    if (eraseType == kEraseTypeNone) {
        addRow(run, number, "ERASE", -1, cliMessageText(CLI_INVALID_ERASE_OPTION), "CLI");
        return true;
    }
    ZR8_SECURE_ERASE_INFO_ARRAY* info = nullptr;
    run.retVal = vd->getSecureEraseInfo(&info);
    if (run.retVal != 0) {
        const std::string text = failureText(run.retVal, CLI_GET_VD_ERASE_INFO_FAIL);
        addRow(run, number, "ERASE", -1, text, errTypeStr);
        // The answer is released on the failure path as well, since the call may have set the
        // pointer before it failed.
        ZorLIBFacade::releaseAnswer(info);
        return true;
    }
    char message[256];
    // The validator writes a text only when it returns -1, so the buffer starts as an empty
    // string.
    std::memset(message, 0, sizeof message);
    // For a moment run.retVal holds the validator's answer, where 1 means accepted. The start call
    // below replaces it with a real status, so that 1 never becomes the result of the command.
    run.retVal = validateUserOptions(info, eraseType, run.patternAGiven, run.patternA, run.patternBGiven,
                                     run.patternB, message);
    // Nothing after this point reads the answer, and message is a separate buffer, so one release
    // here serves all the outcomes below.
    ZorLIBFacade::releaseAnswer(info);
    if (run.retVal == -1) {
        addRow(run, number, "ERASE", -1, message, "CLI");
        return true;
    }
    if (run.retVal == 0) {
        addRow(run, number, "ERASE", -1, cliMessageText(CLI_ERASE_TYPE_UNSUPPORTED), "CLI");
        return true;
    }
    run.retVal = vd->startSecureErase(eraseType, deleteAfter, run.patternA, run.patternB);
    if (run.retVal != 0) {
        const std::string text = failureText(run.retVal, CLI_FAIL_START_SECURE_ERASE);
        addRow(run, number, "ERASE", run.retVal, text, errTypeStr);
        return true;
    }
    addRow(run, number, "ERASE", 0, "", "-");
    return true;
}

// Clears every condition that would stop the whole command first, then runs the requested
// operation drive by drive. Once the loop has begun, failures become rows and the remaining drives
// are still handled, except when the controller cannot erase.
int StartVdOpCp::process(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "StartVdOpCp::process Entering");
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    Controller* ctrl = controller ? controller->getController() : nullptr;
    CtrlDataManager* ctrlDm = ctrl ? CtrlDataManager::getInstance(ctrl) : nullptr;
    if (!ctrlDm || !cmd || !cmd->getAttributeList()) {
        handleOutput(-1, cliMessageText(CLI_STAT_CTRL_COMM_FAIL));
        return -1;
    }
    KeyValueAdapter keyValues(cmd->getAttributeList());
    ConfigDataManager* cdm = ConfigDataManager::getInstance(ctrl);
    if (!cdm) {
        handleOutput(-1, cliMessageText(CLI_STAT_CONFIG_INSTANCE_FAIL));
        return -1;
    }
    // The list must be built before getVdList is asked for it below.
    const int st = cdm->createVDList(false);
    if (st != 0) {
        handleOutput(st, cliMessageText(CLI_STAT_CONFIG_READ_FAIL));
        return st;
    }
    // The values follow the member order of Run, so a new or moved field there needs the same
    // change here.
    Run run = {&keyValues, ctrlDm, false, 0, "", 0, 0, 0, 0};
    // The patterns are checked before any virtual drive is looked at.
    if (!parsePatterns(run, keyValues))
        return -1;
    VolumeDataManager* vdm = VolumeDataManager::getInstance(ctrl);
    if (!vdm) {
        handleOutput(-1, cliMessageText(CLI_STAT_CONFIG_READ_FAIL));
        return -1;
    }
    ArrayList<VirtualDisk*>* vdList = cdm->getVdList();
    const unsigned vdCount = vdList ? vdList->getCount() : 0;
    // Only "vall" is refused outright on an empty configuration. A typed number goes on and gets
    // its own invalid-number row.
    if (vdCount == 0 && vdTargetsNameAll(keyValues)) {
        handleOutput(-1, cliMessageText(CLI_NO_VDS_BEEN_CONFIGURED));
        return -1;
    }

    for (const VdTarget& t : resolveVdTargets(keyValues, vdList, vdm)) {
        if (!t.vd) {
            addRow(run, t.number, "", -1, cliMessageText(CLI_INVALID_VD_NUMBER), "CLI");
            continue;
        }
        if (keyValues.count(TOKEN_INIT) > 0) {
            const bool wasFailed = run.partialErr;
            // Clearing the flag isolates the outcome of this one initialisation. If drive 0 failed
            // earlier and drive 1 starts well, initFailed is false, the flag is restored to true
            // and a requested check still runs on drive 1.
            run.partialErr = false;
            startInit(run, t.number, t.vd);
            const bool initFailed = run.partialErr;
            run.partialErr = run.partialErr || wasFailed;
            if (initFailed)
                continue;
        }
        // A check may follow an initialisation of the same drive, but erase and locate run only
        // when neither of the two was asked for; erase goes before locate.
        if (keyValues.count(TOKEN_CC) > 0) {
            startCc(run, t.number, t.vd);
        } else if (keyValues.count(TOKEN_INIT) == 0 && keyValues.count(TOKEN_ERASE) > 0) {
            if (!startErase(run, t.number, t.vd)) {
                // Rows of earlier drives stay in the document.
                handleOutput(-1, cliMessageText(CLI_VD_ERASE_UNSUPPORTED));
                return -1;
            }
        } else if (keyValues.count(TOKEN_INIT) == 0 && keyValues.count(TOKEN_LOCATE) > 0) {
            startLocate(run, t.number, t.vd);
        }
    }
    // The text follows the last operation tried, so init together with cc reports the success of
    // CC. After a failure it stays empty, as the rows hold the reasons.
    const std::string message = run.partialErr ? std::string() : cliMessageText(successMsg(run.opStr));
    handleOutput(run.partialErr ? 1 : 0, message);
    DEBUG_LOG(3, "StartVdOpCp::process Exiting failed:%d last:%d", run.partialErr ? 1 : 0, run.retVal);
    // A failed row fails the command, whatever the last operation answered.
    return run.partialErr ? 1 : run.retVal;
}
