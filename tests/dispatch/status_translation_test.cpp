// Status translation through the issue path: a canned library answer goes in,
// the error code, error type and message of the status output come out.
#include <gtest/gtest.h>

#include "issuepath_support.h"
#include "libmods/KelError/FirmwareFailuresParser.h"
#include "libmods/KelError/KelError.h"
#include "libmods/KelError/StatusTables.h"

namespace {

// Queues ready-made library answers, issues a command for each and checks the returned code and
// the recorded type and message. The answers cover the library's own failures, channel failures
// with an errno, IOC, SCSI and event log statuses, and the firmware statuses with their extended
// words. Further tests cover successes, a drive look-up that issues commands while an outer answer
// is being translated, the reason texts, and the tables themselves. The fixture swaps the pause
// between retries for this empty function, so that a retried command does not hold up the run.
void noPause(unsigned) {}

class StatusTranslation : public ::testing::Test {
protected:
    void SetUp() override
    {
        gResStr = Resource::getInstance();
        ZlIssuePath::setRetryPause(noPause);
    }
    void TearDown() override
    {
        // The pause and the locator are static settings that outlive the fixture, so they are
        // handed back here even when a test has failed.
        ZlIssuePath::setRetryPause(nullptr);
        // A locator left in place would change the texts of later tests: "PD Persistent Id:6"
        // would become an enclosure and slot number.
        setDriveSlotLocator(nullptr);
    }
    // The queue of answers lives as long as one test, so answers left over by a test do not reach
    // the next one.
    FakeZorLibScope fake;
};

struct Case {
    const char* name;
    FakeZlAnswer answer;
    // Expected both as the return value of the issue call and as the code in the recorded outcome.
    U32 code;
    const char* type;
    const char* message;
    bool dcmd = true;  // sent as a firmware command; otherwise as an MPI message pass-through
};

// Puts an IOC status on top of an answer built for another kind. This gives answers that carry a
// firmware status and an IOC status together, where the translation has to choose. The answer is
// passed by value, so the one given stays as it was.
FakeZlAnswer withIoc(FakeZlAnswer a, U16 ioc)
{
    a.rsp.status.fwStatus.IOCStatus = ioc;
    return a;
}

// ZLExtStat names the kind of status and so decides which part of the answer is read. The log
// status alone, without the kind, would not be reported as "PEL".
FakeZlAnswer pel(U16 status)
{
    FakeZlAnswer a;
    a.rsp.ZLExtStat = ZL8_STAT_EXT_PEL;
    a.rsp.status.fwStatus.extStatus.pelStat.PELogStatus = status;
    return a;
}

// The rows follow a few rules for the code. A non-zero errno replaces a channel status: 0x1041
// with 16 gives 16, while 0x1042 with 0 stays 0x1042. An IOC status loses its top bit: 0x8007
// gives 7 and 0x80B2 gives 0xB2. For several firmware statuses a non-zero extended status, the low
// 16 bits of the first word, takes over: status 2 with 5 gives 5. There are exceptions, such as
// status 2 with 54 and status 15 with 32, which keep their own code.
std::vector<Case> libraryAndFirmwareCases()
{
    // The type follows from the range of the library status, and the rows sit on both sides of the
    // borders: 0xFFF and 0x20000 are "CLI", 0x1108 is a channel failure, 0x1FFFFFFF is still
    // "Library", and 0x20000000 is "CLI" again. In the extended words the upper half often holds
    // an id or a reason, and 0xFFFF there means that no id is given. The bit map 0x9 has bits 0
    // and 3 set, hence the list "0, 3". Blanks at the end of a text are part of what is expected.
    return {
        {"dcmd status without a row", FakeZlAnswer::dcmd(99), 99, "DCMD", "Failed with dcmd status 99 "},
        {"ioctl busy", FakeZlAnswer::lib(0x1041, 16), 16, "IOCTL", "Device or resource busy"},
        {"ioctl out of memory", FakeZlAnswer::lib(0x1041, 12), 12, "IOCTL",
         "The system cannot allocate more virtual memory because its capacity is full."},
        {"ioctl unknown errno", FakeZlAnswer::lib(0x1041, 5), 5, "IOCTL", "The error returned is 0x5 "},
        {"driver handle, no errno", FakeZlAnswer::lib(0x1042, 0), 0x1042, "Driver", "The error returned is 0x0 "},
        {"other channel failure", FakeZlAnswer::lib(0x1108, 0), 0x1108, "Communication", "Communication failure"},
        {"other channel failure with errno", FakeZlAnswer::lib(0x1108, 7), 7, "Communication",
         "Communication failure"},
        {"library memory", FakeZlAnswer::lib(0x1000000C), 0x1000000C, "Library", "Memory allocation failed"},
        {"library text with placeholder", FakeZlAnswer::lib(0x10000003), 0x10000003, "Library",
         "Incorrect Controller ID"},
        {"library status without a row", FakeZlAnswer::lib(0x1FFFFFFF), 0x1FFFFFFF, "Library",
         "The error returned is 0x1fffffff "},
        {"below every space", FakeZlAnswer::lib(0xFFF), 0xFFF, "CLI", "Unknown error."},
        {"between channel and library", FakeZlAnswer::lib(0x20000), 0x20000, "CLI", "Unknown error."},
        {"above library", FakeZlAnswer::lib(0x20000000), 0x20000000, "CLI", "Unknown error."},
        {"just below firmware", FakeZlAnswer::lib(0x3FFFFFFF), 0x3FFFFFFF, "CLI", "Unknown error."},
        {"firmware space, kind ignore", FakeZlAnswer::lib(0x40000001), 0x40000001, "Firmware",
         "Ignore extented status"},
        {"kind not interpreted", FakeZlAnswer::ioc(8, 0, 0, 0x40000003), 0x40000003, "Firmware", "Unknown error.", false},
        {"ioc status with download log info", FakeZlAnswer::ioc(1, 0x8007, 0x30010412), 7, "IOC",
         "IOC Status: A field in the message has an invalid value. The image header is invalid", false},
        {"ioc status with other log info", FakeZlAnswer::ioc(1, 0x8004, 0x20000001), 4, "IOC",
         "IOC Status: An internal IOC hardware problem exists or a processing error has occurred "
         "IOCLogInfo:0x20000001", false},
        {"ioc status without a row", FakeZlAnswer::ioc(1, 0x0099), 0x99, "IOC", "The error returned is 153 ", false},
        {"configuration page status", FakeZlAnswer::ioc(2, 0x0022), 0x22, "IOC",
         "IOC Status: The configuration page is not supported", false},
        {"event log status", pel(1), 1, "PEL", "", false},
        {"download refused with log info", FakeZlAnswer::ioc(7, 0x80B2, 0x3001040A, 0x40000002), 0xB2, "DOWNLOAD",
         "IOC Status: The IOC has detected an error during Component Image validation. Activation validation - The "
         "update is not allowed as some of Virtual Drive's are Read Ahead configured and new FW does not support "
         "Read Ahead feature.", false},
        {"generic sentence", FakeZlAnswer::dcmd(150), 150, "DCMD",
         "The requested operation is not possible because the current SED state of drive."},
        {"logical unit bit map", FakeZlAnswer::dcmd(2, 54 | (0x9u << 16)), 2, "DCMD",
         "An individual logical unit or namespace command has failed for index , 0, 3"},
        {"extended status text", FakeZlAnswer::dcmd(2, 5), 5, "DCMD", "Could not find any foreign configuration."},
        {"extended status without a row", FakeZlAnswer::dcmd(2, 60), 60, "DCMD", " extended status  60 "},
        {"ok with info, other extended status", FakeZlAnswer::dcmd(1, 5), 5, "DCMD",
         "Could not find any foreign configuration."},
        {"an empty sentence still adds its blank", FakeZlAnswer::dcmd(1, 5 | (14u << 16)), 5, "DCMD",
         "Could not find any foreign configuration. "},
        {"vd unsupported, vd id", FakeZlAnswer::dcmd(12, 20 | (3u << 16), 0xFFFF), 20, "DCMD",
         "The requested operation is not possible because the Virtual Drive is in the wrong state. VD Persistent "
         "Id:3 "},
        {"pd unsupported, no ids", FakeZlAnswer::dcmd(11, 0, 0xFFFF), 11, "DCMD",
         "The requested command is not supported for the PD. "},
        {"pd unsupported with operation", FakeZlAnswer::dcmd(11, 9, 0xFFFF | (2u << 16)), 9, "DCMD",
         "The requested operation is not possible because the PD is in the wrong state. The requested command is "
         "not supported for the PD   Operation type Rebuild operation"},
        {"firmware error codes are unsigned", FakeZlAnswer::dcmd(4, 0xFFFFFFFFu, 7), 4, "DCMD",
         "The requested operation cannot be completed because of a firmware error 4294967295 and sub error code 7"},
        {"unknown command", FakeZlAnswer::dcmd(6, 0x01020100), 6, "DCMD",
         "The command is unknown and not supported at this time. Dcmd opcode 0x1020100"},
        {"controller function without device management", FakeZlAnswer::dcmd(13, 67, 5u << 24), 67, "DCMD",
         "The requested operation is not possible because the Controller function does not support device manual "
         "assignment/un-assignment , Function Id:5,"},
        {"controller unsupported, no extended status", FakeZlAnswer::dcmd(13, 0, 0), 13, "DCMD",
         "The requested command is not supported on the controller."},
        {"drive group unsupported", FakeZlAnswer::dcmd(21, 0, 0), 21, "DCMD",
         "The requested command is not supported on the Drive Group."},
        {"maximum exceeded", FakeZlAnswer::dcmd(15, 32 | (8u << 16), 9 | (1u << 16)), 15, "DCMD",
         "The requested command cannot be completed because the maximum limit is exceeded.MaxValue 8, TryValue 9, "
         "MaxLimitType Maximum configurable LD"},
        {"incorrect key", FakeZlAnswer::dcmd(131, 0), 131, "DCMD",
         "The requested operation cannot be completed because the Security key is incorrect."},
        {"incorrect passphrase with tries", FakeZlAnswer::dcmd(132, 21 | (3u << 16) | (1u << 24)), 21, "DCMD",
         "The requested command cannot be completed and you have exceeded the number of retries. MaxTryCount:3, "
         "TryCount:1"},
        {"controller sequence number", FakeZlAnswer::dcmd(9, 12, 0), 9, "DCMD",
         "Check the configuration and retry the operation. Invalid Controller sequence number:12"},
        {"drive sequence number, drive unknown", FakeZlAnswer::dcmd(9, 12 | (4u << 16), 2), 9, "DCMD",
         "Check the configuration and retry the operation. PD Persistent Id:4, sequence number:12"},
        {"drive mix without ids", FakeZlAnswer::dcmd(16, 0xFFFFFFFFu, 1), 16, "DCMD",
         "Mixing of the PD type is not supported. Add the same type of PD(s) to perform the operation. HDD and SSD "
         "mixing"},
        {"drive mix with first id", FakeZlAnswer::dcmd(16, 0xFFFF0004u, 2), 16, "DCMD",
         "Mixing of the PD type is not supported. Add the same type of PD(s) to perform the operation. First PD "
         "Persistent Id : 4. NVMe and non-NVMe mixing"},
        {"hardware error by persistent id", FakeZlAnswer::dcmd(3, 8 | (6u << 16)), 8, "DCMD",
         "The requested operation is not possible because an error is detected on the PD.PD Persistent Id:6"},
        {"firmware status behind a completed ioc status", withIoc(FakeZlAnswer::dcmd(99), 0x0004), 99, "DCMD",
         "Failed with dcmd status 99 "},
        {"ioc failure of a firmware command", withIoc(FakeZlAnswer::dcmd(0, 0, 0, 0x40000001), 0x0004), 4, "DCMD",
         "IOC Status: An internal IOC hardware problem exists or a processing error has occurred"},
    };
}

TEST_F(StatusTranslation, FirmwareCommandAnswers)
{
    // One fake library serves all rows, so each turn of the loop queues one answer and issues one
    // command.
    for (const Case& c : libraryAndFirmwareCases()) {
        SCOPED_TRACE(c.name);
        fake->push(c.answer);
        TestDcmd cmd(0x01020100);
        cmd.read(144);
        // Both ways use the same pass-through type and differ in the command code. The
        // pass-through message has no descriptors and so no frame with an opcode, which suits
        // answers that do not come from a firmware command.
        const int status = c.dcmd ? cmd.issue() : issuePlain(ZL8_PASSTHRU_CMD_TYPE, ZL8_MPI_MSG_PASSTHRU);
        // The cast puts both sides in unsigned form; the return value is a signed int, while codes
        // such as 0x40000001 are kept as U32.
        EXPECT_EQ(static_cast<U32>(status), c.code);
        const TestOutcome o = lastOutcome();
        // The recorded code has to agree with the returned one, because the status output reads
        // the record and not the return value.
        EXPECT_EQ(o.code, c.code);
        EXPECT_EQ(o.type, c.type);
        EXPECT_EQ(o.message, c.message);
    }
}

TEST_F(StatusTranslation, SuccessLeavesNoOutcome)
{
    // Four forms of success: the plain library answer, firmware status 0 given in two ways, and
    // status 1 without an extended status. Status 1 with an extended status can be a failure, as
    // the row with 5 in the other table shows.
    const FakeZlAnswer successes[] = {FakeZlAnswer::ok(), FakeZlAnswer::dcmd(0), FakeZlAnswer::dcmd(1, 0),
                                      FakeZlAnswer::dcmd(0x0, 0, 0)};
    for (const FakeZlAnswer& a : successes) {
        fake->push(a);
        TestDcmd cmd(0x01020100);
        EXPECT_EQ(cmd.issue(), 0);
        __RESP_PARAMS out;
        // A marker that no answer here produces. Starting from 0, as lastOutcome() does, would not
        // show whether the call had written a 0 or left the field alone.
        out.errorToReturn = 12345;
        ResponseHandler::getZl8ResponseData(&out);
        EXPECT_EQ(out.errorToReturn, 12345u) << "a success hands nothing out";
    }
}

TEST_F(StatusTranslation, ScsiAnswers)
{
    // The SCSI status becomes the code. Key, ASC and ASCQ are added when there is sense data, in
    // fixed or descriptor format, and the values 2/4/2 also bring a sentence of advice in front.
    // State 9 is 8 + 1 and gives two texts, "Sense Failed" and "Terminated". State 3 gives the
    // single text "Sense Not Available", so its two low bits are read as one value and not as two
    // flags.
    const Case cases[] = {
        {"low power", FakeZlAnswer::scsi(2, 0, FakeZlAnswer::fixedSense(2, 4, 2)), 2, "SCSI",
         "Drive is in a low-power state. The operation requires the drive to be in an active power state to run. "
         "Spin up the drive and retry the command. SCSI Status: Check Condition(Key/ASC/ASCQ:0x2/0x4/0x2)"},
        {"sense values", FakeZlAnswer::scsi(2, 0, FakeZlAnswer::descriptorSense(5, 0x24, 0)), 2, "SCSI",
         "SCSI Status: Check Condition (Key/ASC/ASCQ:0x5/0x24/0x0)"},
        {"state bits decoded one by one", FakeZlAnswer::scsi(2, 9), 2, "SCSI",
         "SCSI Status: Check Condition SCSI State: Sense Failed SCSI State: Terminated"},
        {"sense not available", FakeZlAnswer::scsi(8, 3), 8, "SCSI",
         "SCSI Status: Busy SCSI State: Sense Not Available"},
        {"reservation conflict", FakeZlAnswer::scsi(0x18), 0x18, "SCSI", "SCSI Status: Reservation Conflict"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake->push(c.answer);
        // Sent without descriptors, so the sense data in the message comes from the queued answer
        // alone.
        EXPECT_EQ(static_cast<U32>(issuePlain(ZL8_PASSTHRU_CMD_TYPE, ZL8_SCSI_PASSTHRU)), c.code);
        const TestOutcome o = lastOutcome();
        EXPECT_EQ(o.type, c.type);
        EXPECT_EQ(o.message, c.message);
    }
}

// The drive look-up issues library commands of its own; the outer answer's
// code, type and message must survive them.
int locatorIssuingACommand(U32, U16 persistentId, U16* encl, U16* slot)
{
    // Takes the second queued answer while the first is still being translated. That answer is a
    // failure on purpose: it has a code, type and message of its own that could overwrite those of
    // the outer command.
    EXPECT_NE(issuePlain(ZL8_LIB_CMD_TYPE, ZL8_GET_CTRL_LIST), 0);
    *encl = 5;
    *slot = static_cast<U16>(persistentId + 1);
    // The values set above reach the message: enclosure 5, and slot 7 for persistent id 6.
    return 0;
}

TEST_F(StatusTranslation, DriveLookUpKeepsTheOuterOutcome)
{
    // The locator is called for answers that name a drive by its persistent id. Without one, the
    // message would show the id itself.
    setDriveSlotLocator(locatorIssuingACommand);
    // The order of the two answers matters. The outer command takes this one, with extended status
    // 8 and drive id 6, and the command inside the locator takes the next.
    fake->push(FakeZlAnswer::dcmd(3, 8 | (6u << 16)));
    fake->push(FakeZlAnswer::lib(0x1000000C));
    TestDcmd cmd(0x02010000);
    // The result is the outer extended status 8 and not 0x1000000C from the inner command.
    EXPECT_EQ(cmd.issue(), 8);
    const TestOutcome o = lastOutcome();
    EXPECT_EQ(o.type, "DCMD");
    // The sentence belongs to extended status 8 and the location was filled in by the locator, so
    // the text begun before the inner command has to be kept as well.
    EXPECT_EQ(o.message,
              "The requested operation is not possible because an error is detected on the PD.Enclosure Persistent "
              "Id:5, Slot Number:7");

    // With extended status 0 there is no code to take over and no sentence, so code 3 remains and
    // the message is the location alone.
    fake->push(FakeZlAnswer::dcmd(3, 0 | (6u << 16)));
    fake->push(FakeZlAnswer::lib(0x1000000C));
    // The same command object can be issued again, because issue() builds a new descriptor list
    // for each call and deletes it afterwards.
    EXPECT_EQ(cmd.issue(), 3);
    // The outcome is read twice in a row, so reading it must not clear it.
    EXPECT_EQ(lastOutcome().message, "Enclosure Persistent Id:5, Slot Number:7");
    EXPECT_EQ(lastOutcome().type, "DCMD");
}

TEST_F(StatusTranslation, OkWithInfoReasons)
{
    // Reason texts go into the message; a failed SCSI probe only into the
    // separate reason text.
    fake->push(FakeZlAnswer::dcmd(1, 2 | (4u << 16)));
    // The queued answer is status 1 with extended status 2, reboot required, and reason 4 in the
    // upper half of the first word.
    TestDcmd cmd(0x01020200);
    EXPECT_EQ(cmd.issue(), 0) << "reboot required counts as success";
    // Read straight from the shared response data, because the call behind lastOutcome() hands
    // nothing out when the command counts as a success.
    EXPECT_EQ(ResponseHandler::PtrRespData->messageToReturn, "Reboot the system due to the personality change.");

    // The reason text is kept apart from the outcome and stays until it is cleared, so an earlier
    // text has to go before the next answer.
    ResponseHandler::clearScsiFailReasonCodeDesc();
    // Extended status 53 with reason 9. Reason 9 selects the text expected further down.
    fake->push(FakeZlAnswer::dcmd(1, 53 | (9u << 16)));
    // Unlike reboot required, this extended status is returned as a code, although the firmware
    // status is 1 in both cases.
    EXPECT_EQ(cmd.issue(), 53);
    __RESP_PARAMS out;
    ResponseHandler::getScsiFailReasonCodeDesc(&out);
    EXPECT_EQ(out.reasonCodeDesc, "Some information could not be retrieved from the drive. Wait a few minutes and retry.");
    ResponseHandler::clearScsiFailReasonCodeDesc();
    __RESP_PARAMS none;
    ResponseHandler::getScsiFailReasonCodeDesc(&none);
    // After the clearing call the getter gives an empty text and not the last reason again.
    EXPECT_EQ(none.reasonCodeDesc, "");
}

TEST_F(StatusTranslation, NullPacketIsALocalFailure)
{
    // Without a packet there is no status to translate. The caller gets -1, while the recorded
    // code stays 0, so -1 does not show up as a code from the firmware or the library.
    EXPECT_EQ(ResponseHandler::checkZl8Response(nullptr), -1);
    EXPECT_EQ(ResponseHandler::PtrRespData->errorToReturn, 0u);
}

TEST(StatusTexts, DirectLookUps)
{
    EXPECT_EQ(ResponseHandler::getSCSIStatusMsg(0x08), "SCSI Status: Busy");
    // A status without a row is printed as a decimal number: 0x99 is 153.
    EXPECT_EQ(ResponseHandler::getSCSIStatusMsg(0x99), "SCSIStatus:153 ");
    EXPECT_EQ(ResponseHandler::getIOCLogStatusText(0x8004),
              "IOC Status: An internal IOC hardware problem exists or a processing error has occurred");
    // The top bit is dropped before the look-up, as for 0x8004 above. 0x8005 becomes 5, which has
    // no row, so the number itself is reported.
    EXPECT_EQ(ResponseHandler::getIOCLogStatusText(0x8005), "The error returned is 5 ");
}

TEST(StatusTexts, Tables)
{
    // The row counts are fixed here, so adding or removing a row in one of these tables means
    // changing its number as well.
    EXPECT_EQ(errorTableRows(zl8internal_status_maps), 63u);
    EXPECT_EQ(errorTableRows(fw_zr8_dcmd_stat_ext_maps), 60u);
    EXPECT_EQ(errorTableRows(mpi3_iocstatus_maps), 60u);
    EXPECT_EQ(errorTableRows(mpi3_iocloginfo_status_maps), 85u);
    EXPECT_EQ(varNameTableRows(zr8_ctrl_properties_offset_name), 44u);
    EXPECT_STREQ(lookupErrorDescription(fw_zr8_dcmd_stat_ext_maps, 35),
                 "The requested operation cannot be performed because security feature can be managed through out "
                 "of band only.");
    // The table holds the placeholder in its raw form. It is replaced later, when the message is
    // put together, so a look-up by itself may return text with brackets.
    EXPECT_STREQ(lookupErrorDescription(fw_zr8_dcmd_stat_ext_maps, 36),
                 "The requested operation is not possible because of the current SED state of the [STR_PD_OBJ].");
    // Value 0 does have a row, with the text "None". Code that needs to know whether there is an
    // extended status has to test the value and not the look-up result.
    EXPECT_STREQ(lookupErrorDescription(fw_zr8_dcmd_stat_ext_maps, 0), "None");
    // A missing row gives a null pointer and not an empty text, so callers must check the result
    // before using it. Extended status 53 is described by its reason text, as OkWithInfoReasons
    // shows.
    EXPECT_EQ(lookupErrorDescription(fw_zr8_dcmd_stat_ext_maps, 53), nullptr);
    EXPECT_STREQ(lookupErrorDescription(mpi3_iocstatus_maps, 0), "Success");
    // The text starts with a blank that belongs to it, because it is joined to the end of another
    // sentence. Removing the blank in the table would run the two together.
    EXPECT_EQ(lookupErrorDescription(mpi3_iocloginfo_status_maps, 0x103F8)[0], ' ');
    EXPECT_STREQ(lookupVarName(zr8_ctrl_properties_offset_name, 60 + 3), "CacheBypassIOSize");
}

// Every row of the firmware status table, in its order: the status by its
// firmware name and the handler that translates it.
// Every row of the firmware status table, in table order, by the text its
// handler gives for one answer of that status: a row sent to another handler
// shows as another text.
TEST_F(StatusTranslation, FirmwareStatusRowsByText)
{
    // Like the other tables here, but with the two extended words given directly, since all rows
    // are firmware answers and differ just in these values.
    struct Row {
        U16 status;
        U32 ext0;
        U32 ext1;
        U32 code;
        const char* message;
    };
    U32 badRateExt0 = 0, badRateExt1 = 0;
    // Words for the row of status 10: offset 28 of buffer 1 in bytes, so the first word is 28 and
    // the second 0x00420004.
    invalidParamExt(28, 4, 33, false, badRateExt0, badRateExt1);
    // The rows keep the order of the table, which is not the order of the numbers: 144 follows
    // 137, and 18 comes after 143. The extended words are chosen to tell handlers apart. Statuses
    // 1 and 2 get the same words, 5 with reason 1, and only status 1 adds the reason "because
    // learn is already in progress". The value 0xFFFF marks a missing drive id for status 11, and
    // in the upper half of the first word a missing virtual drive id for status 12.
    const Row rows[] = {
        {1, 5 | (1u << 16), 0, 5, "Could not find any foreign configuration. because learn is already in progress."},
        {2, 5 | (1u << 16), 0, 5, "Could not find any foreign configuration."},
        {3, 8 | (6u << 16), 0, 8,
         "The requested operation is not possible because an error is detected on the PD.PD Persistent Id:6"},
        {4, 9, 7, 4, "The requested operation cannot be completed because of a firmware error 9 and sub error code 7"},
        {5, 0, 0, 5, "Insufficient memory to process the operation. Try again later."},
        {6, 0x01020200, 0, 6, "The command is unknown and not supported at this time. Dcmd opcode 0x1020200"},
        {7, 9, 0, 7, "The requested operation cannot be completed because the ID is invalid 9"},
        {8, 9, 0, 8, "The requested operation cannot be completed because the device is not found - 9."},
        {9, 12, 0, 9, "Check the configuration and retry the operation. Invalid Controller sequence number:12"},
        {10, badRateExt0, badRateExt1, 10, "Invalid parameter  RebuildRate"},
        {11, 0, 0xFFFF, 11, "The requested command is not supported for the PD. "},
        {12, 0xFFFF0000u, 0xFFFF, 12, "The requested command is not supported for the Virtual Drive. "},
        {13, 0, 0, 13, "The requested command is not supported on the controller."},
        {14, 0, 0, 14, "The requested command is not supported because firmware initialization is not complete."},
        {15, 32 | (8u << 16), 9 | (1u << 16), 15,
         "The requested command cannot be completed because the maximum limit is exceeded.MaxValue 8, TryValue 9, "
         "MaxLimitType Maximum configurable LD"},
        {16, 0xFFFFFFFFu, 1, 16,
         "Mixing of the PD type is not supported. Add the same type of PD(s) to perform the operation. HDD and SSD "
         "mixing"},
        {17, 0, 0, 17, "The requested operation cannot be completed without 'force' option"},
        {128, 0, 0, 128, "The foreign configuration cannot be imported because the configuration is not complete."},
        {129, 0, 0, 129,
         "The requested operation cannot be completed because the controller already has the Security key."},
        {130, 0, 0, 130, "The requested operation cannot be completed because the Security key is not present."},
        {131, 0, 0, 131, "The requested operation cannot be completed because the Security key is incorrect."},
        {132, 0, 0, 132, "The requested operation cannot be completed because the passphrase is incorrect."},
        {134, 0, 0, 134, "The requested operation cannot be completed because of unsupported query type"},
        {135, 0, 0, 135,
         "The requested operation cannot be performed because another export operation is in progress."},
        {136, 0, 0, 136,
         "The requested operation cannot be performed because another import is in progress or another import was "
         "initiated without the export."},
        {137, 0, 0, 137,
         "The requested operation cannot be performed because the controller firmware validation has failed due to "
         "an invalid certificate."},
        {144, 0, 0, 144,
         "The requested operation cannot be performed because contents of the specified slot cannot be altered."},
        {138, 0, 0, 138,
         "The requested operation cannot be completed because of existing snapdump, clear all snapdump(s) and "
         "re-initiate the operation"},
        {139, 0, 0, 139, "The requested operation cannot be completed because snapdump is not present"},
        {140, 0, 0, 140, "The requested operation cannot be completed because ondemand snapdump is not allowed"},
        {141, 0, 0, 141,
         "The requested operation cannot be performed because there is an ongoing ondemand snapdump request or a "
         "recent ondemand snapdump finished and the cooldown timer has not expired. Try again after some time"},
        {142, 0, 0, 142, "The requested operation cannot be completed because combination of lane mapping is unsupported"},
        {143, 0, 0, 143, "The requested operation cannot be completed because of a conflicting lane mapping request"},
        {18, 0, 0, 18,
         "The requested operation cannot be completed because the operation is applicable only when no "
         "configuration is present"},
        {19, 0, 0, 19, "The requested operation cannot be completed because Firmware is not responding"},
        {20, 0, 0, 20,
         "The requested operation cannot be completed because the persistent ID is not available. Try again later."},
        {21, 0, 0, 21, "The requested command is not supported on the Drive Group."},
        {145, 0, 0, 145, "The DPM data is not available."},
        {146, 0, 0, 146, "The MPI3 SCSI IO request validation has failed."},
        {148, 0, 0, 148,
         "The requested operation cannot be completed because Firmware is failed to authenticate the drive with the "
         "provided PSID."},
        {149, 0, 0, 149, "Controller does not have any escrow key."},
        {147, 0, 0, 147, "KEK HMAC rekey is not possible since there is no available slot."},
        {150, 0, 0, 150, "The requested operation is not possible because the current SED state of drive."},
        {151, 0, 0, 151, "Controller is not in prepare ready state for snapdump"},
    };
    const size_t n = sizeof(rows) / sizeof(rows[0]);
    size_t tableRows = 0;
    // The table carries no length; its end is marked by a row without a handler, so that row must
    // stay last.
    while (fw_zr8_dcmd_stat_maps[tableRows].ptrFuncHandle != nullptr)
        ++tableRows;
    // Stops the test on a different count, because the loop below uses one index for both tables
    // and would run past the end of the shorter one.
    ASSERT_EQ(tableRows, n);
    // The closing row has status 0, so no firmware status above 0 can match it by mistake.
    EXPECT_EQ(fw_zr8_dcmd_stat_maps[tableRows].enumValue, 0);
    for (size_t i = 0; i < n; ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE("status " + std::to_string(r.status));
        // Checks the order by position, apart from the text, so two rows that have changed places
        // are noticed even if both still translate correctly.
        EXPECT_EQ(fw_zr8_dcmd_stat_maps[i].enumValue, r.status) << "row " << i;
        fake->push(FakeZlAnswer::dcmd(r.status, r.ext0, r.ext1));
        // This opcode and a first buffer of 144 bytes are needed for status 10, whose expected
        // name RebuildRate belongs to the controller properties. The other rows do not depend on
        // them.
        TestDcmd cmd(0x01020200);
        cmd.write(144);
        EXPECT_EQ(static_cast<U32>(cmd.issue()), r.code);
        const TestOutcome o = lastOutcome();
        EXPECT_EQ(o.code, r.code);
        EXPECT_EQ(o.type, "DCMD");
        // Compares the text in full, since the code and type would be the same for many handlers
        // if a row pointed to the wrong one.
        EXPECT_EQ(o.message, r.message);
    }
}

TEST(StatusTexts, PlaceholdersOfLongMessagesAreAllExpanded)
{
    // This test has no fixture to set the resources, which supply the words that replace the
    // placeholders.
    gResStr = Resource::getInstance();
    std::string text, expected;
    // 60 rounds with two placeholders each make 120 replacements in a text of 2450 characters. The
    // result has 1670, so the text shrinks while it is being worked on, and a limit on length or
    // on the number of replacements would show.
    for (int i = 0; i < 60; ++i) {
        text += "The [STR_PD_OBJ] of [STR_VD_DET_OBJ] " + std::to_string(i) + ". ";
        expected += "The PD of Virtual Drive " + std::to_string(i) + ". ";
    }
    // The running numbers make each piece different, so a piece that is lost, repeated or moved
    // changes the result.
    EXPECT_EQ(respExpandPlaceholders(text), expected);
}

TEST(KelErrorNumber, ReadAndClear)
{
    KelError::setErrorNumber(8);
    EXPECT_EQ(KelError::getErrorNumber(), 8u);
    // Reading the number also sets it back to 0, so a caller that needs it more than once has to
    // keep a copy.
    EXPECT_EQ(KelError::getErrorNumber(), 0u);
    // The macro must store into the same place as setErrorNumber(), so that getErrorNumber() finds
    // the value either way.
    SET_KELERROR(3);
    EXPECT_EQ(KelError::getErrorNumber(), 3u);
}

}  // namespace
