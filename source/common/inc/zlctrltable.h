// The library's entry family: the controller table and the library's
// lifecycle, its parameters, the controller information services, and the
// controller reset with the command timeouts and the cache refresh.
#pragma once

#include "source/common/inc/zlcommon.h"

// Controller table (zlcmdcommon).
U32 getSystemCtrlByPosition(U32 position, ZL8_CTRL** ppCtrl);
U32 addSystemCtrl(ZL8_CTRL* pCtrl, ZL8_CTRL** ppAdded);
U32 getSystemCtrlCount(void);
ZL8_MUTEX* getSystemMutex(void);
U8 isSystemInitDone(void);
void setSystemInitDone(U8 done);
U32 getCtrlHandle(ZL8_CTRL* pCtrl);
void setCtrlHandle(ZL8_CTRL* pCtrl, U32 handle);
ZL8_MUTEX* getCtrlMutex(ZL8_CTRL* pCtrl);
U32 getCtrlId(ZL8_CTRL* pCtrl);
void setCtrlId(ZL8_CTRL* pCtrl, U32 id);
void setCtrlAdapterType(ZL8_CTRL* pCtrl, U8 type);
U32 getCtrlAdapterMode(ZL8_CTRL* pCtrl);
void setCtrlAdapterMode(ZL8_CTRL* pCtrl, U32 mode);
void initializeSystem(void);
void initializeCtrl(ZL8_CTRL* pCtrl);
U32 initLib(ZL8_LIB_CMD_PARAM_T* plcp);
U32 getCtrlList(ZL8_LIB_CMD_PARAM_T* plcp);
// 0, or a failure status when a management connection did not close cleanly
// (the library is shut down all the same).
U32 exitLib(void);
U32 discoverCtrl(ZL8_LIB_CMD_PARAM_T* plcp);
U32 fillCtrlList(ZL8_LIB_CMD_PARAM_T* plcp, U8 useCached);
U32 SortCtrlListBasedOnBDF(U8* pList);
ZL8_EXCEPTION_NODE* convertExceptionListArrayToBST(const ZL8_EXCEPTION_ENTRY* entries, int first, int last);
void exceptionHdrTableCleanUp(ZL8_EXCEPTION_NODE* node);
U32 initializeMutexes(void);
U32 destroyMutexes(void);
U32 ctrlCleanUp(ZL8_CTRL* pCtrl);
U32 systemCleanUp(void);
U32 handleMutexFailure(U32 status);
// condition from IOC facts IOCExceptions (bits 8-10 and 13).
U16 conditionFromIOCExceptions(U16 iocExceptions, U16 current);

// Library parameters (zlparams).
U32 getLibParameters(ZL8_LIB_CMD_PARAM_T* plcp);
U32 setLibParameters(ZL8_LIB_CMD_PARAM_T* plcp);
U32 getOobParameters(ZL8_LIB_CMD_PARAM_T* plcp);
U32 setOobParameters(ZL8_LIB_CMD_PARAM_T* plcp);
U32 setDebugMode(ZL8_LIB_CMD_PARAM_T* plcp);
U32 setUefiBSDDriverInfo(ZL8_LIB_CMD_PARAM_T* plcp);

// Controller information services (zlctrlinfo).
U32 getPCIInfo(ZL8_LIB_CMD_PARAM_T* plcp);
U32 getComponentInfo(ZL8_LIB_CMD_PARAM_T* plcp);
U32 getIOCChangeCount(ZL8_LIB_CMD_PARAM_T* plcp);
U32 getLibraryVersion(void* pVer20);
void printVersions(const char* caller);
U32 getFlashComponentVersion(U32 ctrlId, U32 length, void* buffer, U64 oemBufferAddress);
U32 SkipPLDMheader(const U8* package, U32* pHeaderSize);
U32 getControllerSerialNumber(U32 ctrlId, void* staticInfo, void* unused, void* populated, U64 oemBufferAddress);

// Reset, timeouts and cache refresh (zltimeouts).
U32 resetAdapter(ZL8_LIB_CMD_PARAM_T* plcp);
U32 refreshCtrlCache(ZL8_LIB_CMD_PARAM_T* plcp);
U32 isCtrlResetAllowed(ZL8_CTRL* pCtrl);
U32 updateCommandResponseTimeouts(ZL8_CTRL** ppCtrl);
void setDefaultCmdTimeouts(ZL8_CTRL* pCtrl);
