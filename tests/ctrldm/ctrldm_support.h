// Shared fixture of the controller data manager tests: a simulated system in
// a private state file, the real library in front of it, one controller
// object per controller the library lists, and a record of every MPI
// request the driver receives (firmware opcodes, configuration pages, IO
// unit control) so that a test can count what a query sent.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cli/CtUtil/CtMesg/Resource.h"
#include "lib/libcore_support.h"
#include "sim/SimControl.h"
#include "sim/core/Session.h"
#include "sim/core/SimClock.h"
#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/ZorLibAdapter/LibEntry.h"
#include "source/common/inc/zorlib.h"
#include "wire/Opcodes.h"

namespace ctrldm {

// One MPI request as the driver received it.
struct SentRequest {
    U8 function = 0;
    U32 opcode = 0;                 // firmware commands
    std::vector<U32> lengths;       // firmware commands: packet buffer k at index k - 1
    U8 pageAction = 0;              // configuration pages
    U8 pageType = 0;
    U8 pageNumber = 0;
    U32 pageAddress = 0;
    U16 pageLength = 0;
    U32 dataLength = 0;             // configuration pages: the page buffer
    U8 ioUnitOperation = 0;         // IO unit control
};

// A controller object that owns its identity; renumber() swaps the
// identity for one with another library id, as a rediscovery would.
class TestController : public QuellonController {
public:
    explicit TestController(U32 id) : Controller(nullptr), QuellonController(nullptr), id_(makeId(id)) {}
    ControllerId* getControllerId() const override { return id_.get(); }
    void renumber(U32 id) { id_.reset(makeId(id)); }

private:
    static QuellonCtrlId* makeId(U32 id) { return new QuellonCtrlId(id, 0, 0, 0, 0, 0, 0, "SN", 0, 0, 0, 0, 0, ""); }
    std::unique_ptr<QuellonCtrlId> id_;
};

class CtrlDmTest : public libcore::SimFixture {
protected:
    void SetUp() override
    {
        SimFixture::SetUp();
        gResStr = Resource::getInstance();
        prevEntry_ = zlGetLibEntry();
        prevGateway_ = zlGetLibGateway();
        zlSetLibGateway(nullptr);
        zlSetLibEntry(&ProcessLibCommand8);
        libcore::hook().answer = [this](uint64_t cb, void* payload, int32_t*) {
            if (cb == DRV_CB_MPT_COMMAND)
                record(payload);
            return false;
        };
    }
    void TearDown() override
    {
        stop();
        zlSetLibEntry(prevEntry_);
        zlSetLibGateway(prevGateway_);
        SimFixture::TearDown();
    }

    // Starts the library on `state`, makes a controller object for each
    // controller it lists, then arms the given fault rules.
    void start(qvsim::Json state, const std::vector<qvsim::Json>& faults = {})
    {
        state["faults"] = qvsim::Json::array();
        writeState(state);
        std::vector<U8> list;
        ASSERT_EQ(init(list), 0u);
        const U32 n = listOf(list)->arrayHeader.availableNumberOfElements;
        for (U32 i = 0; i < n; ++i) {
            const U32 id = entry(list, i)->uID.ctrlId;
            ctrls_.emplace_back(new TestController(id));
        }
        for (const qvsim::Json& f : faults)
            arm(f);
        sent_.clear();
    }
    // Ends the library and drops the managers and controller objects, so
    // that start() may run again.
    void stop()
    {
        CtrlDataManager::releaseInstances();
        ctrls_.clear();
        exit();
    }
    // Adds a fault rule to the running simulator.
    static void arm(const qvsim::Json& rule)
    {
        qvsim::Session& s = qvsim::Session::instance();
        std::lock_guard<std::recursive_mutex> lock(s.mutex());
        qvsim::Json& faults = s.state()["faults"];
        if (!faults.is_array())
            faults = qvsim::Json::array();
        faults.push_back(rule);
        s.markDirty();
    }
    // Moves the running simulator's clock forward.
    static void advanceClock(U64 ms)
    {
        qvsim::Session& s = qvsim::Session::instance();
        std::lock_guard<std::recursive_mutex> lock(s.mutex());
        qvsim::simAdvanceMs(s.state(), ms);
        s.markDirty();
    }
    // The running simulator's model of controller i.
    static qvsim::Json controllerModel(size_t i = 0)
    {
        qvsim::Session& s = qvsim::Session::instance();
        std::lock_guard<std::recursive_mutex> lock(s.mutex());
        return s.state()["controllers"][i];
    }
    void startFixture(const char* name, const std::vector<qvsim::Json>& faults = {})
    {
        qvsim::Json s;
        ASSERT_TRUE(qvsim::buildFixture(name, &s)) << name;
        start(s, faults);
    }
    // The default system with the controller's capability profile replaced.
    void startWithProfile(const qvsim::Json& profile, const std::vector<qvsim::Json>& faults = {})
    {
        qvsim::Json s;
        ASSERT_TRUE(qvsim::buildFixture("single-raid", &s));
        s["controllers"][0]["capabilityProfile"] = profile;
        start(s, faults);
    }

    Controller* ctrl(size_t i = 0) { return ctrls_.at(i).get(); }
    CtrlDataManager* dm(size_t i = 0) { return CtrlDataManager::getInstance(ctrl(i)); }

    // A firmware fault on `opcode`: `count` times (-1 always).
    static qvsim::Json firmwareFault(U32 opcode, U16 fwStatus, int count = 1)
    {
        return qvsim::Json{{"match", {{"point", "opcode"}, {"value", opcode}}},
                           {"action", {{"fwStatus", fwStatus}}},
                           {"remaining", count}};
    }
    // An IOC status answered to MPI function `function`.
    static qvsim::Json iocFault(U8 function, U16 iocStatus)
    {
        return qvsim::Json{{"match", {{"point", "mpi"}, {"value", function}}},
                           {"action", {{"iocStatus", iocStatus}}},
                           {"remaining", 1}};
    }

    // Firmware commands of `opcode` sent since start (or the last clear).
    int sentCount(U32 opcode) const
    {
        int n = 0;
        for (const SentRequest& r : sent_)
            if (r.function == MPI3_FUNCTION_MGMT_PASSTHROUGH && r.opcode == opcode)
                ++n;
        return n;
    }
    std::vector<SentRequest> sentOf(U8 function) const
    {
        std::vector<SentRequest> out;
        for (const SentRequest& r : sent_)
            if (r.function == function)
                out.push_back(r);
        return out;
    }
    void clearSent() { sent_.clear(); }

    // Ends the library and the simulator run; the state as written back.
    qvsim::Json stateAfterRun()
    {
        exit();
        qvsim::simEndRun();
        qvsim::StateStore st;
        EXPECT_EQ(st.open(dir_ + "/state.json", qvsim::simStoreModel(), false), qvsim::StoreStatus::Ok);
        return st.state();
    }

    std::vector<SentRequest> sent_;

private:
    void record(void* payload)
    {
        libcore::MpiView v(payload);
        SentRequest r;
        r.function = v.function();
        const U8* msg = reinterpret_cast<const U8*>(static_cast<uintptr_t>(v.cmd->mpi_msg_buf));
        if (r.function == MPI3_FUNCTION_MGMT_PASSTHROUGH) {
            r.opcode = v.opcode();
            for (U32 i = 3; i < v.entries(); ++i)
                r.lengths.push_back(v.length(i));
        } else if (r.function == MPI3_FUNCTION_CONFIG) {
            MPI3_CONFIG_REQUEST req;
            std::memcpy(&req, msg, sizeof(req) - sizeof(req.SGL));
            r.pageAction = req.Action;
            r.pageType = req.PageType;
            r.pageNumber = req.PageNumber;
            r.pageAddress = req.PageAddress;
            r.pageLength = req.PageLength;
            for (U32 i = 0; i < v.entries(); ++i)
                if (v.type(i) == DRV_BUF_DATA_IN || v.type(i) == DRV_BUF_DATA_OUT)
                    r.dataLength = v.length(i);
        } else if (r.function == MPI3_FUNCTION_IO_UNIT_CONTROL) {
            r.ioUnitOperation = msg[11];
        }
        sent_.push_back(r);
    }

    std::vector<std::unique_ptr<TestController>> ctrls_;
    ZlLibEntryFn prevEntry_ = nullptr;
    ZlLibGatewayFn prevGateway_ = nullptr;
};

} // namespace ctrldm
