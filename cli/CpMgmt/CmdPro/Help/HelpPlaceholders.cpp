// The placeholders of the help texts: each is replaced, in table order, by
// the option text the current controller supports, or by nothing.
#include <string>

#include "cli/CpMgmt/CmdPro/Help/HelpCapability.h"
#include "cli/CpMgmt/CmdPro/Help/HelpCp.h"

using help_caps::Copy;
using help_caps::Join;
using help_caps::Term;
using help_caps::Test;

namespace {

// Where a supported option is preceded by "|": never, or unless the
// character before the placeholder is the given one.
enum class Sep : char { None = 0, AfterBracket = '[', AfterEquals = '=' };

// A replacement computed from the copies rather than from one test.
typedef std::string (*Compute)(const HelpCp& help);

// A row yields its text in one of three ways, tried in this order by replacementOf: compute if it
// is set, text unconditionally if always is true, otherwise text only when the test in when holds.
// A row with compute leaves its other two sources unread.
struct Placeholder {
    const char* name;
    // Skips the test in when. [STR_DRV_JBOD] sets it, so its empty NO_TEST is not passed to holds.
    bool always;
    Test when;
    // Null in the rows that have compute. A row without compute needs a real string here, because
    // replacementOf builds a std::string from it.
    const char* text;
    Sep sep;
    Compute compute;
};

// Fills an unused term slot: no copy is selected and the accessor is null.
#define NO_TERM {Copy::None, nullptr}
// CAP takes a bare capability name, while CAPX takes a member expression such as
// ldOperations.writePolicy(), call parentheses included.
#define CAP(b) {Copy::Static, HC_OPS(b)}
#define CAPX(x) {Copy::Static, HC_STAT(x)}
#define ONE(t) {t, NO_TERM, NO_TERM, Join::And}
#define AND2(t, u) {t, u, NO_TERM, Join::And}
#define OR2(t, u) {t, u, NO_TERM, Join::Or}
#define OR3(t, u, v) {t, u, v, Join::Or}
// For rows whose when is not evaluated, either because always is true or because compute decides.
#define NO_TEST {NO_TERM, NO_TERM, NO_TERM, Join::And}

// Adds the call parentheses itself, so it takes the bare name: LEVEL(raidLevel_5) tests
// raidLevels.raidLevel_5().
#define LEVEL(b) CAPX(raidLevels.b())
// Holds if either drive limit does. The JBOD option, its detail line and hostDrives share this one
// definition, so they appear and disappear together.
#define HOSTPDS OR2(CAPX(supportedFWConfig.maxHostPDs), CAPX(supportedFWConfig.maxAdvHostPDs))

bool hostDrives(const HelpCp& h)
{
    // The macro expands to a braced list without a type of its own; the named local makes it a
    // Test before it goes to holds.
    const Test t = HOSTPDS;
    return help_caps::holds(h, t);
}

bool lockmer(const HelpCp& h)
{
    const Term t = CAP(supportLockmer);
    return help_caps::holds(h, t);
}

// Needs supportLockmer and either of the two host drive limits. A Test has a single Join for all
// its terms and cannot mix And with Or, hence a compute function instead of a table test.
std::string secureJbod(const HelpCp& h)
{
    return lockmer(h) && hostDrives(h) ? "SecureJBOD" : "";
}

// Must keep the same condition as secureJbod, or the option would be listed without its
// explanation or the reverse.
std::string secureJbodDetail(const HelpCp& h)
{
    return lockmer(h) && hostDrives(h) ? "      SecureJBOD- Autoconfig for single PD as Secure JBOD\n" : "";
}

// The on-demand snapdump options: by the flash-persisted and the
// function-specific debug capabilities.
int onDemandKind(const HelpCp& h)
{
    // snapdumpProperties is read only once this capability holds; without it the answer is 0
    // whatever the debug bits say.
    const Term snap = CAP(supportSnapDump);
    if (!help_caps::holds(h, snap))
        return 0;
    const bool flash = h.snapdumpProperties->capabilities.debugPersistedInFlash() != 0;
    const bool func = h.snapdumpProperties->capabilities.ctrlFuncSpecificDebug() != 0;
    // Bit 0 stands for flash persistence and bit 1 for function-specific debug: flash alone gives
    // 1, func alone 2, both 3. With neither the result is 0, the same as for no snapdump support.
    return (flash ? 1 : 0) | (func ? 2 : 0);
}

// Kind 3 has its own string because both options then share one pair of brackets with a bar
// between them; joining the two single forms would give two bracketed groups.
std::string onDemandOptions(const HelpCp& h)
{
    switch (onDemandKind(h)) {
    case 3:
        return "[ExtTty | pf=x-y,z]";
    case 1:
        return "[ExtTty]";
    case 2:
        return "[pf=x-y,z]";
    default:
        return "";
    }
}

std::string onDemandDetails(const HelpCp& h)
{
    static const char* const kExtTty = "ExtTty - Ondemand snapdump with extended TTY logs.\n";
    static const char* const kPf = "pf - Includes the pfs for ondemand snapdump.\n";
    switch (onDemandKind(h)) {
    case 3:
        // The first operand has to be a std::string, since two character pointers cannot be added.
        // The order matches that of the options in onDemandOptions.
        return std::string(kExtTty) + kPf;
    case 1:
        return kExtTty;
    case 2:
        return kPf;
    default:
        return "";
    }
}

// Security of an unconfigured drive: offered when the switch is on in the
// value copy and not modifiable (kept as the firmware interface gives it,
// although it reads the other way round).
bool secureUnconfigured(const HelpCp& h)
{
    return h.ctrlProp->OnOffProperties.flags.enableLockmerOnUnconfiguredPD() != 0 &&
           h.ctrlPropMod->OnOffProperties.flags.enableLockmerOnUnconfiguredPD() == 0;
}

// The bar is part of the text and trails it, so an absent option takes its separator away too. The
// row therefore uses Sep::None.
std::string secureUnconf(const HelpCp& h)
{
    return secureUnconfigured(h) ? "security=on [cryptoerase] | " : "";
}

std::string secureUnconfDetail(const HelpCp& h)
{
    return secureUnconfigured(h) ? "    security - Enables security on the drive. \n"
                                   "    cryptoerase - Performs the cryptographic erase operation.\n"
                                 : "";
}

// The populated copy says whether the unit is reported at all, the value copy which one it is.
// Populated 1 with value 0 gives the KiB line; populated 0 gives nothing, whatever the value copy
// holds.
std::string sizeUnit(const HelpCp& h)
{
    if (h.populatedCtrlStat->adapterPresentation.sizeInBase10units() == 0)
        return "";
    return h.ctrlStat->adapterPresentation.sizeInBase10units() != 0 ? "Size in KB/MB/GB/TB\n"
                                                                     : "Size in KiB/MiB/GiB/TiB\n";
}

// Order matters for rows with a separator, as each looks at text that earlier rows have already
// replaced. Take "[[STR_RAID0][STR_RAID1]]": with both levels the result is "[0|1]", and with RAID
// 1 alone "[1]", because the emptied first placeholder leaves "[" in front. Were RAID1 handled
// first, it would see "]" and always gain a bar. Keep rows in the order in which their
// placeholders stand in the help texts.
const Placeholder kPlaceholders[] = {
    {"[STR_RAID0]", false, ONE(LEVEL(raidLevel_0)), "0", Sep::None, nullptr},
    {"[STR_RAID1]", false, ONE(LEVEL(raidLevel_1)), "1", Sep::AfterBracket, nullptr},
    {"[STR_RAID5]", false, ONE(LEVEL(raidLevel_5)), "5", Sep::AfterBracket, nullptr},
    {"[STR_RAID6]", false, ONE(LEVEL(raidLevel_6)), "6", Sep::AfterBracket, nullptr},
    {"[STR_RAID10]", false, OR3(LEVEL(raidLevel_10), LEVEL(raidLevel_1E0_RLQ0), LEVEL(raidLevel_1E_RLQ0)), "10",
     Sep::AfterBracket, nullptr},
    {"[STR_RAID50]", false, ONE(LEVEL(raidLevel_50)), "50", Sep::AfterBracket, nullptr},
    {"[STR_RAID60]", false, ONE(LEVEL(raidLevel_60)), "60", Sep::AfterBracket, nullptr},
    {"[STR_SED]", false, ONE(CAP(supportLockmer)), "[secure [cryptoerase]]", Sep::None, nullptr},
    {"[STR_WRCACHE]", false, ONE(CAPX(ldOperations.writePolicy())), "[WT|WB|AWB]", Sep::None, nullptr},
    {"[STR_RDCACHE]", false, ONE(CAPX(ldOperations.readPolicy())), "[nora|ra]", Sep::None, nullptr},
    {"[STR_PDCACHE]", false, ONE(CAPX(ldOperations.diskCachePolicy())), "[pdcache=on|off|default]", Sep::None,
     nullptr},
    {"[STR_UNMAP]", false, ONE(CAP(supportLdUnmap)), "[unmap]", Sep::None, nullptr},
    {"[STR_WSUNMAP]", false, ONE(CAP(supportLdWSUnmap)), "[wsunmap]", Sep::None, nullptr},
    {"[STR_CBSIZE]", false, ONE(CAP(supportCacheBypassModes)), "[cachebypass=None|All|64|128|256|512|1024]", Sep::None,
     nullptr},
    {"[STR_SED_DET]", false, ONE(CAP(supportLockmer)),
     "secure - Creates security enabled VD.\ncryptoerase - perform the cryptographic erase operation\n", Sep::None,
     nullptr},
    {"[STR_WRCACHE_DET]", false, ONE(CAPX(ldOperations.writePolicy())),
     "WT|WB|AWB - Enables write through.\n    wt: Write through, wb: Write back, Awb: Always write back\n", Sep::None,
     nullptr},
    {"[STR_RDCACHE_DET]", false, ONE(CAPX(ldOperations.readPolicy())),
     "nora|ra - Disables or Enables read ahead policy. \n          ra: Read ahead, nora: No read ahead\n", Sep::None,
     nullptr},
    {"[STR_PDCACHE_DET]", false, ONE(CAPX(ldOperations.diskCachePolicy())),
     "pdcache - Enables or disables PD cache. (on|off|default)\n", Sep::None, nullptr},
    {"[STR_UNMAP_DET]", false, ONE(CAP(supportLdUnmap)), "unmap - Creates a unmap capable VD\n", Sep::None, nullptr},
    {"[STR_WSUNMAP_DET]", false, ONE(CAP(supportLdWSUnmap)), "wsunmap - Creates a writesame unmap capable VD\n",
     Sep::None, nullptr},
    {"[STR_CBSIZE_DET]", false, ONE(CAP(supportCacheBypassModes)),
     "cachebypass : \n  None - Cache bypass not performed for any IOs \n  All - Cache bypass all write IOs \n"
     "  64 - 64k cachebypass \n 128 - 128k cachebypass \n 256 - 256k cachebypass  \n  512 - 512k cachebypass  \n"
     "  1024 - 1024k cachebypass  \n",
     Sep::None, nullptr},
    {"[STR_REUSEPERSITENTID]", false, ONE(CAP(supportPersistentIdReuse)), "[ReusePersistentid]", Sep::None, nullptr},
    {"[STR_REUSEPERSITENTID_DET]", false, ONE(CAP(supportPersistentIdReuse)),
     "ReusePersistentId - Disables the cool-off period of two minutes to reuse a persistent id \n", Sep::None,
     nullptr},
    {"[STR_DRV_JBOD]", true, NO_TEST, "JBOD", Sep::None, nullptr},
    {"[STR_ACFG_JBOD]", false, HOSTPDS, "JBOD", Sep::AfterEquals, nullptr},
    {"[STR_ACFG_SECJBOD]", false, NO_TEST, nullptr, Sep::AfterEquals, secureJbod},
    {"[STR_ACFG_R0]", false, ONE(LEVEL(raidLevel_0)), "R0", Sep::AfterEquals, nullptr},
    {"[STR_ACFG_SECR0]", false, AND2(CAP(supportLockmer), LEVEL(raidLevel_0)), "SecureR0", Sep::AfterEquals, nullptr},
    {"[STR_ACFG_R0WB]", false, ONE(LEVEL(raidLevel_0)), "R0WB", Sep::AfterEquals, nullptr},
    {"[STR_ACFG_SECR0WB]", false, AND2(CAP(supportLockmer), LEVEL(raidLevel_0)), "SecureR0WB", Sep::AfterEquals,
     nullptr},
    {"[STR_ACFG_JBOD_DET]", false, HOSTPDS, "      JBOD      - Autoconfig for single PD as JBOD\n", Sep::None,
     nullptr},
    {"[STR_ACFG_SECJBOD_DET]", false, NO_TEST, nullptr, Sep::None, secureJbodDetail},
    {"[STR_ACFG_R0_DET]", false, ONE(LEVEL(raidLevel_0)), "      R0        - Autoconfig for single PD as R0\n",
     Sep::None, nullptr},
    {"[STR_ACFG_SECR0_DET]", false, AND2(CAP(supportLockmer), LEVEL(raidLevel_0)),
     "      SecureR0  - Autoconfig for single PD as Secure R0\n", Sep::None, nullptr},
    {"[STR_ACFG_R0WB_DET]", false, ONE(LEVEL(raidLevel_0)), "      R0WB      - Autoconfig each PD as R0 Writeback\n",
     Sep::None, nullptr},
    {"[STR_ACFG_SECR0WB_DET]", false, AND2(CAP(supportLockmer), LEVEL(raidLevel_0)),
     "      SecureR0WB- Autoconfig each PD as Secure R0 Writeback\n", Sep::None, nullptr},
    {"[STR_ONDEMAND_OPTS]", false, NO_TEST, nullptr, Sep::None, onDemandOptions},
    {"[STR_ONDEMAND_OPTS_DET]", false, NO_TEST, nullptr, Sep::None, onDemandDetails},
    {"[STR_PD_SECURE_UNCONF]", false, NO_TEST, nullptr, Sep::None, secureUnconf},
    {"[STR_PD_SECURE_UNCONF_DET]", false, NO_TEST, nullptr, Sep::None, secureUnconfDetail},
    {"[STR_RESET_PROFILE]", false, ONE(CAP(supportFactoryDefaultsProfileReset)), " [reset profile]", Sep::None,
     nullptr},
    {"[STR_RESET_PROFILE_DET]", false, ONE(CAP(supportFactoryDefaultsProfileReset)),
     "OPTIONS:\n     reset profile - Resets controller-function profile to factory defaults.\n", Sep::None, nullptr},
    {"[STR_SIZE_UNIT]", false, NO_TEST, nullptr, Sep::None, sizeUnit},
};

// before is the character directly ahead of the placeholder in the partly replaced message, or
// '\0' at its start. As '\0' matches neither bracket nor equals sign, a row with a separator gets
// a bar even at the very start.
std::string replacementOf(const HelpCp& help, const Placeholder& p, char before)
{
    if (p.compute) {
        std::string r = p.compute(help);
        // An empty result must stay empty; otherwise an unsupported option such as SecureJBOD
        // would leave a stray bar behind.
        if (!r.empty() && p.sep != Sep::None && before != static_cast<char>(p.sep))
            r.insert(0, "|");
        return r;
    }
    if (!p.always && !help_caps::holds(help, p.when))
        return "";
    std::string r = p.text;
    if (p.sep != Sep::None && before != static_cast<char>(p.sep))
        r.insert(0, "|");
    return r;
}

} // namespace

// Rebuilds hlpMsgStr on every call, so the returned pointer is good only until that string next
// changes; copy the text to keep it longer. Null input gives an empty string, and a placeholder
// with no row stays in the text as written.
const char* HelpCp::getHelpMessage(const char* text)
{
    hlpMsgStr.assign(text ? text : "");
    for (const Placeholder& p : kPlaceholders) {
        const std::string name(p.name);
        size_t at;
        // Searches from the start again after each replacement, so repeated placeholders are all
        // handled. The loop ends because no replacement contains a placeholder name; a new text
        // containing its own name would loop forever. The closing bracket in each name keeps
        // [STR_RAID1] from matching inside [STR_RAID10].
        while ((at = hlpMsgStr.find(name)) != std::string::npos) {
            // Read before replace changes the string; the check on at avoids indexing ahead of the
            // first character.
            const char before = at > 0 ? hlpMsgStr[at - 1] : '\0';
            hlpMsgStr.replace(at, name.size(), replacementOf(*this, p, before));
        }
    }
    return hlpMsgStr.c_str();
}
