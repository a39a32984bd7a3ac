// The SPDM certificate-slot commands end to end: slot checks before and
// against the firmware's counts, the confirmation of an invalidation, the
// subject file's first line, requests and chains written and read as raw
// bytes, the import size limit, the firmware's refusal of what is not a
// DER certificate chain, and a firmware refusal.
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cstring>

#include "maint_e2e.h"

namespace {

using namespace maint_e2e;

// One certificate for `name`, issued by `issuer` (itself when null) and
// signed with `signer`; its DER bytes, empty on failure.
std::string derCertificate(const char* name, EVP_PKEY* key, const char* issuer, EVP_PKEY* signer)
{
    // Stays empty on each failure path, so callers test for emptiness instead of a separate
    // status.
    std::string out;
    X509* x = X509_new();
    if (!x)
        return out;
    // The version field counts from zero, so 2 means X.509 v3.
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
    X509_gmtime_adj(X509_getm_notBefore(x), 0);
    // Valid from now for 86400 seconds, one day: the certificate is made anew in each run, so it
    // cannot expire in the source tree.
    X509_gmtime_adj(X509_getm_notAfter(x), 86400L);
    X509_set_pubkey(x, key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(x), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(name), -1, -1, 0);
    X509_NAME_add_entry_by_txt(X509_get_issuer_name(x), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(issuer ? issuer : name), -1, -1, 0);
    // The digest must be null for an Ed25519 key, which hashes as part of its own signing; naming
    // one makes the call fail. Success returns the signature's size, so anything above zero is
    // good.
    if (X509_sign(x, signer, nullptr) > 0) {
        // A null pointer makes i2d_X509 allocate the buffer itself, which is then ours to free; if
        // encoding fails it stays null, and OPENSSL_free accepts that.
        unsigned char* der = nullptr;
        const int n = i2d_X509(x, &der);
        if (n > 0)
            out.assign(reinterpret_cast<const char*>(der), static_cast<size_t>(n));
        OPENSSL_free(der);
    }
    X509_free(x);
    return out;
}

// A two-certificate chain made for the test (a made-up root, then the
// controller's certificate it issued), DER back to back.
std::string certificateChain()
{
    EVP_PKEY* root = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    EVP_PKEY* leaf = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    std::string chain;
    if (root && leaf) {
        // The root signs itself. The second certificate carries the leaf's public key but is
        // signed with the root's private key, and its issuer name must equal the root's subject
        // for the two to link up.
        const std::string a = derCertificate("QV Test Root", root, nullptr, root);
        const std::string b = derCertificate("QV Test QRX-R16", leaf, "QV Test Root", root);
        // Both or nothing: half a chain would still be a well-formed certificate and could let a
        // test pass for the wrong reason.
        if (!a.empty() && !b.empty())
            chain = a + b;
    }
    EVP_PKEY_free(root);
    EVP_PKEY_free(leaf);
    return chain;
}

const char* const kInvalidCertificate = "The requested operation cannot be performed because the controller "
                                        "firmware validation has failed due to an invalid certificate.";

class SpdmSlots : public MaintE2E {
protected:
    // A chain limit small enough for test files.
    void limitChains(int bytes)
    {
        // A failing ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(sim({"set", "--new", "c0/platformSecurity",
                         "{\"maxCertChainLengthInBytes\": " + std::to_string(bytes) + "}"}));
    }
    static std::string bytes(size_t n, char seed)
    {
        // Repeatable filler: the sum is cut to one byte, so it wraps at 256. Seed 'r' (114) gives
        // 114, 121, 128 and so on, and no value repeats within 256 bytes because 7 and 256 share
        // no factor.
        std::string s;
        for (size_t i = 0; i < n; ++i)
            s.push_back(static_cast<char>(seed + i * 7));
        return s;
    }
    // As the model lists it; without a list the first slot of each group
    // is in use.
    bool slotInUse(int group, int slot)
    {
        // Fetched on each call, so a test can ask before and after a command and see the change.
        const Json ctrl = model();
        // With no list, (0,0) and (1,0) count as used and (1,3) as empty.
        if (!ctrl.contains("platformSecurity") || !ctrl["platformSecurity"].contains("slotsInUse"))
            return slot == 0;
        const Json& used = ctrl["platformSecurity"]["slotsInUse"];
        // Each entry is a [group, slot] pair and must match in that order.
        return std::find(used.begin(), used.end(), Json::array({group, slot})) != used.end();
    }
};

TEST_F(SpdmSlots, SlotNumbersCheckedBeforeAndAgainstTheFirmware)
{
    struct Case {
        Words options;
        const char* text;
        bool reachesFirmware;
    };
    // 256 does not fit in a byte and is refused with nothing sent. Values up to 255 pass that
    // check and are then compared with the firmware's counts. Group 2 with slot 8 is wrong in both
    // numbers and must report the group, which shows the group is checked first.
    const Case cases[] = {
        {{"slotgroup=256", "slot=1"}, "Invalid Slotgroup", false},
        {{"slotgroup=0", "slot=256"}, "Invalid Slot", false},
        {{"slotgroup=2", "slot=1"}, "Invalid Slotgroup", true},
        {{"slotgroup=2", "slot=8"}, "Invalid Slotgroup", true},
        {{"slotgroup=255", "slot=0"}, "Invalid Slotgroup", true},
        {{"slotgroup=1", "slot=8"}, "Invalid Slot", true},
    };
    for (const Case& k : cases) {
        Words words = {"/c0", "get", "security", "spdm"};
        words.insert(words.end(), k.options.begin(), k.options.end());
        words.push_back("file=chain.der");
        RunResult r;
        const Json c = qvJson(words, &r);
        EXPECT_EQ(r.exitCode, 255) << k.options[0] << " " << k.options[1];
        EXPECT_EQ(description(c), k.text) << k.options[0] << " " << k.options[1];
        // The expected count is 1 in each later round too, not a growing total: it covers the
        // latest command alone.
        EXPECT_EQ(fwCount("0x01060100"), k.reachesFirmware ? 1 : 0) << k.options[0];
        // This is the request that reads a chain; a bad slot number must stop the command before
        // it, even when the counts were asked for.
        EXPECT_EQ(fwCount("0x01060400"), 0);
        EXPECT_FALSE(e2e::fileExists(dir().file("chain.der")));
    }
    // The last slot of the last group passes; it is empty, so the firmware
    // refuses the read and no file is made.
    RunResult r;
    const Json c = qvJson({"/c0", "get", "security", "spdm", "slotgroup=1", "slot=7", "file=chain.der"}, &r);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(fwCount("0x01060400"), 1);
    EXPECT_NE(description(c), "Get Certificate Chain");
    EXPECT_FALSE(e2e::fileExists(dir().file("chain.der")));
}

TEST_F(SpdmSlots, InvalidationNeedsForce)
{
    // Without this precondition the final check, that the slot is no longer in use, would prove
    // nothing.
    ASSERT_TRUE(slotInUse(0, 0));
    RunResult r;
    Json c = qvJson({"/c0", "set", "security", "spdm", "slotgroup=0", "slot=0", "invalidate"}, &r);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(description(c),
              "This is a destructive command and invalidates the slot. Please use 'force' option to confirm.");
    // The confirmation is demanded before anything is sent, so the slot keeps its chain.
    EXPECT_EQ(fwCount("0x01060500"), 0);
    EXPECT_TRUE(slotInUse(0, 0));

    c = qvJson({"/c0", "set", "security", "spdm", "slotgroup=0", "slot=0", "invalidate", "force"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(c), "Invalidate Slot Certificate Chain");
    const std::vector<std::string> sent = fwRequests("0x01060500");
    ASSERT_EQ(sent.size(), 1u);
    // Mailbox bytes 0-2: group, slot, the invalidate flag; no data block.
    EXPECT_EQ(sent[0].rfind("c0 fw 0x01060500 mbox 000001", 0), 0u) << sent[0];
    EXPECT_EQ(sent[0].substr(sent[0].size() - 8), " bufs -0") << sent[0];
    EXPECT_FALSE(slotInUse(0, 0));
}

TEST_F(SpdmSlots, ExportSendsTheSubjectsFirstLineTrimmed)
{
    struct Case {
        const char* file;
        const char* subject;
    };
    // The cases cover blanks and a carriage return before the line end, a file with no line end, a
    // leading tab with an inner space that must survive, and an empty file, which is accepted as
    // an empty subject.
    const Case cases[] = {
        {"  CN=abc \r\nmore lines\n", "CN=abc"}, {"CN=abc", "CN=abc"}, {"\tCN=a b\n", "CN=a b"}, {"", ""}};
    for (const Case& k : cases) {
        e2e::writeFile(dir().file("subject.txt"), k.file);
        RunResult r;
        const Json c = qvJson({"/c0", "export", "security", "spdm", "slotgroup=0", "slot=1", "subject=subject.txt",
                               "file=request.der"},
                              &r);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_EQ(description(c), "Export Certificate Signing Request");
        const std::vector<std::string> sent = fwRequests("0x01060200");
        ASSERT_EQ(sent.size(), 1u);
        // The subject block: its length, 8 header bytes and 4 spare bytes.
        const std::string block = ",W" + std::to_string(std::strlen(k.subject) + 12) + ",";
        // "CN=abc" has 6 characters, so the block is ",W18,"; the empty subject still sends
        // ",W12,". The commas on both sides keep W18 from matching inside a longer number such as
        // W180.
        EXPECT_NE(sent[0].find(block), std::string::npos) << sent[0];
        // The key is group and slot joined by a colon, here the slotgroup=0 and slot=1 of the
        // command.
        EXPECT_EQ(model("c0/platformSecurity")["csrSubjects"]["0:1"], k.subject);
        // The file holds exactly the request's bytes (its DER length says how many).
        const std::string der = e2e::readFile(dir().file("request.der"));
        // The next line reads bytes 2 and 3, so a shorter file must end the test here.
        ASSERT_GE(der.size(), 4u);
        // Four header bytes come first: tag, length form, then a two-byte length, high byte first.
        // Bytes 0x01 0x2C mean 300 bytes of content and a 304-byte file. The unsigned casts
        // matter, since a signed char of 0x80 or more would turn negative and spoil the sum.
        EXPECT_EQ(der.size(), 4u + ((static_cast<unsigned char>(der[2]) << 8) | static_cast<unsigned char>(der[3])));
        EXPECT_NE(der.find(k.subject), std::string::npos);
    }
}

TEST_F(SpdmSlots, ExportAndSubjectFileFailures)
{
    e2e::writeFile(dir().file("subject.txt"), "CN=abc\n");
    RunResult r;
    Json c = qvJson({"/c0", "export", "security", "spdm", "slotgroup=0", "slot=1", "subject=subject.txt",
                     "file=missing/request.der"},
                    &r);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(description(c), "Cannot open file to write CSR data. The folder of the file does not exist.");
    EXPECT_EQ(fwCount("0x01060200"), 1) << "the request is made before the file is created";

    c = qvJson({"/c0", "export", "security", "spdm", "slotgroup=0", "slot=1", "subject=none.txt", "file=r.der"}, &r);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(description(c), "Subject file not found");
    // The subject file is read before the request is built, so a missing one sends nothing.
    EXPECT_EQ(fwCount("0x01060200"), 0);

    // A refused request leaves an existing file of the name as it was.
    e2e::writeFile(dir().file("r.der"), "keep");
    // Added only now, so that the first export above still succeeds in the firmware and fails on
    // its folder alone.
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x01060200", "--fw-status", "4"}));
    c = qvJson({"/c0", "export", "security", "spdm", "slotgroup=0", "slot=1", "subject=subject.txt", "file=r.der"},
               &r);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(description(c), "Export Certificate Signing Request");
    EXPECT_EQ(e2e::readFile(dir().file("r.der")), "keep");
}

TEST_F(SpdmSlots, ImportUpToTheLimitThenReadBack)
{
    const std::string chain = certificateChain();
    ASSERT_FALSE(chain.empty());
    // The limit is set to the chain's exact size: this chain must pass and the same chain with one
    // byte more must not.
    const int limit = static_cast<int>(chain.size());
    limitChains(limit);
    e2e::writeFile(dir().file("over.der"), chain + "x");
    RunResult r;
    Json c = qvJson({"/c0", "import", "security", "spdm", "slotgroup=1", "slot=3", "file=over.der"}, &r);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(description(c), "File size is more than " + std::to_string(limit) + " bytes");
    // The size is checked by the tool itself, before any import request.
    EXPECT_EQ(fwCount("0x01060300"), 0);

    c = qvJson({"/c0", "import", "security", "spdm", "slotgroup=1", "slot=3", "file=none.der"}, &r);
    EXPECT_EQ(description(c), "Failed to open the file");

    e2e::writeFile(dir().file("chain.der"), chain);
    c = qvJson({"/c0", "import", "security", "spdm", "slotgroup=1", "slot=3", "file=chain.der"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(status(c), "Success");
    EXPECT_EQ(description(c), "Import Certificate Chain");
    const std::vector<std::string> sent = fwRequests("0x01060300");
    ASSERT_EQ(sent.size(), 1u);
    // The block is the file plus 12 bytes, as with the subject: a 600-byte chain would show as
    // W612.
    EXPECT_NE(sent[0].find("bufs -0,W" + std::to_string(limit + 12)), std::string::npos) << sent[0];
    EXPECT_TRUE(slotInUse(1, 3));

    c = qvJson({"/c0", "get", "security", "spdm", "slotgroup=1", "slot=3", "file=back.der"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(description(c), "Get Certificate Chain");
    // Comparing every byte also shows that the 12 extra bytes of the request do not end up in the
    // stored chain.
    EXPECT_EQ(e2e::readFile(dir().file("back.der")), chain);
}

// The tool sends the file as it is; the firmware refuses whatever is not one
// or more whole DER certificates, and the command fails with its reason.
TEST_F(SpdmSlots, FirmwareRefusesWhatIsNotACertificateChain)
{
    const std::string chain = certificateChain();
    // Guarantees that the subtraction of 17 below cannot wrap around.
    ASSERT_GT(chain.size(), 40u);
    struct Case {
        const char* name;
        std::string bytes;
        const char* sent;  // the block the import carries
    };
    // The fixed sizes give 0 + 12 and 200 + 12; the others depend on the chain and are left null.
    // Cutting 17 bytes lands in the last certificate's 64-byte signature, so a whole first
    // certificate does not save the file. The zero bytes need the counted constructor, as a
    // literal would end at its first zero.
    const Case cases[] = {
        {"empty", "", "W12"},
        {"random", bytes(200, 'r'), "W212"},
        {"truncated", chain.substr(0, chain.size() - 17), nullptr},
        {"trailing", chain + std::string(3, '\0'), nullptr},
    };
    for (const Case& k : cases) {
        const std::string file = std::string(k.name) + ".der";
        e2e::writeFile(dir().file(file), k.bytes);
        RunResult r;
        const Json c = qvJson({"/c0", "import", "security", "spdm", "slotgroup=1", "slot=4", "file=" + file}, &r);
        // Refusals by the tool itself exit with 255 in these tests; this one comes from the
        // firmware and has a different code.
        EXPECT_EQ(r.exitCode, 137) << k.name << r.out;
        EXPECT_EQ(status(c), "Failure") << k.name;
        EXPECT_EQ(description(c), kInvalidCertificate) << k.name;
        const std::vector<std::string> sent = fwRequests("0x01060300");
        // One request even for the empty file, which the tool does not filter out.
        ASSERT_EQ(sent.size(), 1u) << k.name;
        if (k.sent) {
            EXPECT_NE(sent[0].find(std::string("bufs -0,") + k.sent), std::string::npos) << sent[0];
        }
        // All cases share this slot, so each refusal must leave it empty for the next one to mean
        // anything.
        EXPECT_FALSE(slotInUse(1, 4)) << k.name;
    }
}

TEST_F(SpdmSlots, FirmwareRefusalShowsItsDescription)
{
    // A well-formed chain, so that the refusal can come only from the fault set up below.
    e2e::writeFile(dir().file("chain.der"), certificateChain());
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x01060300", "--fw-status", "4"}));
    RunResult r;
    const Json c = qvJson({"/c0", "import", "security", "spdm", "slotgroup=0", "slot=2", "file=chain.der"}, &r);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(status(c), "Failure");
    EXPECT_NE(description(c), "Import Certificate Chain");
    EXPECT_NE(description(c).find("firmware error"), std::string::npos) << description(c);
    EXPECT_FALSE(slotInUse(0, 2));
}

TEST_F(SpdmSlots, ShowsAndRefusals)
{
    RunResult r;
    Json c = qvJson({"/c0", "show", "security", "spdm"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // Agrees with the slot checks above, where 7 is the last slot accepted and 8 is refused.
    EXPECT_EQ(c["Response Data"]["Security Protocol Details"]["Slot Count"], 8);

    c = qvJson({"/c0", "show", "security", "spdm", "slotgroup=1", "slot=0"}, &r);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // Must hold before element 0 is looked at.
    ASSERT_EQ(c["Response Data"]["Slot Status Details"].size(), 1u);
    // The first slot of group 1 is filled from the start, the same default that slotInUse falls
    // back on.
    EXPECT_EQ(c["Response Data"]["Slot Status Details"][0]["Is Empty"], "No");

    // The HBA has no platform security.
    r = qv({"/c1", "show", "security", "spdm", "J"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("Platform security is not supported"), std::string::npos) << r.out;
}

} // namespace
