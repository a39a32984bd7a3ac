// Controller discovery, controller objects, the discovery adapter operations
// and dispatch through a fake library entry that stands in for the library.
// Discovery initialises the library once per process, so every case that
// discovers runs in a child process of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtMgmt.h"
#include "cli/Ctm/Ctm.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/CtrlMgmt/ControllerMgmt.h"
#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/CtrlMgmt/CtrlExpl.h"
#include "libmods/CtrlMgmt/CtrlServices.h"
#include "libmods/KelUtil/json/stub.h"
#include "libmods/KelUtil/json/writer.h"
#include "libmods/ZorLibAdapter/LibEntry.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

// One controller of the fake library.
struct FakeCtrl {
    // The defaults describe a ready controller that answers all its reads, so a test sets only the
    // fields that differ.
    U8 state = ZL8_ADAPTER_STATE_READY;
    U8 bootMode = 0;
    // Matters only together with a fault state, where a non-zero value changes the working state.
    U16 condition = 0;
    U32 personality = 2;
    U16 maxLDs = 64;        // 0: HBA firmware
    U8 safeMode = 0;
    // Bit numbers, not masks: {40} means that bit 40 is set.
    std::vector<U32> errorBits;
    std::vector<U32> warningBits;
    U16 receptacles = 0;    // receptacle records of 24 bytes
    // Refuses the controller information command. The controller is still listed at initialisation
    // and still answers its PCI query.
    bool infoFails = false;
};

// State shared by the tests and the fake entry, which is called through a plain function pointer
// and so has no other way to reach it. A child process works on its own copy, so its counters have
// to be checked before it exits.
struct FakeLibrary {
    // The position in this list is the controller id that later packets carry.
    std::vector<FakeCtrl> ctrls;
    std::vector<U32> initLengths;   // descriptor-1 lengths of the init packets
    // Counts information packets that came with a receptacle buffer, which shows whether the
    // adapter read a second time.
    unsigned receptacleReads = 0;
    unsigned exitCalls = 0;
};

FakeLibrary gLib;

// Turns the numeric address in descriptor i into a pointer, which is null when the address is 0.
// The length is handed back only if asked for.
U8* bufOf(ZL8_LIB_CMD_PARAM_T* p, U32 i, U32* len = nullptr)
{
    ZL8_DATA_BUF_T* d = zlPacketDataBuf(p, i);
    if (len)
        *len = d->length;
    return reinterpret_cast<U8*>(static_cast<uintptr_t>(d->address));
}

// Reports each buffer as completely received. Without this the cleared response would say that 0
// bytes arrived, and the adapter's length checks could reject the answer.
void delivered(ZL8_LIB_CMD_PARAM_T* p)
{
    p->cmdRsp.dataBufStatus.dataBufStat.numberOfElements = p->numDataBufElements;
    // The status table has a fixed number of entries, so buffers beyond it get no entry of their
    // own.
    for (U32 i = 0; i < p->numDataBufElements && i < ZL8_MAX_DATA_BUFFER_STATUS; ++i) {
        // Delivered whole: each buffer received its length.
        p->cmdRsp.dataBufStatus.dataBufStat.bufferStatus[i].info.setStatus(ZL8_API_BUFFER_STATUS_SUCCESS);
        p->cmdRsp.dataBufStatus.dataBufStat.bufferStatus[i].bufferLength = zlPacketDataBuf(p, i)->length;
    }
}

// Writes the bit count into the first two bytes and the bits from byte 4 on. The count is the
// highest bit plus one: {40} gives 41 and sets bit 0 of byte 4 + 5 = 9. Bits are only added, so
// the buffer must arrive zeroed.
void writeBitmap(U8* buf, U32 len, const std::vector<U32>& bits)
{
    U16 n = 0;
    for (U32 b : bits)
        n = std::max<U16>(n, static_cast<U16>(b + 1));
    // A buffer too small for the header and one word of bits is left untouched.
    if (len < 8)
        return;
    std::memcpy(buf, &n, 2);
    // Bits behind the end of the buffer are skipped, while the count still includes them.
    for (U32 b : bits)
        if (4 + b / 8 < len)
            buf[4 + b / 8] |= static_cast<U8>(1u << (b % 8));
}

// Plays the library: it picks the answer by command type and code and returns 0 on success. A
// refusal puts the same code into the packet's status and the return value, as a caller may look
// at either.
U32 fakeEntry(ZL8_LIB_CMD_PARAM_T* p)
{
    // Clears the response first, so that a packet used again does not keep the status of its
    // previous trip.
    std::memset(&p->cmdRsp, 0, sizeof(p->cmdRsp));
    if (p->cmdType == ZL8_LIB_CMD_TYPE && p->cmd == ZL8_INIT_LIB) {
        U32 len = 0;
        U8* list = bufOf(p, 1, &len);
        gLib.initLengths.push_back(len);
        ZR8_ARRAY_HEADER h;
        std::memset(&h, 0, sizeof(h));
        // Reports how many controllers exist, not how many fit. This is what tells the caller that
        // its buffer was too small.
        h.availableNumberOfElements = static_cast<U16>(gLib.ctrls.size());
        h.sizeOfEachElementInBytes = 32;
        std::memcpy(list, &h, sizeof(h));
        // Stops at the last record that fits completely. A 1,024-byte buffer takes 31 controllers,
        // as 8 + 31 * 32 = 1,000 and one more would need 1,032.
        for (size_t i = 0; i < gLib.ctrls.size() && 8 + (i + 1) * 32 <= len; ++i) {
            ZL8_CTRL_INFO_T e;
            std::memset(&e, 0, sizeof(e));
            e.personality = gLib.ctrls[i].personality;
            e.uID.ctrlId = static_cast<U32>(i);
            e.adapterStat.state = gLib.ctrls[i].state;
            e.adapterStat.bootMode = gLib.ctrls[i].bootMode;
            e.adapterStat.condition = gLib.ctrls[i].condition;
            std::memcpy(list + 8 + i * 32, &e, sizeof(e));
        }
        return 0;
    }
    if (p->cmdType == ZL8_LIB_CMD_TYPE && p->cmd == ZL8_EXIT_LIB) {
        ++gLib.exitCalls;
        return 0;
    }
    // Initialisation and shutdown are handled above because they address no controller. From here
    // on the id must name an entry in the list.
    if (p->ctrlId >= gLib.ctrls.size())
        return p->cmdRsp.ZLStatus = 0x10000003;
    const FakeCtrl& c = gLib.ctrls[p->ctrlId];
    if (p->cmdType == ZL8_CTRL_CMD_TYPE && p->cmd == ZL8_GET_PCI_INFO) {
        ZL8_PCI_INFORMATION pci;
        std::memset(&pci, 0, sizeof(pci));
        // Gives each controller its own bus number, so that a mix-up between controllers would be
        // noticed. Controller 0 is on bus 0x10.
        pci.busNumber = 0x10 + p->ctrlId;
        std::memcpy(bufOf(p, 0), &pci, sizeof(pci));
        return 0;
    }
    if (p->cmdType == ZL8_PASSTHRU_CMD_TYPE && p->cmd == ZL8_DCMD_PASSTHRU) {
        // Works on a copy of the command frame, which avoids alignment trouble and leaves the
        // caller's buffer as it was.
        ZL8_DCMD_PASSTHRU_T frame;
        std::memcpy(&frame, bufOf(p, 0), sizeof(frame));
        delivered(p);
        if (frame.opCode == 0x01010000) {
            // The buffers are already marked as delivered at this point, so only the status tells
            // the caller that the read failed.
            if (c.infoFails)
                return p->cmdRsp.ZLStatus = 0x10000003;
            ZR8_CTRL_STATIC_INFO st;
            std::memset(&st, 0, sizeof(st));
            st.supportedFWConfig.maxLDs = c.maxLDs;
            st.oem = 7;
            std::memcpy(st.serialNumber, "SN1234", 6);
            std::memcpy(bufOf(p, 2), &st, sizeof(st));
            // Some callers ask for the static record alone. A longer packet must bring usable
            // buffers 3 and 6, which are written without a null check; only the receptacle buffer
            // 4 may be null.
            if (p->numDataBufElements > 3) {
                ZR8_CTRL_DYNAMIC_INFO dyn;
                std::memset(&dyn, 0, sizeof(dyn));
                dyn.adapterStatus.setSafeModeBoot(c.safeMode);
                std::memcpy(bufOf(p, 3), &dyn, sizeof(dyn));
                U32 len = 0;
                U8* rec = bufOf(p, 4, &len);
                if (rec) {
                    ++gLib.receptacleReads;
                    ZR8_ARRAY_HEADER h;
                    std::memset(&h, 0, sizeof(h));
                    // Only the header is written, never the records. The count and the 24-byte
                    // stride are enough for the adapter to decide whether its buffer was large
                    // enough.
                    h.info.setType(ZR8_API_HEADER_TYPE_ARRAY);
                    h.availableNumberOfElements = c.receptacles;
                    h.sizeOfEachElementInBytes = 24;
                    std::memcpy(rec, &h, sizeof(h));
                }
                ZR8_CTRL_STATIC_INFO pop;
                std::memset(&pop, 0, sizeof(pop));
                pop.serialNumber[0] = 1;
                std::memcpy(bufOf(p, 6), &pop, sizeof(pop));
            }
            return 0;
        }
        if (frame.opCode == 0x00010000) {
            U32 len = 0;
            // Byte 0 of the mailbox selects the bitmap: 0 gives the fixed bits 0 to 2, 1 the
            // controller's errors and 2 its warnings. Other values succeed and leave the buffer as
            // it is.
            U8* bm = bufOf(p, 2, &len);
            if (frame.mbox.b[0] == 0)
                writeBitmap(bm, len, {0, 1, 2});
            else if (frame.mbox.b[0] == 1)
                writeBitmap(bm, len, c.errorBits);
            else if (frame.mbox.b[0] == 2)
                writeBitmap(bm, len, c.warningBits);
            return 0;
        }
        // An opcode without an answer here is refused, so that an unexpected command shows up as a
        // failure and not as an empty success.
        return p->cmdRsp.ZLStatus = 0x10000003;
    }
    // Configuration pages: a manufacturing page whose header reports length 0.
    if (p->cmdType == ZL8_PASSTHRU_CMD_TYPE && p->cmd == ZL8_MPI_CONFIG_PAGE_PASSTHRU)
        return 0;
    return p->cmdRsp.ZLStatus = 0x10000003;
}

class FakeLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starts each test with no controllers and with zeroed counters.
        gLib = FakeLibrary();
        zlSetLibEntry(&fakeEntry);
        // Straight to the fake entry, whatever an earlier discovery installed.
        zlSetLibGateway(nullptr);
    }
};

TEST_F(FakeLibraryTest, WorkingStates)
{
    // In a fault state the boot mode goes first: 1 gives 2 even with condition 7, and 2 gives 4.
    // With boot mode 0 a condition of 7 gives 6 and none gives 1. A ready controller gives 0
    // whatever the other fields say, and an unlisted state such as 9 gives 255.
    struct {
        U8 state, bootMode;
        U16 condition;
        U32 result;
    } cases[] = {
        {ZL8_ADAPTER_STATE_UNKNOWN, 0, 0, 5}, {ZL8_ADAPTER_STATE_RESET, 0, 0, 3},
        {ZL8_ADAPTER_STATE_FAULT, 0, 0, 1},   {ZL8_ADAPTER_STATE_FAULT, 0, 7, 6},
        {ZL8_ADAPTER_STATE_FAULT, 1, 7, 2},   {ZL8_ADAPTER_STATE_FAULT, 2, 0, 4},
        {ZL8_ADAPTER_STATE_READY, 1, 7, 0},   {9, 0, 0, 255},
    };
    for (const auto& c : cases) {
        ZL8_ADAPTER_STAT s;
        std::memset(&s, 0, sizeof(s));
        s.state = c.state;
        s.bootMode = c.bootMode;
        s.condition = c.condition;
        // The casts in the message make the one-byte fields print as numbers and not as
        // characters.
        EXPECT_EQ(QuellonControllerExplorer::getCtrlWorkingState(&s), c.result)
            << int(c.state) << "/" << int(c.bootMode) << "/" << c.condition;
    }
}

TEST_F(FakeLibraryTest, CompatibilityBitmaps)
{
    gLib.ctrls.resize(1);
    ZL8_CTRL_INFO_T info;
    std::memset(&info, 0, sizeof(info));
    // Any error bit counts, but warning bits 0 and 1 alone do not; bit 2 does. Bits 33 and 40 lie
    // behind the first 32 and show that the whole bitmap is looked at.
    struct {
        std::vector<U32> errors, warnings;
        U8 error, warning;
    } cases[] = {
        {{}, {}, 0, 0}, {{}, {0, 1}, 0, 0}, {{}, {2}, 0, 1}, {{40}, {}, 1, 0}, {{}, {33}, 0, 1},
    };
    for (const auto& c : cases) {
        gLib.ctrls[0].errorBits = c.errors;
        gLib.ctrls[0].warningBits = c.warnings;
        // 9 is neither of the possible results, so a value that the method fails to write is
        // noticed.
        U8 error = 9, warning = 9;
        EXPECT_EQ(QuellonControllerExplorer::getFWCompatibility(&info, &error, &warning), 0);
        EXPECT_EQ(error, c.error);
        // The warning is checked only without an error, since an error already settles the
        // outcome.
        if (c.error == 0) {
            EXPECT_EQ(warning, c.warning);
        }
    }
}

TEST_F(FakeLibraryTest, ControllerInformationWithoutReceptacleBufferAndWithRereads)
{
    gLib.ctrls.resize(1);
    ZorLIBFacade* f = ZorLIBFacade::getInstance();
    // No receptacle buffer asked for: nothing handed out, nothing kept (the
    // leak check of the test run sees the rest).
    ZR8_CTRL_STATIC_INFO st;
    // The adapter takes a pointer to the record pointer. As it is not null, the answer goes into
    // the local record and nothing has to be freed.
    ZR8_CTRL_STATIC_INFO* pSt = &st;
    EXPECT_EQ(f->getControllerInfo(0, &pSt, nullptr, nullptr, nullptr, nullptr, nullptr), 0u);
    EXPECT_EQ(st.supportedFWConfig.maxLDs, 64);

    struct {
        U16 records;
        unsigned reads;
    } cases[] = {{42, 1}, {43, 2}};
    // 42 records need 8 + 42 * 24 = 1,016 bytes and fit the first buffer of 1,024. 43 need 1,040
    // and cause a second read.
    for (const auto& c : cases) {
        gLib.receptacleReads = 0;
        gLib.ctrls[0].receptacles = c.records;
        ZR8_CTRL_RECEPTACLE_INFO_ARRAY* rec = nullptr;
        EXPECT_EQ(f->getControllerInfo(0, &pSt, nullptr, &rec, nullptr, nullptr, nullptr), 0u);
        EXPECT_EQ(gLib.receptacleReads, c.reads) << c.records;
        ASSERT_NE(rec, nullptr);
        // The array belongs to the caller and is freed as the byte array it was allocated as.
        delete[] reinterpret_cast<U8*>(rec);
    }
    gLib.ctrls[0].infoFails = true;
    // Starts from a non-null pointer to prove that a failed call clears it. It points at a local
    // record and must never be freed.
    ZR8_CTRL_RECEPTACLE_INFO_ARRAY* rec = reinterpret_cast<ZR8_CTRL_RECEPTACLE_INFO_ARRAY*>(&st);
    EXPECT_NE(f->getControllerInfo(0, &pSt, nullptr, &rec, nullptr, nullptr, nullptr), 0u);
    EXPECT_EQ(rec, nullptr);
}

TEST_F(FakeLibraryTest, ControllerObjectsKeepTheirOwnType)
{
    // These ids are built by hand, so the type that discovery would work out is set separately: 17
    // for one and 18 for the other.
    QuellonCtrlId raid(0, 0, 0, 0, 2, 0, 0, "", 0, 0, 0, 255, 0, "");
    raid.setControllerType(17);
    QuellonCtrlId hba(1, 0, 0, 0, 0, 0, 0, "", 0, 0, 0, 255, 0, "");
    hba.setControllerType(18);
    EXPECT_EQ(raid.getDisplayId(), 255);
    EXPECT_EQ(raid.getSASAddress(), 0u);
    EXPECT_FALSE(raid.getMFSupp());
    ControllerMgmt::getInstance(255);
    // Registers the controller kinds. This has to come before detect, which can only build kinds
    // that are known.
    initCtrlMgmt();
    Controller* a = ControllerMgmt::getInstance(255)->detect(&raid);
    Controller* b = ControllerMgmt::getInstance(255)->detect(&hba);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Checked only after both objects exist, so that a type shared between them would show as 18
    // in the first one too.
    EXPECT_EQ(a->getControllerType(), 17);
    EXPECT_EQ(b->getControllerType(), 18);
    ControllerTypeList* types = a->getControllerTypeList();
    // The list runs from the general types 0 and 1 to the controller's own type 17. An index
    // behind the end, such as 5, gives 255 and not an error.
    EXPECT_EQ(types->getControllerTypeCount(), 3);
    EXPECT_EQ(types->getControllerType(0), 0);
    EXPECT_EQ(types->getControllerType(1), 1);
    EXPECT_EQ(types->getControllerType(2), 17);
    EXPECT_EQ(types->getControllerType(5), 255);
    EXPECT_EQ(ControllerFactory::getInstance()->create(255, &raid), nullptr);
    a->deleteSelf();
    b->deleteSelf();
}

// Discovery of a list longer than the first buffer holds: 40 controllers of
// 32 bytes need 1,288 bytes.
TEST_F(FakeLibraryTest, DiscoveryReadsALongListTwice)
{
    // Checks made in the child do not reach the parent, so they are combined into one flag that
    // becomes the exit code. Controllers 1 to 3 each differ in one way, HBA firmware, a fault and
    // failing information, while 0 and 4 are plain ones for comparison.
    EXPECT_EXIT(
        {
            // The controller kinds, as the first dispatched command registers them.
            initCtrlMgmt();
            gLib.ctrls.resize(40);
            gLib.ctrls[1].maxLDs = 0;
            gLib.ctrls[1].personality = 0;
            gLib.ctrls[2].state = ZL8_ADAPTER_STATE_FAULT;
            gLib.ctrls[3].infoFails = true;
            gLib.ctrls[3].personality = 0;
            ArrayList<ControllerId*>* ids = ControllerMgmt::getInstance(255)->explore();
            bool ok = ids && ids->getCount() == 40 && gLib.initLengths.size() == 2 && gLib.initLengths[0] == 1024 &&
                      gLib.initLengths[1] == 1288;
            if (ok) {
                QuellonCtrlId* c0 = static_cast<QuellonCtrlId*>(ids->get(0));
                QuellonCtrlId* c1 = static_cast<QuellonCtrlId*>(ids->get(1));
                QuellonCtrlId* c2 = static_cast<QuellonCtrlId*>(ids->get(2));
                QuellonCtrlId* c3 = static_cast<QuellonCtrlId*>(ids->get(3));
                QuellonCtrlId* c4 = static_cast<QuellonCtrlId*>(ids->get(4));
                // The faulted controller 2 gets type 18 although its personality and drive limit
                // are those of controller 0. Controller 3 stays in the list with an error code and
                // a message, and its type comes from personality 0.
                ok = c0->getControllerType() == 17 && c0->getBus() == 0x10 && c0->getCtrlSrNumber() == "SN1234" &&
                     c0->getCtrlOEM() == 7 && c1->getControllerType() == 18 && c2->getControllerType() == 18 &&
                     c2->getAdapterStatus() == 1 && c3->getInitRetCode() != 0 && !c3->getInitErrMsg().empty() &&
                     c3->getControllerType() == 18 && c4->getInitRetCode() == 0 && c4->getControllerType() == 17;
            }
            // The library is initialised once per process.
            ok = ok && QuellonControllerExplorer::getInstance()->explore() == nullptr;
            if (!ok)
                std::fprintf(stderr, "ids:%d inits:%zu\n", ids ? ids->getCount() : -1, gLib.initLengths.size());
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Runs one command object through dispatch; its standard output in *out.
int dispatchOne(unsigned char displayId, U16 verb, U16 processorId, std::string* out)
{
    // Builds the command by hand, without the parser: the verb, the processor that is to run it
    // and the controllers it is meant for.
    CmdObject* cmd = new CmdObject();
    cmd->setTokenId(verb);
    cmd->setCmdProcessorID(processorId);
    cmd->setDisplayControllerId(displayId);
    ArrayList<ParsedObject*>* list = new ArrayList<ParsedObject*>(4);
    list->add(cmd);
    testing::internal::CaptureStdout();
    int rc = CpControllerMgmt::getInstance()->process(list);
    // The writer keeps text in a buffer of its own. It has to be emptied into standard output, and
    // that flushed in turn, before the capture ends, or the text would be missing from the result.
    json::Writer::flush_string_buff();
    std::fflush(stdout);
    *out = testing::internal::GetCapturedStdout();
    // The command stays the caller's property through the whole run and is freed only after
    // dispatch is done with it.
    delete cmd;
    return rc;
}

TEST_F(FakeLibraryTest, BusyControllerRefusesEveryControllerByNumber)
{
    // The command names display id 1, while controller 0 is the one in the unknown state. The run
    // must be refused all the same, with -1 and one shutdown of the library.
    EXPECT_EXIT(
        {
            gLib.ctrls.resize(2);
            gLib.ctrls[0].state = ZL8_ADAPTER_STATE_UNKNOWN;
            std::string out;
            int rc = dispatchOne(1, TOKEN_SHOW, TOKEN_CPID_CTRL_INFO, &out);
            // The refusal text itself is checked end to end; here the outcome.
            bool ok = rc == -1 && gLib.exitCalls == 1;
            if (!ok)
                std::fprintf(stderr, "rc:%d exits:%u out:%s\n", rc, gLib.exitCalls, out.c_str());
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A controller whose data manager cannot be had fails the run, and the
// library is still shut down.

TEST_F(FakeLibraryTest, NoDataManagerFailsAndShutsTheLibraryDown)
{
    // Covers both ways of choosing controllers, a single number and all of them. The cast gives
    // both list entries the same type.
    for (unsigned char displayId : {static_cast<unsigned char>(0), DISPLAY_ID_ALL_CONTROLLERS}) {
        // Each pass gets a new child, because the library can be initialised only once in a
        // process. The replaced data services also end with the child and do not affect later
        // tests.
        EXPECT_EXIT(
            {
                gLib.ctrls.resize(2);
                setCtrlDataServices(noCtrlDataServices());
                std::string out;
                int rc = dispatchOne(displayId, TOKEN_SHOW, TOKEN_CPID_CTRL_INFO, &out);
                std::exit(rc == -1 && gLib.exitCalls == 1 ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << int(displayId);
    }
}

// An "all" line where one controller has no wrapper kind: it is reported,
// the others run, and the run fails.
TEST_F(FakeLibraryTest, AllControllersSkipsAControllerWithoutWrapper)
{
    // Controller 1 cannot deliver its information, so its type has to come from the personality,
    // and 5 matches no kind. The other two are usable, but the run must still end with -1 and shut
    // the library down once.
    EXPECT_EXIT(
        {
            gLib.ctrls.resize(3);
            gLib.ctrls[1].infoFails = true;
            gLib.ctrls[1].personality = 5;  // neither RAID nor HBA: no wrapper kind
            std::string out;
            // A processor that serves no controller, so that only dispatch
            // decides the outcome.
            const U16 servesNone = 250;
            CpFactory::getInstance()->registerCreateMethod(servesNone,
                                                           [](U16) -> CommandProcessor* { return nullptr; });
            int rc = dispatchOne(DISPLAY_ID_ALL_CONTROLLERS, TOKEN_SHOW, servesNone, &out);
            // Before, one such controller turned the run into "No Controller
            // found" with status 0.
            const bool ok = rc == -1 && gLib.exitCalls == 1;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
