// Creating and clearing configurations through the configuration data
// manager against the simulated firmware: the records each road sends, as
// the firmware lays them out, and what the firmware refuses.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "config_support.h"
#include "libmods/DataManager/Configuration/AddVdEachProps.h"
#include "libmods/DataManager/Configuration/ConfigRecords.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/DataStore/UcvFreSp.h"
#include "libmods/DataManager/DataStore/UcvNewPd.h"

namespace {

using namespace cfgtest;

// Builds plans for the create tests and owns the lists the plans point to. A plan gets raw
// pointers to its drive lists or its free extent, so these stay in the fixture's vectors until
// dropPlans(). The usual order is begin(), read(), fresh() or onFreeSpace(), setSize(),
// commitConfig(), and then a look at the simulated firmware's model.
class Commit : public ConfigTest {
protected:
    void TearDown() override
    {
        dropPlans();
        ConfigTest::TearDown();
    }
    // The inner drive lists and their holders are deleted separately, so this relies on a holder
    // not deleting the lists added to it. Clearing the vectors afterwards keeps a second call, as
    // from restart() and then TearDown(), from deleting anything twice.
    void dropPlans()
    {
        for (PdList* l : spans_)
            delete l;
        for (PdListList* h : holders_)
            delete h;
        spans_.clear();
        holders_.clear();
        // Destroying each entry hands its list to freeArraySpaceInfoList, the deleter stored with
        // it.
        extents_.clear();
    }
    // Ends this run of the library so that begin() may start another.
    void restart()
    {
        // The plans' lists hold pointers to drives of the loaded configuration, so they go before
        // the managers release their instances.
        dropPlans();
        ConfigDataManager::freeList();
        VolumeDataManager::releaseInstances();
        DriveDataManager::releaseInstances();
        stop();
    }
    Array* searchArray(U16 index) { return ConfigDataManager::searchArrayList(cfg()->getArrayList(), index); }
    // A failed ASSERT in here returns from this method alone; the calling test is marked as failed
    // but runs on.
    void read() { ASSERT_EQ(ConfigDataManager::updateConfig(raid(), true, true, false, false, false), 0); }
    // Linear search of the loaded drive list by device id. It needs read() first: without a list,
    // or with an id that is not in it, the answer is null, and fresh() would add that null to its
    // span.
    PhysicalDevice* drive(U16 pid)
    {
        PdList* all = cfg()->getPdList();
        for (U16 i = 0; all && i < all->getCount(); ++i)
            if (pdId(all->get(i))->getDeviceId() == pid)
                return all->get(i);
        return nullptr;
    }
    // Makes a plan on unused drives, with one inner vector of device ids for each span. There must
    // be at least one group, and the groups should be of equal size, because the drives per span
    // are taken from the first. The size is left for the caller to set.
    std::unique_ptr<UnCfgdVdOnFreshPd> fresh(U8 level, const std::vector<std::vector<U16>>& groups, U8 strip,
                                             U16 blockSize)
    {
        std::unique_ptr<UnCfgdVdOnFreshPd> p(UnCfgdVdOnFreshPd::create(raid()));
        p->setRaidLevel(level);
        p->setStrpSz(strip);
        p->setBlocKSize(blockSize);
        p->setPdPerSpan(static_cast<U8>(groups[0].size()));
        // The plan receives this pointer through the address that getPdListList() returns, while
        // the fixture keeps ownership through holders_.
        PdListList* holder = new PdListList(4);
        holders_.push_back(holder);
        for (const auto& g : groups) {
            PdList* l = new PdList(4);
            spans_.push_back(l);
            for (U16 pid : g)
                l->add(drive(pid));
            holder->add(l);
        }
        *p->getPdListList() = holder;
        return p;
    }
    // Makes a plan on the first free extent of the drive group at position dg. It returns null
    // when there is no group list or dg is past its end. If the group has no extent, the plan
    // comes back without one, so tests that need it check getArrSpaceInfo().
    std::unique_ptr<UnCfgdVdOnFreeSpOnPd> onFreeSpace(int dg, U8 level, U8 strip, U16 blockSize)
    {
        DgList* dgs = cfg()->getDgList();
        if (!dgs || dg >= dgs->getCount())
            return nullptr;
        std::unique_ptr<UnCfgdVdOnFreeSpOnPd> p(UnCfgdVdOnFreeSpOnPd::create(raid(), dgs->get(static_cast<U16>(dg))));
        p->setRaidLevel(level);
        p->setStrpSz(strip);
        p->setBlocKSize(blockSize);
        ArraySpaceInfoList* list = nullptr;
        // An EXPECT, because gtest's ASSERT macros can be used only in functions that return void.
        EXPECT_EQ(p->getConfigurableFreeSpaceList(&list), 0);
        // The plan is given an element of this list, so the list has to outlive the plan's use. A
        // null list is harmless here, since unique_ptr does not call its deleter for null.
        extents_.emplace_back(list, &freeArraySpaceInfoList);
        if (list && list->getCount() != 0)
            p->setArrSpaceInfo(list->get(0));
        return p;
    }
    // The simulated firmware's virtual drive of that target id (null json
    // when there is none).
    static qvsim::Json vdModel(U16 tid)
    {
        // The model is fetched anew on each call, so a lookup after a commit sees what that commit
        // made.
        const qvsim::Json c = controllerModel();
        for (const auto& v : c["virtualDrives"])
            if (v["targetId"] == tid)
                return v;
        return qvsim::Json();
    }
    // The target id that a successful commit leaves in the plan. 0xFFFF stands for a plan without
    // an id, which is what the refusal tests expect.
    static U16 newTarget(UnConfiguredVd& r)
    {
        VdId* id = nullptr;
        r.getVdId(&id);
        return id ? id->getTargetId() : 0xFFFF;
    }

    std::vector<PdListList*> holders_;
    std::vector<PdList*> spans_;
    // The deleter is a plain function pointer, so each entry has to be created with the function
    // that frees it.
    std::vector<std::unique_ptr<ArraySpaceInfoList, void (*)(ArraySpaceInfoList*)>> extents_;
};

// Compares the virtual drive in the firmware's model with figures worked out by hand. For the
// three-drive RAID 5, two drives' worth of data at 896 blocks is 1792 blocks of 512 bytes, which
// is 224 units of 4 KiB.
TEST_F(Commit, FreshDrivePlansAsTheFirmwareLaysThemOut)
{
    const struct {
        const char* what;
        U8 level;
        std::vector<std::vector<U16>> spans;
        U8 strip;
        U16 blockSize;
        int prl, perSpan, depth;
        U64 planned;         // 4 KiB units
        U64 blocksPerDrive;  // drive blocks
        U64 arrayBlocks;     // per-drive size of each new array
    } cases[] = {
        // The smallest drive (1000 blocks) rounded down to the 128-block strip.
        {"RAID 5 of three 512-byte drives", 0x05, {{0, 1, 2}}, 7, 512, 5, 3, 1, 224, 896, 896},
        {"RAID 1 of four drives in one span", 0x01, {{0, 1, 2, 3}}, 7, 512, 0x11, 4, 1, 224, 896, 896},
        {"RAID 1 of two 4096-byte drives", 0x01, {{6, 7}}, 7, 4096, 1, 2, 1, 992, 992, 992},
        {"RAID 10, two spans, full size", 0x20, {{0, 1}, {2, 3}}, 7, 512, 1, 2, 2, 224, 896, 896},
    };
    // Each case starts its own run of the library on the same fixture, so the new virtual drive
    // gets target id 3 every time.
    for (const auto& c : cases) {
        begin("planning");
        read();
        std::unique_ptr<UnCfgdVdOnFreshPd> p = fresh(c.level, c.spans, c.strip, c.blockSize);
        p->setSize(c.planned);
        p->setName("fifteen-chars-x");
        // Forgets the commands sent by read(), so that the count below covers the commit alone.
        clearSent();
        ASSERT_EQ(cfg()->commitConfig(*p), 0) << c.what;
        EXPECT_EQ(sentCount(0x04020000), 1) << c.what;
        EXPECT_EQ(newTarget(*p), 3) << c.what;
        const qvsim::Json v = vdModel(3);
        ASSERT_FALSE(v.is_null()) << c.what;
        EXPECT_EQ(v["primaryLevel"], c.prl) << c.what;
        EXPECT_EQ(v["drivesPerSpan"], c.perSpan) << c.what;
        EXPECT_EQ(v["spanDepth"], c.depth) << c.what;
        EXPECT_EQ(v["blocksPerDrive"], c.blocksPerDrive) << c.what;
        EXPECT_EQ(v["blocks"], c.planned * 4096 / c.blockSize) << c.what;
        EXPECT_EQ(v["name"], "fifteen-chars-x") << c.what;
        EXPECT_EQ(v["stripCode"], c.strip) << c.what;
        const qvsim::Json model = controllerModel();
        // The virtual drive names its arrays by index, so each index is looked up in the model's
        // array list to reach the array's own size.
        for (const auto& idx : v["arrays"])
            for (const auto& a : model["arrays"])
                if (a["index"] == idx) {
                    EXPECT_EQ(a["blocksPerDrive"], c.arrayBlocks) << c.what;
                }
        for (const auto& span : c.spans)
            for (U16 pid : span)
                for (const auto& d : model["drives"])
                    if (d["pid"] == pid) {
                        EXPECT_EQ(d["state"], "online") << c.what << " drive " << pid;
                    }
        restart();
    }
}

// The bytes of each create command as the driver receives them: the
// mailbox and packet buffers 2-7 (the six records).
struct SentCreate {
    std::vector<U8> mbox;
    std::vector<std::vector<U8>> records;
    // Reads a value at a byte offset into a record. The offset counts from the start of the buffer
    // and so includes the 8-byte header. Copying with memcpy avoids an unaligned read. Nothing
    // checks the bounds, so the record must be known to be long enough.
    template <class T>
    T at(int rec, size_t offset) const
    {
        T v;
        std::memcpy(&v, records[rec].data() + offset, sizeof v);
        return v;
    }
};

// Adds a recording of the raw create commands to the fixture, for fields that the firmware's model
// does not show as sent.
class CommitBytes : public Commit {
protected:
    // Wraps the answer hook in place and passes every call on to it, so the simulated firmware
    // still does the work. Call it once in a test: a second call would wrap the first, and each
    // create would be recorded twice.
    void capture()
    {
        auto prev = libcore::hook().answer;
        // The bytes are copied before the earlier hook runs, so they are the command as sent,
        // whatever the answer turns out to be.
        libcore::hook().answer = [this, prev](uint64_t cb, void* payload, int32_t* rv) {
            if (cb == DRV_CB_MPT_COMMAND) {
                libcore::MpiView v(payload);
                if (v.function() == MPI3_FUNCTION_MGMT_PASSTHROUGH && v.opcode() == 0x04020000) {
                    SentCreate c;
                    // The mailbox is part of the command frame at the start of data buffer 0.
                    const U8* mbox = v.data(0) + offsetof(MPI3_DCMD_FRAME, Mbox);
                    c.mbox.assign(mbox, mbox + 32);
                    // length() counts two further than packetBuf() for the same buffer: the length
                    // of packet buffer 2 is length(4).
                    for (U32 k = 2; k <= 7; ++k)
                        c.records.emplace_back(v.packetBuf(k), v.packetBuf(k) + v.length(2 + k));
                    creates_.push_back(c);
                }
            }
            return prev ? prev(cb, payload, rv) : false;
        };
    }
    std::vector<SentCreate> creates_;
};

// Checks the six records field by field. Offsets are written as 8 for the record header, plus the
// element's position, plus the field's offset within the element.
TEST_F(CommitBytes, Raid5OnFourDrivesAndTheMailbox)
{
    begin("planning");
    read();
    capture();
    // Drives of 1000, 1200, 1100 and 2000 blocks: 896 per drive on the
    // 128-block strip, 3 x 896 blocks of data, P = 336 units of 4 KiB.
    std::unique_ptr<UnCfgdVdOnFreshPd> p = fresh(0x05, {{0, 1, 2, 3}}, 7, 512);
    p->setSize(336);
    p->setName("abcdefghijklmno");
    ASSERT_EQ(cfg()->commitConfig(*p), 0);
    ASSERT_EQ(creates_.size(), 1u);
    const SentCreate& c = creates_[0];
    // The element size in bytes and the element count of each record. The drive map, record 1, has
    // one element for each of the four drives; the others have a single element here.
    const U16 sizes[] = {32, 16, 24, 40, 64, 8};
    const U16 counts[] = {1, 4, 1, 1, 1, 1};
    // Every record opens with the same header: the count at bytes 2 and 4, and the element size at
    // byte 6. The buffer may be longer than its elements need, hence the GE.
    for (int r = 0; r < 6; ++r) {
        ASSERT_GE(c.records[r].size(), 8u + counts[r] * sizes[r]) << r;
        EXPECT_EQ(c.records[r][0] & 7, 2) << r;
        EXPECT_EQ(c.at<U16>(r, 2), counts[r]) << r;
        EXPECT_EQ(c.at<U16>(r, 4), counts[r]) << r;
        EXPECT_EQ(c.at<U16>(r, 6), sizes[r]) << r;
    }
    // The elements of records 2 to 4 also carry their own size, at offset 4 of the element, which
    // is byte 12 of the record.
    for (int r = 2; r < 5; ++r) {
        EXPECT_EQ(c.records[r][8] & 7, 1) << r;
        EXPECT_EQ(c.at<U32>(r, 12), sizes[r]) << r;
    }
    EXPECT_EQ(c.at<U16>(0, 8 + 14), 512);
    EXPECT_EQ(c.at<U64>(0, 8 + 16), 896u);
    for (U16 i = 0; i < 4; ++i)
        EXPECT_EQ(c.at<U16>(1, 8 + 16 * i + 4), i);  // persistent ids in list order
    // The virtual drive is described in blocks of 4096 bytes, 336 of them, while the array in
    // record 0 is counted in the drives' 512-byte blocks.
    EXPECT_EQ(c.at<U16>(2, 8 + 14), 4096);
    EXPECT_EQ(c.at<U64>(2, 8 + 16), 336u);
    // Fifteen characters is the longest name that still leaves its terminator: the name starts at
    // offset 12 of the element, and byte 27 must be zero.
    const std::string name(reinterpret_cast<const char*>(c.records[3].data() + 8 + 12), 15);
    EXPECT_EQ(name, "abcdefghijklmno");
    EXPECT_EQ(c.records[3][8 + 27], 0);
    const size_t pa = 8;
    EXPECT_EQ(c.records[4][pa + 12], 5);   // PRL
    EXPECT_EQ(c.records[4][pa + 13], 3);   // RLQ
    EXPECT_EQ(c.records[4][pa + 15], 7);   // strip
    EXPECT_EQ(c.at<U64>(4, pa + 16), 0u);  // startBlock
    // The size on each drive: 336 units are 2688 blocks of 512 bytes, and over three data drives
    // that is 896, the same as the array's size.
    EXPECT_EQ(c.at<U64>(4, pa + 24), 8u * 336 / 3);
    EXPECT_EQ(c.at<U16>(4, pa + 32), 4);
    EXPECT_EQ(c.records[4][pa + 34], 1);
    EXPECT_EQ(c.records[4][pa + 35], 3);
    EXPECT_EQ(c.mbox, std::vector<U8>(32, 0));

    // Reusing the persistent id asks for it in mailbox byte 0.
    std::unique_ptr<UnCfgdVdOnFreshPd> q = fresh(0x01, {{4, 5}}, 7, 512);
    q->setSize(100);
    q->setReusePersistentId(1);
    ASSERT_EQ(cfg()->commitConfig(*q), 0);
    ASSERT_EQ(creates_.size(), 2u);
    EXPECT_EQ(creates_[1].mbox[0], 1);
    EXPECT_EQ(creates_[1].records[4][pa + 12], 1);  // a mirror of two
}

// The level parameters of each level as the firmware receives them, on new
// drives and on a group's free space: the primary RAID level, its qualifier
// (3 for the parity levels, 0 for the others), the drives per span and the
// span depth.
TEST_F(CommitBytes, EachLevelIsCommittedWithItsPrimaryLevelAndQualifier)
{
    const size_t pa = 8;  // the parameters of the first virtual drive in record 4
    // On free space the sizes follow from 384 units on each of the four drives: RAID 0 holds 4 x
    // 384 = 1536, RAID 1 half of that, 768, RAID 5 3 x 384 = 1152, and RAID 6 2 x 384 = 768. RAID
    // 1 becomes primary level 1 on two drives but 0x11 on four.
    const struct {
        const char* what;
        U8 level;
        std::vector<std::vector<U16>> spans;  // empty: free space of group 0 (RAID 5 of 4)
        U64 size;                             // 4 KiB units; on free space 384 per drive
        int prl, rlq, perSpan, depth;
    } cases[] = {
        {"RAID 0 on new drives", 0x00, {{0, 1}}, 64, 0, 0, 2, 1},
        {"RAID 1 of two new drives", 0x01, {{0, 1}}, 64, 1, 0, 2, 1},
        {"RAID 1 of four new drives", 0x01, {{0, 1, 2, 3}}, 64, 0x11, 0, 4, 1},
        {"RAID 5 on new drives", 0x05, {{0, 1, 2}}, 64, 5, 3, 3, 1},
        {"RAID 6 on new drives", 0x06, {{0, 1, 2, 3}}, 64, 6, 3, 4, 1},
        {"RAID 10 on new drives", 0x20, {{0, 1}, {2, 3}}, 64, 1, 0, 2, 2},
        {"RAID 00 on new drives", 0x24, {{0, 1}, {2, 3}}, 64, 0, 0, 2, 2},
        {"RAID 0 on free space", 0x00, {}, 1536, 0, 0, 4, 1},
        {"RAID 1 on free space", 0x01, {}, 768, 0x11, 0, 4, 1},
        {"RAID 5 on free space", 0x05, {}, 1152, 5, 3, 4, 1},
        {"RAID 6 on free space", 0x06, {}, 768, 6, 3, 4, 1},
    };
    bool capturing = false;  // the capture stays in place across runs
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        begin("planning");
        read();
        // Installed once, after the first begin(). Wrapping the hook again for each case would put
        // more than one entry in creates_ and fail the size check below.
        if (!capturing)
            capture();
        capturing = true;
        U16 target = 0xFFFF;
        if (c.spans.empty()) {
            std::unique_ptr<UnCfgdVdOnFreeSpOnPd> p = onFreeSpace(0, c.level, 7, 512);
            ASSERT_NE(p, nullptr);
            p->setSize(c.size);
            ASSERT_EQ(cfg()->commitConfig(*p), 0);
            // Read here because the plan is destroyed at the end of this branch.
            target = newTarget(*p);
        } else {
            std::unique_ptr<UnCfgdVdOnFreshPd> p = fresh(c.level, c.spans, 7, 512);
            p->setSize(c.size);
            ASSERT_EQ(cfg()->commitConfig(*p), 0);
            target = newTarget(*p);
        }
        ASSERT_EQ(creates_.size(), 1u);
        const SentCreate& sent = creates_[0];
        EXPECT_EQ(sent.records[4][pa + 12], c.prl);
        EXPECT_EQ(sent.records[4][pa + 13], c.rlq);
        EXPECT_EQ(sent.at<U16>(4, pa + 32), c.perSpan);
        EXPECT_EQ(sent.records[4][pa + 34], c.depth);
        // The firmware took it as sent.
        const qvsim::Json v = vdModel(target);
        ASSERT_FALSE(v.is_null());
        EXPECT_EQ(v["primaryLevel"], c.prl);
        // restart() does not touch the recording, so it is emptied here for the next case to find
        // its create at index 0.
        creates_.clear();
        restart();
    }
}

// One call turns a plan of three drives into three single-drive virtual drives, all in one create
// command. That is why every record has three elements, and why two calls give two recorded
// creates.
TEST_F(CommitBytes, EachDriveRecordsAndTheMailbox)
{
    begin("default");
    read();
    capture();
    std::unique_ptr<UnCfgdVdOnFreshPd> p = fresh(0x00, {{8, 9, 10}}, 0, 512);
    ADD_VD_EACH_PROPS props;
    // The plan itself has strip code 0. The flag makes the strip in props count, so 7 is expected
    // for every drive.
    props.strpSz = 7;
    props.isStrpSzGiven = true;
    ZR8_REF_ARRAY* refs = nullptr;
    ASSERT_EQ(cfg()->commitR0EachConfig(*p, props, &refs), 0);
    // The caller owns the returned references and releases them. Callers that do not want them
    // pass null, as the next commit does.
    ZorLIBFacade::releaseAnswer(refs);
    std::unique_ptr<UnCfgdVdOnFreshPd> q = fresh(0x00, {{11}}, 0, 512);
    q->setReusePersistentId(1);
    ASSERT_EQ(cfg()->commitR0EachConfig(*q, props, nullptr), 0);
    ASSERT_EQ(creates_.size(), 2u);
    const SentCreate& c = creates_[0];
    EXPECT_EQ(c.mbox, std::vector<U8>(32, 0));
    EXPECT_EQ(creates_[1].mbox[0], 1);
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(c.at<U16>(r, 2), 3) << r;
    // The steps of 24, 8 and 64 bytes are the element sizes of records 2, 5 and 4.
    for (U16 i = 0; i < 3; ++i) {
        EXPECT_EQ(c.at<U16>(2, 8 + 24 * i + 8), i);      // LD info create index
        EXPECT_EQ(c.at<U16>(5, 8 + 8 * i), i);           // span: array i
        EXPECT_EQ(c.at<U16>(5, 8 + 8 * i + 4), i);       // span: LD i
        EXPECT_EQ(c.records[4][8 + 64 * i + 15], 7) << i;  // the strip given applies to all
        EXPECT_EQ(c.at<U16>(4, 8 + 64 * i + 32), 1) << i;
    }
}

// These plans are turned down before any command is sent. The answer is then -1, unlike a refusal
// by the firmware, which comes back as its own status.
TEST_F(Commit, UnknownLevelAndTooFewDrivesSendNothing)
{
    begin("planning");
    read();
    const struct {
        const char* what;
        U8 level;
        std::vector<U16> drives;
    } cases[] = {
        {"level code 0x23", 0x23, {0, 1, 2}},
        {"RAID 6 of two drives", 0x06, {0, 1}},
        {"RAID 5 of one drive", 0x05, {0}},
    };
    // The cases can share one run because none of them changes the configuration.
    for (const auto& c : cases) {
        std::unique_ptr<UnCfgdVdOnFreshPd> p = fresh(c.level, {c.drives}, 7, 512);
        p->setSize(100);
        clearSent();
        EXPECT_EQ(cfg()->commitConfig(*p), -1) << c.what;
        EXPECT_EQ(sentCount(0x04020000), 0) << c.what;
        EXPECT_EQ(newTarget(*p), 0xFFFF) << c.what;
    }
    // Without drive lists.
    std::unique_ptr<UnCfgdVdOnFreshPd> none(UnCfgdVdOnFreshPd::create(raid()));
    EXPECT_EQ(cfg()->commitConfig(*none), -1);
}

TEST_F(Commit, FirmwareRefusalPassesThroughAndNothingIsMade)
{
    begin("planning");
    read();
    // A drive already in an array cannot join a new one: the firmware
    // refuses it as a drive in the wrong state (extended status 9).
    std::unique_ptr<UnCfgdVdOnFreshPd> p = fresh(0x00, {{0, 10}}, 7, 512);
    p->setSize(100);
    // The firmware's status is returned unchanged. Getting 9 here rather than -1 shows that the
    // plan passed the library's own checks and was sent.
    EXPECT_EQ(cfg()->commitConfig(*p), 9);
    EXPECT_TRUE(vdModel(3).is_null());
    EXPECT_EQ(newTarget(*p), 0xFFFF);

    // An injected firmware status on the create command.
    restart();
    // The fault is given to begin(), so it is in place before the first command of the new run.
    begin("planning", {firmwareFault(0x04020000, 4)});
    read();
    std::unique_ptr<UnCfgdVdOnFreshPd> q = fresh(0x00, {{0, 1}}, 7, 512);
    q->setSize(100);
    EXPECT_EQ(cfg()->commitConfig(*q), 4);
    EXPECT_TRUE(vdModel(3).is_null());
}

// The numbers are chosen so that the share on each drive can be worked out by hand. For the RAID
// 50, 1536 units are 12288 blocks of 512 bytes, and over six data drives that is 2048.
TEST_F(Commit, FreeSpaceOfTheGroups)
{
    const struct {
        const char* what;
        int dg;
        U8 level, strip;
        U16 blockSize;
        U64 size;  // 4 KiB units (valid for the group, see the planner tests)
        int prl, depth, perSpan;
        U64 blocksPerDrive;
    } cases[] = {
        // 8 x 1152 over 3 data drives.
        {"RAID 5 of 4", 0, 0x05, 7, 512, 1152, 5, 1, 4, 3072},
        // 8 x 1536 over 2 spans of 3 data drives.
        {"RAID 50 of 2 x 4", 1, 0x21, 7, 512, 1536, 5, 2, 4, 2048},
        {"RAID 1 of 4096-byte blocks", 2, 0x01, 9, 4096, 1024, 1, 1, 2, 1024},
    };
    for (const auto& c : cases) {
        begin("planning");
        read();
        std::unique_ptr<UnCfgdVdOnFreeSpOnPd> p = onFreeSpace(c.dg, c.level, c.strip, c.blockSize);
        ASSERT_NE(p, nullptr) << c.what;
        ArraySpaceInfo* extent = nullptr;
        p->getArrSpaceInfo(&extent);
        ASSERT_NE(extent, nullptr) << c.what;
        p->setSize(c.size);
        clearSent();
        ASSERT_EQ(cfg()->commitConfig(*p), 0) << c.what;
        EXPECT_EQ(sentCount(0x04020000), 1) << c.what;
        const qvsim::Json v = vdModel(newTarget(*p));
        ASSERT_FALSE(v.is_null()) << c.what;
        EXPECT_EQ(v["primaryLevel"], c.prl) << c.what;
        EXPECT_EQ(v["spanDepth"], c.depth) << c.what;
        EXPECT_EQ(v["drivesPerSpan"], c.perSpan) << c.what;
        EXPECT_EQ(v["blocksPerDrive"], c.blocksPerDrive) << c.what;
        // The extent counts its start in 4 KiB units and the firmware in drive blocks, hence the
        // factor of 8 for 512-byte drives. The extent is still valid here because its list is
        // freed only in restart().
        EXPECT_EQ(v["startBlock"], extent->getStartBlock() * (c.blockSize == 512 ? 8 : 1)) << c.what;
        restart();
    }
}

// Fills the records without sending them, so that the layout can be checked apart from the
// planner's size rules.
TEST_F(Commit, MirrorRecordsOnUnequalArraysOfAGroup)
{
    begin("free-space");
    read();
    // The planner keeps such a group for equal arrays; the records of the
    // fill still say what a mirror over 2 + 3 drives is.
    std::unique_ptr<UnCfgdVdOnFreeSpOnPd> p = onFreeSpace(0, 0x01, 7, 512);
    ASSERT_NE(p, nullptr);
    p->setSize(1000);
    std::unique_ptr<ConfigRecords> rec;
    DCMD_MBOX mbox;
    // The mailbox belongs to the caller and is zeroed first, so the check of byte 0 at the end
    // does not read an indeterminate value.
    std::memset(&mbox, 0, sizeof mbox);
    ASSERT_EQ(cfg()->fillConfigStructsForFreeSpaceOnDrives(*p, &rec, &mbox), 0);
    EXPECT_EQ(rec->arrays()->arrayHeader.numberOfArrayElements, 2);
    EXPECT_EQ(rec->map()->arrayHeader.numberOfArrayElements, 5);
    EXPECT_EQ(rec->params(0)->PRL, 0x11);
    // With spans of two and three drives there is no single number of drives per span, so the
    // field is 0 and the depth of 2 gives the spans.
    EXPECT_EQ(rec->params(0)->numDrivesPerSpan, 0);
    EXPECT_EQ(rec->params(0)->spanDepth, 2);
    // 2 x 8000 blocks over 5 drives, to the nearest 128-block strip.
    EXPECT_EQ(rec->params(0)->numBlocks, 3200u);
    for (U16 i = 0; i < 5; ++i)
        EXPECT_NE(rec->mapEntry(i)->pdState, 0) << i;  // the drives' current firmware state
    EXPECT_EQ(rec->span(1)->arrayRef.zrArrRef.index, 1);
    EXPECT_EQ(mbox.b[0], 0);
}

TEST_F(Commit, MirrorOnUnequalArraysIsCommittedThroughThePlanner)
{
    begin("free-space");
    read();
    std::unique_ptr<UnCfgdVdOnFreeSpOnPd> p = onFreeSpace(0, 0x01, 7, 512);
    ASSERT_NE(p, nullptr);
    ArraySpaceInfo* extent = nullptr;
    p->getArrSpaceInfo(&extent);
    ASSERT_NE(extent, nullptr);
    U64 available = 0;
    ASSERT_EQ(p->getAvailableVdSize(&available), 0);
    // Each drive gives the whole extent: 2 + 3 drives mirrored hold 2.5 of it.
    EXPECT_EQ(available, extent->getNumberOfBlocks() * 5 / 2);
    // Half of it: every drive gives the same strip-aligned share.
    p->setSize(available / 2);
    // The planner turns a wanted size into one it accepts. The result may be larger than what was
    // asked for, but never beyond the available space, and it is this size that passes
    // configValidtoCommit().
    U64 valid = 0;
    ASSERT_EQ(p->getValidVdSizeForUsrGvnSize(&valid), 0);
    EXPECT_GE(valid, available / 2);
    EXPECT_LE(valid, available);
    p->setSize(valid);
    bool ok = false;
    EXPECT_EQ(p->configValidtoCommit(&ok), 0);
    EXPECT_TRUE(ok);
    clearSent();
    ASSERT_EQ(cfg()->commitConfig(*p), 0);
    EXPECT_EQ(sentCount(0x04020000), 1);
    const qvsim::Json v = vdModel(newTarget(*p));
    ASSERT_FALSE(v.is_null());
    EXPECT_EQ(v["primaryLevel"], 0x11);
    EXPECT_EQ(v["arrays"].size(), 2u);
    EXPECT_EQ(v["startBlock"], extent->getStartBlock() * 8);
}

TEST_F(Commit, FreeSpaceRefusesLevel17AndAnInvalidSize)
{
    begin("planning");
    read();
    // 0x11 is the primary level that goes out for a four-drive mirror, but it is not accepted as
    // the level of a plan. The size of 1152 is valid for RAID 5 on this group.
    std::unique_ptr<UnCfgdVdOnFreeSpOnPd> p = onFreeSpace(0, 0x11, 7, 512);
    ASSERT_NE(p, nullptr);
    p->setSize(1152);
    clearSent();
    EXPECT_EQ(cfg()->commitConfig(*p), -1);
    std::unique_ptr<UnCfgdVdOnFreeSpOnPd> big = onFreeSpace(0, 0x05, 7, 512);
    big->setSize(1000000);
    EXPECT_EQ(cfg()->commitConfig(*big), -1);
    EXPECT_EQ(sentCount(0x04020000), 0);
}

// With no strip given in props, each drive takes the default for its own kind, even though the
// SATA and NVMe drives share one create command.
TEST_F(Commit, OneRaid0PerDriveTakesEachKindsDefaults)
{
    begin("default");
    read();
    // 252:8 and 252:9 SATA, 252:10 NVMe.
    std::unique_ptr<UnCfgdVdOnFreshPd> p = fresh(0x00, {{8, 9, 10}}, 0, 512);
    // The list holds bare pointers, so these arrays must live until the commit. There are two
    // names for three drives, and the third virtual drive ends up with an empty name.
    char first[] = "first", second[] = "second";
    ArrayList<char*> names(2);
    names.add(first);
    names.add(second);
    p->setR0EachNameList(&names);
    ADD_VD_EACH_PROPS props;
    ZR8_REF_ARRAY* refs = nullptr;
    clearSent();
    ASSERT_EQ(cfg()->commitR0EachConfig(*p, props, &refs), 0);
    EXPECT_EQ(sentCount(0x04020000), 1);
    ASSERT_NE(refs, nullptr);
    ASSERT_EQ(refs->arrayHeader.numberOfArrayElements, 3);
    CtrlDataManager* ctrl = CtrlDataManager::getInstance(raid());
    const char* expectNames[] = {"first", "second", ""};
    const U16 pids[] = {8, 9, 10};
    for (U16 i = 0; i < 3; ++i) {
        // The references come back in the order of the plan's drives, which lets the loop match
        // them with pids and expectNames by index. The persistent id is the target id in the
        // model.
        const qvsim::Json v = vdModel(refs->refArray[i].zrDevRef.persistentId);
        ASSERT_FALSE(v.is_null()) << i;
        EXPECT_EQ(v["name"], expectNames[i]) << i;
        EXPECT_EQ(v["primaryLevel"], 0) << i;
        EXPECT_EQ(v["drivesPerSpan"], 1) << i;
        // Kind 2 is used for the NVMe drive, the last one, and kind 1 for the SATA drives. The
        // strip is filled in through a reference.
        U8 kind = i == 2 ? 2 : 1, strip = 0;
        ASSERT_EQ(ctrl->getDefaultStripSize(kind, strip), 0);
        EXPECT_EQ(v["stripCode"], strip) << i;
        // The drive's capacity rounded down to the strip, never past it.
        U64 coerced = 0;
        U16 block = 0;
        drive(pids[i])->getCoercedSize(&coerced);
        drive(pids[i])->getBlockSize(&block);
        const U64 z = ConfigDataManager::getStripeAlignedSizeDown(block, strip, coerced);
        EXPECT_EQ(v["blocksPerDrive"], z) << i;
        EXPECT_LE(z, coerced) << i;
    }
    ZorLIBFacade::releaseAnswer(refs);
}

TEST_F(Commit, DefaultSystemBothRoadsAsANewUserTriesThem)
{
    begin("default");
    read();
    // 252:6-8 as RAID 5 at the default strip and the whole available size.
    std::unique_ptr<UnCfgdVdOnFreshPd> r5 = fresh(0x05, {{6, 7, 8}}, 9, 512);
    U64 available = 0;
    ASSERT_EQ(r5->getAvailableVdSize(&available), 0);
    // For a plan on new drives the available size is in 512-byte blocks, while setSize() takes 4
    // KiB units, hence the division by 8. For a plan on free space, below, the two already agree.
    r5->setSize(available / 8);
    ASSERT_EQ(cfg()->commitConfig(*r5), 0);
    const U16 made = newTarget(*r5);
    const qvsim::Json v = vdModel(made);
    ASSERT_FALSE(v.is_null());
    U64 coerced = 0;
    drive(6)->getCoercedSize(&coerced);
    EXPECT_LE(v["blocksPerDrive"].get<U64>(), coerced);

    // The existing RAID 5 group's free space, in a new run.
    restart();
    begin("default");
    read();
    DgList* dgs = cfg()->getDgList();
    ASSERT_NE(dgs, nullptr);
    bool placed = false;
    // Tries the groups in turn and commits on the first one with room. Groups without an extent or
    // without space are passed over rather than counted as failures.
    for (U16 g = 0; g < dgs->getCount() && !placed; ++g) {
        std::unique_ptr<UnCfgdVdOnFreeSpOnPd> fs = onFreeSpace(g, 0x05, 9, 512);
        ArraySpaceInfo* extent = nullptr;
        // The null check must come first, since onFreeSpace() may return no plan to ask for an
        // extent.
        if (!fs || fs->getArrSpaceInfo(&extent) != 0 || !extent)
            continue;
        U64 room = 0;
        if (fs->getAvailableVdSize(&room) != 0 || room == 0)
            continue;
        U64 size = 0;
        ASSERT_EQ(fs->getValidVdSizeForGvnSize(&size, room / 2), 0);
        fs->setSize(size);
        ASSERT_EQ(cfg()->commitConfig(*fs), 0) << "group " << g;
        EXPECT_FALSE(vdModel(newTarget(*fs)).is_null());
        placed = true;
    }
    // Without this the test would pass even if every group had been passed over.
    EXPECT_TRUE(placed);
}

TEST_F(Commit, ClearConfigurationRemovesEverythingOrNothing)
{
    // The injected fault is used up by the first clear, so the same call succeeds the second time.
    // In between, the virtual drives must still be there.
    begin("default", {firmwareFault(0x04030000, 4)});
    EXPECT_EQ(cfg()->clearConfiguration(true), 4);
    EXPECT_FALSE(controllerModel()["virtualDrives"].empty());
    EXPECT_EQ(cfg()->clearConfiguration(true), 0);
    const qvsim::Json c = controllerModel();
    EXPECT_TRUE(c["virtualDrives"].empty());
    EXPECT_TRUE(c["arrays"].empty());
    EXPECT_TRUE(c["spares"].empty());
    for (const auto& d : c["drives"])
        EXPECT_NE(d["state"], "online") << d["pid"];
    // The model is read again at the next use.
    read();
    // After a clear the list may be missing or empty, and both count as no virtual drives.
    EXPECT_EQ(cfg()->getVdList() ? cfg()->getVdList()->getCount() : 0, 0);
}

TEST_F(Commit, TargetIdsAndMatchingFreeExtents)
{
    begin("planning");
    read();
    // Starts from a value that differs from the expected id, so the check shows that the call
    // wrote it. The id 3 is also the one the new virtual drives get on this fixture.
    U8 tid = 0xFF;
    EXPECT_EQ(cfg()->getAvailableTargetId(&tid), 0);
    EXPECT_EQ(tid, 3);
    EXPECT_TRUE(cfg()->isTargetIdAlreadyUsed(2, false));
    EXPECT_FALSE(cfg()->isTargetIdAlreadyUsed(3, true));
    // The two arrays of the RAID 50 group share their free extent; the RAID 5
    // group's array and the RAID 1 group's do not match, nor does an array
    // without free space.
    Array* r5 = searchArray(0);
    Array* r50a = searchArray(1);
    Array* r50b = searchArray(2);
    Array* r1 = searchArray(3);
    // Stops here if a lookup failed, because a null array passed below would give the no-match
    // code by itself and hide the real cause.
    ASSERT_TRUE(r5 && r50a && r50b && r1);
    EXPECT_EQ(cfg()->compArraysForMatchingFreeSlots(r50a, r50b), 0);
    EXPECT_EQ(cfg()->compArraysForMatchingFreeSlots(r5, r1), CLI_NO_FREESPACE_AVAILABLE_CREATE_VD);
    EXPECT_EQ(cfg()->compArraysForMatchingFreeSlots(r5, nullptr), CLI_NO_FREESPACE_AVAILABLE_CREATE_VD);
}

TEST(StripeAlignment, UpAndDown)
{
    // Strip code 7 is 128 blocks of 512 bytes or 16 blocks of 4096. So 1000 goes up to 8 x 128 =
    // 1024 and down to 7 x 128 = 896, while 1024 stays as it is. A block size of 0 is treated as
    // 512. With code 3 and 4096-byte blocks the strip is one block, so 5 is already aligned.
    const struct {
        U16 block;
        U8 strip;
        U64 size, up, down;
    } cases[] = {
        {512, 7, 1000, 1024, 896}, {4096, 7, 20, 32, 16}, {512, 7, 1024, 1024, 1024},
        {0, 7, 129, 256, 128},     {4096, 3, 5, 5, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConfigDataManager::getStripeAlignedSize(c.block, c.strip, c.size), c.up) << c.size;
        EXPECT_EQ(ConfigDataManager::getStripeAlignedSizeDown(c.block, c.strip, c.size), c.down) << c.size;
    }
}

}  // namespace
