// The drive operation start command.
#include "cli/CpMgmt/CmdPro/Drive/StrtDrCp.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CmdPro/Drive/DrvOpFamily.h"
#include "cli/CpMgmt/CmdPro/Drive/DrvSmartPage.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/RaidElem/ElementIds.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/json/writer.h"
#include "libmods/ZorLibAdapter/OwnedRecord.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/AtaOps.h"
#include "wire/ByteOrder.h"
#include "wire/ScsiOps.h"

namespace {

// Row text of selftestStep for a SAS or NVMe drive with the DEXCPT bit set, and for a SATA drive
// whose SMART data cannot be read or shows SMART off.
constexpr char kSmartDisabled[] = "SMART is Disabled.Enable SMART and issue the selftest.";

// Compared with the code getDeviceInterface fills in; a drive with another code gets the
// unsupported row in selftestStep.
constexpr U8 kInterfaceSas = 1, kInterfaceSata = 2, kInterfaceNvme = 3;
// SEND DIAGNOSTIC self-test codes (SPC) and SMART EXECUTE OFF-LINE
// IMMEDIATE subcommands (ATA/ACS).
constexpr U8 kExtendedBackground = scsi::SELF_TEST_BACKGROUND_EXTENDED << scsi::SELF_TEST_SHIFT,
             kShortBackground = scsi::SELF_TEST_BACKGROUND_SHORT << scsi::SELF_TEST_SHIFT;
constexpr U8 kAtaExtended = ata::OFFLINE_EXTENDED_SELF_TEST, kAtaShort = ata::OFFLINE_SHORT_SELF_TEST;
constexpr U8 kIecPage = scsi::MODE_INFORMATIONAL_EXCEPTIONS_CONTROL, kControlPage = scsi::MODE_CONTROL;
// Must cover the highest offset read from the SATA data, the two bytes at 375 and 376.
constexpr size_t kSmartBytes = 520;
// A PSID record holds this many characters.
constexpr size_t kPsidMaxChars = sizeof(ZR8_SECURITY_STR::keyString);

// Marks "no type matched" in eraseStep, so it has to differ from the codes in both erase tables.
constexpr U8 kEraseInvalid = 0xFF;
// Bounds of the sanitize overwrite count (0 to 31) and invert (0 or 1).
constexpr int kOverwriteCountLimit = 32, kInvertLimit = 2;
// Same code as the first entry of kSanitizeCodes, which mode 1 selects, so the two must change
// together. eraseStep accepts the overwrite count and invert options for this code alone.
constexpr U8 kSanitizeOverwrite = 0x21;
// Lies outside the accepted ranges of both options, 0 to 31 and 0 to 1, so a typed value cannot be
// mistaken for an absent one.
constexpr U8 kNotGiven = 255;

struct EraseTypeRow {
    const char* name;
    U8 code;
};
// Names stand in capitals because eraseStep raises the typed text before comparing; a name added
// in lower case would not match. REPROVISION and SANITIZE are handled apart in eraseStep.
const EraseTypeRow kEraseTypes[] = {
    {"SIMPLE", 0x00}, {"NORMAL", 0x01}, {"THOROUGH", 0x02}, {"CRYPTO", 0x20},
};
// Sanitize modes 1 to 4: overwrite, block erase, freeze lock, anti-freeze lock.
const U8 kSanitizeCodes[] = {0x21, 0x22, 0x23, 0x24};

std::string upper(std::string s)
{
    // toupper is undefined for negative values other than EOF, and a plain char above 0x7F can be
    // negative, hence the cast to unsigned char.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Copies the first value of the token into holder and returns holder, or returns null and leaves
// holder as it was. The null result tells an absent option from an empty one.
const std::string* valueOf(KeyValueAdapter& kva, int token, std::string* holder)
{
    KeyValue* kv = kva.get(token, 0);
    if (!kv)
        return nullptr;
    *holder = kv->getValue();
    return holder;
}

// 0 the pattern is good (*value), else the message ending the command.
int readPattern(KeyValueAdapter& kva, int token, bool* given, U8* value)
{
    std::string text;
    *given = valueOf(kva, token, &text) != nullptr;
    *value = 0;
    // An absent option is no error: the pattern stays 0 and given stays false.
    if (!*given)
        return 0;
    // Length is tested ahead of the digits, so nine characters give the length message whatever
    // they are. Eight binary digits are the most a U8 can hold.
    if (text.size() > 8)
        return CLI_ERASE_PATTERN_EXCEEDS_8_BITS;
    unsigned v = 0;
    // The first digit is the most significant: "1010" takes v through 1, 2, 5 and 10, giving 0x0A.
    // Shorter text is thus zero-filled on the left, and empty text gives 0.
    for (char c : text) {
        if (c != '0' && c != '1')
            return CLI_INVALID_BINARY_PATTERN;
        v = v << 1 | static_cast<unsigned>(c - '0');
    }
    *value = static_cast<U8>(v);
    return 0;
}

} // namespace

StartDrvOps* StartDrvOps::create(U16 controllerType)
{
    static ArrayList<U16> types(4);
    return createForTypes<StartDrvOps>(types, {CP_CTRL_TYPE_RAID, CP_CTRL_TYPE_HBA}, controllerType);
}

TokenIdList* StartDrvOps::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_START_DRV_OPERATION);
}

// Finds eraseType among the kinds the drive reported, tests the typed options against that kind's
// flags and fills in defaults for the ones left out. Where the kind supports a pattern, patternA
// or patternB is changed to the value put in the request. After -1 the request may be partly
// filled, and eraseStep then drops it.
int StartDrvOps::validateUserOptions(const ZR8_SECURE_ERASE_INFO_ARRAY* eraseInfoArray, U8 eraseType,
                                     bool patternAGiven, U8& patternA, bool patternBGiven, U8& patternB, U8& aue,
                                     U8 overwriteCount, U8 invert, std::string& errorText,
                                     ZR8_SECURE_ERASE_INFO* request)
{
    if (!eraseInfoArray || !request)
        return 0;
    const ZR8_ARRAY_HEADER& h = eraseInfoArray->arrayHeader;
    // The smaller of the two header counts bounds the search: with 6 in one field and 4 in the
    // other, four records are examined.
    const U16 count = h.numberOfArrayElements < h.availableNumberOfElements ? h.numberOfArrayElements
                                                                              : h.availableNumberOfElements;
    const U16 stride = h.sizeOfEachElementInBytes;
    // Records are stepped by the size the header gives, which may be larger than the struct. With
    // a smaller one, reading a record would run past its element, so the answer is the same as for
    // an unsupported type.
    if (stride < sizeof(ZR8_SECURE_ERASE_INFO))
        return 0;
    const U8* first = reinterpret_cast<const U8*>(&eraseInfoArray->_secureEraseInfoArray);
    const ZR8_SECURE_ERASE_INFO* kind = nullptr;
    for (U16 i = 0; i < count && !kind; ++i) {
        const auto* e = reinterpret_cast<const ZR8_SECURE_ERASE_INFO*>(first + static_cast<size_t>(i) * stride);
        if (e->eraseType == eraseType)
            kind = e;
    }
    if (!kind)
        return 0;
    request->eraseType = eraseType;
    // Only a typed pattern is refused. A kind without pattern A passes when the option is absent,
    // and the request field keeps what the caller put there.
    if (patternAGiven && kind->first.supportPatternA == 0) {
        errorText = CtMessage(MSGID_ERASE_PATTERN_A_UNSUPPORTED).getMessageString();
        return -1;
    }
    if (patternBGiven && kind->second.supportPatternB == 0) {
        errorText = CtMessage(MSGID_ERASE_PATTERN_B_UNSUPPORTED).getMessageString();
        return -1;
    }
    // eraseStep has already limited this value to 0 or 1.
    request->uninterruptedErase = aue;
    if (kind->first.supportPatternA == 1) {
        // Zero counts as no pattern, so an absent option and a typed "0" both send 0xAA.
        if (!patternAGiven || patternA == 0)
            patternA = 0xAA;
        request->first.patternA = patternA;
    }
    if (kind->second.supportPatternB == 1) {
        // Same rule as for pattern A, with 0x55, the bitwise complement of 0xAA.
        if (!patternBGiven || patternB == 0)
            patternB = 0x55;
        request->second.patternB = patternB;
    }
    // In a reported kind this field is a support flag, with 1 for supported; in the request the
    // same field carries the count itself.
    const bool countSupported = kind->sanitizeErase.overwriteCount() == 1;
    if (!countSupported && overwriteCount != kNotGiven) {
        errorText = CtMessage(MSGID_ERASE_OVERWRITE_UNSUPPORTED).getMessageString();
        return -1;
    }
    // A typed count goes through as it is, 0 included. Without one, sanitize overwrite gets a
    // count of 1, and other types leave the field alone.
    if (countSupported && overwriteCount != kNotGiven)
        request->sanitizeErase.setOverwriteCount(overwriteCount);
    else if (countSupported && eraseType == kSanitizeOverwrite)
        request->sanitizeErase.setOverwriteCount(1);
    const bool invertSupported = kind->sanitizeErase.invert() != 0;
    if (!invertSupported && invert != kNotGiven) {
        errorText = CtMessage(MSGID_ERASE_INVERT_UNSUPPORTED).getMessageString();
        return -1;
    }
    // Follows the same pattern as the count, but the default for sanitize overwrite is 0.
    if (invertSupported && invert != kNotGiven)
        request->sanitizeErase.setInvert(invert);
    else if (invertSupported && eraseType == kSanitizeOverwrite)
        request->sanitizeErase.setInvert(0);
    return 1;
}

namespace {

// ATA SMART READ DATA (ATA/ACS): the short and extended self-test polling
// times in minutes, and the wide extended time that stands when the byte
// reads 0xFF.
constexpr size_t kAtaShortPollMinutes = 372;
constexpr size_t kAtaExtendedPollMinutes = 373;
constexpr size_t kAtaExtendedPollWide = 375;

// What one drive's step left: its row is written (next drive), a result row
// with status `st` is wanted, or the command ends with handleOutput(-1, text).
struct StepResult {
    // process writes a row for Result only. A step that wrote its own row has to return Done, or
    // the drive would be shown twice.
    enum Kind { Done, Result, End } kind = Done;
    int st = 0;
    std::string text;
    static StepResult done() { return StepResult(); }
    static StepResult result(int st)
    {
        StepResult r;
        r.kind = Result;
        r.st = st;
        return r;
    }
    static StepResult end(const std::string& text)
    {
        StepResult r;
        r.kind = End;
        r.text = text;
        return r;
    }
};

// The options of one run of the command, read once before any drive.
struct StartRun {
    // The run keeps references and pointers, not copies, so it must not outlive the locals of
    // process.
    StartRun(StartDrvOps& cp_, KeyValueAdapter& kva_, ConfigDataManager* cfg_, CtrlDataManager* cdm_,
             unsigned driveCount_, U8* cmdStatus_)
        : cp(cp_), kva(kva_), cfg(cfg_), cdm(cdm_), driveCount(driveCount_), cmdStatus(cmdStatus_)
    {
    }

    StartDrvOps& cp;
    KeyValueAdapter& kva;
    ConfigDataManager* cfg;
    CtrlDataManager* cdm;
    // Lets replaceStep refuse more than one source drive.
    unsigned driveCount;
    // One status shared by the whole command: steps pass it to the row helpers, and process gives
    // it to handleOutput at the end.
    U8* cmdStatus;
    // Filled after the run is made, each by its own reader.
    bool patAGiven = false, patBGiven = false;
    U8 patA = 0, patB = 0;
    bool psidGiven = false;
    std::string psid;
    bool force = false, shortTest = false, textWriter = false;

    // Asks the controller one yes/no capability through a member function pointer. A missing data
    // manager or a failed query counts as "not supported", so the command is refused when the
    // answer is unknown; this is also why process need not test cdm.
    bool supported(int (CtrlDataManager::*query)(bool*)) const
    {
        bool flag = false;
        return cdm && (cdm->*query)(&flag) == 0 && flag;
    }
};

// A common signature lets kStartOps hold the steps as plain function pointers; a step leaves the
// parameters it does not use unnamed.
typedef StepResult (*StartStep)(StartRun& run, PhysicalDevice* pd, const DriveIds& ids);

// This step and the next two hand back the status of the start call and leave the row to process.
StepResult locateStep(StartRun&, PhysicalDevice* pd, const DriveIds&) { return StepResult::result(pd->startLocate(0)); }
StepResult rebuildStep(StartRun&, PhysicalDevice* pd, const DriveIds&) { return StepResult::result(pd->startRebuild()); }
StepResult clearStep(StartRun&, PhysicalDevice* pd, const DriveIds&) { return StepResult::result(pd->startClear()); }

// SMART self-test: a SAS or NVMe drive by SEND DIAGNOSTIC unless its
// informational exceptions page reports SMART off (the extended test's time
// from its Control page), a SATA drive by SMART EXECUTE OFF-LINE IMMEDIATE
// when SMART is on (the time from its SMART data).
StepResult selftestStep(StartRun& run, PhysicalDevice* pd, const DriveIds& ids)
{
    // Zero matches none of the interface codes, so a value left unset ends in the unsupported row.
    U8 iface = 0;
    pd->getDeviceInterface(&iface);
    U8 buf[kSmartBytes];
    std::memset(buf, 0, sizeof buf);
    if (iface == kInterfaceSas || iface == kInterfaceNvme) {
        pd->getSmartDataInfo(buf, kIecPage);
        const int page = modePageOffset(buf, sizeof buf);
        // Byte 2 of the page carries the DEXCPT bit. When no page is found the offset is negative,
        // and the self-test is started without this check.
        if (page >= 0 && (buf[page + 2] & kIecDexcpt)) {
            drvCliRow(run.cp, ids, kSmartDisabled, run.cmdStatus);
            return StepResult::done();
        }
        const int st = pd->startstopSmartSelftest(run.shortTest ? kShortBackground : kExtendedBackground);
        // The row is written here, ahead of the time message, which is why this branch returns
        // Done and not the status.
        drvResultRow(run.cp, ids, st, run.cmdStatus);
        if (st != 0)
            return StepResult::done();
        // Clears the first page out of the buffer, so that its bytes cannot be taken for the
        // Control page.
        std::memset(buf, 0, sizeof buf);
        pd->getSmartDataInfo(buf, kControlPage);
        // Whole minutes, rounded down: 7250 seconds give 120.
        const long minutes = static_cast<long>(controlPageSelftestSeconds(buf, sizeof buf) / 60);
        // The time is printed only for the extended test of a SAS drive with the legacy writer.
        if (iface == kInterfaceSas && !run.shortTest && run.textWriter) {
            PRINT_MESSAGE(MSGID_SELFTEST_MINUTES, minutes);
        }
    } else if (iface == kInterfaceSata) {
        // SMART must be confirmed as on: a failed read is treated like SMART off, and the test is
        // not started.
        const int rst = pd->getSmartDataInfo(buf, 0);
        if (rst != 0 || !ataSmartEnabled(buf)) {
            drvCliRow(run.cp, ids, kSmartDisabled, run.cmdStatus);
            return StepResult::done();
        }
        const int st = pd->startstopSmartSelftest(run.shortTest ? kAtaShort : kAtaExtended);
        // Zeroed again so that bytes the next read does not fill count as 0 minutes and not as
        // leftovers of the first read.
        std::memset(buf, 0, sizeof buf);
        pd->getATASmartReadValues(buf);
        long minutes = run.shortTest ? buf[kAtaShortPollMinutes] : buf[kAtaExtendedPollMinutes];
        // For the extended test, 0xFF in the byte sends the reader to the little-endian word:
        // bytes 0x58 0x02 give 0x0258, or 600 minutes. If the word is 0 or 0xFFFF, the result
        // stays at 255.
        if (!run.shortTest && buf[kAtaExtendedPollMinutes] == 0xFF) {
            const unsigned wide = wire::loadLe16(buf + kAtaExtendedPollWide);
            if (wide != 0 && wide != 0xFFFF)
                minutes = static_cast<long>(wide);
        }
        if (run.textWriter) {
            PRINT_MESSAGE(MSGID_SELFTEST_MINUTES, minutes);
        }
        drvResultRow(run.cp, ids, st, run.cmdStatus);
    } else {
        drvCliRow(run.cp, ids, cliMessageText(CLI_START_SMART_SELFTEST_OP_PD_UNSUPPORTED), run.cmdStatus);
    }
    return StepResult::done();
}

// Copyback to the target drive "target=e:s"; one source drive only.
StepResult replaceStep(StartRun& run, PhysicalDevice* pd, const DriveIds& ids)
{
    // The count is the same for the whole run, so this ends the command at its first drive, before
    // a copyback is started.
    if (run.driveCount > 1)
        return StepResult::end(cliMessageText(CLI_INVALID_PD_COUNT));
    KeyValue* e = run.kva.get(TOKEN_ENCDEVID, 0);
    KeyValue* s = run.kva.get(TOKEN_PD, 0);
    // A missing number becomes 0xFFFF, and the lookup below then decides whether such a drive
    // exists.
    const U16 te = static_cast<U16>(e ? e->getIntValue() : 0xFFFF);
    const U16 ts = static_cast<U16>(s ? s->getIntValue() : 0xFFFF);
    PhysicalDevice* target = run.cfg->getPd(EnclSlotId(te, ts));
    if (!target) {
        char text[128];
        std::snprintf(text, sizeof text, "Drive /%s/e%d/s%d not found", run.cp.getCtrlIDorSasAddr(), te, ts);
        drvCliRow(run.cp, ids, text, run.cmdStatus);
        return StepResult::done();
    }
    // The selected drive is the source, and the drive from "target=" receives the data.
    return StepResult::result(pd->startCopyBack(target));
}

// Reprovision: needs security on the controller, and the PSID support when a
// PSID is typed; the typed PSID is wiped after use.
StepResult reprovision(StartRun& run, PhysicalDevice* pd, const DriveIds& ids)
{
    // Both capability refusals end the command, so the remaining drives are not tried either.
    if (!run.supported(&CtrlDataManager::isSecurityEnabled))
        return StepResult::end(cliMessageText(CLI_CTRL_NO_SECURITY));
    if (run.psidGiven && !run.supported(&CtrlDataManager::isDriveReprovisionWithPSIDSupported))
        return StepResult::end(cliMessageText(CLI_CTRL_NO_PD_REPROVISION_PSID));
    // A copy is made for each drive, because wiping it below must leave run.psid whole for the
    // next one.
    std::string typed = run.psidGiven ? run.psid : std::string();
    const int st = pd->pdReprovision(typed);
    typed.assign(typed.size(), '\0');
    drvResultRow(run.cp, ids, st, run.cmdStatus);
    return StepResult::done();
}

// A value option of 0 to limit - 1 (kNotGiven when absent); false when the
// typed value is out of range.
bool boundedOption(KeyValue* kv, int limit, U8* value)
{
    *value = kNotGiven;
    // Absence is valid, and the caller sees it as kNotGiven.
    if (!kv)
        return true;
    // The range is tested on the int, before narrowing: with a limit of 32, 31 passes and 32
    // fails, and 256 is refused where a cast to U8 would have made it 0.
    const int v = kv->getIntValue();
    if (v < 0 || v >= limit)
        return false;
    *value = static_cast<U8>(v);
    return true;
}

// Erase by "type=": reprovision, simple, normal, thorough, crypto, or
// sanitize with its mode; the options are checked against what the drive
// offers for that type before the request goes out.
StepResult eraseStep(StartRun& run, PhysicalDevice* pd, const DriveIds& ids)
{
    std::string typeText;
    // The result is not needed: without "type=" the text stays empty, matches no name and ends in
    // the invalid option row.
    valueOf(run.kva, TOKEN_CLI_TYPE, &typeText);
    typeText = upper(typeText);
    U8 aue = 0;
    if (KeyValue* a = run.kva.get(TOKEN_AUE, 0)) {
        aue = static_cast<U8>(a->getIntValue());
        if (aue > 1)
            return StepResult::end(cliMessageText(CLI_INVALID_AUE_VALUE));
    }
    // Reprovision leaves here, so mode, patterns, overwrite count and invert are not looked at for
    // it.
    if (typeText == "REPROVISION")
        return reprovision(run, pd, ids);
    U8 code = kEraseInvalid;
    for (const EraseTypeRow& r : kEraseTypes)
        if (typeText == r.name)
            code = r.code;
    if (typeText == "SANITIZE") {
        // A missing mode reads as 0, which falls outside 1 to 4 and gives this drive a failure
        // row; the command goes on with the next drive.
        KeyValue* m = run.kva.get(TOKEN_MODE, 0);
        const U8 mode = static_cast<U8>(m ? m->getIntValue() : 0);
        if (mode < 1 || mode > 4) {
            drvCliRow(run.cp, ids, cliMessageText(CLI_INVALID_MODE_OPTION_PD_ERASE_TYPE), run.cmdStatus);
            return StepResult::done();
        }
        // Modes count from 1 and the table from 0: mode 2 takes entry 1, code 0x22.
        code = kSanitizeCodes[mode - 1];
    }
    if (code == kEraseInvalid) {
        drvCliRow(run.cp, ids, cliMessageText(CLI_INVALID_ERASE_OPTION), run.cmdStatus);
        return StepResult::done();
    }
    KeyValue* oc = run.kva.get(TOKEN_OVERWRITE_COUNT, 0);
    KeyValue* inv = run.kva.get(TOKEN_INVERT, 0);
    // Sanitize modes 2 to 4 are refused here too, since only mode 1 yields the overwrite code.
    if (code != kSanitizeOverwrite && (oc || inv))
        return StepResult::end(cliMessageText(CLI_OPTIONS_OVERWRITECOUNT_INVERT_NOT_APPLICABLE_ERASE));
    ZR8_SECURE_ERASE_INFO_ARRAY* answer = nullptr;
    const int st = pd->getDriveSecureEraseInfo(&answer);
    OwnedRecord<ZR8_SECURE_ERASE_INFO_ARRAY> kinds;
    // Adopted before the status is tested, so the record has an owner on the failure path as well.
    kinds.adopt(answer);
    if (st != 0) {
        std::string text, errType;
        run.cp.getfwerrordescription(st, text, errType);
        // With no firmware description for the status, a general message of type "CLI" takes its
        // place.
        if (text.empty()) {
            text = cliMessageText(CLI_GET_PD_ERASE_INFO_FAIL);
            errType = "CLI";
        }
        char textBuf[256];
        std::snprintf(textBuf, sizeof textBuf, "%s", text.c_str());
        char pos[64];
        std::snprintf(pos, sizeof pos, "%s", ids.text);
        run.cp.buildDrvCmdStatus(pos, ids.devId, textBuf, errType, st);
        *run.cmdStatus = 255;
        return StepResult::done();
    }
    U8 overwrite = kNotGiven, invert = kNotGiven;
    if (!boundedOption(oc, kOverwriteCountLimit, &overwrite))
        return StepResult::end(cliMessageText(CLI_INVALID_VALUE_PROVIDED_OPTION_OVERWRITE_COUNT));
    if (!boundedOption(inv, kInvertLimit, &invert))
        return StepResult::end(cliMessageText(CLI_INVALID_VALUE_PROVIDED_OPTION_INVERT));
    ZR8_SECURE_ERASE_INFO request;
    // Fields that validateUserOptions does not fill go out as 0.
    std::memset(&request, 0, sizeof request);
    std::string errorText;
    // Copies, because the patterns are passed by reference and may be replaced by defaults; the
    // run keeps them as typed for the next drive.
    U8 a = run.patA, b = run.patB;
    const int valid = StartDrvOps::validateUserOptions(kinds.get(), code, run.patAGiven, a, run.patBGiven, b, aue,
                                                       overwrite, invert, errorText, &request);
    kinds.reset();
    // 0 means the drive does not offer this type and has no text of its own; -1 comes with
    // errorText. Either way only this drive is passed over.
    if (valid != 1) {
        drvCliRow(run.cp, ids, valid == 0 ? cliMessageText(CLI_ERASE_TYPE_UNSUPPORTED) : errorText, run.cmdStatus);
        return StepResult::done();
    }
    // startSecureErase takes the address of a pointer, so the request needs a named pointer to it.
    ZR8_SECURE_ERASE_INFO* req = &request;
    return StepResult::result(pd->startSecureErase(&req));
}

StepResult prepareStep(StartRun&, PhysicalDevice* pd, const DriveIds&)
{
    return StepResult::result(pd->prepareForRemoval());
}
StepResult undoPrepareStep(StartRun&, PhysicalDevice* pd, const DriveIds&)
{
    return StepResult::result(pd->undoPrepareForRemoval());
}

// One operation of the command: the token that names it, the operation of
// its rows (a catalogue id, or the text when the id is 0), the controller
// capability it needs and the refusal without it (null: none), and the step
// per drive. The first row whose token the command holds is the operation.
struct StartOpRow {
    int token;
    int operationMsg;
    const char* operationText;
    // Passed to StartRun::supported by process, once per command and before the first step.
    int (CtrlDataManager::*capability)(bool*);
    int capabilityMsg;
    StartStep step;
};

// Order decides when a command holds several of these tokens: with both clear and erase present,
// clear is run. Erase has a further condition, the force option, which process tests.
const StartOpRow kStartOps[] = {
    {TOKEN_LOCATE, CLI_START_PD_LOCATE, nullptr, nullptr, 0, locateStep},
    {TOKEN_REBUILD, CLI_START_PD_REBUILD, nullptr, nullptr, 0, rebuildStep},
    {TOKEN_CLEAR, CLI_START_PD_CLEAR, nullptr, nullptr, 0, clearStep},
    {TOKEN_SMART_SELF_TEST, CLI_START_PD_SMART_SELFTEST, nullptr, nullptr, 0, selftestStep},
    {TOKEN_REPLACE_DRIVE, CLI_START_REPLACE_PD, nullptr, nullptr, 0, replaceStep},
    {TOKEN_ERASE, CLI_START_PD_ERASE, nullptr, &CtrlDataManager::isDriveEraseSupported, CLI_PD_ERASE_UNSUPPORTED, eraseStep},
    {TOKEN_PREP_FOR_REMOVAL, 0, "Prepare For Removal", &CtrlDataManager::isPrepareForRemovalSupported, CLI_PREPARE_REMOVAL_PD_UNSUPPORTED,
     prepareStep},
    {TOKEN_UNDO, 0, "Undo Prepare For Removal", &CtrlDataManager::isPrepareForRemovalSupported, CLI_PREPARE_REMOVAL_PD_UNSUPPORTED,
     undoPrepareStep},
};

// The pointer leads into the static table; null means that none of the operation tokens is
// present.
const StartOpRow* startOpOf(KeyValueAdapter& kva)
{
    for (const StartOpRow& r : kStartOps)
        if (kva.count(r.token))
            return &r;
    return nullptr;
}

} // namespace

// Reads the configuration, selects the drives, reads the options once and then runs one step per
// drive. Checks that concern the whole command stand before the loop, so a refusal there comes
// before an operation is started; an End from a step leaves the remaining drives alone.
int StartDrvOps::process(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "StartDrvOps::process Entering");
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    if (!controller || !cmd || !cmd->getAttributeList())
        return handleOutput(-1, "");
    Controller* ctrl = controller->getController();
    CtrlDataManager* cdm = CtrlDataManager::getInstance(ctrl);
    ConfigDataManager* cfg = ConfigDataManager::getInstance(ctrl);
    if (!cfg || !DriveDataManager::getInstance(ctrl))
        return -1;
    int result = 0;
    if (!drvReadConfig(*this, controller, &result))
        return result;
    ArrayList<PhysicalDevice*> drives;
    U8 cmdStatus = 0;
    if (!drvSelect(*this, controller, cmd, drives, &cmdStatus, &result))
        return result;

    KeyValueAdapter kva(cmd->getAttributeList());
    StartRun run{*this, kva, cfg, cdm, drives.getCount(), &cmdStatus};
    run.force = kva.count(TOKEN_FORCE) > 0;
    run.shortTest = kva.count(TOKEN_SHORT) > 0;
    // Decides whether selftestStep may print its plain time message.
    run.textWriter = json::WriterFactory::getWriterType() == json::WriterFactory::LegacyWriter;
    int msg = readPattern(kva, TOKEN_ERASEPATTERN_A, &run.patAGiven, &run.patA);
    if (msg == 0)
        msg = readPattern(kva, TOKEN_ERASEPATTERN_B, &run.patBGiven, &run.patB);
    if (msg != 0)
        return handleOutput(-1, cliMessageText(msg));
    run.psidGiven = valueOf(kva, TOKEN_PSID, &run.psid) != nullptr;
    // The record holds the PSID as typed; a longer one would be cut into a
    // different PSID, so it is refused before any drive is touched.
    if (run.psidGiven && run.psid.size() > kPsidMaxChars)
        return handleOutput(-1, cliMessageText(CLI_SCRTY_FILE_INVALID_INPUT));

    const StartOpRow* op = startOpOf(kva);
    // The operation's own refusals end the command at its first drive.
    if (drives.getCount() > 0) {
        // Tested only when drives are selected. With none, the loop does not run either, so a null
        // op is not followed.
        if (!op)
            return handleOutput(-1, cliMessageText(CLI_UNSUPPORTED_CMD));
        if (op->capability && !run.supported(op->capability))
            return handleOutput(-1, cliMessageText(op->capabilityMsg));
        // Erase needs the force option. Which warning is shown depends on whether a PSID was
        // typed.
        if (op->token == TOKEN_ERASE && !run.force)
            return handleOutput(-1, cliMessageText(run.psidGiven ? CLI_WHEN_YOU_PERFORM_CRYPTOGRAPHIC_ERASE_PSID : CLI_IF_YOU_EXISTING_DATA_PD_DATA));
    }
    for (unsigned i = 0; i < drives.getCount(); ++i) {
        PhysicalDevice* pd = drives.get(static_cast<U16>(i));
        DriveIds ids;
        // A drive whose ids cannot be read is passed over, with no step and no row.
        if (!drvIds(pd, &ids))
            continue;
        // Set ahead of the step, because some steps write their row themselves and need the
        // operation name by then.
        OprStr = op->operationMsg ? cliMessageText(op->operationMsg) : op->operationText;
        const StepResult r = op->step(run, pd, ids);
        if (r.kind == StepResult::End)
            return handleOutput(-1, r.text);
        if (r.kind == StepResult::Result)
            drvResultRow(*this, ids, r.st, &cmdStatus);
    }
    run.psid.assign(run.psid.size(), '\0');
    DEBUG_LOG(3, "StartDrvOps::process Exiting with %u", static_cast<unsigned>(cmdStatus));
    return handleOutput(cmdStatus, "");
}

void registerStartDrvOps()
{
    CpRegistration<StartDrvOps> registration;
}
