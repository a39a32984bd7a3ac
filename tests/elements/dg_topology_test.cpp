// The topology table of a drive group: rows in order, the members each row
// kind sets or carries over, missing drives and arrays, foreign groups,
// background tasks and dedicated spares.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dispatch/fake_zorlib.h"
#include "element_doubles.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/DataStore/PdIdZfi.h"

namespace {

using namespace eltest;

// A drive with a summary row, a progress record when active and an
// identifier for the missing-drive row.
class TopoPd : public FakePd {
public:
    TopoPd(Controller* c, U16 pid, U16 encl, U16 slot, bool missing = false)
        : FakePd(c, pid, 1000, missing), id(encl, slot, pid, 252)
    {
    }
    int PdInfo(json::Object& o) override
    {
        if (noRow)
            return -1;
        o["EID:Slt"] = json::String("252:" + std::to_string(id.getSlotNumber()));
        o["PID"] = json::Number(deviceId);
        o["State"] = json::String(state);
        o["Status"] = json::String("Online");
        o["Size"] = json::String("1.8 TB");
        return 0;
    }
    int getProgress(ZR8_PD_AU_PROGRESS_ARRAY** p) override
    {
        if (progressStatus != 0)
            return progressStatus;
        U8* raw = new U8[sizeof(ZR8_PD_AU_PROGRESS_ARRAY)]();
        auto* a = reinterpret_cast<ZR8_PD_AU_PROGRESS_ARRAY*>(raw);
        // The firmware lists its unit whether or not an operation runs; an
        // active drive's element names its rebuild.
        a->arrayHeader.availableNumberOfElements = 1;
        a->_pdAuProgressArray.auOperation = active ? 1 : 0;
        *p = a;
        return 0;
    }
    PdIdZfi* getPdIdZfiObject() override { return &id; }

    PdIdZfi id;
    const char* state = "Conf";
    bool noRow = false;
    bool active = false;
    int progressStatus = 0;
};

// A virtual drive with its level text, encryption, progress and cache policy.
class TopoVd : public FakeVd {
public:
    TopoVd(Controller* c, const char* type, U8 spanDepth = 1) : FakeVd(c, 1, 2, 0, 500, spanDepth), type(type) {}
    int getVdInfo(json::Object& o) override
    {
        o["TYPE"] = json::String(type);
        return 0;
    }
    int getEncryptionType(U8* e) override
    {
        *e = encrypted ? 1 : 0;
        return 0;
    }
    int getProgress(ZR8_LD_PROGRESS** p) override
    {
        *p = busy ? &progress : nullptr;
        return 0;
    }
    int getDiskCachePolicy(U8* v, bool* populated, bool* modifiable) override
    {
        *v = dcp;
        *populated = true;
        *modifiable = true;
        return 0;
    }
    const char* type;
    bool encrypted = false;
    bool busy = false;
    U8 dcp = 1;
    ZR8_LD_PROGRESS progress{};
};

std::string text(const json::UnknownElement& v)
{
    json::UnknownElement probe(v);
    const std::string s = probe.ConvertTo<json::String>().Value();
    if (json::UnknownElement(json::String(s)) == v)
        return s;
    json::UnknownElement number(v);
    return std::to_string(number.ConvertTo<json::Number>().Value());
}

// A row as "DG|Span|Row|EID:Slot|PID|Type|State|Status|BT|Size|PDC|Secured|FSpace".
std::string line(const json::Object& row)
{
    std::string out;
    for (auto it = row.Begin(); it != row.End(); ++it)
        out += (out.empty() ? "" : "|") + text(it->element);
    return out;
}

std::vector<std::string> lines(json::Array& arr)
{
    std::vector<std::string> out;
    for (unsigned i = 0; i < arr.Size(); ++i)
        out.push_back(line(arr[i]));
    return out;
}

class DgTopology : public ::testing::Test {
protected:
    void TearDown() override
    {
        CtrlDataManager::releaseInstances();
        ConfigDataManager::releaseInstances();
    }
    TopoPd* drive(U16 pid, U16 slot, bool missing = false, U16 encl = 0)
    {
        TopoPd* d = new TopoPd(&tc.ctrl, pid, encl, slot, missing);
        PhysicalDevice* p = new PhysicalDevice(d, &tc.ctrl);
        b.g.pds->add(p);
        elements.push_back(p);
        return d;
    }
    PhysicalDevice* element(TopoPd* d)
    {
        for (PhysicalDevice* p : elements)
            if (p->getPdData() == d)
                return p;
        return nullptr;
    }
    std::vector<PhysicalDevice*> elementsOf(const std::vector<TopoPd*>& ds)
    {
        std::vector<PhysicalDevice*> out;
        for (TopoPd* d : ds)
            out.push_back(element(d));
        return out;
    }

    FakeZorLibScope fake;
    TestController tc;
    GraphBuilder b{&tc.ctrl};
    std::vector<PhysicalDevice*> elements;
};

TEST_F(DgTopology, Raid1GroupWithAMissingDrive)
{
    DiskGroup* dg = b.dg(0);
    TopoPd* d0 = drive(4, 0);
    TopoPd* d1 = drive(5, 3, true);
    ArrayHmg* a = b.array(0, 1000, elementsOf({d0, d1}), dg);
    b.vd(new TopoVd(&tc.ctrl, "RAID1"), {a});
    json::Array rows;
    dg->getDgTopology(rows, 3, false);
    const std::vector<std::string> want = {
        "3|-|-|-|-|RAID1|-|-|N|512 KB|enbl|N|N",
        "3|0|-|-|-|RAID1|-|-|N|512 KB|enbl|N|N",
        "3|0|0|252:0|4|DRIVE|Conf|Online|N|1.8 TB|enbl|N|-",
        "3|0|1|0:3|-|DRIVE|Msng|-|-|-|-|-|-",
    };
    EXPECT_EQ(lines(rows), want);
    std::vector<std::string> keys;
    const json::Object& first = rows[0];
    for (auto it = first.Begin(); it != first.End(); ++it)
        keys.push_back(it->name);
    const std::vector<std::string> order = {"DG",   "Span", "Row", "EID:Slot", "PID",     "Type",  "State",
                                            "Status", "BT", "Size", "PDC",     "Secured", "FSpace"};
    EXPECT_EQ(keys, order);
}

TEST_F(DgTopology, Raid10ForeignBusyEncryptedWithSpares)
{
    DiskGroup* dg = b.dg(1);
    TopoPd* d0 = drive(0, 0);
    TopoPd* d1 = drive(1, 1);
    TopoPd* d2 = drive(2, 2);
    TopoPd* d3 = drive(3, 3, true, 65535);
    d1->foreign = true;
    d2->active = true;
    ArrayHmg* a0 = b.array(0, 1000, elementsOf({d0, d1}), dg);
    ArrayHmg* a1 = b.array(1, 1000, elementsOf({d2, d3}), dg);
    TopoVd* vd = new TopoVd(&tc.ctrl, "RAID10", 2);
    vd->encrypted = true;
    vd->busy = true;
    b.vd(vd, {a0, a1});
    TopoPd* s0 = drive(8, 8);
    s0->state = "DHS";
    TopoPd* s1 = drive(9, 9, true);
    b.spare(element(s0), {a0});
    b.spare(element(s1), {a0});
    json::Array rows;
    dg->getDgTopology(rows, 0, true);
    const std::vector<std::string> want = {
        "0|-|-|-|-|RAID10|Frgn|-|Y|1.024 MB|-|Y|N",
        "0|0|-|-|-|RAID10|Frgn|-|Y|512 KB|-|Y|N",
        "0|0|0|252:0|0|DRIVE|Conf|Online|N|1.8 TB|-|Y|-",
        "0|0|1|252:1|1|DRIVE|Frgn|-|N|1.8 TB|-|Y|-",
        // The array row shows BT, PDC and Secured of the group, not of the
        // drive row before it.
        "0|1|-|-|-|RAID10|Frgn|-|Y|512 KB|-|Y|N",
        "0|1|0|252:2|2|DRIVE|Conf|Online|Y|1.8 TB|-|Y|-",
        "0|1|1|-|-|DRIVE|Msng|-|-|-|-|-|-",
        "0|-|-|252:8|8|DRIVE|Frgn|-|-|1.8 TB|-|-|-",
        "0|-|-|-|-|DRIVE|Msng|-|-|-|-|-|-",
    };
    EXPECT_EQ(lines(rows), want);
}

TEST_F(DgTopology, EarlyEnds)
{
    // No virtual drive: nothing.
    DiskGroup* empty = b.dg(0);
    b.array(0, 1000, elementsOf({drive(0, 0)}), empty);
    json::Array rows;
    empty->getDgTopology(rows, 0, false);
    EXPECT_EQ(rows.Size(), 0u);

    // A drive without a summary row is left out; a failed progress query
    // shows no task and the table goes on.
    DiskGroup* dg = b.dg(1);
    TopoPd* gone = drive(1, 1);
    gone->noRow = true;
    TopoPd* stuck = drive(2, 2);
    stuck->progressStatus = 4;
    ArrayHmg* a0 = b.array(1, 1000, elementsOf({gone, stuck}), dg);
    ArrayHmg* a1 = b.array(2, 1000, elementsOf({drive(3, 3)}), dg);
    b.vd(new TopoVd(&tc.ctrl, "RAID10", 2), {a0, a1});
    dg->getDgTopology(rows, 1, false);
    const std::vector<std::string> want = {
        "1|-|-|-|-|RAID10|-|-|N|0 KB|enbl|N|N",
        "1|0|-|-|-|RAID10|-|-|N|512 KB|enbl|N|N",
        "1|0|1|252:2|2|DRIVE|Conf|Online|N|1.8 TB|enbl|N|-",
        "1|1|-|-|-|RAID10|-|-|N|0 KB|enbl|N|N",
        "1|1|0|252:3|3|DRIVE|Conf|Online|N|1.8 TB|enbl|N|-",
    };
    EXPECT_EQ(lines(rows), want);
}

}  // namespace
