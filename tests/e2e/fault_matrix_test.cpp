// The fault matrix: each command of the table runs once clean, with the
// simulator's statistics naming every request it sends, and then once per
// sampled request with that request failing in one of the ways the platform
// can fail (the firmware refuses, the driver answers a failure, the IOC
// refuses, the drive answers CHECK CONDITION), and once with controller 0's
// adapter information failing. Each faulted run must end without a crash;
// its status, description and exit code must agree; no value shows empty; an answer for /c0 never
// carries controller 1's identity; a change answers success only with its
// effect made, and a change that failed leaves the simulated system as it
// was; the requests a row names must fail their command, and a run that
// answers success after a failed request must find that request, with the
// reason it is tolerated, in kTolerated.
//
// QV_FAULT_MATRIX_FULL=1 in the environment runs every request with every
// fault kind instead of the sample.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_util.h"
#include "sim_drive_image.h"
#include "tests/lib/fwpkg_builder.h"
#include "wire/ZrEvent.h"

namespace {

using e2e::RunResult;
using Json = nlohmann::json;
typedef std::vector<std::string> Words;

struct Row {
    const char* name;     // the test's name
    const char* fixture;  // qvsim init --fixture
    const char* setup;    // quorvex2 commands run first, separated by " ; " ("" none)
    const char* words;    // the command; {FW} a drive image, {ROM} a controller package, {DIR} a new folder
    bool changes;         // the command changes the system
    // Requests whose failure must fail the command, as "fw:0x02010000 mbox 01"
    // (a prefix of the request's key: "fw:0x02010000" names every mailbox,
    // "$" at the end the whole key;
    // "persistent fw:..." only when the request fails for the whole run),
    // "mpi:0x10", "scsi:0x1a" or "callback" (controller 0's adapter
    // information). Other failed requests may leave a read's answer a
    // success: a report shows what it could read.
    std::vector<std::string> mustFail;
    // A failure may leave a consistent part of the change made (the rows
    // of the answer name what was made).
    bool partial = false;
    // The kinds of object the read lists ("drives", "vds", "dgs", "encls"
    // separated by blanks): each one of the simulated controller 0 appears
    // in the answer or is named in a failure row.
    const char* lists = "";
};

// Every /c0 command fails when controller 0 cannot be read: its answer would
// be another controller's.
const char* const kC0 = "callback";

const Row kRows[] = {
    // Reads.
    // A drive that cannot be read at all fails the summary, as the full
    // report does (one failed read is read again).
    {"ShowController", "default", "", "/c0 show", false,
     {kC0, "fw:0x01010000 mbox - bufs -0,R336,R216$", "persistent fw:0x02010000 mbox 0",
      "persistent fw:0x02020000 mbox 0", "persistent fw:0x03030000"}, false, "vds"},
    // Each drive's information: a drive that cannot be read at all fails the
    // report and is not shown missing (one failed read is read again).
    {"ShowAll", "default", "", "/c0 show all", false,
     {kC0, "persistent fw:0x02010000 mbox 0", "persistent fw:0x02020000 mbox 0"}},
    // A controller left out is named in the rows of the others.
    // A drive of controller 0 that cannot be read at all fails that
    // controller's summary.
    {"ShowAllControllers", "default", "", "/call show", false,
     {"persistent fw:0x02010000 mbox 0", "persistent fw:0x02020000 mbox 0"}},
    {"ShowVirtualDrives", "default", "", "/c0/vall show all", false, {kC0, "fw:0x03010000"}},
    {"ShowDrives", "default", "", "/c0/eall/sall show all", false, {kC0}, false, "drives"},
    // A drive that cannot be read at all fails the list, named.
    {"ShowDriveList", "default", "", "/c0/eall/sall show", false, {kC0, "persistent fw:0x02010000 mbox 0"}, false,
     "drives"},
    // A drive of a group that cannot be read at all fails the show, named.
    {"ShowDriveGroups", "default", "", "/c0/dall show", false, {kC0, "persistent fw:0x02010000 mbox 0"}, false,
     "dgs"},
    // The enclosure's own device that cannot be read fails the show, named.
    {"ShowEnclosures", "default", "", "/c0/eall show all", false, {kC0, "persistent fw:0x02010000 mbox fc"}, false,
     "encls"},
    {"ShowOneDrive", "default", "", "/c0/e252/s0 show all", false, {kC0}},
    {"ShowEvents", "default", "", "/c0 show events type=latest=3", false, {kC0}},
    // Every energy-pack step that fails fails the show.
    {"ShowEnergyPack", "default", "", "/c0/ep show all", false, {kC0, "fw:0x0704"}},
    {"ShowRebuildRate", "default", "", "/c0 show rebuildrate", false, {kC0}},
    {"ShowPatrolRead", "default", "", "/c0 show pr", false, {kC0}},
    // The buffer is read into the file; no file is written on a failure.
    {"GetDiagnosticBuffer", "default", "", "/c0 db get type=trace offset=0x0 size=4096 file={DIR}/out.bin", false,
     {kC0}},
    // A foreign drive that cannot be read at all fails the show: its drive
    // group is not left out. Nor is a drive whose import permission cannot
    // be read: it would be counted in neither drive table.
    {"ShowForeign", "foreign", "", "/c0/fall show", false,
     {kC0, "persistent fw:0x02010000 mbox 03", "persistent fw:0x02010000 mbox 0c", "fw:0x020A0100"}},
    // Changes.
    {"SetRebuildRate", "default", "", "/c0 set rebuildrate=50", true, {kC0, "fw:0x01020200"}},
    {"SetTwoRates", "default", "", "/c0 set ccrate=40 prrate=20", true, {kC0}},
    {"SetVdName", "default", "", "/c0/v0 set name=newname", true, {kC0}},
    {"SetVdWriteCache", "default", "", "/c0/v1 set wrcache=wt", true, {kC0}},
    {"SetVdReadCache", "default", "", "/c0/v1 set rdcache=nora", true, {kC0}},
    // The drive's state is read before it is changed.
    {"SetDriveOffline", "default", "", "/c0/e252/s0 set offline", true, {kC0, "fw:0x02020000"}},
    {"SetDriveJbod", "default", "", "/c0/e252/s6 set jbod", true, {kC0}},
    {"SetPatrolReadOff", "default", "", "/c0 set pr=off", true, {kC0}},
    {"SetOnlineReset", "default", "", "/c0 set ocr=off type=automatic", true, {kC0, "fw:0x01020200"}},
    {"AddVd", "default", "", "/c0 add vd r1 drives=252:6,7", true, {kC0, "fw:0x04020000"}},
    {"AddVdSized", "default", "", "/c0 add vd r0 size=100GB drives=252:8", true, {kC0, "fw:0x04020000"}},
    // Every named drive is read before anything is made: one that cannot be
    // read fails the command.
    {"AddVdR5", "default", "", "/c0 add vd r5 drives=252:6-9", true,
     {kC0, "fw:0x04020000", "persistent fw:0x02010000 mbox 06", "persistent fw:0x02010000 mbox 07",
      "persistent fw:0x02010000 mbox 08", "persistent fw:0x02010000 mbox 09", "persistent fw:0x02020000 mbox 06",
      "persistent fw:0x02020000 mbox 07", "persistent fw:0x02020000 mbox 08", "persistent fw:0x02020000 mbox 09"}},
    {"DeleteVd", "default", "", "/c0/v1 del", true, {kC0}},
    {"DeleteVdForce", "default", "", "/c0/v0 del force", true, {kC0}},
    // The virtual drives go one by one: those deleted before a failure stay
    // deleted.
    {"DeleteConfig", "default", "", "/c0 delete config force", true, {kC0}, true},
    {"AddGlobalSpare", "default", "", "/c0/e252/s6 add hotspare", true, {kC0}},
    {"AddDedicatedSpare", "default", "/c0/e252/s5 delete hotspare", "/c0/e252/s5 add hotspare dgs=1", true, {kC0}},
    {"DeleteSpare", "default", "", "/c0/e252/s5 delete hotspare", true, {kC0}},
    {"StartInit", "default", "", "/c0/v1 start init", true, {kC0}},
    {"StartCc", "default", "", "/c0/v1 start cc", true, {kC0}},
    {"StopCc", "default", "/c0/v1 start cc", "/c0/v1 stop cc", true, {kC0}},
    {"StartLocate", "default", "", "/c0/e252/s0 start locate", true, {kC0}},
    {"StartPatrolRead", "default", "", "/c0 start pr", true, {kC0}},
    {"AckEvents", "default", "", "/c0 ack events seqnum=1006", true, {kC0}},
    // Fixture "foreign" keeps a locked drive that no key unlocks, so its
    // import and delete fail cleanly; "foreign-keys" with its key takes
    // every foreign drive and shows the clean effect the matrix compares.
    {"ImportForeign", "foreign-keys", "", "/c0/fall import securitykey=Abc123Secret", true, {kC0}, true},
    {"DeleteForeign", "foreign-keys", "", "/c0/fall del securitykey=Abc123Secret", true, {kC0}, true},
    // The image goes in chunks; a failed chunk leaves the staged image as
    // far as it came, never the running one.
    {"DownloadController", "default", "", "/c0 download file={ROM}", true, {kC0}, true},
    // The drive's download is closed by its complete.
    {"DownloadDrive", "default", "", "/c0/e252/s0 download file={FW} mode=5", true, {kC0, "fw:0x020F0200"}, true},
    {"SetSecurityKey", "default", "", "/c0 set security securitykey=Abcdef1+ keyid=k1", true, {kC0}},
    {"Rekey", "default", "/c0 set security securitykey=Abcdef1+",
     "/c0 set security rekey oldsecuritykey=Abcdef1+ securitykey=Bcdefg2+", true, {kC0}},
    // Every controller is collected; a controller left out is named.
    {"GetOtc", "default", "", "get otc folder={DIR}", false, {}},
};

// The failed requests after which a row may still answer success, each with
// the reason. A faulted run that answers success must have its request
// named here (or fail, when the row names it in mustFail).
//   rows:    "*" every row, "/c0" every row whose command starts with /c0, or
//            row names separated by blanks;
//   request: the controller ("c0", "c1", "c*") and a prefix of the request's
//            key ("fw:0x02010000 mbox 03"; nothing: every request of that
//            controller); "$" at the end asks for the whole key, " @N" for
//            the request with N matching requests before it in the run.
struct Tolerated {
    const char* rows;
    const char* request;
    const char* reason;
};

// Reasons shared by many rows.
const char* const kDriveProbe =
    "a drive probe the library sends itself (MODE SENSE, SECURITY PROTOCOL IN, ATA PASS-THROUGH, READ CAPACITY, "
    "LOG SENSE, READ): a failed probe leaves the fields it fills unpopulated and the reports leave out what is "
    "not populated; READ CAPACITY(16) refused for an invalid field falls back to READ CAPACITY(10); a boot "
    "sector that cannot be read makes the object a possible boot device, which a change refuses without force";
const char* const kOtherDrive =
    "another drive than those the command names, read while the named ones are looked up by enclosure and slot";

const Tolerated kTolerated[] = {
    // Library and discovery reads that no answer depends on.
    {"*", "c* fw:0x01010000 mbox - bufs -0,R336$",
     "the command-timeout set-up's controller information (buffer 2 only): a failed read keeps the library's "
     "default timeouts"},
    {"*", "c* fw:0x0C010000", "the command-timeout table: a failed read keeps the library's default timeouts"},
    {"*", "c* mpi:0x01",
     "IOC facts of the controller list: a failed read keeps the personality known from the driver's attach"},
    {"*", "c* mpi:0x09",
     "the event print strings fetched at library start: a failed build is only logged, the library stays "
     "usable and an event without its text is described \"Unknown\""},
    {"*", "c0 mpi:0x10 @0",
     "manufacturing page 5, the controller's SAS address read while the controllers are numbered: only a "
     "/sasx selection uses it"},
    {"/c0", "c1 ", "controller 1's discovery reads do not feed an answer for /c0 (checkAnswer: no controller 1 "
                   "identity in it)"},
    {"*", "c* callback",
     "controller 0 cannot be read: the collection and the all-controller show leave it out and name it "
     "(only for rows that are not /c0)"},
    {"ShowAllControllers GetOtc", "c1 ", "controller 1's reads: the report of that controller shows what it could "
                                          "read; a controller left out is named (rows of their own)"},
    // The answer's closing safe-mode read.
    {"AckEvents AddDedicatedSpare DownloadController Rekey SetSecurityKey ShowForeign StartCc StopCc",
     "c0 fw:0x01010000 mbox - bufs -0,R336,R216 @2",
     "the safe-mode re-read when the answer is written: a failed read counts as not in safe mode, the command's "
     "effect is made"},
    {"AddVd AddVdR5", "c0 fw:0x01010000 mbox - bufs -0,R336,R216 @3", "the safe-mode re-read when the answer is written"},
    {"DeleteConfig", "c0 fw:0x01010000 mbox - bufs -0,R336,R216 @4",
     "the safe-mode re-read when the answer is written"},
    {"AddGlobalSpare DeleteSpare StartLocate", "c0 fw:0x01010000 mbox - bufs -0,R336,R216 @2",
     "the safe-mode re-read when the answer is written"},
    {"AddDedicatedSpare", "c0 fw:0x01010000 mbox - bufs -0,R336,R216 @3",
     "the safe-mode re-read when the answer is written"},
    // Other drives than those a change names.
    // (The named drives' reads are not tolerated: 06 and 07 for AddVd, 08
    // for AddVdSized.)
    {"AddVd AddVdSized AddVdR5", "c0 fw:0x02010000 mbox -", kOtherDrive},
    {"AddVd AddVdSized AddVdR5", "c0 fw:0x02010000 mbox 01", kOtherDrive},
    {"AddVd AddVdSized AddVdR5", "c0 fw:0x02010000 mbox 02", kOtherDrive},
    {"AddVd AddVdSized AddVdR5", "c0 fw:0x02010000 mbox 03", kOtherDrive},
    {"AddVd AddVdSized AddVdR5", "c0 fw:0x02010000 mbox 04", kOtherDrive},
    {"AddVd AddVdSized AddVdR5", "c0 fw:0x02010000 mbox 05", kOtherDrive},
    {"AddVdSized", "c0 fw:0x02010000 mbox 06", kOtherDrive},
    {"AddVdSized", "c0 fw:0x02010000 mbox 07", kOtherDrive},
    {"AddDedicatedSpare", "c0 fw:0x02010000 mbox 02",
     "a drive of the spare's drive group: the dedicated arrays come from the configuration and the firmware "
     "judges the spare; that drive's information does not feed the change"},
    {"ImportForeign DeleteForeign", "c0 fw:0x020D0100 mbox 02",
     "a locked drive whose key id cannot be read: the unlock sends the key id of the last drive that could be "
     "read"},
    {"ImportForeign", "c0 fw:0x02010000 mbox 03", "a drive of the unlocked group: the import is a partial row"},
    {"ImportForeign DeleteForeign", "c0 fw:0x02020000 mbox 02 bufs -0,R24,R96,W20",
     "a foreign drive's units and inquiry data, read again once it is unlocked: the import and the clear take "
     "their drives from the foreign scan and the firmware makes the change (the state after the run is the clean "
     "run's)"},
    {"ImportForeign", "c0 fw:0x02020000 mbox 03 bufs -0,R24,R96,W20",
     "a foreign drive's units and inquiry data, read again once it is unlocked: the import takes its drives from "
     "the foreign scan and the firmware makes the change (the state after the run is the clean run's)"},
    // Reports and their optional parts.
    {"ShowAll ShowController ShowAllControllers ShowDriveGroups", "c0 fw:0x02010000",
     "a drive's information that fails once is read again"},
    {"ShowAll ShowController ShowAllControllers ShowDriveGroups", "c0 fw:0x02020000",
     "a drive's state that fails once is read again"},
    {"ShowEnclosures", "c0 fw:0x02010000 mbox 0",
     "a drive's information, read while the configuration looks the enclosure's own device up: the enclosure "
     "show takes its slots and their drives' persistent ids from the slot map, not from the drives"},
    {"GetDiagnosticBuffer", "c0 fw:0x01010000 mbox - bufs -0,R336,R216,R1024,R48,R336,R216",
     "the controller data manager's first load and the safe-mode re-read when the answer is written: the "
     "diagnostic buffer's query and read use no controller information, and a failed re-read counts as not in "
     "safe mode"},
    {"ShowAll ShowDrives GetOtc ShowAllControllers", "c0 fw:0x02010000 mbox -",
     "drive 252:0's information that fails once is read again"},
    {"ShowAll ShowController ShowAllControllers GetOtc", "c0 fw:0x02020000 mbox -",
     "drive 252:0's state that fails once is read again"},
    {"ShowController ShowAllControllers", "c0 fw:0x01060100",
     "platform security: the summary leaves out the SPDM lines when it cannot be read"},
    {"ShowController ShowAllControllers", "c0 fw:0x010A0100",
     "the personality list: the summary shows the personality \"Unknown\""},
    {"ShowController ShowAllControllers ShowAll GetOtc ShowDriveGroups", "c0 fw:0x03030000",
     "a virtual drive's properties: its drive group's topology rows show the level \"-\""},
    {"ShowPatrolRead", "c0 fw:0x01020100",
     "the controller properties give only the \"Include SSD\" row, which is left out when they cannot be read"},
    {"ShowController ShowAllControllers ShowAll GetOtc ShowVirtualDrives ShowDriveGroups", "c0 fw:0x03080100",
     "a virtual drive's progress: a failed read shows no background task (\"BT\" \"N\"), as the topology rows "
     "define it"},
    {"DeleteVd StartInit", "c0 fw:0x03080100",
     "the virtual drive's progress, which the OS/FS check reads first: a failed read only means no "
     "initialisation or erase is known to run, and the check goes on to read the virtual drive's own first "
     "blocks"},
    {"ShowController ShowAllControllers ShowAll GetOtc ShowDriveGroups", "c0 fw:0x02060100",
     "a drive's progress: a failed read shows no background task, as the topology rows define it"},
    {"ShowController ShowAllControllers ShowAll GetOtc", "c0 fw:0x04010000",
     "the configuration that fails once is read again"},
    {"ShowController ShowAllControllers ShowAll GetOtc", "c0 fw:0x04090100",
     "the foreign scan of the embedded foreign section, which passes over its failures silently"},
    {"ShowController ShowAllControllers", "c0 fw:0x01010000 mbox - bufs -0,R336,R216,R1024,R48,R336,R216",
     "the controller data manager's first load of the controller information: a failed load keeps nothing and "
     "the basic controller information loads it again (and fails the summary when that fails)"},
    {"ShowController ShowAllControllers", "c0 mpi:0x10 page type 0x01 num 0 ",
     "manufacturing page 0 of the basic controller information: the seven board and chip rows are left out and "
     "\"Board Mfg Date(yyyy/mm/dd)\" is empty"},
    {"ShowController ShowAllControllers", "c0 mpi:0x10 page type 0x00 num 0 ",
     "IO unit page 0 of the basic controller information: \"NVDATA Version\" is left out"},
    {"ShowController ShowAllControllers", "c0 mpi:0x10 page type 0x01 num 5 ",
     "the controller's SAS address of the basic controller information: \"SAS Address\" is left out"},
    {"ShowController ShowAllControllers ShowAll GetOtc", "c0 fw:0x05010000",
     "the enclosure list that fails once is read again"},
    {"ShowController ShowAllControllers ShowAll GetOtc", "c0 mpi:0x07",
     "the component image headers of the running package's manifest: when the manifest cannot be read the "
     "basics leave out \"Firmware Version\", \"Firmware Security Version Number\" and the driver rows"},
    {"DownloadController", "c0 mpi:0x07",
     "the running package's manifest for the downgrade comparison: a failed read skips the check and the "
     "download goes on"},
    {"ShowController ShowAllControllers ShowAll GetOtc", "c0 mpi:0x08",
     "the controller's time stamp (IO unit control): neither controller-time row is written when it cannot be "
     "read"},
    {"ShowAll GetOtc", "c0 fw:0x01070000",
     "the NV cache information: the \"NVCache Information\" section is left out and the report goes on"},
    {"ShowAll GetOtc", "c0 fw:0x01020100",
     "the controller properties of the status evaluation: a failed load removes only \"Controller Status\" and "
     "\"Status Reason\"; the properties section reads them again and fails the report when it cannot"},
    {"ShowDrives ShowOneDrive", "c0 fw:0x01020100",
     "the controller properties of a unit's host-security check: when they cannot be read the unit's security "
     "properties are shown as for any drive"},
    {"ShowDrives ShowOneDrive", "c0 fw:0x020A0100",
     "a drive's allowed operations, read only for whether it may be reprovisioned: a failed read (its status "
     "ignored) leaves \"Reprovision\" out of \"Supported Erase Types\""},
    {"ShowDrives ShowOneDrive", "c0 fw:0x020E0100",
     "a drive's secure-erase information: a failed read leaves only the reprovision entries in \"Supported Erase "
     "Types\" (no row when there are none)"},
    {"ShowVirtualDrives", "c0 fw:0x03100100",
     "a virtual drive's secure-erase information: a failed read leaves out \"Supported Erase Types\""},
    {"ShowVirtualDrives ShowDrives ShowOneDrive StartInit DeleteVd GetOtc", "c0 fw:0x00010000 mbox 17 bufs -0,R2048",
     "the drive list of the library's operating-system device names: a list that cannot be read contributes "
     "no ids, so no device of the driver's map is dropped and every name stays"},
    {"ShowVirtualDrives ShowDrives ShowOneDrive StartInit DeleteVd GetOtc", "c0 fw:0x00010000 mbox 40 bufs -0,R2048",
     "the volume list of the library's operating-system device names: a list that cannot be read contributes "
     "no ids, so no device of the driver's map is dropped and every name stays"},
    {"ShowVirtualDrives", "c0 fw:0x00010000 mbox 42",
     "the list of virtual drives exposed to the host: a failed read leaves out \"Exposed to OS\""},
    {"ShowAll GetOtc", "c0 fw:0x07010000",
     "the energy-pack status of the status evaluation: a failed read adds no "
     "energy-pack reason; the energy-pack section reads it again"},
    {"GetOtc", "c0 mpi:0x22",
     "the SMP requests of the expander topology and of the enclosure support check: the topology's result is "
     "only logged, and an enclosure whose support cannot be established is not collected"},
    {"DownloadController", "c0 mpi:0x01", "IOC facts read again while the image goes in: a partial row"},
    // A foreign drive whose reads fail once is read again (one that cannot
    // be read at all fails the show: mustFail).
    {"ShowForeign DeleteForeign", "c0 fw:0x02010000", "a drive's information that fails once is read again"},
    {"ShowForeign", "c0 fw:0x02020000", "a drive's state that fails once is read again"},
    {"ShowForeign", "c0 fw:0x020D0100",
     "a locked drive's key id that fails once is read again; one that cannot be read shows \"KeyId\" \"-\", as "
     "the non-importable rows define"},
    {"*", "c* scsi:0x12",
     "a drive's INQUIRY: its unit information keeps no inquiry data and the drive reports leave out the members "
     "that need it (\"Vendor\", \"Model\", \"Firmware Revision Level\"), as the drive properties define"},
    {"*", "c* mpi:0x24",
     "an NVMe drive's Identify probe: its unit information keeps no identify data and the drive reports leave "
     "out what needs it (\"Serial Number\", \"Inquiry Data\"), as for a failed INQUIRY"},
    {"*", "c* scsi:0xa0",
     "a drive's REPORT LUNS for the library's operating-system device names: a failure is only logged and pairs "
     "no unit of the drive with a name, so the reports leave out \"OS Drive Name\" as for a failed name lookup "
     "(a boot-device check that needs it answers \"possible boot device\", which a change refuses)"},
    {"*", "c* scsi:", kDriveProbe},
};

// Whether the table lets the row answer success after this request failed;
// the reason, or null.
const char* toleranceOf(const Row& row, const std::string& key, const std::string& ctrl, unsigned skip)
{
    const std::string name = row.name;
    const bool c0Row = std::string(row.words).rfind("/c0", 0) == 0;
    for (const Tolerated& t : kTolerated) {
        const std::string rows = t.rows;
        bool rowMatches = rows == "*" || (rows == "/c0" && c0Row);
        if (!rowMatches) {
            std::istringstream in(rows);
            for (std::string w; in >> w;)
                rowMatches = rowMatches || w == name;
        }
        if (!rowMatches)
            continue;
        std::string request = t.request;
        const std::string who = request.substr(0, request.find(' '));
        if (who != "c*" && who != "c" + ctrl)
            continue;
        request = request.size() > who.size() ? request.substr(who.size() + 1) : std::string();
        int wantSkip = -1;
        const size_t at = request.rfind(" @");
        if (at != std::string::npos) {
            wantSkip = std::atoi(request.c_str() + at + 2);
            request.resize(at);
        }
        const bool exact = !request.empty() && request.back() == '$';
        if (exact)
            request.pop_back();
        if (exact ? key != request : key.rfind(request, 0) != 0)
            continue;
        if (wantSkip >= 0 && static_cast<unsigned>(wantSkip) != skip)
            continue;
        if (key == kC0 && c0Row)
            continue;
        return t.reason;
    }
    return nullptr;
}

// One request of a clean run and where a fault can meet it.
struct Request {
    std::string key;      // "fw:0x01010000 mbox - bufs ...", "mpi:0x10 page type ...", "scsi:0x1a"
    std::string ctrl;     // driver instance
    std::string value;    // the opcode, function or operation code
    std::string mbox0;    // a firmware command's first mailbox byte
    unsigned skip = 0;    // matching requests of the run before this one
    std::string text;     // the statistics line
};

// The fault kinds of a request: the qvsim fault options after the point.
std::vector<std::pair<std::string, Words>> kindsOf(const Request& r)
{
    if (r.key.rfind("fw:", 0) == 0)
        return {{"firmware", {"--point", "opcode", "--fw-status", "0x03"}},
                {"driver", {"--point", "opcode", "--driver-status", "0x0BAD0004"}},
                {"ioc", {"--point", "opcode", "--ioc-status", "0x0004"}},
                // Every request of this opcode with this first mailbox byte
                // fails for the whole run: a drive that cannot be read at all.
                {"persistent", {"--point", "opcode", "--fw-status", "0x03", "--always"}}};
    if (r.key.rfind("scsi:", 0) == 0)
        return {{"sense", {"--point", "drive", "--sense", "700005000000000a00000000240000000000"}},
                {"driver", {"--point", "drive", "--driver-status", "0x0BAD0004"}}};
    return {{"ioc", {"--point", "mpi", "--ioc-status", "0x0004"}},
            {"driver", {"--point", "mpi", "--driver-status", "0x0BAD0004"}}};
}

std::vector<Request> requestsOf(const Json& stats)
{
    std::vector<Request> out;
    std::map<std::string, unsigned> seen;
    for (const Json& line : stats.value("requests", Json::array())) {
        const std::string text = line.get<std::string>();
        std::istringstream in(text);
        std::string ctrl, kind, value;
        in >> ctrl >> kind >> value;
        Request r;
        r.text = text;
        r.ctrl = ctrl.substr(1);
        if (kind == "fw") {
            r.key = "fw:" + value + text.substr(text.find(value) + value.size());
            r.value = value;
            std::string mbox;
            in >> mbox >> mbox;
            r.mbox0 = mbox == "-" ? "0" : "0x" + mbox.substr(0, 2);
        } else if (kind == "mpi" && value == "0x20") {
            const size_t cdb = text.find(" cdb ");
            if (cdb == std::string::npos)
                continue;
            r.value = "0x" + text.substr(cdb + 5, 2);
            r.key = "scsi:" + r.value;
        } else if (kind == "mpi") {
            // The function and what follows it: a configuration page is
            // named by its type and number.
            r.key = "mpi:" + value + text.substr(text.find(value) + value.size());
            r.value = value;
        } else {
            continue;
        }
        // A fault meets the requests of its point and value, per controller.
        r.skip = seen[ctrl + " " + kind + " " + r.value]++;
        out.push_back(r);
    }
    return out;
}

Words split(const std::string& text)
{
    Words words;
    std::istringstream in(text);
    std::string w;
    while (in >> w)
        words.push_back(w);
    return words;
}

// The simulated system without what a run may add that is no part of the
// system: fault rules, the clock, times ("...Ms", "...Epoch"), salted key
// digests, background initialisations and members created empty on first
// use.
Json systemOf(const std::string& stateText)
{
    Json s = Json::parse(stateText, nullptr, false);
    if (s.is_discarded() || !s.contains("controllers"))
        return Json();
    Json c = s["controllers"];
    std::vector<Json*> stack{&c};
    while (!stack.empty()) {
        Json* j = stack.back();
        stack.pop_back();
        if (j->is_object()) {
            // An operation's progress in an event's data follows the clock
            // (dropped before the members are walked, which keep pointers
            // into it).
            const int argType = j->value("argType", -1);
            if (argType == ZR8_EVT_ARG_TYPE_LD_PROG || argType == ZR8_EVT_ARG_TYPE_PD_AU_PROG)
                j->erase("args");
            for (auto it = j->begin(); it != j->end();) {
                const std::string& k = it.key();
                auto endsWith = [&k](const char* tail) {
                    const size_t n = std::strlen(tail);
                    return k.size() > n && k.compare(k.size() - n, n, tail) == 0;
                };
                // A key's digest is salted afresh each time it is stored.
                const bool clock = endsWith("Ms") || endsWith("Epoch") || k == "salt" || endsWith("Digest");
                if ((it.value().is_object() && it.value().empty()) || clock)
                    it = j->erase(it);
                else
                    stack.push_back(&it.value()), ++it;
            }
        } else if (j->is_array()) {
            // A background initialisation the firmware starts on its own
            // ends on the wall clock, within a run or not.
            for (auto e = j->begin(); e != j->end();) {
                if (e->is_object() && e->value("kind", "") == "bgi")
                    e = j->erase(e);
                else
                    stack.push_back(&*e), ++e;
            }
        }
    }
    return c;
}


class FaultMatrix : public e2e::Quorvex2Test, public ::testing::WithParamInterface<size_t> {
protected:
    RunResult qv(const Words& words, const e2e::EnvList& env = {}) { return runQv(words, env); }

    // The command's words with its files made.
    Words commandWords(const Row& row)
    {
        std::string text = row.words;
        auto put = [&text](const std::string& mark, const std::string& value) {
            const size_t at = text.find(mark);
            if (at != std::string::npos)
                text.replace(at, mark.size(), value);
        };
        if (text.find("{FW}") != std::string::npos) {
            e2e::writeFile(dir().file("drive.fw"), e2e::simDriveImage("QM01", 2000));
            put("{FW}", dir().file("drive.fw"));
        }
        if (text.find("{ROM}") != std::string::npos) {
            std::vector<fwpkg::Component> cs = fwpkg::typical();
            cs.back().ver = fwpkg::version(0, 52, 27, 0, 0, 5100);
            cs.back().packageVersion = "52.27.0-5100";
            const fwpkg::Bytes b = fwpkg::sequence(cs);
            e2e::writeFile(dir().file("ctrl.rom"), std::string(b.begin(), b.end()));
            put("{ROM}", dir().file("ctrl.rom"));
        }
        if (text.find("{DIR}") != std::string::npos) {
            const std::string folder = dir().file("otc" + std::to_string(folders_++));
            std::filesystem::create_directories(folder);
            put("{DIR}", folder);
        }
        return split(text);
    }

    void restore(const std::string& state) { e2e::writeFile(simState(), state); }

    unsigned folders_ = 0;
};

// Whether the row names the request among those that must fail it.
// A name "persistent ..." holds only for a request that fails for the whole
// run; an empty kind asks whether the row names the request at all.
bool isNamed(const Row& row, const std::string& key, const std::string& ctrl, const std::string& kind = "")
{
    const std::string persistent = "persistent ";
    for (std::string m : row.mustFail) {
        if (m.rfind(persistent, 0) == 0) {
            if (!kind.empty() && kind != "persistent")
                continue;
            m = m.substr(persistent.size());
        }
        // "$" at the end asks for the whole key.
        const bool exact = !m.empty() && m.back() == '$';
        if (exact)
            m.pop_back();
        if ((exact ? key == m : key.rfind(m, 0) == 0) && (m == kC0 || ctrl == "0"))
            return true;
    }
    return false;
}

// What every answer must hold, whatever failed.
void checkAnswer(const Row& row, const std::string& what, const RunResult& r)
{
    EXPECT_EQ(r.signal, 0) << what << "\n" << r.err;
    EXPECT_EQ(e2e::sanitizerErrors(r), "") << what;
    EXPECT_GE(r.exitCode, 0) << what;
    const bool failed = r.out.find("Status = Failure") != std::string::npos;
    if (r.exitCode == 0)
        EXPECT_FALSE(failed) << what << ": a failure that exits 0\n" << r.out;
    else
        EXPECT_TRUE(failed) << what << ": exit " << r.exitCode << " without a failure\n" << r.out;
    // A value that could not be read shows "-", never an empty member.
    EXPECT_EQ(e2e::unescape(r.out).find("<Null>"), std::string::npos) << what << ": an empty member\n" << r.out;
    if (std::string(row.words).rfind("/c0", 0) == 0) {
        EXPECT_EQ(r.out.find("QHX-H16"), std::string::npos) << what << ": controller 1 as /c0\n" << r.out;
        EXPECT_EQ(r.out.find("Controller = 1\n"), std::string::npos) << what << "\n" << r.out;
    }
}

// Every object of the listed kinds that simulated controller 0 holds
// appears in the answer of a listing read, or a failure row names it: a
// drive by its enclosure and slot ("252:3"), a virtual drive by its target
// id ("1/3" as drive group and VD, or "VD 3"), a drive group by its first
// topology row (" 1 -" ) or "DG 1", an enclosure by its id at the start of
// a row or in its title ("/e252 ", "Enclosure 252").
void checkListed(const Row& row, const std::string& what, const RunResult& r, const Json& system)
{
    const std::string lists = row.lists;
    if (lists.empty() || !system.is_array() || system.empty())
        return;
    const std::string out = e2e::unescape(r.out);
    // A failure of the whole read (nothing listed) names no object; the
    // check holds for a success and for an answer that names objects.
    if (r.exitCode != 0 && out.find("\nObject ") == std::string::npos && out.find("\nEID Status ") == std::string::npos)
        return;
    const Json& c0 = system[0];
    auto holds = [&out](const std::string& a, const std::string& b) {
        return out.find(a) != std::string::npos || (!b.empty() && out.find(b) != std::string::npos);
    };
    if (lists.find("drives") != std::string::npos) {
        for (const Json& d : c0.value("drives", Json::array())) {
            const std::string slot = std::to_string(d.value("slot", 0));
            std::string encl = "252";
            for (const Json& e : c0.value("enclosures", Json::array()))
                if (e.value("index", -1) == d.value("enclIndex", -2))
                    encl = std::to_string(e.value("deviceId", 0));
            const std::string name = encl + ":" + slot;
            EXPECT_TRUE(holds(name + " ", name + "\n")) << what << ": drive " << name << " silently absent\n" << r.out;
        }
    }
    if (lists.find("dgs") != std::string::npos) {
        const size_t groups = c0.value("arrays", Json::array()).size();
        for (size_t g = 0; g < groups; ++g) {
            const std::string n = std::to_string(g);
            EXPECT_TRUE(holds("\n " + n + " -    -", "DG " + n + " ")) << what << ": DG " << n << " silently absent\n"
                                                                      << r.out;
        }
    }
    if (lists.find("encls") != std::string::npos) {
        for (const Json& e : c0.value("enclosures", Json::array())) {
            const std::string id = std::to_string(e.value("deviceId", 0));
            EXPECT_TRUE(holds("\n" + id + " ", "/e" + id + " ") || holds("Enclosure " + id + " ", ""))
                << what << ": enclosure " << id << " silently absent\n" << r.out;
        }
    }
    if (lists.find("vds") != std::string::npos) {
        for (const Json& v : c0.value("virtualDrives", Json::array())) {
            const std::string t = std::to_string(v.value("targetId", 0));
            EXPECT_TRUE(holds("/" + t + " ", "VD " + t + " ")) << what << ": VD " << t << " silently absent\n" << r.out;
        }
    }
}

TEST_P(FaultMatrix, EveryFailureIsAFailure)
{
    const Row& row = kRows[GetParam()];
    ASSERT_TRUE(sim({"init", "--fixture", row.fixture}));
    for (const std::string& step : [&] {
             std::vector<std::string> steps;
             std::string s = row.setup;
             for (size_t at; !s.empty(); s = at == std::string::npos ? "" : s.substr(at + 3)) {
                 at = s.find(" ; ");
                 steps.push_back(s.substr(0, at));
             }
             return steps;
         }()) {
        RunResult r = qv(split(step));
        ASSERT_EQ(r.exitCode, 0) << step << "\n" << r.out;
    }
    const std::string base = simStateText();
    const Json before = systemOf(base);
    ASSERT_FALSE(before.is_null());

    // The clean run names the requests.
    const std::string statsFile = dir().file("stats.jsonl");
    RunResult clean = qv(commandWords(row), {{"QUORVEX2_SIM_STATS", statsFile}});
    ASSERT_EQ(clean.exitCode, 0) << row.words << "\n" << clean.out;
    checkAnswer(row, std::string(row.words) + " (clean)", clean);
    checkListed(row, std::string(row.words) + " (clean)", clean, before);
    const Json after = systemOf(simStateText());
    const Json stats = Json::parse(e2e::readFile(statsFile), nullptr, false);
    ASSERT_FALSE(stats.is_discarded());
    const std::vector<Request> requests = requestsOf(stats);
    ASSERT_FALSE(requests.empty());

    // The sample: each key's first request and every fifth one, the fault
    // kinds taken in turn so that each command meets each kind.
    const bool full = std::getenv("QV_FAULT_MATRIX_FULL") != nullptr;
    struct Run {
        std::string key, ctrl, kind, what;
        Words fault;
        unsigned skip = 0;
    };
    std::vector<Run> runs;
    std::set<std::string> keys;
    const bool large = requests.size() > 150;
    unsigned turn = static_cast<unsigned>(GetParam());
    for (size_t i = 0; i < requests.size(); ++i) {
        const Request& q = requests[i];
        // One sample per opcode and mailbox, operation code or function
        // (per opcode alone for a run of many requests, unless the row names
        // the request), and every fifth. The requests a row names meet every
        // kind.
        const bool named = isNamed(row, q.key, q.ctrl);
        const bool mpi = q.key.rfind("mpi:", 0) == 0;
        const std::string sampleKey = (large && !named) || mpi ? q.ctrl + " " + q.key.substr(0, q.key.find(' '))
                                                               : q.ctrl + " " + q.key.substr(0, q.key.find(" bufs"));
        const bool firstOfKey = keys.insert(sampleKey).second;
        if (!full && !firstOfKey && (large || i % 5 != 0))
            continue;
        const auto kinds = kindsOf(q);
        for (size_t k = 0; k < kinds.size(); ++k) {
            if (!full && !named && k != turn % kinds.size())
                continue;
            const bool persistent = kinds[k].first == "persistent";
            Words fault = {"fault", "add"};
            fault.insert(fault.end(), kinds[k].second.begin(), kinds[k].second.begin() + 2);
            fault.insert(fault.end(), {"--value", q.value, "--controller", q.ctrl});
            if (persistent)
                fault.insert(fault.end(), {"--mbox-byte", "0=" + q.mbox0});
            else if (q.skip > 0)
                fault.insert(fault.end(), {"--skip", std::to_string(q.skip)});
            fault.insert(fault.end(), kinds[k].second.begin() + 2, kinds[k].second.end());
            runs.push_back({q.key, q.ctrl, kinds[k].first, q.text + " [" + kinds[k].first + "]", fault, q.skip});
        }
        ++turn;
    }
    // Controller 0's adapter information fails for the whole run.
    runs.push_back({kC0, "0", "driver", "adapter information of instance 0 [driver]",
                    {"fault", "add", "--point", "callback", "--value", "0x10", "--controller", "0", "--driver-status",
                     "0x0BAD0004", "--always"}});

    for (const Run& run : runs) {
        restore(base);
        ASSERT_TRUE(sim(run.fault)) << run.what;
        RunResult r = qv(commandWords(row));
        const std::string what = std::string(row.words) + " with " + run.what;
        checkAnswer(row, what, r);
        checkListed(row, what, r, before);
        // An injected failure names no drive: persistent id 0 would be 252:0.
        EXPECT_FALSE(r.out.find("Persistent Id:") != std::string::npos &&
                     clean.out.find("Persistent Id:") == std::string::npos)
            << what << ": the failure names a drive\n" << r.out;
        if (isNamed(row, run.key, run.ctrl, run.kind)) {
            EXPECT_NE(r.exitCode, 0) << what << ": answered success although the request failed\n" << r.out;
        } else if (r.exitCode == 0) {
            EXPECT_NE(toleranceOf(row, run.key, run.ctrl, run.skip), nullptr)
                << what << ": answered success although the request failed, and kTolerated gives no reason\n"
                << r.out;
        }
        if (!row.changes)
            continue;
        const Json now = systemOf(simStateText());
        if (r.exitCode == 0) {
            EXPECT_EQ(now, after) << what << ": a success without its effect";
        } else if (!row.partial) {
            EXPECT_EQ(now, before) << what << ": a failed change changed the system\n" << r.out;
        }
    }
}

std::string rowName(const ::testing::TestParamInfo<size_t>& info)
{
    return kRows[info.param].name;
}

INSTANTIATE_TEST_SUITE_P(Commands, FaultMatrix, ::testing::Range<size_t>(0, sizeof kRows / sizeof kRows[0]), rowName);

} // namespace
