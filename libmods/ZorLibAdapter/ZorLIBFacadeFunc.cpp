// Controller functions (properties, drive and virtual-drive maps, profiles)
// and drive performance monitoring.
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

// A map read is repeated only when an answer did not fit and the first
// array holds elements.
bool mapAgain(Cmd& c, Slot* s, int) {
    if (c.fitted()) return false;
    DEBUG_LOG(EVERYTHING, "ZorLIBFacade::getControllerFuncMapInfo - mapCount:%u refArrCount=%u",
              static_cast<U32>(arrayAvail(s[0].buf)), static_cast<U32>(arrayAvail(s[1].buf)));
    return arrayAvail(s[0].buf) != 0;
}

int readFuncMap(U32 ctrlId, const char* name, U32 opcode, U8 ctrlFuncID, void** first, void** second) {
    void* t0 = nullptr;
    void* t1 = nullptr;
    Slot s[2] = {alloc(first ? first : &t0), alloc(second ? second : &t1)};
    Cmd c(opcode);
    c.mbox().s[0] = ctrlFuncID;
    DEBUG_LOG(INFO, "ZorLIBFacade::%s DCMD OpCode: 0x%X mbox.s[0]=%u", name, opcode, static_cast<U32>(ctrlFuncID));
    int st = readArrays(ctrlId, c, s, 2, nullptr, mapAgain);
    release(t0);
    release(t1);
    return st;
}
}  // namespace

U32 ZorLIBFacade::getControllerFuncProperties(U32 ctrlId, DCMD_MBOX mbox, ZR8_CTRL_FUNC_PROPERTIES** funcProp,
                                              ZR8_CTRL_FUNC_PROPERTIES** populatedFuncProp,
                                              ZR8_CTRL_FUNC_PROPERTIES** modifiableFuncProp) {
    OpLog log(kCls, "getControllerFuncProperties", ctrlId);
    static const SimpleOp op = {"ZorLIBFacade::getControllerFuncProperties", ZR8_OPC_FUNC_PROPS, kMboxS0, kNoRef};
    return log.ret(runSimple(ctrlId, op, &mbox,
                             {{rd(funcProp), sizeof(ZR8_CTRL_FUNC_PROPERTIES), ZL8_DIR_READ},
                              {rd(populatedFuncProp), sizeof(ZR8_CTRL_FUNC_PROPERTIES), ZL8_DIR_READ},
                              {rd(modifiableFuncProp), sizeof(ZR8_CTRL_FUNC_PROPERTIES), ZL8_DIR_READ}}));
}

U32 ZorLIBFacade::setControllerFuncProperties(U32 ctrlId, DCMD_MBOX mbox, ZR8_CTRL_FUNC_PROPERTIES* zrCtrlFuncProperties) {
    OpLog log(kCls, "setControllerFuncProperties", ctrlId);
    static const SimpleOp op = {"ZorLIBFacade::setControllerFuncProperties", ZR8_OPC_FUNC_SET_PROPS, kMboxW0, kNoRef};
    return log.ret(runSimple(ctrlId, op, &mbox, {{zrCtrlFuncProperties, sizeof(ZR8_CTRL_FUNC_PROPERTIES), ZL8_DIR_WRITE}}));
}

U32 ZorLIBFacade::getControllerFuncPDMapInfo(U32 ctrlId, U8 ctrlFuncID, ZR8_CTRL_FUNC_PD_AU_MAP_ARRAY** pdFuncMapArray,
                                             ZR8_PD_AU_REF_ARRAY** auRefArray) {
    OpLog log(kCls, "getControllerFuncPDMapInfo", ctrlId);
    return log.ret(readFuncMap(ctrlId, "getControllerFuncPDMapInfo", ZR8_OPC_FUNC_PD_MAP, ctrlFuncID,
                               reinterpret_cast<void**>(pdFuncMapArray), reinterpret_cast<void**>(auRefArray)));
}

U32 ZorLIBFacade::getControllerFuncLDMapInfo(U32 ctrlId, U8 ctrlFuncID, ZR8_CTRL_FUNC_LD_MAP_ARRAY** ldFuncMapArray,
                                             ZR8_REF_ARRAY** auRefArray) {
    OpLog log(kCls, "getControllerFuncLDMapInfo", ctrlId);
    return log.ret(readFuncMap(ctrlId, "getControllerFuncLDMapInfo", ZR8_OPC_FUNC_LD_MAP, ctrlFuncID,
                               reinterpret_cast<void**>(ldFuncMapArray), reinterpret_cast<void**>(auRefArray)));
}

U32 ZorLIBFacade::setControllerFuncPDMap(U32 ctrlId, DCMD_MBOX mbox, ZR8_PD_AU_REF_ARRAY* zrPdFuncRefArr) {
    OpLog log(kCls, "setControllerFuncPDMap", ctrlId);
    Cmd c(ZR8_OPC_FUNC_SET_PD_MAP);
    copyMbox(c.mbox(), mbox, kMboxW0W1);
    DEBUG_LOG(INFO, "ZorLIBFacade::setControllerFuncPDMap DCMD OpCode: 0x%X mbox.w[1]=%u", c.opcode(), c.mbox().w[1]);
    stampType(zrPdFuncRefArr, ZR8_API_HEADER_TYPE_ARRAY);
    c.add(zrPdFuncRefArr, static_cast<U32>(zrArrayBufferBytes(arrayAvail(zrPdFuncRefArr), sizeof(ZR8_PD_AU_REF))),
          ZL8_DIR_WRITE);
    return log.ret(c.send(ctrlId));
}

U32 ZorLIBFacade::setControllerFuncLDMap(U32 ctrlId, DCMD_MBOX mbox, ZR8_REF_ARRAY* zrLdRefArr) {
    OpLog log(kCls, "setControllerFuncLDMap", ctrlId);
    Cmd c(ZR8_OPC_FUNC_SET_LD_MAP);
    copyMbox(c.mbox(), mbox, kMboxW0W1);
    DEBUG_LOG(INFO, "ZorLIBFacade::setControllerFuncLDMap DCMD OpCode: 0x%X mbox.w[1]=%u", c.opcode(), c.mbox().w[1]);
    stampType(zrLdRefArr, ZR8_API_HEADER_TYPE_ARRAY);
    c.add(zrLdRefArr, refArrayBytes(zrLdRefArr), ZL8_DIR_WRITE);
    return log.ret(c.send(ctrlId));
}

U32 ZorLIBFacade::getControllerFuncProfileInfo(U32 ctrlId, ZR8_CTRL_FUNC_PROFILE_INFO_ARRAY** zrProfileArr) {
    OpLog log(kCls, "getControllerFuncProfileInfo", ctrlId);
    static const SimpleOp op = {"ZorLIBFacade::getControllerFuncProfileInfo", ZR8_OPC_FUNC_PROFILES, kMboxNone, kNoRef};
    return log.ret(readSimpleArray(ctrlId, op, nullptr, {}, reinterpret_cast<void**>(zrProfileArr),
                                   ArrayRead::FirstGuess));
}

U32 ZorLIBFacade::setControllerFuncProfileInfo(U32 ctrlId, U8 profileID, bool optForce) {
    DEBUG_LOG(INFO, "ZorLIBFacade::setControllerFuncProfileInfo - Entering ctrlId=%u profileID=%u optForce=%d", ctrlId,
              static_cast<U32>(profileID), optForce ? 1 : 0);
    U32 ref = 0;
    int st = readCtrlRef(ctrlId, ref);
    if (st != 0) return st;
    Cmd c(ZR8_OPC_FUNC_SELECT_PROFILE);
    c.mbox().w[0] = ref;
    c.mbox().b[4] = profileID;
    c.mbox().b[5] = optForce ? 1 : 0;
    DEBUG_LOG(INFO, "ZorLIBFacade::setControllerFuncProfileInfo DCMD OpCode: 0x%X w[0]=0x%X w[1]=0x%X", c.opcode(),
              c.mbox().w[0], c.mbox().w[1]);
    st = c.send(ctrlId);
    DEBUG_LOG(INFO, "ZorLIBFacade::setControllerFuncProfileInfo Exiting with retCode:0x%x", static_cast<U32>(st));
    return st;
}

// ---- drive performance monitoring ----

U32 ZorLIBFacade::getDPMStatus(U32 ctrlId, ZR8_DPM_STATUS** dpmStatus, ZR8_BITMAP** ongoingDpmPdMap,
                               ZR8_BITMAP** completedDpmPdMap, ZR8_BITMAP** pendingDpmPdMap, ZR8_BITMAP** failedDpmPdMap) {
    OpLog log(kCls, "getDPMStatus", ctrlId);
    ZR8_BITMAP** maps[4] = {ongoingDpmPdMap, completedDpmPdMap, pendingDpmPdMap, failedDpmPdMap};
    U8* status = allocZeroed(sizeof(ZR8_DPM_STATUS));
    U8* bm[4];
    for (U8*& b : bm) b = allocZeroed(kFirstGuess);
    auto storeAll = [&]() {
        // The status record is the caller's in every outcome.
        if (dpmStatus) {
            *dpmStatus = reinterpret_cast<ZR8_DPM_STATUS*>(status);
        }
        for (int i = 0; i < 4; ++i) {
            if (maps[i]) *maps[i] = reinterpret_cast<ZR8_BITMAP*>(bm[i]);
        }
    };
    auto fail = [&](int st) {
        for (int i = 0; i < 4; ++i) {
            release(bm[i]);
            if (maps[i]) *maps[i] = nullptr;
        }
        if (!dpmStatus) release(status);
        return st;
    };
    auto finish = [&]() {
        if (!dpmStatus) release(status);
        for (int i = 0; i < 4; ++i) {
            if (!maps[i]) release(bm[i]);
        }
        return 0;
    };
    storeAll();
    Cmd c(ZR8_OPC_DPM_STATUS);
    logOpcode(kCls, "getDPMStatus", c.opcode());
    c.add(status, sizeof(ZR8_DPM_STATUS), ZL8_DIR_READ);
    for (U8* b : bm) c.add(b, kFirstGuess, ZL8_DIR_READ, kBitmapFixedBytes);
    int st = c.send(ctrlId);
    if (st != 0) return log.ret(fail(st));
    U16 bits[4];
    U32 size[4];
    bool allZero = true, fit = true;
    for (int i = 0; i < 4; ++i) {
        bits[i] = bitmapBits(bm[i]);
        size[i] = bitmapBytes(bits[i]);
        if (bits[i] != 0) allZero = false;
        if (size[i] > kFirstGuess) fit = false;
    }
    DEBUG_LOG(EVERYTHING, "ZorLIBFacade::getDPMStatus - numOfValidOngPdBits:%u", static_cast<U32>(bits[0]));
    DEBUG_LOG(EVERYTHING, "ZorLIBFacade::getDPMStatus - numOfValidCompPdBits:%u", static_cast<U32>(bits[1]));
    DEBUG_LOG(EVERYTHING, "ZorLIBFacade::getDPMStatus - numOfValidPendPdBits:%u", static_cast<U32>(bits[2]));
    DEBUG_LOG(EVERYTHING, "ZorLIBFacade::getDPMStatus - numOfValidFailPdBits:%u", static_cast<U32>(bits[3]));
    if (allZero) return log.ret(finish());
    static const char* const kTitles[4] = {
        "ZorLIBFacade::getDPMStatus - ongoingDpmPdMap :  ", "ZorLIBFacade::getDPMStatus - CompletedPdMap :  ",
        "ZorLIBFacade::getDPMStatus - PendingDpmPdMap :  ", "ZorLIBFacade::getDPMStatus - failedDpmPdMap : "};
    for (int i = 0; i < 4; ++i) {
        DEBUG_LOG(EVERYTHING, "ZorLIBFacade::getDPMStatus - bitmapSize[%d] :%u", i, size[i]);
        DEBUG_LOG(INFO, "%s", kTitles[i]);
        DEBUG_LOG_HEXDUMP(INFO, bm[i], static_cast<int>(size[i] < kFirstGuess ? size[i] : kFirstGuess));
    }
    if (fit) return log.ret(finish());
    DEBUG_LOG(INFO, "ZorLIBFacade::getDPMStatus bufferlength was not enough, Fire\t again ");
    release(status);
    for (U8*& b : bm) release(b);
    status = allocZeroed(sizeof(ZR8_DPM_STATUS));
    for (int i = 0; i < 4; ++i) bm[i] = allocZeroed(size[i]);
    storeAll();
    c.refresh(false);
    c.clearPayloads();
    c.add(status, sizeof(ZR8_DPM_STATUS), ZL8_DIR_READ);
    for (int i = 0; i < 4; ++i) c.add(bm[i], size[i], ZL8_DIR_READ, kBitmapFixedBytes);
    st = c.send(ctrlId);
    DEBUG_LOG(EVERYTHING, "ZorLIBFacade::getDPMStatus - return code:0x%x", static_cast<U32>(st));
    if (st != 0) return log.ret(fail(st));
    return log.ret(finish());
}

U32 ZorLIBFacade::getDPMProperties(U32 ctrlId, ZR8_DPM_PROPERTIES** dpmProp, ZR8_DPM_PROPERTIES** populatedDpmProp,
                                   ZR8_DPM_PROPERTIES** modifiableDpmProp, ZR8_DPM_HISTOGRAM_BIN_ARRAY** histBinArray) {
    OpLog log(kCls, "getDPMProperties", ctrlId);
    void** outs[4] = {reinterpret_cast<void**>(dpmProp), reinterpret_cast<void**>(populatedDpmProp),
                      reinterpret_cast<void**>(modifiableDpmProp), reinterpret_cast<void**>(histBinArray)};
    U32 len[4] = {sizeof(ZR8_DPM_PROPERTIES), sizeof(ZR8_DPM_PROPERTIES), sizeof(ZR8_DPM_PROPERTIES), kFirstGuess};
    U8* work[4];
    for (int i = 0; i < 4; ++i) work[i] = allocZeroed(len[i]);
    auto storeOrRelease = [&](U8** b) {
        for (int i = 0; i < 4; ++i) {
            if (outs[i]) {
                *outs[i] = b[i];
            } else {
                release(b[i]);
            }
        }
    };
    Cmd c(ZR8_OPC_DPM_PROPS);
    logOpcode(kCls, "getDPMProperties", c.opcode());
    for (int i = 0; i < 4; ++i) c.add(work[i], len[i], ZL8_DIR_READ);
    int st = c.send(ctrlId);
    DEBUG_LOG(EVERYTHING, "ZorLIBFacade::getDPMProperties - tmpHistBinArray->arrayHeader.availableNumberOfElements:%u",
              static_cast<U32>(arrayAvail(work[3])));
    if (st != 0) {
        for (U8* w : work) release(w);
        return log.ret(st);
    }
    const bool fit = c.fitted();
    DEBUG_LOG(INFO, "ZorLIBFacade::getDPMProperties Exiting with isBufferLengthEnough:%d, retCode : %d\n", fit ? 1 : 0, st);
    if (fit) {
        storeOrRelease(work);
        return log.ret(0);
    }
    size_t hist = 0;
    if (!exactArrayBytes(work[3], hist)) {
        for (U8* w : work) release(w);
        return log.ret(kLocalFailure);
    }
    DEBUG_LOG(EVERYTHING, "ZorLIBFacade::getDPMProperties - histArrCount:%u", static_cast<U32>(arrayAvail(work[3])));
    DEBUG_LOG(EVERYTHING, "ZorLIBFacade::getDPMProperties - histArrSize:%u", static_cast<U32>(hist));
    U8* fresh[4];
    U32 flen[4] = {sizeof(ZR8_DPM_PROPERTIES), sizeof(ZR8_DPM_PROPERTIES), sizeof(ZR8_DPM_PROPERTIES),
                   static_cast<U32>(hist)};
    for (int i = 0; i < 4; ++i) fresh[i] = allocZeroed(flen[i]);
    c.refresh();
    c.clearPayloads();
    for (int i = 0; i < 4; ++i) c.add(fresh[i], flen[i], ZL8_DIR_READ);
    st = c.send(ctrlId);
    DEBUG_LOG(INFO, "ZorLIBFacade::getDPMProperties - histBinArray : %u ", static_cast<U32>(arrayAvail(fresh[3])));
    DEBUG_LOG_HEXDUMP(INFO, fresh[3], static_cast<int>(flen[3]));
    for (U8* w : work) release(w);
    // The second-read buffers are the caller's whatever the status.
    storeOrRelease(fresh);
    return log.ret(st);
}

U32 ZorLIBFacade::setDPMProperties(U32 ctrlId, ZR8_DPM_PROPERTIES* dpmProperties) {
    OpLog log(kCls, "setDPMProperties", ctrlId);
    stampRecord(dpmProperties, sizeof(ZR8_DPM_PROPERTIES));
    static const SimpleOp op = {"ZorLIBFacade::setDPMProperties", ZR8_OPC_DPM_SET_PROPS, kMboxNone, kNoRef};
    return log.ret(runSimple(ctrlId, op, nullptr, {{dpmProperties, sizeof(ZR8_DPM_PROPERTIES), ZL8_DIR_WRITE}}));
}

U32 ZorLIBFacade::getDpmData(U32 ctrlId, DCMD_MBOX mbox, ZR8_DPM_DATA_ARRAY** dpmDataArr,
                             ZR8_GENERIC_DATA_ARRAY** genDataArr, ZR8_GENERIC_BIGNUMBER_ARRAY** histGenArr,
                             ZR8_DPM_RUNAVG** runAvg, ZR8_DPM_TOTALS** dpmTotal) {
    OpLog log(kCls, "getDpmData", ctrlId);
    void** outs[5] = {reinterpret_cast<void**>(dpmDataArr), reinterpret_cast<void**>(genDataArr),
                      reinterpret_cast<void**>(histGenArr), reinterpret_cast<void**>(runAvg),
                      reinterpret_cast<void**>(dpmTotal)};
    U32 len[5] = {kFirstGuess, kFirstGuess, kFirstGuess, sizeof(ZR8_DPM_RUNAVG), sizeof(ZR8_DPM_TOTALS)};
    U8* work[5];
    for (int i = 0; i < 5; ++i) work[i] = allocZeroed(len[i]);
    Cmd c(ZR8_OPC_DPM_DATA);
    copyMbox(c.mbox(), mbox, kMboxW0);
    DEBUG_LOG(EVERYTHING, "ZorLIBFacade::getDpmData - dcmdPassthru->mbox.w[0]:%u", c.mbox().w[0]);
    logOpcode(kCls, "getDpmData", c.opcode());
    for (int i = 0; i < 5; ++i) c.add(work[i], len[i], ZL8_DIR_READ);
    int st = c.send(ctrlId);
    if (st != 0) {
        for (U8* w : work) release(w);
        return log.ret(st);
    }
    size_t exact[3] = {};
    bool bounded = true;
    for (int i = 0; i < 3; ++i) bounded = exactArrayBytes(work[i], exact[i]) && bounded;
    DEBUG_LOG(EVERYTHING, "ZorLIBFacade::getDpmData - dpmDataArrCount:%u", static_cast<U32>(arrayAvail(work[0])));
    DEBUG_LOG(EVERYTHING, "ZorLIBFacade::getDpmData - genDataArrCount:%u", static_cast<U32>(arrayAvail(work[1])));
    DEBUG_LOG(EVERYTHING, "ZorLIBFacade::getDpmData - histArrCount:%u", static_cast<U32>(arrayAvail(work[2])));
    auto storeOrRelease = [&](U8** b) {
        for (int i = 0; i < 5; ++i) {
            if (outs[i]) {
                *outs[i] = b[i];
            } else {
                release(b[i]);
            }
        }
    };
    if (c.fitted()) {
        storeOrRelease(work);
        return log.ret(0);
    }
    if (!bounded) {
        for (U8* w : work) release(w);
        return log.ret(kLocalFailure);
    }
    U8* fresh[5] = {allocZeroed(exact[0]), allocZeroed(exact[1]), allocZeroed(exact[2]), work[3], work[4]};
    const U32 flen[5] = {static_cast<U32>(exact[0]), static_cast<U32>(exact[1]), static_cast<U32>(exact[2]),
                            sizeof(ZR8_DPM_RUNAVG),       sizeof(ZR8_DPM_TOTALS)};
    c.refresh();
    c.clearPayloads();
    for (int i = 0; i < 5; ++i) c.add(fresh[i], flen[i], ZL8_DIR_READ);
    st = c.send(ctrlId);
    DEBUG_LOG(EVERYTHING, "ZorLIBFacade::getDpmData - second read return code:0x%x", static_cast<U32>(st));
    for (int i = 0; i < 3; ++i) release(work[i]);
    if (st != 0) {
        for (U8* f : fresh) release(f);
        return log.ret(st);
    }
    storeOrRelease(fresh);
    return log.ret(0);
}

U32 ZorLIBFacade::startDPM(U32 ctrlId, DCMD_MBOX mbox, ZR8_REF_ARRAY* zrArrRef) {
    OpLog log(kCls, "startDPM", ctrlId);
    Cmd c(ZR8_OPC_DPM_START);
    copyMbox(c.mbox(), mbox, 0x0F);
    const U32 len = zrArrRef ? refArrayBytes(zrArrRef) : 0;
    DEBUG_LOG(EVERYTHING, "ZorLIBFacade::startDPM - numDrives:%u Array size:%u",
              static_cast<U32>(arrayAvail(zrArrRef)), len);
    logOpcode(kCls, "startDPM", c.opcode());
    DEBUG_LOG(INFO, "ZorLIBFacade::startDPM dcmdPassthru->mbox.s[0] : %u, dcmdPassthru->mbox.s[1] : %u",
              static_cast<U32>(c.mbox().s[0]), static_cast<U32>(c.mbox().s[1]));
    stampType(zrArrRef, ZR8_API_HEADER_TYPE_ARRAY);
    c.add(zrArrRef, len, ZL8_DIR_WRITE);
    return log.ret(c.send(ctrlId));
}

U32 ZorLIBFacade::stopDPM(U32 ctrlId) {
    OpLog log(kCls, "stopDPM", ctrlId);
    static const SimpleOp op = {"ZorLIBFacade::stopDPM", ZR8_OPC_DPM_STOP, kMboxNone, kNoRef};
    return log.ret(runSimple(ctrlId, op, nullptr, {}));
}

U32 ZorLIBFacade::deleteDPM(U32 ctrlId) {
    OpLog log(kCls, "deleteDPM", ctrlId);
    static const SimpleOp op = {"ZorLIBFacade::deleteDPM", ZR8_OPC_DPM_DELETE_DATA, kMboxNone, kNoRef};
    return log.ret(runSimple(ctrlId, op, nullptr, {}));
}
