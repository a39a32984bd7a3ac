// MPI requests the library issues itself: the configuration-page transport,
// configuration page reads, the IOC facts and the manufacturing pages.
#pragma once

#include "source/common/inc/zlcommon.h"

// MPI pages and IOC facts (zlmpicommand).
U32 issueMpiPassthruCmd(MPI_REQUEST_PARAM* param);
// Sends one configuration-page request (request, page and 16-byte status
// reply buffers) through the MPI pass-through; requestFlags is the request
// buffer's direction. Answers the pass-through's status.
U32 sendConfigRequest(U32 ctrlId, void* request, U32 requestLength, U32 requestFlags, void* page, U32 pageLength,
                      void* statusReply, U64 oemBufferAddress, ZL8_RSP_STATUS_T* pRsp);
U32 getConfigurationPage(U32 ctrlId, void* request, U32 requestLength, void* page, U32 pageLength, void* statusReply,
                         U64 oemBufferAddress, ZL8_RSP_STATUS_T* pRsp);
U32 getIOCFacts(U32 ctrlId, void* unused, void** ppFacts, U64 oemBufferAddress, ZL8_RSP_STATUS_T* pRsp);
// Reads the IOC facts fields the library keeps (MPI 3.0 IOC facts data).
void readIocFactsFields(const U8* facts, U16* iocExceptions, U32* flags, U16* replyFrameSize, U16* requestFrameSize,
                        U8* iocNumber);
U32 getManPage0(U32 ctrlId, void* unused, void** ppPage, U64 oemBufferAddress, ZL8_RSP_STATUS_T* pRsp);
U32 getManPage1(U32 ctrlId, void* unused, void** ppPage, U64 oemBufferAddress, ZL8_RSP_STATUS_T* pRsp);
