// The adapter operations that discovery needs: controller information and
// reference, feature query lists, controller-function information and the
// PCI location.
#include <cstddef>
#include <cstring>

#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacadeCmd.h"
#include "wire/Opcodes.h"

using namespace zla;

namespace {

const char kCls[] = "ZorLIBFacade";

constexpr U32 kOpCtrlInfo = ZR8_OPC_CTRL_INFO;
constexpr U32 kOpQueryList = ZR8_OPC_QUERY_LIST;
constexpr U32 kOpCtrlFuncInfo = ZR8_OPC_FUNC_LIST;

constexpr U32 kStaticBytes = sizeof(ZR8_CTRL_STATIC_INFO);
constexpr U32 kDynamicBytes = sizeof(ZR8_CTRL_DYNAMIC_INFO);
constexpr U32 kOemBytes = sizeof(ZR8_CTRL_OEM_INFO);
constexpr U32 kPciBytes = sizeof(ZL8_PCI_INFORMATION);

// A caller's record, or a scratch record of `size` bytes when the caller
// passed none; scratch records are released by release().
struct RecordSlot {
    U8* buf = nullptr;
    bool scratch = false;
    void bind(void** callers, size_t size)
    {
        if (callers && *callers) {
            buf = static_cast<U8*>(*callers);
        } else {
            buf = allocZeroed(size);
            scratch = true;
        }
    }
    void zero(size_t size) { std::memset(buf, 0, size); }
    void free()
    {
        if (scratch)
            zla::release(buf);
        buf = nullptr;
    }
};

} // namespace

U32 ZorLIBFacade::getControllerInfo(U32 ctrlId, ZR8_CTRL_STATIC_INFO** staticCtrlInfo,
                                    ZR8_CTRL_DYNAMIC_INFO** dynamicCtrlInfo,
                                    ZR8_CTRL_RECEPTACLE_INFO_ARRAY** receptacleInfoArray,
                                    ZR8_CTRL_OEM_INFO** oemCtrlInfo, ZR8_CTRL_STATIC_INFO** populatedStaticCtrlInfo,
                                    ZR8_CTRL_DYNAMIC_INFO** populatedDynamicCtrlInfo)
{
    OpLog log(kCls, "getControllerInfo", ctrlId);
    RecordSlot st, dyn, oem, popSt, popDyn;
    st.bind(reinterpret_cast<void**>(staticCtrlInfo), kStaticBytes);
    dyn.bind(reinterpret_cast<void**>(dynamicCtrlInfo), kDynamicBytes);
    oem.bind(reinterpret_cast<void**>(oemCtrlInfo), kOemBytes);
    popSt.bind(reinterpret_cast<void**>(populatedStaticCtrlInfo), kStaticBytes);
    popDyn.bind(reinterpret_cast<void**>(populatedDynamicCtrlInfo), kDynamicBytes);
    auto freeAll = [&]() {
        st.free();
        dyn.free();
        oem.free();
        popSt.free();
        popDyn.free();
    };

    // The receptacle array is the operation's own; a caller that asks for no
    // receptacle information gets none, and the array is released here.
    U32 recLen = kFirstGuess;
    U8* receptacles = allocZeroed(recLen);
    auto handOver = [&](U8* array) {
        if (receptacleInfoArray)
            *receptacleInfoArray = reinterpret_cast<ZR8_CTRL_RECEPTACLE_INFO_ARRAY*>(array);
        else
            zla::release(array);
    };

    Cmd c(kOpCtrlInfo);
    auto addAll = [&]() {
        c.add(st.buf, kStaticBytes, ZL8_DIR_READ);
        c.add(dyn.buf, kDynamicBytes, ZL8_DIR_READ);
        c.add(receptacles, recLen, ZL8_DIR_READ);
        c.add(oem.buf, kOemBytes, ZL8_DIR_READ);
        c.add(popSt.buf, kStaticBytes, ZL8_DIR_READ);
        c.add(popDyn.buf, kDynamicBytes, ZL8_DIR_READ);
    };
    logOpcode(kCls, "getControllerInfo", kOpCtrlInfo);
    addAll();
    int status = c.send(ctrlId);
    if (status == 0 && !c.fitted()) {
        size_t exact = 0;
        if (!exactArrayBytes(receptacles, exact)) {
            status = kLocalFailure;
        } else {
            zla::release(receptacles);
            recLen = static_cast<U32>(exact);
            receptacles = allocZeroed(recLen);
            st.zero(kStaticBytes);
            dyn.zero(kDynamicBytes);
            oem.zero(kOemBytes);
            popSt.zero(kStaticBytes);
            popDyn.zero(kDynamicBytes);
            c.clearPayloads();
            c.refresh();
            addAll();
            status = c.send(ctrlId);
        }
    }
    if (status != 0) {
        zla::release(receptacles);
        if (receptacleInfoArray)
            *receptacleInfoArray = nullptr;
    } else {
        handOver(receptacles);
    }
    freeAll();
    return static_cast<U32>(log.ret(status));
}

int ZorLIBFacade::getUpdatedCtrlRef(int ctrlId, U32* ctrlRef)
{
    OpLog log(kCls, "getUpdatedCtrlRef", static_cast<U32>(ctrlId));
    U8* info = allocZeroed(kStaticBytes);
    Cmd c(kOpCtrlInfo);
    logOpcode(kCls, "getUpdatedCtrlRef", kOpCtrlInfo);
    c.add(info, kStaticBytes, ZL8_DIR_READ);
    int status = c.send(static_cast<U32>(ctrlId));
    if (status == 0 && ctrlRef) {
        U32 ref = 0;
        std::memcpy(&ref, info + offsetof(ZR8_CTRL_STATIC_INFO, ref), sizeof(ref));
        *ctrlRef = ref;
    }
    zla::release(info);
    return log.ret(status);
}

int ZorLIBFacade::getPCIInfo(int ctrlId, ZL8_PCI_INFORMATION** pciInfo)
{
    OpLog log(kCls, "getPCIInfo", static_cast<U32>(ctrlId));
    if (!pciInfo || !*pciInfo)
        return log.ret(kLocalFailure);
    Cmd c(ZL8_CTRL_CMD_TYPE, ZL8_GET_PCI_INFO);
    c.add(*pciInfo, kPciBytes, ZL8_DIR_READ);
    return log.ret(c.send(static_cast<U32>(ctrlId)));
}

U32 ZorLIBFacade::getQueryList(U32 ctrlId, DCMD_MBOX mbox, ZR8_BITMAP** zrBitmap)
{
    OpLog log(kCls, "getQueryList", ctrlId);
    Cmd c(kOpQueryList);
    c.mbox().b[0] = mbox.b[0];
    c.mbox().w[1] = mbox.w[1];
    U8* bitmap = allocZeroed(kFirstGuess);
    DEBUG_LOG(INFO, "ZorLIBFacade::getQueryList DCMD OpCode: 0x%X QueryType:%d QueryValue:%d", kOpQueryList,
              mbox.b[0], mbox.w[1]);
    c.add(bitmap, kFirstGuess, ZL8_DIR_READ, kBitmapFixedBytes);
    int status = c.send(ctrlId);
    if (status == 0) {
        const U32 bits = bitmapBits(bitmap);
        const U32 size = bits > 0 ? bitmapBytes(bits) : 0;
        if (size > kFirstGuess) {
            zla::release(bitmap);
            bitmap = allocZeroed(size);
            c.refresh();
            c.clearPayloads();
            c.add(bitmap, size, ZL8_DIR_READ, kBitmapFixedBytes);
            status = c.send(ctrlId);
        }
    }
    if (status != 0) {
        zla::release(bitmap);
        bitmap = nullptr;
    }
    if (zrBitmap)
        *zrBitmap = reinterpret_cast<ZR8_BITMAP*>(bitmap);
    else
        zla::release(bitmap);
    return static_cast<U32>(log.ret(status));
}

U32 ZorLIBFacade::getControllerFunctionInfo(U32 ctrlId, ZR8_CTRL_FUNC_INFO_ARRAY** functionInfoArray,
                                            ZR8_CTRL_FUNC_INFO_ARRAY** functionPopInfoArray)
{
    OpLog log(kCls, "getControllerFunctionInfo", ctrlId);
    U8* first = allocZeroed(kFirstGuess);
    U8* second = allocZeroed(kFirstGuess);
    U32 firstLen = kFirstGuess, secondLen = kFirstGuess;
    Cmd c(kOpCtrlFuncInfo);
    logOpcode(kCls, "getControllerFunctionInfo", kOpCtrlFuncInfo);
    c.add(first, firstLen, ZL8_DIR_READ);
    c.add(second, secondLen, ZL8_DIR_READ);
    int status = c.send(ctrlId);
    if (status == 0 && !c.fitted()) {
        DEBUG_LOG(4, "ZorLIBFacade::getControllerFuncInfo - funcCount:%d funcPopCount=%d", arrayAvail(first),
                  arrayAvail(second));
        if (arrayAvail(first) != 0) {
            size_t n1 = 0, n2 = 0;
            if (!exactArrayBytes(first, n1) || !exactArrayBytes(second, n2)) {
                status = kLocalFailure;
            } else {
                zla::release(first);
                zla::release(second);
                firstLen = static_cast<U32>(n1);
                secondLen = static_cast<U32>(n2);
                first = allocZeroed(firstLen);
                second = allocZeroed(secondLen);
                c.refresh();
                c.clearPayloads();
                c.add(first, firstLen, ZL8_DIR_READ);
                c.add(second, secondLen, ZL8_DIR_READ);
                status = c.send(ctrlId);
            }
        }
    }
    if (status != 0) {
        zla::release(first);
        zla::release(second);
        first = second = nullptr;
    }
    if (functionInfoArray)
        *functionInfoArray = reinterpret_cast<ZR8_CTRL_FUNC_INFO_ARRAY*>(first);
    else
        zla::release(first);
    if (functionPopInfoArray)
        *functionPopInfoArray = reinterpret_cast<ZR8_CTRL_FUNC_INFO_ARRAY*>(second);
    else
        zla::release(second);
    return static_cast<U32>(log.ret(status));
}
