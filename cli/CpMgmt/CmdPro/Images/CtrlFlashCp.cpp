// The controller firmware flash command.
#include "cli/CpMgmt/CmdPro/Images/CtrlFlashCp.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/UserFileMessage.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/FileIO/UserFileReader.h"
#include "libmods/KelUtil/json/writer.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

constexpr U8 kActionDownload = 1;
constexpr U8 kActionOnline = 2;
constexpr U8 kActionOffline = 3;
// The library took the package but left the FMC as it was.
constexpr int kFmcNotUpdated = 0x10000028;
// "FMC " as the component image's type signature.
constexpr U32 kFmcSignature = 0x20434D46;
// Characters of a component name shown.
constexpr size_t kNameChars = 9;

// The outcome texts of an activation by its new activation status.
struct ActivationOutcome {
    U8 activationStatus;
    int msg;
};
const ActivationOutcome kOutcomes[] = {{1, CLI_CTRL_FLSH_DONE_REQ_ACTIVATION}, {2, CLI_CTRL_FLSH_DONE_ONLINE_ACTIVATION_PROG}, {3, CLI_CTRL_FLSH_DONE_RESET_NEEDED}};

std::string boundedText(const char* text, size_t max)
{
    return std::string(text, strnlen(text, max));
}

// A version's fields compared from the most significant: -1 lower, 1
// higher, 0 equal (customerID takes no part).
int compareVersions(const ZL8_FLASH_COMPONENT_VERSION_T& a, const ZL8_FLASH_COMPONENT_VERSION_T& b)
{
    const unsigned av[] = {a.genMajor, a.genMinor, a.phaseMajor, a.phaseMinor, a.buildNum};
    const unsigned bv[] = {b.genMajor, b.genMinor, b.phaseMajor, b.phaseMinor, b.buildNum};
    for (size_t i = 0; i < 5; ++i)
        if (av[i] != bv[i])
            return av[i] < bv[i] ? -1 : 1;
    return 0;
}

} // namespace

CtrlFlashCp::CtrlFlashCp(U16 controllerType)
    : CtrlCpPattern(controllerType), m_fileFlashComponentInfoListPtr_(nullptr),
      m_filePackageManifestDetailsPtr_(nullptr), m_ctrPackageManifestDetailsPtr_(nullptr), file_buffer(nullptr)
{
}

CtrlFlashCp::~CtrlFlashCp()
{
    ZorLIBFacade::releaseAnswer(m_fileFlashComponentInfoListPtr_);
    ZorLIBFacade::releaseAnswer(m_filePackageManifestDetailsPtr_);
}

bool CtrlFlashCp::checkFWDowngrade()
{
    if (!m_filePackageManifestDetailsPtr_ || !m_ctrPackageManifestDetailsPtr_ ||
        m_filePackageManifestDetailsPtr_->packageVersionPresent == 0)
        return false;
    return compareVersions(m_filePackageManifestDetailsPtr_->packageVersion,
                           m_ctrPackageManifestDetailsPtr_->packageVersion) < 0;
}

int CtrlFlashCp::getFileLength(std::string path, U64* length)
{
    fileStatus_ = userFileLength(path, length);
    return fileStatus_.ok() ? 0 : -1;
}

void CtrlFlashCp::formOpStat(std::string name, std::string version, std::string securityVersion, std::string status,
                             U32 /*errorCode*/, json::Object& row)
{
    row["ComponentName"] = json::String(name);
    row["ComponentVersion"] = json::String(version);
    row["SecurityVersionNumber"] = json::String(securityVersion);
    row["Status"] = json::String(status);
}

int CtrlFlashCp::fail(const std::string& text)
{
    handleOutput(-1, text);
    return -1;
}

std::string CtrlFlashCp::doneText(bool downgrade) const
{
    std::string text = cliMessageText(CLI_CTRL_FLSH_DONE);
    if (downgrade && m_ctrPackageManifestDetailsPtr_ && m_filePackageManifestDetailsPtr_)
        text += " Current FW version:" + boundedText(m_ctrPackageManifestDetailsPtr_->packageVersionString, 128) +
                ". New FW version:" + boundedText(m_filePackageManifestDetailsPtr_->packageVersionString, 128);
    return text;
}

void CtrlFlashCp::buildTable(bool partial, json::Array& rows)
{
    const ZL8_CI_MANIFEST_DETAILS_T* manifest = m_filePackageManifestDetailsPtr_;
    const ZL8_FLASH_COMPONENT_INFO_LIST_T* list = m_fileFlashComponentInfoListPtr_;
    if (manifest && manifest->packageVersionPresent) {
        json::Object row;
        formOpStat("Package Manifest", boundedText(manifest->packageVersionString, 128), "N/A", "Success", 0, row);
        rows.Insert(row);
        list = &manifest->zl8FlashCompInfoList;
    }
    if (!list)
        return;
    // The components the list holds: those it places, never more than it
    // says the package has (a list in a short buffer places fewer).
    const U16 count = std::min(list->arrayHeader.availableNumberOfElements, list->arrayHeader.numberOfArrayElements);
    const U16 stride = list->arrayHeader.sizeOfEachElementInBytes;
    if (count && stride < sizeof(ZL8_FLASH_COMPONENT_INFO_T)) {
        DEBUG_LOG(1, "CtrlFlashCp::buildTable - component stride %u too small", static_cast<U32>(stride));
        return;
    }
    const U8* base = reinterpret_cast<const U8*>(&list->_compInfoArray);
    for (U16 i = 0; i < count; ++i) {
        ZL8_FLASH_COMPONENT_INFO_T c;
        std::memcpy(&c, base + static_cast<size_t>(i) * stride, sizeof c);
        char sv[20];
        std::snprintf(sv, sizeof sv, "%02d.%02d.%02d.%02d", c.securityVersion.s.major, c.securityVersion.s.minor,
                      c.securityVersion.s.unit, c.securityVersion.s.dev);
        json::Object row;
        formOpStat(boundedText(c.name, sizeof c.name).substr(0, kNameChars),
                   boundedText(c.buildVersion, sizeof c.buildVersion), sv,
                   partial && c.signature == kFmcSignature ? "Skipped" : "Success", 0, row);
        rows.Insert(row);
    }
}

int CtrlFlashCp::process(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "CtrlFlashCp::process Entering");
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    CtrlDataManager* dm = ctrlDataManagerOf(controller);
    if (!dm || !cmd || !cmd->getAttributeList())
        return fail("");
    KeyValueAdapter keyValues(cmd->getAttributeList());

    // 1. Options.
    const bool noVerChk = keyValues.count(TOKEN_NOVERCHK) > 0;
    bool offline = false;
    if (KeyValue* kv = keyValues.get(TOKEN_ACTIVATION_TYPE, 0)) {
        std::string word = kv->getValue();
        for (char& ch : word)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        offline = word == "OFFLINE";
    }
    // 2. The working state discovery recorded.
    Controller* ctrl = controller->getController();
    QuellonCtrlId* id = ctrl ? dynamic_cast<QuellonCtrlId*>(ctrl->getControllerId()) : nullptr;
    const U32 adapterStatus = id ? id->getAdapterStatus() : 0;
    const bool operational = adapterStatus == 0;

    int S = 0;
    std::string M;
    bool downgrade = false, partial = false, table = false;
    bool present = false;
    // 3. Preserved cache, before the file is looked at.
    if (operational) {
        S = dm->isPreservedCachePresent(&present);
        if (S == 0 && present)
            return fail(cliMessageText(CLI_STAT_PRSV_CACHE_PRESENT));
    }
    // 4-6. The package file.
    KeyValue* fileKv = keyValues.get(TOKEN_FILEPATH, 0);
    if (!fileKv)
        return fail(cliMessageText(CLI_STAT_FILE_OPTION_MISSING));
    const std::string path = fileKv->getValue();
    if (path.empty())
        return fail(cliMessageText(CLI_STAT_FILE_NOT_GIVEN));
    U64 length = 0;
    if (getFileLength(path, &length) != 0)
        return fail(fileStatus_.error == UserFileError::NotFound
                        ? cliMessageText(CLI_STAT_KEY_FILE_NOT_FOUND) + ". Name " + path
                        : withUserFileReason(cliMessageText(CLI_STAT_FILE_READ_FAIL), fileStatus_));
    file_buffer = imgHandler.readFile2Buffer(path.c_str());
    if (!file_buffer)
        return fail(readRefusal(cliMessageText(CLI_STAT_FILE_READ_FAIL), imgHandler.status()));
    length = imgHandler.file_size;
    // 7. The library parses it.
    S = dm->readComponentPackage(file_buffer, length, &m_fileFlashComponentInfoListPtr_,
                                 &m_filePackageManifestDetailsPtr_);
    if (S != 0) {
        std::string text;
        getfwerrordescription(S, text, errTypeStr);
        return fail(text);
    }
    if (!m_fileFlashComponentInfoListPtr_ || !m_filePackageManifestDetailsPtr_)
        return fail(CtMessage(MSGID_FLASH_PACKAGE_UNREADABLE).getMessageString());
    // 8. Downgrade guard; a failed query of the running package skips it.
    if (operational) {
        S = dm->getControllerFlashInfo(&m_ctrPackageManifestDetailsPtr_);
        if (S == 0 && m_ctrPackageManifestDetailsPtr_)
            downgrade = checkFWDowngrade();
        if (downgrade && !noVerChk)
            return fail(cliMessageText(CLI_CTRL_FW_DOWNGRADE));
    }
    // 9. The waiting line, text output only.
    if (json::WriterFactory::getWriterType() == json::WriterFactory::LegacyWriter)
        PRINT_MESSAGE(1, (cliMessageText(CLI_CTRL_FLSH_DNLD_WAIT) + "\n").c_str());

    // 10. The download, the whole file in one operation.
    ZL8_CI_DOWNLOAD_STAT stat;
    std::memset(&stat, 0, sizeof stat);
    S = dm->downloadComponentImage(kActionDownload, file_buffer, static_cast<U32>(length), 0, stat);
    if (S == kFmcNotUpdated) {
        partial = true;
    } else if (S != 0) {
        std::string text;
        getfwerrordescription(S, text, errTypeStr);
        M = cliMessageText(CLI_CTRL_FLSH_FAILED) + "-" + text;
    }
    // 11. Activation.
    if (S == 0 || partial) {
        bool ended = false;
        if (operational) {
            S = dm->isPreservedCachePresent(&present);
            if (S == 0 && present)
                return fail(cliMessageText(CLI_STAT_PRSV_CACHE_PRESENT));
            if (S != 0) {
                // The re-check's own failure ends the command.
                getfwerrordescription(S, M, errTypeStr);
                ended = true;
            }
        }
        if (!ended && stat.flags.activationStatus() == 0) {
            table = true;
            M = doneText(downgrade);
        } else if (!ended) {
            if (stat.flags.OfflineActivationRequired() && !offline)
                return fail(cliMessageText(CLI_CTRL_FLSH_FAILED_NEED_OFFLINE));
            const U8 action = offline ? kActionOffline : kActionOnline;
            std::memset(&stat, 0, sizeof stat);
            S = dm->activateComponentImage(action, stat);
            if (S != 0) {
                std::string text;
                getfwerrordescription(S, text, errTypeStr);
                M = cliMessageText(action == kActionOnline ? CLI_CTRL_FLSH_DONE_OCR_FAIL
                                                           : CLI_CTRL_FLSH_DONE_OFCR_FAIL) +
                    "-" + text;
            } else {
                table = true;
                if (!stat.flags.compatible()) {
                    // The images were taken but will not run: a failure.
                    M = "Component Image download complete. Downloaded images are not compatible.";
                    S = -1;
                } else {
                    for (const ActivationOutcome& o : kOutcomes)
                        if (o.activationStatus == stat.flags.activationStatus())
                            M = cliMessageText(o.msg);
                    if (stat.flags.KeyUpdatePending())
                        M += ".Key Update Pending. A Complete reset is required to update the Public Key.";
                    if (M.empty())
                        M = doneText(downgrade);
                    else if (downgrade && m_ctrPackageManifestDetailsPtr_)
                        M += " Current FW version:" +
                             boundedText(m_ctrPackageManifestDetailsPtr_->packageVersionString, 128) +
                             ". New FW version:" +
                             boundedText(m_filePackageManifestDetailsPtr_->packageVersionString, 128);
                }
            }
        }
    }
    // 12. What will run.
    if (table) {
        json::Array rows;
        buildTable(partial, rows);
        if (!rows.Empty())
            objObj["Expected Flash Details Post Activation"] = rows;
    }
    DEBUG_LOG(3, "CtrlFlashCp::process Exiting status:0x%X", static_cast<U32>(S));
    handleOutput(S, M);
    return S;
}

void registerCtrlFlashCp() { registerCtrlCp<CtrlFlashCp>(); }
