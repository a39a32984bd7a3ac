// Each usage line is found by help for its own command: the command of every
// position of the shapes file, followed by "help", parses to the help
// processor with typed tags that the entry at that position covers, and the
// entry names the processor the shapes file gives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Ctm/Ctm.h"
#include "cli/CpMgmt/CmdPro/Help/HelpCp.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/Grammar.h"
#include "cli/TknZer/Token.h"
#include "cli/TknZer/TokenNumbers.h"
#include "help_support.h"
#include "TestPaths.h"

namespace {

struct Shape {
    int position;
    int entryProcessor;
    std::string command;
};

std::vector<Shape> loadShapes()
{
    std::vector<Shape> shapes;
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/tests/lang/data/help_usage_shapes.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> cols;
        std::stringstream ss(line);
        std::string col;
        while (std::getline(ss, col, '|'))
            cols.push_back(col);
        if (cols.size() >= 3)
            shapes.push_back({std::atoi(cols[0].c_str()), std::atoi(cols[1].c_str()), cols[2]});
    }
    return shapes;
}

struct HelpParse {
    bool ok = false;
    int cpid = 0;
    HelpCp::TAGS_LIST typed;
};

// The words the help grammar takes besides the object path.
const std::set<std::string> kHelpWords = {
    "abortcconerror", "ack", "activation", "add", "alilog", "all", "apply", "autobgi",
    "autoconfig", "autoenhancedimport", "autorebuild", "bad", "baseencllevel", "bbmt", "bgi", "bgirate",
    "bootmode", "bootwithpreservedcache", "cachebypass", "cacheoffloadenctype", "capturesodpllogs", "cc", "ccrate", "clear",
    "coercion", "coercionmode", "compare", "component", "config", "configpage", "consistencycheck", "copyback",
    "ctrlcount", "current", "cx", "datalosswarning", "db", "debug", "debugfile", "debuginfo",
    "del", "delete", "dequeuelog", "devicereportingorder", "diag", "discardcache", "download", "dpm",
    "drivewceforrebuild", "duration", "each", "eccbucketleakrate", "eccbucketsize", "eidretentiontime", "energypackwarning", "enhanced",
    "erase", "es", "escrowkey", "essmarter", "events", "eventseqinfo", "expand", "expansion",
    "export", "exposeencldevice", "factory", "failed", "failonsmarterror", "faultcode", "firstdeviceid", "freespace",
    "functionprofile", "fwjbodsecurity", "gasgauge", "get", "good", "hidden", "hostaccess", "hostjbodsecurity",
    "hotspare", "immediate", "import", "init", "insert", "invalidate", "invert", "jbod",
    "jbodsesmgmt", "kekinfo", "kekrekey", "keyid", "learn", "locate", "maintainjbodfailhistory", "maintainpdfailhistory",
    "manage", "map", "mfg", "migrate", "missing", "mode", "modes", "name",
    "names", "nvcacheerase", "nvcacherekey", "nvram", "oce", "ocedriveinfo", "ocerate", "ocr",
    "offline", "oldsecuritykey", "ondemand", "online", "overwritecount", "passphrase", "patrolread", "pci",
    "pcielinkspeed", "pcilinkspeed", "pdcache", "pdfaileventoptions", "pdfailevents", "pdspindownatshutdown", "pdtemppoll", "persistentpage",
    "personality", "perst", "phyerrorcounters", "pi", "pleh", "poh", "powerstate", "pr",
    "prcorrectunconfiguredareas", "prepforrmvl", "preservedcache", "preview", "primary", "properties", "prrate", "ps",
    "query", "rdcache", "rebuild", "rebuildoperatingmode", "rebuildrate", "reconfig", "reconfiginfo", "recovery",
    "refclk", "refresh", "register", "rekey", "remove", "replacedrive", "repurpose", "reset",
    "resume", "saslinkspeed", "sasx", "secondary", "securebootinfo", "security", "securitykey", "securitykey keyid",
    "sesvpdassociation", "set", "set mfg", "set mode", "show", "slot", "slotgroup", "smart",
    "smartinformation", "smartpoll", "smartpollinterval", "smartselftest", "smartstate", "snapdump", "spdm", "spindown",
    "spindrel", "spinup", "spinupdelay", "spinupdrivecount", "start", "state", "status", "stop",
    "subject", "supportssdpatrolread", "suspend", "sysinfo", "systeminfo", "termlog", "time", "trigger",
    "uconf", "ugoodsecurity", "undo", "unmap", "unusabledriveinfo", "useekms", "vd", "verify",
    "vpd", "vx", "wrcache", "wsunmap",
};

std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The help form of a command: its object path, then its help words (option
// names without their values) in order; values and other words are left
// out. `pathWords` gets the number of object-path words.
std::vector<std::string> helpForm(const std::string& command, size_t* pathWords)
{
    std::stringstream in(command);
    std::string word;
    std::vector<std::string> out;
    bool path = true;
    *pathWords = 0;
    while (in >> word) {
        if (path && word[0] == '/') {
            out.push_back(word);
            ++*pathWords;
            continue;
        }
        path = false;
        const size_t eq = word.find('=');
        if (eq != std::string::npos)
            word = word.substr(0, eq);
        if (kHelpWords.count(lower(word)))
            out.push_back(word);
    }
    return out;
}

std::string join(const std::vector<std::string>& words, size_t n)
{
    std::string out;
    for (size_t i = 0; i < n && i < words.size(); ++i)
        out += words[i] + " ";
    return out;
}

HelpParse parseHelp(const std::string& command)
{
    HelpParse p;
    const std::string text = normaliseCommandString(command + "help ", true, nullptr);
    CmdObject cmd;
    char* error = nullptr;
    TokenList* tokens = tokenizer(text.c_str(), &cmd, &error);
    p.ok = tokens != nullptr && error == nullptr;
    std::free(error);
    deleteTokenList(tokens);
    p.cpid = cmd.getCmdProcessorID();
    if (KeyValuePairList* attrs = cmd.getAttributeList()) {
        KeyValueAdapter kva(*attrs);
        for (unsigned i = 0; i < kva.count(TOKEN_HELP_TAG); ++i)
            p.typed.push_back(static_cast<unsigned>(std::strtoul(kva.get(TOKEN_HELP_TAG, i)->getValue().c_str(), nullptr, 10)));
        for (KeyValuePairList::iterator it = attrs->first(); !it.isPastEnd(); ++it)
            delete *it;
    }
    return p;
}

// The entry carries the words of the usage line that the help grammar tags;
// a concrete command may name further options whose words the entry does
// not list. So the check takes the longest leading part of the command's
// help form, at least its object path and verb, that the entry covers.
TEST(HelpUsageShapes, EachCommandFindsItsOwnUsageLine)
{
    help_test::Db db;
    const std::vector<Shape> shapes = loadShapes();
    ASSERT_FALSE(shapes.empty());
    for (const Shape& s : shapes) {
        ASSERT_GE(s.position, 1);
        ASSERT_LE(s.position, 323);
        const HelpCp::HelpNode& entry = db.nodes[s.position - 1];
        EXPECT_EQ(entry.supported_token, static_cast<U32>(s.entryProcessor)) << s.position << ": " << s.command;
        if (s.position == 1)
            continue;  // the help and version words themselves
        size_t pathWords = 0;
        const std::vector<std::string> words = helpForm(s.command, &pathWords);
        ASSERT_GT(words.size(), pathWords) << s.position << ": " << s.command;
        HelpParse whole = parseHelp(join(words, words.size()));
        EXPECT_TRUE(whole.ok) << s.position << ": " << join(words, words.size());
        EXPECT_EQ(whole.cpid, TOKEN_CPID_HELP) << s.position << ": " << join(words, words.size());
        size_t covered = 0;
        for (size_t n = words.size(); n > pathWords && covered == 0; --n) {
            HelpParse p = parseHelp(join(words, n));
            if (p.ok && p.cpid == TOKEN_CPID_HELP && HelpCp::isTagsInNode(p.typed, entry))
                covered = n;
        }
        EXPECT_GT(covered, pathWords) << s.position << ": " << s.command;
    }
}

} // namespace
