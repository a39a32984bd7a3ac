// Library commands that are not firmware direct commands: component image
// download, versions and package details, the pass-through kinds, topology,
// the persistent event log, host diagnostic buffers, component upload and
// the controller restart. Their descriptors start at index 0.
#include <cstddef>
#include <cstring>

#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacadeCmd.h"
#include "wire/ArrayWalk.h"

using namespace zla;

namespace {
const char kCls[] = "ZorLIBFacade";

template <typename T>
void* rd(T** p) {
    return p ? static_cast<void*>(*p) : nullptr;
}

// Component records of a manifest and of a flash component list.
constexpr size_t kComponentBytes = sizeof(ZL8_FLASH_COMPONENT_INFO_T);
constexpr size_t kManifestFixedBytes =
    offsetof(ZL8_CI_MANIFEST_DETAILS_T, zl8FlashCompInfoList) + sizeof(ZL8_ARRAY_HEADER_T);
constexpr size_t kManifestCountOffset =
    offsetof(ZL8_CI_MANIFEST_DETAILS_T, zl8FlashCompInfoList) + offsetof(ZL8_ARRAY_HEADER_T, availableNumberOfElements);
// Largest component image accepted from a flash header.
constexpr size_t kMaxImageBytes = 256u * 1024u * 1024u;

size_t manifestNeeded(const U8* manifest) {
    U16 count;
    std::memcpy(&count, manifest + kManifestCountOffset, sizeof(count));
    return static_cast<size_t>(count) * kComponentBytes + kManifestFixedBytes;
}
size_t listNeeded(const U8* list) { return static_cast<size_t>(arrayAvail(list)) * kComponentBytes + sizeof(ZL8_ARRAY_HEADER_T); }
}  // namespace

int ZorLIBFacade::downloadComponentImage(int ctrlId, U8 action, U8* imageBuf, U32 totalImageSize, U8 writeCacheFlushRate,
                                         ZL8_RSP_STATUS_T& zlResp) {
    OpLog log(kCls, "downloadComponentImage", ctrlId);
    ZL8_COMPONENT_IMAGE_DOWNLOAD_INFO_T info;
    std::memset(&info, 0, sizeof(info));
    stampRecord(&info, sizeof(info));
    info.action = action;
    if (action == 2 || action == 3) info.setWriteCacheFlushRate(writeCacheFlushRate & 3u);
    Cmd c(ZL8_CTRL_CMD_TYPE, ZL8_DOWNLOAD_COMPONENT_IMAGE);
    c.add(&info, sizeof(info), ZL8_DIR_WRITE);
    if (action == 1) c.add(imageBuf, totalImageSize, ZL8_DIR_WRITE);
    int st = c.send(static_cast<U32>(ctrlId));
    zlResp = c.rsp();
    return log.ret(st);
}

int ZorLIBFacade::readFlashComponentVersionInfo(int ctrlId, ZL8_CI_MANIFEST_DETAILS_T** flashComponentInfoList,
                                                ZL8_DRIVER_VERSION_T** driverVersion, ZL8_LIBRARY_VER_T** libVersion,
                                                bool noCtrlCase) {
    OpLog log(kCls, "readFlashComponentVersionInfo", ctrlId);
    Cmd c(ZL8_CTRL_CMD_TYPE, ZL8_FLASH_DRIVER_LIBRARY_VERSION_GET);
    if (noCtrlCase) {
        c.addEmpty(ZL8_DIR_READ);
        c.addEmpty(ZL8_DIR_READ);
        c.add(rd(libVersion), sizeof(ZL8_LIBRARY_VER_T), ZL8_DIR_READ);
        return log.ret(c.send(static_cast<U32>(ctrlId)));
    }
    U8* manifest = allocZeroed(kFirstGuess);
    auto store = [&](U8* m) {
        if (flashComponentInfoList) {
            *flashComponentInfoList = reinterpret_cast<ZL8_CI_MANIFEST_DETAILS_T*>(m);
        }
    };
    auto drop = [&]() {
        release(manifest);
        manifest = nullptr;
        store(nullptr);
    };
    store(manifest);
    c.add(manifest, kFirstGuess, ZL8_DIR_READ);
    c.add(rd(driverVersion), sizeof(ZL8_DRIVER_VERSION_T), ZL8_DIR_READ);
    c.add(rd(libVersion), sizeof(ZL8_LIBRARY_VER_T), ZL8_DIR_READ);
    int st = c.send(static_cast<U32>(ctrlId));
    if (st != 0) {
        drop();
        return log.ret(st);
    }
    const size_t needed = manifestNeeded(manifest);
    if (needed > kFirstGuess) {
        release(manifest);
        manifest = allocZeroed(needed);
        store(manifest);
        c.refresh();
        c.clearPayloads();
        c.add(manifest, static_cast<U32>(needed), ZL8_DIR_READ);
        c.add(rd(driverVersion), sizeof(ZL8_DRIVER_VERSION_T), ZL8_DIR_READ);
        c.add(rd(libVersion), sizeof(ZL8_LIBRARY_VER_T), ZL8_DIR_READ);
        st = c.send(static_cast<U32>(ctrlId));
        if (st != 0) drop();
    }
    if (!flashComponentInfoList) release(manifest);
    return log.ret(st);
}

int ZorLIBFacade::readFileComponentImageDetails(U8* fileBufferPtr, U64 fileLength,
                                                ZL8_FLASH_COMPONENT_INFO_LIST_T** flashComponentInfoList,
                                                ZL8_CI_MANIFEST_DETAILS_T** componentPackageManifest) {
    OpLog log(kCls, "readFileComponentImageDetails", ZL8_NO_CTRL_ID);
    // A package longer than a descriptor can describe is refused, never cut.
    if (fileLength > 0xFFFFFFFFull) {
        DEBUG_LOG(INFO, "ZorLIBFacade::readFileComponentImageDetails - package of %llu bytes refused",
                  static_cast<unsigned long long>(fileLength));
        return log.ret(kLocalFailure);
    }
    U8* list = allocZeroed(kFirstGuess);
    U8* manifest = allocZeroed(kFirstGuess);
    U32 listLen = kFirstGuess, manifestLen = kFirstGuess;
    auto store = [&]() {
        if (flashComponentInfoList) *flashComponentInfoList = reinterpret_cast<ZL8_FLASH_COMPONENT_INFO_LIST_T*>(list);
        if (componentPackageManifest) *componentPackageManifest = reinterpret_cast<ZL8_CI_MANIFEST_DETAILS_T*>(manifest);
    };
    auto drop = [&]() {
        release(list);
        release(manifest);
        list = manifest = nullptr;
        store();
    };
    store();
    Cmd c(ZL8_CTRL_CMD_TYPE, ZL8_READ_COMPONENT_IMAGE_DETAILS);
    auto addAll = [&]() {
        c.add(fileBufferPtr, static_cast<U32>(fileLength), ZL8_DIR_WRITE);
        c.add(list, listLen, ZL8_DIR_READ);
        c.add(manifest, manifestLen, ZL8_DIR_READ);
    };
    addAll();
    int st = c.send(ZL8_NO_CTRL_ID);
    if (st != 0) {
        drop();
        return log.ret(st);
    }
    const size_t mNeeded = manifestNeeded(manifest);
    const size_t lNeeded = listNeeded(list);
    if (mNeeded > kFirstGuess || lNeeded > kFirstGuess) {
        release(list);
        release(manifest);
        listLen = static_cast<U32>(lNeeded);
        manifestLen = static_cast<U32>(mNeeded);
        list = allocZeroed(lNeeded);
        manifest = allocZeroed(mNeeded);
        store();
        c.refresh();
        c.clearPayloads();
        addAll();
        st = c.send(ZL8_NO_CTRL_ID);
        if (st != 0) drop();
    }
    if (!flashComponentInfoList) release(list);
    if (!componentPackageManifest) release(manifest);
    return log.ret(st);
}

int ZorLIBFacade::issueSCSIPassthru(int ctrlId, ZL8_SCSI_PASSTHRU_T* scsiPassthru, CLI_PT_DATA_BUF_T* dataBuf,
                                    bool toVolume) {
    OpLog log(kCls, "issueSCSIPassthru", ctrlId);
    if (!scsiPassthru) return log.ret(kLocalFailure);
    stampRecord(scsiPassthru, sizeof(*scsiPassthru));
    scsiPassthru->dir = dataBuf ? static_cast<U8>(dataBuf->flags & 0xFFu) : 0;
    Cmd c(ZL8_PASSTHRU_CMD_TYPE, ZL8_SCSI_PASSTHRU);
    if (toVolume) c.param().cmdParam_1b[0] = ZL8_SCSI_PT_TO_VOLUME;
    c.add(scsiPassthru, sizeof(*scsiPassthru), ZL8_DIR_WRITE);
    if (dataBuf) {
        c.add(reinterpret_cast<void*>(dataBuf->address), dataBuf->length, dataBuf->flags);
    } else {
        c.addEmpty(ZL8_DIR_NONE);
    }
    return log.ret(c.send(static_cast<U32>(ctrlId)));
}

int ZorLIBFacade::issueNVMEPassthru(int ctrlId, ZL8_NVME_ENCAPSULATION_T* nvmePassthru, CLI_PT_DATA_BUF_T* dataBuf) {
    OpLog log(kCls, "issueNVMEPassthru", ctrlId);
    if (!nvmePassthru) return log.ret(kLocalFailure);
    stampRecord(nvmePassthru, sizeof(*nvmePassthru));
    nvmePassthru->dir = dataBuf ? static_cast<U8>(dataBuf->flags & 0xFFu) : 0;
    Cmd c(ZL8_PASSTHRU_CMD_TYPE, ZL8_NVME_ENCAP_PASSTHRU);
    c.add(nvmePassthru, sizeof(*nvmePassthru), ZL8_DIR_WRITE);
    if (dataBuf) {
        c.add(reinterpret_cast<void*>(dataBuf->address), dataBuf->length, dataBuf->flags);
    } else {
        c.addEmpty(ZL8_DIR_NONE);
    }
    return log.ret(c.send(static_cast<U32>(ctrlId)));
}

int ZorLIBFacade::issueMPIMessagePassthru(int ctrlId, U8* mpiRequestBuffer, U8* mpiReplyBuffer, U16 mpiFunction,
                                          U8 direction, U8* dataBuffer, U32 dataBufSize) {
    OpLog log(kCls, "issueMPIMessagePassthru", ctrlId);
    // Request and reply lengths of the MPI functions the tool sends.
    struct MpiLengths {
        U16 function;
        U32 request;
        U32 reply;
    };
    static const MpiLengths kLengths[] = {
        {0x01, 32, 16},  // IOC facts
        {0x08, 64, 64},  // IO unit control
        {0x82, 16, 16},  // diagnostic buffer manage
    };
    U32 reqLen = 0, repLen = 0;
    for (const MpiLengths& l : kLengths) {
        if (l.function == mpiFunction) {
            reqLen = l.request;
            repLen = l.reply;
        }
    }
    Cmd c(ZL8_PASSTHRU_CMD_TYPE, ZL8_MPI_MSG_PASSTHRU);
    c.add(mpiRequestBuffer, reqLen, ZL8_DIR_WRITE);
    c.add(mpiReplyBuffer, repLen, direction);
    if (dataBuffer) c.add(dataBuffer, dataBufSize, direction);
    return log.ret(c.send(static_cast<U32>(ctrlId)));
}

int ZorLIBFacade::issueMPIMessagePassthruDiagBufferUpload(int ctrlId, U8* mpiRequestBuffer, U8* mpiReplyBuffer,
                                                          U8* /*mpi3StatusReply*/, U8* dataBuffer, U32 dataBufSize) {
    OpLog log(kCls, "issueMPIMessagePassthruDiagBufferUpload", ctrlId);
    DEBUG_LOG(INFO, "ZorLIBFacade::issueMPIMessagePassthruDiagBufferUpload requestSize:%d replySize:%d mpi3StatusReplySize:%d",
              static_cast<int>(sizeof(MPI3_DIAG_BUFFER_UPLOAD_REQUEST)),
              static_cast<int>(sizeof(MPI3_DIAG_BUFFER_UPLOAD_REPLY)),
              static_cast<int>(sizeof(MPI3_STATUS_REPLY_DESCRIPTOR)));
    Cmd c(ZL8_PASSTHRU_CMD_TYPE, ZL8_MPI_MSG_PASSTHRU);
    c.add(mpiRequestBuffer, sizeof(MPI3_DIAG_BUFFER_UPLOAD_REQUEST), ZL8_DIR_WRITE);
    c.add(mpiReplyBuffer, sizeof(MPI3_DIAG_BUFFER_UPLOAD_REPLY), ZL8_DIR_READ);
    if (dataBuffer) c.add(dataBuffer, dataBufSize, ZL8_DIR_READ);
    DEBUG_LOG(INFO, "ZorLIBFacade::issueMPIMessagePassthruDiagBufferUpload dataBufElements:%u dataBufSize:%u",
              static_cast<U32>(c.payloadCount()), dataBufSize);
    return log.ret(c.send(static_cast<U32>(ctrlId)));
}

int ZorLIBFacade::issueMPIConfigPagePassthru(int ctrlId, ZL8_CONFIG_PAGE_INFO* configPageInfo, ZL8_CONFIG_PAGE* configPage,
                                             U16 requestLength, U8 direction) {
    OpLog log(kCls, "issueMPIConfigPagePassthru", ctrlId);
    stampRecord(configPageInfo, sizeof(ZL8_CONFIG_PAGE_INFO));
    Cmd c(ZL8_PASSTHRU_CMD_TYPE, ZL8_MPI_CONFIG_PAGE_PASSTHRU);
    c.add(configPageInfo, sizeof(ZL8_CONFIG_PAGE_INFO), ZL8_DIR_WRITE);
    c.add(configPage, requestLength, direction);
    return log.ret(c.send(static_cast<U32>(ctrlId)));
}

int ZorLIBFacade::issueSMPPassthru(int ctrlId, ZL8_SMP_PASSTHRU_T* smpPassthru, U8* requestBuf, U32 requestLength,
                                   U8* responseBuf, U32 responseLength) {
    OpLog log(kCls, "issueSMPPassthru", ctrlId);
    stampRecord(smpPassthru, sizeof(ZL8_SMP_PASSTHRU_T));
    Cmd c(ZL8_PASSTHRU_CMD_TYPE, ZL8_SMP_PASSTHRU);
    c.add(smpPassthru, sizeof(ZL8_SMP_PASSTHRU_T), ZL8_DIR_WRITE);
    // The request travels to the expander; the response comes back.
    c.add(requestBuf, requestLength, ZL8_DIR_WRITE);
    c.add(responseBuf, responseLength, ZL8_DIR_READ);
    return log.ret(c.send(static_cast<U32>(ctrlId)));
}

int ZorLIBFacade::getTopology(int ctrlId, U8** topologyControllerDevice) {
    OpLog log(kCls, "getTopology", ctrlId);
    U8* probe = allocZeroed(sizeof(ZR8_API_HEADER));
    Cmd c(ZL8_CTRL_CMD_TYPE, ZL8_GET_TOPOLOGY_INFO);
    c.add(probe, sizeof(ZR8_API_HEADER), ZL8_DIR_READ);
    int st = c.send(static_cast<U32>(ctrlId));
    if (st != 0) {
        release(probe);
        return log.ret(st);
    }
    ZR8_API_HEADER h;
    std::memcpy(&h, probe, sizeof(h));
    release(probe);
    const size_t size = h.availableSizeInBytes;
    DEBUG_LOG(INFO, "ZorLIBFacade::getTopology - topologySize:%lld", static_cast<long long>(size));
    // The announced size drives an allocation: refuse what no topology needs.
    if (size > kMaxAnswerBytes) return log.ret(kLocalFailure);
    U8* topo = allocZeroed(size);
    c.refresh();
    c.clearPayloads();
    c.add(topo, static_cast<U32>(size), ZL8_DIR_READ);
    st = c.send(static_cast<U32>(ctrlId));
    if (st == 0 && topologyControllerDevice) {
        *topologyControllerDevice = topo;
    } else {
        release(topo);
    }
    return log.ret(st);
}

// ---- persistent event log ----

int ZorLIBFacade::getEventSeqInfo(U32 ctrlId, ZL8_EVENT_SEQ_NUM* eventSeqNum) {
    OpLog log(kCls, "getEventSeqInfo", ctrlId);
    Cmd c(ZL8_EVENT_CMD_TYPE, ZL8_EVENT_GET_SEQNUM);
    c.add(eventSeqNum, sizeof(ZL8_EVENT_SEQ_NUM), ZL8_DIR_READ);
    return log.ret(c.send(ctrlId));
}

int ZorLIBFacade::getEventCount(U32 ctrlId, ZL8_EVENT_IN* eventIn, ZL8_EVENT_COUNT* eventCountInfo) {
    OpLog log(kCls, "getEventCount", ctrlId);
    stampRecord(eventIn, sizeof(ZL8_EVENT_IN));
    Cmd c(ZL8_EVENT_CMD_TYPE, ZL8_EVENT_GET_COUNT);
    c.add(eventIn, sizeof(ZL8_EVENT_IN), ZL8_DIR_WRITE);
    c.add(eventCountInfo, sizeof(ZL8_EVENT_COUNT), ZL8_DIR_READ);
    return log.ret(c.send(ctrlId));
}

int ZorLIBFacade::getEventLog(U32 ctrlId, ZL8_EVENT_IN* eventIn, ZL8_EVENT_INFO_LIST* eventInfoList,
                              ZL8_EVENT_DESCRIPTION_LIST* eventDescriptionList, ZL8_EVENT_ARG_DETAIL_LIST* eventDetailList,
                              ZL8_EVENT_FORMAT_STRING_LIST* eventFormatStringList) {
    OpLog log(kCls, "getEventLog", ctrlId);
    auto sized = [](const void* rec, U32& len) {
        if (!rec) {
            len = 0;
            return true;
        }
        ZR8_API_HEADER h;
        std::memcpy(&h, rec, sizeof(h));
        const U64 n = static_cast<U64>(h.availableSizeInBytes) + sizeof(ZR8_API_HEADER);
        len = static_cast<U32>(n);
        return n <= 0xFFFFFFFFull;
    };
    U32 infoLen =
        eventInfoList ? static_cast<U32>(zrArrayBufferBytes(arrayAvail(eventInfoList), sizeof(ZL8_EVENT_INFO))) : 0;
    U32 descLen = 0, detLen = 0, fmtLen = 0;
    if (!sized(eventDescriptionList, descLen) || !sized(eventDetailList, detLen) ||
        !sized(eventFormatStringList, fmtLen)) {
        return log.ret(kLocalFailure);
    }
    stampRecord(eventIn, sizeof(ZL8_EVENT_IN));
    Cmd c(ZL8_EVENT_CMD_TYPE, ZL8_EVENT_GET_LOG);
    c.add(eventIn, sizeof(ZL8_EVENT_IN), ZL8_DIR_WRITE);
    c.add(eventInfoList, infoLen, ZL8_DIR_READ);
    c.add(eventDescriptionList, descLen, ZL8_DIR_READ);
    c.add(eventDetailList, detLen, ZL8_DIR_READ);
    c.add(eventFormatStringList, fmtLen, ZL8_DIR_READ);
    return log.ret(c.send(ctrlId));
}

int ZorLIBFacade::clearEventLog(U32 ctrlId) {
    OpLog log(kCls, "clearEventLog", ctrlId);
    Cmd c(ZL8_EVENT_CMD_TYPE, ZL8_EVENT_CLEAR);
    return log.ret(c.send(ctrlId));
}

int ZorLIBFacade::ackEventSeqNum(U32 ctrlId, ZL8_BOOT_EVENT_IN* eventInfo) {
    OpLog log(kCls, "ackEventSeqNum", ctrlId);
    stampRecord(eventInfo, sizeof(ZL8_BOOT_EVENT_IN));
    Cmd c(ZL8_EVENT_CMD_TYPE, ZL8_BOOT_EVENT_ACKNOWLEDGE);
    c.add(eventInfo, sizeof(ZL8_BOOT_EVENT_IN), ZL8_DIR_WRITE);
    return log.ret(c.send(ctrlId));
}

// ---- driver real-time trace ----

int ZorLIBFacade::issueRTTDumpRequest(int ctrlId, unsigned char rttCommandType, unsigned char** bufferData,
                                      unsigned int bufferSize) {
    OpLog log(kCls, "issueRTTDumpRequest", static_cast<U32>(ctrlId));
    Cmd c(ZL8_CTRL_CMD_TYPE, ZL8_RTTRACE_ALL);
    c.param().cmdParam_1b[0] = rttCommandType;
    U8* buf = bufferData ? *bufferData : nullptr;
    c.add(buf, buf ? bufferSize : 0, rttCommandType == ZL8_RTT_CMD_SET_PARAMS ? ZL8_DIR_WRITE : ZL8_DIR_READ);
    return log.ret(c.send(static_cast<U32>(ctrlId)));
}

// ---- component upload, restart, host diagnostic buffers ----

int ZorLIBFacade::uploadComponentImage(U32 ctrlId, ZL8_COMPONENT_IMAGE_UPLOAD_INFO_T* componentImageUpload,
                                       U8** imgBuffer, U32* imgBytes) {
    OpLog log(kCls, "uploadComponentImage", ctrlId);
    constexpr U32 kHeaderBytes = sizeof(MPI3_COMPONENT_IMAGE_HEADER);
    stampRecord(componentImageUpload, sizeof(ZL8_COMPONENT_IMAGE_UPLOAD_INFO_T));
    U8* header = allocZeroed(kHeaderBytes);
    Cmd c(ZL8_CTRL_CMD_TYPE, ZL8_UPLOAD_CTRL_FLASH_IMAGES);
    c.add(componentImageUpload, sizeof(ZL8_COMPONENT_IMAGE_UPLOAD_INFO_T), ZL8_DIR_WRITE);
    c.add(header, kHeaderBytes, ZL8_DIR_READ);
    int st = c.send(ctrlId);
    DEBUG_LOG(EVERYTHING, "ZorLIBFacade::uploadComponentImage - Component upload:0x%x", static_cast<U32>(st));
    if (st != 0) {
        release(header);
        return log.ret(st);
    }
    MPI3_COMPONENT_IMAGE_HEADER h;
    std::memcpy(&h, header, sizeof(h));
    release(header);
    const size_t size = h.ImageSize;
    if (size > kMaxImageBytes) {
        DEBUG_LOG(INFO, "ZorLIBFacade::uploadComponentImage - image size %zu refused", size);
        return log.ret(kLocalFailure);
    }
    U8* image = allocZeroed(size);
    if (imgBuffer) *imgBuffer = image;
    if (imgBytes) *imgBytes = static_cast<U32>(size);
    c.clearPayloads();
    std::memset(&c.rsp(), 0, sizeof(ZL8_RSP_STATUS_T));
    c.add(componentImageUpload, sizeof(ZL8_COMPONENT_IMAGE_UPLOAD_INFO_T), ZL8_DIR_WRITE);
    c.add(image, static_cast<U32>(size), ZL8_DIR_READ);
    st = c.send(ctrlId);
    DEBUG_LOG(EVERYTHING, "ZorLIBFacade::uploadComponentImage - Component upload retCode:0x%x", static_cast<U32>(st));
    if (!imgBuffer) release(image);
    return log.ret(st);
}

int ZorLIBFacade::issueCtrlRestart(U32 ctrlId) {
    DEBUG_LOG(INFO, "CLI8 : ZorLIBFacade::issueCtrlRestart Entering ctrlId=%u", ctrlId);
    Cmd c(ZL8_CTRL_CMD_TYPE, ZL8_RESET_ADAPTER);
    int st = c.send(ctrlId);
    DEBUG_LOG(EVERYTHING, "ZorLIBFacade::issueCtrlRestart Exiting with return code:%d", st);
    return st;
}

int ZorLIBFacade::issueDiagBufferRegister(U32 ctrlId, U8 buffType) {
    OpLog log(kCls, "issueDiagBufferRegister", ctrlId);
    ZL8_HOST_DIAGNOSTIC_BUFFER_REGISTER_T reg;
    std::memset(&reg, 0, sizeof(reg));
    reg.bufferType = buffType;
    Cmd c(ZL8_CTRL_CMD_TYPE, ZL8_REGISTER_HOST_DIAGNOSTIC_BUFFER);
    c.add(&reg, sizeof(reg), ZL8_DIR_WRITE);
    return log.ret(c.send(ctrlId));
}

int ZorLIBFacade::getDiagBufferQuery(U32 ctrlId, ZL8_HOST_DIAG_BUFFER_STATUS** buffStatInfo) {
    OpLog log(kCls, "getDiagBufferQuery", ctrlId);
    constexpr U32 kOneBuffer = sizeof(ZL8_HOST_DIAG_BUFFER_STATUS);
    constexpr size_t kArrayAt = offsetof(ZL8_HOST_DIAG_BUFFER_STATUS, arrayHeader);
    U8* buf = allocZeroed(kOneBuffer);
    Cmd c(ZL8_CTRL_CMD_TYPE, ZL8_QUERY_HOST_DIAGNOSTIC_BUFFER);
    c.add(buf, kOneBuffer, ZL8_DIR_READ);
    int st = c.send(ctrlId);
    if (st == 0) {
        const U16 count = arrayAvail(buf + kArrayAt);
        if (count >= 2) {
            const size_t size = static_cast<size_t>(arrayStride(buf + kArrayAt)) * (count - 1u) + kOneBuffer;
            DEBUG_LOG(EVERYTHING, "ZorLIBFacade::getDiagBufferQuery - totBuffSize:%lld", static_cast<long long>(size));
            release(buf);
            if (size > kMaxAnswerBytes) return log.ret(kLocalFailure);
            buf = allocZeroed(size);
            c.clearPayloads();
            c.add(buf, static_cast<U32>(size), ZL8_DIR_READ);
            st = c.send(ctrlId);
        }
    }
    if (st != 0 || !buffStatInfo) {
        release(buf);
    } else {
        *buffStatInfo = reinterpret_cast<ZL8_HOST_DIAG_BUFFER_STATUS*>(buf);
    }
    return log.ret(st);
}

int ZorLIBFacade::issueDiagBufferRefresh(U32 ctrlId, U8 region) {
    OpLog log(kCls, "issueDiagBufferRefresh", ctrlId);
    ZL8_HOST_DIAG_BUFFER_REFRESH_T rf;
    std::memset(&rf, 0, sizeof(rf));
    rf.pageType = region;
    Cmd c(ZL8_CTRL_CMD_TYPE, ZL8_REFRESH_HOST_DIAGNOSTIC_BUFFER);
    c.add(&rf, sizeof(rf), ZL8_DIR_WRITE);
    return log.ret(c.send(ctrlId));
}

int ZorLIBFacade::getDiagBufferRead(U32 ctrlId, ZL8_HOST_DIAG_BUFFER_UPLOAD_INPUT** diagInBuf,
                                    ZL8_GENERIC_DATA_T** diagOutBuf) {
    OpLog log(kCls, "getDiagBufferRead", ctrlId);
    ZL8_HOST_DIAG_BUFFER_UPLOAD_INPUT* in = diagInBuf ? *diagInBuf : nullptr;
    if (!in) return log.ret(kLocalFailure);
    const U64 outLen = static_cast<U64>(in->length) + 11u;
    if (outLen > 0xFFFFFFFFull) return log.ret(kLocalFailure);
    Cmd c(ZL8_CTRL_CMD_TYPE, ZL8_UPLOAD_HOST_DIAGNOSTIC_BUFFER);
    c.add(in, sizeof(ZL8_HOST_DIAG_BUFFER_UPLOAD_INPUT), ZL8_DIR_WRITE);
    c.add(rd(diagOutBuf), static_cast<U32>(outLen), ZL8_DIR_READ);
    return log.ret(c.send(ctrlId));
}
