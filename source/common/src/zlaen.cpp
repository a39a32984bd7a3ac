// Asynchronous event notification: the registry of event callbacks, the
// register and unregister commands, the handler of the driver's event
// notice, the worker that reads new events and posts them, and the clean-up
// at library end. The tool itself never registers, so in this program the
// registry stays empty and no worker runs.
#include "source/common/inc/zlaen.h"

#include <stdlib.h>
#include <string.h>
#include <new>
#include <time.h>

#include "source/common/inc/zlevtlog.h"
#include "source/common/inc/zlhandlers.h"
#include "source/common/inc/zlctrltable.h"
#include "source/vmware/inc/zlvmware.h"
#include "wire/ByteOrder.h"

// Keeps a linked list of callback registrations and feeds those bound to a controller through
// short-lived threads. registerAENs checks a packet and has a node appended; notifyEventsHost
// compares the controller's newest sequence number with the node's position and starts a worker
// when events are unread; the worker reads batches, moves the position on and calls the
// application. The list and its counters change under regMutex, which the worker does not take, so
// workerThreadInProg is what keeps a node alive for its worker.
ZL8_AEN_REGISTRATION gZL8Aen = {};

namespace {

pthread_once_t gRegMutexOnce = PTHREAD_ONCE_INIT;

// The flag is set only when the mutex exists. As pthread_once runs this a single time, a failed
// creation makes each later lockRegistry return the initialisation error.
void createRegMutex() {
  if (initMutex(&gZL8Aen.regMutex) == 0) gZL8Aen.regMutexCreated = 1;
}

// Returns 0 only with the registry locked; on another result the caller must leave without calling
// unlockRegistry.
U32 lockRegistry() {
  pthread_once(&gRegMutexOnce, createRegMutex);
  if (!gZL8Aen.regMutexCreated) return ZL8_STATUS_MUTEX_INIT_FAILED;
  return acquireMutex(&gZL8Aen.regMutex);
}
void unlockRegistry() { releaseMutex(&gZL8Aen.regMutex); }

// The caller must hold the registry lock, as an unregistration in another thread may unlink and
// delete nodes.
AEN_REGISTER* findRegistration(U32 id) {
  for (AEN_REGISTER* r = gZL8Aen.first; r != nullptr; r = r->next)
    if (r->registerId == id) return r;
  return nullptr;
}

U32 stored(ZL8_LIB_CMD_PARAM_T* plcp, U32 status) {
  plcp->cmdRsp.ZLStatus = status;
  return status;
}

// Any one of the four flags ends the worker. It is asked just before the log read and again after
// it, because an unregistration can begin while the read is running.
bool stopRequested(const AEN_REGISTER* r) {
  return gQuitAEN || r->unregisterFlag || r->isDirty || r->haltAEN;
}

// One worker: reads the events after the registration's current sequence
// number batch by batch and posts each batch to the application.
void retrieveAndPostFWEvents(AEN_REGISTER* reg) {
  const char* fn = __func__;
  ZL8_CTRL* pCtrl = nullptr;
  getSystemCtrl(reg->ctrlId, &pCtrl);
  if (pCtrl == nullptr) {
    debugLog(ZL8_DBG_ERROR, "%s: Exit, Invalid Controller ctrlId=0x%x", fn, reg->ctrlId);
    return;
  }
  // The flag in progress was set by the starter of this worker, under the
  // registry lock, so that an unregistration waits for the worker from its
  // start and never frees the registration under it.
  if (reg->unregisterFlag || gQuitAEN || reg->isDirty || reg->haltAEN) {
    debugLog(ZL8_DBG_DETAIL,
             "%s: quiting, unregisterFlag=%d workerThreadInProg=%d, gQuitAEN=%d, pAenReg->isDirty=%d, pAenReg->haltAEN=%d",
             fn, (int)reg->unregisterFlag, (int)reg->workerThreadInProg, (int)gQuitAEN, (int)reg->isDirty,
             (int)reg->haltAEN);
    return;
  }
  U8 cb[64];
  memcpy(cb, reg->cbParams, sizeof cb);
  U32 lastRetrieved = 0;
  U32 total = 0;
  for (;;) {
    if (gQuitAEN && reg->unregisterFlag) break;
    // The controller's mutex is held for a whole batch, callback included, so workers of one
    // controller take turns. A failed acquire is only logged and the batch goes on; held then
    // stays false, so endBatch does not release a mutex this thread does not own.
    U32 m = acquireMutex(&pCtrl->aenCtrlMutex);
    if (m != 0) debugLog(ZL8_DBG_ERROR, "%s: [aenCtrlMutex] acquireMutex failed 0x%x", fn, m);
    bool held = m == 0;
    auto endBatch = [&]() {
      if (held) releaseMutex(&pCtrl->aenCtrlMutex);
    };
    if (reg->isDirty || reg->haltAEN) {
      debugLog(ZL8_DBG_DETAIL, "%s: Registration Dirty", fn);
      endBatch();
      break;
    }
    U32 seq[6] = {0, 0, 0, 0, 0, 0};
    U8 reply[ZL8_PEL_REPLY_SIZE];
    memset(reply, 0, sizeof reply);
    U32 com = 0;
    U32 r = pelGetSequenceNumberAction(reg->ctrlId, seq, reply, reg->oemBufferAddress, &com);
    if (r != 0) {
      debugLog(ZL8_DBG_ERROR, "%s: pelGetSequenceNumberAction failed with nReturn1 0x%x", fn, r);
      endBatch();
      break;
    }
    // Stops once the last number read lies beyond the newest one. When the two are equal the loop
    // makes one more read, from newest + 1, and ends if that read fails or finds no events.
    if (lastRetrieved > seq[0]) {
      endBatch();
      break;
    }
    ZL8_EVENT_IN in;
    memset(&in, 0, sizeof in);
    zlSetHdr(&in, ZL8_API_HEADER_TYPE_REGULAR, 0);
    in.header.availableSizeInBytes = sizeof in;
    in.startingSeqNumber = reg->currentSeqNum;
    in.eventLocale = reg->eventLocale;
    in.eventClass = (U8)reg->eventClass;
    const size_t size = zlCmdPacketSize(5);
    ZL8_LIB_CMD_PARAM_T* pk = static_cast<ZL8_LIB_CMD_PARAM_T*>(calloc(1, size));
    if (pk == nullptr) {
      endBatch();
      break;
    }
    pk->ctrlId = reg->ctrlId;
    pk->cmdType = ZL8_EVENT_CMD_TYPE;
    pk->cmd = ZL8_EVENT_GET_LOG;
    pk->numDataBufElements = 5;
    pk->oemBufferAddress = reg->oemBufferAddress;
    ZL8_DATA_BUF_T* b = zlPacketDataBuf(pk, 0);
    b->address = (U64)(uintptr_t)&in;
    b->length = sizeof in;
    b->flags = ZL8_DIR_WRITE;
    // cbParams order: event info, argument details, descriptions, formats;
    // the read takes info, descriptions, details, formats.
    static const int kFrom[4] = {0, 2, 1, 3};
    // Buffer 0 is the query, so entry i goes to buffer i + 1. With i = 1, kFrom gives 2: the
    // descriptor at cb + 32 (descriptions) becomes buffer 2. With i = 2 the one at cb + 16
    // (argument details) becomes buffer 3.
    for (int i = 0; i < 4; ++i) {
      ZL8_DATA_BUF_T* d = zlPacketDataBuf(pk, (U32)i + 1);
      const U8* e = cb + 16 * kFrom[i];
      memcpy(&d->address, e, 8);
      d->length = wire::loadLe32(e + 8);
      d->flags = ZL8_DIR_READ;
    }
    if (stopRequested(reg)) {
      free(pk);
      endBatch();
      break;
    }
    debugLog(ZL8_DBG_DETAIL, "%s: pelGetLog inputs [ctrlId:startSeqNum:class:locale] [0x%x:0x%x:0x%x:0x%x]", fn,
             reg->ctrlId, in.startingSeqNumber, in.eventClass, in.eventLocale);
    r = pelGetLog(pk);
    free(pk);
    if (r != 0) {
      endBatch();
      break;
    }
    U64 infoAddr;
    memcpy(&infoAddr, cb, 8);
    const U8* info = reinterpret_cast<const U8*>((uintptr_t)infoAddr);
    U16 count = (U16)(info[4] | (info[5] << 8));
    debugLog(ZL8_DBG_DETAIL, "%s: eventCount %d", fn, (int)count);
    if (count == 0) {
      endBatch();
      break;
    }
    // The records follow an 8-byte header, 24 bytes each, with the sequence number at offset 8.
    // For count = 3 the last number is read at 8 + 48 + 8 = 64. The test for zero has to come
    // first, because count - 1 would wrap.
    lastRetrieved = wire::loadLe32(info + 8 + 24u * (count - 1u) + 8);
    reg->currentSeqNum = lastRetrieved + 1;
    total += count;
    if (stopRequested(reg)) {
      endBatch();
      break;
    }
    if (reg->ptrFunc != nullptr && reg->ctrlId != 0xFFFFFFFFu) {
      debugLog(ZL8_DBG_DETAIL, "%s: postEvents [retrievedEventCount:lastSequenceNumberRetrieved:currentSequenceNum] "
               "[0x%x:0x%x:0x%x]", fn, count, lastRetrieved, reg->currentSeqNum);
      ZL8_AEN_CALLBACK_INFO ci;
      memset(&ci, 0, sizeof ci);
      ci.size = sizeof ci;
      ci.registrationId = reg->registerId;
      ci.ctrlId = reg->ctrlId;
      ci.eventCount = count;
      // The callback runs in the worker thread and gets only the count; the events lie in the
      // buffers the application registered. The next batch reuses these buffers, so the
      // application has to consume them before it returns. Its return value is only logged.
      U32 ret = reg->ptrFunc(ci);
      debugLog(ZL8_DBG_DETAIL, "%s: App callback return:0x%x", fn, ret);
    }
    endBatch();
  }
  debugLog(ZL8_DBG_DETAIL, "%s: events posted %u", fn, total);
}

}  // namespace

// Thread entry for one registration. The node belongs to the registry and is not freed here. The
// early returns of retrieveAndPostFWEvents come back to this function, so the flag in progress is
// cleared on those paths too.
void* eventWorkerThread(void* arg) {
  AEN_REGISTER* reg = static_cast<AEN_REGISTER*>(arg);
  reg->workerThread = pthread_self();
  debugLog(ZL8_DBG_DETAIL, "%s: Created eventWorkerThread ID=%lu ", __func__, (unsigned long)reg->workerThread);
  retrieveAndPostFWEvents(reg);
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit", __func__);
  // The last access: once cleared, an unregistration may free the node.
  reg->workerThreadInProg = 0;
  return nullptr;
}

// Appends one node under the registry lock, from input the caller has already checked. For type 2
// the controller's events are enabled first, so a refusal there leaves the list unchanged. The
// output is filled before the handler is created, hence it counts only when the return is 0.
U32 registerAENFunc(const ZL8_AEN_REG_INPUT* input, ZL8_AEN_REG_OUTPUT* output, U8 type, U64 oemBufferAddress,
                    const U8* cbParams) {
  const char* fn = __func__;
  U32 m = lockRegistry();
  if (m != 0) return m;
  U32 status = 0;
  if (type == 2) {
    U32 com = 0;
    status = enableEventPEL(input->ctrlId, nullptr, 0, 0xFFFF, &com);
    if (status != 0) debugLog(ZL8_DBG_ERROR, "%s: enableAEN nReturn 0x%x", fn, status);
  }
  if (status == 0 && !gZL8Aen.initialised) {
    gZL8Aen.nextRegId = 0;
    gZL8Aen.regCount = 0;
    gZL8Aen.first = nullptr;
  }
  AEN_REGISTER* node = nullptr;
  if (status == 0) {
    node = new (std::nothrow) AEN_REGISTER();
    if (node == nullptr) {
      debugLog(ZL8_DBG_ERROR, "%s: [pNewNode] Memory allocation failed", fn);
      status = ZL8_STATUS_MEMORY_ALLOC_FAILED;
    }
  }
  if (status == 0) {
    node->eventType = type;
    if (type == 2) {
      node->ctrlId = input->ctrlId;
      node->startingSeqNum = input->startingSeqNumber;
      node->currentSeqNum = input->startingSeqNumber;
      node->eventLocale = input->eventLocale;
      node->eventClass = input->eventClass;
    }
    node->ptrFunc = reinterpret_cast<ZL8_AEN_CALLBACK>((uintptr_t)input->ptrFunc);
    node->oemBufferAddress = oemBufferAddress;
    memcpy(node->cbParams, cbParams, sizeof node->cbParams);
    node->registerId = gZL8Aen.nextRegId;
    memset(output, 0, sizeof *output);
    zlSetHdr(output, ZL8_API_HEADER_TYPE_REGULAR, ZL8_API_BUFFER_STATUS_SUCCESS);
    output->header.availableSizeInBytes = sizeof *output;
    output->registrationId = node->registerId;
    AEN_REGISTER** at = &gZL8Aen.first;
    while (*at != nullptr) at = &(*at)->next;
    *at = node;
    ++gZL8Aen.regCount;
    debugLog(ZL8_DBG_DETAIL, "%s: Exit, Total number of registrations %d", fn, (int)gZL8Aen.regCount);
    // The count reaching 1 triggers the creation of the handler. If this fails, the new node is
    // the tail, so clearing the link that points to it is enough to take it out again.
    if (gZL8Aen.regCount == 1) {
      U32 h = createAenHandler();
      if (h != 0) {
        *at = nullptr;
        --gZL8Aen.regCount;
        delete node;
        status = h;
      }
    }
  }
  if (status == 0) {
    // Finds the lowest unused id for the next registration. With 0 and 1 registered the next is 2;
    // if 0 is then unregistered, the next registration still takes 2, and the search after it
    // yields 0.
    U32 id = 0;
    while (id < 0xFFFFFFFFu && findRegistration(id) != nullptr) ++id;
    gZL8Aen.nextRegId = id;
    gZL8Aen.initialised = 1;
  }
  unlockRegistry();
  return status;
}

// Asks the worker to stop, waits for it, then unlinks and frees the node. The registry lock is
// held during the wait, which keeps new workers from starting; the worker's own code does not take
// this lock, so it can finish meanwhile.
U32 unRegisterAENFunc(U32 registerId) {
  const char* fn = __func__;
  U32 m = lockRegistry();
  if (m != 0) return m;
  AEN_REGISTER* reg = findRegistration(registerId);
  if (reg == nullptr) {
    debugLog(ZL8_DBG_ERROR, "%s: pAenRegistration not found", fn);
    unlockRegistry();
    return ZL8_STATUS_AEN_NOT_FOUND;
  }
  reg->unregisterFlag = 1;
  const time_t start = time(nullptr);
  while (reg->workerThreadInProg && time(nullptr) - start < (time_t)ZL8_AEN_UNREGISTER_WAIT_SECONDS) sleepInMs(10);
  if (reg->workerThreadInProg) {
    debugLog(ZL8_DBG_DETAIL, "%s: Worker thread in progress..Aborting unregister command", fn);
    // The node stays registered, so the request is withdrawn; with the flag left set,
    // notifyEventsHost would start no more workers for it.
    reg->unregisterFlag = 0;
    unlockRegistry();
    return ZL8_STATUS_AEN_WORKER_BUSY;
  }
  for (AEN_REGISTER** at = &gZL8Aen.first; *at != nullptr; at = &(*at)->next) {
    if (*at == reg) {
      *at = reg->next;
      break;
    }
  }
  delete reg;
  --gZL8Aen.regCount;
  debugLog(ZL8_DBG_DETAIL, "%s: Exit, Total number of registrations %d", fn, (int)gZL8Aen.regCount);
  unlockRegistry();
  return 0;
}

// Checks three buffers (0 output, 1 input, 2 descriptors of the event buffers) before it touches
// the registry. Marking buffer 0 as an error first gives the early returns a fitting buffer
// status.
U32 registerAENs(ZL8_LIB_CMD_PARAM_T* plcp) {
  const char* fn = __func__;
  if (plcp->numDataBufElements > 0) setBufStatus(plcp, 0, 0, ZL8_API_BUFFER_STATUS_ERROR);
  if (gZL8Aen.regCount >= ZL8_AEN_MAX_REGISTRATIONS) {
    debugLog(ZL8_DBG_ERROR, "%s: Max supported number of AEN Registrations reached=%d ", fn, (int)gZL8Aen.regCount);
    return stored(plcp, ZL8_STATUS_AEN_MAX_REGISTRATIONS);
  }
  if (!isSystemInitDone()) {
    debugLog(ZL8_DBG_ERROR, "%s: Zorlib8 is not initialized", fn);
    return stored(plcp, ZL8_STATUS_INIT_NOT_DONE);
  }
  if (plcp->numDataBufElements < 3) {
    debugLog(ZL8_DBG_ERROR, "%s: numDataBufElements is %d", fn, (int)plcp->numDataBufElements);
    return stored(plcp, ZL8_STATUS_INVALID_DATA_BUF_COUNT);
  }
  ZL8_DATA_BUF_T* b0 = zlPacketDataBuf(plcp, 0);
  ZL8_DATA_BUF_T* b1 = zlPacketDataBuf(plcp, 1);
  ZL8_DATA_BUF_T* b2 = zlPacketDataBuf(plcp, 2);
  if (b0->address == 0 || b0->length == 0) return stored(plcp, ZL8_STATUS_INVALID_DATA_BUF_ELEMENTS);
  if (b0->length < sizeof(ZL8_AEN_REG_OUTPUT)) return stored(plcp, ZL8_STATUS_INVALID_DATA_BUF_LENGTH);
  if (b0->flags != ZL8_DIR_READ) return stored(plcp, ZL8_STATUS_INVALID_DATA_BUF_FLAG);
  if (b1->address == 0 || b1->length == 0) return stored(plcp, ZL8_STATUS_INVALID_DATA_BUF_ELEMENTS);
  const U8* inRaw = reinterpret_cast<const U8*>((uintptr_t)b1->address);
  // The size read at offset 4 ends at byte 8, so this test has to come before it.
  if (b1->length < 8) return stored(plcp, ZL8_STATUS_INVALID_DATA_BUF_LENGTH);
  U32 v = validateZL8APIHeaderInfo(inRaw);
  if (v != 0) return stored(plcp, v);
  const U32 avail = wire::loadLe32(inRaw + 4);
  if (avail == 0 || b1->length < sizeof(ZL8_AEN_REG_INPUT)) return stored(plcp, ZL8_STATUS_INVALID_DATA_BUF_LENGTH);
  if (b1->length < avail) return stored(plcp, ZL8_STATUS_INVALID_INPUT_PARAMETER);
  if (b1->flags != ZL8_DIR_WRITE) return stored(plcp, ZL8_STATUS_INVALID_DATA_BUF_FLAG);
  ZL8_AEN_REG_INPUT in;
  memcpy(&in, inRaw, sizeof in);
  const U8 type = plcp->cmdParam0.cmdParam_1b[0];
  if (type != 1 && type != 2) {
    debugLog(ZL8_DBG_ERROR, "%s: Invalid EventType %d", fn, type);
    return stored(plcp, ZL8_STATUS_INVALID_INPUT_PARAMETER);
  }
  if (type == 2) {
    ZL8_CTRL* pCtrl = nullptr;
    getSystemCtrl(in.ctrlId, &pCtrl);
    if (pCtrl == nullptr) {
      debugLog(ZL8_DBG_ERROR, "%s: No controller with this ctrlId 0x%x", fn, in.ctrlId);
      return stored(plcp, ZL8_STATUS_INVALID_CTRL_ID);
    }
    if (!isEvtMasksValid(in.eventLocale, in.eventClass)) {
      debugLog(ZL8_DBG_ERROR, "%s: Event Masks are not valid", fn);
      return stored(plcp, ZL8_STATUS_INVALID_INPUT_PARAMETER);
    }
  }
  debugHexDump(ZL8_DBG_HEXDUMP, "ZL8 AEN REG INPUT:", &in, sizeof in);
  if (in.ptrFunc == 0) {
    debugLog(ZL8_DBG_ERROR, "%s: pRegAenInput->ptrFunc is NULL", fn);
    return stored(plcp, ZL8_STATUS_AEN_NO_CALLBACK);
  }
  if (b2->address == 0 || b2->length == 0) return stored(plcp, ZL8_STATUS_INVALID_DATA_BUF_ELEMENTS);
  // Four descriptors of 16 bytes. The first, the event info buffer, is checked further because the
  // worker reads the event count and the last sequence number from it.
  if (b2->length < 64) return stored(plcp, ZL8_STATUS_INVALID_DATA_BUF_LENGTH);
  U8 cb[64];
  memcpy(cb, reinterpret_cast<const void*>((uintptr_t)b2->address), sizeof cb);
  U64 infoAddr;
  memcpy(&infoAddr, cb, 8);
  const U32 infoLen = wire::loadLe32(cb + 8);
  if (infoAddr == 0 || infoLen == 0) return stored(plcp, ZL8_STATUS_INVALID_DATA_BUF_ELEMENTS);
  // 32 bytes are an 8-byte array header and one 24-byte event record, the least that can carry an
  // event.
  if (infoLen < 32) return stored(plcp, ZL8_STATUS_INVALID_DATA_BUF_LENGTH);
  if (b2->flags != ZL8_DIR_READ) return stored(plcp, ZL8_STATUS_INVALID_DATA_BUF_FLAG);
  in.startingSeqNumber = 0;
  if (type == 2) {
    U32 seq[6] = {0, 0, 0, 0, 0, 0};
    U8 reply[ZL8_PEL_REPLY_SIZE];
    memset(reply, 0, sizeof reply);
    U32 com = 0;
    U32 r = pelGetSequenceNumberAction(in.ctrlId, seq, reply, plcp->oemBufferAddress, &com);
    if (r != 0) {
      plcp->cmdRsp.comStatus = com;
      return stored(plcp, r);
    }
    U16 ioc = (U16)(reply[10] | (reply[11] << 8));
    if (ioc != 0) {
      debugLog(ZL8_DBG_ERROR, "%s: mpi3PelReply.IOCStatus 0x%x", fn, ioc);
      return stored(plcp, ZL8_STATUS_AEN_SEQ_IOC_STATUS);
    }
    // The position is the newest event itself, not the one after it, and replaces the
    // application's own start number. With newest 0x50, notifyEventsHost computes 0x50 + 1 - 0x50
    // = 1 unread event.
    in.startingSeqNumber = seq[0];
    debugLog(ZL8_DBG_DETAIL, "%s: mpi3PelSeq.Newest=0x%x", fn, seq[0]);
  }
  ZL8_AEN_REG_OUTPUT out;
  memset(&out, 0, sizeof out);
  U32 r = registerAENFunc(&in, &out, type, plcp->oemBufferAddress, cb);
  plcp->cmdRsp.dataBufStatus.dataBufStat.numberOfElements = plcp->numDataBufElements;
  if (r == 0) {
    memcpy(reinterpret_cast<void*>((uintptr_t)b0->address), &out, sizeof out);
    setBufStatus(plcp, 0, b0->length, ZL8_API_BUFFER_STATUS_SUCCESS);
  } else {
    setBufStatus(plcp, 0, 0, ZL8_API_BUFFER_STATUS_ERROR);
  }
  setBufStatus(plcp, 1, b1->length, ZL8_API_BUFFER_STATUS_SUCCESS);
  setBufStatus(plcp, 2, b2->length, ZL8_API_BUFFER_STATUS_SUCCESS);
  for (U32 i = 3; i < plcp->numDataBufElements; ++i) setBufStatus(plcp, i, 0, ZL8_API_BUFFER_STATUS_UNDEFINED);
  debugHexDump(ZL8_DBG_HEXDUMP, "ZL8 AEN REG OUTPUT:", &out, sizeof out);
  return stored(plcp, r);
}

U32 unRegisterAENs(ZL8_LIB_CMD_PARAM_T* plcp) {
  for (U32 i = 0; i < plcp->numDataBufElements; ++i) setBufStatus(plcp, i, 0, ZL8_API_BUFFER_STATUS_ERROR);
  U32 r = unRegisterAENFunc(plcp->cmdParam0.cmdParam_4b[0]);
  plcp->cmdRsp.dataBufStatus.dataBufStat.numberOfElements = plcp->numDataBufElements;
  for (U32 i = 0; i < plcp->numDataBufElements; ++i) setBufStatus(plcp, i, 0, ZL8_API_BUFFER_STATUS_UNDEFINED);
  return stored(plcp, r);
}

// Only starts workers and does not wait for them. Nodes of type 1 are skipped, since they carry no
// controller to ask; a failed query skips one node and the rest are still served.
void notifyEventsHost(void) {
  const char* fn = __func__;
  if (lockRegistry() != 0) return;
  for (AEN_REGISTER* reg = gZL8Aen.first; reg != nullptr; reg = reg->next) {
    if (reg->eventType == 1) continue;
    U32 seq[6] = {0, 0, 0, 0, 0, 0};
    U8 reply[ZL8_PEL_REPLY_SIZE];
    memset(reply, 0, sizeof reply);
    U32 com = 0;
    U32 r = pelGetSequenceNumberAction(reg->ctrlId, seq, reply, 0, &com);
    if (r != 0) {
      debugLog(ZL8_DBG_ERROR, "%s: pelGetSequenceNumberAction failed with nReturn 0x%x", fn, r);
      continue;
    }
    U16 ioc = (U16)(reply[10] | (reply[11] << 8));
    if (ioc != 0) debugLog(ZL8_DBG_ERROR, "%s: pPELRep->IOCStatus 0x%x", fn, ioc);
    debugLog(ZL8_DBG_DETAIL, "%s: NewestSeqNum=0x%x, currentSequenceNum=0x%x", fn, seq[0], reg->currentSeqNum);
    // Unsigned arithmetic, so a wrapped sequence number still gives the right distance. With
    // newest 0x52 and position 0x50 three events are unread; once they are read the position is
    // 0x53 and the result is 0.
    U32 unread = seq[0] + 1u - reg->currentSeqNum;
    if (unread != 0 && !reg->workerThreadInProg && !reg->unregisterFlag) {
      // Set before the thread exists: a quick worker could clear the flag before a later
      // assignment, which would then leave it set with nobody to clear it. If no thread can be
      // created, the flag is taken back here.
      reg->workerThreadInProg = 1;
      U32 t = createEventThread(reg);
      if (t != 0) {
        reg->workerThreadInProg = 0;
        debugLog(ZL8_DBG_ERROR, "%s: createEventThread failed 0x%x ", fn, t);
      }
    }
  }
  unlockRegistry();
}

// Tries each node up to 15 times, a second apart, since a busy worker makes unRegisterAENFunc fail
// after its own wait. The next pointer is taken before the attempt because success frees the node.
void cleanUpAenRegistration(void) {
  const char* fn = __func__;
  if (gZL8Aen.initialised) {
    AEN_REGISTER* reg = gZL8Aen.first;
    while (reg != nullptr) {
      AEN_REGISTER* next = reg->next;
      const U32 id = reg->registerId;
      for (int attempt = 0; attempt < 15; ++attempt) {
        U32 r = unRegisterAENFunc(id);
        if (r == 0) break;
        debugLog(ZL8_DBG_ERROR, "%s:unRegisterAENFunc failed rval = 0x%x for regId = 0x%x. Sleeping for 0x%x sec(s) and retrying...",
                 fn, r, id, 1u);
        sleepInMs(1000);
      }
      reg = next;
    }
    // Registrations that stayed: wait for their workers to end.
    for (AEN_REGISTER* r = gZL8Aen.first; r != nullptr; r = r->next) {
      debugLog(ZL8_DBG_DETAIL, "%s: Joining eventThread %u", fn, r->registerId);
      while (r->workerThreadInProg) sleepInMs(10);
    }
  }
  debugLog(ZL8_DBG_DETAIL, "%s: gZL8Aen.regCount=%d", fn, (int)gZL8Aen.regCount);
  // The handler is removed only from an empty registry, so nodes that could not be unregistered
  // keep it.
  if (gZL8Aen.regCount == 0) cleanUpAenHandler();
}

void endAenRegistration(void) { cleanUpAenRegistration(); }
