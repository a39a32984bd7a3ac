// What the in-process benchmarks share: a controller over a library id, and
// one library command sent with an optional read buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/ZorLibAdapter/LibEntry.h"
#include "source/common/inc/zorlib.h"

namespace qvbench {

// A controller over library id `id` with the given personality (2: RAID).
class BenchController : public QuellonController {
public:
    explicit BenchController(U32 id, U8 personality = 0)
        : Controller(nullptr), QuellonController(nullptr),
          id_(new QuellonCtrlId(id, 0, 0, 0, personality, 0, 0, "SN", 0, 0, 0, 0, 0, ""))
    {
    }
    ControllerId* getControllerId() const override { return id_.get(); }

private:
    std::unique_ptr<QuellonCtrlId> id_;
};

// One library command of `buffers` buffers; with more than one, buffer 1
// reads `length` bytes into `data`.
inline U32 libraryCommand(U16 cmd, U32 buffers, void* data, U32 length)
{
    std::vector<uint64_t> mem((zlCmdPacketSize(buffers ? buffers : 1) + 7) / 8, 0);
    ZL8_LIB_CMD_PARAM_T* p = reinterpret_cast<ZL8_LIB_CMD_PARAM_T*>(mem.data());
    p->cmdType = ZL8_LIB_CMD_TYPE;
    p->cmd = cmd;
    p->numDataBufElements = buffers;
    if (buffers > 1) {
        p->cmdParam0.cmdParam_1b[0] = 1;
        ZL8_DATA_BUF_T* b = zlPacketDataBuf(p, 1);
        b->address = reinterpret_cast<uintptr_t>(data);
        b->length = length;
        b->flags = ZL8_DIR_READ;
    }
    return ProcessLibCommand8(p);
}

}  // namespace qvbench
