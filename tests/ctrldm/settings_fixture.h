// Fixture of the controller-settings tests: a simulated system in a private
// state file, the real library behind the adapter, one controller object of
// the simulated controller 0 and its data manager; firmware statistics of
// the run and the simulated model read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"
#include "libmods/ZorLibAdapter/LibEntry.h"
#include "sim/SimControl.h"
#include "sim/core/StateStore.h"
#include "sim/fixtures/Systems.h"
#include "source/common/inc/zlhandlers.h"

namespace settings {

using qvsim::Json;

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/qv-settings-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        setenv("QUORVEX2_SIM_STATE", (dir_ + "/state.json").c_str(), 1);
        setenv("QUORVEX2_SIM_STATS", (dir_ + "/stats.json").c_str(), 1);
        gResStr = Resource::getInstance();
        zlSetLibEntry(&ProcessLibCommand8);
        state_ = qvsim::buildDefaultSystem();
    }
    void TearDown() override
    {
        finish();
        zlSetLibEntry(nullptr);
        std::string cmd = "rm -rf '" + dir_ + "'";
        if (std::system(cmd.c_str()) != 0)
            ADD_FAILURE() << "cleanup of " << dir_;
        unsetenv("QUORVEX2_SIM_STATE");
        unsetenv("QUORVEX2_SIM_STATS");
    }

    // Writes state_ (the first time only: later runs go on from the model
    // the earlier ones left) and opens the library and the manager of
    // controller 0.
    CtrlDataManager* start()
    {
        if (!written_)
            writeState(state_);
        written_ = true;
        list_.assign(1024, 0);
        std::vector<U64> mem((zlCmdPacketSize(2) + 7) / 8, 0);
        ZL8_LIB_CMD_PARAM_T* p = reinterpret_cast<ZL8_LIB_CMD_PARAM_T*>(mem.data());
        p->cmdType = ZL8_LIB_CMD_TYPE;
        p->cmd = ZL8_INIT_LIB;
        p->numDataBufElements = 2;
        p->cmdParam0.cmdParam_1b[0] = 1;
        ZL8_DATA_BUF_T* b = zlPacketDataBuf(p, 1);
        b->address = reinterpret_cast<uintptr_t>(list_.data());
        b->length = 1024;
        b->flags = ZL8_DIR_READ;
        EXPECT_EQ(ProcessLibCommand8(p), 0u);
        inited_ = true;
        U32 uid = 0;
        std::memcpy(&uid, list_.data() + 8 + 4, 4);
        id_ = new QuellonCtrlId(uid & 0xFFFFFF, 0, 0, 0, 0, 0, 0, "", 0, 0, 0, 0, 0, "");
        ctrl_ = new QuellonController(id_);
        mgr_ = CtrlDataManager::getInstance(ctrl_);
        CLIHelper::resetStatus = RESET_STATUS_NONE;
        return mgr_;
    }

    // Ends the run: statistics are written and the model saved.
    void finish()
    {
        if (!inited_)
            return;
        CtrlDataManager::releaseInstances();
        VolumeDataManager::releaseInstances();
        DriveDataManager::releaseInstances();
        std::vector<U64> mem((zlCmdPacketSize(1) + 7) / 8, 0);
        ZL8_LIB_CMD_PARAM_T* p = reinterpret_cast<ZL8_LIB_CMD_PARAM_T*>(mem.data());
        p->cmdType = ZL8_LIB_CMD_TYPE;
        p->cmd = ZL8_EXIT_LIB;
        ProcessLibCommand8(p);
        qvsim::simEndRun();
        delete ctrl_;
        delete id_;
        ctrl_ = nullptr;
        id_ = nullptr;
        mgr_ = nullptr;
        inited_ = false;
    }

    void writeState(const Json& s)
    {
        qvsim::simEndRun();
        qvsim::StateStore st;
        ASSERT_EQ(st.reset(dir_ + "/state.json", s, qvsim::simStoreModel()), qvsim::StoreStatus::Ok) << st.error();
        st.close();
    }

    // The model after the run.
    Json model()
    {
        finish();
        qvsim::StateStore st;
        EXPECT_EQ(st.open(dir_ + "/state.json", qvsim::simStoreModel(), false), qvsim::StoreStatus::Ok);
        return st.state();
    }

    // Firmware commands of the runs so far with that opcode (and that
    // mailbox, as hexadecimal bytes up to the last non-zero one).
    int sent(U32 opcode, const char* mbox = nullptr)
    {
        finish();
        std::ifstream f(dir_ + "/stats.json");
        std::string line;
        char key[16];
        std::snprintf(key, sizeof key, "0x%08X", opcode);
        int n = 0;
        while (std::getline(f, line)) {
            Json j = Json::parse(line, nullptr, false);
            const Json& op = j["opcodes"][key];
            if (!op.is_object())
                continue;
            if (!mbox)
                n += op["count"].get<int>();
            else if (op["mailboxes"].contains(mbox))
                n += op["mailboxes"][mbox].get<int>();
        }
        return n;
    }

    Json& c0() { return state_["controllers"][0]; }

    std::string dir_;
    Json state_;
    std::vector<U8> list_;
    QuellonCtrlId* id_ = nullptr;
    Controller* ctrl_ = nullptr;
    CtrlDataManager* mgr_ = nullptr;
    bool inited_ = false;
    bool written_ = false;
};

// Text of member `name` of a row object.
inline std::string text(json::Object& o, const char* name)
{
    return o[name].ConvertTo<json::String>().Value();
}

} // namespace settings

namespace settings {

// Row `i` of array member `name` of an object.
inline json::Object& rowOf(json::Object& o, const char* name, unsigned i)
{
    json::Array& a = o[name].ConvertTo<json::Array>();
    return a[i].ConvertTo<json::Object>();
}

inline unsigned rowsOf(json::Object& o, const char* name)
{
    if (o.Find(name) == o.End())
        return 0;
    return o[name].ConvertTo<json::Array>().Size();
}

} // namespace settings
