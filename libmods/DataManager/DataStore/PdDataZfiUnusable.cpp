// The details of a drive the controller cannot use: recovery possible or
// under way, and why it is unusable.
#include <string>

#include "cli/CtUtil/CtMesg/Resource.h"
#include "libmods/DataManager/DataStore/PdDataZfi.h"
#include "libmods/DataManager/DataStore/PdUnusableTable.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

constexpr U8 kRecoveryReasonMask = 0x0F;

std::string messageText(S32 id)
{
    Resource* r = Resource::getInstance();
    const char* t = r ? r->getCliMessage(id, nullptr) : nullptr;
    return t ? std::string(t) : std::string();
}

const char* yesNo(U16 v) { return v ? "Yes" : "No"; }

}  // namespace

std::string PdDataZfi::unusableErrorText(U8 errorCode, U8 reason)
{
    if (errorCode == kPdErrorNamespace) {
        for (const PdCodeMessage& r : kPdNamespaceReasons)
            if (r.code == reason)
                return messageText(r.messageId);
        return std::string();
    }
    for (const PdCodeMessage& e : kPdUnusableErrors)
        if (e.code == errorCode)
            return messageText(e.messageId);
    return "Unknown";
}

int PdDataZfi::getUnusableDriveDetails(json::Object& objPd)
{
    int status = getZrPdInfo(kPdNoAuInfo, kPdNoAuInquiry, kPdCachedRead);
    if (status != 0)
        return status;
    const ZR8_PD_DYNAMIC_INFO& v = *zrPdDynamicInfoPtr_;
    const ZR8_PD_DYNAMIC_INFO& pop = *zrPdDynamicInfoPopulatedPtr_;
    const U8 reason = pop.recover.recoveryCode != 0 ? (v.recover.recoveryCode & kRecoveryReasonMask) : 0;
    DEBUG_LOG(3, "PdDataZfi::getUnusableDriveDetails isPossible : %d, isInProg : %d",
              static_cast<int>(v.recover.isPossible()), static_cast<int>(v.recover.isInProg()));
    DEBUG_LOG(3, "PdDataZfi::getUnusableDriveDetails recoveryCode : %d, reason : %d, errorCode : %d",
              static_cast<int>(v.recover.recoveryCode), static_cast<int>(reason), static_cast<int>(v.recover.errorCode));

    if (pop.ref.zrDevRef.persistentId != 0)
        objPd["PID"] = json::Number(v.ref.zrDevRef.persistentId);
    else
        objPd["PID"] = json::String("-");
    objPd["Recoverable"] = json::String(pop.recover.isPossible() ? yesNo(v.recover.isPossible()) : "-");
    objPd["Recovery in Progress"] = json::String(pop.recover.isInProg() ? yesNo(v.recover.isInProg()) : "-");
    if (pop.recover.errorCode != 0)
        objPd["Error Details"] = json::String(unusableErrorText(v.recover.errorCode, reason));
    DEBUG_LOG(3, "PdDataZfi::getUnusableDriveDetails Exit");
    return 0;
}
