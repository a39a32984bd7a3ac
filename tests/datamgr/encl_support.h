// Shared pieces of the enclosure, SES, topology and download tests: the
// simulated system with a record of the SCSI commands and firmware opcodes
// the driver receives, and a compact JSON text of an output object.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "ctrldm/ctrldm_support.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/KelUtil/json/elements.h"
#include "support/json_text.h"

namespace encltest {

// One SCSI IO as the driver received it: CDB and data-out bytes.
struct SentScsi {
    U16 devHandle = 0;
    std::vector<U8> cdb;
    std::vector<U8> dataOut;
};

// Compact JSON of a document element: {"k":v,...}, [..], numbers, texts.
inline std::string text(const json::Object& o)
{
    testjson::Flat t(true, false);
    t.Visit(o);
    return t.out;
}

inline std::string text(const json::Array& a)
{
    testjson::Flat t(true, false);
    t.Visit(a);
    return t.out;
}

class EnclTest : public ctrldm::CtrlDmTest {
protected:
    void SetUp() override
    {
        CtrlDmTest::SetUp();
        libcore::hook().answer = [this](uint64_t cb, void* payload, int32_t*) {
            if (cb != DRV_CB_MPT_COMMAND)
                return false;
            libcore::MpiView v(payload);
            const U8* msg = reinterpret_cast<const U8*>(static_cast<uintptr_t>(v.cmd->mpi_msg_buf));
            if (v.function() == MPI3_FUNCTION_MGMT_PASSTHROUGH) {
                opcodes_.push_back(v.opcode());
                char e[24];
                std::snprintf(e, sizeof e, "op %08X", v.opcode());
                events_.push_back(e);
            } else if (v.function() == MPI3_FUNCTION_SCSI_IO) {
                SentScsi s;
                std::memcpy(&s.devHandle, msg + 10, 2);
                s.cdb.assign(msg + 32, msg + 48);
                for (U32 i = 0; i < v.entries(); ++i)
                    if (v.type(i) == DRV_BUF_DATA_OUT && v.data(i))
                        s.dataOut.assign(v.data(i), v.data(i) + v.length(i));
                scsi_.push_back(s);
                char e[40];
                std::snprintf(e, sizeof e, "scsi %02X", s.cdb[0]);
                events_.push_back(e);
            }
            return false;
        };
    }
    void TearDown() override
    {
        DriveDataManager::releaseInstances();
        DriveDataManager::setHostClock(nullptr);
        CtrlDmTest::TearDown();
    }
    DriveDataManager* drives() { return DriveDataManager::getInstance(ctrl()); }
    int opcodeCount(U32 opcode) const
    {
        int n = 0;
        for (U32 o : opcodes_)
            n += o == opcode;
        return n;
    }
    // SCSI commands of that operation code sent so far.
    std::vector<SentScsi> scsiOf(U8 op) const
    {
        std::vector<SentScsi> out;
        for (const SentScsi& s : scsi_)
            if (!s.cdb.empty() && s.cdb[0] == op)
                out.push_back(s);
        return out;
    }
    void clearSentScsi()
    {
        scsi_.clear();
        opcodes_.clear();
        events_.clear();
    }

    std::vector<U32> opcodes_;
    std::vector<std::string> events_;  // "op XXXXXXXX" and "scsi XX" in the order sent
    std::vector<SentScsi> scsi_;
};

}  // namespace encltest
