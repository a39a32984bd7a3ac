// The drive operation start command.
#include "cli/CpMgmt/CmdPro/Drive/StrtDrCp.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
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
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

constexpr char kSmartDisabled[] = "SMART is Disabled.Enable SMART and issue the selftest.";

constexpr U8 kInterfaceSas = 1, kInterfaceSata = 2, kInterfaceNvme = 3;
// SEND DIAGNOSTIC self-test codes (SPC) and SMART EXECUTE OFF-LINE
// IMMEDIATE subcommands (ATA/ACS).
constexpr U8 kExtendedBackground = 0x40, kShortBackground = 0x20;
constexpr U8 kAtaExtended = 2, kAtaShort = 1;
constexpr U8 kIecPage = 0x1C, kControlPage = 0x0A;
constexpr size_t kSmartBytes = 520;
// A PSID record holds this many characters.
constexpr size_t kPsidMaxChars = sizeof(ZR8_SECURITY_STR::keyString);

constexpr U8 kEraseInvalid = 0xFF;
constexpr U8 kSanitizeOverwrite = 0x21;
constexpr U8 kNotGiven = 255;

struct EraseTypeRow {
    const char* name;
    U8 code;
};
const EraseTypeRow kEraseTypes[] = {
    {"SIMPLE", 0x00}, {"NORMAL", 0x01}, {"THOROUGH", 0x02}, {"CRYPTO", 0x20},
};
// Sanitize modes 1 to 4: overwrite, block erase, freeze lock, anti-freeze lock.
const U8 kSanitizeCodes[] = {0x21, 0x22, 0x23, 0x24};

std::string upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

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
    if (!*given)
        return 0;
    if (text.size() > 8)
        return CLI_ERASE_PATTERN_EXCEEDS_8_BITS;
    unsigned v = 0;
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

int StartDrvOps::validateUserOptions(const ZR8_SECURE_ERASE_INFO_ARRAY* eraseInfoArray, U8 eraseType,
                                     bool patternAGiven, U8& patternA, bool patternBGiven, U8& patternB, U8& aue,
                                     U8 overwriteCount, U8 invert, std::string& errorText,
                                     ZR8_SECURE_ERASE_INFO* request)
{
    if (!eraseInfoArray || !request)
        return 0;
    const ZR8_ARRAY_HEADER& h = eraseInfoArray->arrayHeader;
    const U16 count = h.numberOfArrayElements < h.availableNumberOfElements ? h.numberOfArrayElements
                                                                              : h.availableNumberOfElements;
    const U16 stride = h.sizeOfEachElementInBytes;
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
    if (patternAGiven && kind->first.supportPatternA == 0) {
        errorText = "Pattern A is not supported for the requested erase type";
        return -1;
    }
    if (patternBGiven && kind->second.supportPatternB == 0) {
        errorText = "Pattern B is not supported for the requested erase type";
        return -1;
    }
    request->uninterruptedErase = aue;
    if (kind->first.supportPatternA == 1) {
        if (!patternAGiven || patternA == 0)
            patternA = 0xAA;
        request->first.patternA = patternA;
    }
    if (kind->second.supportPatternB == 1) {
        if (!patternBGiven || patternB == 0)
            patternB = 0x55;
        request->second.patternB = patternB;
    }
    const bool countSupported = kind->sanitizeErase.overwriteCount() == 1;
    if (!countSupported && overwriteCount != kNotGiven) {
        errorText = "OverwriteCount option is not supported for this erase type.";
        return -1;
    }
    if (countSupported && overwriteCount != kNotGiven)
        request->sanitizeErase.setOverwriteCount(overwriteCount);
    else if (countSupported && eraseType == kSanitizeOverwrite)
        request->sanitizeErase.setOverwriteCount(1);
    const bool invertSupported = kind->sanitizeErase.invert() != 0;
    if (!invertSupported && invert != kNotGiven) {
        errorText = "Invert option is not supported for this erase type.";
        return -1;
    }
    if (invertSupported && invert != kNotGiven)
        request->sanitizeErase.setInvert(invert);
    else if (invertSupported && eraseType == kSanitizeOverwrite)
        request->sanitizeErase.setInvert(0);
    return 1;
}

namespace {

// What one drive's erase left: go on with the next drive, or end the command
// with a message.
struct EraseOutcome {
    bool endCommand = false;
    int msg = 0;
};

} // namespace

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
    bool patAGiven = false, patBGiven = false;
    U8 patA = 0, patB = 0;
    int msg = readPattern(kva, TOKEN_ERASEPATTERN_A, &patAGiven, &patA);
    if (msg == 0)
        msg = readPattern(kva, TOKEN_ERASEPATTERN_B, &patBGiven, &patB);
    if (msg != 0)
        return handleOutput(-1, cliMessageText(msg));
    std::string psid;
    const bool psidGiven = valueOf(kva, TOKEN_PSID, &psid) != nullptr;
    // The record holds the PSID as typed; a longer one would be cut into a
    // different PSID, so it is refused before any drive is touched.
    if (psidGiven && psid.size() > kPsidMaxChars)
        return handleOutput(-1, cliMessageText(CLI_SCRTY_FILE_INVALID_INPUT));
    const bool force = kva.count(TOKEN_FORCE) > 0;
    const bool shortTest = kva.count(TOKEN_SHORT) > 0;
    const bool textWriter = json::WriterFactory::getWriterType() == json::WriterFactory::LegacyWriter;
    const auto supported = [cdm](int (CtrlDataManager::*query)(bool*)) {
        bool flag = false;
        return cdm && (cdm->*query)(&flag) == 0 && flag;
    };

    for (unsigned i = 0; i < drives.getCount(); ++i) {
        PhysicalDevice* pd = drives.get(static_cast<U16>(i));
        DriveIds ids;
        if (!drvIds(pd, &ids))
            continue;
        int st = 0;
        if (kva.count(TOKEN_LOCATE)) {
            OprStr = cliMessageText(CLI_START_PD_LOCATE);
            st = pd->startLocate(0);
        } else if (kva.count(TOKEN_REBUILD)) {
            OprStr = cliMessageText(CLI_START_PD_REBUILD);
            st = pd->startRebuild();
        } else if (kva.count(TOKEN_CLEAR)) {
            OprStr = cliMessageText(CLI_START_PD_CLEAR);
            st = pd->startClear();
        } else if (kva.count(TOKEN_SMART_SELF_TEST)) {
            OprStr = cliMessageText(CLI_START_PD_SMART_SELFTEST);
            U8 iface = 0;
            pd->getDeviceInterface(&iface);
            U8 buf[kSmartBytes];
            std::memset(buf, 0, sizeof buf);
            if (iface == kInterfaceSas || iface == kInterfaceNvme) {
                pd->getSmartDataInfo(buf, kIecPage);
                const int page = modePageOffset(buf, sizeof buf);
                if (page >= 0 && (buf[page + 2] & kIecDexcpt)) {
                    drvCliRow(*this, ids, kSmartDisabled, &cmdStatus);
                    continue;
                }
                st = pd->startstopSmartSelftest(shortTest ? kShortBackground : kExtendedBackground);
                if (st != 0) {
                    drvResultRow(*this, ids, st, &cmdStatus);
                    continue;
                }
                drvResultRow(*this, ids, 0, &cmdStatus);
                std::memset(buf, 0, sizeof buf);
                pd->getSmartDataInfo(buf, kControlPage);
                const long minutes = static_cast<long>(controlPageSelftestSeconds(buf, sizeof buf) / 60);
                if (iface == kInterfaceSas && !shortTest && textWriter) {
                    PRINT_MESSAGE(MSGID_SELFTEST_MINUTES, minutes);
                }
            } else if (iface == kInterfaceSata) {
                const int rst = pd->getSmartDataInfo(buf, 0);
                if (rst != 0 || !ataSmartEnabled(buf)) {
                    drvCliRow(*this, ids, kSmartDisabled, &cmdStatus);
                    continue;
                }
                st = pd->startstopSmartSelftest(shortTest ? kAtaShort : kAtaExtended);
                std::memset(buf, 0, sizeof buf);
                pd->getATASmartReadValues(buf);
                long minutes = shortTest ? buf[372] : buf[373];
                if (!shortTest && buf[373] == 0xFF) {
                    const unsigned wide = static_cast<unsigned>(buf[375] | buf[376] << 8);
                    if (wide != 0 && wide != 0xFFFF)
                        minutes = static_cast<long>(wide);
                }
                if (textWriter) {
                    PRINT_MESSAGE(MSGID_SELFTEST_MINUTES, minutes);
                }
                drvResultRow(*this, ids, st, &cmdStatus);
            } else {
                drvCliRow(*this, ids, cliMessageText(CLI_START_SMART_SELFTEST_OP_PD_UNSUPPORTED), &cmdStatus);
            }
            continue;
        } else if (kva.count(TOKEN_REPLACE_DRIVE)) {
            OprStr = cliMessageText(CLI_START_REPLACE_PD);
            if (drives.getCount() > 1)
                return handleOutput(-1, cliMessageText(CLI_INVALID_PD_COUNT));
            KeyValue* e = kva.get(TOKEN_ENCDEVID, 0);
            KeyValue* s = kva.get(TOKEN_PD, 0);
            const U16 te = static_cast<U16>(e ? e->getIntValue() : 0xFFFF);
            const U16 ts = static_cast<U16>(s ? s->getIntValue() : 0xFFFF);
            PhysicalDevice* target = cfg->getPd(EnclSlotId(te, ts));
            if (!target) {
                char text[128];
                std::snprintf(text, sizeof text, "Drive /%s/e%d/s%d not found", getCtrlIDorSasAddr(), te, ts);
                drvCliRow(*this, ids, text, &cmdStatus);
                continue;
            }
            st = pd->startCopyBack(target);
        } else if (kva.count(TOKEN_ERASE)) {
            if (!supported(&CtrlDataManager::isDriveEraseSupported))
                return handleOutput(-1, cliMessageText(CLI_PD_ERASE_UNSUPPORTED));
            if (!force)
                return handleOutput(-1, cliMessageText(psidGiven ? CLI_WHEN_YOU_PERFORM_CRYPTOGRAPHIC_ERASE_PSID : CLI_IF_YOU_EXISTING_DATA_PD_DATA));
            OprStr = cliMessageText(CLI_START_PD_ERASE);
            std::string typeText;
            valueOf(kva, TOKEN_CLI_TYPE, &typeText);
            typeText = upper(typeText);
            U8 aue = 0;
            if (KeyValue* a = kva.get(TOKEN_AUE, 0)) {
                aue = static_cast<U8>(a->getIntValue());
                if (aue > 1)
                    return handleOutput(-1, cliMessageText(CLI_INVALID_AUE_VALUE));
            }
            if (typeText == "REPROVISION") {
                if (!supported(&CtrlDataManager::isSecurityEnabled))
                    return handleOutput(-1, cliMessageText(CLI_CTRL_NO_SECURITY));
                if (psidGiven && !supported(&CtrlDataManager::isDriveReprovisionWithPSIDSupported))
                    return handleOutput(-1, cliMessageText(CLI_CTRL_NO_PD_REPROVISION_PSID));
                std::string typed = psidGiven ? psid : std::string();
                st = pd->pdReprovision(typed);
                typed.assign(typed.size(), '\0');
                drvResultRow(*this, ids, st, &cmdStatus);
                continue;
            }
            U8 code = kEraseInvalid;
            for (const EraseTypeRow& r : kEraseTypes)
                if (typeText == r.name)
                    code = r.code;
            if (typeText == "SANITIZE") {
                KeyValue* m = kva.get(TOKEN_MODE, 0);
                const U8 mode = static_cast<U8>(m ? m->getIntValue() : 0);
                if (mode < 1 || mode > 4) {
                    drvCliRow(*this, ids, cliMessageText(CLI_INVALID_MODE_OPTION_PD_ERASE_TYPE), &cmdStatus);
                    continue;
                }
                code = kSanitizeCodes[mode - 1];
            }
            if (code == kEraseInvalid) {
                drvCliRow(*this, ids, cliMessageText(CLI_INVALID_ERASE_OPTION), &cmdStatus);
                continue;
            }
            KeyValue* oc = kva.get(TOKEN_OVERWRITE_COUNT, 0);
            KeyValue* inv = kva.get(TOKEN_INVERT, 0);
            if (code != kSanitizeOverwrite && (oc || inv))
                return handleOutput(-1, cliMessageText(CLI_OPTIONS_OVERWRITECOUNT_INVERT_NOT_APPLICABLE_ERASE));
            ZR8_SECURE_ERASE_INFO_ARRAY* kinds = nullptr;
            st = pd->getDriveSecureEraseInfo(&kinds);
            if (st != 0) {
                std::string text, errType;
                getfwerrordescription(st, text, errType);
                if (text.empty()) {
                    text = cliMessageText(CLI_GET_PD_ERASE_INFO_FAIL);
                    errType = "CLI";
                }
                char textBuf[256];
                std::snprintf(textBuf, sizeof textBuf, "%s", text.c_str());
                char pos[64];
                std::snprintf(pos, sizeof pos, "%s", ids.text);
                buildDrvCmdStatus(pos, ids.devId, textBuf, errType, st);
                cmdStatus = 255;
                continue;
            }
            U8 overwrite = kNotGiven, invert = kNotGiven;
            if (oc) {
                const int v = oc->getIntValue();
                if (v < 0 || v >= 32) {
                    ZorLIBFacade::releaseAnswer(kinds);
                    return handleOutput(-1, cliMessageText(CLI_INVALID_VALUE_PROVIDED_OPTION_OVERWRITE_COUNT));
                }
                overwrite = static_cast<U8>(v);
            }
            if (inv) {
                const int v = inv->getIntValue();
                if (v < 0 || v >= 2) {
                    ZorLIBFacade::releaseAnswer(kinds);
                    return handleOutput(-1, cliMessageText(CLI_INVALID_VALUE_PROVIDED_OPTION_INVERT));
                }
                invert = static_cast<U8>(v);
            }
            std::unique_ptr<ZR8_SECURE_ERASE_INFO> request(new ZR8_SECURE_ERASE_INFO());
            std::memset(request.get(), 0, sizeof *request);
            std::string errorText;
            U8 a = patA, b = patB;
            const int valid = validateUserOptions(kinds, code, patAGiven, a, patBGiven, b, aue, overwrite, invert,
                                                  errorText, request.get());
            ZorLIBFacade::releaseAnswer(kinds);
            if (valid == 1) {
                ZR8_SECURE_ERASE_INFO* req = request.get();
                st = pd->startSecureErase(&req);
            } else {
                drvCliRow(*this, ids, valid == 0 ? cliMessageText(CLI_ERASE_TYPE_UNSUPPORTED) : errorText,
                          &cmdStatus);
                continue;
            }
        } else if (kva.count(TOKEN_PREP_FOR_REMOVAL) || kva.count(TOKEN_UNDO)) {
            if (!supported(&CtrlDataManager::isPrepareForRemovalSupported))
                return handleOutput(-1, cliMessageText(CLI_PREPARE_REMOVAL_PD_UNSUPPORTED));
            const bool undo = kva.count(TOKEN_PREP_FOR_REMOVAL) == 0;
            OprStr = undo ? "Undo Prepare For Removal" : "Prepare For Removal";
            st = undo ? pd->undoPrepareForRemoval() : pd->prepareForRemoval();
        } else {
            return handleOutput(-1, cliMessageText(CLI_STAT_UNSUPPORTED_CMD));
        }
        drvResultRow(*this, ids, st, &cmdStatus);
    }
    DEBUG_LOG(3, "StartDrvOps::process Exiting with %u", static_cast<unsigned>(cmdStatus));
    return handleOutput(cmdStatus, "");
}

void registerStartDrvOps()
{
    CpRegistration<StartDrvOps> registration;
}
