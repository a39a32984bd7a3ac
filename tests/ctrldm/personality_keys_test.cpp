// Personality, controller lock keys and factory operations against the
// simulator: the requests as sent, the look-ups and output sections, the key
// bindings, nothing secret in the debug log.
#include "settings_fixture.h"

#include "libmods/KelUtil/FileIO/FileLogger.h"

using namespace settings;

namespace {

class Personality : public SettingsTest {};

TEST_F(Personality, ARequestCarriesIdAndForceAndAsksForAReboot)
{
    CtrlDataManager* m = start();
    ASSERT_EQ(m->getPersonality(), 0);
    ASSERT_EQ(m->setPersonality(0x10000, 1), 0);
    EXPECT_EQ(CLIHelper::resetStatus, RESET_STATUS_REBOOT) << "the reboot text follows the description";
    U8 id = 0;
    char name[33] = {};
    ASSERT_EQ(m->getRequestedPersonality(&id, name), 0);
    EXPECT_EQ(id, 255) << "the list is never read again in the run";
    // Reference in word 0, the id's low 16 bits in bytes 4-5 (0x10000 is
    // HBA's 0), force in byte 6.
    ASSERT_EQ(m->setPersonality(0x10002, 1), 0);
    EXPECT_EQ(sent(0x010A0200, "00000100000001"), 1);
    EXPECT_EQ(sent(0x010A0200, "00000100020001"), 1) << "0x10002: RAID's 2";
    EXPECT_EQ(model()["controllers"][0]["requestedPersonality"], 2) << "the last request stands";
    EXPECT_EQ(sent(0x010A0100), 1);
}

TEST_F(Personality, SectionsAndLookUpsOfTheList)
{
    std::string full32(32, 'N');
    c0()["personalities"] = Json::array({{{"id", 0}, {"name", "HBA"}},
                                         {{"id", 2}, {"name", std::string("RA\x07ID")}},
                                         {{"id", 5}, {"name", full32}, {"mutable", false}}});
    c0()["requestedPersonality"] = 5;
    CtrlDataManager* m = start();
    m->objObj.Clear();
    ASSERT_EQ(m->getCtrlPersonalityInfo(), 0);
    ASSERT_EQ(rowsOf(m->objObj, "Personality Information"), 2u);
    EXPECT_EQ(text(rowOf(m->objObj, "Personality Information", 0), "Description"), "RA ID");
    EXPECT_EQ(text(rowOf(m->objObj, "Personality Information", 1), "Prop"), "Requested Personality");
    EXPECT_EQ(text(rowOf(m->objObj, "Personality Information", 1), "Description"), full32);
    ASSERT_EQ(rowsOf(m->objObj, "Available Personality Information"), 3u);
    json::Object& second = rowOf(m->objObj, "Available Personality Information", 1);
    EXPECT_EQ(text(second, "IsCurrent"), "Yes");
    EXPECT_EQ(text(second, "IsMutable"), "Yes");
    EXPECT_EQ(text(rowOf(m->objObj, "Available Personality Information", 2), "IsMutable"), "No");

    char name[33] = {};
    ASSERT_EQ(m->getPersonalityName(2, name), 0);
    EXPECT_STREQ(name, "RA ID") << "printable like every other name";
    std::memset(name, 0, sizeof name);
    ASSERT_EQ(m->getPersonalityName(9, name), 0);
    EXPECT_STREQ(name, "Unknown");
    bool force = false, noForce = false;
    std::memset(name, 0, sizeof name);
    ASSERT_EQ(m->isPersonalityChangeSupported(5, &force, &noForce, name), 0);
    EXPECT_TRUE(force);
    EXPECT_FALSE(noForce);
    EXPECT_EQ(std::string(name), full32) << "32 characters, no more";
    bool raid = false;
    ASSERT_EQ(m->isRAIDPersonalitySupported(&raid), 0);
    EXPECT_TRUE(raid);
    m->objObj.Clear();
    EXPECT_EQ(sent(0x010A0100), 1) << "read once";
}

class LockKeys : public SettingsTest {};

TEST_F(LockKeys, BindingsOfCreateAndRekeyAndNoSecretInTheLog)
{
    const std::string logPath = dir_ + "/debug.log";
    std::snprintf(_logFileName, sizeof _logFileName, "%s", logPath.c_str());
    debug_log_level_t oldLevel = _logLevel;
    _logLevel = EVERYTHING;
    DebugFileLogger::getInstance(false);

    CtrlDataManager* m = start();
    ASSERT_EQ(m->createLockKey("Obsidian-Lark-4471", "", "", false), 0);
    finish();
    Json k = model()["controllers"][0]["lockKey"];
    EXPECT_EQ(k["binding"], 1) << "a key alone: held by the controller";
    EXPECT_TRUE(k.contains("keyDigest"));
    EXPECT_FALSE(k.contains("passPhraseDigest"));
    EXPECT_FALSE(k.contains("keyId"));

    const std::string keyDigest = k["keyDigest"];
    m = start();
    ASSERT_EQ(m->rekeyLock("Obsidian-Lark-4471", "Copper-Fjord-3382", "", "", false), 0);
    ASSERT_EQ(m->unlockController("Copper-Fjord-3382"), 0);
    std::string id = "kept";
    ASSERT_EQ(m->getKeyID(id), 0);
    EXPECT_EQ(id, "kept") << "no key id: the caller's text stays";
    finish();
    k = model()["controllers"][0]["lockKey"];
    EXPECT_EQ(k["binding"], 2) << "a pass phrase alone on rekey: the user's key";
    EXPECT_EQ(k["keyDigest"], keyDigest) << "only the pass phrase was sent";
    EXPECT_TRUE(k.contains("passPhraseDigest"));
    EXPECT_FALSE(k.contains("keyId"));

    m = start();
    EXPECT_EQ(m->rekeyLock("Obsidian-Lark-0000", "", "Pine-Rook-5", "", false), 131) << "a wrong current key";
    ASSERT_EQ(m->rekeyLock("Obsidian-Lark-4471", "", "Pine-Rook-5", "Tern-Key-07", false), 0);
    ASSERT_EQ(m->getKeyID(id), 0);
    EXPECT_EQ(id, "Tern-Key-07");
    std::string tooLong(510, 'k');
    EXPECT_EQ(m->createLockKey(tooLong, "", "", false), -1);
    EXPECT_EQ(m->unlockController(tooLong), -1);
    EXPECT_EQ(sent(0x01090100), 1) << "the long key was never sent";
    EXPECT_EQ(sent(0x01090400), 3);
    EXPECT_EQ(sent(0x01090500), 1);

    DebugFileLogger::destroyInstance();
    _logLevel = oldLevel;
    std::ifstream f(logPath);
    std::stringstream ss;
    ss << f.rdbuf();
    const std::string log = ss.str();
    EXPECT_NE(log.find("createLockKey"), std::string::npos) << "the log was written";
    for (const char* secret : {"Obsidian-Lark", "Copper-Fjord", "Tern-Key", "Pine-Rook", "kkkkkkkkkk"})
        EXPECT_EQ(log.find(secret), std::string::npos)
            << secret << ": " << log.substr(log.find(secret) > 300 ? log.find(secret) - 300 : 0, 400);
    DebugFileLogger::resetProcessState();
}

TEST_F(LockKeys, DestroyForeignUnlockAndEkmsSection)
{
    c0()["lockKey"] = {{"binding", 3}};
    c0()["capabilityProfile"]["supportLockmer"] = 1;
    c0()["hostInfo"] = {{"ekmStatus", 0x20}};
    CtrlDataManager* m = start();
    json::Object o;
    ASSERT_EQ(m->getSecureEKMSDetails(o), 0);
    EXPECT_EQ(text(o, "Capability"), "Supported");
    EXPECT_EQ(text(o, "Boot Agent Status"), "Available");
    EXPECT_EQ(text(o, "Configured"), "Yes");

    ArrayList<U32> refs;
    refs.add(0x00010006);
    refs.add(0x00010007);
    ZR8_BITMAP* bm = nullptr;
    EXPECT_NE(m->unlockForeignDrives("Quartz-Wren", "Key-9", refs, &bm), 0) << "no drive opens";
    ASSERT_NE(bm, nullptr);
    U32 bytes = 0;
    m->getDriveBitmapSize(&bytes);
    for (U32 i = 0; i < bytes; ++i)
        EXPECT_EQ(reinterpret_cast<U8*>(bm)[i], 0);
    ZorLIBFacade::releaseAnswer(bm);
    ASSERT_EQ(m->destroyLockKey(), 0);
    EXPECT_EQ(m->clearEscrowKey(), 149) << "no escrow key";
    ASSERT_EQ(m->setHmacRekey(), 0);
    EXPECT_EQ(model()["controllers"][0]["lockKey"]["binding"], 0);
}

class Factory : public SettingsTest {};

TEST_F(Factory, DefaultsAndRepurposeSendTheirFlagAndAskForAReboot)
{
    CtrlDataManager* m = start();
    ASSERT_EQ(m->setFactoryDefaults(true), 0);
    EXPECT_EQ(CLIHelper::resetStatus, RESET_STATUS_REBOOT);
    ASSERT_EQ(m->setFactoryDefaults(false), 0);
    ASSERT_EQ(m->setFactoryRepurpose(), 0);
    EXPECT_EQ(sent(0x01050000, "0000010001"), 1);
    EXPECT_EQ(sent(0x01050000, "000001"), 1);
    EXPECT_EQ(sent(0x01050100, "000001"), 1);
}

TEST_F(Factory, InjectedAnswersPassThrough)
{
    auto fault = [&](U32 opcode, U32 fw, U32 ext) {
        state_["faults"].push_back({{"id", state_["faults"].size() + 1},
                                    {"match", {{"point", "opcode"}, {"value", opcode}}},
                                    {"action", {{"fwStatus", fw}, {"ext", Json::array({ext, 0})}}},
                                    {"remaining", 1}});
    };
    fault(0x01050000, 1, 3);
    fault(0x010A0200, 1, 2);
    fault(0x01090400, 131, 0);
    c0()["lockKey"] = {{"binding", 1}};
    CtrlDataManager* m = start();
    ASSERT_EQ(m->setFactoryDefaults(false), 0) << "OK with information";
    EXPECT_EQ(CLIHelper::resetStatus, RESET_STATUS_CTRL_RESET);
    CLIHelper::resetStatus = RESET_STATUS_NONE;
    ASSERT_EQ(m->setPersonality(0, 0), 0);
    EXPECT_EQ(CLIHelper::resetStatus, RESET_STATUS_REBOOT);
    EXPECT_EQ(m->rekeyLock("", "", "Birch-Vole-1", "", false), 131);
}

} // namespace
