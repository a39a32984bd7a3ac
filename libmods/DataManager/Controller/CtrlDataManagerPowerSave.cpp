// CtrlDataManager: power savings. Accessors of the spin-down and spin-up
// controller properties (staged in the property transaction), and the rows
// of "show ps" and "set ps".
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

const char kLabelPS[] = "PS";
const char kLabelUG[] = "SpinDown Unconfigured Drive";
const char kLabelTime[] = "SpinDown Time";
const char kLabelDelay[] = "SpinUpEnclDelay";
const char kLabelCount[] = "SpinUpEnclDriveCount";
const char kCli[] = "CLI";
const char kUnavailable[] = "Unavailable";

constexpr U32 kNotGiven = 0xFFFFFFFF;
constexpr U32 kMinSpinDown = 30, kMaxSpinDown = 1440, kMaxByte = 255;

// "SpinDown HotSpare" with the vocabulary's hot-spare word.
std::string hsLabel()
{
    char buf[100];
    std::snprintf(buf, sizeof buf, "SpinDown %s",
                  gResStr && gResStr->STR_OBJ_HOTSPARE ? gResStr->STR_OBJ_HOTSPARE : "HotSpare");
    return buf;
}

std::string fmt(const char* f, U32 v)
{
    char buf[100];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

} // namespace

int CtrlDataManager::getEnableSpinDownUnconfState(U32* spinDnUnconfState)
{
    const int status = getZrCtrlProp();
    if (status == 0 && spinDnUnconfState)
        *spinDnUnconfState = m_zrCtrlProperties_->OnOffProperties.flags.enableSpinDownUnconfigured() ? 1 : 0;
    return status;
}

int CtrlDataManager::setEnableSpinDownUnconfState(U32 SpinDnUnConfState)
{
    const int status = getZrCtrlProp();
    if (status == 0) {
        m_zrCtrlProperties_->OnOffProperties.flags.setEnableSpinDownUnconfigured(SpinDnUnConfState & 1u);
        m_zrCtrlPropertiesChanged = true;
    }
    return status;
}

int CtrlDataManager::getSpinDownHSState(U32* SpinDnHSState)
{
    const int status = getZrCtrlProp();
    if (status == 0 && SpinDnHSState)
        *SpinDnHSState = m_zrCtrlProperties_->OnOffProperties.flags.enableSpinDownHS() ? 1 : 0;
    return status;
}

int CtrlDataManager::setSpinDownHSState(U32 SpinDnHSState)
{
    const int status = getZrCtrlProp();
    if (status == 0) {
        m_zrCtrlProperties_->OnOffProperties.flags.setEnableSpinDownHS(SpinDnHSState & 1u);
        m_zrCtrlPropertiesChanged = true;
    }
    return status;
}

int CtrlDataManager::getSpinDownTime(U16* SpinDownTime)
{
    const int status = getZrCtrlProp();
    if (status == 0 && SpinDownTime)
        *SpinDownTime = m_zrCtrlProperties_->spinDownTimeInMinutes;
    return status;
}

int CtrlDataManager::setSpinDownTime(U16 SpinDownTime)
{
    const int status = getZrCtrlProp();
    if (status == 0) {
        m_zrCtrlProperties_->spinDownTimeInMinutes = SpinDownTime;
        m_zrCtrlPropertiesChanged = true;
    }
    return status;
}

int CtrlDataManager::getSpinUpEnclDrvCnt(U8* spinUpEncDrvCnt)
{
    const int status = getZrCtrlProp();
    if (status == 0 && spinUpEncDrvCnt)
        *spinUpEncDrvCnt = m_zrCtrlProperties_->spinupEnclDriveCount;
    return status;
}

int CtrlDataManager::setSpinUpEnclDrvCnt(U8 spinUpEncDrvCnt)
{
    const int status = getZrCtrlProp();
    if (status == 0) {
        m_zrCtrlProperties_->spinupEnclDriveCount = spinUpEncDrvCnt;
        m_zrCtrlPropertiesChanged = true;
    }
    return status;
}

int CtrlDataManager::getSpinUpEnclDelay(U8* spinUpEncDelay)
{
    const int status = getZrCtrlProp();
    if (status == 0 && spinUpEncDelay)
        *spinUpEncDelay = m_zrCtrlProperties_->spinupEnclDelay;
    return status;
}

int CtrlDataManager::setSpinUpEnclDelay(U8 spinUpEncDelay)
{
    const int status = getZrCtrlProp();
    if (status == 0) {
        m_zrCtrlProperties_->spinupEnclDelay = spinUpEncDelay;
        m_zrCtrlPropertiesChanged = true;
    }
    return status;
}

namespace {

// Appends one row: a success row to ok, a failure row to err.
struct Rows {
    CtrlDataManager& m;
    json::Array& ok;
    json::Array& err;
    json::Object row;

    void success(const std::string& label, const std::string& value)
    {
        row.Clear();
        m.formOpStat(0, label, value, row, "", "", CLI_NO_PID);
        ok.Insert(row);
    }
    void failure(const std::string& label, int status, const std::string& msg, const std::string& type)
    {
        row.Clear();
        m.formOpStat(status, label, msg, row, type, "", CLI_NO_PID);
        err.Insert(row);
    }
    // A failure of the library or the firmware, described as the response
    // handler described it.
    void fwFailure(const std::string& label, int status) { m.addFailureRow(err, status, label); }
};

} // namespace

int CtrlDataManager::processShowPSCmd(json::Array& arrSuccess, json::Array& arrErr)
{
    DEBUG_LOG(3, "CtrlDataManager::processShowPSCmd Entering");
    Rows r{*this, arrSuccess, arrErr, json::Object()};
    int status = getZrCtrlInfo(false);
    if (status == 0)
        status = getZrCtrlProp();
    if (status != 0) {
        r.fwFailure(kLabelPS, status);
        return status;
    }
    const auto& popFlags = m_zrPopualtedCtrlProperties_->OnOffProperties.flags;

    // Spin-down of unconfigured-good drives, then of hot spares.
    struct DriveClass {
        int (CtrlDataManager::*supported)(bool*);
        U32 notSupported;  // message id
        bool populated;
        std::string label;
        int (CtrlDataManager::*get)(U32*);
    };
    const DriveClass classes[2] = {
        {&CtrlDataManager::isSpinDownUnconfiguredSupported, MSGID_PS_NO_UG, popFlags.enableSpinDownUnconfigured() != 0, kLabelUG,
         &CtrlDataManager::getEnableSpinDownUnconfState},
        {&CtrlDataManager::isSpinDownHSSupported, MSGID_PS_NO_HS, popFlags.enableSpinDownHS() != 0, hsLabel(), &CtrlDataManager::getSpinDownHSState},
    };
    for (const DriveClass& dc : classes) {
        bool supported = false;
        status = (this->*dc.supported)(&supported);
        if (!supported) {
            r.failure(kLabelPS, status != 0 ? status : -1, CtMessage(dc.notSupported).getMessageString(), kCli);
            continue;
        }
        if (!dc.populated) {
            r.failure(dc.label, -1, kUnavailable, kCli);
            continue;
        }
        U32 state = 0;
        status = (this->*dc.get)(&state);
        if (status != 0)
            r.fwFailure(dc.label, status);
        else
            r.success(dc.label, state ? "On" : "Off");
    }

    // The three values.
    const ZR8_CTRL_PROPERTIES* pop = m_zrPopualtedCtrlProperties_.get();
    if (pop->spinDownTimeInMinutes) {
        U16 v = 0;
        status = getSpinDownTime(&v);
        if (status != 0)
            r.fwFailure(kLabelTime, status);
        else
            r.success(kLabelTime, fmt("%u minute(s)", v));
    } else {
        r.failure(kLabelTime, -1, kUnavailable, kCli);
    }
    if (pop->spinupEnclDelay) {
        U8 v = 0;
        status = getSpinUpEnclDelay(&v);
        if (status != 0)
            r.fwFailure(kLabelDelay, status);
        else
            r.success(kLabelDelay, fmt("%u second(s)", v));
    } else {
        r.failure(kLabelDelay, -1, kUnavailable, kCli);
    }
    if (pop->spinupEnclDriveCount) {
        U8 v = 0;
        status = getSpinUpEnclDrvCnt(&v);
        if (status != 0)
            r.fwFailure(kLabelCount, status);
        else
            r.success(kLabelCount, fmt("%u ", v));
    } else {
        r.failure(kLabelCount, -1, kUnavailable, kCli);
    }
    DEBUG_LOG(3, "CtrlDataManager::processShowPSCmd Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::processSetPSCmd(setDS& dsCmdFull, json::Array& arrSuccess, json::Array& arrErr)
{
    DEBUG_LOG(3, "CtrlDataManager::processSetPSCmd Entering ds_on=%d type=%d", dsCmdFull.ds_on, dsCmdFull.type);
    Rows r{*this, arrSuccess, arrErr, json::Object()};
    int retCode = getZrCtrlInfo(false);
    if (retCode != 0) {
        r.fwFailure(kLabelPS, retCode);
        return retCode;
    }
    if (dsCmdFull.type > 3) {
        r.failure(kLabelPS, -1, CtMessage(MSGID_PS_TYPE_OPTIONS).getMessageString(), kCli);
        return -1;
    }
    if (!m_zrModifiableCtrlProperties_ || !m_zrCtrlProperties_) {
        r.failure(kLabelPS, -1, kUnavailable, kCli);
        return -1;
    }
    bool partialErr = false;
    const std::string nonModifiable = cliMessageText(CLI_STAT_NON_MODIFIABLE);
    auto refuse = [&](const std::string& label, int status, const std::string& msg) {
        r.failure(label, status, msg, kCli);
        partialErr = true;
    };
    const ZR8_CTRL_PROPERTIES* mod = m_zrModifiableCtrlProperties_.get();
    const int on = dsCmdFull.ds_on;
    const int type = dsCmdFull.type;

    if (on == 1 || on == 0) {
        const char* value = on ? "On" : "Off";
        if (type == 1 || type == 3) {
            if (!mod->OnOffProperties.flags.enableSpinDownUnconfigured()) {
                refuse(kLabelUG, -1, nonModifiable);
            } else {
                retCode = setEnableSpinDownUnconfState(static_cast<U32>(on));
                if (retCode != 0)
                    refuse(kLabelUG, retCode, "setEnableSpinDnUnconfState failed");
                else
                    r.success(kLabelUG, value);
            }
        }
        if (type == 2 || type == 3) {
            const std::string hs = hsLabel();
            if (!mod->OnOffProperties.flags.enableSpinDownHS()) {
                refuse(hs, -1, nonModifiable);
            } else {
                retCode = setSpinDownHSState(static_cast<U32>(on));
                if (retCode != 0)
                    refuse(hs, retCode, "setDisableSpinDnHSState failed");
                else
                    r.success(hs, value);
            }
        }
        // On or off without a drive class is refused either way.
        if (type <= 0) {
            retCode = -1;
            refuse("-", -1, CtMessage(MSGID_PS_TYPE_OPTIONS).getMessageString());
        }
    }

    if (dsCmdFull.spinDownTime != kNotGiven) {
        const U32 v = dsCmdFull.spinDownTime;
        if (mod->spinDownTimeInMinutes == 0) {
            refuse(kLabelTime, -1, nonModifiable);
        } else if (v < kMinSpinDown || v > kMaxSpinDown) {
            retCode = -1;
            refuse(kLabelTime, -1, CtMessage(MSGID_PS_SPINDOWN_TIME_RANGE).getMessageString());
        } else {
            retCode = setSpinDownTime(static_cast<U16>(v));
            if (retCode != 0)
                refuse(kLabelTime, retCode, "set SpinDown Time failed");
            else
                r.success(kLabelTime, fmt("%u minute(s)", v));
        }
    }

    if (dsCmdFull.spinUpEnclDelay != kNotGiven) {
        const U32 v = dsCmdFull.spinUpEnclDelay;
        if (mod->spinupEnclDelay == 0) {
            refuse(kLabelDelay, -1, nonModifiable);
        } else if (v > kMaxByte) {
            retCode = -1;
            refuse(kLabelDelay, -1, CtMessage(MSGID_PS_ENCL_DELAY_RANGE).getMessageString());
        } else {
            retCode = setSpinUpEnclDelay(static_cast<U8>(v));
            if (retCode != 0)
                refuse(kLabelDelay, retCode, "setSpinUpEnclDelay failed");
            else
                r.success(kLabelDelay, fmt("%u", v));
        }
    }

    if (dsCmdFull.spinUpEnclDrvCnt != kNotGiven) {
        const U32 v = dsCmdFull.spinUpEnclDrvCnt;
        if (mod->spinupEnclDriveCount == 0) {
            refuse(kLabelCount, -1, nonModifiable);
        } else if (v > kMaxByte) {
            retCode = -1;
            refuse(kLabelCount, -1, CtMessage(MSGID_PS_ENCL_COUNT_RANGE).getMessageString());
        } else {
            retCode = setSpinUpEnclDrvCnt(static_cast<U8>(v));
            if (retCode != 0)
                refuse(kLabelCount, retCode, "setSpinUpEncDrvCnt failed");
            else
                r.success(kLabelCount, fmt("%u", v));
        }
    }

    const int result = retCode != 0 ? retCode : (partialErr ? -1 : 0);
    DEBUG_LOG(3, "CtrlDataManager::processSetPSCmd Exiting retCode:%d", result);
    return result;
}
