// Identity of a discovered controller: the library controller id, its PCI
// location, mode, OEM code, serial number, working state and the outcome of
// the discovery queries.
#pragma once

#include <string>

#include "libmods/KelUtil/Types.h"

// Controller types carried by an identity.
constexpr U8 CTRL_TYPE_NONE = 0;   // no wrapper serves the controller
constexpr U8 CTRL_TYPE_RAID = 17;
constexpr U8 CTRL_TYPE_HBA = 18;   // HBA firmware, or a controller that is not operational

// Working states of a controller.
enum CtrlWorkingState : U32 {
    CTRL_STATE_OPERATIONAL = 0,
    CTRL_STATE_FAULT = 1,
    CTRL_STATE_TAMPERED = 2,
    CTRL_STATE_RESET = 3,
    CTRL_STATE_INVALID = 4,
    CTRL_STATE_BUSY = 5,
    CTRL_STATE_UNRECOVERABLE = 6,
    CTRL_STATE_OTHER = 255,
    CTRL_STATE_DIAG_FAULT_RESET = 0xF000,
    CTRL_STATE_CI_ACTIVATION_RESET = 0xF001,
    CTRL_STATE_SOFT_RESET_IN_PROGRESS = 0xF002,
    CTRL_STATE_COMPLETE_RESET_NEEDED = 0xF003,
    CTRL_STATE_SOFT_RESET_NEEDED = 0xF004,
    CTRL_STATE_POWER_CYCLE_NEEDED = 0xF005,
    CTRL_STATE_TEMPERATURE_EXCEEDED = 0xF006,
};

// Display id of a controller not numbered yet.
constexpr U8 CTRL_DISPLAY_ID_NONE = 255;

class ControllerId {
public:
    explicit ControllerId(U8 displayId)
        : displayId_(displayId), ctrlType_(0), sasAddress_(0), isIOCtrl(false) {}
    virtual ~ControllerId() = 0;

    U8 getDisplayId() const { return displayId_; }
    void setDisplayId(U8 id) { displayId_ = id; }
    U8 getControllerType() const { return static_cast<U8>(ctrlType_); }
    void setControllerType(U8 type) { ctrlType_ = type; }
    U64 getSASAddress() const { return sasAddress_; }
    void setSASAddress(U64 address) { sasAddress_ = address; }
    bool isIOController() const { return isIOCtrl; }
    void setIOController(bool io) { isIOCtrl = io; }
    bool isSwrRaidController() const { return false; }

private:
    U8 displayId_;
    int ctrlType_;
    U64 sasAddress_;
    bool isIOCtrl;
};

inline ControllerId::~ControllerId() {}

class QuellonCtrlId : public ControllerId {
public:
    QuellonCtrlId(U32 ctrlId, U32 bus, U8 dev, U8 func, U8 mode, U8 oem, U8 safeMode, const std::string& serial,
                  U8 compatibilityError, U8 compatibilityWarning, U32 adapterStatus, U8 displayId, U64 retCode,
                  const std::string& errMsg)
        : ControllerId(displayId), ctrlId_(ctrlId), bus_(bus), dev_(dev), func_(func), mode_(mode), oem_(oem),
          inSafeMode_(safeMode), compatiblityErrorDetected_(compatibilityError),
          compatibilityWarningDetected_(compatibilityWarning), adapterStatus_(adapterStatus), initRetCode_(retCode),
          initErrMsg_(errMsg), isMultiFunctionSupp(false), srNumber_(serial) {}
    ~QuellonCtrlId() override {}

    U32 getCtrlId() const { return ctrlId_; }
    U32 getBus() const { return bus_; }
    U8 getDev() const { return dev_; }
    U8 getFunc() const { return func_; }
    U8 getCtrlMode() const { return mode_; }
    U8 getCtrlOEM() const { return oem_; }
    void setCtrlOEM(U8 oem) { oem_ = oem; }
    U8 getSafeModeStatus() const { return inSafeMode_; }
    U8 getCompatibilityErrorCondition() const { return compatiblityErrorDetected_; }
    U8 getCompatibilityWarningCondition() const { return compatibilityWarningDetected_; }
    U32 getAdapterStatus() const { return adapterStatus_; }
    U64 getInitRetCode() const { return initRetCode_; }
    std::string getInitErrMsg() const { return initErrMsg_; }
    std::string getCtrlSrNumber() const { return srNumber_; }
    bool getMFSupp() const { return isMultiFunctionSupp; }
    void setMFSupp(bool mf) { isMultiFunctionSupp = mf; }

private:
    U32 ctrlId_;
    U32 bus_;
    U8 dev_;
    U8 func_;
    U8 mode_;
    U8 oem_;
    U8 inSafeMode_;
    U8 compatiblityErrorDetected_;
    U8 compatibilityWarningDetected_;
    U32 adapterStatus_;
    U64 initRetCode_;
    std::string initErrMsg_;
    bool isMultiFunctionSupp;
    std::string srNumber_;
};
