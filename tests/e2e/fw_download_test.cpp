// Drive and enclosure firmware download end to end: the chunks of mode 7
// with the prepare before the last one, the text output, the checks before
// any drive is touched, the deferred mode E and its activation, the
// parallel download over replicated drive IO with its limits and per-drive
// table, and the enclosure download to the SES device.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "e2e_json_cmd.h"
#include "sim_drive_image.h"

namespace {

using e2e::RunResult;
using Json = nlohmann::json;
// Runs download commands against a simulated controller and checks the answer, the requests sent
// and the firmware revision the drive or enclosure ends up with. A test first sets the scene with
// an image file and, where needed, capability values or injected faults, then runs the command.
// The fixture boils the request record of the last run down to short step words, so that whole
// sequences can be compared in order. Because that record covers one run, the steps have to be
// read before the next command.
typedef std::vector<std::string> Words;

std::string simImage(const std::string& revision, unsigned length)
{
    return e2e::simDriveImage(revision, length);
}

class FwDownload : public e2e::JsonCommandTest {
protected:
    // Writes an image into the test directory; its path.
    std::string image(const std::string& name, const std::string& revision, unsigned length)
    {
        const std::string path = dir().file(name);
        e2e::writeFile(path, simImage(revision, length));
        return path;
    }
    bool profile(const std::string& name, int value)
    {
        return sim({"set", "c0/capabilityProfile/" + name, std::to_string(value), "--new"});
    }
    // A controller that downloads in parallel over replicated IO.
    void parallelLimits(int maxParallel, int maxReplicate, int lengthKiB = 64)
    {
        ASSERT_TRUE(profile("supportPdReplicateIO", 1));
        ASSERT_TRUE(profile("supportPdParallelFwDownload", 1));
        ASSERT_TRUE(profile("maxPdParallelFwDownloadPDs", maxParallel));
        ASSERT_TRUE(profile("maxPdReplicateIOPDs", maxReplicate));
        ASSERT_TRUE(profile("maxPdReplicateIODataLength", lengthKiB));
    }
    // Takes the revision from the model and not from the command's answer, so a success row
    // without a real update does not pass.
    std::string driveFirmware(unsigned slot) { return model("c0/e252/s" + std::to_string(slot))["firmware"]; }

    // The download requests of the last run in the order sent: "WB <mode>
    // <offset> <length>" for each WRITE BUFFER, "prepare" and "complete".
    std::vector<std::string> downloadSteps() const
    {
        std::vector<std::string> out;
        // Exceptions are switched off for the parse: text that is not valid JSON comes back as a
        // discarded value and gives an empty list.
        const Json line = Json::parse(e2e::readFile(statsFile()), nullptr, false);
        if (line.is_discarded())
            return out;
        for (const Json& r : line.value("requests", Json::array())) {
            const std::string t = r.get<std::string>();
            if (t.find("fw 0x020F0100") != std::string::npos)
                out.push_back("prepare");
            else if (t.find("fw 0x020F0200") != std::string::npos)
                out.push_back("complete");
            else if (t.find("fw 0x020F0300") != std::string::npos)
                out.push_back("replicated");
            // 3B is the SCSI operation code of WRITE BUFFER. A request with another CDB, or with
            // none, adds no "WB" step.
            const size_t cdb = t.find("cdb 3b");
            if (cdb == std::string::npos)
                continue;
            // The request text leaves out the CDB's trailing zero bytes.
            std::string h = t.substr(cdb + 4);
            h = h.substr(0, h.find(' '));
            // Ten CDB bytes are 20 hex digits. A text cut down to "3b0f" is filled up with zeros
            // and reads as "WB 0f 0 0"; without the padding, byteAt would run off the end of the
            // string.
            if (h.size() < 20)
                h.resize(20, '0');
            auto byteAt = [&](int i) { return std::stoul(h.substr(2 * i, 2), nullptr, 16); };
            char text[64];
            // Byte 1 holds the mode, bytes 3 to 5 the buffer offset and bytes 6 to 8 the length,
            // high byte first. Offset bytes 01 80 00 give 65536 + 32768 = 98304, and length bytes
            // 00 06 a0 give 1536 + 160 = 1696.
            std::snprintf(text, sizeof text, "WB %02lx %lu %lu", byteAt(1),
                          byteAt(3) << 16 | byteAt(4) << 8 | byteAt(5), byteAt(6) << 16 | byteAt(7) << 8 | byteAt(8));
            out.push_back(text);
        }
        return out;
    }
};

TEST_F(FwDownload, Mode7SendsChunksWithThePrepareBeforeTheLast)
{
    const std::string fw = image("fw.bin", "Q7A1", 100000);
    RunResult r = qv({"/c0/e252/s0", "download", "file=" + fw, "mode=7", "chunksize=32"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // 100000 bytes are three full chunks of 32768, together 98304, and a rest of 1696. The prepare
    // sits between the third chunk and that rest.
    EXPECT_EQ(downloadSteps(), (std::vector<std::string>{"WB 07 0 32768", "WB 07 32768 32768", "WB 07 65536 32768",
                                                         "prepare", "WB 07 98304 1696", "complete"}));
    EXPECT_EQ(driveFirmware(0), "Q7A1");
    // Text output: the progress line before the document, the rows repeated.
    const std::string out = e2e::unescape(r.out);
    // The position matters as well as the text: the line has to come out ahead of the "CLI
    // Version" header.
    const size_t starting = out.find("Starting microcode update. Please wait.\n");
    ASSERT_NE(starting, std::string::npos) << out;
    EXPECT_LT(starting, out.find("CLI Version"));
    EXPECT_NE(out.find("Description = Firmware Download Succeeded."), std::string::npos) << out;
    EXPECT_NE(out.find("Drive Firmware Download  :"), std::string::npos) << out;
}

TEST_F(FwDownload, TwoDrivesGiveTwoSuccessRowsAlsoUnderResponseData)
{
    const std::string fw = image("fw.bin", "Q7A2", 5000);
    RunResult run;
    Json c = qvJson({"/c0/e252/s0-1", "download", "file=" + fw, "mode=7"}, &run);
    EXPECT_EQ(run.exitCode, 0);
    // The JSON writer prints nothing but the document.
    EXPECT_EQ(run.out.find("Starting microcode update"), std::string::npos);
    EXPECT_EQ(description(c), "Firmware Download Succeeded.");
    // When all drives succeed there are no detailed status rows, and the per-drive table stands
    // under the response data instead.
    EXPECT_FALSE(hasRows(c));
    const Json rows = c["Response Data"]["Drive Firmware Download "];
    ASSERT_EQ(rows.size(), 2u) << c.dump();
    EXPECT_EQ(rows[0], Json({{"EID:Slt", "252:0"}, {"PID", 0}, {"Status", "Success"}, {"ErrType", "-"},
                             {"ErrCd", "-"}, {"ErrMsg", "-"}}));
    EXPECT_EQ(rows[1]["EID:Slt"], "252:1");
    EXPECT_EQ(driveFirmware(1), "Q7A2");
}

TEST_F(FwDownload, ChecksBeforeAnyDrive)
{
    // Kept for the comparison at the end, which shows that none of the refused commands changed
    // the drive.
    const std::string before = driveFirmware(0);
    const std::string fw = image("fw.bin", "Q5A1", 4096);
    e2e::writeFile(dir().file("empty.bin"), "");
    // The limit of 65536 bytes is what the chunk sizes and the 70000-byte image below are measured
    // against.
    ASSERT_TRUE(sim({"set", "c0/capabilityProfile/maxRequestSizeInBytes", "65536", "--new"}));
    const std::string big = image("big.bin", "Q5A2", 70000);
    // Two values are picked to catch narrowing. Mode 261 is 256 + 5, so its low byte alone would
    // pass as mode 5. A chunk size of 4194304 KiB is 2^32 bytes, which becomes 0 in 32 bits and
    // would slip under the limit. The plain case of 128 KiB is 131072 bytes, twice the limit.
    struct Case {
        Words words;
        const char* text;
    } cases[] = {
        {{"mode=5", "chunksize=32"}, "Chunksize is not supported for this Mode."},
        {{"mode=3"}, "Unsupported mode."},
        {{"mode=261"}, "Unsupported mode."},
        {{"mode=7", "chunksize=128"}, "Controller max data transfer size limit exceeded"},
        {{"mode=7", "chunksize=4194304"}, "Controller max data transfer size limit exceeded"},
    };
    for (const Case& k : cases) {
        // Drive and file are good in each case, so the refusal can come only from the words
        // appended here.
        Words w = {"/c0/e252/s0", "download", "file=" + fw};
        w.insert(w.end(), k.words.begin(), k.words.end());
        int rc = -1;
        Json c = qvJson(w, &rc);
        EXPECT_EQ(rc, 255) << k.words[0];
        EXPECT_EQ(description(c), k.text) << k.words[0];
        // An empty step list shows that the refusal came before a prepare or a WRITE BUFFER went
        // out.
        EXPECT_TRUE(downloadSteps().empty()) << k.words[0];
    }
    // Mode 5 sends the image in one request, so without a chunk size it is the file length that
    // meets the limit: 70000 is above 65536.
    const struct {
        std::string file;
        const char* text;
    } files[] = {
        {dir().file("missing.bin"), "Reading File failed."},
        {dir().file("empty.bin"), "Empty File given."},
        {big, "Controller max data transfer size limit exceeded"},
    };
    for (const auto& f : files) {
        int rc = -1;
        Json c = qvJson({"/c0/e252/s0", "download", "file=" + f.file, "mode=5"}, &rc);
        EXPECT_EQ(rc, 255) << f.file;
        EXPECT_EQ(description(c), f.text) << f.file;
        EXPECT_TRUE(downloadSteps().empty()) << f.file;
    }
    EXPECT_EQ(driveFirmware(0), before);
}

TEST_F(FwDownload, ModeEWaitsForTheActivation)
{
    const std::string before = driveFirmware(2);
    const std::string fw = image("fw.bin", "QE01", 40000);
    int rc = -1;
    Json c = qvJson({"/c0/e252/s2", "download", "file=" + fw, "mode=E"}, &rc);
    EXPECT_EQ(rc, 0) << c.dump();
    // 40000 bytes split into 32768 and 7232. No prepare or complete frames the transfer, because
    // the drive keeps running its old firmware until the activation.
    EXPECT_EQ(downloadSteps(), (std::vector<std::string>{"WB 0e 0 32768", "WB 0e 32768 7232"}));
    EXPECT_EQ(driveFirmware(2), before);

    // Mode F names no file: it activates the image left by the mode E run above, with a WRITE
    // BUFFER of offset 0 and length 0. The prepare and complete belong to this step.
    c = qvJson({"/c0/e252/s2", "download", "mode=F"}, &rc);
    EXPECT_EQ(rc, 0) << c.dump();
    EXPECT_EQ(downloadSteps(), (std::vector<std::string>{"prepare", "WB 0f 0 0", "complete"}));
    EXPECT_EQ(driveFirmware(2), "QE01");

    // With activatenow: the transfer, a prepare, the activation, a complete.
    const std::string next = image("next.bin", "QE02", 1000);
    // A new revision is used here, since QE01 is already active and could not show that this run
    // changed anything.
    c = qvJson({"/c0/e252/s2", "download", "file=" + next, "mode=E", "activatenow"}, &rc);
    EXPECT_EQ(rc, 0) << c.dump();
    EXPECT_EQ(downloadSteps(), (std::vector<std::string>{"WB 0e 0 1000", "prepare", "WB 0f 0 0", "complete"}));
    EXPECT_EQ(driveFirmware(2), "QE02");
}

TEST_F(FwDownload, AFailingDriveHasItsRowAndTheNextIsServed)
{
    // The fault hits operation code 0x3B, WRITE BUFFER, on PID 0 only, which is the drive in slot
    // 0. The drive in slot 1 stays healthy.
    ASSERT_TRUE(sim({"fault", "add", "--point", "drive", "--value", "0x3B", "--pid", "0", "--sense",
                     "70000500000000000000000024000000"}));
    const std::string fw = image("fw.bin", "Q7A3", 3000);
    int rc = -1;
    Json c = qvJson({"/c0/e252/s0-1", "download", "file=" + fw, "mode=7"}, &rc);
    // One failed drive is enough for a failing exit code, although the second drive was updated.
    EXPECT_EQ(rc, 255);
    EXPECT_EQ(description(c), "Firmware Download Failed.");
    const Json r = rows(c);
    ASSERT_EQ(r.size(), 2u) << c.dump();
    EXPECT_EQ(r[0]["EID:Slt"], "252:0");
    EXPECT_EQ(r[0]["Status"], "Failed");
    EXPECT_NE(r[0]["ErrMsg"], "");
    EXPECT_EQ(r[1]["Status"], "Success");
    EXPECT_EQ(driveFirmware(1), "Q7A3");
    // With a failure among the drives the rows move to the detailed status, and the table used for
    // full success must not appear as well.
    EXPECT_FALSE(c.contains("Response Data") && c["Response Data"].contains("Drive Firmware Download "));
}

TEST_F(FwDownload, APrepareOnceMadeIsCompletedForTheFollowingDrives)
{
    // The second drive fails its first chunk, before its own prepare: the
    // complete still follows it, and the simulator traces the complete.
    ASSERT_TRUE(sim({"fault", "add", "--point", "drive", "--value", "0x3B", "--pid", "1", "--sense",
                     "70000500000000000000000024000000"}));
    // 40000 bytes make two chunks in mode 7. The prepare therefore falls between them, and a drive
    // that fails its first chunk never gets that far.
    const std::string fw = image("fw.bin", "Q7A4", 40000);
    const std::string trace = dir().file("trace.txt");
    RunResult run;
    qvJson({"/c0/e252/s0-1", "download", "file=" + fw, "mode=7"}, &run, {{"QUORVEX2_SIM_TRACE", trace}});
    EXPECT_EQ(run.exitCode, 255);
    // The first four steps belong to drive 0. Drive 1 adds only its failed chunk and a complete,
    // with no prepare of its own.
    EXPECT_EQ(downloadSteps(), (std::vector<std::string>{"WB 07 0 32768", "prepare", "WB 07 32768 7232", "complete",
                                                         "WB 07 0 32768", "complete"}));
    EXPECT_NE(e2e::readFile(trace).find("download complete"), std::string::npos) << e2e::readFile(trace);
}

TEST_F(FwDownload, SerialStepsOfEachMode)
{
    const std::string fw = image("fw.bin", "QS01", 2000);
    // Dropping the prepare with "noprepare" drops the complete too. The 2000 bytes fit one chunk,
    // so mode 7 shows a single WRITE BUFFER here.
    struct Case {
        Words words;
        std::vector<std::string> steps;
    } cases[] = {
        {{"file=" + fw, "mode=5"}, {"prepare", "WB 05 0 2000", "complete"}},
        {{"file=" + fw, "mode=5", "noprepare"}, {"WB 05 0 2000"}},
        {{"file=" + fw, "mode=7", "noprepare"}, {"WB 07 0 2000"}},
        {{"mode=F", "noprepare"}, {"WB 0f 0 0"}},
    };
    for (const Case& k : cases) {
        // Each case starts from a fresh simulator. Otherwise the revision QS01 from an earlier
        // case would satisfy the firmware check, and limits or pending images could carry over.
        ASSERT_TRUE(sim({"init"}));
        Words w = {"/c0/e252/s3", "download"};
        w.insert(w.end(), k.words.begin(), k.words.end());
        int rc = -1;
        Json c = qvJson(w, &rc);
        EXPECT_EQ(downloadSteps(), k.steps) << k.words[1];
        // The first word tells the cases apart, so a new case without a file must keep "mode=F" in
        // front. The activation does go out, as its step shows, and the failure comes back in the
        // drive's row.
        if (k.words[0] == "mode=F") {
            // Nothing is pending on a fresh drive: the activation is refused.
            EXPECT_EQ(rc, 255);
            EXPECT_EQ(rows(c)[0]["Status"], "Failed");
        } else {
            EXPECT_EQ(rc, 0) << c.dump();
            EXPECT_EQ(driveFirmware(3), "QS01");
        }
    }
}

TEST_F(FwDownload, ParallelLimits)
{
    const std::string fw = image("fw.bin", "QP01", 40000);
    parallelLimits(4, 8);
    int rc = -1;
    // Slots 0 to 4 are five drives: one above the parallel limit of 4, but within the replicated
    // IO limit of 8.
    Json c = qvJson({"/c0/e252/s0-4", "download", "file=" + fw, "mode=7", "parallel"}, &rc);
    EXPECT_EQ(rc, 255);
    EXPECT_EQ(description(c), "Controller supports maximum 4 PDs for parallel FW download");
    EXPECT_TRUE(downloadSteps().empty());

    // Without prepare only the replicated IO limit applies, and it is the
    // one the refusal names.
    c = qvJson({"/c0/e252/s0-4", "download", "file=" + fw, "mode=7", "parallel", "noprepare"}, &rc);
    EXPECT_EQ(rc, 0) << c.dump();
    // Slots 0 to 9 are ten drives, above the replicated IO limit of 8.
    c = qvJson({"/c0/e252/s0-9", "download", "file=" + fw, "mode=7", "parallel", "noprepare"}, &rc);
    EXPECT_EQ(rc, 255);
    EXPECT_EQ(description(c), "Controller supports maximum 8 PDs for parallel FW download");

    // Limits are 16 bits wide: 256 allows every drive.
    parallelLimits(256, 256);
    c = qvJson({"/c0/e252/s0-4", "download", "file=" + fw, "mode=7", "parallel"}, &rc);
    EXPECT_EQ(rc, 0) << c.dump();

    // The default 32 KiB chunk is compared with the replicated IO length.
    parallelLimits(8, 8, 16);
    c = qvJson({"/c0/e252/s0-1", "download", "file=" + fw, "mode=7", "parallel"}, &rc);
    EXPECT_EQ(rc, 255);
    EXPECT_EQ(description(c), "Controller maximum SCSI IO data transfer size limit exceeded 16 KiB");
}

TEST_F(FwDownload, ParallelNeedsReplicatedIoForNoPrepare)
{
    const std::string fw = image("fw.bin", "QP02", 1000);
    // Parallel download is switched on, but support for replicated IO is left out although its
    // limits are set. This shows that the limits do not stand in for the support flag.
    ASSERT_TRUE(profile("supportPdParallelFwDownload", 1));
    ASSERT_TRUE(profile("maxPdParallelFwDownloadPDs", 8));
    ASSERT_TRUE(profile("maxPdReplicateIOPDs", 8));
    ASSERT_TRUE(profile("maxPdReplicateIODataLength", 64));
    int rc = -1;
    Json c = qvJson({"/c0/e252/s0-1", "download", "file=" + fw, "mode=7", "parallel", "noprepare"}, &rc);
    EXPECT_EQ(rc, 255);
    EXPECT_EQ(description(c), "Controller does not support Replicate SCSI IO's");
    // With a prepare, the parallel download support is enough and the same two drives are
    // accepted.
    c = qvJson({"/c0/e252/s0-1", "download", "file=" + fw, "mode=7", "parallel"}, &rc);
    EXPECT_EQ(rc, 0) << c.dump();
    EXPECT_EQ(driveFirmware(1), "QP02");
    // Now neither support is there, so the command that has just passed is refused, with the same
    // text as the "noprepare" one.
    ASSERT_TRUE(profile("supportPdParallelFwDownload", 0));
    c = qvJson({"/c0/e252/s0-1", "download", "file=" + fw, "mode=7", "parallel"}, &rc);
    EXPECT_EQ(rc, 255);
    EXPECT_EQ(description(c), "Controller does not support Replicate SCSI IO's");
}

TEST_F(FwDownload, ParallelAllGood)
{
    parallelLimits(8, 8);
    const std::string fw = image("fw.bin", "QP03", 70000);
    int rc = -1;
    Json c = qvJson({"/c0/e252/s0-2", "download", "file=" + fw, "mode=7", "parallel"}, &rc);
    EXPECT_EQ(rc, 0) << c.dump();
    EXPECT_EQ(status(c), "Success");
    EXPECT_EQ(description(c), "Parallel Drive Firmware Download");
    EXPECT_FALSE(hasRows(c));
    // 70000 bytes are two chunks of 32768 and a rest of 4464, hence three replicated requests.
    // Their number follows the chunks, not the drives, which also happen to be three. One prepare
    // and one complete serve all the drives, and here the prepare precedes the first chunk, unlike
    // in the serial mode 7.
    EXPECT_EQ(downloadSteps(), (std::vector<std::string>{"prepare", "replicated", "replicated", "replicated",
                                                         "complete"}));
    const Json table = c["Response Data"]["Drive Firmware Download status"];
    ASSERT_EQ(table.size(), 3u) << c.dump();
    EXPECT_EQ(table[2], Json({{"Drive", "252:2"}, {"Status", "Success"}, {"ErrType", "-"}, {"ErrCd", "-"},
                              {"ErrMsg", "-"}}));
    for (unsigned s = 0; s < 3; ++s)
        EXPECT_EQ(driveFirmware(s), "QP03") << s;
}

TEST_F(FwDownload, ParallelTableShowsEachDrive)
{
    parallelLimits(8, 8);
    // Drive 0 stays healthy, drive 1 answers with sense data, and drives 2 and 3 end with an IOC
    // status. The four table rows can so be told apart by their PIDs.
    ASSERT_TRUE(sim({"fault", "add", "--point", "drive", "--value", "0x3B", "--pid", "1", "--sense",
                     "70000500000000000000000024000000"}));
    ASSERT_TRUE(sim({"fault", "add", "--point", "drive", "--value", "0x3B", "--pid", "2", "--ioc-status", "0x45"}));
    ASSERT_TRUE(sim({"fault", "add", "--point", "drive", "--value", "0x3B", "--pid", "3", "--ioc-status", "0x4A"}));
    const std::string fw = image("fw.bin", "QP04", 2000);
    int rc = -1;
    Json c = qvJson({"/c0/e252/s0-3", "download", "file=" + fw, "mode=5", "parallel"}, &rc);
    EXPECT_EQ(status(c), "Failure") << c.dump();
    const Json table = c["Response Data"]["Drive Firmware Download status"];
    ASSERT_EQ(table.size(), 4u) << c.dump();
    EXPECT_EQ(table[0]["Status"], "Success");
    EXPECT_EQ(table[1]["Drive"], "252:1");
    EXPECT_EQ(table[1]["Status"], "Failure");
    EXPECT_EQ(table[1]["ErrType"], "SCSI");
    // 2 is the SCSI status CHECK CONDITION. The sense key and codes are not in this column but at
    // the end of the message.
    EXPECT_EQ(table[1]["ErrCd"], 2);
    const std::string msg = table[1]["ErrMsg"];
    EXPECT_NE(msg.find(" (Key/ASC/ASCQ:0x5/0x24/0x0)"), std::string::npos) << msg;
    EXPECT_EQ(table[2]["Status"], "Success") << "an under-run is no failure";
    EXPECT_EQ(table[3]["Status"], "Failure");
    EXPECT_EQ(table[3]["ErrType"], "IOC");
    EXPECT_EQ(table[3]["ErrCd"], 0x4A);
    // Two drives failed, with 2 and 0x4A. The exit code is the 0x4A of drive 3, not the 2 of drive
    // 1.
    EXPECT_EQ(rc, 0x4A);
    EXPECT_EQ(driveFirmware(0), "QP04");
}

TEST_F(FwDownload, AParallelFailureWhoseLowByteIsZeroStillFails)
{
    parallelLimits(8, 8);
    // 0x200 is 512, and its low byte is 0. An exit status keeps only the low 8 bits, so passing
    // the code on unchanged would look like success to the caller.
    ASSERT_TRUE(sim({"fault", "add", "--point", "drive", "--value", "0x3B", "--pid", "1", "--ioc-status", "0x200"}));
    const std::string fw = image("fw.bin", "QP05", 2000);
    int rc = -1;
    Json c = qvJson({"/c0/e252/s0-1", "download", "file=" + fw, "mode=5", "parallel"}, &rc);
    EXPECT_EQ(rc, 255);
    EXPECT_EQ(status(c), "Failure");
    // The table is not bound to 8 bits and shows the code in full.
    EXPECT_EQ(c["Response Data"]["Drive Firmware Download status"][1]["ErrCd"], 0x200) << c.dump();
}

TEST_F(FwDownload, ParallelModeEActivatesTheDrivesStillInTheDownload)
{
    // Drive 1 fails the transfer and is left out of the activation; the
    // table keeps its failure and takes the activation's answer for drive 0.
    parallelLimits(8, 8);
    ASSERT_TRUE(sim({"fault", "add", "--point", "drive", "--value", "0x3B", "--pid", "1", "--sense",
                     "70000300000000000000000011000000"}));
    const std::string before = driveFirmware(1);
    const std::string fw = image("fw.bin", "QPE1", 3000);
    int rc = -1;
    Json c = qvJson({"/c0/e252/s0-1", "download", "file=" + fw, "mode=E", "activatenow", "parallel"}, &rc);
    // 3000 bytes fit one chunk, so the first replicated request is the whole transfer and the
    // second is the activation. The prepare comes between them because only the activation needs
    // it.
    EXPECT_EQ(downloadSteps(), (std::vector<std::string>{"replicated", "prepare", "replicated", "complete"}));
    const Json table = c["Response Data"]["Drive Firmware Download status"];
    ASSERT_EQ(table.size(), 2u) << c.dump();
    EXPECT_EQ(table[0]["Status"], "Success");
    EXPECT_EQ(table[1]["Status"], "Failure");
    EXPECT_NE(table[1]["ErrMsg"].get<std::string>().find("(Key/ASC/ASCQ:0x3/0x11/0x0)"), std::string::npos);
    // The exit code is the SCSI status of drive 1, which failed its transfer. The activation that
    // succeeded afterwards does not clear it.
    EXPECT_EQ(rc, 2);
    EXPECT_EQ(driveFirmware(0), "QPE1");
    EXPECT_EQ(driveFirmware(1), before);
}

TEST_F(FwDownload, EnclosureSesFirmware)
{
    const std::string fw = image("ses.bin", "E501", 3000);
    int rc = -1;
    // The path has no slot, so the download is for the enclosure itself and not for its drives.
    Json c = qvJson({"/c0/e252", "download", "file=" + fw, "mode=5"}, &rc);
    EXPECT_EQ(rc, 0) << c.dump();
    EXPECT_EQ(description(c), "Firmware Download Succeeded.");
    // A success row still carries "CLI" as its error type and a progress text as its message, so
    // neither field marks a failure. The status does.
    EXPECT_EQ(c["Response Data"]["Enclosure Firmware Download "],
              Json::array({{{"EID", "252"}, {"Status", "Success"}, {"ErrType", "CLI"}, {"ErrCd", "-"},
                            {"ErrMsg", "Enclosure/Expander FW update is in progress. Please wait..."}}}));
    EXPECT_EQ(downloadSteps(), (std::vector<std::string>{"prepare", "WB 05 0 3000", "complete"}));
    EXPECT_EQ(model("c0/enclosures/0")["firmware"], "E501");
}

TEST_F(FwDownload, AnEnclosureWithoutSesDeviceFailsAndTheNextIsServed)
{
    // Of the multipath backplane, 252 loses its SES device and 2 names one
    // the controller cannot find.
    ASSERT_TRUE(sim({"init", "--fixture", "multipath"}));
    ASSERT_TRUE(sim({"set", "c0/enclosures/2/sesDeviceId", "65535"}));
    const std::string fw = image("ses.bin", "E503", 1000);
    int rc = -1;
    Json c = qvJson({"/c0/e252,2", "download", "file=" + fw, "mode=5"}, &rc);
    EXPECT_EQ(rc, 255);
    const Json r = rows(c);
    ASSERT_EQ(r.size(), 2u) << c.dump();
    // A failed row has the number 255 as its code, where a success row has the string "-".
    EXPECT_EQ(r[0], Json({{"EID", "252"}, {"Status", "Failed"}, {"ErrType", "CLI"}, {"ErrCd", 255},
                          {"ErrMsg", "Enclosure does not have SES device"}}));
    EXPECT_EQ(r[1]["EID"], "2");
    EXPECT_EQ(r[1]["ErrMsg"], "Failed to get device ID.");
    // Both enclosures fail while their device is being looked up, so no prepare and no WRITE
    // BUFFER is sent for either.
    EXPECT_TRUE(downloadSteps().empty());
}

TEST_F(FwDownload, EveryNamedEnclosureIsServed)
{
    // More than 255 ids named: each gets its row and the command ends.
    const std::string fw = image("ses.bin", "E502", 1000);
    int rc = -1;
    // The range holds 300 ids, more than an 8-bit counter can reach: it would wrap from 255 to 0
    // and the loop would not end.
    Json c = qvJson({"/c0/e0-299", "download", "file=" + fw, "mode=7"}, &rc);
    EXPECT_EQ(rc, 255);
    const Json r = rows(c);
    // The range starts at 0, so the row index equals the enclosure id and r[252] is the enclosure
    // that exists. Its update goes through although the exit code reports the failed ids.
    ASSERT_EQ(r.size(), 300u);
    EXPECT_EQ(r[0], Json({{"EID", "0"}, {"Status", "Failed"}, {"ErrType", "CLI"}, {"ErrCd", 255},
                          {"ErrMsg", "Invalid Enclosure Device ID."}}));
    EXPECT_EQ(r[252]["ErrMsg"], "Enclosure/Expander FW update is in progress. Please wait...");
    EXPECT_EQ(r[299]["EID"], "299");
    EXPECT_EQ(model("c0/enclosures/0")["firmware"], "E502");
}

} // namespace
