// The security key commands end to end: creating, showing, rekeying and
// deleting the lock key against the simulated controller, the checks that
// refuse a command before anything is sent, key files, reset-needed answers,
// and that no key, pass phrase or key id reaches the debug log, the trace or
// (keys and pass phrases) the simulator's state.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "e2e_json_cmd.h"

namespace {

using e2e::RunResult;
using Json = nlohmann::json;
// Runs the quorvex2 program on security commands and judges each run from several sides: the JSON
// reply, the exit code, the opcodes in the simulator's statistics and the lock key in its state.
// The simulated controller keeps its state between the commands of a test, so most steps build on
// the key left by the step before, and "init" is what gives a fresh controller. Capabilities and
// firmware answers are changed through the simulator before the command that should meet them.
typedef std::vector<std::string> Words;

// The readers look at what the simulator recorded and not at what the program reported, so a test
// can tell a refusal by the program's own checks from one by the firmware.
class SecurityKey : public e2e::JsonCommandTest {
protected:
    // Key commands (opcodes 0x0109xxxx) the last qvJson run sent.
    int keyCommandsSent() const
    {
        const std::string stats = e2e::readFile(statsFile());
        // Counts opcode entries, which look like "0x01090100":{"count":1, and not single sends: a
        // repeated opcode may raise the count inside one entry. The tests therefore compare the
        // result only with 0.
        int n = 0;
        for (size_t p = stats.find("\"0x0109"); p != std::string::npos; p = stats.find("\"0x0109", p + 1))
            ++n;
        return n;
    }

    Json lockKey() const
    {
        RunResult r = e2e::run(e2e::qvsimPath(), {"show", "c0/lockKey"}, baseEnv(), dir().path());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // With exceptions turned off, output that is not JSON gives a discarded value instead of a
        // parse exception.
        return Json::parse(r.out, nullptr, false);
    }

    // The returned path goes behind "file=" in a command. A name used twice in one test means the
    // same path, so files needed at the same time must have different names.
    std::string keyFile(const std::string& name, const std::string& text) const
    {
        const std::string path = dir().file(name);
        e2e::writeFile(path, text);
        return path;
    }
};

Json opRow(const std::string& op, const std::string& result)
{
    // Rows are compared as whole JSON objects: the order of the members does not matter, but an
    // additional or missing member fails the test.
    return Json{{"Operation", op}, {"Result", result}};
}

// A status of -1 is written as 255 (the writer prints negative numbers so).
Json failRow(const std::string& op, const std::string& msg, const std::string& type = "CLI", int code = 255)
{
    // The defaults describe a refusal by the program's own checks. For a failed controller command
    // the caller passes "DCMD" and the status number instead, as with 34 in ResetNeededAnswers.
    return Json{{"Operation", op}, {"Result", "Failure"}, {"ErrType", type}, {"ErrCd", code}, {"ErrMsg", msg}};
}

TEST_F(SecurityKey, CreateShowAndDeleteTheLockKey)
{
    RunResult r;
    Json c = qvJson({"/c0", "set", "security", "securitykey=Abcdef1+", "keyid=k1"}, &r);
    EXPECT_EQ(c["Response Data"]["Security Operation"], Json::array({opRow("Set Security", "Success")})) << r.out;
    EXPECT_EQ(c["Command Status"]["Status"], "Success");
    EXPECT_EQ(r.exitCode, 0);
    // The reply alone would not prove that the controller was asked; this entry shows that the
    // create command was sent.
    EXPECT_NE(e2e::readFile(statsFile()).find("\"0x01090100\":{\"count\":1"), std::string::npos);

    Json k = lockKey();
    // The binding tells what holds the key: 0 for no key, 1 for the controller, 2 for a pass
    // phrase and 3 for external key management, as the steps in this and the next tests show.
    EXPECT_EQ(k["binding"], 1);
    EXPECT_EQ(k["keyId"], "k1");
    // The state keeps the key id as readable text but the key only as a digest, so the key itself
    // must not be found in the state file.
    EXPECT_TRUE(k.contains("keyDigest"));
    EXPECT_EQ(e2e::readFile(simState()).find("Abcdef1+"), std::string::npos);

    c = qvJson({"/c0", "show", "security", "keyid"}, &r);
    EXPECT_EQ(c["Response Data"]["Security Operation"], Json::array({{{"Prop", "KeyID"}, {"Description", "k1"}}}));
    EXPECT_EQ(r.exitCode, 0);

    // A second key is refused by the firmware: one failure row, its status.
    c = qvJson({"/c0", "set", "security", "securitykey=Bcdefg2+"}, &r);
    // The size is asserted before the row is read, because indexing past the end of a non-const
    // JSON array would add a null element and hide that the row is missing.
    ASSERT_EQ(c["Command Status"]["Detailed Status"].size(), 1u) << r.out;
    EXPECT_EQ(c["Command Status"]["Detailed Status"][0]["Operation"], "Set Security");
    EXPECT_EQ(c["Command Status"]["Status"], "Failure");
    EXPECT_NE(r.exitCode, 0);

    c = qvJson({"/c0", "delete", "security", "securitykey"}, &r);
    EXPECT_EQ(c["Response Data"]["Security Operation"], Json::array({opRow("Delete security key", "Success")}));
    EXPECT_EQ(r.exitCode, 0);
    // Comparing the whole object also proves that the key id and the digest went away with the
    // key.
    EXPECT_EQ(lockKey(), (Json{{"binding", 0}}));
}

TEST_F(SecurityKey, RekeyChecksTheOldKeyAndTheSameKeyByBinding)
{
    RunResult r;
    // Bound to the controller, the same key again is refused before sending.
    qvJson({"/c0", "set", "security", "securitykey=Abcdef1+"});
    Json c = qvJson({"/c0", "set", "security", "rekey", "oldsecuritykey=Abcdef1+", "securitykey=Abcdef1+"}, &r);
    // The program can compare the two keys itself because both are on the command line. With
    // binding 1 a rekey to the same key would change nothing, so it stops with its own row and
    // exit code 255.
    EXPECT_EQ(c["Command Status"]["Detailed Status"],
              Json::array({failRow("Set Security", "Existing and new security keys are same")}));
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(keyCommandsSent(), 0);

    // A wrong old key is the firmware's refusal; the right one changes it.
    c = qvJson({"/c0", "set", "security", "rekey", "oldsecuritykey=Wrong12+", "securitykey=Bcdefg2+"}, &r);
    // The old key is wrong but differs from the new one, so the program's comparison lets it
    // through and the answer comes from the controller.
    EXPECT_EQ(c["Command Status"]["Status"], "Failure") << r.out;
    EXPECT_NE(r.exitCode, 0);
    c = qvJson({"/c0", "set", "security", "rekey", "oldsecuritykey=Abcdef1+", "securitykey=Bcdefg2+",
                "passphrase=Pass-wd9"},
               &r);
    EXPECT_EQ(c["Response Data"]["Security Operation"], Json::array({opRow("Set Security", "Success")})) << r.out;
    // Adding a pass phrase to the rekey moved the binding from 1 to 2, which the next step depends
    // on.
    EXPECT_EQ(lockKey()["binding"], 2);

    // Bound to a pass phrase, the same key with a new pass phrase is taken.
    c = qvJson({"/c0", "set", "security", "rekey", "oldsecuritykey=Bcdefg2+", "securitykey=Bcdefg2+",
                "passphrase=Pass-wd8"},
               &r);
    EXPECT_EQ(c["Response Data"]["Security Operation"], Json::array({opRow("Set Security", "Success")})) << r.out;
    EXPECT_EQ(r.exitCode, 0);
}

TEST_F(SecurityKey, ExternalKeyManagementAndTheSwitches)
{
    // The steps form a chain and must stay in this order, with no "init" between them. The binding
    // goes from none to 3, stays 3, goes to 1 with a local key and back to 3. The third step names
    // no old key, as it leaves external management; the fourth leaves a local key and names it.
    struct Step {
        Words words;
        int binding;
    } steps[] = {
        {{"/c0", "set", "security", "useekms"}, 3},
        {{"/c0", "set", "security", "rekey", "useekms"}, 3},
        {{"/c0", "set", "security", "rekey", "securitykey=Abcdef1+"}, 1},
        {{"/c0", "set", "security", "rekey", "useekms", "oldsecuritykey=Abcdef1+"}, 3},
    };
    for (const Step& s : steps) {
        RunResult r;
        Json c = qvJson(s.words, &r);
        EXPECT_EQ(c["Response Data"]["Security Operation"], Json::array({opRow("Set Security", "Success")}))
            << s.words[3] << r.out;
        EXPECT_EQ(r.exitCode, 0);
        // Each reply carries the same "Set Security" success, so only the binding tells which kind
        // of change took place.
        EXPECT_EQ(lockKey()["binding"], s.binding) << s.words[3];
    }
}

TEST_F(SecurityKey, PassphraseAloneIsSetPassphrase)
{
    RunResult r;
    // A lock key has to exist first, since the next command gives a pass phrase and no key.
    qvJson({"/c0", "set", "security", "securitykey=Abcdef1+"});
    Json c = qvJson({"/c0", "set", "security", "passphrase=Pass-wd9"}, &r);
    EXPECT_EQ(c["Response Data"]["Security Operation"], Json::array({opRow("Set Passphrase", "Success")})) << r.out;
    // Without a key the program picks another opcode, 0x01090500 in place of the 0x01090100 that
    // creates a key, and names the operation "Set Passphrase".
    EXPECT_NE(e2e::readFile(statsFile()).find("\"0x01090500\""), std::string::npos);
    EXPECT_TRUE(lockKey().contains("passPhraseDigest"));
    // A wrong pass phrase afterwards is refused by the firmware.
    c = qvJson({"/c0", "set", "security", "passphrase=Other-9x"}, &r);
    ASSERT_EQ(c["Command Status"]["Detailed Status"].size(), 1u) << r.out;
    EXPECT_EQ(c["Command Status"]["Detailed Status"][0]["Operation"], "Set Passphrase");
    EXPECT_NE(r.exitCode, 0);
}

// Every refusal: one row in "Detailed Status", nothing sent, exit 255.
TEST_F(SecurityKey, ChecksRefuseBeforeAnythingIsSent)
{
    // 40 letters, a tab and "B+" make 43 characters: over the limit of 32, with a control byte and
    // without a digit, so all three key checks fail at once.
    const std::string tabKey = std::string(40, 'a') + "\tB+";
    // Controller c1 stands for one without drive security, while the setup commands take single
    // capabilities away from c0. The rows about switching between local and external keys run with
    // no key present, which shows that the capability is checked before the controller is asked
    // about its key.
    struct Case {
        const char* what;
        std::vector<Words> setup;  // qvsim commands
        Words words;               // quorvex2 words; "@tab" names a key file with tabKey
        std::string op;
        std::string msg;
    } cases[] = {
        {"short key", {}, {"/c0", "set", "security", "securitykey=Abc1+Ef"}, "Set Security",
         "Security key strength is weak."},
        {"blank in place of the special character", {}, {"/c0", "set", "security", "file=@blank"},
         "Set Security", "Security key strength is weak."},
        {"long key with a tab and no digit",
         {{"set", "c0/capabilityProfile/supportNonPrintableLKM.lockKey", "0", "--new"}},
         {"/c0", "set", "security", "file=@tab"}, "Set Security",
         "Maximum security key length is 32.Invalid characters present in the security key.Security key strength "
         "is weak."},
        {"pass phrase without boot pass phrase support",
         {{"set", "c0/capabilityProfile/maxSecretKeyLength", "0", "--new"}},
         {"/c0", "set", "security", "passphrase=Pass-wd9"}, "Set Passphrase",
         "Controller does not support boot time passphrase."},
        {"weak pass phrase with a key", {}, {"/c0", "set", "security", "securitykey=Abcdef1+", "passphrase=password"},
         "Set Security", "Passphrase strength is weak."},
        {"long key id", {}, {"/c0", "set", "security", "securitykey=Abcdef1+", "keyid=" + std::string(256, 'k')},
         "Set Security", "Maximum keyid length is 255."},
        {"no drive security", {}, {"/c1", "set", "security", "securitykey=Abcdef1+"}, "Set Security",
         "Security is not enabled on Controller"},
        {"no LKM", {{"set", "c0/capabilityProfile/supportLKM", "0"}},
         {"/c0", "set", "security", "securitykey=Abcdef1+"}, "Set Security", "Controller does not support LKM."},
        {"no EKM", {{"set", "c0/capabilityProfile/supportEKM", "0"}}, {"/c0", "set", "security", "useekms"},
         "Set Security", "Controller does not support EKM."},
        {"no EKM to LKM", {{"set", "c0/capabilityProfile/supportEKMToLKM", "0"}},
         {"/c0", "set", "security", "rekey", "securitykey=Abcdef1+"}, "Set Security",
         "Controller does not support EKM to LKM switch."},
        {"no LKM to EKM", {{"set", "c0/capabilityProfile/supportLKMToEKM", "0"}},
         {"/c0", "set", "security", "rekey", "useekms", "oldsecuritykey=Abcdef1+"}, "Set Security",
         "Controller does not support LKM to EKM switch."},
        {"old key without rekey", {}, {"/c0", "set", "security", "file=@old"}, "Set Security",
         "Unexpected oldSecurityKey"},
        {"long old key", {}, {"/c0", "set", "security", "rekey", "oldsecuritykey=" + std::string(33, 'o'),
                              "securitykey=Abcdef1+"},
         "Set Security", "Maximum old security key length is 32"},
    };
    for (const Case& c : cases) {
        // Starting afresh for each row undoes the capabilities the row before switched off;
        // otherwise a missing supportLKM, for example, would refuse the later rows with the wrong
        // message.
        ASSERT_TRUE(sim({"init"}));
        for (const Words& s : c.setup)
            ASSERT_TRUE(sim(s)) << c.what;
        // The table is constant, so the placeholders are replaced in a copy of the words.
        Words words = c.words;
        for (std::string& w : words) {
            if (w == "file=@tab")
                w = "file=" + keyFile("tab.txt", "SECURITYKEY " + tabKey + "\n");
            else if (w == "file=@blank")
                w = "file=" + keyFile("blank.txt", "securitykey Abcdef1 x\n");
            else if (w == "file=@old")
                w = "file=" + keyFile("old.txt", "oldsecuritykey Abcdef1+\nsecuritykey Bcdefg2+\n");
        }
        RunResult r;
        Json doc = qvJson(words, &r);
        // The array must hold exactly one row: several failed checks of one key are joined in its
        // message and do not give a row each.
        EXPECT_EQ(doc["Command Status"]["Detailed Status"], Json::array({failRow(c.op, c.msg)})) << c.what << r.out;
        EXPECT_EQ(r.exitCode, 255) << c.what;
        EXPECT_EQ(keyCommandsSent(), 0) << c.what;
    }
}

TEST_F(SecurityKey, KeyFiles)
{
    RunResult r;
    // Comments, keywords in any case, a later line overriding an earlier one.
    Json c = qvJson({"/c0", "set", "security",
                     "file=" + keyFile("k.txt", "# c\nsecuritykey Zzzzzz9+\nsecuritykey Abcdef1+\nKEYID myid\n")},
                    &r);
    EXPECT_EQ(c["Response Data"]["Security Operation"], Json::array({opRow("Set Security", "Success")})) << r.out;
    EXPECT_EQ(lockKey()["keyId"], "myid");
    EXPECT_EQ(lockKey()["binding"], 1);
    // The typed key opens it: the file's key is exactly the text.
    c = qvJson({"/c0", "set", "security", "rekey", "oldsecuritykey=Abcdef1+", "securitykey=Bcdefg2+"}, &r);
    EXPECT_EQ(c["Response Data"]["Security Operation"], Json::array({opRow("Set Security", "Success")})) << r.out;

    // A file written with CRLF gives the key without the carriage return.
    ASSERT_TRUE(sim({"init"}));
    qvJson({"/c0", "set", "security", "file=" + keyFile("crlf.txt", "SECURITYKEY Abcdef1+\r\nKEYID crlf\r\n")}, &r);
    EXPECT_EQ(lockKey()["keyId"], "crlf") << r.out;
    // A carriage return left at the end of the key would make this old key wrong and the rekey
    // fail.
    c = qvJson({"/c0", "set", "security", "rekey", "oldsecuritykey=Abcdef1+", "securitykey=Bcdefg2+"}, &r);
    EXPECT_EQ(c["Response Data"]["Security Operation"], Json::array({opRow("Set Security", "Success")})) << r.out;

    // Options after the file name override the file.
    ASSERT_TRUE(sim({"init"}));
    qvJson({"/c0", "set", "security", "file=" + keyFile("k2.txt", "SECURITYKEY Abcdef1+\nKEYID fromfile\n")});
    // With no keyid option on the command line, the id is the one from the file.
    EXPECT_EQ(lockKey()["keyId"], "fromfile");

    // Files refused as a whole: the description, nothing sent, exit 255.
    struct Case {
        // Building this array writes its files before the first row runs, so each needs its own
        // name and must outlast the "init" of every row. The file of the last row is deliberately
        // not written.
        const char* what;
        std::string file;
        std::string description;
    } cases[] = {
        {"unknown keyword", keyFile("u.txt", "securitykey Abcdef1+\nUSER admin\n"), "Invalid input"},
        {"a tab after the keyword", keyFile("t.txt", "SECURITYKEY\tAbcdef1+\n"),
         "Invalid input: a tab follows the keyword; write one blank between the keyword and its value"},
        {"old key alone", keyFile("o.txt", "OLDSECURITYKEY Abcdef1+\n"), "Invalid options present in the file"},
        {"pass phrase and key id alone", keyFile("p.txt", "PASSPHRASE Pass-wd9\nKEYID x\n"),
         "Invalid options present in the file"},
        {"missing file", dir().file("none.txt"), "Source file not found"},
    };
    for (const Case& k : cases) {
        ASSERT_TRUE(sim({"init"}));
        c = qvJson({"/c0", "set", "security", "file=" + k.file}, &r);
        // A refused file is reported as the description of the whole command, unlike a refused
        // value, which gives a row in "Detailed Status".
        EXPECT_EQ(c["Command Status"]["Description"], k.description) << k.what << r.out;
        EXPECT_EQ(c["Command Status"]["Status"], "Failure") << k.what;
        EXPECT_EQ(r.exitCode, 255) << k.what;
        EXPECT_EQ(keyCommandsSent(), 0) << k.what;
    }

    // A line longer than any read buffer is one value, refused by its length.
    c = qvJson({"/c0", "set", "security", "file=" + keyFile("long.txt", "SECURITYKEY " + std::string(600, 'A') + "\n")},
               &r);
    ASSERT_EQ(c["Command Status"]["Detailed Status"].size(), 1u) << r.out;
    // 600 times "A" is too long and has only one kind of character, but each one is printable, so
    // the text about invalid characters is absent between the two.
    EXPECT_EQ(c["Command Status"]["Detailed Status"][0]["ErrMsg"],
              "Maximum security key length is 32.Security key strength is weak.");
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(keyCommandsSent(), 0);
}

TEST_F(SecurityKey, DeleteAndShowWithoutDriveSecurity)
{
    RunResult r;
    Json c = qvJson({"/c1", "delete", "security", "escrowkey"}, &r);
    // Without drive security the operation is called "Delete security key" even for escrow keys;
    // the same words on c0 below give "Clear Escrow key".
    EXPECT_EQ(c["Command Status"]["Detailed Status"],
              Json::array({failRow("Delete security key", "Security Not Enabled")}));
    EXPECT_EQ(r.exitCode, 255);
    c = qvJson({"/c1", "show", "security", "keyid"}, &r);
    // A failed show has its own row layout, with "Prop" and a "Status" of "Failed" in place of
    // "Operation" and "Result", so failRow() does not fit here.
    EXPECT_EQ(c["Command Status"]["Detailed Status"],
              Json::array({{{"Prop", "KeyID"},
                            {"Status", "Failed"},
                            {"ErrType", "CLI"},
                            {"ErrCd", 255},
                            {"ErrMsg", "Security is disabled."}}}));
    EXPECT_EQ(r.exitCode, 255);
    // With security, clearing escrow keys that are not there is the firmware's failure.
    c = qvJson({"/c0", "delete", "security", "escrowkey"}, &r);
    ASSERT_EQ(c["Command Status"]["Detailed Status"].size(), 1u) << r.out;
    EXPECT_EQ(c["Command Status"]["Detailed Status"][0]["Operation"], "Clear Escrow key");
    EXPECT_NE(r.exitCode, 0);
}

// Reset-needed statuses count as done only when the firmware answered OK
// with information; a failure with the same number fails.
TEST_F(SecurityKey, ResetNeededAnswers)
{
    RunResult r;
    // The fault sets the controller's answer for one opcode: --fw-status is the general status,
    // where 1 is OK with information, and the first number of --ext is the detailed status, here
    // 2.
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x01090100", "--fw-status", "1", "--ext", "2,0"}));
    Json c = qvJson({"/c0", "set", "security", "securitykey=Abcdef1+"}, &r);
    EXPECT_EQ(c["Response Data"]["Security Operation"], Json::array({opRow("Set Security", "Success")})) << r.out;
    EXPECT_EQ(c["Command Status"]["Description"], "Please reboot the system for the changes to take effect. ");
    EXPECT_EQ(r.exitCode, 0);

    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x01090100", "--fw-status", "1", "--ext", "34,0"}));
    c = qvJson({"/c0", "set", "security", "securitykey=Abcdef1+"}, &r);
    // Detailed status 34 still counts as done, but the row's result carries the text about the
    // halted firmware instead of "Success". The command status and exit code 0 are what mark it as
    // a success.
    EXPECT_EQ(c["Response Data"]["Security Operation"],
              Json::array({opRow("Set Security", "The Controller firmware is halted")}))
        << r.out;
    EXPECT_EQ(c["Command Status"]["Status"], "Success");
    EXPECT_EQ(r.exitCode, 0);

    // The same two detailed statuses, now with general status 3, a failure, and on the opcode that
    // deletes the key: the number alone must not turn the answer into a success.
    for (const char* ext : {"34,0", "2,0"}) {
        ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x01090600", "--fw-status", "3", "--ext", ext}));
        c = qvJson({"/c0", "delete", "security", "securitykey"}, &r);
        ASSERT_EQ(c["Command Status"]["Detailed Status"].size(), 1u) << ext << r.out;
        EXPECT_EQ(c["Command Status"]["Detailed Status"][0]["Result"], "Failure") << ext;
        EXPECT_FALSE(c["Response Data"].contains("Security Operation")) << ext;
        // std::stoi stops at the comma, so "34,0" gives 34: the exit code is the detailed status.
        EXPECT_EQ(r.exitCode, std::stoi(ext)) << ext;
    }
    // Here 34 is the general status and there is no detailed one. It must not be taken for the
    // halted-firmware answer above, but be reported as a failed command of type "DCMD".
    ASSERT_TRUE(sim({"fault", "add", "--point", "opcode", "--value", "0x01090100", "--fw-status", "34"}));
    c = qvJson({"/c0", "set", "security", "securitykey=Abcdef1+"}, &r);
    EXPECT_EQ(c["Command Status"]["Detailed Status"],
              Json::array({failRow("Set Security", "Failed with dcmd status 34 ", "DCMD", 34)}))
        << r.out;
    EXPECT_EQ(r.exitCode, 34);
}

TEST_F(SecurityKey, NoSecretReachesTheLogTheTraceOrTheState)
{
    // The log level is raised first, so that the search below covers the more detailed log lines
    // as well.
    e2e::writeFile(dir().file("quorvex2conf.ini"), "DEBUGLEVEL = 4\n");
    const std::string trace = dir().file("trace.txt");
    const e2e::EnvList env = {{"QUORVEX2_SIM_TRACE", trace}};
    // The secrets share the prefixes Kq7, Pq7 and Iq7, so three searches find any of them. Each
    // rekey names the key set before it, from key1A through key2B to key3C, so the order matters.
    // The rekey to the same key works because the file before it added a pass phrase. "Kq7+bad"
    // has only 7 characters, which puts a key refused by the program's own checks among the runs.
    const std::vector<Words> runs = {
        {"/c0", "set", "security", "securitykey=Kq7+key1A", "passphrase=Pq7+pass1A", "keyid=Iq7keyid1"},
        {"/c0", "show", "security", "keyid"},
        {"/c0", "set", "security", "passphrase=Pq7+pass1A"},
        {"/c0", "set", "security", "rekey", "oldsecuritykey=Kq7+key1A", "securitykey=Kq7+key2B", "keyid=Iq7keyid2"},
        {"/c0", "set", "security", "rekey",
         "file=" + keyFile("f.txt", "OLDSECURITYKEY Kq7+key2B\nSECURITYKEY Kq7+key3C\nPASSPHRASE Pq7+pass3C\n"
                                    "KEYID Iq7keyid3\n")},
        {"/c0", "set", "security", "rekey", "oldsecuritykey=Kq7+key3C", "securitykey=Kq7+key3C",
         "passphrase=Pq7+pass4D"},
        {"/c0", "set", "security", "securitykey=Kq7+bad", "keyid=Iq7bad"},
        {"/c0", "show", "security", "keyid"},
    };
    for (const Words& w : runs) {
        RunResult r = runQv(w, env);
        EXPECT_EQ(e2e::sanitizerErrors(r), "");
    }
    RunResult last = runQv({"/c0", "show", "security", "keyid"}, env);
    // Seeing the id from the key file proves that the chain of rekeys took effect and that the
    // refused run did not replace it. Without this, commands that all failed early could pass the
    // searches below.
    EXPECT_NE(last.out.find("Iq7keyid3"), std::string::npos) << last.out;
    const std::string log = debugLog(), traced = e2e::readFile(trace), state = e2e::readFile(simState());
    // An empty or missing log would contain no secret either, so a line from the security
    // command's own processing has to be there first.
    ASSERT_NE(log.find("ScrtyCp::process Entering"), std::string::npos);
    for (const char* secret : {"Kq7", "Pq7", "Iq7"}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
        EXPECT_EQ(traced.find(secret), std::string::npos) << secret;
    }
    // The key id is left out here because the state keeps it as readable text, which the show
    // command needs.
    for (const char* secret : {"Kq7", "Pq7"})
        EXPECT_EQ(state.find(secret), std::string::npos) << secret;
}

} // namespace
