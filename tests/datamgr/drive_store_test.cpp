// The drive data store against the simulator (fixture "drives"): what each
// query sends, the cache of the two fetch stages, sizes, fields and their
// defaults, paths, locks, roles and a drive the firmware does not know.
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "ctrldm/ctrldm_support.h"
#include "libmods/DataManager/DataStore/PdDataZfi.h"
#include "libmods/KelError/KelError.h"

using namespace ctrldm;

namespace {

constexpr U32 kPdInfo = ZR8_OPC_PD_INFO;
constexpr U32 kAuInfo = ZR8_OPC_PD_AU_INFO;
// Firmware status of a device the firmware does not know.
constexpr int FW_DEVICE_NOT_FOUND = 8;

// Firmware commands the adapter hands the library, by opcode (the library
// adds requests of its own below, such as the record contracts).
std::map<U32, int> gPackets;

U32 countingEntry(ZL8_LIB_CMD_PARAM_T* packet)
{
    if (packet->numDataBufElements > 0) {
        const ZL8_DATA_BUF_T* frame = zlPacketDataBuf(packet, 0);
        if (frame->address != 0 && frame->length >= sizeof(ZL8_DCMD_PASSTHRU_T))
            ++gPackets[reinterpret_cast<const ZL8_DCMD_PASSTHRU_T*>(static_cast<uintptr_t>(frame->address))->opCode];
    }
    return ProcessLibCommand8(packet);
}

class DriveStore : public CtrlDmTest {
protected:
    void TearDown() override
    {
        zlSetLibEntry(&ProcessLibCommand8);
        CtrlDmTest::TearDown();
    }
    // Adapter commands of `opcode` since the last clear.
    static int packets(U32 opcode) { return gPackets[opcode]; }

    void SetUp() override
    {
        CtrlDmTest::SetUp();
        if (!HasFatalFailure())
            warmUp();
    }
    // Starts the fixture and lets the library read the controller's record
    // contracts once (on a drive no test uses), so that counts show only
    // what the stores send.
    void warmUp(const char* fixture = "drives")
    {
        startFixture(fixture);
        U64 size = 0;
        store(12)->getCoercedSize(&size);
        zlSetLibEntry(&countingEntry);
        gPackets.clear();
    }
    // A store for the drive of persistent id `pid`, as the configuration
    // reader makes it.
    std::unique_ptr<PdDataZfi> store(U16 pid, U16 slot = 0)
    {
        return std::unique_ptr<PdDataZfi>(new PdDataZfi(ctrl(), new PdIdZfi(0, slot, pid, 252)));
    }
};

TEST_F(DriveStore, EachStageIsReadOnceAndAForcedFetchRenewsOnlyTheDriveRecords)
{
    auto pd = store(1);
    U16 state = 0, id = 0;
    EXPECT_EQ(pd->getFwState(&state), 0);
    EXPECT_EQ(pd->getDeviceId(&id), 0);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(packets(kPdInfo), 1);
    EXPECT_EQ(packets(kAuInfo), 0);

    U64 coerced = 0;
    EXPECT_EQ(pd->getCoercedSize(&coerced), 0);
    EXPECT_EQ(coerced, 1998000u);  // the smaller namespace times two
    U16 block = 0;
    EXPECT_EQ(pd->getBlockSize(&block), 0);
    EXPECT_EQ(packets(kAuInfo), 1);

    EXPECT_EQ(pd->getCoercedSize(&coerced), 0);
    EXPECT_EQ(packets(kAuInfo), 1);

    // A forced fetch renews the drive records only.
    EXPECT_EQ(pd->getZrPdInfo(true, false, true), 0);
    EXPECT_EQ(packets(kPdInfo), 2);
    EXPECT_EQ(pd->getBlockSize(&block), 0);
    EXPECT_EQ(packets(kAuInfo), 1);
}

TEST_F(DriveStore, BlockSizesAndCoercedSizes)
{
    struct Case {
        U16 pid;
        U16 block;
        U64 coerced;
    } cases[] = {
        {0, 512, 3516328368ull},  // 1.8 TB of 512-byte blocks
        {2, 4096, 195312500ull},
        {3, 520, 1153846153ull},
        {7, 512, 1953525168ull},
    };
    for (const Case& c : cases) {
        auto pd = store(c.pid);
        U16 block = 0;
        U64 coerced = 0;
        EXPECT_EQ(pd->getBlockSize(&block), 0) << c.pid;
        EXPECT_EQ(pd->getCoercedSize(&coerced), 0) << c.pid;
        EXPECT_EQ(block, c.block) << c.pid;
        EXPECT_EQ(coerced, c.coerced) << c.pid;
    }
}

TEST_F(DriveStore, CoercionModeRoundsEachUnitDown)
{
    stop();
    qvsim::Json s;
    ASSERT_TRUE(qvsim::buildFixture("drives", &s));
    s["controllers"][0]["properties"]["coercionMode"] = 2;  // 1 GiB
    start(s);
    auto pd = store(7);
    U64 coerced = 0;
    EXPECT_EQ(pd->getCoercedSize(&coerced), 0);
    EXPECT_EQ(coerced, 931ull * 2097152);
}

TEST_F(DriveStore, FieldsTheFirmwareDoesNotReportGiveTheirDefaults)
{
    auto pd = store(13);
    U16 slot = 7;
    U8 width = 9;
    U64 coerced = 42;
    U16 block = 0;
    EXPECT_EQ(pd->getSlotNumber(&slot), 0);
    EXPECT_EQ(slot, 0xFFFF);
    EXPECT_EQ(pd->getMaxWidth(&width), 0);
    EXPECT_EQ(width, 9);  // unchanged
    // One unit without a reported coerced size: nothing to answer.
    EXPECT_EQ(pd->getCoercedSize(&coerced), 0);
    EXPECT_EQ(coerced, 42u);
    EXPECT_EQ(pd->getBlockSize(&block), 0);
    EXPECT_EQ(block, 512);

    auto reported = store(0);
    EXPECT_EQ(reported->getSlotNumber(&slot), 0);
    EXPECT_EQ(slot, 4);
    EXPECT_EQ(reported->getMaxWidth(&width), 0);
    EXPECT_EQ(width, 1);
    U8 iface = 0, media = 0;
    EXPECT_EQ(reported->getDeviceInterface(&iface), 0);
    EXPECT_EQ(reported->getPhyDeviceType(&media), 0);
    EXPECT_EQ(iface, ZR8_PD_INTERFACE_TYPE_SAS);
    EXPECT_EQ(media, ZR8_PD_MEDIA_TYPE_ROTATIONAL);
}

TEST_F(DriveStore, PathsOfADualPortedAndOfASinglePortedDrive)
{
    auto dual = store(0, 4);
    U16 encl = 0, ports = 0;
    char alt[64] = "";
    char multi[64] = "";
    EXPECT_EQ(dual->getEnclDeviceId(&encl), 0);
    EXPECT_EQ(encl, 252);
    EXPECT_EQ(dual->getAtlpathDriveId(alt, ports), 0);
    EXPECT_STREQ(alt, "253");
    EXPECT_EQ(ports, 2);
    EXPECT_EQ(dual->getMultiportDriveId(multi), 0);
    EXPECT_STREQ(multi, "253:4");

    auto single = store(2);
    alt[0] = '\0';
    EXPECT_EQ(single->getAtlpathDriveId(alt, ports), 0);
    EXPECT_STREQ(alt, "-");
    EXPECT_EQ(ports, 1);
    EXPECT_EQ(single->getMultiportDriveId(multi), 0);
    EXPECT_STREQ(multi, "-");
    EXPECT_EQ(packets(kAuInfo), 0);
}

TEST_F(DriveStore, LocksAndTheForeignKey)
{
    auto locked = store(6);
    bool isLocked = false, foreignKey = false;
    EXPECT_FALSE(locked->isLocked(&isLocked));
    EXPECT_TRUE(isLocked);
    EXPECT_FALSE(locked->isLockedByForeignKey(&foreignKey));
    EXPECT_TRUE(foreignKey);

    auto open = store(0);
    foreignKey = true;
    EXPECT_FALSE(open->isLocked(&isLocked));
    EXPECT_FALSE(isLocked);
    EXPECT_FALSE(open->isLockedByForeignKey(&foreignKey));
    EXPECT_FALSE(foreignKey);
}

TEST_F(DriveStore, RolesDecideWhetherADriveIsConfigurable)
{
    struct Case {
        U16 pid;
        bool configurable;
        bool online;
        bool dedicated;
        bool foreign;
    } cases[] = {
        {0, true, false, false, false},
        {5, false, false, false, true},   // foreign configuration
        {8, false, false, true, false},   // dedicated spare
        {9, false, true, false, false},   // in an array
    };
    for (const Case& c : cases) {
        auto pd = store(c.pid);
        bool configurable = !c.configurable, online = false, foreign = !c.foreign;
        EXPECT_EQ(pd->isConfigurable(&configurable, &online), 0) << c.pid;
        EXPECT_EQ(configurable, c.configurable) << c.pid;
        EXPECT_EQ(online, c.online) << c.pid;
        EXPECT_EQ(pd->isDedicatedHSP(), c.dedicated) << c.pid;
        EXPECT_FALSE(pd->isGlobalHSP()) << c.pid;
        EXPECT_EQ(pd->doesPdContainFrnCfg(&foreign), 0) << c.pid;
        EXPECT_EQ(foreign, c.foreign) << c.pid;
    }
}

TEST_F(DriveStore, ADriveTheFirmwareLostIsMissingWithoutAnError)
{
    auto lost = store(99);
    KelError::setErrorNumber(FW_DEVICE_NOT_FOUND);
    bool missing = false;
    EXPECT_EQ(lost->isPdMissing(&missing), 0);
    EXPECT_TRUE(missing);
    EXPECT_EQ(KelError::getErrorNumber(), 0u);

    U16 slot = 3;
    EXPECT_EQ(lost->getSlotNumber(&slot), FW_DEVICE_NOT_FOUND);
    EXPECT_EQ(slot, 0xFFFF);
    EXPECT_EQ(lost->isPDdisabledForRemoval(), 1);
    bool foreignKey = false;
    EXPECT_TRUE(lost->isLockedByForeignKey(&foreignKey));
    // Nothing is kept of a failed read: each query asks again; the role
    // queries answer no spare.
    EXPECT_EQ(packets(kPdInfo), 4);
    EXPECT_FALSE(lost->isGlobalHSP());
    EXPECT_FALSE(lost->isDedicatedHSP());
    U8 rev[68];
    std::memset(rev, 0x55, sizeof rev);
    lost->getSATAPDRevision(rev);
    EXPECT_EQ(rev[0], 0);

    auto present = store(0);
    EXPECT_EQ(present->isPdMissing(&missing), 0);
    EXPECT_FALSE(missing);
}

TEST_F(DriveStore, AFailedUnitReadKeepsTheDriveRecordsAndIsTriedAgain)
{
    arm(firmwareFault(kAuInfo, FW_DEVICE_NOT_FOUND));
    auto pd = store(0);
    U64 coerced = 5;
    EXPECT_EQ(pd->getCoercedSize(&coerced), FW_DEVICE_NOT_FOUND);
    EXPECT_EQ(coerced, 5u);
    U16 state = 0;
    EXPECT_EQ(pd->getFwState(&state), 0);
    EXPECT_EQ(packets(kPdInfo), 1);
    EXPECT_EQ(pd->getCoercedSize(&coerced), 0);
    EXPECT_EQ(coerced, 3516328368ull);
    EXPECT_EQ(packets(kAuInfo), 2);
}

TEST_F(DriveStore, NoIdentifierAnswersMinusOneAndSendsNothing)
{
    PdDataZfi pd(ctrl(), nullptr);
    U16 state = 7;
    EXPECT_EQ(pd.getZrPdInfo(true, true, false), -1);
    EXPECT_EQ(pd.getFwState(&state), -1);
    EXPECT_EQ(state, 7);
    bool missing = false;
    EXPECT_EQ(pd.isPdMissing(&missing), 0);
    EXPECT_TRUE(missing);
    EXPECT_EQ(packets(kPdInfo), 0);
    EXPECT_EQ(pd.toString(), "");
}

}  // namespace

namespace {

TEST_F(DriveStore, StateTextsOfEveryBaseAndCondition)
{
    auto pd = store(0);  // not fetched: a hot spare of unknown kind
    struct Case {
        U16 code;
        bool supported;
        const char* text;
        bool host;
    } cases[] = {
        {1, true, "UConf", false},          {1, false, "UConfUnsp", false},  {2, true, "Conf", false},
        {3, true, "HSP", false},            {4, true, "JBOD", true},         {5, true, "JBOD", true},
        {6, true, "Unusbl", false},         {0x1001, false, "UConfShld", false}, {0x1003, true, "HSPShld", false},
        {0x1004, true, "JBODShld", true},   {0x2002, true, "ConfSntz", false}, {0x4005, true, "JBODDgrd", true},
        {0x8001, true, "UConfFormat", false}, {0x3001, true, "Unknown", false}, {0x1006, true, "Unknown", false},
        {0, true, "Unknown", false},        {7, true, "Unknown", false},
    };
    for (const Case& c : cases) {
        bool host = !c.host;
        EXPECT_EQ(pd->getDriveState(c.code, c.supported, &host), c.text) << std::hex << c.code;
        EXPECT_EQ(host, c.host) << std::hex << c.code;
    }
    EXPECT_EQ(packets(kPdInfo), 0);

    auto dedicated = store(8);
    ASSERT_EQ(dedicated->getZrPdInfo(false, false, false), 0);
    EXPECT_EQ(dedicated->getDriveState(0x4003, true, nullptr), "DHSDgrd");
}

}  // namespace
namespace {

TEST_F(DriveStore, InquiryBuffersComeWithTheUnitsInOneMoreCommand)
{
    auto pd = store(0);
    U64 coerced = 0;
    EXPECT_EQ(pd->getCoercedSize(&coerced), 0);
    EXPECT_EQ(packets(kAuInfo), 1);
    U8* inquiry = nullptr;
    EXPECT_EQ(pd->getInquiryData(&inquiry), 0);
    ASSERT_NE(inquiry, nullptr);
    EXPECT_EQ(inquiry[0] & 0x1F, 0);  // a direct-access block device
    char vendor[16] = "";
    EXPECT_EQ(pd->getPDVendorName(vendor), 0);
    EXPECT_STREQ(vendor, "QVDISK  ");  // the 8-byte field as the drive sends it
    EXPECT_EQ(pd->getCoercedSize(&coerced), 0);
    EXPECT_EQ(packets(kAuInfo), 2);
    EXPECT_EQ(packets(kPdInfo), 1);

    // The identify data of a SATA drive gives its serial, model and
    // firmware texts in ATA order.
    auto sata = store(4);
    ASSERT_EQ(sata->getZrPdInfo(false, true, false), 0);
    U8 rev[68];
    sata->getSATAPDRevision(rev);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(rev + 20), 40), "QVFLASH QF6-480A" + std::string(24, ' '));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(rev + 60), 4), "QF22");
}

}  // namespace
