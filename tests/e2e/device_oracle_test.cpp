// The simulated devices read by decoders no one here wrote: every SCSI, ATA
// and SES answer of the default system and of the fixtures "drives",
// "enclosures", "expanders" and "hba-only", taken through the driver's MPI
// channel, is saved and fed to the sg3-utils and hdparm programs that
// decode saved bytes. An answer a decoder rejects or reads as truncated
// fails; the fields it decodes are compared with what quorvex2 prints for
// the same device and with the simulator's state. The answers no installed
// program reads from a file (MODE SENSE, READ CAPACITY, REPORT LUNS, the
// ATA log directory, NVMe Identify and log pages, SMP: smp_utils and
// nvme-cli only talk to devices) are checked field by field against the
// state and the tool.
#include "e2e_util.h"
#include "sim/SimHarness.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <set>

#include "sim/driver/Driver.h"
#include "sim/drives/DriveModels.h"
#include "sim/drives/SesDevice.h"
#include "sim/model/PortIdentity.h"
#include "wire/ByteOrder.h"

namespace {

using qvsim::Json;
using Bytes = std::vector<uint8_t>;

// Where a program is installed, or empty.
std::string programPath(const std::string& name)
{
    for (const char* dir : {"/usr/bin", "/usr/sbin", "/bin", "/sbin", "/usr/local/bin", "/usr/local/sbin"}) {
        const std::string p = std::string(dir) + "/" + name;
        if (access(p.c_str(), X_OK) == 0)
            return p;
    }
    return "";
}

std::string hexText(const Bytes& b)
{
    std::string out;
    char h[4];
    for (size_t i = 0; i < b.size(); ++i) {
        std::snprintf(h, sizeof h, "%02x", b[i]);
        out += h;
        out += (i % 16 == 15) ? '\n' : ' ';
    }
    return out + "\n";
}

// IDENTIFY DEVICE data as hdparm reads it: 256 words in hexadecimal.
std::string identifyWords(const Bytes& b)
{
    std::string out;
    char h[8];
    for (size_t w = 0; w < 256; ++w) {
        std::snprintf(h, sizeof h, "%04x", b[2 * w] | b[2 * w + 1] << 8);
        out += h;
        out += (w % 8 == 7) ? '\n' : ' ';
    }
    return out;
}

// The first capture of `pattern` in `text`, or empty.
std::string grab(const std::string& text, const std::string& pattern)
{
    std::smatch m;
    return std::regex_search(text, m, std::regex(pattern)) ? m[1].str() : std::string();
}

std::string trim(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    while (!s.empty() && s.front() == ' ')
        s.erase(s.begin());
    return s;
}

std::string upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A text member of the tool's JSON, empty when it is absent.
std::string str(const Json& j, const char* key)
{
    return j.is_object() && j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}

// A member of the first path the tool shows for a drive.
std::string pathField(const Json& detail, const char* key)
{
    if (!detail.contains("Path Information") || !detail["Path Information"].is_array() ||
        detail["Path Information"].empty())
        return "";
    return str(detail["Path Information"][0], key);
}

// The first unit's properties in the tool's drive detail ("LU/NS ...
// Properties").
Json unitOf(const Json& detail)
{
    for (const auto& [k, v] : detail.items())
        if (k.rfind("LU/NS ", 0) == 0 && k.size() > 11 && k.compare(k.size() - 10, 10, "Properties") == 0)
            return v;
    return Json::object();
}

std::string hex64(uint64_t v)
{
    char b[24];
    std::snprintf(b, sizeof b, "0x%016llx", static_cast<unsigned long long>(v));
    return b;
}

// One SCSI or SMP exchange through the driver's MPI channel.
struct Answer {
    uint16_t iocStatus = 0;
    uint8_t scsiStatus = 0;
    Bytes data;   // cut to what the device transferred
    Bytes sense;  // fixed-format sense data of a CHECK CONDITION
};

class DeviceOracle : public simtest::SimTest {
protected:
    void SetUp() override
    {
        simtest::SimTest::SetUp();
        for (const char* p : {"sg_inq", "sg_vpd", "sg_ses", "sg_logs", "sg_decode_sense", "hdparm"}) {
            tools_[p] = programPath(p);
            if (tools_[p].empty())
                GTEST_SKIP() << p << " is not installed (sg3-utils and hdparm decode the saved answers)";
        }
    }

    // Sends one MPI request with an optional data-out and data-in buffer.
    Answer mpt(vmk_MgmtUserHandle h, void* req, uint32_t words, const Bytes& out, uint32_t in, bool scsi)
    {
        Answer a;
        Bytes reply(scsi ? MPI3_SCSI_REPLY_BUFFER_BYTES : 128, 0), sense(MPI3_SCSI_SENSE_BUFFER_BYTES, 0);
        Bytes outCopy = out, data(in, 0);
        std::vector<DRV_BUF_ENTRY> e = {simtest::bufEntry(DRV_BUF_MPI_REPLY, static_cast<uint32_t>(reply.size()), reply.data())};
        if (scsi)
            e.push_back(simtest::bufEntry(DRV_BUF_ERROR_RESPONSE, static_cast<uint32_t>(sense.size()), sense.data()));
        if (!outCopy.empty())
            e.push_back(simtest::bufEntry(DRV_BUF_DATA_OUT, static_cast<uint32_t>(outCopy.size()), outCopy.data()));
        if (in)
            e.push_back(simtest::bufEntry(DRV_BUF_DATA_IN, in, data.data()));
        EXPECT_EQ(simtest::sendMpt(h, req, words, e), VMK_OK);
        if (scsi) {
            MPI3_SCSI_IO_REPLY f;
            std::memcpy(&f, reply.data() + 4, sizeof f);
            a.iocStatus = f.Header.IOCStatus;
            a.scsiStatus = f.SCSIStatus;
            data.resize(std::min<size_t>(f.TransferCount, data.size()));
            if (f.SCSIStatus == 2)
                a.sense.assign(sense.begin(), sense.begin() + std::min<size_t>(f.SenseCount, sense.size()));
        } else {
            MPI3_SMP_PASSTHROUGH_REPLY f;
            std::memcpy(&f, reply.data() + 4, sizeof f);
            a.iocStatus = f.Header.IOCStatus;
            data.resize(std::min<size_t>(f.ResponseDataLength, data.size()));
        }
        a.data = data;
        return a;
    }

    Answer scsi(vmk_MgmtUserHandle h, uint32_t pid, Bytes cdb, uint32_t in)
    {
        return scsiTo(h, qvsim::driveDevHandle(pid), cdb, in);
    }

    // One SCSI command to the device of a handle (a virtual drive's target).
    Answer scsiTo(vmk_MgmtUserHandle h, uint16_t handle, Bytes cdb, uint32_t in)
    {
        MPI3_SCSI_IO_REQUEST req = simtest::scsiIoRequest(0, cdb, in);
        req.DevHandle = handle;
        ++answers_;
        return mpt(h, &req, MPI3_SCSI_IO_REQUEST_WORDS, {}, in, true);
    }

    // One NVMe admin command (64 bytes) through the driver's encapsulation:
    // the 4,096 data bytes, or empty when the drive completes it in error.
    Bytes nvmeAdmin(vmk_MgmtUserHandle h, uint32_t pid, const Bytes& command)
    {
        Bytes req(MPI3_NVME_ENCAPSULATED_FIXED_BYTES + 64, 0);
        MPI3_NVME_ENCAPSULATED_REQUEST head;
        std::memset(&head, 0, sizeof head);
        head.Header.Function = MPI3_FUNCTION_NVME_ENCAPSULATED;
        head.DevHandle = qvsim::driveDevHandle(pid);
        head.EncapsulatedCommandLength = 64;
        head.DataLength = MPI3_NVME_DEFAULT_DATA_LENGTH;
        std::memcpy(req.data(), &head, MPI3_NVME_ENCAPSULATED_FIXED_BYTES);
        std::memcpy(req.data() + MPI3_NVME_ENCAPSULATED_FIXED_BYTES, command.data(), std::min<size_t>(command.size(), 64));
        Bytes reply(64, 0), data(MPI3_NVME_DEFAULT_DATA_LENGTH, 0);
        std::vector<DRV_BUF_ENTRY> e = {simtest::bufEntry(DRV_BUF_MPI_REPLY, static_cast<uint32_t>(reply.size()), reply.data()),
                                        simtest::bufEntry(DRV_BUF_DATA_IN, static_cast<uint32_t>(data.size()), data.data())};
        ++answers_;
        EXPECT_EQ(simtest::sendMpt(h, req.data(), static_cast<uint32_t>(req.size() / 4), e), VMK_OK);
        return reply[0] == MPI3_REPLY_TYPE_STATUS_DESCRIPTOR ? data : Bytes();
    }

    Answer smp(vmk_MgmtUserHandle h, uint64_t sas, Bytes frame, uint32_t in)
    {
        MPI3_SMP_PASSTHROUGH_REQUEST req;
        std::memset(&req, 0, sizeof req);
        req.Header.Function = MPI3_FUNCTION_SMP_PASSTHROUGH;
        req.IOUnitPort = 0xFF;
        req.SASAddress = sas;
        return mpt(h, &req, MPI3_SMP_PASSTHROUGH_REQUEST_WORDS, frame, in, false);
    }

    // Runs a decoder on saved bytes; fails the test on a refusal or a
    // truncated read. Returns what it printed.
    std::string decode(const std::string& tool, const std::vector<std::string>& args, const std::string& input,
                       const std::string& what)
    {
        const std::string file = dir_ + "/answer.hex";
        e2e::writeFile(file, input);
        std::vector<std::string> a;
        for (const std::string& x : args)
            a.push_back(x == "@" ? file : x.find('@') != std::string::npos ? x.substr(0, x.find('@')) + file : x);
        const e2e::RunResult r = e2e::run(tools_[tool], a, {}, dir_, tool == "hdparm" ? input : "");
        const std::string all = r.out + r.err;
        EXPECT_EQ(r.exitCode, 0) << what << ": " << tool << " refused it\n" << all << input;
        for (const char* bad : {"truncated", "only fetched", "too short", "exceeds", "malformed", "bad length",
                                "response too", "unexpected", "Unable", "unable"})
            EXPECT_EQ(all.find(bad), std::string::npos) << what << ": " << tool << " says '" << bad << "'\n" << all;
        ++decoded_;
        return all;
    }

    // What quorvex2 prints, as JSON: the first controller's response data.
    Json tool(const std::vector<std::string>& args)
    {
        std::vector<std::string> a = args;
        a.push_back("J");
        const e2e::RunResult r = e2e::run(e2e::quorvex2Path(), a, e2e::baseEnv(statePath_), dir_);
        std::string t = e2e::unescape(r.out);
        const size_t from = t.find('{'), to = t.rfind('}');
        Json j = from == std::string::npos ? Json() : Json::parse(t.substr(from, to - from + 1), nullptr, false);
        if (!j.is_object() || !j["Controllers"].is_array() || !j["Controllers"][0].contains("Response Data")) {
            ADD_FAILURE() << "quorvex2 shows nothing for " << args[0] << "\n" << r.out;
            return Json::object();
        }
        return j["Controllers"][0]["Response Data"];
    }

    void checkSystem(const Json& state);
    void checkDrive(vmk_MgmtUserHandle h, const Json& ctrl, Json d, Json shown);
    void checkSata(vmk_MgmtUserHandle h, const Json& d, const Json& shown, const std::string& what);
    void checkNvme(vmk_MgmtUserHandle h, const Json& d, const Json& shown);
    void checkEnclosure(vmk_MgmtUserHandle h, Json ctrl, Json encl, Json status);
    void checkExpanders(vmk_MgmtUserHandle h, Json ctrl);
    void checkVirtualDrives(vmk_MgmtUserHandle h, const Json& ctrl, const Json& shown);

    std::map<std::string, std::string> tools_;
    unsigned answers_ = 0, decoded_ = 0, hostNames_ = 0, ataInformation_ = 0, modePages_ = 0, warnings_ = 0,
             nvmeWarnings_ = 0, extendedSelfTests_ = 0, sasSelfTests_ = 0, sesSense_ = 0;
};

// A drive's detail as quorvex2 printed it in "show all", by its PID.
std::map<uint64_t, Json> detailsByPid(const Json& shown)
{
    std::map<uint64_t, Json> out;
    if (!shown.is_object())
        return out;
    for (const Json& d : shown.value("Drives List", Json::array()))
        out[d["Drive Information"]["PID"].get<uint64_t>()] = d["Drive Detailed Information"];
    return out;
}

void DeviceOracle::checkDrive(vmk_MgmtUserHandle h, const Json& ctrl, Json d, Json shown)
{
    const uint32_t pid = static_cast<uint32_t>(d["pid"].get<uint64_t>());
    const std::string iface = d["interface"];
    const std::string what = "drive " + std::to_string(pid) + " (" + iface + ")";
    SCOPED_TRACE(what);
    // LUN 0's size; the drive's raw size the tool shows is its units'.
    const uint64_t blocks = qvsim::drive::unitBlocks(d, 0), blockSize = qvsim::drive::unitBlockSize(d, 0);
    uint64_t rawBlocks = 0;
    for (uint32_t u = 0; u < qvsim::drive::unitCount(d); ++u)
        rawBlocks += qvsim::drive::unitBlocks(d, u);
    // The tool shows no serial number for an NVMe drive: the state's then.
    const std::string serial = shown.contains("Serial Number") ? trim(str(shown, "Serial Number")) : trim(d.value("serial", ""));

    // Standard INQUIRY and the VPD pages the drive lists.
    Answer inq = scsi(h, pid, {0x12, 0, 0, 0, 96, 0}, 96);
    ASSERT_EQ(inq.scsiStatus, 0);
    const std::string std = decode("sg_inq", {"--inhex=@"}, hexText(inq.data), what + " INQUIRY");
    EXPECT_EQ(trim(grab(std, "Vendor identification: (.*)")), trim(str(shown, "Vendor")));
    // INQUIRY has 16 bytes for the product (behind SAT: the ATA model's first 16).
    EXPECT_EQ(trim(grab(std, "Product identification: (.*)")), trim(str(shown, "Model").substr(0, 16)));
    EXPECT_EQ(trim(grab(std, "Product revision level: (.*)")), trim(str(shown, "Firmware Revision Level")));

    Answer list = scsi(h, pid, {0x12, 1, 0x00, 0, 255, 0}, 255);
    ASSERT_EQ(list.scsiStatus, 0);
    decode("sg_vpd", {"--inhex=@"}, hexText(list.data), what + " VPD 0x00");
    for (size_t i = 4; i < list.data.size(); ++i) {
        const uint8_t page = list.data[i];
        if (page == 0)
            continue;
        Answer v = scsi(h, pid, {0x12, 1, page, 0x04, 0x00, 0}, 1024);
        ASSERT_EQ(v.scsiStatus, 0) << "listed VPD page " << +page;
        const std::string out = decode("sg_vpd", {"--inhex=@"}, hexText(v.data), what + " VPD " + std::to_string(page));
        if (page == 0x80) {
            EXPECT_EQ(trim(grab(out, "Unit serial number: (.*)")), serial);
        }
        if (page == 0x89) {
            // SAT ATA information: the IDENTIFY DEVICE data of the drive
            // behind the translation, as the tool shows it.
            EXPECT_EQ(v.data.size(), 572u);
            EXPECT_EQ(trim(grab(out, "model: (.*)")), trim(str(shown, "Model"))) << out;
            EXPECT_EQ(trim(grab(out, "serial number: (.*)")), serial) << out;
            EXPECT_EQ(trim(grab(out, "firmware revision: (.*)")), trim(str(shown, "Firmware Revision Level"))) << out;
            ++ataInformation_;
        }
        if (page == 0x83 && iface != "NVMe") {
            // The target port's NAA is the address the path record carries.
            const std::string port = out.substr(std::min(out.find("Target port"), out.size()));
            EXPECT_EQ(grab(port, "(0x[0-9a-f]{16})"), pathField(shown, "SASAddress")) << out;
        }
        if (page == 0x83) {
            EXPECT_NE(upper(out).find("0X" + str(shown, "WWN").substr(0, 16)), std::string::npos)
                << "the tool's WWN is a designator of the page\n" << out;
        }
    }

    // READ CAPACITY (10) and (16) and MODE SENSE (6) / (10): field by field.
    Answer rc10 = scsi(h, pid, {0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 8);
    ASSERT_EQ(rc10.data.size(), 8u);
    EXPECT_EQ(wire::loadBe32(rc10.data.data()), std::min<uint64_t>(blocks - 1, 0xFFFFFFFFu));
    EXPECT_EQ(wire::loadBe32(rc10.data.data() + 4), blockSize);
    Answer rc16 = scsi(h, pid, {0x9E, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0}, 32);
    ASSERT_EQ(rc16.data.size(), 32u);
    EXPECT_EQ(wire::loadBe64(rc16.data.data()), blocks - 1);
    EXPECT_EQ(wire::loadBe32(rc16.data.data() + 8), blockSize);
    // Logical blocks per physical block exponent: the physical sector the
    // tool shows from the firmware's unit record.
    const unsigned ratio = d.value("emulatedRatio", 0u);
    EXPECT_EQ(rc16.data[13] & 0x0F, ratio) << "READ CAPACITY (16) physical block exponent";
    if (shown.contains("Physical Sector Size")) {
        const uint64_t physical = blockSize << ratio;
        EXPECT_EQ(str(shown, "Physical Sector Size"),
                  physical < 1024 ? std::to_string(physical) + "B" : std::to_string(physical / 1024) + " KB");
    }
    EXPECT_NE(str(shown, "Raw size").find(grab(str(shown, "Raw size"), "(0x[0-9a-f]+)")), std::string::npos);
    EXPECT_EQ(std::stoull(grab(str(shown, "Raw size"), "\\[(0x[0-9a-f]+) Sectors"), nullptr, 16), rawBlocks);
    for (const Bytes& cdb : {Bytes{0x1A, 0, 0x08, 0, 255, 0}, Bytes{0x5A, 0, 0x08, 0, 0, 0, 0, 0, 255, 0},
                             Bytes{0x5A, 0x10, 0x3F, 0, 0, 0, 0, 0, 255, 0}, Bytes{0x1A, 0, 0x1C, 0, 255, 0}}) {
        Answer m = scsi(h, pid, cdb, 255);
        ASSERT_EQ(m.scsiStatus, 0) << "MODE SENSE " << std::hex << +cdb[0] << " page " << +cdb[2];
        const bool ten = cdb[0] == 0x5A;
        const size_t head = ten ? 8 : 4;
        const size_t length = ten ? wire::loadBe16(m.data.data()) + 2u : m.data[0] + 1u;
        EXPECT_EQ(length, m.data.size()) << "mode data length";
        const size_t bd = ten ? wire::loadBe16(m.data.data() + 6) : m.data[3];
        ASSERT_EQ(bd, (ten && (cdb[1] & 0x10)) ? 16u : 8u) << "block descriptor";
        if (bd == 16) {
            EXPECT_EQ(wire::loadBe64(m.data.data() + head), blocks);
            EXPECT_EQ(wire::loadBe32(m.data.data() + head + 12), blockSize);
        } else {
            EXPECT_EQ(wire::loadBe32(m.data.data() + head), std::min<uint64_t>(blocks, 0xFFFFFFFFu));
            EXPECT_EQ(wire::loadBe32(m.data.data() + head + 4) & 0xFFFFFF, blockSize);
        }
        if (cdb[2] == 0x08) {
            EXPECT_EQ((m.data[head + bd + 2] & 0x04) != 0, d.value("writeCache", true)) << "WCE";
        }
    }

    // A SAS drive's Read-Write Error Recovery, Disconnect-Reconnect and SAS
    // protocol-specific logical unit and port pages (short format); the
    // other protocols refuse them.
    for (const uint8_t page : {0x01, 0x02, 0x18, 0x19}) {
        SCOPED_TRACE("mode page " + std::to_string(page));
        const Answer m = scsi(h, pid, {0x5A, 0x08, page, 0, 0, 0, 0, 0, 255, 0}, 255);
        if (iface != "SAS") {
            EXPECT_EQ(m.scsiStatus, 2);
            const std::string sense = decode("sg_decode_sense", {"--file=@"}, hexText(m.sense), what + " mode sense");
            EXPECT_NE(sense.find("Invalid field in cdb"), std::string::npos) << sense;
            continue;
        }
        ASSERT_EQ(m.scsiStatus, 0);
        ASSERT_GE(m.data.size(), 10u);
        EXPECT_EQ(wire::loadBe16(m.data.data()) + 2u, m.data.size()) << "mode data length";
        EXPECT_EQ(wire::loadBe16(m.data.data() + 6), 0u) << "DBD: no block descriptor";
        const uint8_t* pg = m.data.data() + 8;
        EXPECT_EQ(pg[0] & 0x3F, page);
        EXPECT_EQ(pg[1] + 2u, m.data.size() - 8) << "page length";
        const unsigned length = page == 0x01 ? 0x0A : page == 0x02 ? 0x0E : page == 0x18 ? 0x06 : 0x0E;
        EXPECT_EQ(pg[1], length);
        if (page == 0x18 || page == 0x19) {
            EXPECT_EQ(pg[2] & 0x0F, 6) << "protocol identifier: SAS";
        }
        if (page == 0x19) {
            EXPECT_EQ(pg[0] & 0x40, 0) << "short format (SPF clear)";
        }
        ++modePages_;
    }

    // The log pages the drive lists, each answered and decoded; no other.
    Answer logs = scsi(h, pid, {0x4D, 0, 0x40, 0, 0, 0, 0, 0x10, 0, 0}, 0x1000);
    ASSERT_EQ(logs.scsiStatus, 0);
    decode("sg_logs", {"--in=@"}, hexText(logs.data), what + " LOG 0x00");
    std::set<uint8_t> listed(logs.data.begin() + 4, logs.data.end());
    const std::set<uint8_t> expected = iface == "SAS"    ? std::set<uint8_t>{0x00, 0x02, 0x03, 0x05, 0x06, 0x0D, 0x0E, 0x10, 0x15, 0x18, 0x2F}
                                       : iface == "SATA" ? std::set<uint8_t>{0x00, 0x0D, 0x10, 0x2F}
                                                         : std::set<uint8_t>{0x00, 0x0D, 0x2F};
    std::set<uint8_t> expectedHere;
    for (uint8_t p : expected) {
        bool off = false;
        for (const Json& u : d.value("unsupportedLogPages", Json::array()))
            off = off || u == p;
        if (!off)
            expectedHere.insert(p);
    }
    EXPECT_EQ(listed, expectedHere);
    const int temperature = d.value("temperatureC", 30), threshold = d.value("temperatureThresholdC", 60);
    // The one-byte reading: 0 below 0 degrees (FFh means no reading).
    const int reading = std::min(std::max(temperature, 0), 254);
    const Json errors = d.value("errors", Json::object());
    const uint64_t media = errors.value("media", 0u), other = errors.value("other", 0u),
                   predictive = errors.value("predictiveFailure", 0u);
    for (uint8_t page : {0x02, 0x03, 0x05, 0x06, 0x0D, 0x0E, 0x10, 0x15, 0x18, 0x2F}) {
        Answer p = scsi(h, pid, {0x4D, 0, static_cast<uint8_t>(0x40 | page), 0, 0, 0, 0, 0x10, 0, 0}, 0x1000);
        if (!listed.count(page)) {
            EXPECT_EQ(p.scsiStatus, 2) << "unlisted page " << +page << " is refused";
            const std::string s = decode("sg_decode_sense", {"--file=@"}, hexText(p.sense), what + " sense");
            EXPECT_NE(s.find("Illegal Request"), std::string::npos) << s;
            continue;
        }
        ASSERT_EQ(p.scsiStatus, 0) << "listed page " << +page;
        if (page == 0x18 && d.value("phyLogPageCode", 0x18) != 0x18)
            continue;  // a drive that answers another page in its place
        const std::string out = decode("sg_logs", {"--in=@"}, hexText(p.data), what + " LOG " + std::to_string(page));
        if (page == 0x03) {
            EXPECT_EQ(grab(out, "Total uncorrected errors = (\\d+)"), std::to_string(media)) << out;
        }
        if (page == 0x06) {
            EXPECT_EQ(grab(out, "Non-medium error count = (\\d+)"), std::to_string(other)) << out;
        }
        if (page == 0x10 && iface == "SAS") {
            // A test that did not fail in a segment has self-test number 0,
            // which the decoder leaves out.
            size_t segments = 0;
            for (const Json& e : d.value("selfTestLog", Json::array()))
                segments += e.value("segment", 0u) != 0 ? 1 : 0;
            size_t shown = 0;
            for (size_t at = out.find("self-test number = "); at != std::string::npos;
                 at = out.find("self-test number = ", at + 1))
                ++shown;
            EXPECT_EQ(shown, segments) << out;
            if (!d.value("selfTestLog", Json::array()).empty())
                ++sasSelfTests_;
        }
        if (page == 0x0D) {
            EXPECT_EQ(grab(out, "Current temperature = (\\d+) C"), std::to_string(reading)) << out;
            EXPECT_EQ(grab(out, "Reference temperature = (\\d+) C"), std::to_string(threshold)) << out;
        }
        if (page == 0x2F) {
            EXPECT_EQ(grab(out, "[Cc]urrent temperature = (\\d+) C"), std::to_string(reading)) << out;
            EXPECT_EQ(grab(out, "[Tt]hreshold temperature = (\\d+) C"), std::to_string(threshold)) << out;
            // A predicted failure, else (EWASC on) a temperature over the
            // trip: WARNING - SPECIFIED TEMPERATURE EXCEEDED.
            const bool hot = temperature > threshold && d.value("ewasc", true);
            EXPECT_EQ(grab(out, "IE asc = (0x[0-9a-f]+)"), predictive ? "0x5d" : hot ? "0xb" : "0x0") << out;
            EXPECT_EQ(grab(out, "ascq = (0x[0-9a-f]+)"), !predictive && hot ? "0x1" : "0x0") << out;
            if (hot)
                ++warnings_;
        }
        if (page == 0x18) {
            EXPECT_EQ(grab(out, "\\n\\s*SAS address = (0x[0-9a-f]+)"), pathField(shown, "SASAddress")) << out;
            const std::string attached = grab(out, "attached SAS address = (0x[0-9a-f]+)");
            EXPECT_NE(attached, "0x0000000000000000") << out;
            const std::string speed = pathField(shown, "NegotiatedSpeed");  // "12.0Gb/s"
            EXPECT_NE(out.find(speed.substr(0, speed.find('.')) + " Gbps"), std::string::npos) << out << speed;
        }
    }

    // REQUEST SENSE: no sense while the drive is idle.
    Answer rs = scsi(h, pid, {0x03, 0, 0, 0, 18, 0}, 18);
    ASSERT_EQ(rs.scsiStatus, 0);
    const std::string s = decode("sg_decode_sense", {"--file=@"}, hexText(rs.data), what + " REQUEST SENSE");
    EXPECT_NE(s.find("No Sense"), std::string::npos) << s;

    // The error counts the drive's unit record carries, as the tool shows
    // them (the RAID personality reads the unit values), against the model
    // (the health answers above and below give them too).
    // A drive the host sees (a JBOD or host drive) is named by its logical
    // unit's designator: the world wide name of VPD 0x83 (the EUI-64 of an
    // NVMe drive's first namespace).
    const Json unit = unitOf(shown);
    const std::string state = d.value("state", "");
    if (state == "jbod" || state == "advhost") {
        char name[32];
        std::snprintf(name, sizeof name, "%s.%016llx", iface == "NVMe" ? "eui" : "naa",
                      static_cast<unsigned long long>(qvsim::driveWwn(d)));
        EXPECT_EQ(str(unit, "OS Drive Name"), name);
        ++hostNames_;
    }
    if (ctrl.value("personality", 0) != 0) {
        EXPECT_EQ(unit.value("Media Error Count", Json()), Json(media)) << unit.dump();
        EXPECT_EQ(unit.value("Other Error Count", Json()), Json(other)) << unit.dump();
        EXPECT_EQ(unit.value("Predictive Failure Count", Json()), Json(predictive)) << unit.dump();
    }

    if (iface == "SATA")
        checkSata(h, d, shown, what);
    if (iface == "NVMe")
        checkNvme(h, d, shown);
}

void DeviceOracle::checkSata(vmk_MgmtUserHandle h, const Json& d, const Json& shown, const std::string& what)
{
    const uint32_t pid = static_cast<uint32_t>(d["pid"].get<uint64_t>());
    const uint64_t blocks = d["blocks"];
    Answer id = scsi(h, pid, {0x85, 0x08, 0x0E, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xEC, 0}, 512);
    ASSERT_EQ(id.data.size(), 512u);
    const std::string out = decode("hdparm", {"--Istdin"}, identifyWords(id.data), what + " IDENTIFY");
    EXPECT_EQ(trim(grab(out, "Serial Number:\\s*(.*)")), trim(str(shown, "Serial Number"))) << out;
    EXPECT_EQ(trim(grab(out, "Model Number:\\s*(.*)")), trim(str(shown, "Model"))) << out;
    EXPECT_EQ(trim(grab(out, "Firmware Revision:\\s*(.*)")), trim(str(shown, "Firmware Revision Level"))) << out;
    EXPECT_EQ(grab(out, "LBA48  user addressable sectors:\\s*(\\d+)"), std::to_string(blocks)) << out;
    EXPECT_EQ(upper(grab(out, "Logical Unit WWN Device Identifier: ([0-9a-f]+)")), str(shown, "WWN")) << out;
    EXPECT_NE(out.find("Checksum: correct"), std::string::npos) << out;
    EXPECT_NE(out.find("Transport:          Serial"), std::string::npos) << out;
    EXPECT_NE(out.find("Gen3 signaling speed (6.0Gb/s)"), std::string::npos) << out;
    // IDENTIFY advertises general purpose logging: the log directory is
    // read, each log it lists is answered, one it does not list aborts, as
    // does a command the drive does not have, with the ATA registers in
    // the sense data.
    EXPECT_NE(out.find("*\tGeneral Purpose Logging feature set"), std::string::npos) << out;
    auto readLog = [&](uint8_t address) {
        return scsi(h, pid, {0x85, 0x09, 0x0E, 0, 0, 0, 1, 0, address, 0, 0, 0, 0, 0x40, 0x2F, 0}, 512);
    };
    Answer dir = readLog(0x00);
    ASSERT_EQ(dir.scsiStatus, 0) << "READ LOG EXT of the log directory";
    ASSERT_EQ(dir.data.size(), 512u);
    EXPECT_EQ(wire::loadLe16(dir.data.data()), 1u) << "general purpose logging version";
    for (unsigned address = 1; address < 256; ++address) {
        const uint16_t pages = wire::loadLe16(dir.data.data() + 2 * address);
        if (pages == 0 && address != 0x13)
            continue;
        SCOPED_TRACE("log " + std::to_string(address));
        Answer log = readLog(static_cast<uint8_t>(address));
        if (pages) {
            EXPECT_EQ(log.scsiStatus, 0) << "a listed log is read";
            continue;
        }
        EXPECT_EQ(log.scsiStatus, 2) << "an unlisted log aborts";
        const std::string sense = decode("sg_decode_sense", {"--file=@"}, hexText(log.sense), what + " aborted READ LOG EXT");
        EXPECT_NE(sense.find("Sense key: Aborted Command"), std::string::npos) << sense;
        EXPECT_NE(sense.find("ATA Status Return: extend=1 error=0x4"), std::string::npos) << sense;
        EXPECT_NE(sense.find("lba=0x000000000013"), std::string::npos) << sense;
        EXPECT_NE(sense.find("status=0x41"), std::string::npos) << sense;
    }
    EXPECT_EQ(wire::loadLe16(dir.data.data() + 2 * 0x11), 1u) << "the phy event counters log";
    // IDENTIFY advertises the self-test feature set: the extended self-test
    // log is listed and holds the model's log, newest at the index.
    EXPECT_EQ(wire::loadLe16(dir.data.data() + 2 * 0x07), 1u) << "the extended self-test log";
    const Answer ext = readLog(0x07);
    ASSERT_EQ(ext.data.size(), 512u);
    EXPECT_EQ(ext.data[0], 1) << "extended self-test log version";
    uint8_t sum = 0;
    for (uint8_t b : ext.data)
        sum = static_cast<uint8_t>(sum + b);
    EXPECT_EQ(sum, 0) << "checksum";
    const Json tests = d.value("selfTestLog", Json::array());
    const size_t logged = std::min<size_t>(tests.size(), 19);
    EXPECT_EQ(wire::loadLe16(ext.data.data() + 2), logged) << "descriptor index: the newest";
    if (logged) {
        const uint8_t* newest = ext.data.data() + 4 + 26 * (logged - 1);
        EXPECT_EQ(newest[0], tests[0].value("code", 1u));
        EXPECT_EQ(newest[1] >> 4, tests[0].value("result", 0u));
        EXPECT_EQ(wire::loadLe16(newest + 2), tests[0].value("hours", 0u));
        ++extendedSelfTests_;
    }
    Answer unknown = scsi(h, pid, {0x85, 0x06, 0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0xE5, 0}, 0);
    EXPECT_EQ(unknown.scsiStatus, 2);
    const std::string sense = decode("sg_decode_sense", {"--file=@"}, hexText(unknown.sense), what + " aborted command");
    EXPECT_NE(sense.find("ATA Status Return: extend=0 error=0x4"), std::string::npos) << sense;
    // SMART READ DATA: the reallocated sectors attribute (5) counts the
    // media errors the unit record gives.
    Answer smart = scsi(h, pid, {0x85, 0x08, 0x0E, 0, 0xD0, 0, 1, 0, 0, 0, 0x4F, 0, 0xC2, 0, 0xB0, 0}, 512);
    ASSERT_EQ(smart.data.size(), 512u);
    bool found = false;
    for (size_t at = 2; at + 12 <= 362; at += 12)
        if (smart.data[at] == 5) {
            found = true;
            EXPECT_EQ(wire::loadLe32(smart.data.data() + at + 5), d.value("errors", Json::object()).value("media", 0u));
        }
    EXPECT_TRUE(found) << "SMART attribute 5";
}

void DeviceOracle::checkNvme(vmk_MgmtUserHandle h, const Json& d, const Json& shown)
{
    // Identify controller and namespace, the log pages: field by field,
    // through the driver's encapsulation as the tool sends them.
    const uint32_t pid = static_cast<uint32_t>(d["pid"].get<uint64_t>());
    const std::string serial = shown.contains("Serial Number") ? trim(str(shown, "Serial Number")) : trim(d.value("serial", ""));
    auto command = [](uint8_t opcode, uint32_t nsid, uint32_t cdw10) {
        Bytes c(64, 0);
        c[0] = opcode;
        wire::storeLe32(c.data() + 4, nsid);
        wire::storeLe32(c.data() + 40, cdw10);
        return c;
    };
    const Bytes c = nvmeAdmin(h, pid, command(0x06, 0, 1));
    ASSERT_EQ(c.size(), 4096u) << "Identify controller";
    EXPECT_EQ(trim(std::string(c.begin() + 4, c.begin() + 24)), serial);
    EXPECT_EQ(trim(std::string(c.begin() + 24, c.begin() + 64)), trim(d["model"]));
    EXPECT_EQ(trim(std::string(c.begin() + 64, c.begin() + 72)), trim(str(shown, "Firmware Revision Level")));
    EXPECT_EQ(wire::loadLe32(c.data() + 80), 0x00010400u) << "VER";
    EXPECT_EQ(c[512], 0x66) << "SQES";
    EXPECT_EQ(c[513], 0x44) << "CQES";
    const int threshold = d.value("temperatureThresholdC", 60), temperature = d.value("temperatureC", 30);
    EXPECT_EQ(wire::loadLe16(c.data() + 266), threshold + 273) << "WCTEMP";
    EXPECT_GT(wire::loadLe16(c.data() + 268), wire::loadLe16(c.data() + 266)) << "CCTEMP";
    EXPECT_NE(c[261] & 0x02, 0) << "LPA: commands supported and effects";
    const uint32_t units = qvsim::drive::unitCount(d);
    EXPECT_EQ(wire::loadLe32(c.data() + 516), units) << "NN";
    // A 1.4 controller names its subsystem: without an NQN of its own, the
    // form of its vendor ids, serial number and model.
    char ids[16];
    std::snprintf(ids, sizeof ids, "%04x%04x", wire::loadLe16(c.data()), wire::loadLe16(c.data() + 2));
    std::string nqn(reinterpret_cast<const char*>(c.data() + 768), 256);
    nqn.resize(nqn.find('\0'));
    EXPECT_EQ(nqn, "nqn.2014-08.org.nvmexpress:" + std::string(ids) + std::string(c.begin() + 4, c.begin() + 64)) << "SUBNQN";
    uint64_t total = 0;
    for (uint32_t ns = 1; ns <= units; ++ns) {
        SCOPED_TRACE("namespace " + std::to_string(ns));
        const Bytes n = nvmeAdmin(h, pid, command(0x06, ns, 0));
        ASSERT_EQ(n.size(), 4096u) << "Identify namespace";
        EXPECT_EQ(wire::loadLe64(n.data()), qvsim::drive::unitBlocks(d, ns - 1));
        EXPECT_EQ(1u << n[130], qvsim::drive::unitBlockSize(d, ns - 1));
        EXPECT_EQ(wire::loadLe64(n.data() + 48), wire::loadLe64(n.data()) << n[130]) << "NVMCAP";
        total += wire::loadLe64(n.data() + 48);
        const uint64_t eui = wire::loadBe64(n.data() + 120);
        EXPECT_EQ(eui, qvsim::driveWwn(d) + ns - 1) << "EUI-64";
        // The IEEE OUI the controller gives (least significant byte first)
        // is the company id the EUI-64 begins with.
        EXPECT_EQ(c[73] | c[74] << 8 | c[75] << 16, static_cast<int>(eui >> 40)) << "IEEE OUI";
    }
    EXPECT_EQ(wire::loadLe64(c.data() + 280), total) << "TNVMCAP";
    // Active namespace list (CNS 02h): the ids above the one given.
    for (uint32_t after : {0u, 1u}) {
        const Bytes list = nvmeAdmin(h, pid, command(0x06, after, 2));
        ASSERT_EQ(list.size(), 4096u) << "active namespace list";
        for (uint32_t i = 0; i < 1024; ++i) {
            const uint32_t expected = after + 1 + i <= units ? after + 1 + i : 0;
            ASSERT_EQ(wire::loadLe32(list.data() + 4 * i), expected) << "entry " << i << " after " << after;
        }
    }
    EXPECT_TRUE(nvmeAdmin(h, pid, command(0x06, 0xFFFFFFFE, 2)).empty()) << "no list after FFFFFFFEh";

    // Log pages: error information (01h), SMART / health (02h), firmware
    // slot (03h), commands supported and effects (05h); another refused.
    auto logPage = [&](uint8_t lid, uint32_t bytes) { return nvmeAdmin(h, pid, command(0x02, 0xFFFFFFFF, (bytes / 4 - 1) << 16 | lid)); };
    const Bytes errorLog = logPage(0x01, 4096);
    ASSERT_EQ(errorLog.size(), 4096u) << "error information log";
    EXPECT_EQ(wire::loadLe64(errorLog.data()), 0u) << "no error logged";
    const Bytes health = logPage(0x02, 512);
    ASSERT_EQ(health.size(), 4096u) << "SMART / health log";
    EXPECT_EQ(wire::loadLe16(health.data() + 1), temperature + 273);
    // Over the warning temperature: the critical warning's temperature bit.
    EXPECT_EQ((health[0] & 0x02) != 0, temperature > threshold) << "critical warning: temperature";
    if (temperature > threshold)
        ++nvmeWarnings_;
    EXPECT_GT(wire::loadLe64(health.data() + 64), 0u) << "host read commands";
    EXPECT_EQ(wire::loadLe64(health.data() + 128), d.value("powerOnHours", 0u));
    const Json errors = d.value("errors", Json::object());
    EXPECT_EQ(wire::loadLe64(health.data() + 160), errors.value("media", 0u)) << "media errors";
    EXPECT_EQ((health[0] & 0x04) != 0, errors.value("predictiveFailure", 0u) != 0) << "critical warning: reliability";
    EXPECT_EQ(wire::loadLe64(health.data() + 176), 0u) << "error log entries, as the error log holds";
    const Bytes slots = logPage(0x03, 512);
    ASSERT_EQ(slots.size(), 4096u) << "firmware slot log";
    EXPECT_EQ(slots[0] & 0x07, 1) << "AFI: slot 1 active";
    EXPECT_LE((c[260] >> 1) & 7, 7);
    EXPECT_GE((c[260] >> 1) & 7, 1) << "FRMW: the slots the log describes";
    EXPECT_EQ(trim(std::string(slots.begin() + 8, slots.begin() + 16)), trim(str(shown, "Firmware Revision Level"))) << "FRS1";
    const Bytes effects = logPage(0x05, 4096);
    ASSERT_EQ(effects.size(), 4096u) << "commands supported and effects log";
    EXPECT_EQ(effects[4 * 0x02] & 1, 1) << "Get Log Page supported";
    EXPECT_EQ(effects[4 * 0x06] & 1, 1) << "Identify supported";
    EXPECT_TRUE(logPage(0x7F, 512).empty()) << "a log page the drive does not keep";
}

// The type descriptor headers of a configuration page: each one's
// subenclosure and the element index of its first element.
struct TypeHeaders {
    std::vector<uint8_t> subenclosure;
    std::vector<unsigned> firstIndex;
};

TypeHeaders typeHeadersOf(const Bytes& config)
{
    TypeHeaders t;
    size_t at = 8, headers = 0;
    for (unsigned k = 0; config.size() > 1 && k <= config[1] && at + 4 <= config.size(); ++k) {
        headers += config[at + 2];
        at += 4u + config[at + 3];
    }
    unsigned index = 0;
    for (size_t k = 0; k < headers && at + 4 <= config.size(); ++k, at += 4) {
        t.subenclosure.push_back(config[at + 2]);
        t.firstIndex.push_back(index);
        index += config[at + 1];
    }
    return t;
}

// One element as sg_ses decoded it: its element index and its text.
struct ElementText {
    unsigned index;
    std::string text;
};

// The decoded elements (not the overall ones) of the given types in the
// primary subenclosure, in page order, from sg_ses's "[header,index]
// Element type:" headings.
std::vector<ElementText> elementBlocks(const std::string& out, const std::set<std::string>& types, const TypeHeaders& th)
{
    std::vector<ElementText> blocks;
    const std::regex head("\\[(\\d+),(-?\\d+)\\]\\s+Element type: ([A-Za-z ]+)");
    std::string* current = nullptr;
    for (size_t from = 0, to; from < out.size(); from = to + 1) {
        to = out.find('\n', from);
        if (to == std::string::npos)
            to = out.size();
        const std::string line = out.substr(from, to - from);
        std::smatch m;
        if (std::regex_search(line, m, head)) {
            const size_t ti = std::stoul(m[1].str());
            const bool primary = ti < th.subenclosure.size() && th.subenclosure[ti] == 0;
            current = nullptr;
            if (primary && m[2].str() != "-1" && types.count(trim(m[3].str()))) {
                blocks.push_back({th.firstIndex[ti] + static_cast<unsigned>(std::stoul(m[2].str())), ""});
                current = &blocks.back().text;
            }
        }
        if (current)
            *current += line + "\n";
    }
    return blocks;
}

// The model's element entries of the primary subenclosure's slots, one per
// slot (a type given by a count stands for that many alike).
std::vector<Json> sesTypes(const Json& encl)
{
    std::vector<Json> out;
    for (const Json& t : encl["ses"].value("types", Json::array())) {
        const unsigned type = t.value("type", 0u);
        if (type != 1 && type != 23)
            continue;
        if (t.contains("elements"))
            for (const Json& e : t["elements"])
                out.push_back(e);
        else
            for (unsigned i = 0; i < t.value("count", 0u); ++i)
                out.push_back({{"status", t.value("status", 1)}});
    }
    return out;
}

void DeviceOracle::checkEnclosure(vmk_MgmtUserHandle h, Json ctrl, Json encl, Json status)
{
    const uint32_t pid = encl["ses"]["pid"];
    const std::string what = "enclosure " + std::to_string(encl["deviceId"].get<uint64_t>());
    SCOPED_TRACE(what);
    auto page = [&](uint8_t code) {
        Answer a = scsi(h, pid, {0x1C, 0x01, code, 0xFF, 0xFC, 0}, 0xFFFC);
        EXPECT_EQ(a.scsiStatus, 0) << "SES page " << +code;
        return a.data;
    };
    const Bytes supported = page(0x00);
    EXPECT_EQ(Bytes(supported.begin() + 4, supported.end()), (Bytes{0x00, 0x01, 0x02, 0x07, 0x0A}));
    // REQUEST SENSE, which every device type answers: nothing to report.
    const Answer rs = scsi(h, pid, {0x03, 0, 0, 0, 18, 0}, 18);
    ASSERT_EQ(rs.scsiStatus, 0) << "REQUEST SENSE";
    EXPECT_EQ(rs.data.size(), 18u);
    const std::string sense = decode("sg_decode_sense", {"--file=@"}, hexText(rs.data), what + " REQUEST SENSE");
    EXPECT_NE(sense.find("No Sense"), std::string::npos) << sense;
    ++sesSense_;
    const Bytes config = page(0x01), st = page(0x02), desc = page(0x07), aes = page(0x0A);
    decode("sg_ses", {"--inhex=@", "--status", "--page=0"}, hexText(supported), what + " page 0x00");
    std::string all = hexText(config) + hexText(st) + hexText(desc) + hexText(aes);
    const std::string out = decode("sg_ses", {"--inhex=@", "--status", "--all"}, all, what + " pages 1, 2, 7, 0x0A");
    // Element counts, statuses and readings: the tool's status rows against
    // the decoder's elements of the primary subenclosure.
    struct Element {
        std::string status;
        std::string reading;
    };
    std::map<std::string, std::vector<Element>> elements;
    const std::regex head("\\[(\\d+),(-?\\d+)\\]\\s+Element type: ([A-Za-z ]+)");
    std::vector<std::string> lines;
    for (size_t from = 0, to; from < out.size(); from = to + 1) {
        to = out.find('\n', from);
        if (to == std::string::npos)
            to = out.size();
        lines.push_back(out.substr(from, to - from));
    }
    // The subenclosure of each type descriptor header, from the
    // configuration page (the tool reports the primary subenclosure's).
    const TypeHeaders headers = typeHeadersOf(config);
    const std::vector<uint8_t>& subenclosureOf = headers.subenclosure;
    std::vector<Element>* current = nullptr;
    for (const std::string& line : lines) {
        std::smatch m;
        if (std::regex_search(line, m, head)) {
            const size_t ti = std::stoul(m[1].str());
            const bool primary = ti < subenclosureOf.size() && subenclosureOf[ti] == 0;
            current = m[2].str() == "-1" || !primary ? nullptr : &elements[m[3].str()];
            if (current)
                current->push_back({});
            continue;
        }
        if (!current || current->empty())
            continue;
        std::smatch v;
        if (std::regex_search(line, v, std::regex("status: ([A-Za-z ]+)")) && current->back().status.empty())
            current->back().status = trim(v[1]);
        if (std::regex_search(line, v, std::regex("Temperature=\\s*(-?\\d+) C")))
            current->back().reading = v[1];
        if (std::regex_search(line, v, std::regex("Voltage: (-?[0-9.]+) volts")))
            current->back().reading = std::to_string(std::lround(std::stod(v[1].str()) * 1000));
    }
    const struct {
        const char* section;
        const char* element;
        const char* reading;
    } kinds[] = {{"Power Supply Info", "Power supply", nullptr},
                 {"Fan Info", "Cooling", nullptr},
                 {"Temperature Sensor Info", "Temperature sensor", "Temperature(C)"},
                 {"Voltage Sensor Info", "Voltage sensor", "Voltage (mV)"}};
    for (const auto& k : kinds) {
        if (!status.contains(k.section))
            continue;
        const Json rows = status[k.section];
        const std::vector<Element>& found = elements[k.element];
        ASSERT_EQ(found.size(), rows.size()) << k.section << "\n" << out;
        for (size_t i = 0; i < rows.size(); ++i) {
            // A reserved status code: the tool names it "Unknown".
            const std::string decoded = found[i].status.rfind("reserved", 0) == 0 ? "Unknown" : found[i].status;
            EXPECT_EQ(upper(decoded), upper(str(rows[i], "Status"))) << k.section << " " << i;
            if (k.reading && rows[i].contains(k.reading)) {
                const Json r = rows[i][k.reading];
                EXPECT_EQ(found[i].reading, r.is_string() ? r.get<std::string>() : r.dump()) << k.section << " " << i;
            }
        }
    }
    // The slots of the primary subenclosure, in order: each element's
    // status and fault bits follow the drive in the slot (none, or a
    // missing one: not installed; failed or bad: critical, its fault sensed
    // and indicated; offline: noncritical, its fault indicated), and its
    // additional element status names the drive: a SAS or SATA drive's port
    // address, an NVMe drive's serial number behind the PCIe descriptor.
    const std::vector<ElementText> slots = elementBlocks(out, {"Array device slot", "Device slot"}, headers);
    const std::vector<Json> models = sesTypes(encl);
    for (size_t slot = 0; slot < slots.size(); ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        const std::string& block = slots[slot].text;
        const Json* d = nullptr;
        for (const Json& x : ctrl["drives"])
            if (x.value("enclIndex", 0xFFFFu) == encl["index"] && x.value("slot", 0xFFFFu) == slot)
                d = &x;
        const std::string state = d ? d->value("state", "") : "";
        const bool gone = !d || state == "missing", bad = state == "failed" || state == "ubad";
        const bool own = slot < models.size() && models[slot].value("status", 1) != 1;  // the model's own condition
        if (!own) {
            EXPECT_EQ(grab(block, "status: ([A-Za-z ]+)"), gone ? "Not installed" : bad ? "Critical" : state == "offline" ? "Noncritical" : "OK")
                << block;
            EXPECT_EQ(grab(block, "Fault sensed=(\\d)"), bad ? "1" : "0") << block;
            EXPECT_EQ(grab(block, "Fault (?:reqstd|requested)=(\\d)"), bad || state == "offline" ? "1" : "0") << block;
        }
        EXPECT_EQ(grab(block, "Predicted failure=(\\d)"),
                  d && !gone && d->value("errors", Json::object()).value("predictiveFailure", 0u) ? "1" : "0") << block;
        if (slots[slot].index > 255) {
            // An element index the additional element status cannot give.
            EXPECT_EQ(block.find("Additional Element Status"), std::string::npos) << block;
        } else if (gone) {
            EXPECT_NE(block.find("number of phys: 0,"), std::string::npos) << "no drive, no phy\n" << block;
        } else if ((*d)["interface"] == "NVMe") {
            EXPECT_NE(block.find("PCIe protocol type: NVMe"), std::string::npos) << block;
            EXPECT_EQ(trim(grab(block, "serial number: (.*)")), trim(d->value("serial", ""))) << block;
            EXPECT_EQ(trim(grab(block, "model number: (.*)")), trim(d->value("model", ""))) << block;
        } else {
            EXPECT_EQ(grab(block, "\\n\\s*SAS address: (0x[0-9a-f]+)"), hex64(qvsim::drivePortAddress(*d))) << block;
        }
    }
    // The enclosure services controller electronics: their target port is
    // the SES device's own.
    for (const ElementText& e : elementBlocks(out, {"Enclosure services controller electronics"}, headers)) {
        const uint64_t ses = std::stoull(encl["ses"].value("sasAddress", "0"), nullptr, 16);
        EXPECT_EQ(grab(e.text, "SAS address: (0x[0-9a-f]+)"), e.index > 255 ? "" : hex64(ses)) << e.text;
    }
}

void DeviceOracle::checkExpanders(vmk_MgmtUserHandle h, Json ctrl)
{
    for (const Json& x : ctrl.value("topology", Json::object()).value("expanders", Json::array())) {
        const uint64_t sas = std::stoull(x["sasAddress"].get<std::string>(), nullptr, 16);
        SCOPED_TRACE("expander " + hex64(sas));
        Answer g = smp(h, sas, {0x40, 0x00, 0x00, 0x00}, 80);
        ASSERT_EQ(g.data.size(), 80u);
        EXPECT_EQ(g.data[2], 0) << "accepted";
        EXPECT_EQ(g.data[9], x.value("phys", 24u)) << "NUMBER OF PHYS";
        EXPECT_NE(g.data[8] & 0x80, 0) << "LONG RESPONSE";
        EXPECT_EQ(g.data[10] & 0x80, 0) << "TABLE TO TABLE SUPPORTED (no expander routes table to table)";
        for (uint8_t phy = 0; phy < g.data[9]; ++phy) {
            Answer a = smp(h, sas, {0x40, 0x10, 0x00, 0x00, 0, 0, 0, 0, 0, phy, 0, 0}, 120);
            ASSERT_EQ(a.data.size(), 120u);
            EXPECT_EQ(wire::loadBe64(a.data.data() + 16), sas) << "its own address, phy " << +phy;
            const uint64_t attached = wire::loadBe64(a.data.data() + 24);
            if ((a.data[12] >> 4 & 7) == 1 && !(a.data[14] & 0x0E)) {
                // An end device: a drive or an SES device whose port address it is.
                bool known = false;
                for (const Json& d : ctrl["drives"])
                    if (qvsim::drivePortAddress(d) == attached && qvsim::driveOnLink(d)) {
                        known = true;
                        const double gbps = qvsim::negotiatedGbps(d);
                        EXPECT_EQ(a.data[13] & 0x0F, qvsim::sasRateCode(gbps)) << "phy " << +phy;
                    }
                for (const Json& e : ctrl["enclosures"])
                    if (e.contains("ses") && qvsim::drivePortAddress(e["ses"]) == attached)
                        known = true;
                EXPECT_TRUE(known) << "phy " << +phy << " attached " << hex64(attached);
            }
        }
    }
}

// Each virtual drive's target answers as the volume the tool shows: its
// device identification page's NAA identifier is the "SCSI NAA Id" of the
// firmware's record and, behind "naa.", the name the host gives it; its
// serial number page the tool's; its capacity the volume's blocks; its
// caching page the current write cache; one logical unit, ready.
void DeviceOracle::checkVirtualDrives(vmk_MgmtUserHandle h, const Json& ctrl, const Json& shown)
{
    const Json list = shown.value("Virtual Drives", Json::array());
    ASSERT_EQ(list.size(), ctrl.value("virtualDrives", Json::array()).size());
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& vd = ctrl["virtualDrives"][i];
        const Json props = list[i].value("VD Properties", Json::object()), info = list[i].value("VD Info", Json::object());
        const uint16_t handle = qvsim::vdDevHandle(static_cast<uint32_t>(vd["targetId"].get<uint64_t>()));
        const std::string what = "virtual drive " + std::to_string(vd["targetId"].get<uint64_t>());
        SCOPED_TRACE(what);
        const std::string naa = str(props, "SCSI NAA Id");
        ASSERT_EQ(naa.size(), 32u) << props.dump();
        EXPECT_EQ(str(props, "OS Drive Name"), "naa." + naa);

        EXPECT_EQ(scsiTo(h, handle, {0x00, 0, 0, 0, 0, 0}, 0).scsiStatus, 0) << "TEST UNIT READY";
        Answer inq = scsiTo(h, handle, {0x12, 0, 0, 0, 96, 0}, 96);
        ASSERT_EQ(inq.scsiStatus, 0);
        const std::string std = decode("sg_inq", {"--inhex=@"}, hexText(inq.data), what + " INQUIRY");
        EXPECT_NE(std.find("Peripheral device type: disk"), std::string::npos) << std;
        Answer list0 = scsiTo(h, handle, {0x12, 1, 0x00, 0, 255, 0}, 255);
        ASSERT_EQ(list0.scsiStatus, 0);
        decode("sg_vpd", {"--inhex=@"}, hexText(list0.data), what + " VPD 0x00");
        EXPECT_EQ(Bytes(list0.data.begin() + 4, list0.data.end()), (Bytes{0x00, 0x80, 0x83}));
        Answer serial = scsiTo(h, handle, {0x12, 1, 0x80, 0, 255, 0}, 255);
        ASSERT_EQ(serial.scsiStatus, 0) << "VPD 0x80";
        decode("sg_vpd", {"--inhex=@"}, hexText(serial.data), what + " VPD 0x80");
        Answer id = scsiTo(h, handle, {0x12, 1, 0x83, 0, 255, 0}, 255);
        ASSERT_EQ(id.scsiStatus, 0) << "VPD 0x83";
        const std::string out = decode("sg_vpd", {"--inhex=@"}, hexText(id.data), what + " VPD 0x83");
        EXPECT_NE(out.find("designator type: NAA"), std::string::npos) << out;
        EXPECT_EQ(grab(out, "\\n\\s*0x([0-9a-f]{32})\\n"), naa) << out;

        const uint64_t blocks = vd["blocks"], blockSize = vd.value("blockSize", 512u);
        EXPECT_EQ(props.value("Number of Blocks", Json()), Json(blocks));
        Answer rc10 = scsiTo(h, handle, {0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 8);
        ASSERT_EQ(rc10.data.size(), 8u) << "READ CAPACITY (10)";
        EXPECT_EQ(wire::loadBe32(rc10.data.data()), std::min<uint64_t>(blocks - 1, 0xFFFFFFFFu));
        EXPECT_EQ(wire::loadBe32(rc10.data.data() + 4), blockSize);
        Answer rc16 = scsiTo(h, handle, {0x9E, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0}, 32);
        ASSERT_EQ(rc16.data.size(), 32u) << "READ CAPACITY (16)";
        EXPECT_EQ(wire::loadBe64(rc16.data.data()), blocks - 1);
        EXPECT_EQ(wire::loadBe32(rc16.data.data() + 8), blockSize);
        for (const Bytes& cdb : {Bytes{0x1A, 0, 0x08, 0, 255, 0}, Bytes{0x5A, 0x08, 0x3F, 0, 0, 0, 0, 0, 255, 0}}) {
            Answer m = scsiTo(h, handle, cdb, 255);
            ASSERT_EQ(m.scsiStatus, 0) << "MODE SENSE " << std::hex << +cdb[0];
            const bool ten = cdb[0] == 0x5A;
            const size_t length = ten ? wire::loadBe16(m.data.data()) + 2u : m.data[0] + 1u;
            EXPECT_EQ(length, m.data.size()) << "mode data length";
            const size_t at = (ten ? 8 : 4) + (ten ? wire::loadBe16(m.data.data() + 6) : m.data[3]);
            ASSERT_LT(at + 2, m.data.size());
            EXPECT_EQ(m.data[at] & 0x3F, 0x08) << "the caching page first";
            EXPECT_EQ((m.data[at + 2] & 0x04) != 0, str(info, "CurrentCache").find("WB") != std::string::npos)
                << "WCE against the current cache " << str(info, "CurrentCache");
        }
        Answer luns = scsiTo(h, handle, {0xA0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0}, 16);
        ASSERT_EQ(luns.scsiStatus, 0) << "REPORT LUNS";
        EXPECT_EQ(luns.data, (Bytes{0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})) << "LUN 0 alone";
    }
}

void DeviceOracle::checkSystem(const Json& state)
{
    writeState(state);
    // Every device answer first, through the driver channel; then the tool.
    std::vector<std::pair<uint32_t, const Json*>> ctrls;
    for (const Json& c : state["controllers"])
        ctrls.push_back({static_cast<uint32_t>(c["instance"].get<uint64_t>()), &c});
    std::map<uint32_t, Json> shown, volumes;
    for (const auto& c : ctrls) {
        const std::string cx = "/c" + std::to_string(c.first);
        shown[c.first] = tool({cx + "/eall/sall", "show", "all"});
        if (!c.second->value("virtualDrives", Json::array()).empty())
            volumes[c.first] = tool({cx + "/vall", "show", "all"});
    }
    for (const auto& c : ctrls) {
        SCOPED_TRACE("controller " + std::to_string(c.first));
        const Json& ctrl = *c.second;
        std::map<uint64_t, Json> details = detailsByPid(shown[c.first]);
        std::map<uint64_t, Json> encStatus;
        for (const Json& e : ctrl["enclosures"])
            if (e.contains("ses"))
                encStatus[e["index"]] = tool({"/c" + std::to_string(c.first) + "/e" +
                                                  std::to_string(e["deviceId"].get<uint64_t>()),
                                              "show", "status"});
        qvsim::simEndRun();
        const vmk_MgmtUserHandle h = simtest::connect(c.first);
        ASSERT_NE(h, 0u);
        for (const Json& d : ctrl["drives"]) {
            const uint64_t pid = d["pid"];
            if (!details.count(pid) || !details[pid].contains("Path Information")) {
                ADD_FAILURE() << "the tool shows no detail for drive " << pid;
                continue;
            }
            checkDrive(h, ctrl, d, details[pid]);
        }
        for (const Json& e : ctrl["enclosures"]) {
            if (!e.contains("ses"))
                continue;
            const Json st = encStatus[e["index"]];
            Json rows = Json::object();
            for (const auto& [k, v] : st.items())
                if (v.is_object())
                    for (const auto& [section, list] : v.items())
                        rows[section] = list;
            checkEnclosure(h, ctrl, e, rows);
        }
        checkExpanders(h, ctrl);
        if (volumes.count(c.first))
            checkVirtualDrives(h, ctrl, volumes[c.first]);
        qvsim::simEndRun();
    }
}

// The first value of `key` anywhere in a document, or null.
Json findKey(const Json& j, const std::string& key)
{
    if (j.is_object()) {
        if (j.contains(key))
            return j[key];
        for (const auto& [k, v] : j.items()) {
            const Json f = findKey(v, key);
            if (!f.is_null())
                return f;
        }
    } else if (j.is_array()) {
        for (const Json& v : j) {
            const Json f = findKey(v, key);
            if (!f.is_null())
                return f;
        }
    }
    return Json();
}

TEST_F(DeviceOracle, TheControllerAndEachDrivePortHaveAddressesOfTheirOwn)
{
    writeState(qvsim::buildDefaultSystem());
    const std::string ctrl = upper(findKey(tool({"/c0", "show", "all"}), "SAS Address").get<std::string>());
    EXPECT_EQ(ctrl, "0X5025156000000000");
    std::set<std::string> seen = {ctrl};
    for (const auto& [slot, d] : detailsByPid(tool({"/c0/eall/sall", "show", "all"}))) {
        SCOPED_TRACE(slot);
        for (const Json& p : d["Path Information"]) {
            const std::string a = upper(str(p, p.contains("SASAddress") ? "SASAddress" : "WWID"));
            EXPECT_TRUE(seen.insert(a).second) << a << " is already another port's";
            EXPECT_NE(str(p, "NegotiatedSpeed"), "Unknown");
        }
    }
    EXPECT_EQ(seen.size(), 13u);
}

TEST_F(DeviceOracle, SlotBitsFollowTheConfiguration)
{
    // Slot 5 holds the global spare; virtual drive 1 (RAID 5 on slots 2-4)
    // is degraded, virtual drive 0 (slots 0 and 1) offline.
    Json s = qvsim::buildDefaultSystem();
    s["controllers"][0]["virtualDrives"][1]["state"] = "degraded";
    s["controllers"][0]["virtualDrives"][0]["state"] = "offline";
    writeState(s);
    const vmk_MgmtUserHandle h = simtest::connect(0);
    ASSERT_NE(h, 0u);
    const uint32_t ses = s["controllers"][0]["enclosures"][0]["ses"]["pid"];
    const Answer config = scsi(h, ses, {0x1C, 0x01, 0x01, 0xFF, 0xFC, 0}, 0xFFFC);
    const Answer status = scsi(h, ses, {0x1C, 0x01, 0x02, 0xFF, 0xFC, 0}, 0xFFFC);
    qvsim::simEndRun();
    const std::string out = decode("sg_ses", {"--inhex=@", "--status", "--page=2"},
                                   hexText(config.data) + hexText(status.data), "slot bits");
    for (unsigned slot = 0; slot < 12; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        // The array device slots are the page's first type.
        const size_t at = out.find("Element " + std::to_string(slot) + " descriptor:");
        ASSERT_NE(at, std::string::npos) << out;
        const std::string block = out.substr(at, out.find("Element ", at + 8) - at);
        EXPECT_EQ(grab(block, "Hot spare=(\\d)"), slot == 5 ? "1" : "0");
        EXPECT_EQ(grab(block, "In crit array=(\\d)"), slot >= 2 && slot <= 4 ? "1" : "0");
        EXPECT_EQ(grab(block, "In failed array=(\\d)"), slot <= 1 ? "1" : "0");
    }
}

TEST_F(DeviceOracle, EveryAnswerOfTheFiveSystemsDecodesAsTheToolShowsIt)
{
    const std::vector<std::string> systems = {"default", "drives", "enclosures", "expanders", "hba-only"};
    for (const std::string& name : systems) {
        SCOPED_TRACE(name);
        Json s;
        if (name == "default") {
            s = qvsim::buildDefaultSystem();
            Json& drives = s["controllers"][0]["drives"];
            drives[3]["emulatedRatio"] = 3;  // 512-byte blocks on 4 KiB sectors, on each personality
            s["controllers"][1]["drives"][1]["emulatedRatio"] = 3;
            // Error counts on a drive of each protocol.
            drives[3]["errors"] = {{"media", 5}, {"other", 2}, {"predictiveFailure", 1}, {"shieldCounter", 0}};
            drives[7]["errors"] = {{"media", 3}, {"other", 1}, {"predictiveFailure", 0}, {"shieldCounter", 0}};
            drives[10]["errors"] = {{"media", 4}, {"other", 0}, {"predictiveFailure", 1}, {"shieldCounter", 0}};
            // Temperatures below 0 and over the trip on a drive of each
            // protocol; a self-test log on a SATA drive.
            drives[1]["temperatureC"] = -5;
            drives[2]["temperatureC"] = 71;
            drives[8]["temperatureC"] = 71;
            drives[9]["temperatureC"] = -5;
            drives[11]["temperatureC"] = 71;
            drives[8]["selfTestLog"] = Json::array({{{"code", 2}, {"result", 0}, {"hours", 1200}},
                                                    {{"code", 1}, {"result", 0}, {"hours", 1100}}});
            // And on a SAS drive: a completed test, and one that failed in
            // its second segment.
            drives[0]["selfTestLog"] = Json::array({{{"code", 1}, {"result", 0}, {"hours", 1300}},
                                                    {{"code", 2}, {"result", 7}, {"segment", 2}, {"hours", 1250}}});
        } else {
            ASSERT_TRUE(qvsim::buildFixture(name, &s));
        }
        checkSystem(s);
    }
    RecordProperty("answers", static_cast<int>(answers_));
    RecordProperty("decoded", static_cast<int>(decoded_));
    EXPECT_GT(decoded_, 100u) << "answers decoded";
    EXPECT_GT(hostNames_, 0u) << "drives the host names";
    EXPECT_GT(ataInformation_, 0u) << "SATA drives' ATA information pages";
    EXPECT_GT(modePages_, 0u) << "SAS drives' protocol mode pages";
    EXPECT_GT(warnings_, 0u) << "temperature warnings of page 0x2F";
    EXPECT_GT(nvmeWarnings_, 0u) << "NVMe temperature warnings";
    EXPECT_GT(extendedSelfTests_, 0u) << "SATA extended self-test log entries";
    EXPECT_GT(sasSelfTests_, 0u) << "SAS self-test log entries";
    EXPECT_GT(sesSense_, 0u) << "SES devices' REQUEST SENSE";
}

// A failed, an offline and a missing drive in the enclosure: the slots read
// as the drives' conditions, and the missing drives (one SAS, one SATA)
// are gone from the link: no command reaches them, no expander phy names
// them, their slots are empty.
TEST_F(DeviceOracle, FailedOfflineAndMissingDrivesAsTheWireShowsThem)
{
    Json s;
    ASSERT_TRUE(qvsim::buildFixture("expanders", &s));
    Json& ctrl = s["controllers"][0];
    ctrl["drives"][0]["state"] = "failed";
    ctrl["drives"][1]["state"] = "offline";
    ctrl["drives"][2]["state"] = "missing";
    ctrl["drives"][6]["state"] = "missing";
    writeState(s);
    const vmk_MgmtUserHandle h = simtest::connect(0);
    ASSERT_NE(h, 0u);
    for (uint32_t pid : {2u, 6u}) {
        SCOPED_TRACE("drive " + std::to_string(pid));
        const Answer inq = scsi(h, pid, {0x12, 0, 0, 0, 96, 0}, 96);
        EXPECT_EQ(inq.iocStatus, MPI3_IOCSTATUS_SCSI_DEVICE_NOT_THERE) << "INQUIRY";
        EXPECT_TRUE(inq.data.empty());
        const Answer id = scsi(h, pid, {0x85, 0x08, 0x0E, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xEC, 0}, 512);
        EXPECT_EQ(id.iocStatus, MPI3_IOCSTATUS_SCSI_DEVICE_NOT_THERE) << "IDENTIFY";
    }
    EXPECT_EQ(scsi(h, 3, {0x12, 0, 0, 0, 96, 0}, 96).iocStatus, 0) << "a drive on the link answers";
    // No expander phy attaches the missing drives; the others' are found.
    std::set<uint64_t> attached;
    for (const Json& x : ctrl["topology"]["expanders"]) {
        const uint64_t sas = std::stoull(x["sasAddress"].get<std::string>(), nullptr, 16);
        for (uint8_t phy = 0; phy < x.value("phys", 24u); ++phy) {
            Answer a = smp(h, sas, {0x40, 0x10, 0x00, 0x00, 0, 0, 0, 0, 0, phy, 0, 0}, 120);
            ASSERT_EQ(a.data.size(), 120u);
            if ((a.data[12] >> 4 & 7) == 1)
                attached.insert(wire::loadBe64(a.data.data() + 24));
        }
    }
    for (uint32_t pid : {0u, 1u, 2u, 3u, 6u, 7u})
        EXPECT_EQ(attached.count(qvsim::drivePortAddress(ctrl["drives"][pid])), pid == 2 || pid == 6 ? 0u : 1u)
            << "drive " << pid << " on an expander phy";
    // The slots, decoded with the configuration page.
    const uint32_t ses = ctrl["enclosures"][0]["ses"]["pid"];
    const Answer config = scsi(h, ses, {0x1C, 0x01, 0x01, 0xFF, 0xFC, 0}, 0xFFFC);
    const Answer status = scsi(h, ses, {0x1C, 0x01, 0x02, 0xFF, 0xFC, 0}, 0xFFFC);
    const Answer aes = scsi(h, ses, {0x1C, 0x01, 0x0A, 0xFF, 0xFC, 0}, 0xFFFC);
    qvsim::simEndRun();
    const std::string out = decode("sg_ses", {"--inhex=@", "--status", "--all"},
                                   hexText(config.data) + hexText(status.data) + hexText(aes.data), "slots");
    const std::vector<ElementText> slots = elementBlocks(out, {"Array device slot"}, typeHeadersOf(config.data));
    ASSERT_GE(slots.size(), 8u) << out;
    const struct {
        unsigned slot;
        const char* status;
        const char* sensed;
        const char* requested;
        const char* phys;
    } expected[] = {
        {0, "Critical", "1", "1", "1"}, {1, "Noncritical", "0", "1", "1"}, {2, "Not installed", "0", "0", "0"},
        {3, "OK", "0", "0", "1"},       {6, "Not installed", "0", "0", "0"}, {7, "OK", "0", "0", "1"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE("slot " + std::to_string(e.slot));
        const std::string& block = slots[e.slot].text;
        EXPECT_EQ(grab(block, "status: ([A-Za-z ]+)"), e.status) << block;
        EXPECT_EQ(grab(block, "Fault sensed=(\\d)"), e.sensed) << block;
        EXPECT_EQ(grab(block, "Fault (?:reqstd|requested)=(\\d)"), e.requested) << block;
        EXPECT_EQ(grab(block, "number of phys: (\\d+)"), e.phys) << block;
    }
}

} // namespace
