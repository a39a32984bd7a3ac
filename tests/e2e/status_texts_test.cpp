// Status texts end to end: the firmware's extended statuses, the IOC
// statuses and the IOC log information of a refused command, each shown by
// the command that the controller refused, with the status as exit code.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e_json_cmd.h"

namespace {

using namespace e2e;

struct Row {
    unsigned code;
    std::string text;
};

// The refused command: a drive made JBOD (firmware command 0x02030100).
const std::vector<std::string> kCommand = {"/c0/e252/s7", "set", "jbod"};
constexpr unsigned kSetDriveState = 0x02030100;

class StatusTexts : public JsonCommandTest {
protected:
    // Runs the command once per row, each refused by the fault `action`
    // makes of the row's code, and checks the detailed status line (error
    // type, status, the row's text) and the exit code.
    void check(const std::vector<Row>& rows, const char* type, Json (*action)(unsigned),
               unsigned (*status)(unsigned))
    {
        Json faults = Json::array();
        for (size_t i = 0; i < rows.size(); ++i)
            faults.push_back({{"id", i + 1},
                              {"match", {{"point", "opcode"}, {"value", kSetDriveState}}},
                              {"action", action(rows[i].code)},
                              {"remaining", 1}});
        ASSERT_TRUE(sim({"set", "/faults", faults.dump()}));
        for (const Row& row : rows) {
            SCOPED_TRACE(row.text);
            const unsigned code = status(row.code);
            RunResult r = qv(kCommand);
            const int low = static_cast<int>(code & 0xFF);
            EXPECT_EQ(r.exitCode, low != 0 ? low : 255);
            char hex[16], head[64];
            std::snprintf(hex, sizeof hex, "0x%X", code);
            std::snprintf(head, sizeof head, " Failed %-7s %5s ", type, hex);
            EXPECT_NE(unescape(r.out).find(head + row.text + " \n"), std::string::npos) << r.out;
        }
    }
};

// A hardware error that names no drive shows the text of its extended
// status, which becomes the command's status.
TEST_F(StatusTexts, ExtendedStatuses)
{
    const std::vector<Row> rows = {
        {1, "No data"},
        {6, "The requested operation is not possible because of a PCI error"},
        {7, "The requested operation is not possible because of a flash error."},
        {11, "The requested operation is not possible because the PD is not security capable."},
        {12, "The requested operation is not possible because the PD security type is not appropriate."},
        {13, "The requested operation is not possible because the PD type is wrong."},
        {14, "The requested operation cannot be completed because the PD's block size does not match."},
        {15, "The requested operation is not possible because the PD security feature is not enabled."},
        {16, "The requested operation is not possible because the PD is not part of this enclosure."},
        {17, "The requested operation is not possible because the PD is in removal ready state."},
        {18, "The requested operation is not possible because the external key management server is not detected."},
        {19, "The requested operation is not possible for the current RAID level."},
        {22, "The requested operation is not possible because the Controller has data in cache for offline or missing Virtual Drive."},
        {23, "The requested operation cannot be completed because the feature is not enabled"},
        {24, "The requested operation cannot be completed because there are one or more secure PD present on this Controller."},
        {25, "The requested operation cannot be performed because the operation is currently disabled."},
        {28, "The request failed because the operation is already suspended."},
        {30, "The request failed because the operation cannot be aborted."},
        {31, "The requested operation is not possible because no PD is available to start the operation."},
        {32, "The requested command cannot be completed because the maximum limit is exceeded."},
        {33, "The requested command is not supported because the controller is running in safe mode."},
        {37, "The requested operation cannot be performed because secure auto configuration exists."},
        {38, "The requested operation is not possible because more than one Virtual Drive is present in the Drive Group."},
        {39, "The requested operation is not possible because the Virtual Drive does not start from the beginning of the Drive Group."},
        {40, "The requested operation is not possible because there is configurable free space within the Drive Group."},
        {42, "The requested operation is not possible because the PD RPM is too low."},
        {43, "The requested operation is not possible because the slot is reserved for a Replace operation."},
        {44, "The requested operation is not possible because the slot is reserved for a Rebuild operation."},
        {48, "The request failed because foreign drives are present but are not importable."},
        {49, "The requested operation is temporarily disabled. FW is still processing an existing operation."},
        {50, "Virtual Drive parameter is unsupported for the requested operation."},
        {51, "The requested operation is not possible because the DPM is in wrong state."},
        {45, "The request failed because maximum allowed LDs are already configured"},
        {46, "The request failed because maximum allowed arrays are already configured"},
        {47, "The request failed because the operation cannot be suspended."},
        {55, "The requested operation is not possible because ATA security is enabled on the PD."},
        {56, "The requested operation is not possible because the PD is in format corrupt state."},
        {57, "The requested operation is failed as the first device is not exposed to the host."},
        {52, "The requested operation is supported only in supervisor function."},
        {65, "The requested operation is not supported when some configuration exists."},
        {66, "The requested operation is not supported when any secured JBOD exists."},
    };
    check(
        rows, "DCMD", [](unsigned ext) { return Json{{"fwStatus", 3}, {"ext", {0xFFFF0000u | ext, 0}}}; },
        [](unsigned ext) { return ext; });
}

TEST_F(StatusTexts, IocStatuses)
{
    const std::vector<Row> rows = {
        {0x1, "IOC Status: The Function code field is not supported by the IOC"},
        {0x2, "IOC Status: The IOC cannot process the request at this time"},
        {0x6, "IOC Status: The IOC has insufficient resources to process the request at this time"},
        {0xA, "IOC Status: The IOC has insufficient power to process this command"},
        {0xB, "IOC Status: The ChangeCount value specified does not match the current IOC Configuration Change Count value"},
        {0xC, "IOC Status: The command is blocked"},
        {0xD, "IOC Status: The request is only supported by a Supervisor IOC"},
        {0x1F, "IOC Status: The request failed from the IOC standpoint"},
        {0x20, "IOC Status: The configuration action is not supported"},
        {0x23, "IOC Status: The configuration has invalid data"},
        {0x24, "IOC Status: The IOC cannot set defaults for this page"},
        {0x25, "IOC Status: The configuration cannot be committed"},
        {0x40, "IOC Status: The I/O operation completed successfully after several retries"},
        {0x41, "IOC Status: The device does not support the task management function requested"},
        {0x42, "IOC Status: The request message contained an out of range device handle"},
        {0x44, "IOC Status: The SCSI device attempted to transfer more data than the amount specified by the byte count"},
        {0x45, "IOC Status: The SCSI device transferred less data than the amount specified in the DataLength field in the request message"},
        {0x46, "IOC Status: An unrecoverable parity or CRC error caused termination of the SCSI I/O"},
        {0x47, "IOC Status: An unrecoverable protocol error caused termination of the SCSI I/O"},
        {0x48, "IOC Status: A ScsiTaskManagement request terminated the SCSI I/O"},
        {0x49, "IOC Status: SCSI Residual mismatch and data Transfer is not reliable"},
        {0x4B, "IOC Status: The IOC terminated the SCSI I/O"},
        {0x4C, "IOC Status: An external source caused termination of the SCSI I/O"},
        {0x4D, "IOC Status: The data in an EEDP I/O failed the logical block guard check"},
        {0x4E, "IOC Status: The logical block reference tag in the Protection Information of an EEDP I/O did not match the expected value"},
        {0x4F, "IOC Status: The logical block application tag in the Protection Information of an EEDP I/O did not match the expected value"},
        {0x62, "IOC Status: The target host driver used an IoIndex value that is invalid or not in use on the IOC"},
        {0x63, "IOC Status: The request was aborted at the request of the host using the TargetModeAbort request"},
        {0x64, "IOC Status: The target cannot communicate to the Initiator of this I/O"},
        {0x65, "IOC Status: The target cannot communicate to the Initiator of this I/O"},
        {0x6A, "IOC Status: The amount of data that the target actually transferred does not match the DataLength"},
        {0x6D, "IOC Status: Data was received with a data offset that was not expected"},
        {0x6E, "IOC Status: More than the expected amount of write data was received from the initiator"},
        {0x6F, "IOC Status: An information unit was received that was shorter than allowed by the protocol specification"},
        {0x70, "IOC Status: The IOC timed out while waiting for a protocol specified ACK or NAK"},
        {0x71, "IOC Status: The IOC received a NAK after sending a frame"},
        {0x90, "IOC Status: The SMP target did not accept the SMP function"},
        {0x91, "IOC Status: The SMP target attempted to transfer more data than the amount specified by the byte count"},
        {0xA0, "IOC Status: The IOC released the diagnostic buffer at the request of the host"},
        {0xB0, "IOC Status: The IOC does not support the specified Component Image"},
        {0xB4, "IOC Status: The Component Image activation containing a Public Key update failed due to insufficient I/O Unit eFUSE"},
        {0xB3, "IOC Status: The Component Image is unable to be updated due to a pending Public Key update"},
        {0xC0, "IOC Status: Encrypted devices require a security key"},
        {0xC1, "IOC Status: Request failed due to a security access violation"},
        {0xF00, "IOC Status: The specified queue identifier is not valid"},
        {0xF01, "IOC Status: The number of entries specified is not valid"},
        {0xF02, "IOC Status: The MSIxIndex value specified is not valid"},
        {0xF03, "IOC Status: The specified reply queue identifier is not valid"},
        {0xF04, "IOC Status: The queue is not able to be deleted"},
    };
    check(
        rows, "IOC", [](unsigned ioc) { return Json{{"iocStatus", ioc}}; }, [](unsigned ioc) { return ioc; });
}

// With log information flagged (bit 15) and of type 3, the log word's text
// follows the IOC status's.
TEST_F(StatusTexts, IocLogInformation)
{
    const std::string ioc = "IOC Status: An internal IOC hardware problem exists or a processing error has occurred. ";
    std::vector<Row> rows = {
        {0x10403, "Activation validation - The update is not allowed as the chip revision is insufficient for use with the new FW"},
        {0x10404, "Activation validation - The update is not allowed as the current config contains Ruby drive and new FW does not support Ruby drive"},
        {0x10405, "Activation validation - The update is not allowed as the current FW Topology is not supported in new FW"},
        {0x10406, "Activation validation - The update is not allowed as the current config has NVMe Prp/Sgl mix in LD and new FW does not support the same"},
        {0x10407, "Activation validation - The update is not allowed as BGI is running on R1 or R5(drive count < 5) or R6(drive count < 7) and new FW does not support BGI on R1 or R5 (drive count < 5) or R6 (drive count < 7)"},
        {0x10408, "Activation validation - The update is not allowed as Enterprise Key Manager(EKM) is enabled over In-Band and new FW does not support EKM over In-Band"},
        {0x10409, "The image is not compatible with Hardware"},
        {0x10410, "The component is a duplicate"},
        {0x10411, "The component signature check failed"},
        {0x10413, "The TotalImageSize field does not match the value in previous requests for transferring the same image"},
        {0x10414, "ImageOffset is nonzero but does not match the sum of prior request's ImageOffset and SegmentSize fields"},
        {0x10415, "ImageOffset is nonzero but Signature1 does not match previous request"},
        {0x10416, "The image header signature does not match the one in the request or is invalid"},
        {0x10417, "Non zero offset specified but no download in progress"},
        {0x10418, "Failure to update firwmare signature at end of download"},
        {0x10419, "The SegmentSize must be at least big as an image header when ImageOffset is 0"},
        {0x1041A, "The IOC does not support flash so no flash based images accepted"},
        {0x1041B, "The IOC does not support non-flash images"},
        {0x1041C, "The total image size in the request does not match the one in the image header"},
        {0x1041D, "An image requiring activation requires a secondary offset specified in the image header"},
        {0x1041E, "The flash offset plus the image size is greater than the flash size"},
        {0x1041F, "Unknown Action value in CI_DOWNLOAD request"},
        {0x10420, "Nothing needs activation"},
        {0x10421, "Pinned cache condition detected"},
        {0x10422, "Pinned write journal condition detected"},
        {0x10423, "Activation request received but OCE in progress condition was detected"},
        {0x10424, "Activation validation - Could not locate image in secondary location to check"},
        {0x10425, "Activation validation - Invalid signature"},
        {0x10426, "Activation validation - Valid signature but unknown image type"},
        {0x10427, "Activation validation - Invalid image or extended image size"},
        {0x10428, "Activation validation - Invalid CRC"},
        {0x10429, "Activation validation - Invalid Checksum (extended image)"},
        {0x1042A, "Activation validation - BSP and APP image RMC interface versions don't match"},
        {0x1042B, "Activation validation - BSP and APP image ETP interface versions don't match"},
        {0x1042C, "Activation validation - Secure boot authentication failed"},
        {0x1042D, "Activation validation - Secure boot authentication with image key was ok but no valid EFUSE key matches"},
        {0x1042E, "Activation validation - Image not signed, can't validate"},
        {0x1042F, "Activation validation - The secure boot library failed to allocate heap space"},
        {0x10430, "Activation validation - The embedded key does not match the last public key in the image"},
        {0x10431, "Activation validation - BSP and APP image public key lists do not match"},
        {0x10432, "Activation validation - FMC and APP image public key lists do not match"},
        {0x10433, "Host controlled boot only supports offline activation requests per MPI spec but online activation requested"},
        {0x10434, "Activation validation - Package validation failed for BSP and APP version mismatch"},
        {0x10435, "Activation validation - Package validation failed for BIOS mismatch with envVar in APP"},
        {0x10436, "The ForceFMC bit was set in the request MsgFlags but the download request is not for an FMC image"},
        {0x10437, "The IOC does not support activation with non-flash images"},
        {0x10438, "The IOC does not support flash based images"},
        {0x10439, "The SPD data failed to get written to the SPD EEPROM"},
        {0x1043A, "Activation Program Image - Invalid Checksum/CRC in target"},
        {0x1043B, "Activation Program Image - Target not responding"},
        {0x1043C, "Activation Program Image - Unrecognized OEM, programming not possible"},
        {0x1043D, "Activation Program Image - General failure during device image programming"},
        {0x1043E, "Activation Validation - Unknown package manifest type"},
        {0x1043F, "Activation validation - Package manifest referenced image details do not match what was found in flash"},
        {0x10440, "Activation validation - Package manifest referenced image not found in flash to verify"},
        {0x10441, "Activation validation - Chip ID for current board does not match chip ID found in SBR of a downloaded BSP image or an active SBR's PCI IDs do not match"},
        {0x10442, "Activation validation - The update is not allowed as it failed the feature compatibility check"},
        {0x10443, "An online activation request was received but an offline activation is required"},
        {0x10444, "An offline activation is pending"},
        {0x10446, "Image repair in progress"},
        {0x10447, "Activation validation - No efuse slots available"},
        {0x10448, "Activation validation - Update not allowed from RC/GCA/Point level to less than RC level"},
        {0x10449, "Activation validation - The update is not allowed as Sanitize is in progress on some drives and new FW does not support Sanitize"},
        {0x1044A, "Activation validation - The update is not allowed as SED Passthrough on JBOD is enabled and JBOD is configured on FDE drive."},
        {0x1044B, "Activation validation - The update is not allowed. Some of Virtual Drive's are writesame/Unmap configured and new FW does not support writesame/Unmap feature."},
        {0x1044C, "Activation validation - The security version check failed. New image version is less than the current image version."},
        {0x1044D, "Activation validation - The security version check failed. New image version is less than the SOTP (efuse) current version."},
        {0x1044E, "Activation validation - The update is not allowed. SMR drives are present and new firmware does not support SMR drives."},
        {0x1044F, "Activation validation - The update is not allowed as LD Erase is in progress and the new FW does not have fixes for resuming the LD Erase and also new FW may not be able to resume it properly."},
        {0x10402, "Activation validation - The update is not allowed as OCE is in progress and the new FW does not support OCE."},
        {0x10401, "FW update module is not ready to receive update requests."},
        {0x10400, "Activation validation - The update is not allowed as JBOD is configured or Background operation is active on MultiLun device."},
        {0x103FF, "Activation validation - The update is not allowed as Current LKM security parameters contain non-printable characters and the new FW does not support them."},
        {0x103FE, "Activation validation - The update is not allowed:SID credentials may be changed making drives unable to be importable."},
        {0x103FD, "Activation validation - SPD data cannot be downloaded when DDR is not available (non-RAID mode)."},
        {0x103FC, "Activation validation - The update is not allowed because the incoming firmware has incompatible Controller Function Profile."},
        {0x103FB, "Activation validation - Incoming FW attempts to disable the device assignment for an IOC that has assigned devices. Try FW update after unassigning them."},
        {0x103F9, "Activation validation - The image header fields LoadAddress, StartAddress, or DataSize are invalid in combination with each other."},
        {0x103FA, "Request to activate but pinned micro write journal condition detected."},
        {0x103F7, "Activation validation - The update is not allowed: New FW does not have support for the Kioxia BICS5 NAND part installed on this board."},
        {0x103F6, "Activation validation - The update is not allowed: There is at least one secured dedicated hotspare."},
    };
    // A drive's row holds at most 255 characters of the message.
    for (Row& r : rows)
        r.text = (ioc + r.text).substr(0, 255);
    check(
        rows, "IOC",
        [](unsigned log) { return Json{{"iocStatus", 0x8004}, {"iocLogInfo", 0x30000000u | log}}; },
        [](unsigned) { return 4u; });
}

// An answer "OK with information" whose extended status is a failure: the
// status's text, then the line of the answer's reason code.
TEST_F(StatusTexts, ReasonCodeLines)
{
    const std::string noForeign = "Could not find any foreign configuration. ";
    std::vector<Row> rows = {
        {2, "because a security key activation is pending."},
        {3, "because a drive mode page has been modified."},
        {6, "due to a virtual drive unmap property change."},
        {7, "due to a virtual drive initialization operation is in progress on this drive group."},
        {10, "Some information could not be retrieved from the drive. Check the power state and retry."},
        {12, "due to the profile change."},
        {13, "due to the smart poll parameter change."},
    };
    for (Row& r : rows)
        r.text = noForeign + r.text;
    check(
        rows, "DCMD", [](unsigned reason) { return Json{{"fwStatus", 1}, {"ext", {5u | (reason << 16), 0}}}; },
        [](unsigned) { return 5u; });
}

}  // namespace
