// CtrlDataManager: the state of a component-image download and activation
// as six property rows, and the cancel of a pending offline activation.
#include <cstdio>
#include <cstring>

#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

constexpr U8 kActionGetStatus = 4;
constexpr U8 kActionCancelOffline = 5;

// Texts of the 3-bit activation status; 4 to 7 have none.
const char* const kActivationTexts[8] = {
    "No Component Images need activation",
    "Component Images require activation",
    "Online activation is in progress",
    "Complete reset is required to activate Component Images",
    "", "", "", "",
};

const char* yesNo(bool v) { return v ? "Yes" : "No"; }

} // namespace

int CtrlDataManager::getActivationStatus(json::Array& arrStatObj)
{
    ZL8_CI_DOWNLOAD_STAT st;
    std::memset(&st, 0, sizeof st);
    const int status = downloadComponentImage(kActionGetStatus, nullptr, 0, 0, st);
    if (status != 0)
        return status;
    char dirty[16], pending[16];
    std::snprintf(dirty, sizeof dirty, "%d%%", st.cacheDirty);
    std::snprintf(pending, sizeof pending, "%d", st.pendingCount);
    const struct {
        const char* prop;
        const char* text;
    } rows[] = {
        {"Activation Status", kActivationTexts[st.flags.activationStatus() & 7u]},
        {"Download In Progress", yesNo(st.flags.downloadInProgress() != 0)},
        {"Cache Dirty", dirty},
        {"Pending Count", pending},
        {"Key Update Pending",
         st.flags.KeyUpdatePending() ? "Yes, A Complete Reset is required to update the Public Key" : "No"},
        {"Offline Activation Required", yesNo(st.flags.OfflineActivationRequired() != 0)},
    };
    for (const auto& r : rows) {
        json::Object row;
        formOpStat(0, r.prop, r.text, row, "", "", CLI_NO_PID);
        arrStatObj.Insert(row);
    }
    return 0;
}

int CtrlDataManager::deleteOfflineActivation()
{
    ZL8_CI_DOWNLOAD_STAT st;
    std::memset(&st, 0, sizeof st);
    const int status = downloadComponentImage(kActionCancelOffline, nullptr, 0, 0, st);
    DEBUG_LOG(3, "CtrlDataManager::deleteOfflineActivation Exiting retCode:%d", status);
    return status;
}
