// Controller discovery through the controller-access library, and the one
// gateway through which every library command packet reaches the library.
#pragma once

#include <string>
#include <vector>

#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/KelUtil/ArList.h"
#include "wire/Records.h"
#include "source/common/inc/zldiscovery.h"

typedef U32 (*PROCESSLIBCOMMANDPTR)(ZL8_LIB_CMD_PARAM_T*);

class ControllerExplorer {
public:
    virtual ArrayList<ControllerId*>* explore() = 0;
    virtual U32 processLibCommand(ZL8_LIB_CMD_PARAM_T* packet) = 0;
    virtual int cleanUp() = 0;
    virtual ~ControllerExplorer() {}
};

// Set by discovery when some controller offers several PCI functions.
extern bool isAnyMFCtrlPresent;

class QuellonControllerExplorer : public ControllerExplorer {
public:
    static QuellonControllerExplorer* getInstance();
    ~QuellonControllerExplorer() override;

    // Initialises the library and builds one identity per controller it
    // lists; null when the library fails, lists nothing, or was initialised
    // already in this process.
    ArrayList<ControllerId*>* explore() override;
    // Hands the packet to the library entry; 1 when no entry is set.
    U32 processLibCommand(ZL8_LIB_CMD_PARAM_T* packet) override;
    // Shuts the library down when it was initialised; its status, else 0.
    int cleanUp() override;

    // The status of the library initialisation of this run (0 before it).
    int initStatus() const { return initStatus_; }
    // The driver instances the library's discovery passed over although they
    // exist, in instance order; filled by the initialisation.
    const std::vector<ZL8_DISCOVERY_SKIP>& skippedInstances() const { return skipped_; }

    // Steps of the discovery, reachable for tests.
    int initLibrary(ZL8_CTRL_LIST_T** list);
    void fillCtrlIdList();
    static U32 getCtrlWorkingState(const ZL8_ADAPTER_STAT* adapterStat);
    static int getControllerMode(const ZL8_CTRL_INFO_T* info, U8* mode, U8* oem, U8* safeMode, bool* multiFunction,
                                 std::string* serial);
    static int getFWCompatibility(const ZL8_CTRL_INFO_T* info, U8* error, U8* warning);
    static int getControllerSerialNo(const ZL8_CTRL_INFO_T* info, std::string* serial);
    void updateCtrlOEMInfo();

private:
    QuellonControllerExplorer();
    QuellonControllerExplorer(const QuellonControllerExplorer&) = delete;
    QuellonControllerExplorer& operator=(const QuellonControllerExplorer&) = delete;

    ZL8_CTRL_LIST_T* m_zlCtrlList;
    ArrayList<ControllerId*>* m_ctrlIdListPtr;
    PROCESSLIBCOMMANDPTR pLibCmdPtr_;
    bool zlInitStatus_;
    int initStatus_ = 0;
    std::vector<ZL8_DISCOVERY_SKIP> skipped_;
};
