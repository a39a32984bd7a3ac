// Controller-wide information and settings: properties, patrol-read
// properties, factory defaults, platform-security information, cache,
// personality, host and boot-device information, the library's controller
// list; snapdump, energy pack, phy and lane connections; maintenance
// settings, auto-configuration; certificates, key-encryption keys, debug
// port, factory repurpose and link speeds.
#include <cstring>

#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/LibEntry.h"
#include "libmods/ZorLibAdapter/ZorLIBFacadeCmd.h"
#include "wire/ArrayWalk.h"
#include "wire/Opcodes.h"

using namespace zla;

namespace {
const char kCls[] = "ZorLIBFacade";

// Turns a caller's pointer-to-buffer into the buffer address for a payload, giving null when the
// outer pointer is null. Nothing is allocated and the outer pointer is not changed, so the methods
// using it read into memory the caller must have provided at the full record size.
template <typename T>
void* rd(T** p) {
    return p ? static_cast<void*>(*p) : nullptr;
}

}  // namespace

// ---- controller information and settings ----

U32 ZorLIBFacade::getCtrlProperties(U32 ctrlId, ZR8_CTRL_PROPERTIES** ctrlProp, ZR8_CTRL_PROPERTIES** populatedCtrlProp,
                                    ZR8_CTRL_PROPERTIES** modifiableCtrlProp,
                                    ZR8_CTRL_PROPERTIES** factoryDefaultsCtrlProp) {
    OpLog log(kCls, "getCtrlProperties", ctrlId);
    static const SimpleOp op = {"ZorLIBFacade::getCtrlProperties", ZR8_OPC_CTRL_PROPS, kMboxNone, kNoRef};
    // The four records have the same type, so the compiler cannot notice a swap. Their order is
    // what tells them apart: current values, populated fields, modifiable fields, factory
    // defaults.
    return log.ret(runSimple(ctrlId, op, nullptr,
                             {{rd(ctrlProp), sizeof(ZR8_CTRL_PROPERTIES), ZL8_DIR_READ},
                              {rd(populatedCtrlProp), sizeof(ZR8_CTRL_PROPERTIES), ZL8_DIR_READ},
                              {rd(modifiableCtrlProp), sizeof(ZR8_CTRL_PROPERTIES), ZL8_DIR_READ},
                              {rd(factoryDefaultsCtrlProp), sizeof(ZR8_CTRL_PROPERTIES), ZL8_DIR_READ}}));
}

int ZorLIBFacade::setControllerProperties(int ctrlId, ZR8_CTRL_PROPERTIES* zrCtrlProperties) {
    OpLog log(kCls, "setControllerProperties", ctrlId);
    // The header is stamped with the record's size before sending, so the caller needs to fill in
    // only the property fields. The stamp is written into the caller's own record.
    stampRecord(zrCtrlProperties, sizeof(ZR8_CTRL_PROPERTIES));
    static const SimpleOp op = {"ZorLIBFacade::setControllerProperties", ZR8_OPC_CTRL_SET_PROPS, kMboxNone, kNoRef};
    return log.ret(runSimple(ctrlId, op, nullptr, {{zrCtrlProperties, sizeof(ZR8_CTRL_PROPERTIES), ZL8_DIR_WRITE}}));
}

int ZorLIBFacade::getPrProperties(int ctrlId, ZR8_PR_PROPERTIES** prProperties, ZR8_BITMAP** excludedLdMap,
                                  ZR8_BITMAP** curPdMap, ZR8_BITMAP** lastPdMap,
                                  ZR8_PR_PROPERTIES** populatedPrProperties, ZR8_PR_PROPERTIES** modifiablePrProperties,
                                  ZR8_PR_PROPERTIES** defaultPrProperties) {
    OpLog log(kCls, "getPrProperties", ctrlId);
    // The answers fall into three groups: the properties themselves, three drive bitmaps, and
    // three more property records for populated, modifiable and default values. The shared helper
    // takes them in that order.
    return log.ret(readScheduleWithBitmaps(ctrlId, "ZorLIBFacade::getPrProperties", ZR8_OPC_CTRL_PR_PROPS,
                                           reinterpret_cast<void**>(prProperties), {excludedLdMap, curPdMap, lastPdMap},
                                           {reinterpret_cast<void**>(populatedPrProperties),
                                            reinterpret_cast<void**>(modifiablePrProperties),
                                            reinterpret_cast<void**>(defaultPrProperties)}));
}

U32 ZorLIBFacade::setFactoryDefaultSettings(U32 ctrlId, bool resetProfile) {
    OpLog log(kCls, "setFactoryDefaultSettings", ctrlId);
    DCMD_MBOX m;
    std::memset(&m, 0, sizeof(m));
    // The flag sits in byte 4 because bytes 0 to 3 are w[0], where kRefW0 puts the controller
    // reference. The mask 0x10 on the operation passes just this byte, so moving the flag means
    // changing the mask too.
    m.b[4] = resetProfile ? 1 : 0;
    static const SimpleOp op = {"ZorLIBFacade::setFactoryDefaultSettings", ZR8_OPC_CTRL_FACTORY_DEFAULTS, 0x10, kRefW0};
    return log.ret(runSimple(ctrlId, op, &m, {}));
}

U32 ZorLIBFacade::getSPDMPsecInfo(U32 ctrlId, ZR8_CTRL_PSEC_INFO* psecInfo, ZR8_CTRL_PSEC_SLOT_STATUS_ARRAY** psecSlotArr,
                                  ZR8_CTRL_PSEC_VERSION_ARRAY** psecVerArr,
                                  ZR8_CTRL_PSEC_CERTIFICATE_ALGO_ARRAY** psecCertAlgoArr,
                                  ZR8_CTRL_PSEC_MEASUREMENT_HASH_ALGO_ARRAY** psecHashAlgoArr) {
    OpLog log(kCls, "getSPDMPsecInfo", ctrlId);
    ZR8_CTRL_PSEC_SLOT_STATUS_ARRAY* a0 = nullptr;
    ZR8_CTRL_PSEC_VERSION_ARRAY* a1 = nullptr;
    ZR8_CTRL_PSEC_CERTIFICATE_ALGO_ARRAY* a2 = nullptr;
    ZR8_CTRL_PSEC_MEASUREMENT_HASH_ALGO_ARRAY* a3 = nullptr;
    Slot s[5] = {caller(psecInfo, sizeof(ZR8_CTRL_PSEC_INFO)), alloc(psecSlotArr ? psecSlotArr : &a0), alloc(psecVerArr ? psecVerArr : &a1),
                 alloc(psecCertAlgoArr ? psecCertAlgoArr : &a2), alloc(psecHashAlgoArr ? psecHashAlgoArr : &a3)};
    static const SimpleOp op = {"ZorLIBFacade::getSPDMPsecInfo", ZR8_OPC_CTRL_PSEC_INFO, kMboxNone, kNoRef};
    int st = readSimpleArrays(ctrlId, op, nullptr, s, 5);
    release(a0);
    release(a1);
    release(a2);
    release(a3);
    return log.ret(st);
}

U32 ZorLIBFacade::getNVCacheInfo(U32 ctrlId, ZR8_NVCACHE_INFO* ptrCacInfo) {
    OpLog log(kCls, "getNVCacheInfo", ctrlId);
    static const SimpleOp op = {"ZorLIBFacade::getNVCacheInfo", ZR8_OPC_CTRL_NVCACHE_INFO, kMboxNone, kNoRef};
    return log.ret(runSimple(ctrlId, op, nullptr, {{ptrCacInfo, sizeof(ZR8_NVCACHE_INFO), ZL8_DIR_READ}}));
}

U32 ZorLIBFacade::getControllerPersonality(U32 ctrlId, ZR8_CTRL_PERSONALITY_INFO_ARRAY** personalityInfoArray) {
    OpLog log(kCls, "getControllerPersonality", ctrlId);
    static const SimpleOp op = {"ZorLIBFacade::getControllerPersonality", ZR8_OPC_CTRL_PERSONALITY_LIST, kMboxNone,
                                kNoRef};
    return log.ret(readSimpleArray(ctrlId, op, nullptr, {}, reinterpret_cast<void**>(personalityInfoArray),
                                   ArrayRead::FirstGuess));
}

int ZorLIBFacade::setControllerPersonality(int ctrlId, DCMD_MBOX mbox) {
    OpLog log(kCls, "setControllerPersonality", ctrlId);
    // s[2] the personality code, b[6] the force flag.
    static const SimpleOp op = {"ZorLIBFacade::setControllerPersonality", ZR8_OPC_CTRL_SET_PERSONALITY, 0x70, kRefW0};
    return log.ret(runSimple(ctrlId, op, &mbox, {}));
}

U32 ZorLIBFacade::getHostInformation(U32 ctrlId, ZR8_HOST_INFO** hostInfo, ZR8_GENERIC_DATA** genericData) {
    OpLog log(kCls, "getHostInformation", ctrlId);
    // The generic data is the caller's whatever the outcome.
    static const SimpleOp op = {"ZorLIBFacade::getHostInformation", ZR8_OPC_CTRL_HOST_INFO, kMboxNone, kNoRef};
    // Because the generic data is delivered on failure as well, a caller has to release it after
    // an error return too, which differs from the arrays in getSnapdumpInfo.
    return log.ret(readSimpleArray(ctrlId, op, nullptr, {{rd(hostInfo), sizeof(ZR8_HOST_INFO), ZL8_DIR_READ}},
                                   reinterpret_cast<void**>(genericData), ArrayRead::FirstGuess, OnFailure::Buffer));
}

U32 ZorLIBFacade::getBootDeviceInfo(U32 ctrlId, ZL8_BOOT_DEVICE_INFO_INPUT** bootInfo,
                                    ZL8_BOOT_DEVICE_INFO_LIST_T** bootDevList, U8 deviceKind) {
    OpLog log(kCls, "getBootDeviceInfo", ctrlId);
    // This is a controller command of the library and not a firmware command with an opcode and
    // mailbox, so the arguments go into the parameter bytes instead. Byte 2 carries the kind of
    // device asked for.
    Cmd c(ZL8_CTRL_CMD_TYPE, ZL8_GET_BOOT_DEVICE_INFO);
    c.param().cmdParam_1b[0] = 1;
    c.param().cmdParam_1b[2] = deviceKind;
    void* in = rd(bootInfo);
    stampRecord(in, sizeof(ZL8_BOOT_DEVICE_INFO_INPUT));
    // The input record is written first and the list is read second. Both buffers belong to the
    // caller, and the input's header is stamped here.
    c.add(in, sizeof(ZL8_BOOT_DEVICE_INFO_INPUT), ZL8_DIR_WRITE);
    c.add(rd(bootDevList), sizeof(ZL8_BOOT_DEVICE_INFO_LIST_T), ZL8_DIR_READ);
    return log.ret(c.send(ctrlId));
}

// Asks the library itself for its controllers, so there is no controller to address and the packet
// is built by hand instead of through Cmd. On success the caller owns the list; if the call fails,
// or no out pointer was given, the list is released and the pointer is left unwritten.
int ZorLIBFacade::getControllerList(ZL8_CTRL_LIST_T** zlCtrlList) {
    OpLog log(kCls, "getControllerList", 0);
    U8* list = allocZeroed(kFirstGuess);
    // The packet is allocated with room for two data buffers and announces two, but only element 0
    // is filled in. Element 1 keeps its zeroed contents. The size given here and
    // numDataBufElements have to stay equal.
    const size_t bytes = zlCmdPacketSize(2);
    U8* raw = allocZeroed(bytes);
    ZL8_LIB_CMD_PARAM_T* p = reinterpret_cast<ZL8_LIB_CMD_PARAM_T*>(raw);
    p->ctrlId = 0;
    p->numDataBufElements = 2;
    p->cmdType = ZL8_LIB_CMD_TYPE;
    p->cmd = ZL8_GET_CTRL_LIST;
    ZL8_DATA_BUF_T* d0 = zlPacketDataBuf(p, 0);
    // The packet carries addresses as 64-bit integers. The list has to outlive the call below,
    // since the library writes into it through this address.
    d0->address = reinterpret_cast<U64>(list);
    d0->length = kFirstGuess;
    d0->flags = ZL8_DIR_READ;
    DEBUG_LOG(EVERYTHING, "ZorLIBFacade::getControllerList - Issuing ZL8_GET_CTRL_LIST...");
    // A gateway function, when one is set, takes the packet in place of the direct library entry.
    // Both receive the same packet and return the same kind of status, so the code after the call
    // does not need to know which was used.
    ZlLibGatewayFn gw = zlGetLibGateway();
    const U32 ret = gw ? gw(p) : zlCallLibEntry(p);
    // The packet is no longer needed once the status is in ret. The list is a separate allocation
    // and is dealt with below according to that status.
    release(raw);
    if (ret == 0 && zlCtrlList) {
        *zlCtrlList = reinterpret_cast<ZL8_CTRL_LIST_T*>(list);
    } else {
        release(list);
    }
    return log.ret(static_cast<int>(ret));
}

// ---- snapdump, energy pack, phy and lane connections ----

U32 ZorLIBFacade::getSnapdumPropInfo(U32 ctrlId, ZR8_SNAPDUMP_PROPERTIES** snapdumpProp,
                                     ZR8_SNAPDUMP_PROPERTIES** snapdumpBitmap, ZR8_SNAPDUMP_PROPERTIES** snapdumpModify) {
    OpLog log(kCls, "getSnapdumPropInfo", ctrlId);
    static const SimpleOp op = {"ZorLIBFacade::getSnapdumPropInfo", ZR8_OPC_CTRL_SNAPDUMP_PROPS, kMboxNone, kNoRef};
    return log.ret(runSimple(ctrlId, op, nullptr,
                             {{rd(snapdumpProp), sizeof(ZR8_SNAPDUMP_PROPERTIES), ZL8_DIR_READ},
                              {rd(snapdumpBitmap), sizeof(ZR8_SNAPDUMP_PROPERTIES), ZL8_DIR_READ},
                              {rd(snapdumpModify), sizeof(ZR8_SNAPDUMP_PROPERTIES), ZL8_DIR_READ}}));
}

// Reads the list of snapdumps, first with room for one entry and again with the exact size when
// there are more. The caller owns the array on success. On failure the out pointer is not written.
U32 ZorLIBFacade::getSnapdumpInfo(U32 ctrlId, ZR8_SNAPDUMP_INFO_ARRAY** snapdumpInfoArr) {
    OpLog log(kCls, "getSnapdumpInfo", ctrlId);
    constexpr U32 kOneSnapdump = sizeof(ZR8_SNAPDUMP_INFO_ARRAY);
    U8* first = allocZeroed(kOneSnapdump);
    Cmd c(ZR8_OPC_CTRL_SNAPDUMP_LIST);
    logOpcode("ZorLIBFacadeZR", "getSnapdumpInfo", c.opcode());
    c.add(first, kOneSnapdump, ZL8_DIR_READ);
    int st = c.send(ctrlId);
    if (st != 0) {
        release(first);
        return log.ret(st);
    }
    const U16 count = arrayAvail(first);
    // A count of 0 or 1 fits the first buffer, so that buffer is delivered as it is, including the
    // empty list. A count of 3 had room for just one entry, and the read is repeated.
    if (count < 2) {
        if (snapdumpInfoArr) {
            *snapdumpInfoArr = reinterpret_cast<ZR8_SNAPDUMP_INFO_ARRAY*>(first);
        } else {
            release(first);
        }
        return log.ret(0);
    }
    DEBUG_LOG(INFO, "ZorLIBFacadeZR::getSnapdumpInfo - Snapdump count:%u", static_cast<U32>(count));
    size_t n = 0;
    if (!exactArrayBytes(first, n)) {
        release(first);
        return log.ret(kLocalFailure);
    }
    U8* exact = allocZeroed(n);
    // The command is reused, so the descriptor of the small buffer has to be cleared before the
    // exact one is added. The old buffer is released only after the send, and on both outcomes.
    c.refresh();
    c.clearPayloads();
    c.add(exact, static_cast<U32>(n), ZL8_DIR_READ);
    st = c.send(ctrlId);
    release(first);
    if (st != 0) {
        release(exact);
        return log.ret(st);
    }
    if (snapdumpInfoArr) {
        *snapdumpInfoArr = reinterpret_cast<ZR8_SNAPDUMP_INFO_ARRAY*>(exact);
    } else {
        release(exact);
    }
    return log.ret(0);
}

U32 ZorLIBFacade::getSnapdumpData(U32 ctrlId, ZR8_SNAPDUMP_DATA_REQUEST* snapdumpDataRequest, ZR8_GENERIC_DATA** data) {
    OpLog log(kCls, "getSnapdumpData", ctrlId);
    if (!snapdumpDataRequest) return log.ret(kLocalFailure);
    // The answer buffer holds the 8-byte header and the requested bytes; a
    // request whose length does not fit a descriptor is refused.
    const U64 answer = static_cast<U64>(snapdumpDataRequest->requestedByteCount) + sizeof(ZR8_API_HEADER);
    if (answer > 0xFFFFFFFFull) return log.ret(kLocalFailure);
    stampRecord(snapdumpDataRequest, sizeof(ZR8_SNAPDUMP_DATA_REQUEST));
    static const SimpleOp op = {"ZorLIBFacade::getSnapdumpData", ZR8_OPC_CTRL_SNAPDUMP_DATA, kMboxNone, kNoRef};
    // The data buffer is the caller's and is announced with the computed length, so it must hold
    // the header and the requested bytes. Nothing here can check how large it really is.
    return log.ret(runSimple(ctrlId, op, nullptr,
                             {{snapdumpDataRequest, sizeof(ZR8_SNAPDUMP_DATA_REQUEST), ZL8_DIR_WRITE},
                              {rd(data), static_cast<U32>(answer), ZL8_DIR_READ}}));
}

U32 ZorLIBFacade::getEnergyPackStatus(U32 ctrlId, ZR8_ENERGY_PACK_STATUS** ePackStatus,
                                      ZR8_ENERGY_PACK_DETAILED_STATUS** ePackDetailedStatus,
                                      ZR8_ENERGY_PACK_DETAILED_STATUS** ePackPopulatedDetailedStatus) {
    OpLog log(kCls, "getEnergyPackStatus", ctrlId);
    // The three energy-pack reads build their command directly and write no opcode line of their
    // own to the log. Their records are fixed in size and owned by the caller, so one send is
    // enough and there is nothing to release.
    Cmd c(ZR8_OPC_EPACK_STATUS);
    c.add(rd(ePackStatus), sizeof(ZR8_ENERGY_PACK_STATUS), ZL8_DIR_READ);
    c.add(rd(ePackDetailedStatus), sizeof(ZR8_ENERGY_PACK_DETAILED_STATUS), ZL8_DIR_READ);
    c.add(rd(ePackPopulatedDetailedStatus), sizeof(ZR8_ENERGY_PACK_DETAILED_STATUS), ZL8_DIR_READ);
    return log.ret(c.send(ctrlId));
}

U32 ZorLIBFacade::getEnergyPackVPDInfo(U32 ctrlId, ZR8_ENERGY_PACK_VPD_INFO** ePackVpdInfo,
                                       ZR8_ENERGY_PACK_VPD_INFO** ePackPopulatedVpdInfo) {
    OpLog log(kCls, "getEnergyPackVPDInfo", ctrlId);
    Cmd c(ZR8_OPC_EPACK_VPD);
    c.add(rd(ePackVpdInfo), sizeof(ZR8_ENERGY_PACK_VPD_INFO), ZL8_DIR_READ);
    c.add(rd(ePackPopulatedVpdInfo), sizeof(ZR8_ENERGY_PACK_VPD_INFO), ZL8_DIR_READ);
    return log.ret(c.send(ctrlId));
}

U32 ZorLIBFacade::getEnergyPackProperties(U32 ctrlId, ZR8_ENERGY_PACK_PROPERTIES** ePackProps,
                                          ZR8_ENERGY_PACK_PROPERTIES** ePackPopulatedProps,
                                          ZR8_ENERGY_PACK_PROPERTIES** ePackModifiableProps) {
    OpLog log(kCls, "getEnergyPackProperties", ctrlId);
    Cmd c(ZR8_OPC_EPACK_PROPS);
    c.add(rd(ePackProps), sizeof(ZR8_ENERGY_PACK_PROPERTIES), ZL8_DIR_READ);
    c.add(rd(ePackPopulatedProps), sizeof(ZR8_ENERGY_PACK_PROPERTIES), ZL8_DIR_READ);
    c.add(rd(ePackModifiableProps), sizeof(ZR8_ENERGY_PACK_PROPERTIES), ZL8_DIR_READ);
    return log.ret(c.send(ctrlId));
}

namespace {
// A connection map needs a second read only when it did not fit and holds
// elements.
bool connectionsAgain(Cmd& c, Slot* s, int) { return !c.fitted() && arrayAvail(s[0].buf) > 0; }
}  // namespace

int ZorLIBFacade::getSASPhyConnectionsInfo(int ctrlId, ZR8_SAS_PHY_CONNECTION_ARRAY** sasPhyConnectionsArray) {
    OpLog log(kCls, "getSASPhyConnectionsInfo", ctrlId);
    // Takes the array when the caller gave no pointer, so that it can be released below. With a
    // caller's pointer it stays null and the release has no effect on the delivered array.
    ZR8_SAS_PHY_CONNECTION_ARRAY* tmp = nullptr;
    Slot s[1] = {alloc(sasPhyConnectionsArray ? sasPhyConnectionsArray : &tmp)};
    static const SimpleOp op = {"ZorLIBFacade::getSASPhyConnectionsInfo", ZR8_OPC_SAS_PHY_CONNECTIONS, kMboxNone, kNoRef};
    // The last argument replaces the usual decision about a second read. With connectionsAgain an
    // answer that did not fit but reports 0 elements is accepted as it is, since there would be
    // nothing more to fetch.
    int st = readSimpleArrays(ctrlId, op, nullptr, s, 1, nullptr, connectionsAgain);
    release(tmp);
    return log.ret(st);
}

int ZorLIBFacade::getPCIeLaneConnectionsInfo(int ctrlId, ZR8_PCIE_LANE_CONNECTION_ARRAY** pcieLaneConnectionsArray) {
    OpLog log(kCls, "getPCIeLaneConnectionsInfo", ctrlId);
    ZR8_PCIE_LANE_CONNECTION_ARRAY* tmp = nullptr;
    Slot s[1] = {alloc(pcieLaneConnectionsArray ? pcieLaneConnectionsArray : &tmp)};
    static const SimpleOp op = {"ZorLIBFacade::getPCIeLaneConnectionsInfo", ZR8_OPC_PCIE_LANE_CONNECTIONS, kMboxNone, kNoRef};
    // Same rule as for the SAS phys: the exact read follows only when the answer was cut short and
    // at least one lane connection is reported.
    int st = readSimpleArrays(ctrlId, op, nullptr, s, 1, nullptr, connectionsAgain);
    release(tmp);
    return log.ret(st);
}

// ---- snapdump, energy pack, cache flash erase, auto-configuration ----

U32 ZorLIBFacade::clearSnapdump(U32 ctrlId) {
    OpLog log(kCls, "clearSnapdump", ctrlId);
    // A change request without arguments: the mailbox holds only the controller reference that
    // kRefW0 puts into w[0]. The other argument-free changes in this class follow the same
    // pattern.
    static const SimpleOp op = {"ZorLIBFacade::clearSnapdump", ZR8_OPC_CTRL_CLEAR_SNAPDUMPS, kMboxNone, kRefW0};
    return log.ret(runSimple(ctrlId, op, nullptr, {}));
}

U32 ZorLIBFacade::setSnapdumpProp(U32 ctrlId, ZR8_SNAPDUMP_PROPERTIES* snapdumpProp) {
    OpLog log(kCls, "setSnapdumpProp", ctrlId);
    stampRecord(snapdumpProp, sizeof(ZR8_SNAPDUMP_PROPERTIES));
    static const SimpleOp op = {"ZorLIBFacade::setSnapdumpProp", ZR8_OPC_CTRL_SET_SNAPDUMP_PROPS, kMboxNone, kNoRef};
    return log.ret(runSimple(ctrlId, op, nullptr, {{snapdumpProp, sizeof(ZR8_SNAPDUMP_PROPERTIES), ZL8_DIR_WRITE}}));
}

namespace {
// Length of a generic-data record the tool writes: its whole size as the
// caller counted it (header included). A record that does not fit the
// 16-bit length the firmware takes is refused (false).
bool snapdumpDataLength(const ZR8_GENERIC_DATA* data, U32& len) {
    // A null record counts as length 0 and is accepted. The length is stored before the limit is
    // tested, so callers can log the size they refuse: 65535 bytes pass, 65536 do not, and len
    // holds the number either way.
    len = data ? data->header.availableSizeInBytes : 0;
    return len <= 0xFFFFu;
}
}  // namespace

U32 ZorLIBFacade::setEnhancedSnapdumpInfo(U32 ctrlId, DCMD_MBOX mbox, ZR8_GENERIC_DATA* data) {
    OpLog log(kCls, "setEnhancedSnapdumpInfo", ctrlId);
    U32 len = 0;
    // The size is tested before the controller reference is read, so a refused record causes no
    // traffic to the controller at all.
    if (!snapdumpDataLength(data, len)) {
        DEBUG_LOG(INFO, "ZorLIBFacade::setEnhancedSnapdumpInfo - data of %u bytes refused", len);
        return log.ret(kLocalFailure);
    }
    U32 ref = 0;
    int st = readCtrlRef(ctrlId, ref);
    if (st != 0) return log.ret(st);
    Cmd c(ZR8_OPC_CTRL_SET_ENHANCED_SNAPDUMP);
    logOpcode(kCls, "setEnhancedSnapdumpInfo", c.opcode());
    // The order of the next two steps matters. The whole mailbox is copied first and w[0] is
    // replaced afterwards; the other way round the copy would overwrite the fresh reference.
    c.mbox() = mbox;
    // The reference just read goes into w[0] in place of the caller's: the
    // caller takes its reference from the controller information it read
    // earlier in the run, which any change made since (the sequence number
    // moves with each) leaves stale, and a stale reference is refused. Every
    // other change request carries the reference just read too; w[1] (the
    // fault code) and the rest stay the caller's.
    c.mbox().w[0] = ref;
    stampType(data, ZR8_API_HEADER_TYPE_REGULAR);
    c.add(data, len, ZL8_DIR_WRITE);
    return log.ret(c.send(ctrlId));
}

U32 ZorLIBFacade::issueSnapdumpPrepare(U32 ctrlId) {
    OpLog log(kCls, "issueSnapdumpPrepare", ctrlId);
    static const SimpleOp op = {"ZorLIBFacade::issueSnapdumpPrepare", ZR8_OPC_CTRL_SNAPDUMP_PREPARE, kMboxNone, kRefW0};
    return log.ret(runSimple(ctrlId, op, nullptr, {}));
}

// Requests a snapdump on demand, with optional debug data and an optional pair of number arrays.
// The number of descriptors depends on what was given: one for the snapdump information alone, two
// with data, and four once pfReq is present, with or without data.
U32 ZorLIBFacade::getOndemandSnapdumpInfo(U32 ctrlId, DCMD_MBOX mbox, ZR8_SNAPDUMP_INFO** snapdumpInfo,
                                          ZR8_GENERIC_DATA* data, ZR8_GENERIC_NUMBER_ARRAY* pfReq,
                                          ZR8_GENERIC_NUMBER_ARRAY** pfRes) {
    OpLog log(kCls, "getOndemandSnapdumpInfo", ctrlId);
    U32 dataLen = 0;
    if (!snapdumpDataLength(data, dataLen)) {
        DEBUG_LOG(INFO, "ZorLIBFacade::getOndemandSnapdumpInfo - data of %u bytes refused", dataLen);
        return log.ret(kLocalFailure);
    }
    U32 ref = 0;
    int st = readCtrlRef(ctrlId, ref);
    if (st != 0) return log.ret(st);
    Cmd c(ZR8_OPC_CTRL_ONDEMAND_SNAPDUMP);
    // Starts from the command's own mailbox and takes over just bytes 4 and 5 from the caller, so
    // anything else the caller set there is not sent. Bytes 0 to 3 hold the reference read a
    // moment ago.
    c.mbox().w[0] = ref;
    c.mbox().b[4] = mbox.b[4];
    c.mbox().b[5] = mbox.b[5];
    // Supplying data switches byte 4 on even if the caller left it at 0, so the flag and the data
    // descriptor added below cannot disagree in that direction. Without data the caller's value
    // stands.
    if (data) c.mbox().b[4] = 1;
    DEBUG_LOG(INFO, "ZorLIBFacade::getOndemandSnapdumpInfo DCMD OpCode: 0x%X mbox.b[4]=%u,  mbox.b[5]=%u", c.opcode(),
              static_cast<U32>(c.mbox().b[4]), static_cast<U32>(c.mbox().b[5]));
    c.add(rd(snapdumpInfo), sizeof(ZR8_SNAPDUMP_INFO), ZL8_DIR_READ);
    if (data) {
        stampType(data, ZR8_API_HEADER_TYPE_REGULAR);
        c.add(data, dataLen, ZL8_DIR_WRITE);
    }
    if (pfReq) {
        // Keeps the request array at the third position. When there is no data, an empty
        // descriptor takes its place; otherwise the firmware would find the request array where it
        // expects the data.
        if (!data) c.addEmpty(ZL8_DIR_READ);
        size_t n = 0;
        if (!exactArrayBytes(pfReq, n)) return log.ret(kLocalFailure);
        stampType(pfReq, ZR8_API_HEADER_TYPE_ARRAY);
        void* res = rd(pfRes);
        stampType(res, ZR8_API_HEADER_TYPE_ARRAY);
        c.add(pfReq, static_cast<U32>(n), ZL8_DIR_WRITE);
        // The answer array is announced with the length of the request array, so the buffer behind
        // pfRes must be at least that large. A request for 4 numbers needs an answer buffer with
        // room for 4.
        c.add(res, static_cast<U32>(n), ZL8_DIR_READ);
    }
    return log.ret(c.send(ctrlId));
}

// The mailbox parameter has no name because it is not used: the request is made up of the fresh
// controller reference alone, whatever the caller passed.
U32 ZorLIBFacade::clearEnhancedDebugSnapdump(U32 ctrlId, DCMD_MBOX) {
    OpLog log(kCls, "clearEnhancedDebugSnapdump", ctrlId);
    static const SimpleOp op = {"ZorLIBFacade::clearEnhancedDebugSnapdump", ZR8_OPC_CTRL_CLEAR_ENHANCED_SNAPDUMP, kMboxNone, kRefW0};
    return log.ret(runSimple(ctrlId, op, nullptr, {}));
}

// As with the debug snapdump, the caller's mailbox is ignored and only the reference goes out.
U32 ZorLIBFacade::startEPackLearn(U32 ctrlId, DCMD_MBOX) {
    OpLog log(kCls, "startEPackLearn", ctrlId);
    static const SimpleOp op = {"ZorLIBFacade::startEPackLearn", ZR8_OPC_EPACK_START_LEARN, kMboxNone, kRefW0};
    return log.ret(runSimple(ctrlId, op, nullptr, {}));
}

U32 ZorLIBFacade::setEnergyPackProperties(U32 ctrlId, ZR8_ENERGY_PACK_PROPERTIES* ePackProperties) {
    OpLog log(kCls, "setEnergyPackProperties", ctrlId);
    stampRecord(ePackProperties, sizeof(ZR8_ENERGY_PACK_PROPERTIES));
    static const SimpleOp op = {"ZorLIBFacade::setEnergyPackProperties", ZR8_OPC_EPACK_SET_PROPS, kMboxNone, kNoRef};
    return log.ret(runSimple(ctrlId, op, nullptr, {{ePackProperties, sizeof(ZR8_ENERGY_PACK_PROPERTIES), ZL8_DIR_WRITE}}));
}

U32 ZorLIBFacade::issueFlashEraseOperation(U32 ctrlId, ZR8_NVCACHE_INFO* ptrCacInfo) {
    OpLog log(kCls, "issueFlashEraseOperation", ctrlId);
    static const SimpleOp op = {"ZorLIBFacade::issueFlashEraseOperation", ZR8_OPC_CTRL_NVCACHE_FLASH_ERASE, kMboxNone, kRefW0};
    // Although this starts an erase, its payload is read and not written: the cache information
    // comes back in the same reply, into the caller's record.
    return log.ret(runSimple(ctrlId, op, nullptr, {{ptrCacInfo, sizeof(ZR8_NVCACHE_INFO), ZL8_DIR_READ}}));
}

U32 ZorLIBFacade::setNVCacheRekey(U32 ctrlId) {
    OpLog log(kCls, "setNVCacheRekey", ctrlId);
    static const SimpleOp op = {"ZorLIBFacade::setNVCacheRekey", ZR8_OPC_CTRL_NVCACHE_REKEY, kMboxNone, kRefW0};
    return log.ret(runSimple(ctrlId, op, nullptr, {}));
}

U32 ZorLIBFacade::getAutoConfigurationInfo(U32 ctrlId, ZR8_AUTOCFG_PROPERTIES* autoCfg_,
                                           ZR8_AUTOCFG_PROPERTIES* autoCfgPop_, ZR8_AUTOCFG_PROPERTIES* autoCfgMod_,
                                           ZR8_AUTOCFG_SUPPORT_ARRAY** suppAutoCfg,
                                           ZR8_AUTOCFG_SUPPORT_ARRAY** suppAutoCfgImm,
                                           ZR8_AUTOCFG_PROPERTIES* autoCfgDefault_) {
    OpLog log(kCls, "getAutoConfigurationInfo", ctrlId);
    ZR8_AUTOCFG_SUPPORT_ARRAY* t0 = nullptr;
    ZR8_AUTOCFG_SUPPORT_ARRAY* t1 = nullptr;
    // Four property records live in the caller's memory and two support arrays are allocated
    // during the read. The defaults come last, behind the arrays, so the slots cannot be regrouped
    // by kind without changing which answer lands where.
    Slot s[6] = {caller(autoCfg_, sizeof(ZR8_AUTOCFG_PROPERTIES), true),    caller(autoCfgPop_, sizeof(ZR8_AUTOCFG_PROPERTIES), true),
                 caller(autoCfgMod_, sizeof(ZR8_AUTOCFG_PROPERTIES), true), alloc(suppAutoCfg ? suppAutoCfg : &t0),
                 alloc(suppAutoCfgImm ? suppAutoCfgImm : &t1), caller(autoCfgDefault_, sizeof(ZR8_AUTOCFG_PROPERTIES), true)};
    static const SimpleOp op = {"ZorLIBFacade::getAutoConfigurationInfo", ZR8_OPC_CFG_AUTOCFG_INFO, kMboxNone, kNoRef};
    int st = readSimpleArrays(ctrlId, op, nullptr, s, 6);
    DEBUG_LOG(INFO, "ZorLIBFacade::getAutoConfigurationInfo issueZorlibCmd retCode:0x%x", static_cast<U32>(st));
    release(t0);
    release(t1);
    return log.ret(st);
}

U32 ZorLIBFacade::setAutoConfigurationInfo(U32 ctrlId, bool isDefaults, bool isImmediate,
                                           ZR8_AUTOCFG_PROPERTIES* cfgParams, ZR8_BITMAP* m_immDrives,
                                           ZR8_BITMAP** m_succDrives, int bitmapSize) {
    OpLog log(kCls, "setAutoConfigurationInfo", ctrlId);
    // The size is signed and becomes an unsigned descriptor length further down, where -1 would
    // turn into 0xFFFFFFFF. It is tested only for the immediate form, because the other form does
    // not use it.
    if (isImmediate && bitmapSize < 0) return log.ret(kLocalFailure);
    // One method serves two requests: applying the settings now to chosen drives, or storing them
    // for later. Both take the defaults flag in byte 0 and the property record as first payload.
    Cmd c(isImmediate ? ZR8_OPC_CFG_APPLY_AUTOCFG : ZR8_OPC_CFG_SET_AUTOCFG);
    c.mbox().b[0] = isDefaults ? 1 : 0;
    logOpcode(kCls, "setAutoConfigurationInfo", c.opcode());
    stampRecord(cfgParams, sizeof(ZR8_AUTOCFG_PROPERTIES));
    c.add(cfgParams, sizeof(ZR8_AUTOCFG_PROPERTIES), ZL8_DIR_WRITE);
    // The immediate form adds two bitmaps of the same size, first the drives to configure and
    // then, as an answer, the drives for which it succeeded. The second buffer is the caller's and
    // must hold bitmapSize bytes.
    if (isImmediate) {
        c.add(m_immDrives, static_cast<U32>(bitmapSize), ZL8_DIR_WRITE);
        c.add(rd(m_succDrives), static_cast<U32>(bitmapSize), ZL8_DIR_READ, kBitmapFixedBytes);
    }
    return log.ret(c.send(ctrlId));
}

// ---- platform security, keys, debug port, repurpose, link speeds ----

namespace {
// A generic-data record travels with its data size plus 12 bytes; a size
// that overflows the descriptor length is refused.
bool genericLen(const ZR8_GENERIC_DATA* rec, U32& len) {
    // A missing record is valid and gives length 0, which lets callers pass an optional record
    // without a test of their own.
    if (!rec) {
        len = 0;
        return true;
    }
    // Computed in 64 bits: 100 bytes of data give 112, and 0xFFFFFFF4 gives 0x100000000, which is
    // refused. In the refused case len holds a truncated number, so it may be used only after a
    // true result.
    const U64 n = zrGenericDataBufferBytes(rec->header.availableSizeInBytes);
    len = static_cast<U32>(n);
    return n <= 0xFFFFFFFFull;
}
}  // namespace

// Sends the optional sub-data and reads the signing request into the caller's buffer. That
// buffer's header must already state its data capacity, because the descriptor length is worked
// out from it.
U32 ZorLIBFacade::exportPsecCSR(U32 ctrlId, DCMD_MBOX mbox, ZR8_GENERIC_DATA* subData, ZR8_GENERIC_DATA** csrData) {
    OpLog log(kCls, "exportPsecCSR", ctrlId);
    ZR8_GENERIC_DATA* csr = csrData ? *csrData : nullptr;
    U32 subLen = 0, csrLen = 0;
    // Both lengths are tested before anything is stamped or sent, so a refused call leaves the
    // records as they were.
    if (!genericLen(subData, subLen) || !genericLen(csr, csrLen)) return log.ret(kLocalFailure);
    // The firmware's answer begins with a reference, which needs a descriptor to keep the later
    // two in place. It is received in this local and not passed on to the caller.
    ZR8_REF ref;
    std::memset(&ref, 0, sizeof(ref));
    Cmd c(ZR8_OPC_CTRL_PSEC_EXPORT_CSR);
    // The mask 0x03 copies mailbox bytes 0 and 1 and leaves the others as the command set them up.
    copyMbox(c.mbox(), mbox, 0x03);
    logOpcode(kCls, "exportPsecCSR", c.opcode());
    stampType(subData, ZR8_API_HEADER_TYPE_REGULAR);
    c.add(&ref, sizeof(ref), ZL8_DIR_READ);
    c.add(subData, subLen, ZL8_DIR_WRITE);
    c.add(csr, csrLen, ZL8_DIR_READ);
    return log.ret(c.send(ctrlId));
}

U32 ZorLIBFacade::importPsecCSR(U32 ctrlId, DCMD_MBOX mbox, ZR8_GENERIC_DATA* csrData) {
    OpLog log(kCls, "importPsecCSR", ctrlId);
    U32 len = 0;
    if (!genericLen(csrData, len)) return log.ret(kLocalFailure);
    stampType(csrData, ZR8_API_HEADER_TYPE_REGULAR);
    // The reference goes into w[1] here, not w[0], because bytes 0 and 1 already carry the
    // caller's arguments. The words do not overlap: w[1] is bytes 4 to 7.
    static const SimpleOp op = {"ZorLIBFacade::importPsecCSR", ZR8_OPC_CTRL_PSEC_IMPORT_CHAIN, 0x03, kRefW1};
    return log.ret(runSimple(ctrlId, op, &mbox, {{csrData, len, ZL8_DIR_WRITE}}));
}

U32 ZorLIBFacade::readSlotPsecCSR(U32 ctrlId, DCMD_MBOX mbox, ZR8_GENERIC_DATA** csrData) {
    OpLog log(kCls, "readSlotPsecCSR", ctrlId);
    ZR8_GENERIC_DATA* csr = csrData ? *csrData : nullptr;
    U32 len = 0;
    // For a read the record's header gives the room in the caller's buffer, so it has to be filled
    // in beforehand; a null record gives a length of 0.
    if (!genericLen(csr, len)) return log.ret(kLocalFailure);
    static const SimpleOp op = {"ZorLIBFacade::readSlotPsecCSR", ZR8_OPC_CTRL_PSEC_READ_SLOT_CHAIN, 0x03, kNoRef};
    return log.ret(runSimple(ctrlId, op, &mbox, {{csr, len, ZL8_DIR_READ}}));
}

U32 ZorLIBFacade::invalidateSlotPsecCSR(U32 ctrlId, DCMD_MBOX mbox) {
    OpLog log(kCls, "invalidateSlotPsecCSR", ctrlId);
    // Three argument bytes come from the caller, bytes 0 to 2, one more than for import and read.
    // The reference again goes into w[1] to stay clear of them.
    static const SimpleOp op = {"ZorLIBFacade::invalidateSlotPsecCSR", ZR8_OPC_CTRL_PSEC_INVALIDATE_SLOT, 0x07, kRefW1};
    return log.ret(runSimple(ctrlId, op, &mbox, {}));
}

U32 ZorLIBFacade::getCtrlKekHmacKeyInformation(U32 ctrlId, ZR8_KEK_HMAC_KEY_INFO** keyInfo) {
    OpLog log(kCls, "getCtrlKekHmacKeyInformation", ctrlId);
    static const SimpleOp op = {"ZorLIBFacade::getCtrlKekHmacKeyInformation", ZR8_OPC_CTRL_KEK_HMAC_INFO, kMboxNone, kNoRef};
    // The result is kept in a variable so that it can be written to the log before it is returned;
    // the record itself is the caller's.
    int st = runSimple(ctrlId, op, nullptr, {{rd(keyInfo), sizeof(ZR8_KEK_HMAC_KEY_INFO), ZL8_DIR_READ}});
    DEBUG_LOG(EVERYTHING, "ZorLIBFacade::getCtrlKekHmacKeyInformation - ZL return code:0x%x", static_cast<U32>(st));
    return log.ret(st);
}

U32 ZorLIBFacade::setKekHmacRekey(U32 ctrlId) {
    OpLog log(kCls, "setKekHmacRekey", ctrlId);
    static const SimpleOp op = {"ZorLIBFacade::setKekHmacRekey", ZR8_OPC_CTRL_KEK_HMAC_REKEY, kMboxNone, kRefW0};
    return log.ret(runSimple(ctrlId, op, nullptr, {}));
}

U32 ZorLIBFacade::getCtrlDebugPortInformation(U32 ctrlId, ZR8_DEBUG_STATE_INFO** debugState,
                                              ZR8_HW_DEBUG_PORT_INFO** debugPort, ZR8_DEBUG_STATE_INFO** debugStatePop,
                                              ZR8_HW_DEBUG_PORT_INFO** debugPortPop) {
    OpLog log(kCls, "getCtrlDebugPortInformation", ctrlId);
    static const SimpleOp op = {"ZorLIBFacade::getCtrlDebugPortInformation", ZR8_OPC_CTRL_DEBUG_PORT_INFO, kMboxNone, kNoRef};
    // The four answers are two pairs of a debug-state and a port record: first the values, then
    // the records telling which fields are populated. Types alternate, so the compiler would not
    // catch the pairs being exchanged.
    int st = runSimple(ctrlId, op, nullptr,
                       {{rd(debugState), sizeof(ZR8_DEBUG_STATE_INFO), ZL8_DIR_READ},
                        {rd(debugPort), sizeof(ZR8_HW_DEBUG_PORT_INFO), ZL8_DIR_READ},
                        {rd(debugStatePop), sizeof(ZR8_DEBUG_STATE_INFO), ZL8_DIR_READ},
                        {rd(debugPortPop), sizeof(ZR8_HW_DEBUG_PORT_INFO), ZL8_DIR_READ}});
    DEBUG_LOG(EVERYTHING, "ZorLIBFacade::getCtrlDebugPortInformation - ZL return code:0x%x", static_cast<U32>(st));
    return log.ret(st);
}

U32 ZorLIBFacade::setFactoryRepurpose(U32 ctrlId) {
    OpLog log(kCls, "setFactoryRepurpose", ctrlId);
    static const SimpleOp op = {"ZorLIBFacade::setFactoryRepurpose", ZR8_OPC_CTRL_FACTORY_REPURPOSE, kMboxNone, kRefW0};
    return log.ret(runSimple(ctrlId, op, nullptr, {}));
}

namespace {
// Common part of the SAS and PCIe setters. It reads a fresh controller reference, puts it into the
// mailbox and writes the caller's array; the opcode alone decides which kind of link is meant. If
// the reference cannot be read, nothing is sent and that status is returned.
int setLinkSpeeds(int ctrlId, const char* name, U32 opcode, void* arr) {
    U32 ref = 0;
    int st = readCtrlRef(static_cast<U32>(ctrlId), ref);
    if (st != 0) return st;
    Cmd c(opcode);
    c.mbox().w[0] = ref;
    DEBUG_LOG(INFO, "ZorLIBFacade::%s DCMD OpCode: 0x%X", name, opcode);
    // Header plus one element per phy or lane; SAS and PCIe elements are alike in size.
    static_assert(sizeof(ZR8_SAS_LINK_SPEED_CONTROL) == sizeof(ZR8_PCIE_LINK_SPEED_CONTROL), "link speed rows");
    // The element size of the SAS type is used for both kinds, which the assertion above makes
    // valid. The count is taken from the array's header: with 8 entries the length covers the
    // header and 8 elements.
    const U32 len = static_cast<U32>(zrArrayBufferBytes(arrayAvail(arr), sizeof(ZR8_SAS_LINK_SPEED_CONTROL)));
    stampType(arr, ZR8_API_HEADER_TYPE_ARRAY);
    c.add(arr, len, ZL8_DIR_WRITE);
    return c.send(static_cast<U32>(ctrlId));
}
}  // namespace

// The mailbox argument is accepted but not used, since setLinkSpeeds fills in the only word it
// sends, the controller reference.
int ZorLIBFacade::setSASPhyLinkspeedControl(int ctrlId, DCMD_MBOX, ZR8_SAS_LINK_SPEED_CONTROL_ARRAY* arr) {
    OpLog log(kCls, "setSASPhyLinkspeedControl", ctrlId);
    return log.ret(setLinkSpeeds(ctrlId, "setSASPhyLinkspeedControl", ZR8_OPC_SAS_SET_LINK_SPEED, arr));
}

int ZorLIBFacade::setPCIeLanespeedControl(int ctrlId, DCMD_MBOX, ZR8_PCIE_LINK_SPEED_CONTROL_ARRAY* arr) {
    OpLog log(kCls, "setPCIeLanespeedControl", ctrlId);
    // The array is passed on without its type, so the opcode given here must be the PCIe one;
    // nothing in setLinkSpeeds could tell that the two do not belong together.
    return log.ret(setLinkSpeeds(ctrlId, "setPCIeLanespeedControl", ZR8_OPC_PCIE_SET_LINK_SPEED, arr));
}
