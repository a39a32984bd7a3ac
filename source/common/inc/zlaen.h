// Asynchronous event notification: applications register a callback for a
// controller's firmware events; a driver event notice starts a worker per
// registration with unread events, which reads them batch by batch through
// the event log read and posts each batch to the callback.
#pragma once

#include <atomic>

#include "source/common/inc/zlcommon.h"

#define ZL8_AEN_MAX_REGISTRATIONS 64u
#define ZL8_AEN_UNREGISTER_WAIT_SECONDS 26u

enum : U32 {
  ZL8_STATUS_AEN_MAX_REGISTRATIONS = 0x1000000E,
  ZL8_STATUS_AEN_SEQ_IOC_STATUS = 0x10000016,
  ZL8_STATUS_AEN_NO_CALLBACK = 0x10000017,
  ZL8_STATUS_AEN_NOT_FOUND = 0x1000001E,
  ZL8_STATUS_AEN_WORKER_BUSY = 0x1000001F,
};

// The application callback: the 24-byte callback record by value.
typedef U32 (*ZL8_AEN_CALLBACK)(ZL8_AEN_CALLBACK_INFO info);

// One registration (a node of the registry's list).
struct AEN_REGISTER {
  U32 registerId;
  U32 currentSeqNum;
  // The flags shared between a worker and the other threads are atomic
  // bytes: a worker's last store (workerThreadInProg 0) is what lets an
  // unregistration free the node.
  std::atomic<U8> workerThreadInProg;
  std::atomic<U8> unregisterFlag;
  U8 eventType;       // 1 library events, 2 controller events
  std::atomic<U8> isDirty;
  std::atomic<U8> haltAEN;
  U64 oemBufferAddress;
  U8 cbParams[64];    // evtInfoList, argument details, descriptions, format strings
  ZL8_AEN_CALLBACK ptrFunc;
  U32 ctrlId;
  U32 startingSeqNum;
  U16 eventLocale;
  U16 eventClass;
  pthread_t workerThread;
  AEN_REGISTER* next;
};

struct ZL8_AEN_REGISTRATION {
  U32 nextRegId;
  U16 regCount;
  U8 initialised;
  ZL8_MUTEX regMutex;
  U8 regMutexCreated;
  AEN_REGISTER* first;
};
extern ZL8_AEN_REGISTRATION gZL8Aen;

U32 registerAENFunc(const ZL8_AEN_REG_INPUT* input, ZL8_AEN_REG_OUTPUT* output, U8 type, U64 oemBufferAddress,
                    const U8* cbParams);
U32 unRegisterAENFunc(U32 registerId);
void notifyEventsHost(void);
void cleanUpAenRegistration(void);
void* eventWorkerThread(void* arg);
// Ends every registration at library end (zlaen).
void endAenRegistration(void);
