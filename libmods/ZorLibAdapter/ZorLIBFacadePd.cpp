// Drives and enclosures: drive and AU-unit information, drive progress,
// enclosures, operating-system device names, drive firmware download, drive
// mirror I/O, NVMe reconfiguration and drive power states.
#include <cstring>

#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacadeCmd.h"
#include "wire/ArrayWalk.h"
#include "wire/Opcodes.h"

using namespace zla;

namespace {
const char kCls[] = "ZorLIBFacade";

template <typename T>
void* rd(T** p) {
    return p ? static_cast<void*>(*p) : nullptr;
}
}  // namespace

U32 ZorLIBFacade::getDriveInfo(U32 ctrlId, DCMD_MBOX mbox, ZR8_PD_STATIC_INFO** pdStaticInfo, ZR8_PD_DDF_TYPE** pdDdfType,
                               ZR8_PD_DYNAMIC_INFO** pdDynamicInfo, ZR8_PD_OEM_INFO** pdOemInfo,
                               ZR8_PD_PATH_INFO_ARRAY** pdPathInfo, ZR8_PD_STATIC_INFO** pdStaticPopulatedInfo,
                               ZR8_PD_DYNAMIC_INFO** pdDynamicPopulatedInfo,
                               ZR8_PD_FIPS_COMPLIANCE_DESCRIPTORS** zrPdFipsCompInfo) {
    OpLog log(kCls, "getDriveInfo", ctrlId);
    U8* path = allocZeroed(kFirstGuess);
    if (pdPathInfo) *pdPathInfo = reinterpret_cast<ZR8_PD_PATH_INFO_ARRAY*>(path);
    Cmd c(ZR8_OPC_PD_INFO);
    copyMbox(c.mbox(), mbox, kMboxS0B2);
    logOpcode(kCls, "getDriveInfo", c.opcode());
    // A buffer the caller did not ask for is an empty read; every buffer
    // keeps its index. The static and dynamic records must arrive whole: an
    // answer without them (one the firmware answered with a drive's failed
    // SCSI command, extended status 53) is a failed read, never an empty
    // drive.
    c.add(rd(pdStaticInfo), sizeof(ZR8_PD_STATIC_INFO), ZL8_DIR_READ, sizeof(ZR8_PD_STATIC_INFO));
    c.add(rd(pdDdfType), sizeof(ZR8_PD_DDF_TYPE), ZL8_DIR_READ);
    c.add(rd(pdDynamicInfo), sizeof(ZR8_PD_DYNAMIC_INFO), ZL8_DIR_READ, sizeof(ZR8_PD_DYNAMIC_INFO));
    c.add(rd(pdOemInfo), sizeof(ZR8_PD_OEM_INFO), ZL8_DIR_READ);
    c.add(path, kFirstGuess, ZL8_DIR_READ);
    c.add(rd(pdStaticPopulatedInfo), sizeof(ZR8_PD_STATIC_INFO), ZL8_DIR_READ);
    c.add(rd(pdDynamicPopulatedInfo), sizeof(ZR8_PD_DYNAMIC_INFO), ZL8_DIR_READ);
    c.add(rd(zrPdFipsCompInfo), sizeof(ZR8_PD_FIPS_COMPLIANCE_DESCRIPTORS), ZL8_DIR_READ);
    int st = c.sendRepeat(ctrlId, true, "getDriveInfo");
    if (st != 0 || !pdPathInfo) {
        release(path);
        if (pdPathInfo) *pdPathInfo = nullptr;
    }
    return log.ret(st);
}

U32 ZorLIBFacade::getDriveAUInfo(U32 ctrlId, DCMD_MBOX mbox, ZR8_PD_AU_REF_ARRAY** pdAURefArray,
                                 ZR8_PD_AU_INFO_ARRAY** pdAUInfoArray, ZR8_GENERIC_NUMBER_ARRAY* genNumArray,
                                 ZR8_GENERIC_DATA_ARRAY** pdAUSCSIBuffer, ZR8_GENERIC_DATA_ARRAY** pdAUInquiryBuffer,
                                 ZR8_GENERIC_DATA_ARRAY** pdAUVPDBuffer, ZR8_PD_AU_INFO_ARRAY** pdAUInfoPopulatedArray,
                                 bool getAUInfo, bool getAUInquiryBuffers) {
    OpLog log(kCls, "getDriveAUInfo", ctrlId);
    // Answer slots: 0 references, 1 unit information, 2 SCSI data, 3 inquiry,
    // 4 VPD, 5 populated unit information.
    enum { kRef, kInfo, kScsi, kInq, kVpd, kPop, kSlots };
    const bool want[kSlots] = {getAUInfo, getAUInfo, getAUInquiryBuffers, getAUInquiryBuffers, getAUInquiryBuffers,
                               getAUInfo};
    U32 genLen = 0;
    if (getAUInquiryBuffers && genNumArray) {
        // The number list travels whole, its array header and every number;
        // a list too long for the 16-bit length the firmware takes is refused.
        const U32 n = static_cast<U32>(zrArrayBufferBytes(arrayAvail(genNumArray), arrayStride(genNumArray)));
        if (n > 0xFFFFu) return log.ret(kLocalFailure);
        genLen = n;
    }
    U8* buf[kSlots] = {};
    U32 len[kSlots] = {};
    for (int i = 0; i < kSlots; ++i) {
        if (want[i]) {
            len[i] = kFirstGuess;
            buf[i] = allocZeroed(kFirstGuess);
        }
    }
    auto releaseAll = [&](U8** b) {
        for (int i = 0; i < kSlots; ++i) {
            release(b[i]);
            b[i] = nullptr;
        }
    };
    Cmd c(ZR8_OPC_PD_AU_INFO);
    copyMbox(c.mbox(), mbox, kMboxS0);
    logOpcode(kCls, "getDriveAUInfo", c.opcode());
    auto addAll = [&](U8** b, const U32* l) {
        // The unit lists hold at least their array headers: an answer
        // without them is a failed read, never a drive without units.
        c.add(b[kRef], l[kRef], ZL8_DIR_READ, sizeof(ZR8_ARRAY_HEADER));
        c.add(b[kInfo], l[kInfo], ZL8_DIR_READ, sizeof(ZR8_ARRAY_HEADER));
        c.add(getAUInquiryBuffers ? genNumArray : nullptr, genLen, ZL8_DIR_READ);
        c.add(b[kScsi], l[kScsi], ZL8_DIR_READ);
        c.add(b[kInq], l[kInq], ZL8_DIR_READ);
        c.add(b[kVpd], l[kVpd], ZL8_DIR_READ);
        c.add(b[kPop], l[kPop], ZL8_DIR_READ);
    };
    addAll(buf, len);
    int st = c.sendRepeat(ctrlId, false, "getDriveAUInfo");
    if (st != 0) {
        releaseAll(buf);
        return log.ret(st);
    }
    if (!c.fitted()) {
        U8* nbuf[kSlots] = {};
        U32 nlen[kSlots] = {};
        for (int i = 0; i < kSlots; ++i) {
            if (!want[i]) continue;
            size_t n = 0;
            bool ok;
            if (i == kInfo) {
                // Sized by the unit-information record, not the header's stride.
                n = zrArrayBufferBytes(arrayAvail(buf[i]), sizeof(ZR8_PD_AU_INFO));
                ok = n <= kMaxAnswerBytes;
            } else {
                ok = exactArrayBytes(buf[i], n);
            }
            if (!ok) {
                releaseAll(buf);
                releaseAll(nbuf);
                return log.ret(kLocalFailure);
            }
            nlen[i] = static_cast<U32>(n);
        }
        DEBUG_LOG(EVERYTHING, "ZorLIBFacadeZR::getDriveAUInfo - sizes ref:%u info:%u scsi:%u inq:%u vpd:%u pop:%u",
                  nlen[kRef], nlen[kInfo], nlen[kScsi], nlen[kInq], nlen[kVpd], nlen[kPop]);
        releaseAll(buf);
        for (int i = 0; i < kSlots; ++i) {
            if (want[i]) nbuf[i] = allocZeroed(nlen[i]);
            buf[i] = nbuf[i];
            len[i] = nlen[i];
        }
        DEBUG_LOG(INFO, "ZorLIBFacadeZR::getDriveAUInfo - reissuing the getDriveAUInfo");
        c.refresh();
        c.clearPayloads();
        addAll(buf, len);
        st = c.sendRepeat(ctrlId, false, "getDriveAUInfo");
        if (st != 0) {
            releaseAll(buf);
            return log.ret(st);
        }
    }
    void** outs[kSlots] = {reinterpret_cast<void**>(pdAURefArray),   reinterpret_cast<void**>(pdAUInfoArray),
                           reinterpret_cast<void**>(pdAUSCSIBuffer), reinterpret_cast<void**>(pdAUInquiryBuffer),
                           reinterpret_cast<void**>(pdAUVPDBuffer),  reinterpret_cast<void**>(pdAUInfoPopulatedArray)};
    for (int i = 0; i < kSlots; ++i) {
        if (!want[i]) continue;
        if (outs[i]) {
            *outs[i] = buf[i];
        } else {
            release(buf[i]);
        }
    }
    return log.ret(0);
}

U32 ZorLIBFacade::getDriveProgress(U32 ctrlId, U16 drivePersistentId, ZR8_PD_AU_PROGRESS_ARRAY** pdAUProgressArray,
                                   U32* answerBytes) {
    OpLog log(kCls, "getDriveProgress", ctrlId);
    ZR8_PD_AU_PROGRESS_ARRAY* tmp = nullptr;
    Slot s[1] = {alloc(pdAUProgressArray ? pdAUProgressArray : &tmp)};
    static const SimpleOp op = {"ZorLIBFacade::getDriveProgress", ZR8_OPC_PD_PROGRESS, kMboxS0, kNoRef};
    const DCMD_MBOX mbox = persistentIdMbox(drivePersistentId);
    int st = readSimpleArrays(ctrlId, op, &mbox, s, 1);
    if (answerBytes) *answerBytes = st == 0 ? s[0].bufLen : 0;
    release(tmp);
    return log.ret(st);
}

U32 ZorLIBFacade::getEnclInfo(U32 ctrlId, DCMD_MBOX mbox, ZR8_ENCL_INFO_ARRAY** enclInfo,
                              ZR8_ENCL_SLOT_MAP_ARRAY** enclSlotMapInfo, ZR8_ENCL_PARTNER_LIST_ARRAY** enclPartnerListInfo,
                              ZR8_ENCL_RECEPTACLE_MAP_ARRAY** enclReceptacleMapInfo,
                              ZR8_ENCL_OEM_INFO_ARRAY** enclOEMInfoArray) {
    OpLog log(kCls, "getEnclInfo", ctrlId);
    void* tmp[5] = {};
    void** outs[5] = {reinterpret_cast<void**>(enclInfo), reinterpret_cast<void**>(enclSlotMapInfo),
                      reinterpret_cast<void**>(enclPartnerListInfo), reinterpret_cast<void**>(enclReceptacleMapInfo),
                      reinterpret_cast<void**>(enclOEMInfoArray)};
    Slot s[5];
    for (int i = 0; i < 5; ++i) s[i] = alloc(outs[i] ? outs[i] : &tmp[i]);
    static const SimpleOp op = {"ZorLIBFacade::getEnclInfo", ZR8_OPC_ENCL_INFO, kMboxS0, kNoRef};
    // Every answer, the OEM information included, is re-sized from the count
    // the firmware has, so that no record is lost to a short buffer.
    auto again = [](Cmd& cmd, Slot* sl, int) {
        if (cmd.fitted()) return false;
        DEBUG_LOG(INFO,
                  "ZorLIBFacade::getEnclInfo - EnclCount:%u EnclSlotMapCount:%u EnclPartnerListCount:%u "
                  "SizeOfEachEnclPartnerList:%u EnclReceptacleMapCount:%u enclOEMCount:%u",
                  static_cast<U32>(arrayAvail(sl[0].buf)), static_cast<U32>(arrayAvail(sl[1].buf)),
                  static_cast<U32>(arrayAvail(sl[2].buf)), static_cast<U32>(arrayStride(sl[2].buf)),
                  static_cast<U32>(arrayAvail(sl[3].buf)), static_cast<U32>(arrayAvail(sl[4].buf)));
        return true;
    };
    int st = readSimpleArrays(ctrlId, op, &mbox, s, 5, nullptr, again);
    for (void* t : tmp) release(t);
    return log.ret(st);
}

int ZorLIBFacade::getOSDeviceNameList(U32 ctrlId, U16 persistentId, ZL8_OS_DEVICE_NAME_LIST_T** osDeviceNameList) {
    OpLog log(kCls, "getOSDeviceNameList", ctrlId);
    constexpr U32 kNamesFirstGuess = 65535;
    U8* list = allocZeroed(kNamesFirstGuess);
    auto drop = [&]() {
        release(list);
        if (osDeviceNameList) *osDeviceNameList = nullptr;
    };
    if (osDeviceNameList) *osDeviceNameList = reinterpret_cast<ZL8_OS_DEVICE_NAME_LIST_T*>(list);
    Cmd c(ZL8_CTRL_CMD_TYPE, ZL8_OS_DEVICE_NAME);
    c.param().cmdParam_2b[0] = persistentId;
    c.add(list, kNamesFirstGuess, ZL8_DIR_READ);
    int st = c.send(ctrlId);
    if (st != 0) {
        drop();
        return log.ret(st);
    }
    size_t needed = 0;
    if (!exactArrayBytes(list, needed)) {
        drop();
        return log.ret(kLocalFailure);
    }
    if (needed > kNamesFirstGuess) {
        release(list);
        list = allocZeroed(needed);
        if (osDeviceNameList) *osDeviceNameList = reinterpret_cast<ZL8_OS_DEVICE_NAME_LIST_T*>(list);
        c.clearPayloads();
        std::memset(&c.rsp(), 0, sizeof(ZL8_RSP_STATUS_T));
        c.add(list, static_cast<U32>(needed), ZL8_DIR_READ);
        st = c.send(ctrlId);
        if (st != 0) {
            drop();
            return log.ret(st);
        }
    }
    if (!osDeviceNameList) release(list);
    return log.ret(0);
}

int ZorLIBFacade::sendDriveFWDownloadCommand(int ctrlId, U32 opcode, DCMD_MBOX mbox, ZR8_REF_ARRAY* pdRefArr) {
    OpLog log(kCls, "sendDriveFWDownloadCommand", ctrlId);
    Cmd c(opcode);
    copyMbox(c.mbox(), mbox, kMboxW0B4);
    logOpcode(kCls, "sendDriveFWDownloadCommand", opcode);
    if (pdRefArr) {
        const U32 len = static_cast<U32>(zrArrayBufferBytes(arrayAvail(pdRefArr), sizeof(ZR8_REF)));
        stampType(pdRefArr, ZR8_API_HEADER_TYPE_ARRAY);
        DEBUG_LOG_HEXDUMP(INFO, pdRefArr, static_cast<int>(len));
        c.add(pdRefArr, len, ZL8_DIR_WRITE);
    }
    return log.ret(c.send(static_cast<U32>(ctrlId)));
}

// ---- drive mirror I/O ----

namespace {
// A drive answered with a sense key that asks for the request again.
bool wantsRetry(const ZR8_PD_IO_STATUS& s) {
    if (s.senseKey == 0x0B && s.asc == 0x0B && s.ascq == 0x13) return false;
    return s.senseKey == 0x06 || s.senseKey == 0x0B;
}

// Entries of a status array held in a buffer of len bytes.
U32 statusEntries(const U8* arr, size_t len) {
    U32 n = arrayAvail(arr);
    const size_t fit = len >= ZR8_ARRAY_HEADER_BYTES ? (len - ZR8_ARRAY_HEADER_BYTES) / sizeof(ZR8_PD_IO_STATUS) : 0;
    return n > fit ? static_cast<U32>(fit) : n;
}

ZR8_PD_IO_STATUS entryAt(const U8* arr, U32 i) {
    ZR8_PD_IO_STATUS s;
    std::memcpy(&s, arr + ZR8_ARRAY_HEADER_BYTES + sizeof(ZR8_PD_IO_STATUS) * i, sizeof(s));
    return s;
}

// Header of the reference arrays the mirror I/O sends: type 2, status 7.
void stampMirrorRefs(void* arr) {
    ZR8_API_HEADER_INFO info;
    std::memcpy(&info, arr, sizeof(info));
    info.setType(ZR8_API_HEADER_TYPE_ARRAY);
    info.setStatus(ZR8_API_BUFFER_STATUS_SUCCESS);
    std::memcpy(arr, &info, sizeof(info));
}
}  // namespace

int ZorLIBFacade::sendDriveMirrorIO(U32 ctrlId, DCMD_MBOX mbox, ZR8_REF_ARRAY* pdRefArr, ZR8_GENERIC_DATA* scsiIOReq,
                                    ZR8_PD_IO_STATUS_ARRAY** drvIOStat, U8* imageData, U32 totalImageSize) {
    DEBUG_LOG(INFO, "ZorLIBFacade::sendDriveMirrorIO Entering\n");
    if (!pdRefArr || !scsiIOReq) return kLocalFailure;
    const U32 n = arrayAvail(pdRefArr);
    const U64 reqLen64 = zrGenericDataBufferBytes(scsiIOReq->header.availableSizeInBytes);
    if (reqLen64 > 0xFFFFFFFFull) return kLocalFailure;
    const U32 reqLen = static_cast<U32>(reqLen64);
    const size_t statBytes = zrArrayBufferBytes(n, sizeof(ZR8_PD_IO_STATUS));
    U8* stat = allocZeroed(statBytes);
    if (drvIOStat) *drvIOStat = reinterpret_cast<ZR8_PD_IO_STATUS_ARRAY*>(stat);

    Cmd c(ZR8_OPC_PD_MIRROR_IO);
    copyMbox(c.mbox(), mbox, kMboxW0B4);
    logOpcode(kCls, "sendDriveMirrorIO", c.opcode());
    stampMirrorRefs(pdRefArr);
    stampType(scsiIOReq, ZR8_API_HEADER_TYPE_REGULAR);
    const U32 refLen = static_cast<U32>(zrArrayBufferBytes(n, sizeof(ZR8_REF)));
    DEBUG_LOG(EVERYTHING, "ZorLIBFacade::sendDriveMirrorIO pdRefArr");
    DEBUG_LOG_HEXDUMP(EVERYTHING, pdRefArr, static_cast<int>(refLen));
    DEBUG_LOG(EVERYTHING, "ZorLIBFacade::sendDriveMirrorIO scsiIOReq");
    DEBUG_LOG_HEXDUMP(EVERYTHING, scsiIOReq, static_cast<int>(reqLen));
    if (imageData) {
        DEBUG_LOG(EVERYTHING, "ZorLIBFacade::sendDriveMirrorIO imageData");
        DEBUG_LOG_HEXDUMP(EVERYTHING, imageData, static_cast<int>(totalImageSize < 100 ? totalImageSize : 100));
    }
    c.add(pdRefArr, refLen, ZL8_DIR_WRITE);
    c.add(scsiIOReq, reqLen, ZL8_DIR_WRITE);
    c.add(imageData, imageData ? totalImageSize : 0, ZL8_DIR_WRITE);
    c.add(stat, static_cast<U32>(statBytes), ZL8_DIR_READ);
    int st = c.send(ctrlId);
    DEBUG_LOG(EVERYTHING, "ZorLIBFacade::sendDriveMirrorIO drvIOStat");
    DEBUG_LOG_HEXDUMP(EVERYTHING, stat, static_cast<int>(statBytes));

    const U32 entries = statusEntries(stat, statBytes);
    U32 retry = 0;
    for (U32 i = 0; i < entries; ++i) {
        if (wantsRetry(entryAt(stat, i))) ++retry;
    }
    DEBUG_LOG(INFO, "ZorLIBFacade::sendDriveMirrorIO pdRetryCount = %u", retry);
    if (retry == 0) {
        if (!drvIOStat) release(stat);
        return st;
    }
    for (int pass = 0; pass < 30 && retry != 0; ++pass) {
        // The drives asking again, in the order of the caller's status array.
        const size_t passRefBytes = zrArrayBufferBytes(retry, sizeof(ZR8_REF));
        U8* refs = allocZeroed(passRefBytes);
        ZR8_ARRAY_HEADER h;
        std::memset(&h, 0, sizeof(h));
        h.availableNumberOfElements = static_cast<U16>(retry);
        h.numberOfArrayElements = static_cast<U16>(retry);
        h.sizeOfEachElementInBytes = 4;
        std::memcpy(refs, &h, sizeof(h));
        stampMirrorRefs(refs);
        U32 k = 0;
        for (U32 i = 0; i < entries && k < retry; ++i) {
            ZR8_PD_IO_STATUS e = entryAt(stat, i);
            if (wantsRetry(e)) {
                std::memcpy(refs + ZR8_ARRAY_HEADER_BYTES + sizeof(ZR8_REF) * k, &e.ref, sizeof(ZR8_REF));
                ++k;
            }
        }
        const size_t passStatBytes = zrArrayBufferBytes(retry, sizeof(ZR8_PD_IO_STATUS));
        U8* passStat = allocZeroed(passStatBytes);
        c.refresh();
        c.clearPayloads();
        c.add(refs, static_cast<U32>(passRefBytes), ZL8_DIR_WRITE);
        c.add(scsiIOReq, reqLen, ZL8_DIR_WRITE);
        c.add(imageData, imageData ? totalImageSize : 0, ZL8_DIR_WRITE);
        c.add(passStat, static_cast<U32>(passStatBytes), ZL8_DIR_READ);
        st = c.send(ctrlId);
        DEBUG_LOG(EVERYTHING, "ZorLIBFacade::sendDriveMirrorIO retryDrvIOStat");
        DEBUG_LOG_HEXDUMP(EVERYTHING, passStat, static_cast<int>(passStatBytes));
        // Merge each answer into the first caller entry of the same drive.
        const U32 passEntries = statusEntries(passStat, passStatBytes);
        U32 again = 0;
        for (U32 j = 0; j < passEntries; ++j) {
            ZR8_PD_IO_STATUS r = entryAt(passStat, j);
            if (wantsRetry(r)) ++again;
            for (U32 i = 0; i < entries; ++i) {
                ZR8_PD_IO_STATUS e = entryAt(stat, i);
                if (e.ref.zrDevRef.persistentId != r.ref.zrDevRef.persistentId) continue;
                e.IOCLogInfo = r.IOCLogInfo;
                e.IOCStatus = r.IOCStatus;
                e.SCSIStatus = r.SCSIStatus;
                e.senseKey = r.senseKey;
                e.asc = r.asc;
                e.ascq = r.ascq;
                std::memcpy(stat + ZR8_ARRAY_HEADER_BYTES + sizeof(ZR8_PD_IO_STATUS) * i, &e, sizeof(e));
                break;
            }
        }
        release(refs);
        release(passStat);
        retry = again;
        if (retry != 0) retryPause(1);
    }
    DEBUG_LOG(EVERYTHING, "ZorLIBFacade::sendDriveMirrorIO drvIOStat");
    DEBUG_LOG_HEXDUMP(EVERYTHING, stat, static_cast<int>(statBytes));
    DEBUG_LOG(INFO, "ZorLIBFacade::sendDriveMirrorIO Exiting after retry retCode:0x%x", static_cast<U32>(st));
    if (!drvIOStat) release(stat);
    return st;
}

// ---- NVMe reconfiguration, power states ----

U32 ZorLIBFacade::getReconfigurInfo(U32 ctrlId, DCMD_MBOX mbox, ZR8_PD_NVME_RECONFIGURE_INFO* reconfInfo,
                                    ZR8_PD_NVME_RECONFIGURE_FORMAT_INFO_ARRAY** reconfFmtInfoArr,
                                    ZR8_PD_NVME_FORMAT_INFO_ARRAY** fmtInfoArr,
                                    ZR8_PD_NVME_RECONFIGURE_INFO* reconfPopInfo) {
    OpLog log(kCls, "getReconfigurInfo", ctrlId);
    if (reconfInfo) std::memset(reconfInfo, 0, sizeof(ZR8_PD_NVME_RECONFIGURE_INFO));
    void* t0 = nullptr;
    void* t1 = nullptr;
    Slot s[4] = {caller(reconfInfo, sizeof(ZR8_PD_NVME_RECONFIGURE_INFO), true), alloc(reconfFmtInfoArr ? reinterpret_cast<void**>(reconfFmtInfoArr) : &t0),
                 alloc(fmtInfoArr ? reinterpret_cast<void**>(fmtInfoArr) : &t1), caller(reconfPopInfo, sizeof(ZR8_PD_NVME_RECONFIGURE_INFO), true)};
    Cmd c(ZR8_OPC_PD_RECONFIG_INFO);
    copyMbox(c.mbox(), mbox, kMboxW0);
    DEBUG_LOG(INFO, "ZorLIBFacade::getReconfigurInfo DCMD OpCode: 0x%X w[0]=0x%X", c.opcode(), c.mbox().w[0]);
    int st = readArrays(ctrlId, c, s, 4);
    release(t0);
    release(t1);
    return log.ret(st);
}

U32 ZorLIBFacade::issueDriveReconfigure(U32 ctrlId, DCMD_MBOX mbox, ZR8_PD_NVME_FORMAT_INFO_ARRAY* fmtInfo) {
    OpLog log(kCls, "issueDriveReconfigure", ctrlId);
    Cmd c(ZR8_OPC_PD_START_RECONFIG);
    copyMbox(c.mbox(), mbox, kMboxW0W1);
    DEBUG_LOG(INFO, "ZorLIBFacade::issueDriveReconfigure DCMD OpCode: 0x%X w[0]=0x%X w[1]=0x%X", c.opcode(),
              c.mbox().w[0], c.mbox().w[1]);
    c.add(fmtInfo, sizeof(ZR8_PD_NVME_FORMAT_INFO_ARRAY), ZL8_DIR_WRITE);
    return log.ret(c.send(ctrlId));
}

U32 ZorLIBFacade::setDrivePowerState(U32 ctrlId, U32 powerStateType, ZR8_BITMAP* requestedDrives, ZR8_BITMAP** succDrives,
                                     int bitmapSize) {
    OpLog log(kCls, "setDrivePowerState", ctrlId);
    DEBUG_LOG(INFO, "ZorLIBFacade::setDrivePowerState Entering. powerStateType:%u, bitmapSize:%d", powerStateType,
              bitmapSize);
    if (bitmapSize < 0) return log.ret(kLocalFailure);
    Cmd c(ZR8_OPC_PD_SET_POWER_STATE);
    c.mbox().b[0] = static_cast<U8>(powerStateType & 0xFFu);
    logOpcode(kCls, "setDrivePowerState", c.opcode());
    c.add(requestedDrives, static_cast<U32>(bitmapSize), ZL8_DIR_WRITE);
    c.add(rd(succDrives), static_cast<U32>(bitmapSize), ZL8_DIR_READ, kBitmapFixedBytes);
    return log.ret(c.send(ctrlId));
}
