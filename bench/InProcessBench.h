// What the in-process benchmarks share: a private simulator state in a
// temporary folder, the library opened over it, a controller over a library
// id, and one library command sent with an optional read buffer.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/ZorLibAdapter/LibEntry.h"
#include "sim/SimControl.h"
#include "sim/core/StateStore.h"
#include "sim/core/SimJson.h"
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

// A temporary folder for the simulator's state and the benchmark's files,
// removed with everything in it when the object goes.
class BenchDir {
public:
    explicit BenchDir(const char* prefix = "qvbench")
    {
        std::string tmpl = std::string("/tmp/") + prefix + "XXXXXX";
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data()))
            path_ = buf.data();
    }
    ~BenchDir()
    {
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;
    bool ok() const { return !path_.empty(); }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Saves `system` as the simulator's state at `state` and points the
// simulator at it.
inline bool installSystem(const std::string& state, const qvsim::Json& system)
{
    setenv("QUORVEX2_SIM_STATE", state.c_str(), 1);
    qvsim::StateStore s;
    if (s.reset(state, system, qvsim::simStoreModel()) != qvsim::StoreStatus::Ok)
        return false;
    s.close();
    return true;
}

// The library opened over the installed state: the library ids of its
// controllers, in the library's order. Closed (and the simulator's run
// ended) when the object goes.
class OpenLibrary {
public:
    OpenLibrary()
    {
        zlSetLibEntry(&ProcessLibCommand8);
        std::vector<U8> list(4096, 0);
        if (libraryCommand(ZL8_INIT_LIB, 2, list.data(), static_cast<U32>(list.size())) != 0)
            return;
        open_ = true;
        const ZL8_CTRL_LIST_T* ctrls = reinterpret_cast<const ZL8_CTRL_LIST_T*>(list.data());
        const U32 n = ctrls->arrayHeader.availableNumberOfElements;
        const U32 stride = ctrls->arrayHeader.sizeOfEachElementInBytes;
        for (U32 i = 0; i < n && 8 + static_cast<size_t>(i + 1) * stride <= list.size(); ++i) {
            const ZL8_CTRL_INFO_T* info =
                reinterpret_cast<const ZL8_CTRL_INFO_T*>(list.data() + 8 + static_cast<size_t>(i) * stride);
            ids_.push_back(info->uID.ctrlId);
        }
    }
    ~OpenLibrary()
    {
        if (!open_)
            return;
        zlSetLibEntry(&ProcessLibCommand8);
        libraryCommand(ZL8_EXIT_LIB, 0, nullptr, 0);
        qvsim::simEndRun();
    }
    OpenLibrary(const OpenLibrary&) = delete;
    OpenLibrary& operator=(const OpenLibrary&) = delete;
    bool ok() const { return open_ && !ids_.empty(); }
    const std::vector<U32>& ids() const { return ids_; }

private:
    bool open_ = false;
    std::vector<U32> ids_;
};

}  // namespace qvbench
