// The drive data store against the simulator (fixture "drives"): what each
// query sends, the cache of the two fetch stages, sizes, fields and their
// defaults, paths, locks, roles and a drive the firmware does not know.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ctrldm/ctrldm_support.h"
#include "libmods/DataManager/DataStore/PdDataZfi.h"
#include "libmods/KelError/KelError.h"

using namespace ctrldm;

namespace {

// Opcode of the first fetch stage, the drive records. The second stage, kAuInfo, reads the records
// of the drive's units, which hold sizes and block sizes among others.
constexpr U32 kPdInfo = ZR8_OPC_PD_INFO;
constexpr U32 kAuInfo = ZR8_OPC_PD_AU_INFO;
// Firmware status of a device the firmware does not know.
constexpr int FW_DEVICE_NOT_FOUND = 8;

// Firmware commands the adapter hands the library, by opcode (the library
// adds requests of its own below, such as the record contracts).
std::map<U32, int> gPackets;

// Counts before the library runs the packet, so commands that fail are counted too; the tests on
// lost drives and on repetitions depend on that. The packet itself goes on unchanged.
U32 countingEntry(ZL8_LIB_CMD_PARAM_T* packet)
{
    if (packet->numDataBufElements > 0) {
        const ZL8_DATA_BUF_T* frame = zlPacketDataBuf(packet, 0);
        // The opcode is read just from a first buffer that exists and is large enough for the
        // whole command record; anything else passes uncounted.
        if (frame->address != 0 && frame->length >= sizeof(ZL8_DCMD_PASSTHRU_T))
            ++gPackets[reinterpret_cast<const ZL8_DCMD_PASSTHRU_T*>(static_cast<uintptr_t>(frame->address))->opCode];
    }
    return ProcessLibCommand8(packet);
}

// Fixture whose tests check both the answers of a store and the number of commands it took to get
// them.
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
        // warmUp needs the controller the base SetUp prepares, so it is skipped once that has
        // failed.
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
        // The size itself is of no interest: asking for it drives both fetch stages through the
        // library once. The counting entry goes in afterwards, so this traffic stays out of the
        // counts.
        store(12)->getCoercedSize(&size);
        zlSetLibEntry(&countingEntry);
        gPackets.clear();
    }
    // A store for the drive of persistent id `pid`, as the configuration
    // reader makes it.
    std::unique_ptr<PdDataZfi> store(U16 pid, U16 slot = 0)
    {
        // The slot comes before the persistent id in this constructor. Each call gives a store
        // with an empty cache, so a test of caching has to keep one store and ask it repeatedly.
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
    // Two fields, one command: both come from the drive records, and the unit records are not
    // touched until a field needs them.
    EXPECT_EQ(packets(kPdInfo), 1);
    EXPECT_EQ(packets(kAuInfo), 0);

    U64 coerced = 0;
    EXPECT_EQ(pd->getCoercedSize(&coerced), 0);
    // The smaller namespace has 999000 blocks, and 999000 * 2 = 1998000.
    EXPECT_EQ(coerced, 1998000u);  // the smaller namespace times two
    U16 block = 0;
    EXPECT_EQ(pd->getBlockSize(&block), 0);
    EXPECT_EQ(packets(kAuInfo), 1);

    EXPECT_EQ(pd->getCoercedSize(&coerced), 0);
    EXPECT_EQ(packets(kAuInfo), 1);

    // A forced fetch renews the drive records only.
    EXPECT_EQ(pd->getZrPdInfo(kPdAuInfo, kPdNoAuInquiry, kPdForceRead), 0);
    EXPECT_EQ(packets(kPdInfo), 2);
    EXPECT_EQ(pd->getBlockSize(&block), 0);
    EXPECT_EQ(packets(kAuInfo), 1);
}

TEST_F(DriveStore, BlockSizesAndCoercedSizes)
{
    // Coerced sizes count blocks of the drive's own size, not of 512 bytes: 195312500 * 4096 is
    // exactly 800 GB, and 1153846153 * 520 falls just short of 600 GB.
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
    // The property has to be in the system description before the simulator starts, so the fixture
    // system is stopped and a changed copy is started in its place.
    stop();
    qvsim::Json s;
    ASSERT_TRUE(qvsim::buildFixture("drives", &s));
    s["controllers"][0]["properties"]["coercionMode"] = 2;  // 1 GiB
    start(s);
    auto pd = store(7);
    U64 coerced = 0;
    EXPECT_EQ(pd->getCoercedSize(&coerced), 0);
    // One GiB holds 2097152 blocks of 512 bytes. The drive's 1953525168 blocks are about 931.5 GiB
    // and are cut to 931 GiB, 1952448512 blocks.
    EXPECT_EQ(coerced, 931ull * 2097152);
}

TEST_F(DriveStore, FieldsTheFirmwareDoesNotReportGiveTheirDefaults)
{
    auto pd = store(13);
    // The starting values differ from the defaults, so the checks can tell a default that was
    // written (slot FFFFh) from a variable that was left alone (width 9, size 42).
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
    // The store was made with slot 0, yet it answers 4: the slot is taken from the drive records,
    // not from the identifier.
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
    // The drive is reached through enclosure 252 and also through 253; the alternate path is the
    // second one, and the multiport text adds the slot to it.
    auto dual = store(0, 4);
    // `ports` is passed by reference and receives the number of paths.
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
    // Emptied so that the "-" below must come from this call and not from the dual-ported drive's
    // answer.
    alt[0] = '\0';
    EXPECT_EQ(single->getAtlpathDriveId(alt, ports), 0);
    EXPECT_STREQ(alt, "-");
    EXPECT_EQ(ports, 1);
    EXPECT_EQ(single->getMultiportDriveId(multi), 0);
    EXPECT_STREQ(multi, "-");
    // Paths are answered from the drive records alone; the units are not read.
    EXPECT_EQ(packets(kAuInfo), 0);
}

TEST_F(DriveStore, LocksAndTheForeignKey)
{
    auto locked = store(6);
    bool isLocked = false, foreignKey = false;
    // The return value is the status, false or zero on success; the answer itself comes through
    // the pointer.
    EXPECT_FALSE(locked->isLocked(&isLocked));
    EXPECT_TRUE(isLocked);
    EXPECT_FALSE(locked->isLockedByForeignKey(&foreignKey));
    EXPECT_TRUE(foreignKey);

    auto open = store(0);
    // Set to true so that the false expected below has to be written by the call.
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
        // `configurable` and `foreign` start as the opposite of what is expected, so a call that
        // writes nothing fails the test.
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
    // A stale error number is planted here so that the check after isPdMissing shows the call
    // clearing it: a missing drive is an answer, not an error.
    KelError::setErrorNumber(FW_DEVICE_NOT_FOUND);
    bool missing = false;
    EXPECT_EQ(lost->isPdMissing(&missing), 0);
    EXPECT_TRUE(missing);
    EXPECT_EQ(KelError::getErrorNumber(), 0u);

    U16 slot = 3;
    EXPECT_EQ(lost->getSlotNumber(&slot), FW_DEVICE_NOT_FOUND);
    // The default slot is written even though the call reports a failure, unlike the size in a
    // failed unit read, which stays as it was.
    EXPECT_EQ(slot, 0xFFFF);
    // A drive whose records cannot be read counts as disabled for removal.
    EXPECT_EQ(lost->isPDdisabledForRemoval(), 1);
    bool foreignKey = false;
    EXPECT_TRUE(lost->isLockedByForeignKey(&foreignKey));
    // Nothing is kept of a failed read: each query asks again; the role
    // queries answer no spare.
    EXPECT_EQ(packets(kPdInfo), 4);
    EXPECT_FALSE(lost->isGlobalHSP());
    EXPECT_FALSE(lost->isDedicatedHSP());
    U8 rev[68];
    // Filled with a non-zero pattern, so the zero first byte must come from the call, which
    // returns no status to check.
    std::memset(rev, 0x55, sizeof rev);
    lost->getSATAPDRevision(rev);
    EXPECT_EQ(rev[0], 0);

    auto present = store(0);
    EXPECT_EQ(present->isPdMissing(&missing), 0);
    EXPECT_FALSE(missing);
}

TEST_F(DriveStore, AFailedUnitReadKeepsTheDriveRecordsAndIsTriedAgain)
{
    // The fault hits one unit read, so the first size query fails and the second one succeeds.
    arm(firmwareFault(kAuInfo, FW_DEVICE_NOT_FOUND));
    auto pd = store(0);
    U64 coerced = 5;
    EXPECT_EQ(pd->getCoercedSize(&coerced), FW_DEVICE_NOT_FOUND);
    EXPECT_EQ(coerced, 5u);
    U16 state = 0;
    EXPECT_EQ(pd->getFwState(&state), 0);
    // The failed second stage did not discard the first: the state is answered from the drive
    // records already read.
    EXPECT_EQ(packets(kPdInfo), 1);
    EXPECT_EQ(pd->getCoercedSize(&coerced), 0);
    EXPECT_EQ(coerced, 3516328368ull);
    // One failed read and one repeated by the next query; a failure is not remembered.
    EXPECT_EQ(packets(kAuInfo), 2);
}

TEST_F(DriveStore, NoIdentifierAnswersMinusOneAndSendsNothing)
{
    // Without an identifier there is no drive to ask for, so the queries end before any command is
    // built and leave their outputs alone. isPdMissing differs: it succeeds and answers true.
    PdDataZfi pd(ctrl(), nullptr);
    U16 state = 7;
    EXPECT_EQ(pd.getZrPdInfo(kPdAuInfo, kPdAuInquiry, kPdCachedRead), -1);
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
    // The low digit of the code is the base state and the top digit a condition: 1001h is base 1
    // (UConf) with condition 1 (Shld), 4005h base 5 (JBOD) with condition 4 (Dgrd). Two conditions
    // together (3001h), or one the base has no text for (1006h), give "Unknown". `supported`
    // matters to the plain code 1 but not to 1001h.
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
    // The text is worked out from the arguments and what the store already holds; it does not
    // start a fetch.
    EXPECT_EQ(packets(kPdInfo), 0);

    auto dedicated = store(8);
    // The role must be fetched first: it is what turns "HSP" into "DHS" below. The host flag is
    // optional, so a null pointer is accepted.
    ASSERT_EQ(dedicated->getZrPdInfo(kPdNoAuInfo, kPdNoAuInquiry, kPdCachedRead), 0);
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
    // The units held so far came without inquiry buffers, so this reads them again with the
    // buffers. Later size queries use that second answer, which is why the total stays at two.
    EXPECT_EQ(pd->getInquiryData(&inquiry), 0);
    ASSERT_NE(inquiry, nullptr);
    // The low five bits of the first inquiry byte are the peripheral device type.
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
    ASSERT_EQ(sata->getZrPdInfo(kPdNoAuInfo, kPdAuInquiry, kPdCachedRead), 0);
    // Laid out like the ATA texts: 20 bytes of serial number, 40 of model from byte 20 and 8 of
    // firmware from byte 60, 68 in all.
    U8 rev[68];
    sata->getSATAPDRevision(rev);
    // The model has 16 characters and keeps its 24 spaces of padding; nothing is trimmed.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(rev + 20), 40), "QVFLASH QF6-480A" + std::string(24, ' '));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(rev + 60), 4), "QF22");
}

}  // namespace

namespace {

constexpr U32 kProgress = ZR8_OPC_PD_PROGRESS;
constexpr U32 kAllowedOps = ZR8_OPC_PD_ALLOWED_OPS;
constexpr U32 kKeyId = ZR8_OPC_PD_KEY_ID;
constexpr U32 kEraseInfo = ZR8_OPC_PD_SECURE_ERASE_INFO;

TEST_F(DriveStore, ProgressHasOneEntryPerNamespace)
{
    // The clock moves one hour, in milliseconds, before the query, because the progress depends on
    // the simulated time that has passed.
    advanceClock(3600 * 1000ull);  // half of the clear
    auto pd = store(1);
    ZR8_PD_AU_PROGRESS_ARRAY* prog = nullptr;
    ASSERT_EQ(pd->getProgress(&prog), 0);
    ASSERT_NE(prog, nullptr);
    ASSERT_EQ(prog->arrayHeader.availableNumberOfElements, 2);
    // The second entry is found with the element size the answer itself reports, not with sizeof,
    // so the step stays right if the records are longer than the struct known here.
    const ZR8_PD_AU_PROGRESS* second = reinterpret_cast<const ZR8_PD_AU_PROGRESS*>(
        reinterpret_cast<const U8*>(&prog->_pdAuProgressArray) + prog->arrayHeader.sizeOfEachElementInBytes);
    EXPECT_EQ(second->auOperation, ZR8_PD_AU_OPERATION_CLEAR);
    EXPECT_EQ(second->auRef.ns, 2u);
    // 8000h is one half of the 16-bit scale; the tolerance of 400h is one sixty-fourth of it.
    EXPECT_NEAR(second->pdProgress.zrProgress.progress, 0x8000, 0x400);
    // The caller owns the answer and has to release it, once per successful call.
    ZorLIBFacade::releaseAnswer(prog);

    ZR8_PD_AU_PROGRESS_ARRAY* none = nullptr;
    auto idle = store(0);
    ASSERT_EQ(idle->getProgress(&none), 0);
    // An idle drive still answers with an array whose first entry says that no operation is
    // running, not with a null pointer.
    EXPECT_EQ(none->_pdAuProgressArray.auOperation, ZR8_PD_AU_OPERATION_NONE);
    ZorLIBFacade::releaseAnswer(none);
    EXPECT_EQ(packets(kProgress), 2);  // nothing is kept

    // An address used as a marker: it is compared and never followed, and shows that a failed call
    // leaves the caller's pointer alone.
    ZR8_PD_AU_PROGRESS_ARRAY* untouched = reinterpret_cast<ZR8_PD_AU_PROGRESS_ARRAY*>(&none);
    EXPECT_EQ(store(99)->getProgress(&untouched), FW_DEVICE_NOT_FOUND);
    EXPECT_EQ(untouched, reinterpret_cast<ZR8_PD_AU_PROGRESS_ARRAY*>(&none));
}

TEST_F(DriveStore, InquiryPagesOfTheDriveItself)
{
    auto pd = store(0);
    EXPECT_TRUE(pd->isDrivePageSupported(0x83));
    EXPECT_FALSE(pd->isDrivePageSupported(0xB2));
    char release[32];
    EXPECT_EQ(pd->getFirmwareReleaseNumber(release), 0);

    // A serial number page of 70 bytes is asked for a second time with its
    // whole length; the text is cut to the caller's buffer.
    auto longSerial = store(14);
    char serial[80] = "";
    EXPECT_EQ(longSerial->getVPDPage80(serial, sizeof serial), 0);
    // The serial number has 2 + 64 = 66 characters; with the 4-byte page header that makes the 70
    // bytes of the page.
    EXPECT_EQ(std::string(serial), "QS" + std::string(64, '7'));
    // Nine bytes leave room for eight characters and the terminator, so the text ends after
    // "QS777777".
    char small[9] = "";
    EXPECT_EQ(longSerial->getVPDPage80(small, sizeof small), 0);
    EXPECT_STREQ(small, "QS777777");

    char shortSerial[40] = "";
    EXPECT_EQ(pd->getVPDPage80(shortSerial, sizeof shortSerial), 0);
    EXPECT_EQ(std::strlen(shortSerial), 10u);
    // One for each of the two stores, however many inquiry pages they were asked for.
    EXPECT_EQ(packets(kPdInfo), 2);
}

TEST_F(DriveStore, AllowedOperationsAreReadOnEveryCall)
{
    auto pd = store(2);
    // `foreign` starts as true and the others as false, each the opposite of the expected answer.
    bool reprovision = false, fw = false, foreign = true;
    EXPECT_EQ(pd->isReprovisionAllowed(&reprovision), 0);
    EXPECT_EQ(pd->isPdFwDownloadAllowed(&fw), 0);
    EXPECT_EQ(pd->isForeignImportAllowed(&foreign), 0);
    EXPECT_TRUE(reprovision);
    EXPECT_TRUE(fw);
    EXPECT_FALSE(foreign);
    // Three questions, three commands: what is allowed can change at any moment, so it is not
    // cached, while the drive records are still read once.
    EXPECT_EQ(packets(kAllowedOps), 3);
    EXPECT_EQ(packets(kPdInfo), 1);

    auto other = store(0);
    EXPECT_EQ(other->isReprovisionAllowed(&reprovision), 0);
    EXPECT_FALSE(reprovision);
}

TEST_F(DriveStore, EraseTypesOfTheDrive)
{
    struct Case {
        U16 pid;
        std::vector<U8> types;
    } cases[] = {
        {0, {ZR8_ERASE_SIMPLE, ZR8_ERASE_NORMAL, ZR8_ERASE_THOROUGH}},
        {6, {ZR8_ERASE_THOROUGH, ZR8_ERASE_CRYPTOGRAPHIC_ERASE}},
    };
    for (const Case& c : cases) {
        ZR8_SECURE_ERASE_INFO_ARRAY* info = nullptr;
        ASSERT_EQ(store(c.pid)->getDriveSecureEraseInfo(&info), 0) << c.pid;
        ASSERT_NE(info, nullptr);
        std::vector<U8> got;
        const U8* at = reinterpret_cast<const U8*>(&info->_secureEraseInfoArray);
        // Entries are stepped through by the element size given in the answer. The order of the
        // types is part of the comparison with the expected list.
        for (U16 i = 0; i < info->arrayHeader.availableNumberOfElements; ++i)
            got.push_back(reinterpret_cast<const ZR8_SECURE_ERASE_INFO*>(
                              at + static_cast<size_t>(i) * info->arrayHeader.sizeOfEachElementInBytes)
                              ->eraseType);
        EXPECT_EQ(got, c.types) << c.pid;
        ZorLIBFacade::releaseAnswer(info);
    }
}

TEST_F(DriveStore, KeyIdsAreReadOncePerKeyAndController)
{
    // A second controller with the same drives.
    stop();
    qvsim::Json s;
    ASSERT_TRUE(qvsim::buildFixture("drives", &s));
    // The twin has the same drives under the same persistent ids; its own instance, serial number
    // and SAS address make it a different controller.
    qvsim::Json twin = s["controllers"][0];
    twin["instance"] = 1;
    twin["identity"]["serialNumber"] = "SKC0000TWIN";
    twin["identity"]["sasAddress"] = "0x5025156000010000";
    s["controllers"].push_back(twin);
    start(s);
    gPackets.clear();
    // The cache is static and shared by all stores, so entries left by another test could answer
    // the first query and spoil the counts.
    PdDataZfi::releaseKeyIdCache();
    std::string key;
    ZR8_REF_ARRAY* refs = nullptr;
    EXPECT_EQ(store(6)->getKeyID(key, &refs), 0);
    EXPECT_EQ(key, "QVKEY-0001");
    ASSERT_NE(refs, nullptr);
    EXPECT_EQ(refs->arrayHeader.availableNumberOfElements, 2);
    EXPECT_EQ(packets(kKeyId), 1);

    // The drive sharing the key id is answered from the cache.
    std::string shared;
    ZR8_REF_ARRAY* sharedRefs = nullptr;
    EXPECT_EQ(store(14)->getKeyID(shared, &sharedRefs), 0);
    EXPECT_EQ(shared, "QVKEY-0001");
    // The same pointer, not an equal copy: the array belongs to the cache, which is why this test
    // does not release it the way it would a progress answer.
    EXPECT_EQ(sharedRefs, refs);
    EXPECT_EQ(packets(kKeyId), 1);

    // A drive without a key id answers "-" and is asked again each time.
    ZR8_REF_ARRAY* untouched = reinterpret_cast<ZR8_REF_ARRAY*>(&key);
    std::string none;
    auto plain = store(0);
    EXPECT_EQ(plain->getKeyID(none, &untouched), 0);
    EXPECT_EQ(plain->getKeyID(none, &untouched), 0);
    EXPECT_EQ(none, "-");
    EXPECT_EQ(untouched, reinterpret_cast<ZR8_REF_ARRAY*>(&key));
    // One from drive 6 and two from drive 0; an answer without a key id is not cached.
    EXPECT_EQ(packets(kKeyId), 3);

    // The same persistent id on another controller is not the cached drive.
    PdDataZfi elsewhere(ctrl(1), new PdIdZfi(0, 1, 14, 252));
    std::string other;
    ZR8_REF_ARRAY* otherRefs = nullptr;
    EXPECT_EQ(elsewhere.getKeyID(other, &otherRefs), 0);
    EXPECT_EQ(other, "QVKEY-0001");
    EXPECT_NE(otherRefs, refs);
    EXPECT_EQ(packets(kKeyId), 4);
    // Entries for these two controllers must not outlive the test, since a later one may start
    // other drives under the same ids.
    PdDataZfi::releaseKeyIdCache();
}

TEST_F(DriveStore, SecurityStateFromTheUnits)
{
    U16 secured = 9;
    // Each flag starts as the opposite of its expected value, to tell a written answer from an
    // untouched one.
    bool managed = false, ekm = true;
    auto locked = store(6);
    EXPECT_EQ(locked->getPDSecuredState(&secured), 0);
    EXPECT_EQ(secured, 1);
    EXPECT_EQ(locked->isDrvfwManaged(&managed), 0);
    EXPECT_TRUE(managed);
    EXPECT_EQ(locked->isEKMDrive(&ekm), 0);
    EXPECT_FALSE(ekm);  // not reported: false

    auto open = store(0);
    EXPECT_EQ(open->getPDSecuredState(&secured), 0);
    EXPECT_EQ(secured, 0);
    bool recover = true;
    EXPECT_EQ(open->isDriveRecoverRequired(&recover), 0);
    EXPECT_TRUE(recover);  // not reported: unchanged
    bool inVd = true;
    EXPECT_EQ(open->isDrivePartofVD(&inVd), 0);
    EXPECT_FALSE(inVd);
    U32 ref = 0;
    EXPECT_EQ(open->getDeviceRef(&ref), 0);
    EXPECT_EQ(ref & 0xFFFF, 0u);
}

TEST_F(DriveStore, WorldWideNameFromTheIdentificationPage)
{
    struct Case {
        // A name of 8 bytes is written as 16 hexadecimal digits.
        U16 pid;
        size_t digits;
    } cases[] = {{0, 16}, {4, 16}};
    for (const Case& c : cases) {
        auto pd = store(c.pid);
        // The name is taken from the inquiry data, and getWWN returns no status, so the fetch is
        // checked on its own first.
        ASSERT_EQ(pd->getZrPdInfo(kPdNoAuInfo, kPdAuInquiry, kPdCachedRead), 0);
        U8 wwn[40] = {0};
        pd->getWWN(wwn, sizeof wwn);
        const std::string text(reinterpret_cast<char*>(wwn));
        EXPECT_EQ(text.size(), c.digits) << c.pid;
        EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF"), std::string::npos) << text;
        // Nine bytes hold the first eight digits and the terminator; a short buffer cuts the name
        // instead of being overrun.
        U8 cut[9] = {0};
        pd->getWWN(cut, sizeof cut);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(cut)), text.substr(0, 8)) << c.pid;
    }
}

TEST(DriveStoreText, TrimsNandMakersAndHexValues)
{
    // rtrim does not go back past the first character, so three spaces leave one; trim also
    // removes from the front and leaves none.
    struct TrimCase {
        const char* in;
        const char* rtrim;
        const char* trim;
    } trims[] = {{"  word  ", "  word", "word"}, {"   ", " ", ""}, {"", "", ""}, {"\tab\r\n", "\tab", "ab"}};
    for (const TrimCase& t : trims) {
        // Each function gets its own writable copy, as either may shorten the text in place.
        char a[16], b[16];
        std::strcpy(a, t.in);
        std::strcpy(b, t.in);
        EXPECT_STREQ(PdDataZfi::rtrim(a), t.rtrim) << t.in;
        EXPECT_STREQ(PdDataZfi::trim(b), t.trim) << t.in;
    }
    EXPECT_EQ(PdDataZfi::trim(nullptr), nullptr);

    // The maker is told by the character after the dash: M for Micron, g for Samsung. The return
    // value says just that a dash was found, so "QF6-" and "QF6-x1" give true although the maker
    // stays as it was.
    struct NandCase {
        const char* model;
        bool found;
        const char* maker;
    } nands[] = {{"QF6-M480", true, "Micron"}, {"QF6-g", true, "Samsung"}, {"QF6-", true, "kept"},
                 {"QF6-x1", true, "kept"},     {"QF6", false, "kept"}};
    for (const NandCase& n : nands) {
        std::string maker = "kept";
        EXPECT_EQ(PdDataZfi::getPdNandVendor(maker, n.model), n.found) << n.model;
        EXPECT_EQ(maker, n.maker) << n.model;
    }

    // Input is not validated: "g" gives 7 instead of an error. Of nine digits the last eight
    // remain, because the first is shifted out of the 32 bits.
    struct HexCase {
        const char* text;
        U32 value;
    } hexes[] = {{"1A", 26}, {"g", 7}, {"", 0}, {"123456789", 0x23456789}, {"ffffFFFF", 0xFFFFFFFF}};
    for (const HexCase& h : hexes)
        EXPECT_EQ(PdDataZfi::hex2int(h.text), h.value) << h.text;
}

TEST_F(DriveStore, LegendHasNineLines)
{
    const std::string legend = store(0)->getLegends();
    EXPECT_EQ(std::count(legend.begin(), legend.end(), '\n'), 9);
    // The line is 42 characters long with its newline, so this position means that the legend ends
    // with it.
    EXPECT_EQ(legend.rfind("Alt-EID-Alternate Enclosure Persistent ID\n"), legend.size() - 42);
    EXPECT_NE(legend.find("UConfShld-Unconfigured Shielded|\n"), std::string::npos);
}

}  // namespace

namespace {

// Member values of a row: text of a string member, decimal of a number.
std::string text(json::Object& row, const char* name)
{
    json::Object::iterator it = row.Find(name);
    if (it == row.End())
        return "<none>";
    // The conversion works on a copy, so reading a member leaves the row itself as it was.
    json::UnknownElement copy = it->element;
    return copy.ConvertTo<json::String>().Value();
}

std::string number(json::Object& row, const char* name)
{
    json::Object::iterator it = row.Find(name);
    if (it == row.End())
        return "<none>";
    json::UnknownElement copy = it->element;
    return std::to_string(copy.ConvertTo<json::Number>().Value());
}

std::string names(const json::Object& row)
{
    // Joined in row order, so comparing the result checks the order of the columns as well as
    // their names.
    std::string out;
    for (json::Object::iterator it = row.Begin(); it != row.End(); ++it)
        out += it->name + "|";
    return out;
}

TEST_F(DriveStore, SummaryRowsOfTheFixtureDrives)
{
    // Sizes are cut, not rounded, to three decimals: drive 1 has 1998000 * 512 = 1022976000 bytes,
    // shown as 1.022 GB, and drive 3 with 599999999560 bytes shows 599.999 GB. Drive 13 reports
    // neither slot nor coerced size and gets "-" for both.
    struct Case {
        U16 pid;
        const char* eidSlt;
        const char* dg;
        const char* size;
        const char* seSz;
        const char* intf;
        const char* model;
        const char* count;
        const char* alt;
    } cases[] = {
        {0, "252:4", "-", "1.8 TB", "512B", "SAS", "QD10K-1800S     ", "1", "253"},
        {1, "252:1", "-", "1.022 GB", "512B", "NVMe", "QN16-1600E", "2", "-"},
        {2, "252:2", "-", "800.0 GB", "4 KB", "SAS", "QF8-800S4       ", "1", "-"},
        {3, "252:3", "-", "599.999 GB", "520B", "SAS", "QD15-600S5      ", "1", "-"},
        {4, "252:5", "-", "480.0 GB", "512B", "SATA", "QVFLASH QF6-480A", "1", "-"},
        {5, "252:6", "F", "1.8 TB", "512B", "SAS", "QD10K-1800S     ", "1", "-"},
        {7, "252:8", "-", "1.0 TB", "512B", "SATA", "QVDISK QD72-1000A", "1", "-"},
        {13, "253:-", "-", "-", "512B", "SAS", "QD10K-1800S     ", "1", "-"},
    };
    for (const Case& c : cases) {
        json::Object row;
        ASSERT_EQ(store(c.pid)->PdInfo(row), 0) << c.pid;
        EXPECT_EQ(names(row), "EID:Slt|PID|State|Status|DG|Size|Intf|Med|SED_Type|SeSz|Model|Sp|LU/NS Count|Alt-EID|");
        EXPECT_EQ(text(row, "EID:Slt"), c.eidSlt) << c.pid;
        EXPECT_EQ(number(row, "PID"), std::to_string(c.pid)) << c.pid;
        EXPECT_EQ(text(row, "DG"), c.dg) << c.pid;
        EXPECT_EQ(text(row, "Size"), c.size) << c.pid;
        EXPECT_EQ(text(row, "SeSz"), c.seSz) << c.pid;
        EXPECT_EQ(text(row, "Intf"), c.intf) << c.pid;
        // Compared over the length of the expected text alone, so padding behind it in the row
        // does not matter.
        EXPECT_EQ(text(row, "Model").substr(0, std::strlen(c.model)), c.model) << c.pid;
        EXPECT_EQ(number(row, "LU/NS Count"), c.count) << c.pid;
        EXPECT_EQ(text(row, "Alt-EID"), c.alt) << c.pid;
    }
    // Two commands per drive, however many members the row reads.
    EXPECT_EQ(packets(kPdInfo), 8);
    EXPECT_EQ(packets(kAuInfo), 8);

    json::Object spare;
    ASSERT_EQ(store(8)->PdInfo(spare), 0);
    // The dedicated spare: the row fetches the role itself, so "DHS" appears without a separate
    // fetch beforehand.
    EXPECT_EQ(text(spare, "State"), "DHS");
    json::Object locked;
    ASSERT_EQ(store(6)->PdInfo(locked), 0);
    EXPECT_EQ(text(locked, "DG"), "F");  // foreign key and a locked unit
    EXPECT_EQ(text(locked, "State"), "UConf");
    EXPECT_EQ(text(locked, "Status"), "Good");
    EXPECT_EQ(text(locked, "Sp"), "U");
}

TEST_F(DriveStore, SummaryRowSizesInPowerOfTwoUnits)
{
    stop();
    qvsim::Json s;
    ASSERT_TRUE(qvsim::buildFixture("drives", &s));
    // Switches the controller to units of 1024. The same drives then read differently:
    // 1000204886016 bytes were 1.0 TB in the test above and are 931.513 GiB here. Block sizes
    // below 4096 keep their plain byte count.
    s["controllers"][0]["capabilityProfile"] = {{"sizeInBase10units", 0}};
    start(s);
    struct Case {
        U16 pid;
        const char* size;
        const char* seSz;
    } cases[] = {{7, "931.513 GiB", "512B"}, {2, "745.058 GiB", "4 KiB"}, {3, "558.793 GiB", "520B"}};
    for (const Case& c : cases) {
        json::Object row;
        ASSERT_EQ(store(c.pid)->PdInfo(row), 0) << c.pid;
        EXPECT_EQ(text(row, "Size"), c.size) << c.pid;
        EXPECT_EQ(text(row, "SeSz"), c.seSz) << c.pid;
    }
}

}  // namespace

namespace {

// The rows of a controller of 240 drives read each drive's records once:
// one drive-information and one unit command per drive.
TEST_F(DriveStore, RowsOfTwoHundredFortyDrivesSendTwoCommandsPerDrive)
{
    stop();
    qvsim::Json s;
    ASSERT_TRUE(qvsim::generateSystem(1, 240, &s));
    start(s);
    // Start-up of the new system may have been counted already, as the counting entry is still
    // installed.
    gPackets.clear();
    int rows = 0;
    for (U16 pid = 0; pid < 240; ++pid) {
        json::Object row;
        auto pd = store(pid);
        if (pd->PdInfo(row) == 0)
            ++rows;
        U16 slot = 0;
        // Asked of the store that has just built its row, so the slot must come from the cache; a
        // second read would double the count of 240.
        pd->getSlotNumber(&slot);
    }
    EXPECT_EQ(rows, 240);
    EXPECT_EQ(packets(kPdInfo), 240);
    EXPECT_EQ(packets(kAuInfo), 240);
}

}  // namespace

namespace {

// Firmware status 4 with extended status 53 (a SCSI command of the firmware
// to the drive failed) and reason 8 in the extended word.
qvsim::Json scsiFailFault(U32 opcode, int count)
{
    // The extended word packs the status in its low half and the reason in its high half: 53 + 8 *
    // 65536. `count` is how many matching commands fail before the fault is used up.
    return qvsim::Json{{"match", {{"point", "opcode"}, {"value", opcode}}},
                       {"action", {{"fwStatus", 4}, {"ext", {53u | (8u << 16), 0}}}},
                       {"remaining", count}};
}

}  // namespace

TEST_F(DriveStore, DriveRecordsAnsweredWithAFailedScsiCommandAreAskedAgain)
{
    arm(scsiFailFault(kPdInfo, 1));
    U64 size = 0;
    EXPECT_EQ(store(0)->getCoercedSize(&size), 0);
    EXPECT_GT(size, 0u);
    // The first command meets the single fault and the second succeeds, without the caller
    // noticing.
    EXPECT_EQ(packets(kPdInfo), 2) << "one repetition recovers";

    gPackets.clear();
    // Five faults outlast the retries: one attempt and two repetitions make three commands. The
    // result of the query is not examined.
    arm(scsiFailFault(kPdInfo, 5));
    store(1)->getCoercedSize(&size);
    EXPECT_EQ(packets(kPdInfo), 3) << "at most two repetitions";
}

TEST_F(DriveStore, ASerialNumberPageAnsweredWithSenseLeavesTheTextAlone)
{
    // Matches one INQUIRY (12h) to drive 0 and answers it with sense data instead of the page; the
    // next one goes through normally.
    arm(qvsim::Json{{"match", {{"point", "drive"}, {"value", 0x12}, {"pid", 0}}},
                    {"action", {{"sense", "70000500000000000a00000024000000"}}},
                    {"remaining", 1}});
    auto pd = store(0);
    char serial[40] = "untouched";
    EXPECT_NE(pd->getVPDPage80(serial, sizeof serial), 0);
    EXPECT_STREQ(serial, "untouched");
    // Emptied so that the length checked below must come from the second call, which asks the
    // drive again after the failure.
    serial[0] = '\0';
    EXPECT_EQ(pd->getVPDPage80(serial, sizeof serial), 0);
    EXPECT_EQ(std::strlen(serial), 10u);
}

namespace {

// The status the unit-information answers give their second unit; 0 leaves
// the answers as the firmware gave them.
U16 gSecondUnitStatus = 0;

// Lets the library answer first and then changes the answer, so the adapter sees two units that
// disagree. Failed commands and those with fewer than four buffers are returned as they are, since
// buffer 3 is read below.
U32 secondUnitEntry(ZL8_LIB_CMD_PARAM_T* packet)
{
    const U32 status = ProcessLibCommand8(packet);
    if (status != 0 || gSecondUnitStatus == 0 || packet->numDataBufElements < 4)
        return status;
    const ZL8_DATA_BUF_T* frame = zlPacketDataBuf(packet, 0);
    const auto* dcmd = reinterpret_cast<const ZL8_DCMD_PASSTHRU_T*>(static_cast<uintptr_t>(frame->address));
    // Buffers after the command record: an empty one, the unit references,
    // then the unit information.
    const ZL8_DATA_BUF_T* info = zlPacketDataBuf(packet, 3);
    if (!dcmd || dcmd->opCode != kAuInfo || info->address == 0 || info->length < sizeof(ZR8_PD_AU_INFO_ARRAY))
        return status;
    auto* array = reinterpret_cast<ZR8_PD_AU_INFO_ARRAY*>(static_cast<uintptr_t>(info->address));
    const ZR8_ARRAY_HEADER& h = array->arrayHeader;
    // The second element starts one header and one reported element size into the buffer.
    const size_t second = sizeof(ZR8_ARRAY_HEADER) + h.sizeOfEachElementInBytes;
    // The status is written when the answer has a second unit, its elements are at least as long
    // as the known record, and that record ends within the buffer.
    if (h.availableNumberOfElements >= 2 && h.sizeOfEachElementInBytes >= sizeof(ZR8_PD_AU_INFO) &&
        second + sizeof(ZR8_PD_AU_INFO) <= info->length)
        reinterpret_cast<ZR8_PD_AU_INFO*>(reinterpret_cast<U8*>(array) + second)->auStatus = gSecondUnitStatus;
    return status;
}

}  // namespace

// One status for a drive of two namespaces: their own when they agree,
// "Various" (255) when they differ, in the summary row's "Status" too.
TEST_F(DriveStore, ShortUnitStatusOfTwoNamespaces)
{
    std::string same;
    U8 sameCode = 0;
    ASSERT_EQ(store(1)->getShortLUNStatus(&same, &sameCode), 0);
    // 255 is the code for differing units, so the fixture's own two units have to agree for the
    // rest of the test to mean anything.
    ASSERT_NE(sameCode, 255);
    EXPECT_EQ(same, PdDataZfi::getLUNStatus(sameCode));

    // Chosen to differ from the status the units share, whatever that is: 3 if they have 5,
    // otherwise 5.
    const U16 other = sameCode == 5 ? 3 : 5;  // rebuilding, or good
    gSecondUnitStatus = other;
    zlSetLibEntry(&secondUnitEntry);
    // A new store is needed, because one that had already read its units would not pass through
    // the changed entry again.
    auto pd = store(1);
    std::string shortText = "unset";
    U8 code = 0;
    EXPECT_EQ(pd->getShortLUNStatus(&shortText, &code), 0);
    EXPECT_EQ(shortText, "Various");
    EXPECT_EQ(code, 255);
    json::Object row;
    EXPECT_EQ(pd->PdInfo(row), 0);
    EXPECT_EQ(text(row, "Status"), "Various");
    // TearDown restores the library entry but not this variable, so it is put back here for later
    // users of secondUnitEntry.
    gSecondUnitStatus = 0;
}
