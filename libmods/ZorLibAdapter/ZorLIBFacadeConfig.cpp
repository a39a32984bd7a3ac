// RAID configuration: reading the configuration and the virtual drives, and
// changing the configuration (new virtual drives, deletion, hot spares,
// foreign configurations, pinned cache, array resize, missing-drive
// replacement, capacity expansion).
#include <cstring>

#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacadeCmd.h"
#include "wire/ArrayWalk.h"
#include "wire/Opcodes.h"

using namespace zla;

namespace {

const char kCls[] = "ZorLIBFacadeZR";

// The eleven answers of a configuration read, in descriptor order, with the
// size of their one-element first guess.
constexpr int kCfgAnswers = 11;
// The order here is the descriptor order of the firmware request and has to match the outs table
// in getConfigInfo, since the loops pair a buffer, its length and its destination by index alone.
// Each entry is the size of an array type declared with one element, so the first read can hold a
// header and one record of each kind.
constexpr U32 kCfgFirstGuess[kCfgAnswers] = {sizeof(ZR8_ZRARRAY_ARRAY),
                                             sizeof(ZR8_ZRARRAY_PD_MAP_ARRAY),
                                             sizeof(ZR8_LD_INFO_ARRAY),
                                             sizeof(ZR8_LD_PROPERTIES_ARRAY),
                                             sizeof(ZR8_LD_PARAMETERS_ARRAY),
                                             sizeof(ZR8_SPAN_ARRAY),
                                             sizeof(ZR8_SPARE_ARRAY),
                                             sizeof(ZR8_SPARE_ZRARRAY_MAP_ARRAY),
                                             sizeof(ZR8_ZRARRAY_PD_AU_MAP_ARRAY),
                                             sizeof(ZR8_SPARE_AU_ZRARRAY_MAP_ARRAY),
                                             sizeof(ZR8_GENERIC_DATA_ARRAY)};
// Positions in kCfgFirstGuess, AnswerSet and the outs table. They have to move together with those
// tables: a new entry put in front of the spares would turn index 6 into another array, and the
// test for a second read would look at the wrong count.
constexpr int kCfgLd = 2;     // LD information
constexpr int kCfgSpare = 6;  // spares
constexpr int kCfgVpd = 10;   // virtual-drive product data

constexpr U32 kOpConfigRead = ZR8_OPC_CFG_INFO;
constexpr U32 kOpForeignRead = ZR8_OPC_CFG_FOREIGN_INFO;

// Eleven answer buffers and their lengths for one pass of getConfigInfo. There is no destructor,
// so each way out of that method has to hand a buffer to the caller or release it. Pointers start
// as null, which lets a half-filled set be released.
struct AnswerSet {
    U8* buf[kCfgAnswers] = {};
    U32 len[kCfgAnswers] = {};
    // Releases whatever the set holds. Entries not yet allocated are null and go through release
    // as well, so release has to accept null. Setting the pointers back to null keeps a second
    // call from releasing the same buffer twice.
    void releaseAll() {
        for (int i = 0; i < kCfgAnswers; ++i) {
            release(buf[i]);
            buf[i] = nullptr;
        }
    }
};

// Adds the configuration payloads: ten answers at 2-11, then the product data
// (own) or an empty read and the caller's bitmap (foreign).
void addConfigPayloads(Cmd& c, AnswerSet& a, bool isForeign, void* bitmap, U32 bitmapLen, bool withBitmap) {
    // Stops before kCfgVpd, so entries 0 to 9 travel the same way for own and foreign
    // configurations; only what follows them differs.
    for (int i = 0; i < kCfgVpd; ++i) c.add(a.buf[i], a.len[i], ZL8_DIR_READ);
    // An own read ends with twelve descriptors: ten arrays, the product data and an empty one. A
    // foreign read puts the empty descriptor where the product data would be, so the product-data
    // buffer gets no answer and stays as allocated. It then has twelve descriptors with the bitmap
    // and eleven without.
    if (!isForeign) {
        c.add(a.buf[kCfgVpd], a.len[kCfgVpd], ZL8_DIR_READ);
        c.addEmpty(ZL8_DIR_READ);
    } else {
        c.addEmpty(ZL8_DIR_READ);
        if (withBitmap) c.add(bitmap, bitmapLen, ZL8_DIR_READ);
    }
}

}  // namespace

// Reads the configuration in one or two passes: a small first read learns the counts, a second one
// uses buffers of the exact size. On success the caller owns every array whose out pointer was
// given, and the others are released here. On failure the out pointers are not written, unlike in
// getVolumeInfo, which sets them to null.
U32 ZorLIBFacadeZR::getConfigInfo(U32 ctrlId, ZR8_ZRARRAY_ARRAY** arrays, ZR8_ZRARRAY_PD_MAP_ARRAY** arrayPdMap,
                                  ZR8_LD_INFO_ARRAY** ldInfo, ZR8_LD_PROPERTIES_ARRAY** ldProps,
                                  ZR8_LD_PARAMETERS_ARRAY** ldParams, ZR8_SPAN_ARRAY** spans, ZR8_SPARE_ARRAY** spares,
                                  ZR8_SPARE_ZRARRAY_MAP_ARRAY** spareArrayMap,
                                  ZR8_ZRARRAY_PD_AU_MAP_ARRAY** arrayPdAuMap,
                                  ZR8_SPARE_AU_ZRARRAY_MAP_ARRAY** spareAuArrayMap, ZR8_GENERIC_DATA_ARRAY** ldVpd,
                                  ZR8_BITMAP_BUFFER** nonImportablePds, bool isForeign) {
    OpLog log(kCls, "getConfigInfo", ctrlId);
    // Type-erased view of the out parameters, in the order of kCfgFirstGuess, so one loop can
    // deliver or release all answers. A null entry means the caller does not want that array; it
    // is still requested, because the descriptor positions are fixed.
    void** outs[kCfgAnswers] = {reinterpret_cast<void**>(arrays),        reinterpret_cast<void**>(arrayPdMap),
                                reinterpret_cast<void**>(ldInfo),        reinterpret_cast<void**>(ldProps),
                                reinterpret_cast<void**>(ldParams),      reinterpret_cast<void**>(spans),
                                reinterpret_cast<void**>(spares),        reinterpret_cast<void**>(spareArrayMap),
                                reinterpret_cast<void**>(arrayPdAuMap),  reinterpret_cast<void**>(spareAuArrayMap),
                                reinterpret_cast<void**>(ldVpd)};
    AnswerSet first;
    for (int i = 0; i < kCfgAnswers; ++i) {
        first.len[i] = kCfgFirstGuess[i];
        first.buf[i] = allocZeroed(first.len[i]);
    }
    // The foreign read fills the caller's non-importable-drive bitmap with the
    // length the caller announced in its header; the header field goes back
    // to 0 before sending.
    void* bitmap = nullptr;
    U32 bitmapLen = 0;
    // Only a foreign read with a bitmap supplied gets past this test. Otherwise the bitmap stays
    // null with length 0, and for a foreign read that pair still goes out as the twelfth
    // descriptor of the first pass.
    if (isForeign && nonImportablePds && *nonImportablePds) {
        bitmap = *nonImportablePds;
        bitmapLen = (*nonImportablePds)->header.availableSizeInBytes;
        (*nonImportablePds)->header.availableSizeInBytes = 0;
    }
    const U32 opcode = isForeign ? kOpForeignRead : kOpConfigRead;
    Cmd c(opcode);
    logOpcode(kCls, "getConfigInfo", opcode);
    addConfigPayloads(c, first, isForeign, bitmap, bitmapLen, true);
    int st = c.send(ctrlId);
    if (st != 0) {
        first.releaseAll();
        return log.ret(st);
    }
    // A second read is needed when a virtual drive or a spare exists, and
    // whenever any answer holds more elements than the first guess placed.
    bool again = arrayAvail(first.buf[kCfgLd]) != 0 || arrayAvail(first.buf[kCfgSpare]) != 0;
    // Looks for the first array that reports more elements than it received. With room for one
    // record, an array reporting 3 available and 1 placed asks for another read. The loop is
    // skipped when a virtual drive or spare has already decided the matter.
    for (int i = 0; i < kCfgAnswers && !again; ++i) {
        if (arrayAvail(first.buf[i]) > arrayPlaced(first.buf[i])) again = true;
    }
    // Nothing was cut short, so the first buffers themselves become the answer. Ownership passes
    // to the caller for each array asked for, and the rest are released at once.
    if (!again) {
        for (int i = 0; i < kCfgAnswers; ++i) {
            if (outs[i]) {
                *outs[i] = first.buf[i];
            } else {
                release(first.buf[i]);
            }
        }
        return log.ret(0);
    }
    AnswerSet exact;
    // Sizes each exact buffer from the counts in the first answer, so the first set must stay
    // alive through this loop. If a size cannot be computed at entry 4, entries 0 to 3 of exact
    // are allocated and the later ones are null; releaseAll copes with both.
    for (int i = 0; i < kCfgAnswers; ++i) {
        size_t n = 0;
        if (!exactArrayBytes(first.buf[i], n)) {
            exact.releaseAll();
            first.releaseAll();
            return log.ret(kLocalFailure);
        }
        exact.len[i] = static_cast<U32>(n);
        exact.buf[i] = allocZeroed(n);
    }
    DEBUG_LOG(EVERYTHING, "ZorLIBFacadeZR::getConfigInfo - ldCount:%u spareCount:%u, reading again",
              static_cast<U32>(arrayAvail(first.buf[kCfgLd])), static_cast<U32>(arrayAvail(first.buf[kCfgSpare])));
    // The same command object is sent again. Its descriptors still point into the first set, so
    // they are cleared before the exact buffers are added; otherwise the request would carry both
    // sets and the positions would be wrong.
    c.refresh();
    c.clearPayloads();
    // The second foreign pass leaves the bitmap out. The caller's bitmap keeps what the first pass
    // wrote, and its header length, already set to 0, is not used again.
    addConfigPayloads(c, exact, isForeign, nullptr, 0, false);
    st = c.send(ctrlId);
    // The sizes now live in exact.len, so the first set can go whatever the outcome. This has to
    // stay below the log line above, which still reads its counts.
    first.releaseAll();
    if (st != 0) {
        exact.releaseAll();
        return log.ret(st);
    }
    for (int i = 0; i < kCfgAnswers; ++i) {
        if (outs[i]) {
            *outs[i] = exact.buf[i];
        } else {
            release(exact.buf[i]);
        }
    }
    return log.ret(0);
}

// A narrower form of getConfigInfo that sends the same opcodes but fetches just the three
// virtual-drive arrays. It always reads twice when a virtual drive exists, even if a single one
// would have fitted the first buffers. A failed read leaves the out pointers unwritten.
U32 ZorLIBFacadeZR::getVDConfigInfo(U32 ctrlId, ZR8_LD_INFO_ARRAY** ldInfo, ZR8_LD_PROPERTIES_ARRAY** ldProps,
                                    ZR8_LD_PARAMETERS_ARRAY** ldParams, bool isForeign) {
    OpLog log(kCls, "getVDConfigInfo", ctrlId);
    const U32 opcode = isForeign ? kOpForeignRead : kOpConfigRead;
    U32 len[3] = {sizeof(ZR8_LD_INFO_ARRAY), sizeof(ZR8_LD_PROPERTIES_ARRAY), sizeof(ZR8_LD_PARAMETERS_ARRAY)};
    U8* buf[3];
    for (int i = 0; i < 3; ++i) buf[i] = allocZeroed(len[i]);
    Cmd c(opcode);
    logOpcode(kCls, "getVDConfigInfo", opcode);
    // Two empty descriptors stand in for the arrays and the drive map, which come first in the
    // answer. They keep the virtual-drive information at the third position, matching index kCfgLd
    // of the full read; without them the firmware's answers would land in buffers of the wrong
    // type.
    c.addEmpty(ZL8_DIR_READ);
    c.addEmpty(ZL8_DIR_READ);
    for (int i = 0; i < 3; ++i) c.add(buf[i], len[i], ZL8_DIR_READ);
    int st = c.send(ctrlId);
    if (st != 0) {
        for (U8* b : buf) release(b);
        return log.ret(st);
    }
    // With no virtual drives only ldInfo is delivered, holding an array with a count of 0. The
    // pointers behind ldProps and ldParams are not written on this path, so a caller should set
    // them beforehand and check the count in ldInfo before using them.
    if (arrayAvail(buf[0]) == 0) {
        if (ldInfo) {
            *ldInfo = reinterpret_cast<ZR8_LD_INFO_ARRAY*>(buf[0]);
        } else {
            release(buf[0]);
        }
        release(buf[1]);
        release(buf[2]);
        return log.ret(0);
    }
    // Null entries matter for the error path in the loop below: if the second size is refused,
    // exact[0] is allocated while exact[1] and exact[2] are still null, and all three are passed
    // to release.
    U8* exact[3] = {};
    U32 elen[3] = {};
    for (int i = 0; i < 3; ++i) {
        size_t n = 0;
        if (!exactArrayBytes(buf[i], n)) {
            for (int j = 0; j < 3; ++j) {
                release(buf[j]);
                release(exact[j]);
            }
            return log.ret(kLocalFailure);
        }
        elen[i] = static_cast<U32>(n);
        exact[i] = allocZeroed(n);
    }
    // The lengths have been copied to elen, so the small buffers are finished with before the
    // second send. From here on only the exact set needs releasing on failure.
    for (U8* b : buf) release(b);
    c.refresh();
    c.clearPayloads();
    c.addEmpty(ZL8_DIR_READ);
    c.addEmpty(ZL8_DIR_READ);
    for (int i = 0; i < 3; ++i) c.add(exact[i], elen[i], ZL8_DIR_READ);
    st = c.send(ctrlId);
    if (st != 0) {
        for (U8* b : exact) release(b);
        return log.ret(st);
    }
    void** outs[3] = {reinterpret_cast<void**>(ldInfo), reinterpret_cast<void**>(ldProps),
                      reinterpret_cast<void**>(ldParams)};
    for (int i = 0; i < 3; ++i) {
        if (outs[i]) {
            *outs[i] = exact[i];
        } else {
            release(exact[i]);
        }
    }
    return log.ret(0);
}

// Reads one virtual drive, chosen by its persistent id, into six answers. A second read follows
// when the spans, the drive map or the product data need more room. On failure every out pointer
// given is set to null, so the caller can release them without looking at the return value.
U32 ZorLIBFacadeZR::getVolumeInfo(U32 ctrlId, U16 persistentId, ZR8_LD_INFO** ldInfo, ZR8_LD_PROPERTIES** ldProps,
                                  ZR8_LD_PARAMETERS** ldParams, ZR8_SPAN_ARRAY** spans,
                                  ZR8_ZRARRAY_PD_AU_MAP_ARRAY** pdAuMap, ZR8_GENERIC_DATA** vpd) {
    OpLog log(kCls, "getVolumeInfo", ctrlId);
    constexpr U32 kOp = ZR8_OPC_LD_INFO;
    void** outs[6] = {reinterpret_cast<void**>(ldInfo), reinterpret_cast<void**>(ldProps),
                      reinterpret_cast<void**>(ldParams), reinterpret_cast<void**>(spans),
                      reinterpret_cast<void**>(pdAuMap), reinterpret_cast<void**>(vpd)};
    auto nullOuts = [&]() {
        for (void** o : outs) {
            if (o) *o = nullptr;
        }
    };
    // Three records have a fixed size and never grow. The spans and product data start with room
    // for one element, and the drive map starts with the general first-guess size because its
    // length depends on the arrays behind the volume.
    U32 len[6] = {sizeof(ZR8_LD_INFO),    sizeof(ZR8_LD_PROPERTIES), sizeof(ZR8_LD_PARAMETERS),
                  sizeof(ZR8_SPAN_ARRAY), kFirstGuess,               sizeof(ZR8_GENERIC_DATA)};
    U8* buf[6];
    for (int i = 0; i < 6; ++i) buf[i] = allocZeroed(len[i]);
    Cmd c(kOp);
    c.mbox().s[0] = persistentId;
    logOpcode(kCls, "getVolumeInfo", kOp);
    for (int i = 0; i < 6; ++i) c.add(buf[i], len[i], ZL8_DIR_READ);
    int st = c.send(ctrlId);
    if (st != 0) {
        for (U8* b : buf) release(b);
        nullOuts();
        return log.ret(st);
    }
    const U16 spanCount = arrayAvail(buf[3]);
    // The header is copied out of the byte buffer into a typed local instead of being read through
    // a cast pointer. Its availableSizeInBytes tells how much product data exists, whether or not
    // it fitted.
    ZR8_API_HEADER vpdHdr;
    std::memcpy(&vpdHdr, buf[5], sizeof(vpdHdr));
    const U32 vpdSize = vpdHdr.availableSizeInBytes;
    const bool fit = c.fitted();
    // One span and at most one byte of product data fit the one-element buffers, and the fit test
    // covers the drive map. All three have to hold: with 2 spans a second read is made whatever
    // the other two say.
    if (spanCount <= 1 && vpdSize <= 1 && fit) {
        for (int i = 0; i < 6; ++i) {
            if (outs[i]) {
                *outs[i] = buf[i];
            } else {
                release(buf[i]);
            }
        }
        return log.ret(0);
    }
    size_t spanBytes = 0, mapBytes = 0;
    // The reported size counts the data without its header, so the header is added. With the
    // 8-byte header, 256 bytes of product data need a buffer of 264. The sum is checked against
    // kMaxAnswerBytes below, before it is narrowed to 32 bits and allocated.
    const size_t vpdBytes = static_cast<size_t>(vpdSize) + sizeof(ZR8_API_HEADER);
    if (!exactArrayBytes(buf[3], spanBytes) || !exactArrayBytes(buf[4], mapBytes) || vpdBytes > kMaxAnswerBytes) {
        for (U8* b : buf) release(b);
        nullOuts();
        return log.ret(kLocalFailure);
    }
    U32 nlen[6] = {sizeof(ZR8_LD_INFO), sizeof(ZR8_LD_PROPERTIES), sizeof(ZR8_LD_PARAMETERS), static_cast<U32>(spanBytes), static_cast<U32>(mapBytes), static_cast<U32>(vpdBytes)};
    U8* nbuf[6];
    for (int i = 0; i < 6; ++i) nbuf[i] = allocZeroed(nlen[i]);
    for (U8* b : buf) release(b);
    c.refresh();
    c.clearPayloads();
    // All six answers are requested again, including the three fixed ones, so what the caller gets
    // comes from a single reply and not from a mix of two moments.
    for (int i = 0; i < 6; ++i) c.add(nbuf[i], nlen[i], ZL8_DIR_READ);
    st = c.send(ctrlId);
    if (st != 0) {
        for (U8* b : nbuf) release(b);
        nullOuts();
        return log.ret(st);
    }
    for (int i = 0; i < 6; ++i) {
        if (outs[i]) {
            *outs[i] = nbuf[i];
        } else {
            release(nbuf[i]);
        }
    }
    return log.ret(0);
}

U32 ZorLIBFacadeZR::getZrLdProperties(U32 ctrlId, DCMD_MBOX mbox, ZR8_LD_PROPERTIES** ldProps,
                                      ZR8_LD_PROPERTIES** populatedLdProps, ZR8_LD_PROPERTIES** modifiableLdProps) {
    OpLog log(kCls, "getZrLdProperties", ctrlId);
    // A SimpleOp names the call for the log, gives the opcode, says which mailbox bytes to pass on
    // and where a controller reference goes. In the byte mask bit n stands for mailbox byte n, as
    // with 0x0F in getLDSpanList for bytes 0 to 3.
    static const SimpleOp op = {"ZorLIBFacadeZR::getZrLdProperties", ZR8_OPC_LD_PROPS, kMboxS0, kNoRef};
    return log.ret(runSimple(ctrlId, op, &mbox,
                             {{ldProps ? *ldProps : nullptr, sizeof(ZR8_LD_PROPERTIES), ZL8_DIR_READ},
                              {populatedLdProps ? *populatedLdProps : nullptr, sizeof(ZR8_LD_PROPERTIES), ZL8_DIR_READ},
                              {modifiableLdProps ? *modifiableLdProps : nullptr, sizeof(ZR8_LD_PROPERTIES), ZL8_DIR_READ}}));
}

U32 ZorLIBFacadeZR::getZRLdProgress(U32 ctrlId, U32 persistentId, ZR8_LD_PROGRESS_ARRAY** ldProgress) {
    OpLog log(kCls, "getZRLdProgress", ctrlId);
    // Persistent ids are 16 bits wide in the mailbox, so the upper half of the argument is
    // dropped: 0x00010005 asks for the same drive as 5.
    const DCMD_MBOX mbox = persistentIdMbox(static_cast<U16>(persistentId & 0xFFFFu));
    static const SimpleOp op = {"ZorLIBFacadeZR::getZRLdProgress", ZR8_OPC_LD_PROGRESS, kMboxS0, kNoRef};
    return log.ret(readSimpleArray(ctrlId, op, &mbox, {}, reinterpret_cast<void**>(ldProgress), ArrayRead::Exact));
}

U32 ZorLIBFacadeZR::getLDSpanList(U32 ctrlId, DCMD_MBOX mbox, ZR8_CONFIG_SPAN** configSpan) {
    OpLog log(kCls, "getLDSpanList", ctrlId);
    // b[0] span kind, b[1], s[1] the number of drives.
    static const SimpleOp op = {"ZorLIBFacadeZR::getLDSpanList", ZR8_OPC_CFG_SPAN_LIST, 0x0F, kNoRef};
    return log.ret(runSimple(ctrlId, op, &mbox, {{configSpan ? *configSpan : nullptr, sizeof(ZR8_CONFIG_SPAN), ZL8_DIR_READ}}));
}

U32 ZorLIBFacadeZR::getOCEInformation(U32 ctrlId, DCMD_MBOX mbox, ZR8_OCE* oce, ZR8_REF_ARRAY** pdRefs) {
    OpLog log(kCls, "getOCEInformation", ctrlId);
    static const SimpleOp op = {"ZorLIBFacadeZR::getOCEInformation", ZR8_OPC_LD_OCE_INFO, kMboxS0, kNoRef};
    // The fixed ZR8_OCE record is the caller's own buffer, while the drive references come back in
    // an array of unknown length that is delivered through pdRefs.
    return log.ret(readSimpleArray(ctrlId, op, &mbox, {{oce, sizeof(ZR8_OCE), ZL8_DIR_READ}},
                                   reinterpret_cast<void**>(pdRefs), ArrayRead::FirstGuess));
}

U32 ZorLIBFacadeZR::getLdBBMLog(U32 ctrlId, DCMD_MBOX mbox, ZR8_LD_BBM_LOG** bbmLog) {
    OpLog log(kCls, "getLdBBMLog", ctrlId);
    static const SimpleOp op = {"ZorLIBFacadeZR::getLdBBMLog", ZR8_OPC_LD_BBM_LOG, kMboxS0, kNoRef};
    return log.ret(runSimple(ctrlId, op, &mbox, {{bbmLog ? *bbmLog : nullptr, sizeof(ZR8_LD_BBM_LOG), ZL8_DIR_READ}}));
}

U32 ZorLIBFacadeZR::getLdBBMLogAll(U32 ctrlId, ZR8_LD_BBM_LOG_ARRAY** bbmLogArray) {
    OpLog log(kCls, "getLdBBMLogAll", ctrlId);
    static const SimpleOp op = {"ZorLIBFacadeZR::getLdBBMLogAll", ZR8_OPC_LD_BBM_LOG_ALL, kMboxNone, kNoRef};
    return log.ret(readSimpleArray(ctrlId, op, nullptr, {}, reinterpret_cast<void**>(bbmLogArray), ArrayRead::Exact));
}

// ---- configuration changes ----

U32 ZorLIBFacadeZR::createVirtualDisk(U32 ctrlId, ZR8_ZRARRAY_ARRAY* arrays, ZR8_ZRARRAY_PD_MAP_ARRAY* arrayPdMap,
                                      ZR8_LD_INFO_ARRAY* ldInfo, ZR8_LD_PROPERTIES_ARRAY* ldProps,
                                      ZR8_LD_PARAMETERS_ARRAY* ldParams, ZR8_SPAN_ARRAY* spans,
                                      ZR8_REF_ARRAY** newLdRefs, DCMD_MBOX mbox) {
    OpLog log(kCls, "createVirtualDisk", ctrlId);
    // Element sizes of the six arrays; spans are 8 bytes each.
    void* recs[6] = {arrays, arrayPdMap, ldInfo, ldProps, ldParams, spans};
    const U32 elem[6] = {sizeof(ZR8_ZRARRAY), sizeof(ZR8_ZRARRAY_PD_MAP), sizeof(ZR8_LD_INFO),
                         sizeof(ZR8_LD_PROPERTIES), sizeof(ZR8_LD_PARAMETERS), sizeof(ZR8_SPAN)};
    Payload in[6];
    for (int i = 0; i < 6; ++i) {
        // The length comes from the element count in the caller's own header, so that count has to
        // be right before the call. A span array counting 2 is sent as its header plus 16 bytes.
        // The order of recs and elem must agree, as both are indexed by i.
        const U32 len = sizeof(ZR8_ARRAY_HEADER) + static_cast<U32>(arrayAvail(recs[i])) * elem[i];
        in[i] = {recs[i], len, ZL8_DIR_WRITE};
        stampType(recs[i], ZR8_API_HEADER_TYPE_ARRAY);
    }
    static const SimpleOp op = {"ZorLIBFacadeZR::createVirtualDisk", ZR8_OPC_CFG_ADD, kMboxB0, kNoRef};
    return log.ret(readSimpleArray(ctrlId, op, &mbox, {in[0], in[1], in[2], in[3], in[4], in[5]},
                                   reinterpret_cast<void**>(newLdRefs), ArrayRead::FirstGuess));
}

U32 ZorLIBFacadeZR::deleteLD(U32 ctrlId, DCMD_MBOX mbox) {
    OpLog log(kCls, "deleteLD", ctrlId);
    static const SimpleOp op = {"ZorLIBFacadeZR::deleteLD", ZR8_OPC_LD_DELETE, kMboxW0B4, kNoRef};
    return log.ret(runSimple(ctrlId, op, &mbox, {}));
}

U32 ZorLIBFacadeZR::clearConfiguration(U32 ctrlId, DCMD_MBOX mbox) {
    OpLog log(kCls, "clearConfiguration", ctrlId);
    // The mask 0x10 lets only mailbox byte 4 through from the caller. The controller reference
    // fills w[0], which is bytes 0 to 3, so the two do not overlap and a reference the caller put
    // there is not used.
    static const SimpleOp op = {"ZorLIBFacadeZR::clearConfiguration", ZR8_OPC_CFG_CLEAR, 0x10, kRefW0};
    return log.ret(runSimple(ctrlId, op, &mbox, {}));
}

U32 ZorLIBFacadeZR::createHotSpare(U32 ctrlId, ZR8_SPARE* spare, ZR8_SPARE_ZRARRAY_MAP_ARRAY* spareArrayMap) {
    OpLog log(kCls, "createHotSpare", ctrlId);
    Cmd c(ZR8_OPC_CFG_CREATE_HOT_SPARE);
    logOpcode(kCls, "createHotSpare", c.opcode());
    stampRecord(spare, sizeof(ZR8_SPARE));
    c.add(spare, sizeof(ZR8_SPARE), ZL8_DIR_WRITE);
    const U16 arrays = arrayAvail(spareArrayMap);
    // The map is sent only when it names at least one array. Without it the request has a single
    // descriptor, the spare record, which is why this method builds its command by hand instead of
    // using a fixed payload list.
    if (spareArrayMap && arrays >= 1) {
        stampType(spareArrayMap, ZR8_API_HEADER_TYPE_ARRAY);
        c.add(spareArrayMap, static_cast<U32>(zrArrayBufferBytes(arrays, sizeof(ZR8_SPARE_ZRARRAY_MAP))), ZL8_DIR_WRITE);
    }
    return log.ret(c.send(ctrlId));
}

U32 ZorLIBFacadeZR::removeHotSpare(U32 ctrlId, U32 pdRef) {
    OpLog log(kCls, "removeHotSpare", ctrlId);
    DCMD_MBOX m;
    std::memset(&m, 0, sizeof(m));
    m.w[0] = pdRef;
    static const SimpleOp op = {"ZorLIBFacadeZR::removeHotSpare", ZR8_OPC_CFG_REMOVE_HOT_SPARE, kMboxW0, kNoRef};
    return log.ret(runSimple(ctrlId, op, &m, {}));
}

// Returns two lists of drives, and has two outcomes that deliver them: 0, and the
// locked-configuration status, which is 4. A caller therefore owns and must release the lists in
// both cases. Any other result releases the buffers and sets the out pointers to null.
U32 ZorLIBFacadeZR::scanForeignConfig(U32 ctrlId, ZR8_REF_ARRAY** unlockedPds, ZR8_REF_ARRAY** lockedPds) {
    OpLog log(kCls, "scanForeignConfig", ctrlId);
    U8* bufs[2] = {allocZeroed(kFirstGuess), allocZeroed(kFirstGuess)};
    U32 lens[2] = {kFirstGuess, kFirstGuess};
    // Captures bufs by reference, so the same lambda works after either pass: it delivers
    // whichever buffers are current when it is called.
    auto store = [&]() {
        if (unlockedPds) {
            *unlockedPds = reinterpret_cast<ZR8_REF_ARRAY*>(bufs[0]);
        } else {
            release(bufs[0]);
        }
        if (lockedPds) {
            *lockedPds = reinterpret_cast<ZR8_REF_ARRAY*>(bufs[1]);
        } else {
            release(bufs[1]);
        }
    };
    auto drop = [&]() {
        release(bufs[0]);
        release(bufs[1]);
        if (unlockedPds) *unlockedPds = nullptr;
        if (lockedPds) *lockedPds = nullptr;
    };
    Cmd c(ZR8_OPC_CFG_SCAN_FOREIGN);
    logOpcode(kCls, "scanForeignConfig", c.opcode());
    c.add(bufs[0], lens[0], ZL8_DIR_READ);
    c.add(bufs[1], lens[1], ZL8_DIR_READ);
    int st = c.send(ctrlId);
    // Locked foreign configurations are told by the firmware's extended
    // status 4 in the answer; a firmware failure whose translated code merely
    // happens to be 4 is a failure like any other.
    const bool lockedForeign = (st != 0) && c.rsp().ZLExtStat == ZL8_STAT_EXT_DCMD &&
                               extStatusOf(c.rsp()) == ZR8_DCMD_STAT_EXT_LOCKED_FOREIGN_CONFIG;
    if (lockedForeign) {
        store();
        return log.ret(ZR8_DCMD_STAT_EXT_LOCKED_FOREIGN_CONFIG);
    }
    if (st != 0) {
        drop();
        return log.ret(st);
    }
    if (c.fitted()) {
        store();
        return log.ret(0);
    }
    size_t n0 = 0, n1 = 0;
    if (!exactArrayBytes(bufs[0], n0) || !exactArrayBytes(bufs[1], n1)) {
        drop();
        return log.ret(kLocalFailure);
    }
    // Both sizes are known by now, so the small buffers are replaced in place. If drop is called
    // later it releases the new pair, never the old one.
    release(bufs[0]);
    release(bufs[1]);
    bufs[0] = allocZeroed(n0);
    bufs[1] = allocZeroed(n1);
    c.refresh();
    c.clearPayloads();
    c.add(bufs[0], static_cast<U32>(n0), ZL8_DIR_READ);
    c.add(bufs[1], static_cast<U32>(n1), ZL8_DIR_READ);
    st = c.send(ctrlId);
    // The locked test is repeated on the second answer because each send has its own status. Here
    // the status counts as a delivery, not as a failure, and it is reported instead of 0.
    const bool lockedAgain = (st != 0) && c.rsp().ZLExtStat == ZL8_STAT_EXT_DCMD &&
                             extStatusOf(c.rsp()) == ZR8_DCMD_STAT_EXT_LOCKED_FOREIGN_CONFIG;
    if (st != 0 && !lockedAgain) {
        drop();
        return log.ret(st);
    }
    store();
    return log.ret(lockedAgain ? static_cast<int>(ZR8_DCMD_STAT_EXT_LOCKED_FOREIGN_CONFIG) : 0);
}

U32 ZorLIBFacadeZR::importForeignConfig(U32 ctrlId) {
    OpLog log(kCls, "importForeignConfig", ctrlId);
    // No mailbox comes from the caller; kRefW0 asks for the controller reference in w[0], which
    // ties the change to the controller's current state.
    static const SimpleOp op = {"ZorLIBFacadeZR::importForeignConfig", ZR8_OPC_CFG_IMPORT_FOREIGN, kMboxNone, kRefW0};
    return log.ret(runSimple(ctrlId, op, nullptr, {}));
}

U32 ZorLIBFacadeZR::clearForeignConfig(U32 ctrlId) {
    OpLog log(kCls, "clearForeignConfig", ctrlId);
    static const SimpleOp op = {"ZorLIBFacadeZR::clearForeignConfig", ZR8_OPC_CFG_CLEAR_FOREIGN, kMboxNone, kRefW0};
    return log.ret(runSimple(ctrlId, op, nullptr, {}));
}

U32 ZorLIBFacadeZR::clearPinnedCache(U32 ctrlId, ZR8_REF_ARRAY* ldRefs) {
    OpLog log(kCls, "clearPinnedCache", ctrlId);
    // Without a list there is nothing to send, and nothing was discarded.
    if (!ldRefs) {
        DEBUG_LOG(INFO, "ZorLIBFacadeZR::clearPinnedCache - no reference list, nothing sent");
        return log.ret(kLocalFailure);
    }
    Cmd c(ZR8_OPC_LD_DISCARD_PINNED_CACHE);
    logOpcode(kCls, "clearPinnedCache", c.opcode());
    stampType(ldRefs, ZR8_API_HEADER_TYPE_ARRAY);
    // The length follows from the reference count in the caller's list, so the list must be filled
    // in, count included, before this call.
    c.add(ldRefs, refArrayBytes(ldRefs), ZL8_DIR_WRITE);
    return log.ret(c.send(ctrlId));
}

U32 ZorLIBFacadeZR::reSizeArray(U32 ctrlId, DCMD_MBOX mbox, ZR8_ZRARRAY* zrArray) {
    OpLog log(kCls, "reSizeArray", ctrlId);
    stampRecord(zrArray, sizeof(ZR8_ZRARRAY));
    static const SimpleOp op = {"ZorLIBFacadeZR::reSizeArray", ZR8_OPC_CFG_RESIZE_ARRAY, kMboxW0, kNoRef};
    return log.ret(runSimple(ctrlId, op, &mbox, {{zrArray, sizeof(ZR8_ZRARRAY), ZL8_DIR_WRITE}}));
}

U32 ZorLIBFacadeZR::issueReplaceMissingDrive(U32 ctrlId, DCMD_MBOX mbox) {
    OpLog log(kCls, "issueReplaceMissingDrive", ctrlId);
    static const SimpleOp op = {"ZorLIBFacadeZR::issueReplaceMissingDrive", ZR8_OPC_PD_REPLACE_MISSING, kMboxW0W1B8, kNoRef};
    return log.ret(runSimple(ctrlId, op, &mbox, {}));
}

U32 ZorLIBFacadeZR::issueStartOCE(U32 ctrlId, ZR8_OCE* oce, ZR8_REF_ARRAY* pdRefs) {
    OpLog log(kCls, "issueStartOCE", ctrlId);
    Cmd c(ZR8_OPC_LD_START_OCE);
    logOpcode(kCls, "issueStartOCE", c.opcode());
    stampRecord(oce, sizeof(ZR8_OCE));
    c.add(oce, sizeof(ZR8_OCE), ZL8_DIR_WRITE);
    // The drive list is optional. When it is absent its descriptor is left out altogether, and the
    // request consists of the ZR8_OCE record alone.
    if (pdRefs) {
        stampType(pdRefs, ZR8_API_HEADER_TYPE_ARRAY);
        c.add(pdRefs, refArrayBytes(pdRefs), ZL8_DIR_WRITE);
    }
    return log.ret(c.send(ctrlId));
}
