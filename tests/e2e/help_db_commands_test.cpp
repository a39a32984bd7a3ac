// Every usage line of the help database, filled with concrete words that fit
// a simulated system, run with the real quorvex2 as text and with J: the
// answer is a well-formed envelope (a J answer one JSON document), the exit
// status follows the command's status, the answer is the command's own and
// never "Un-supported command", and the simulator answered no firmware
// command as unknown.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CpMgmt/CmdPro/Help/HelpTables.h"
#include "e2e_util.h"
#include "tests/lib/fwpkg_builder.h"

namespace {

using Json = nlohmann::json;
using e2e::RunResult;

// The outcome a row expects.
enum Expect {
    // A row that expects S or F takes the shared last part of checkRow, where the status in the
    // text answer, the status in the J answer and both exit statuses must agree.
    // UsageLineElsewhere also gives its temporary row this value.
    S,  // the command succeeds: "Status = Success", exit status 0
    // A row of this kind must fill in `why` and `text`, because checkRow fails the row itself when
    // either is empty. The refusal is looked for in both output forms, so a row that fails for
    // another reason than the one it names does not pass.
    F,  // the command's own failure or refusal: "Status = Failure", a non-zero exit status
    // The text run and the J run start from separate fresh copies of the system, and their
    // envelope bodies must be equal character for character. A listing whose content changes from
    // run to run on the same state therefore cannot be a row of this kind.
    T,  // a listing the command prints as text also with J, exit status 0
    // checkRow runs these rows once, without J, and returns before it looks for a status, since
    // the help text must not contain a "Status = " line at all.
    H,  // the help command's plain text (kept whatever the output format)
    // The full stop matters: "Un-supported command" without it is the answer wanted here, while
    // "Un-supported command." with it is still an error that checkCommon reports for these rows.
    U,  // the refusal "Un-supported command" (no full stop) a command gives by design, non-zero exit status
    // Such an answer would be rejected as an S row, because there the whole body has to parse as a
    // single JSON document. Here at least two documents are required, and the status is taken from
    // the first one only.
    D,  // a report of several documents: with J each one parses, the first succeeds, exit status 0
};

// An aggregate filled by position in kRows, so a new field belongs at the end with a default
// value, as `why` and `text` have. That lets the success rows stop after `setup`. The pointers
// refer to string literals, so the copies gtest makes of a row stay valid for the whole run.
struct Row {
    // Positions count from 1 and may repeat, since one usage line can need several concrete forms;
    // the order of the rows is free. CoverEveryUsageLine requires each position from 1 up to the
    // database's count. UsageLineElsewhere uses 0 for a row that belongs to no usage line.
    int position;         // the usage line's position in the help database
    // The name is also the key under which Systems keeps the prepared state file and the stem of
    // that file's name, so it has to be usable as a file name.
    const char* fixture;  // the simulated system (qvsim init --fixture)
    // There is no quoting: every run of blanks ends an argument. "/c0 set bgirate =30" is passed
    // as the four arguments "/c0", "set", "bgirate" and "=30", so a blank beside an equals sign
    // tests that spelling on purpose and must not be tidied away. An argument that itself contains
    // a blank cannot be written here.
    const char* words;    // the command, words split at blanks
    // Selects the branch of checkRow, and in checkCommon how strictly the words "Un-supported
    // command" are looked for.
    Expect expect;
    // The separator is really the semicolon alone, and the blanks round it are dropped by split,
    // so no command here may contain a semicolon. The steps run in order and each must exit with
    // 0. They run again before the J form, because that form starts from a fresh copy too.
    const char* setup;    // quorvex2 commands run first on the fresh system, separated
                          // by " ; " ("" none)
    // A failure row: why the system must refuse (the rule, or what the
    // simulated system lacks), and the refusal's text as the answer gives
    // it (its description, a row's message or a row's description).
    const char* why = "";
    // In the J answer this must equal one complete string value, while in the text answer it may
    // be a part of a line. Blanks at the end count: "VD Persistent Id:1 " ends with one, and
    // without it the J comparison fails although the text comparison would still pass.
    const char* text = "";
};

// The usage lines in database order, one row per concrete form.
const Row kRows[] = {
    {1, "default", "v", H, ""},
    {1, "default", "version", H, ""},
    {1, "default", "h", H, ""},
    {1, "default", "help", H, ""},
    {1, "default", "?", H, ""},
    {1, "default", "verbose h", H, ""},
    {1, "default", "verbose ?", H, ""},
    {8, "default", "/c0 show", S, ""},
    {10, "default", "/c0 compare factory defaults", S, ""},
    {11, "default", "/c0 show rebuildrate", S, ""},
    {12, "default", "/c0 set rebuildrate=30", S, ""},
    {13, "default", "/c0 show prrate", S, ""},
    {14, "default", "/c0 set prrate=30", S, ""},
    {15, "default", "/c0 show ccrate", S, ""},
    {16, "default", "/c0 set ccrate=30", S, ""},
    {17, "default", "/c0 show bgirate", S, ""},
    {18, "default", "/c0 set bgirate =30", S, ""},
    {19, "default", "/c0 show ocerate", S, ""},
    {20, "default", "/c0 set ocerate=30", S, ""},
    {21, "default", "/c0 show exposeencldevice", S, ""},
    {22, "default", "/c0 set exposeencldevice =on", S, ""},
    {23, "default", "/c0 show supportssdpatrolread", S, ""},
    {24, "default", "/c0 set supportssdpatrolread =off", S, ""},
    {25, "default", "/c0 show es", F, "",
     "the default controller lacks the emergency-spare capability",
     "Controller does not support Emergency Spare."},
    {26, "default", "/c0 set es=on ghs", F, "",
     "the default controller lacks the emergency-spare capability",
     "Controller does not support Emergency Spare."},
    {26, "default", "/c0 set es=off ug", F, "",
     "the default controller lacks the emergency-spare capability",
     "Controller does not support Emergency Spare."},
    {27, "default", "/c0 show esSMARTer", F, "",
     "the default controller lacks the emergency-spare capability",
     "Controller does not support Emergency Spare."},
    {28, "default", "/c0 set esSMARTer=on", F, "",
     "the default controller lacks the emergency-spare capability",
     "Controller does not support Emergency Spare."},
    {29, "default", "/c0 show spinupdrivecount", S, ""},
    {30, "default", "/c0 set spinupdrivecount=4", S, ""},
    {31, "default", "/c0 show spinupdelay", S, ""},
    {32, "default", "/c0 set spinupdelay=6", S, ""},
    {33, "default", "/c0 show coercionmode", S, ""},
    {34, "default", "/c0 set coercionmode=1", S, ""},
    {35, "default", "/c0 show smartpollinterval", S, ""},
    {36, "default", "/c0 set smartpollinterval=60 pdtype=Internal", S, ""},
    {36, "default", "/c0 set smartpollinterval=60 pdtype=External", S, ""},
    {37, "default", "/c0 show eccbucketsize", S, ""},
    {38, "default", "/c0 set eccbucketsize=8", S, ""},
    {39, "default", "/c0 show eccbucketleakrate", S, ""},
    {40, "default", "/c0 set eccbucketleakrate=100", S, ""},
    {41, "default", "/c0 set failonsmarterror=on pdtype=RAID", S, ""},
    {41, "default", "/c0 set failonsmarterror=off pdtype=jbod", S, ""},
    {42, "default", "/c0 show failonsmarterror", S, ""},
    {43, "default", "/c0 show ocr", S, ""},
    {44, "default", "/c0 set ocr=on type=all", S, ""},
    {44, "default", "/c0 set ocr=off type=auto", S, ""},
    {45, "default", "/c0 show sesvpdassociation", F, "",
     "the default controller does not support SES multipath configuration",
     "SesMultipathConfig is not supported."},
    {46, "default", "/c0 set sesvpdassociation=lun", F, "",
     "the default controller does not support SES multipath configuration",
     "SesMultipathConfig is not supported."},
    {46, "default", "/c0 set sesvpdassociation=targetport", F, "",
     "the default controller does not support SES multipath configuration",
     "SesMultipathConfig is not supported."},
    {47, "default", "/c0 show bootwithpreservedcache", S, ""},
    {48, "default", "/c0 set bootwithpreservedcache=on", S, ""},
    {49, "default", "/c0 show replacedrive", S, ""},
    {50, "default", "/c0 set replacedrive=on type=ctrl", S, ""},
    {50, "default", "/c0 set replacedrive=off type=smarthdd", S, ""},
    {51, "default", "/c0 show autorebuild", S, ""},
    {52, "default", "/c0 set autorebuild=off", S, ""},
    {53, "default", "/c0 show abortcconerror", S, ""},
    {54, "default", "/c0 set abortcconerror=on", S, ""},
    {55, "default", "/c0 show prcorrectunconfiguredareas", S, ""},
    {56, "default", "/c0 set prcorrectunconfiguredareas=on", S, ""},
    {57, "default", "/c0 show energypackwarning", S, ""},
    {58, "default", "/c0 set energypackwarning=on", S, ""},
    {59, "default", "/c0 show datalosswarning", S, ""},
    {60, "default", "/c0 set datalosswarning=off", S, ""},
    {61, "default", "/c0 show maintainpdfailhistory", S, ""},
    {62, "default", "/c0 set maintainpdfailhistory=on", S, ""},
    {63, "default", "/c0 set factory defaults", S, ""},
    {63, "default", "/c0 set factory defaults reset profile", F, "",
     "the default controller cannot reset the profile with the factory defaults",
     "Controller does not support setting of factory defaults with profile reset."},
    {64, "default", "/c0 set factory repurpose", S, ""},
    {65, "default", "/c0 show bootmode", S, ""},
    {66, "default", "/c0 set bootmode=COE", S, ""},
    {66, "default", "/c0 set bootmode=SMOE", S, ""},
    {67, "default", "/c0 show maintainjbodfailhistory", S, ""},
    {68, "default", "/c0 set maintainjbodfailhistory=on", S, ""},
    {69, "default", "/c0 show jbodsesmgmt", S, ""},
    {70, "default", "/c0 set jbodsesmgmt=off", S, ""},
    {71, "default", "/c0 show BaseEnclLevel", S, ""},
    {72, "default", "/c0 set BaseEnclLevel=1", S, ""},
    {73, "default", "/c0 show CacheOffloadEncType", S, ""},
    {74, "default", "/c0 set CacheOffloadEncType=2", F, "",
     "2 is outside the encryption types 0 to 1",
     "Valid range for CacheOffload Encryption Type is from 0 to 1."},
    {74, "default", "/c0 set CacheOffloadEncType=1", S, ""},
    {75, "default", "/c0 show name", S, ""},
    {76, "default", "/c0 set name=ctrl0", S, ""},
    {77, "default", "/c0 show drivewceforrebuild", S, ""},
    {78, "default", "/c0 set drivewceforrebuild=on", S, ""},
    {79, "default", "/c0 show pdtemppoll", S, ""},
    {80, "default", "/c0 set pdtemppoll=on", S, ""},
    {81, "default", "/c0 set pdtemppoll state=on pdtype=raid", S, ""},
    {81, "default", "/c0 set pdtemppoll state=off pdtype=jbod", S, ""},
    {82, "default", "/c0 show fwjbodsecurity", S, ""},
    {83, "default", "/c0 set fwjbodsecurity=on", S, ""},
    {84, "default", "/c0 show ugoodsecurity", S, ""},
    {85, "default", "/c0 show hostjbodsecurity", S, ""},
    {86, "default", "/c0 set hostjbodsecurity=off", S, ""},
    {87, "default", "/c0 show smartpoll", S, ""},
    {88, "default", "/c0 set smartpoll=on pdtype=RAID", S, ""},
    {89, "default", "/c0 show snapdump", S, ""},
    {90, "default", "/c0 set snapdump faultcode=0x1f debugfile=dbg.txt", S, ""},
    {91, "snapdumps", "/c0 get snapdump all", S, ""},
    {91, "snapdumps", "/c0 get snapdump id=2 norttdump", S, ""},
    {92, "default", "/c0 get snapdump ondemand debugfile=dbg.txt norttdump", S, ""},
    {93, "default", "/c0 get snapdump ondemand", F, "",
     "an on-demand snapdump stalls host I/O: force is needed",
     "This operation impacts Host I/Os. Use 'force' option to confirm."},
    {93, "default", "/c0 get snapdump ondemand pf=0 force norttdump", F, "",
     "the default controller lacks function-specific snapdumps",
     "Failed to get snapdump data."},
    {93, "default", "/c0 get snapdump ondemand exttty force", F, "",
     "the default controller lacks extended TTY snapdumps",
     "Failed to get snapdump data."},
    {94, "default", "/c0 delete snapdump", F, "",
     "deleting snapdumps needs force",
     "This command deletes snapdumps on Controller, use 'force' option to confirm."},
    {94, "default", "/c0 delete snapdump force", S, ""},
    {95, "default", "/c0 delete snapdump enhanced", S, ""},
    {96, "default", "/c0 show pdfaileventoptions", F, "",
     "the default controller lacks degraded-media support",
     "Degraded Media not supported."},
    {97, "default", "/c0 show pdspindownatshutdown", S, ""},
    {98, "default", "/c0 show eidretentiontime", S, ""},
    {99, "default", "/c0 set pdfaileventoptions detectionType=1 correctiveaction=2 errorThreshold=3", F, "",
     "the default controller lacks PD failure event options",
     "Controller does not support PD Failure Event Options."},
    {99, "default", "/c0 set pdfaileventoptions correctiveaction=2", F, "",
     "the default controller lacks PD failure event options",
     "Controller does not support PD Failure Event Options."},
    {100, "default", "/c0 set pdspindownatshutdown type=direct sashdd=on sasssd=off satahdd=on satassd=off", S, ""},
    {100, "default", "/c0 set pdspindownatshutdown satassd=on", S, ""},
    {101, "default", "/c0 set pdspindownatshutdown type=switch nvmessd=on", S, ""},
    {101, "default", "/c0 set pdspindownatshutdown nvmessd=off", S, ""},
    {102, "default", "/c0 set eidretentiontime=10 transport=pcie", S, ""},
    {103, "default", "/c0 show personality", S, ""},
    {104, "default", "/c0 set personality id=1", F, "",
     "personality 1 is not one the default controller lists",
     "Invalid parameter  Personality ID"},
    {104, "default", "/c0 set personality id=1 force", F, "",
     "personality 1 is not one the default controller lists",
     "Invalid parameter  Personality ID"},
    {105, "default", "/c0 show autoconfig", S, ""},
    {106, "default", "/c0 set autoconfig factory", S, ""},
    {107, "default", "/c0 set autoconfig primary option=UGood", S, ""},
    {107, "default", "/c0 set autoconfig primary option=jbod", S, ""},
    {107, "default", "/c0 set autoconfig primary option=securejbod", F, "",
     "the default controller's supported options lack a secured JBOD", "Invalid parameter  PrimaryAutoCfgOption"},
    {107, "default", "/c0 set autoconfig primary option=r0", S, ""},
    {107, "default", "/c0 set autoconfig primary option=securer0", S, ""},
    {107, "default", "/c0 set autoconfig primary option=r0 wb", S, ""},
    {107, "default", "/c0 set autoconfig primary option=securer0 wb", F, "",
     "the default controller's supported options lack a secured write-back RAID 0",
     "Invalid parameter  PrimaryAutoCfgOption"},
    {108, "default", "/c0 set autoconfig secondary option=UGood", F, "",
     "the default controller does not let auto-configuration be set",
     "Set Auto-config is not supported."},
    {108, "default", "/c0 set autoconfig secondary option=r0", F, "",
     "the default controller does not let auto-configuration be set",
     "Set Auto-config is not supported."},
    {109, "default", "/c0 set autoconfig immediate option=jbod drives=all", S, ""},
    {109, "default", "/c0 set autoconfig immediate option=r0 drives=252:0-2,5", F, "",
     "252:0-2 are members and 252:5 a spare: no drive named can be configured",
     "Autoconfig operation failed on at least one of the drives."},
    {109, "default", "/c0 set autoconfig immediate option=r0 drives=252:6-7,9", S, ""},
    {110, "default", "/c0 show ps", F, "",
     "the default controller lacks power saving of unconfigured and spare drives",
     "Controller does not support Power Savings for UG Drives."},
    {111, "default", "/c0 set ps=OFF type= UG", F, "",
     "the default controller cannot spin down unconfigured drives: their switch is not modifiable",
     "Non-Modifiable property"},
    {111, "default", "/c0 set ps=ON type= HS spindowntime=30", F, "",
     "the default controller cannot spin down spares: their switch is not modifiable", "Non-Modifiable property"},
    {111, "default", "/c0 set ps spindowntime=30 spinupencldrivecount=2 spinupencldelay=5", S, ""},
    {112, "default", "/c0 show time", S, ""},
    {113, "default", "/c0 set time=systemtime", S, ""},
    {114, "default", "/c0 show cc", S, ""},
    {114, "default", "/c0 show consistencycheck", S, ""},
    {115, "default", "/c0 set cc=off", S, ""},
    {115, "default", "/c0 set consistencycheck=on starttime=2026/01/02 03 execfrequency hours=12", S, ""},
    {115, "default", "/c0 set cc starttime=2026/01/02 03 execfrequency days=1 maxvd=2 excludevd=0-1,3", F, "",
     "VD 3 of excludevd does not exist on the default system",
     "Invalid VD number"},
    {115, "default", "/c0 set cc excludevd=none", S, ""},
    {116, "default", "/c0 set cc=on", S, ""},
    {117, "default", "/c0 set consistencycheck factory", F, "",
     "the default controller lacks enhanced scheduling",
     "Controller does not support Enhanced Scheduling."},
    {118, "default", "/c0 show pr", S, ""},
    {118, "default", "/c0 show patrolRead", S, ""},
    {119, "default", "/c0 set pr=off", S, ""},
    {119, "default", "/c0 set patrolread=on starttime=2026/01/02 03 execfrequency weeks=2", S, ""},
    {119, "default", "/c0 set pr starttime=2026/01/02 03 execfrequency days=1 maxconcurrentpd =4 includessds=on excludevd=0-1,3", F, "",
     "VD 3 of excludevd does not exist on the default system",
     "Invalid VD number"},
    {120, "default", "/c0 set pr=on", S, ""},
    {121, "default", "/c0 set patrolread factory", F, "",
     "the default controller lacks enhanced scheduling",
     "Controller does not support Enhanced Scheduling."},
    {122, "default", "/c0 show deviceReportingOrder", S, ""},
    {123, "default", "/c0 show vpd", S, ""},
    {124, "default", "/c0 set deviceReportingOrder=1", S, ""},
    {125, "default", "/c0 show firstDeviceId", S, ""},
    {126, "default", "/c0 set firstDeviceId=8", S, ""},
    {127, "default", "/c0 set security securitykey = Bcdefg2+ passphrase = Passph1+ keyid = k1", S, ""},
    {127, "default", "/c0 set security file = key.txt", S, ""},
    {128, "default", "/c0 set security rekey oldsecuritykey = Abcdef1+ securitykey = Bcdefg2+ passphrase = Passph1+ keyid = k1", S, "/c0 set security securitykey=Abcdef1+"},
    {128, "default", "/c0 set security rekey file = rekey.txt", S, "/c0 set security securitykey=Abcdef1+"},
    {129, "default", "/c0 set security rekey securitykey = Abcdef1+ keyid = k1", S, "/c0 set security useekms"},
    {130, "default", "/c0 set security rekey useEKMS oldsecuritykey=Abcdef1+", S, "/c0 set security securitykey=Abcdef1+"},
    {130, "default", "/c0 set security rekey useEKMS file = old.txt", S, "/c0 set security securitykey=Abcdef1+"},
    {131, "default", "/c0 set security useekms", S, ""},
    {132, "default", "/c0 set security rekey useekms", S, "/c0 set security useekms"},
    {133, "default", "/c0 set security passphrase=Passph1+", S, "/c0 set security securitykey=Abcdef1+"},
    {133, "default", "/c0 set security file=key.txt", F, "/c0 set security securitykey=Abcdef1+",
     "the setup set a security key already",
     "The requested operation cannot be completed because the controller already has the Security key."},
    {134, "default", "/c0 show security keyid", S, "/c0 set security securitykey=Abcdef1+"},
    {135, "default", "/c0 delete security securitykey", S, "/c0 set security securitykey=Abcdef1+"},
    {136, "default", "/c0 delete security escrowkey", F, "/c0 set security securitykey=Abcdef1+",
     "the controller holds no escrow key",
     "Controller does not have any escrow key."},
    {137, "default", "/c0 start nvcacheerase", S, ""},
    {138, "default", "/c0 set nvcacherekey", S, "/c0 set security securitykey=Abcdef1+"},
    {139, "default", "/c0 start diag", S, ""},
    {139, "default", "/c0 start diag duration=10", S, ""},
    {140, "default", "/c0 start pr", S, ""},
    {140, "default", "/c0 start patrolread", S, ""},
    {142, "default", "/c0 stop patrolread", F, "",
     "patrol read is not running",
     "The request failed because no operation is in progress."},
    {142, "default", "/c0 stop patrolread", S, "/c0 start pr"},
    {144, "default", "/c0 suspend pr", F, "",
     "patrol read is not running",
     "The request failed because no operation is in progress."},
    {144, "default", "/c0 suspend pr", S, "/c0 start pr"},
    {145, "default", "/c0 resume patrolread", F, "",
     "patrol read is not suspended",
     "The request failed because the operation is not in suspended state."},
    {145, "default", "/c0 resume patrolread", S, "/c0 start pr ; /c0 suspend pr"},
    {146, "default", "/c0 reset", S, ""},
    {147, "default", "/c0 delete events", S, ""},
    {148, "default", "/c0 ack events seqnum=100", F, "",
     "no event has sequence number 100",
     "Could not find the sequence number"},
    {149, "default", "/c0 show events", T, ""},
    {149, "default", "/c0 show events type= blocking filter=info file=ev", T, ""},
    {149, "default", "/c0 show events type=lastAcknowledged", T, ""},
    {149, "default", "/c0 show events type=latest=5 filter=critical", T, ""},
    {149, "default", "/c0 show events type=ccincon vd=1 filter=warning", T, ""},
    {150, "default", "/c0 show eventseqinfo", S, ""},
    {151, "default", "/c0 download file=fw.rom", S, ""},
    {151, "default", "/c0 download file=fw.rom activationtype=online noverchk", S, ""},
    {152, "default", "/c0 get component type=1 location=0 file=img", S, ""},
    {152, "default", "/c0 get component type=1 file=img", S, ""},
    {153, "default", "/c0 get activation status", S, ""},
    {154, "default", "/c0 delete activation offline", F, "",
     "no offline activation is pending, so the IOC refuses the update sequence",
     "IOC Status: The IOC has detected an invalid Component Image update sequence error. "
     "A request to cancel an offline activation was received but no offline activation was pending"},
    {155, "default", "/c0 show pci", S, ""},
    {156, "preserved-cache", "/c0 show preservedcache", S, ""},
    {157, "default", "/c0 show security spdm", S, ""},
    {158, "default", "/c0 show security spdm slotgroup=1 slot=2", S, ""},
    {159, "default", "/c0 export security spdm slotgroup=1 slot=2 subject=subj file=cert", F, "",
     "the subject file does not exist",
     "Subject file not found"},
    {160, "default", "/c0 import security spdm slotgroup=1 slot=2 file=cert", F, "",
     "the certificate file does not exist",
     "Failed to open the file"},
    {161, "default", "/c0 set security spdm slotgroup=1 slot=2 invalidate", F, "",
     "invalidating a slot destroys it: force is needed",
     "This is a destructive command and invalidates the slot. Please use 'force' option to confirm."},
    {161, "default", "/c0 set security spdm slotgroup=1 slot=2 invalidate force", S, ""},
    {162, "default", "/c0 get security spdm slotgroup=1 slot=2 file=cert", F, "",
     "the slot holds no certificate the firmware can read (status 137)",
     "The requested operation cannot be completed because of a firmware error 137 and sub error code 0"},
    {163, "default", "/c0 add vd r5 drives=252:6-8", S, ""},
    {163, "default", "/c0 add vd r10 Size=10gb,remaining name=a,b drives=252:0-1 drives=252:2-3 PDperArray=2 secure pdcache=on ps=default wb ra unmap wsunmap Strip=64 AfterVd=1 hotspare = 252:5 cachebypass=All init=1 NoAutoBGI reusepersistentid", F, "",
     "RAID 10 takes its span layout from the firmware: PDperArray is refused",
     "Invalid pdperarray option for this raid level"},
    {163, "default", "/c0 add vd raid1 size=all drives=252:0,1 ps=none wt nora", S, ""},
    {164, "default", "/c0 add vd each r0 drives=252:6-9", S, ""},
    {164, "default", "/c0 add vd each r0 name=x drives=252:0-1,4 secure cryptoerase pdcache=off ps=none awb ra unmap wsunmap Strip=256 cachebypass=64 init=0 NoAutoBGI reusepersistentid", F, "",
     "the default controller lacks persistent-id reuse",
     "Reuse Persistent Id feature is not supported"},
    {165, "default", "/c0 delete config", F, "",
     "the default virtual drives hold an OS or file system: force is needed",
     "VD has OS/FS. Use 'force' option to delete, any existing data on the VD will be lost."},
    {165, "default", "/c0 delete config force", S, ""},
    {166, "default", "/c0 show freespace", S, ""},
    {169, "default", "/c0 show securebootinfo", S, ""},
    {170, "default", "/c0 db register type=trace", S, ""},
    {170, "default", "/c0 db register type=fw", S, ""},
    {171, "default", "/c0 db query", S, ""},
    {172, "default", "/c0 db get type=trace offset=0x100 size=4096 file=db", S, ""},
    {173, "default", "/c0 db manage type=fw action=pause", S, ""},
    {174, "default", "/c0 db refresh region=Current", S, ""},
    {175, "default", "/c0 trigger get type= global,mpi", S, ""},
    {175, "default", "/c0 trigger get type= all", S, ""},
    {176, "default", "/c0 trigger delete type= event", S, ""},
    {177, "default", "/c0 trigger set global=0x10", S, ""},
    {178, "default", "/c0 trigger set event EventValue=0x20", S, ""},
    {179, "default", "/c0 trigger set mpi iocloginfo=0x1 iocstatus=0x2", S, ""},
    {180, "default", "/c0 trigger set scsi sensekey=0x3 asc=0x4 ascq=0x5", S, ""},
    {181, "foreign", "/c0/fall show", S, ""},
    {181, "foreign-keys", "/c0/fall show all securityKey = Abc123Secret keyid = KID-7731", S, ""},
    {181, "foreign", "/c0/fall show file=key.txt", F, "",
     "the key file's key does not unlock the foreign configuration's drives",
     "The requested operation cannot be completed because the Security key is incorrect."},
    {182, "foreign", "/c0/fall del", F, "",
     "the locked foreign drive 252:14 remains when no key unlocks it",
     "Operation on foreign configuration failed"},
    {182, "foreign-keys", "/c0/fall delete securityKey = Abc123Secret", S, ""},
    {183, "foreign", "/c0/fall import", F, "",
     "the locked foreign drive 252:14 remains when no key unlocks it",
     "Operation on foreign configuration failed"},
    {183, "foreign", "/c0/fall import preview file=key.txt", F, "",
     "the key file's key does not unlock the foreign configuration's drives",
     "The requested operation cannot be completed because the Security key is incorrect."},
    {184, "default", "/c0/v1 del", S, ""},
    {184, "default", "/c0/v1 delete discardcache force", S, ""},
    {185, "default", "/c0/v1 show", S, ""},
    {186, "default", "/c0/v1 show all", S, ""},
    {186, "default", "/c0/v1 show all noosdrivename", S, ""},
    {187, "default", "/c0/v1 show bgi", S, ""},
    {188, "default", "/c0/v1 stop bgi", F, "",
     "no background initialisation runs on v1 (extended 27)",
     "The request failed because no operation is in progress. VD Persistent Id:1 "},
    {188, "default", "/c0/v2 stop bgi", S, "/c0 add vd r5 drives=252:6-8"},
    {189, "default", "/c0/v1 suspend bgi", F, "",
     "no background initialisation runs on v1 (extended 27)",
     "The request failed because no operation is in progress. VD Persistent Id:1 "},
    {189, "default", "/c0/v2 suspend bgi", S, "/c0 add vd r5 drives=252:6-8"},
    {190, "default", "/c0/v1 resume bgi", F, "",
     "no background initialisation of v1 is suspended (extended 29)",
     "The request failed because the operation is not in suspended state. VD Persistent Id:1 "},
    {190, "default", "/c0/v2 resume bgi", S, "/c0 add vd r5 drives=252:6-8 ; /c0/v2 suspend bgi"},
    {191, "default", "/c0/v1 show init", S, ""},
    {192, "default", "/c0/v1 start init", S, ""},
    {192, "default", "/c0/v1 start init Full Force", S, ""},
    {193, "default", "/c0/v1 stop init", F, "",
     "no initialisation runs on v1 (extended 27)",
     "The request failed because no operation is in progress. VD Persistent Id:1 "},
    {193, "default", "/c0/v1 stop init", S, "/c0/v1 start init full"},
    {194, "default", "/c0/v1 suspend init", F, "",
     "no initialisation runs on v1 (extended 27)",
     "The request failed because no operation is in progress. VD Persistent Id:1 "},
    {194, "default", "/c0/v1 suspend init", S, "/c0/v1 start init full"},
    {195, "default", "/c0/v1 resume init", F, "",
     "no initialisation of v1 is suspended (extended 29)",
     "The request failed because the operation is not in suspended state. VD Persistent Id:1 "},
    {195, "default", "/c0/v1 resume init", S, "/c0/v1 start init full ; /c0/v1 suspend init"},
    {196, "default", "/c0/v1 show cc", S, ""},
    {197, "default", "/c0/v1 start cc force", S, ""},
    {198, "default", "/c0/v1 stop cc", F, "",
     "no consistency check runs on v1 (extended 27)",
     "The request failed because no operation is in progress. VD Persistent Id:1 "},
    {198, "default", "/c0/v1 stop cc", S, "/c0/v1 start cc force"},
    {199, "default", "/c0/v1 suspend cc", F, "",
     "no consistency check runs on v1 (extended 27)",
     "The request failed because no operation is in progress. VD Persistent Id:1 "},
    {199, "default", "/c0/v1 suspend cc", S, "/c0/v1 start cc force"},
    {200, "default", "/c0/v1 resume cc", F, "",
     "no consistency check of v1 is suspended (extended 29)",
     "The request failed because the operation is not in suspended state. VD Persistent Id:1 "},
    {200, "default", "/c0/v1 resume cc", S, "/c0/v1 start cc force ; /c0/v1 suspend cc"},
    {201, "default", "/c0/v1 start locate", S, ""},
    {202, "default", "/c0/v1 stop locate", S, ""},
    {203, "default", "/c0/v1 suspend current", F, "",
     "nothing runs on v1 (extended 27)",
     "The request failed because no operation is in progress. VD Persistent Id:1 "},
    {203, "default", "/c0/v1 suspend current", S, "/c0/v1 start cc force"},
    {204, "default", "/c0/v1 resume current", F, "",
     "nothing of v1 is suspended (extended 29)",
     "The request failed because the operation is not in suspended state. VD Persistent Id:1 "},
    {204, "default", "/c0/v1 resume current", S, "/c0/v1 start cc force ; /c0/v1 suspend cc"},
    {205, "default", "/c0/v1 show oce", S, ""},
    {206, "default", "/c0/v1 start erase type=simple", S, ""},
    {206, "default", "/c0/v1 start erase type=thorough patternA=1 patternB=2 deletevd force", F, "",
     "patterns must be written as eight binary digits",
     "Invalid binary pattern"},
    {207, "default", "/c0/v1 stop erase", F, "",
     "no erase runs on v1 (extended 27)",
     "The request failed because no operation is in progress. VD Persistent Id:1 "},
    {207, "default", "/c0/v1 stop erase", S, "/c0/v1 start erase type=simple"},
    {208, "default", "/c0/v1 show erase", S, ""},
    {209, "default", "/c0/v1 show BBMT", S, ""},
    {210, "default", "/c0/v1 delete BBMT", S, ""},
    {211, "default", "/c0/v1 set Unmap=On", S, ""},
    {211, "default", "/c0/v1 set Unmap=On wsunmap=Off", S, ""},
    {212, "default", "/c0/v1 set wsunmap=On", S, ""},
    {213, "default", "/c0/v1 set cachebypass=None", S, ""},
    {214, "default", "/c0/v1 set wrcache=WT", S, ""},
    {214, "default", "/c0/v1 set wrcache=AWB", S, ""},
    {215, "default", "/c0/v1 set rdcache=NoRA", S, ""},
    {216, "default", "/c0/v1 set pdcache=Default", S, ""},
    {217, "default", "/c0/v1 set name=Data", S, ""},
    {218, "default", "/c0/v1 set ps=None", S, ""},
    {219, "default", "/c0/v1 set autobgi=On", S, ""},
    {220, "preserved-cache", "/c0/v2 delete preservedcache", S, ""},
    {220, "preserved-cache", "/c0/v2 delete preservedcache force", S, ""},
    {221, "default", "/c0/v1 show expansion", S, ""},
    {222, "default", "/c0/v1 show ocedriveinfo", S, ""},
    {223, "default", "/c0/v1 expand", S, ""},
    {223, "default", "/c0/v1 expand percent=20 expandVdAndArray", S, ""},
    {224, "default", "/c0/v1 expand drives=252:6-7", F, "",
     "SATA SSDs do not join the SAS HDD RAID 5: the controller allows no SSD/HDD mix in a VD",
     "Mixing of the PD type is not supported. Add the same type of PD(s) to perform the operation. "
     "First PD Persistent Id : 6, Second PD Persistent Id : 2. HDD and SSD mixing"},
    {224, "growable", "/c0/v1 expand drives=252:5-6", S, ""},
    {224, "growable", "/c0/v2 expand drives=252:5-6", F, "", "a RAID 1 holds two drives, grown as when it is made",
     "The requested operation is not possible for the current RAID level. VD Persistent Id:2 "},
    {225, "default", "/c0/d0 show", S, ""},
    {226, "default", "/c0/d0 show all", S, ""},
    {227, "default", "/c0/d0 set security=on", F, "",
     "the drives of drive group 0 are not self-encrypting",
     "Some of the mentioned Drive Groups does not support specified property."},
    {228, "growable", "/c0/d0 expand", S, ""},
    {229, "default", "/c0/e252 show", S, ""},
    {230, "default", "/c0/e252 show all", S, ""},
    {231, "default", "/c0/e252 show status", S, ""},
    {232, "default", "/c0/e252 show phyerrorcounters", S, ""},
    {234, "default", "/c0/e252 set time=systemtime", S, ""},
    {235, "default", "/c0/e252/s1 show", S, ""},
    {236, "default", "/c0/e252/s1 show all noosdrivename", S, ""},
    {237, "drives", "/c0/e252/s1 show rebuild", S, ""},
    {238, "default", "/c0/e252/s1 start rebuild", F, "",
     "252:1 is an online member: there is nothing to rebuild (wrong state)",
     "Start PD Rebuild Failed."},
    {239, "drives", "/c0/e252/s13 stop rebuild", S, ""},
    {240, "drives", "/c0/e252/s13 suspend rebuild", S, ""},
    {241, "drives", "/c0/e252/s13 resume rebuild", F, "",
     "no rebuild of 252:13 is suspended",
     "Resume PD Rebuild Operation Failed."},
    {241, "drives", "/c0/e252/s13 resume rebuild", S, "/c0/e252/s13 suspend rebuild"},
    {242, "default", "/c0/e252/s1 suspend current", F, "",
     "no operation runs on 252:1",
     "Suspend PD Current Operation Failed."},
    {242, "drives", "/c0/e252/s1 suspend current", S, ""},
    {243, "default", "/c0/e252/s1 resume current", F, "",
     "no operation runs on 252:1",
     "Resume PD Current Operation Failed."},
    {243, "drives", "/c0/e252/s1 resume current", S, "/c0/e252/s1 suspend current"},
    {244, "default", "/c0/e252/s6 start clear", S, ""},
    {245, "default", "/c0/e252/s6 stop clear", F, "",
     "no clear runs on 252:6",
     "Stop PD Clear Failed."},
    {245, "default", "/c0/e252/s6 stop clear", S, "/c0/e252/s6 start clear"},
    {246, "default", "/c0/e252/s6 show clear", S, ""},
    {247, "default", "/c0/e252/s1 start locate", S, ""},
    {248, "default", "/c0/e252/s1 stop locate", S, ""},
    {249, "default", "/c0/e252/s1 start replacedrive target=252:7", F, "",
     "a 960 GB SSD cannot join the mirror of 1.8 TB HDDs: the controller allows no SSD/HDD mix in a VD",
     "Mixing of the PD type is not supported. Add the same type of PD(s) to perform the operation. "
     "First PD Persistent Id : 7, Second PD Persistent Id : 0. HDD and SSD mixing"},
    {249, "default", "/c0/e252/s1 start replacedrive target=252:5", S, ""},
    {250, "default", "/c0/e252/s1 stop replacedrive", F, "",
     "no copyback runs on 252:1",
     "Stop Replace PD Failed."},
    {250, "default", "/c0/e252/s5 stop replacedrive", S, "/c0/e252/s1 start replacedrive target=252:5"},
    {251, "default", "/c0/e252/s1 suspend replacedrive", F, "",
     "no copyback runs on 252:1",
     "Suspend Replace PD Operation Failed."},
    {251, "default", "/c0/e252/s5 suspend replacedrive", S, "/c0/e252/s1 start replacedrive target=252:5"},
    {252, "default", "/c0/e252/s1 resume replacedrive", F, "",
     "no copyback runs on 252:1",
     "Resume Replace PD Operation Failed."},
    {252, "default", "/c0/e252/s5 resume replacedrive", S, "/c0/e252/s1 start replacedrive target=252:5 ; /c0/e252/s5 suspend replacedrive"},
    {253, "default", "/c0/e252/s1 show replacedrive", S, ""},
    {254, "default", "/c0/e252/s6 start erase type= crypto", F, "",
     "erasing a drive destroys its data: force is needed",
     "If you have any existing data on the PD, the data will be lost. Use 'force' option to confirm."},
    {254, "default", "/c0/e252/s6 start erase type=normal aue=1 patternA=1 patternB=2 force", F, "",
     "patterns must be written as eight binary digits",
     "Invalid binary pattern"},
    {255, "default", "/c0/e252/s6 start erase type=sanitize mode=2 aue=0 patternA=1 patternB=2 overwritecount=3 invert=1 force", F, "",
     "patterns must be written as eight binary digits",
     "Invalid binary pattern"},
    {256, "default", "/c0/e252/s6 start erase type=reprovision PSID= ABCD force", F, "",
     "the default controller lacks reprovisioning with a PSID",
     "Controller does not support PD reprovision with PSID."},
    {256, "default", "/c0/e252/s6 start erase type=reprovision", F, "",
     "reprovisioning destroys the drive's data: force is needed",
     "If you have any existing data on the PD, the data will be lost. Use 'force' option to confirm."},
    {257, "default", "/c0/e252/s6 stop erase", F, "",
     "no erase runs on 252:6",
     "Stop PD Erase Failed."},
    {257, "drives", "/c0/e252/s2 stop erase", S, "/c0/e252/s2 start erase type=simple force"},
    {258, "default", "/c0/e252/s6 show erase", S, ""},
    {259, "default", "/c0/e252/s1 show patrolread", S, ""},
    {260, "default", "/c0/e252/s1 set online force", S, ""},
    {261, "default", "/c0/e252/s1 set offline", S, ""},
    {262, "default", "/c0/e252/s1 set failed", S, ""},
    {263, "default", "/c0/e252/s1 set missing", F, "",
     "252:1 is online: only an offline member can be marked missing (wrong state)",
     "Set Drive Missing Failed."},
    {264, "default", "/c0/e252/s1 insert dg=0 span=0 row=1", F, "",
     "252:1 is a member, not an unconfigured drive to insert (wrong state)",
     "Insert Drive Failed."},
    {265, "default", "/c0/e252/s6 set security=on", F, "",
     "252:6 is not a self-encrypting drive",
     "Set Security On PD Failed."},
    {266, "default", "/c0/e252/s1 show security keyid", S, ""},
    {267, "default", "/c0/e252/s6 set good force", S, ""},
    {268, "default", "/c0/e252/s6 set bad", S, ""},
    {269, "default", "/c0/e252/s6 set uconf force", S, ""},
    {270, "default", "/c0/e252/s6 set jbod", S, ""},
    {270, "default", "/c0/e252/s6 set jbod force", S, ""},
    {270, "default", "/c0/e252/s6 set jbod security=on cryptoerase", F, "",
     "252:6 is not a self-encrypting drive",
     "Set Security On PD Failed."},
    {271, "default", "/c0/e252/s6 add hotspare", S, ""},
    {271, "default", "/c0/e252/s6 add hotspare DGs=0,1,2 enclaffinity", F, "",
     "the default system has no drive group 2",
     "Drive Group 2 not found."},
    {272, "default", "/c0/e252/s5 delete hotspare", S, ""},
    {273, "default", "/c0/e252/s1 show phyerrorcounters", S, ""},
    {274, "default", "/c0/e252/s1 show smartinformation", S, ""},
    {275, "default", "/c0/e252/s1 set smartstate=on", S, ""},
    {276, "default", "/c0/e252/s1 start smartselftest short", S, ""},
    {277, "default", "/c0/e252/s1 stop smartselftest", S, ""},
    {278, "default", "/c0/e252/s1 reset phyerrorcounters", S, ""},
    {279, "default", "/c0/e252/s6 start prepforrmvl", S, ""},
    {280, "default", "/c0/e252/s6 undo prepforrmvl", F, "",
     "252:6 is not prepared for removal (status 11, extended 9)",
     "The requested operation is not possible because the PD is in the wrong state. Enclosure Persistent Id:252, "
     "Slot Number:6"},
    {280, "default", "/c0/e252/s6 undo prepforrmvl", S, "/c0/e252/s6 start prepforrmvl"},
    {281, "default", "/c0/e252/s1 show smart", S, ""},
    {282, "default", "/c0/e252/s1 show poh ignoreselftest", F, "",
     "252:1 keeps no accumulated power-on hours",
     "Show PD accumulated Power On Hours Info Failed."},
    {287, "default", "/c0/e252/s1 show reconfig", S, ""},
    {294, "default", "/c0/ep show", S, ""},
    {294, "default", "/c0/ep show all", S, ""},
    {295, "default", "/c0/ep start learn", S, ""},
    {296, "default", "/c0/ep set autolearnmode=1", F, "",
     "the default energy pack does not let its auto-learn mode be set",
     "Setting of AutoLearnMode is not supported on this energy pack."},
    {297, "default", "/c0/p0 show", S, ""},
    {297, "default", "/c0/p0 show phytype=sas", S, ""},
    {298, "lanes", "/c0/p0 show all phytype=pcie", S, ""},
    {299, "default", "/c0/p0 set saslinkspeed=22.5", S, ""},
    {300, "lanes", "/c0/p0-3 set pcielinkspeed=16", S, ""},
    {301, "default", "/c0/p0-3 set state=off phytype=sas", S, ""},
    {303, "default", "/c0 show rebuildoperatingmode", S, ""},
    {304, "default", "/c0 set rebuildoperatingmode=2", S, ""},
    {305, "default", "/c0 show refClk", S, ""},
    {306, "default", "/c0 set refClk=3", S, ""},
    {307, "default", "/c0 show perst", S, ""},
    {308, "default", "/c0 set perst=1", S, ""},
    {309, "default", "/c0 show termLog file=t", S, ""},
    {310, "multifunction", "/c0/pf0 show", S, ""},
    {310, "multifunction", "/c0/pf0 show all", S, ""},
    {311, "multifunction", "/c0/pf0 show map", F, "",
     "pf0 of the multifunction system has no function map",
     "Function Map not found."},
    {312, "multifunction", "/c0/pf0 set state=off", F, "",
     "pf0's state is not modifiable",
     "Non-Modifiable property"},
    {313, "multifunction", "/c0/pf0 set firstDeviceId=4", S, ""},
    {314, "multifunction", "/c0/pf0 set name=fn", S, ""},
    {314, "multifunction", "/c0/pf0 set iocapable=on", F, "",
     "pf0's IO capability is not modifiable",
     "Non-Modifiable property"},
    {315, "multifunction", "/c0/pf0 add map drives= all", S, ""},
    {315, "multifunction", "/c0/pf0 remove map drives=252:0-1,3", S, ""},
    {316, "multifunction", "/c0/pf0 add map vd=all", S, ""},
    {316, "multifunction", "/c0/pf0 remove map vd=0-1,3", F, "",
     "VD 3 does not exist on the multifunction system",
     "Invalid VD number"},
    {317, "multifunction", "/c0 show functionprofile", S, ""},
    {318, "multifunction", "/c0 set functionprofile profileid=2 force", F, "",
     "the multifunction controller does not offer profile 2",
     "Controller does not support requested Profile."},
    {319, "default", "/c0 show kekinfo", S, ""},
    {320, "default", "/c0 show debuginfo", S, ""},
    {321, "default", "/c0 set kekrekey", S, "/c0 set security securitykey=Abcdef1+"},
    {322, "default", "/c0 show captureSODPLLogs", S, ""},
    {323, "default", "/c0 set captureSODPLLogs=on", S, ""},
    {9, "default", "/c0 show all", S, ""},
    {9, "default", "/c0 show all noforeign", S, ""},
    {141, "default", "/c0 start DPM delay=5 maxconcurrentpd =2 drives=252:0-1,4", S, ""},
    {141, "default", "/c0 start DPM drives=252:3", S, ""},
    {143, "default", "/c0 stop DPM", F, "",
     "no drive performance monitoring runs (wrong DPM state, extended 51)",
     "The requested operation cannot be completed because of a firmware error 51 and sub error code 0"},
    {167, "default", "/c0 show unusabledriveinfo", S, ""},
    {168, "default", "/c0 spinup drives= 252:0-2,4", F, "",
     "the default controller lacks manual power-state changes",
     "Manual Power state change is not supported."},
    {233, "default", "/c0/e252 download file=e.bin mode=5 chunksize=4096 bufferid=2", F, "",
     "a 4096-byte chunk exceeds the controller's largest transfer",
     "Controller max data transfer size limit exceeded"},
    {233, "default", "/c0/e252 download file=e.bin mode=E activatenow", F, "",
     "the file e.bin does not exist",
     "Reading File failed."},
    {233, "default", "/c0/e252 download mode=F bufferid=2", F, "",
     "nothing was downloaded to activate: the enclosure answers a command-sequence error",
     "Firmware Download Failed."},
    {283, "default", "/c0/e252/s1 start recovery force", F, "",
     "the default controller lacks PD recovery",
     "PD Recovery feature is not supported."},
    {284, "default", "/c0/e252/s1 stop recovery", F, "",
     "the default controller lacks PD recovery",
     "PD Recovery feature is not supported."},
    {285, "default", "/c0/e252/s1 show DPM type = HIST", S, "/c0 start DPM drives=252:1"},
    {285, "default", "/c0/e252/s1 show DPM type = RA", S, "/c0 start DPM drives=252:1"},
    {286, "default", "/c0/e252/s1 show reconfiginfo type=RAID", F, "",
     "the default controller lacks NVMe drive reconfiguration",
     "NVMe Drive Reconfigure feature is not supported."},
    {286, "default", "/c0/e252/s1 show reconfiginfo type=jbod", F, "",
     "the default controller lacks NVMe drive reconfiguration",
     "NVMe Drive Reconfigure feature is not supported."},
    {288, "default", "/c0/e252/s1 start reconfig ns=1 option=2 metaDataType=3", F, "",
     "the default controller lacks NVMe drive reconfiguration",
     "NVMe Drive Reconfigure feature is not supported."},
    {289, "default", "/c0 delete DPM", S, ""},
    {290, "default", "/c0 get DPM status", S, ""},
    {291, "default", "/c0 get DPM config", S, ""},
    {292, "default", "/c0 set DPM duration=60 raFactor=4", S, ""},
    {292, "default", "/c0 set DPM raFactor=4", S, ""},
    {293, "default", "/c0/e252/s1 download file=d.lod mode=7 chunksize=256 parallel noprepare", F, "",
     "the file d.lod does not exist",
     "Reading File failed."},
    {293, "default", "/c0/e252/s1 download file=d.lod mode=E activatenow", F, "",
     "the file d.lod does not exist",
     "Reading File failed."},
    {293, "default", "/c0/e252/s1 download mode=F parallel", F, "",
     "the default controller lacks replicated SCSI IO for parallel downloads",
     "Controller does not support Replicate SCSI IO's"},
    {2, "default", "show", S, ""},
    {3, "default", "show all", S, ""},
    {4, "default", "show ctrlcount", S, ""},
    {5, "default", "show file=f", F, "",
     "the file f does not exist",
     "Reading File failed."},
    {6, "default", "verify file=f", U, ""},
    {6, "default", "verify file=f key=keyfile", U, ""},
    {7, "default", "get rttdump", U, ""},
    {302, "default", "/c0 show alilog", D, ""},
};

// Failure rows whose command succeeds where the system has what the row's
// system lacks: a capability set with qvsim, or an operation started first.
struct Elsewhere {
    // This may be the same system as the failure row's, in which case `simSet` or `setup` makes
    // the difference, or another one such as "caps-all" that has the capability from the start, in
    // which case both can be empty.
    const char* fixture;
    // The test compares this with the words of the F rows character by character, so blanks have
    // to match as well: "/c0 set ps=OFF type= UG" is found only with the blank after "type=". When
    // a row of kRows is respelled, its entry here has to follow.
    const char* words;   // the command of a failure row of kRows
    // Each part becomes one qvsim call. "c0/e252/s5/state ugood ; c0/e252/s1/state failed" first
    // turns the spare into an unconfigured drive and then fails the member; in the other order the
    // spare would still be there to take the failed member's place.
    const char* simSet;  // qvsim set arguments ("path value"), separated by " ; "
    // These commands run after all of `simSet`, so they can rely on the state it made:
    // "/c0/e252/s1 start rebuild" needs the drive that the sets have just failed.
    const char* setup;   // quorvex2 commands run first, separated by " ; "
    // The path starts below the first entry of "Controllers", so it must not name that array. A
    // number selects an array element: "/Response Data/Controller Properties/0/Value" is the
    // "Value" of the first property. Keys keep their blanks, which need no escaping in a JSON
    // pointer.
    const char* pointer; // a member of the J answer (JSON pointer from the controller)
    // The comparison is made with a JSON string, so a member that holds the number 1 does not
    // equal "1". Case counts as well: one entry expects "TargetPort" from the show command and
    // another "TARGETPORT" from the set command.
    const char* value;   // its value there (a string)
};

// The default system's global spare (252:5) takes the row of a member that
// fails or goes offline; the rows that act on the member itself turn the
// spare into an unconfigured drive first.
const Elsewhere kElsewhere[] = {
    {"default", "/c0 show es", "c0/capabilityProfile/supportEmergencySpares 1", "",
     "/Response Data/Controller Properties/0/Ctrl_Prop", "Emergency GHS"},
    {"default", "/c0 set es=on ghs", "c0/capabilityProfile/supportEmergencySpares 1", "",
     "/Response Data/Controller Properties/0/Value", "On"},
    {"default", "/c0 show esSMARTer", "c0/capabilityProfile/supportEmergencySpares 1", "",
     "/Response Data/Controller Properties/0/Value", "Off"},
    {"default", "/c0 set esSMARTer=on", "c0/capabilityProfile/supportEmergencySpares 1", "",
     "/Response Data/Controller Properties/0/Value", "On"},
    {"default", "/c0 show sesvpdassociation", "c0/capabilityProfile/supportSESCtrlInMultipathCfg 1", "",
     "/Response Data/Controller Properties/0/Value", "TargetPort"},
    {"default", "/c0 set sesvpdassociation=lun", "c0/capabilityProfile/supportSESCtrlInMultipathCfg 1", "",
     "/Response Data/Controller Properties/0/Value", "LUN"},
    {"default", "/c0/e252/s1 start recovery force", "c0/capabilityProfile/supportNVMeRecover 1", "",
     "/Command Status/Description", "No Unusable PDs found"},
    {"default", "/c0/e252/s1 start rebuild", "c0/e252/s5/state ugood ; c0/e252/s1/state failed", "",
     "/Command Status/Description", "Start PD Rebuild Succeeded."},
    {"default", "/c0/e252/s1 suspend current", "c0/e252/s5/state ugood ; c0/e252/s1/state failed", "/c0/e252/s1 start rebuild",
     "/Command Status/Description", "Suspend PD Current Operation Succeeded."},
    {"default", "/c0/e252/s1 resume current", "c0/e252/s5/state ugood ; c0/e252/s1/state failed",
     "/c0/e252/s1 start rebuild ; /c0/e252/s1 suspend current",
     "/Command Status/Description", "Resume PD Current Operation Succeeded."},
    {"default", "/c0/e252/s6 stop clear", "", "/c0/e252/s6 start clear",
     "/Command Status/Description", "Stop PD Clear Succeeded."},
    {"default", "/c0/e252/s1 set missing", "c0/e252/s5/state ugood ; c0/e252/s1/state offline", "",
     "/Command Status/Description", "Set Drive Missing Succeeded."},
    {"default", "/c0 set ps=OFF type= UG", "c0/capabilityProfile/supportSpinDownUnconfigured 1", "",
     "/Response Data/Controller Properties/0/Description", "Off"},
    {"default", "/c0 set ps=ON type= HS spindowntime=30", "c0/capabilityProfile/supportSpinDownHS 1", "",
     "/Response Data/Controller Properties/0/Description", "On"},
    // Fixtures with what the default system lacks.
    {"caps-all", "/c0 set es=off ug", "", "", "/Response Data/Controller Properties/0/Ctrl_Prop", "Emergency UG"},
    {"caps-all", "/c0 set sesvpdassociation=targetport", "", "", "/Response Data/Controller Properties/0/Value",
     "TARGETPORT"},
    {"caps-all", "/c0 set factory defaults reset profile", "", "", "/Command Status/Description",
     "Please reboot the system for the changes to take effect. Set Factory Defaults Successful."},
    {"caps-all", "/c0 show ps", "", "", "/Response Data/Controller Properties/0/Prop", "SpinDown Unconfigured Drive"},
    {"caps-all", "/c0/e252/s1 stop recovery", "", "", "/Command Status/Description", "No Unusable PDs found"},
    {"caps-all", "/c0 delete config", "", "", "/Command Status/Description", "Configuration cleared."},
    {"battery-pack", "/c0/ep set autolearnmode=1", "", "", "/Response Data/Energy Pack Property/0/Prop",
     "autolearnmode"},
    {"foreign-keys", "/c0 set autoconfig immediate option=r0 drives=252:0-2,5", "", "",
     "/Response Data/Set Auto-configure behavior/0/Value", "Immediate-R0"},
    {"default", "/c0 show pdfaileventoptions", "c0/capabilityProfile/supportDegradedMedia 1", "",
     "/Response Data/Controller Properties/0/Value", "Disabled"},
    {"default", "/c0 set patrolread factory", "c0/capabilityProfile/supportEnhancedScheduling 1", "",
     "/Response Data/Patrol Read Properties/0/PR Property", "Factory Defaults"},
    {"default", "/c0 set consistencycheck factory", "c0/capabilityProfile/supportEnhancedScheduling 1", "",
     "/Command Status/Status", "Success"},
    {"default", "/c0 suspend pr", "", "/c0 start patrolread",
     "/Response Data/Controller Operation/0/Operation", "Suspend Patrol Read"},
    {"default", "/c0 resume patrolread", "", "/c0 start patrolread ; /c0 suspend pr",
     "/Response Data/Controller Operation/0/Operation", "Resume Patrol Read"},
    {"default", "/c0 stop patrolread", "", "/c0 start patrolread",
     "/Response Data/Controller Operation/0/Operation", "Stop Patrol Read"},
    {"default", "/c0/v1 suspend cc", "", "/c0/v1 start cc force",
     "/Command Status/Description", "Suspend CC Operation Success"},
    {"default", "/c0/v1 resume cc", "", "/c0/v1 start cc force ; /c0/v1 suspend cc",
     "/Command Status/Description", "Resume CC Operation Success"},
    {"default", "/c0/v1 stop cc", "", "/c0/v1 start cc force",
     "/Command Status/Description", "Stop CC Operation Success"},
    {"default", "/c0/v1 suspend current", "", "/c0/v1 start cc force",
     "/Command Status/Description", "Suspend CURRENT Operation Success"},
    {"default", "/c0/v1 resume current", "", "/c0/v1 start cc force ; /c0/v1 suspend current",
     "/Command Status/Description", "Resume CURRENT VD operation Success"},
    {"default", "/c0/v1 stop erase", "", "/c0/v1 start erase type=simple force",
     "/Command Status/Description", "Stop ERASE Operation Success"},
    {"default", "/c0/v1 suspend init", "", "/c0/v1 start init full force",
     "/Command Status/Description", "Suspend INIT Operation Success"},
    {"default", "/c0/v1 resume init", "", "/c0/v1 start init full force ; /c0/v1 suspend init",
     "/Command Status/Description", "Resume INIT Operation Success"},
    {"default", "/c0/v1 stop init", "", "/c0/v1 start init full force",
     "/Command Status/Description", "Stop INIT Operation Success"},
};

// The simulated systems, each made once per process and copied for every run.
class Systems {
public:
    // The state file of a fresh `fixture`, empty when qvsim failed.
    const std::string& templateOf(const std::string& fixture)
    {
        // Both outcomes are remembered. A fixture that qvsim could not make is stored as an empty
        // path, so later rows of that fixture get the empty path at once instead of running the
        // failing command again.
        auto it = files_.find(fixture);
        if (it != files_.end())
            return it->second;
        // One file per fixture name, so the templates of different systems can lie side by side in
        // the same directory.
        const std::string path = dir_.file(fixture + ".json");
        // The arguments name no output file; the path reaches qvsim only through the environment
        // that baseEnv builds from it.
        RunResult r = e2e::run(e2e::qvsimPath(), {"init", "--fixture", fixture}, e2e::baseEnv(path), dir_.path());
        // The failure is charged to the test that asks for the fixture first. This is an EXPECT
        // because the ASSERT macros return without a value and so cannot stand in a function that
        // returns something.
        EXPECT_EQ(r.exitCode, 0) << fixture << ": " << r.err;
        // The assignment yields a reference to the map's own element, which is what the function
        // returns. Elements of a std::map do not move when others are inserted, so a reference
        // handed out earlier stays valid while more fixtures are added.
        return files_[fixture] = r.exitCode == 0 ? path : std::string();
    }

private:
    // Holds the templates for as long as the Systems object lives. Commands must not run on these
    // files directly: answer copies a template to the test's own state file first, so that what
    // one row changes does not reach the next.
    e2e::TempDir dir_;
    // From fixture name to template path, with an empty path for a fixture that failed.
    std::map<std::string, std::string> files_;
};

// Gives all tests of the process the same Systems object. Gtest builds a new test object for every
// row, so a member of the test class could not keep the templates from one row to the next.
Systems& systems()
{
    // Made on the first call and kept until the process ends, so a run that filters out all of
    // these rows prepares no directory.
    static Systems s;
    return s;
}

// Reading with >> skips any run of white space, so blanks at either end vanish and an empty or
// blank text gives an empty list. answer depends on both: " /c0 suspend pr", left over after a cut
// at a semicolon, gives "/c0", "suspend" and "pr", and an empty list marks a step to be skipped.
std::vector<std::string> split(const std::string& words)
{
    std::vector<std::string> out;
    std::istringstream in(words);
    std::string w;
    // The stream turns false only when no further word could be read, so the last word is kept
    // even though reading it reaches the end of the text.
    while (in >> w)
        out.push_back(w);
    return out;
}

// One answer of a row, with what the simulator counted for it.
struct Answer {
    // The result of the row's own command; setup commands are checked inside answer and leave
    // nothing here.
    RunResult run;
    // The text of the statistics file, one JSON object per line, as unknownRequests reads it.
    std::string stats;
};

// Rows print as their command in test listings.
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.position << " [" << row.fixture << "] " << row.words;
}

// Shared by both parameterized suites. answer prepares a system and runs one command on it,
// checkCommon holds the checks for every kind of answer, and checkRow joins them for the two
// output forms. Between the two runs of a row only the state file and the statistics are renewed;
// files that a command wrote in the test's directory are still there for the second run.
class HelpDbCommand : public e2e::Quorvex2Test {
protected:
    // The files the usage lines read: a controller firmware package, key
    // files and a snapdump debug file; the files commands write need nothing.
    void SetUp() override
    {
        // A package newer than the running firmware (52.26.0-5014).
        std::vector<fwpkg::Component> cs = fwpkg::typical();
        // Only the last component is changed. One download row passes noverchk and the other does
        // not, so the package has to be newer by itself: 52.27 is above the running 52.26.
        cs.back().ver = fwpkg::version(0, 52, 27, 0, 0, 5100);
        // The same version again as text. The numbers 52, 27, 0 and 5100 of the line before must
        // be changed together with it, or the package would describe itself in two ways.
        cs.back().packageVersion = "52.27.0-5100";
        // Builds the package image after both version changes, since later changes to the
        // components would not reach these bytes.
        const fwpkg::Bytes pkg = fwpkg::sequence(cs);
        // The string is built from a pair of iterators, so its length comes from the package and
        // zero bytes inside the image do not cut it short.
        e2e::writeFile(dir().file("fw.rom"), std::string(pkg.begin(), pkg.end()));
        // This is the same key that the setup commands set on the controller. For the rows on the
        // "foreign" system it is a wrong key on purpose: their refusal depends on this file not
        // unlocking the foreign drives, so the key must stay different from theirs.
        e2e::writeFile(dir().file("key.txt"), "securitykey Abcdef1+\n");
        // The old key must be the one that the row's setup has just set, because the rekey row
        // gives no key on its command line and takes both from this file.
        e2e::writeFile(dir().file("rekey.txt"), "oldsecuritykey Abcdef1+\nsecuritykey Bcdefg2+\n");
        // Names only the old key: the row that reads it changes over to EKMS and so has no new
        // local key to give.
        e2e::writeFile(dir().file("old.txt"), "oldsecuritykey Abcdef1+\n");
        // Read by the rows with debugfile=dbg.txt. The names f, subj, cert, e.bin and d.lod are
        // deliberately not written in this function, since several failure rows expect the refusal
        // for a file that does not exist; creating one here would change their answers.
        e2e::writeFile(dir().file("dbg.txt"), "snapdump debug settings\n");
    }

    // One name for three uses in answer: the file is removed before the command, named to the
    // simulator for the command, and read after it.
    std::string statsFile() const { return dir().file("stats.jsonl"); }

    // Runs the row's command on a fresh copy of its system, after `simSet`
    // (qvsim set arguments separated by " ; ") and the row's setup.
    Answer answer(const Row& row, bool json, const std::string& simSet = "")
    {
        // Stays empty when the system cannot be prepared. The callers then find no envelope in its
        // output, so the row fails rather than passing without a run.
        Answer a;
        // The reference points into the cache of Systems, which outlives this call.
        const std::string& tmpl = systems().templateOf(row.fixture);
        // templateOf has already recorded why qvsim failed, and without a template there is
        // nothing to copy.
        if (tmpl.empty())
            return a;
        // The J run comes after the text run in the same test and finds the state that run left
        // behind. "/c0 start pr", for example, would meet a patrol read already started.
        // Overwriting puts the system back to its beginning; without that option copy_file throws
        // when the target exists.
        std::filesystem::copy_file(tmpl, simState(), std::filesystem::copy_options::overwrite_existing);
        // An empty `simSet`, as for all rows of kRows, gives an empty stream, and the loop below
        // does not run at all.
        std::istringstream sets(simSet);
        // The cut is made at the semicolon only, and split removes the blanks left at the ends of
        // each part.
        for (std::string set; std::getline(sets, set, ';');) {
            std::vector<std::string> args = split(set);
            // A part of blanks only, such as one after a closing semicolon, is no command and
            // would otherwise become a "set" without a path.
            if (args.empty())
                continue;
            // Makes a full qvsim command from the pair: "c0/e252/s5/state ugood" becomes set,
            // c0/e252/s5/state, ugood and, with the next line, --new.
            args.insert(args.begin(), "set");
            args.push_back("--new");
            // A failed set is recorded, and the row still runs, so the report shows the command's
            // answer as well.
            EXPECT_TRUE(sim(args)) << "qvsim set " << set;
        }
        // The setup: commands separated by " ; ", each of which must succeed.
        std::istringstream steps(row.setup);
        std::string step;
        // Same cutting as for `simSet`. "/c0 start pr ; /c0 suspend pr" gives two commands run in
        // that order, which matters because only a running operation can be suspended.
        while (std::getline(steps, step, ';')) {
            if (split(step).empty())
                continue;
            // Each step is a process of its own, so what the next one needs is carried over in the
            // state file alone. No statistics file is named here, which keeps the requests of the
            // setup out of the row's count.
            RunResult s = runQv(split(step));
            // Without this check a failure row could pass for the wrong reason, refused because
            // its setup never took effect.
            EXPECT_EQ(s.exitCode, 0) << "setup " << step << ":\n" << s.out;
        }
        // The simulator adds a line for each run to an existing file, so the J run would otherwise
        // be judged by the requests of the text run as well. Before the first run there is no file
        // yet, and the result of remove is ignored for that reason.
        std::remove(statsFile().c_str());
        std::vector<std::string> words = split(row.words);
        // J has to be the last word of the command, so it is added after all the words of the row.
        if (json)
            words.push_back("J");
        a.run = runQv(words, {{"QUORVEX2_SIM_STATS", statsFile()}});
        // Read at once, because the next call of answer in the same test removes the file.
        a.stats = e2e::readFile(statsFile());
        return a;
    }

    // The firmware commands and MPI functions the simulator refused as
    // unknown in a run's statistics, empty when there were none.
    static std::string unknownRequests(const std::string& stats)
    {
        // Collects everything found instead of stopping at the first, so that a failing comparison
        // with "" prints the full list.
        std::string found;
        std::istringstream lines(stats);
        std::string line;
        while (std::getline(lines, line)) {
            // The last argument turns exceptions off: a damaged line gives a discarded value that
            // the next line can test, where an exception would end the whole test.
            const Json j = Json::parse(line, nullptr, false);
            if (j.is_discarded()) {
                // A line that cannot be read counts as a finding. Skipping it silently would let a
                // refused request in that line go unseen.
                found += "unreadable statistics line: " + line + "\n";
                continue;
            }
            // Both lists are reported under their own names. A list that is present but empty
            // means that nothing was refused, so the presence of the key is not enough.
            for (const char* key : {"unsupported", "unsupportedMpi"})
                if (j.contains(key) && !j[key].empty())
                    found += std::string(key) + " " + j[key].dump() + "\n";
        }
        // Callers compare this with the empty string, so any text in it fails the row and appears
        // in the message.
        return found;
    }

    // Every string value of a JSON answer, depth first.
    static std::vector<std::string> stringsOf(const Json& j)
    {
        // Used to look for a refusal's text wherever the answer puts it: in the status
        // description, in a row's message or in a row's description, as the place differs from
        // command to command.
        std::vector<std::string> out;
        // Numbers, booleans and null match neither branch and add nothing.
        if (j.is_string()) {
            out.push_back(j.get<std::string>());
        } else if (j.is_structured()) {
            // Iterating over an object gives its values and not its keys, so a refusal cannot be
            // matched by a column's name. For {"a": "x", "b": [1, "y"]} the result is "x" and "y".
            for (const auto& v : j) {
                const std::vector<std::string> inner = stringsOf(v);
                out.insert(out.end(), inner.begin(), inner.end());
            }
        }
        return out;
    }

    // The text between the envelope's head and tail, empty (and a failure)
    // when the answer is not one envelope.
    static std::string envelopeBody(const std::string& out)
    {
        // Takes the first head and the last tail, so the part between them covers everything the
        // command framed. The body is returned still escaped; callers that compare texts or parse
        // JSON pass it through e2e::unescape.
        const std::string& head = e2e::envelopeHead();
        const std::string& tail = e2e::envelopeTail();
        const size_t start = out.find(head);
        const size_t end = out.rfind(tail);
        // The last condition rejects a tail that begins before the head has ended. The length
        // computed at the end would otherwise be a negative number in an unsigned type, that is, a
        // huge one, and the body would run on to the end of the output.
        if (start == std::string::npos || end == std::string::npos || end < start + head.size()) {
            // ADD_FAILURE does not leave the function, so the empty text is returned explicitly
            // and the caller goes on with it.
            ADD_FAILURE() << "no envelope:\n" << out;
            return "";
        }
        // Needed because the tail is searched from the end: two envelopes in a row would otherwise
        // come back as one body with a tail and a head in its middle.
        EXPECT_EQ(out.find(head, start + 1), std::string::npos) << "two envelopes:\n" << out;
        // Blanks and line ends may follow the tail, anything else may not. If the tail is the very
        // end of the output, the search starts at the end and finds nothing, which is the good
        // case.
        EXPECT_EQ(out.find_first_not_of(" \n", end + tail.size()), std::string::npos) << "text after the envelope:\n" << out;
        // With a head of 10 characters at position 0 and the tail at 25, this takes 25 - 0 - 10 =
        // 15 characters starting at 10.
        return out.substr(start + head.size(), end - start - head.size());
    }

    // The common checks of one answer: no sanitizer report, nothing
    // answered as unknown, not the answer of a command the build lacks.
    static void checkCommon(const Row& row, const Answer& a)
    {
        // Names the command in every failure below, also for UsageLineElsewhere, which calls this
        // without going through checkRow.
        SCOPED_TRACE(row.words);
        EXPECT_EQ(e2e::sanitizerErrors(a.run), "");
        EXPECT_EQ(a.run.signal, 0);
        // A command can print a plausible answer although the simulator did not know one of its
        // requests. The statistics show that, whatever the output says.
        EXPECT_EQ(unknownRequests(a.stats), "");
        // Help pages may name that answer in their notes.
        if (row.expect == U) {
            // The full stop separates the two answers. The row's own refusal has none and so
            // passes this search, while the text with the stop does not.
            EXPECT_EQ(a.run.out.find("Un-supported command."), std::string::npos) << a.run.out;
        } else if (row.expect != H) {
            // Searching without the full stop covers both spellings, since the shorter text is
            // contained in the longer one.
            EXPECT_EQ(a.run.out.find("Un-supported command"), std::string::npos) << a.run.out;
        }
        // The rows are meant as valid forms of their usage lines, so even a failure row has to be
        // refused by the command and not by the parser.
        EXPECT_EQ(a.run.out.find("syntax error"), std::string::npos) << "a usage line parses:\n" << a.run.out;
        // Object words of catalogue texts are filled in.
        EXPECT_EQ(a.run.out.find("[STR_"), std::string::npos) << a.run.out;
    }

    // Runs the text form first, then branches by the expected outcome. Every kind except H runs
    // the J form too, on a second fresh copy. H, T, U and D return from their own branches, so the
    // part after them handles S and F only.
    void checkRow(const Row& row)
    {
        // The position and fixture are added here because checkCommon names the words only, and
        // the same words can occur in several rows, with another fixture or another setup.
        SCOPED_TRACE(std::to_string(row.position) + " [" + row.fixture + "] " + row.words);
        const Answer text = answer(row, false);
        checkCommon(row, text);
        // Kept escaped. The searches for status lines below work on this form, while the refusal
        // text of a failure row is looked for after unescaping.
        const std::string textBody = envelopeBody(text.run.out);
        if (row.expect == H) {
            // Help prints its banner and entries as plain text and no status.
            EXPECT_NE(textBody.find("SAS Customization Utility Ver"), std::string::npos) << textBody;
            // A status line would mean that the words were taken for an ordinary command instead
            // of a request for help.
            EXPECT_EQ(textBody.find("Status = "), std::string::npos) << textBody;
            EXPECT_EQ(text.run.exitCode, 0);
            return;
        }
        if (row.expect == T) {
            // The listing stays text with J too.
            EXPECT_EQ(text.run.exitCode, 0) << textBody;
            // A new copy of the system is what makes the comparison below fair: both listings show
            // the same state, without traces of the first run.
            const Answer json = answer(row, true);
            checkCommon(row, json);
            const std::string body = envelopeBody(json.run.out);
            EXPECT_EQ(json.run.exitCode, 0) << body;
            // Both sides are in the same escaped form, so they can be compared as they are.
            EXPECT_EQ(body, textBody);
            return;
        }
        if (row.expect == U) {
            // The line end directly after the word makes sure that this is the whole description
            // and that no full stop follows.
            EXPECT_NE(textBody.find("Description = Un-supported command\n"), std::string::npos) << textBody;
            EXPECT_NE(text.run.exitCode, 0);
            const Answer json = answer(row, true);
            checkCommon(row, json);
            EXPECT_NE(json.run.exitCode, 0);
            return;
        }
        if (row.expect == D) {
            EXPECT_EQ(text.run.exitCode, 0) << textBody;
            const Answer json = answer(row, true);
            checkCommon(row, json);
            // A stream is used because the documents follow each other without a separator: each
            // read takes one JSON value and leaves the stream just behind it.
            std::istringstream docs(e2e::unescape(envelopeBody(json.run.out)));
            int count = 0;
            std::string firstStatus;
            // White space has to be skipped before the look ahead. The line end after the last
            // document would otherwise count as more input, and the next read would fail on an
            // empty remainder.
            while ((docs >> std::ws).peek() != std::char_traits<char>::eof()) {
                Json doc;
                try {
                    // This operator reports bad JSON by an exception, unlike the Json::parse calls
                    // elsewhere in this class, hence the try block.
                    docs >> doc;
                } catch (const std::exception& e) {
                    // At this point `count` is the number of documents read so far, so it names
                    // the failing one counted from 0.
                    ADD_FAILURE() << "document " << count << " does not parse: " << e.what();
                    // After a parse error the place in the stream is no longer the start of a
                    // document, so reading on would only produce follow-up errors.
                    break;
                }
                // The increment happens for every document, because it stands in the first
                // operand; the test uses the value before it and so is true for the first one
                // only. If that document has no "Controllers", `firstStatus` stays empty and the
                // check after the loop fails.
                if (count++ == 0 && doc.contains("Controllers"))
                    firstStatus = doc["Controllers"][0]["Command Status"].value("Status", "");
            }
            // A single document would mean that the command belongs among the S rows.
            EXPECT_GT(count, 1);
            EXPECT_EQ(firstStatus, "Success");
            EXPECT_EQ(json.run.exitCode, 0);
            return;
        }
        // The line end in the search keeps a longer word that merely begins with "Success" from
        // counting.
        const bool textSuccess = textBody.find("Status = Success\n") != std::string::npos;
        // An answer with neither status line fails here, so a missing status is not mistaken for a
        // failure that an F row expects.
        EXPECT_TRUE(textSuccess || textBody.find("Status = Failure\n") != std::string::npos) << textBody;

        const Answer json = answer(row, true);
        checkCommon(row, json);
        const std::string body = e2e::unescape(envelopeBody(json.run.out));
        // This call accepts exactly one document: further text after it makes the result
        // discarded, just as bad syntax does. That is why reports of several documents have their
        // own branch above.
        const Json doc = Json::parse(body, nullptr, false);
        // The ASSERT leaves checkRow, since the lookups below need a parsed document.
        ASSERT_FALSE(doc.is_discarded()) << "not one JSON document:\n" << body;
        // The size is checked before index 0 is used. Exactly one entry is right for these rows,
        // as they name one controller or give an answer that stands for the system as a whole.
        ASSERT_TRUE(doc.contains("Controllers") && doc["Controllers"].size() == 1) << body;
        const Json& cs = doc["Controllers"][0]["Command Status"];
        // A missing "Status" gives an empty text, which equals neither "Success" nor "Failure" and
        // so fails the comparison with the expected outcome further down.
        const std::string status = cs.value("Status", "");

        if (row.expect == F) {
            // A refusal says why and is checked by its text, in both forms.
            EXPECT_STRNE(row.why, "") << "a failure row says why the command must fail";
            // An empty text is contained in every string, so the search in the text answer would
            // succeed without proving anything. This check keeps such a row from passing.
            EXPECT_STRNE(row.text, "") << "a failure row names the refusal's text";
            // Limited to the single controller's part of the document, status and response data
            // included.
            const std::vector<std::string> texts = stringsOf(doc["Controllers"][0]);
            // Compares whole values, so the row has to give the complete message and not just its
            // beginning. The text is turned into a std::string to compare characters with
            // characters.
            EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(row.text)), texts.end())
                << "refusal (" << row.why << ") without its text \"" << row.text << "\":\n" << body;
            // Here a part is enough, because in the text answer the message stands behind a label
            // such as "Description = " or in a table row.
            EXPECT_NE(e2e::unescape(textBody).find(row.text), std::string::npos) << row.why << "\n" << textBody;
        }

        // Exit status: 0 exactly for a success; both forms agree.
        EXPECT_EQ(status, row.expect == S ? "Success" : "Failure") << body;
        // Compares two truth values. For a refusal the text has no success line and the J status
        // is "Failure", so both sides are false and the check holds; it fails when only one form
        // reports success.
        EXPECT_EQ(textSuccess, status == "Success") << textBody;
        // Holds in both directions: a success must exit with 0, and a failure must not.
        EXPECT_EQ(json.run.exitCode == 0, status == "Success") << "exit " << json.run.exitCode << "\n" << body;
        // The exact numbers have to agree, which is stricter than both being zero or both being
        // non-zero.
        EXPECT_EQ(text.run.exitCode, json.run.exitCode) << textBody;
    }
};

// Takes only the parameter interface from gtest, as HelpDbCommand already brings the test base
// class. Each row becomes a test of its own with a fresh object, so a failed row does not stop the
// others and can be run alone.
class UsageLine : public HelpDbCommand, public ::testing::WithParamInterface<Row> {};

// The test's name in listings is made of this name and the one rowName gives, followed by the row
// as PrintTo writes it.
TEST_P(UsageLine, AnswersAsItsCommand)
{
    checkRow(GetParam());
}

// Gtest wants unique names made of letters, digits and underscores, so the command itself cannot
// serve as one.
std::string rowName(const ::testing::TestParamInfo<Row>& info)
{
    return "p" + std::to_string(info.param.position) + "_" + std::to_string(info.index);
}

// Both suites use the prefix HelpDb, which is allowed because their test classes differ.
INSTANTIATE_TEST_SUITE_P(HelpDb, UsageLine, ::testing::ValuesIn(kRows), rowName);


// Rows print as their command in test listings.
void PrintTo(const Elsewhere& e, std::ostream* os)
{
    *os << "[" << e.fixture << "] " << e.words;
}

// The counterpart to the F rows: it shows that a refusal comes from what the system lacks and not
// from the command itself, by running the same words where that lack is removed.
class UsageLineElsewhere : public HelpDbCommand, public ::testing::WithParamInterface<Elsewhere> {};

// The command of a failure row succeeds on a system that has what the
// row's lacks, with the answer's value.
TEST_P(UsageLineElsewhere, SucceedsWhereTheSystemAllowsIt)
{
    const Elsewhere& e = GetParam();
    SCOPED_TRACE(std::string("[") + e.fixture + "] " + e.words);
    // Searches all of kRows, as several rows can have the same words with different outcomes; "/c0
    // suspend pr" is there once as F and once as S. One F row is enough.
    bool isFailureRow = false;
    for (const Row& r : kRows)
        isFailureRow = isFailureRow || (r.expect == F && std::string(r.words) == e.words);
    // Keeps the two tables tied together. If a command in kRows is respelled or its outcome
    // changed, the entry in kElsewhere that no longer has a partner is reported here.
    EXPECT_TRUE(isFailureRow) << "no failure row of kRows has this command";
    // Built only to reuse answer and checkCommon. S makes checkCommon refuse every form of
    // "Un-supported command", and `why` and `text` keep their empty defaults, which is fine
    // because checkRow is not called.
    Row row{0, e.fixture, e.words, S, e.setup};
    // Only the J form is run, since the expected value is looked up by its path in the document.
    const Answer a = answer(row, true, e.simSet);
    checkCommon(row, a);
    const std::string body = e2e::unescape(envelopeBody(a.run.out));
    const Json doc = Json::parse(body, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << body;
    // Must come before the next line: the document is const, and reading a key that is not there
    // is not allowed on a const object, where a changeable one would add it.
    ASSERT_TRUE(doc.contains("Controllers")) << body;
    // All later lookups, the pointer's included, start at this controller.
    const Json& ctrl = doc["Controllers"][0];
    EXPECT_EQ(ctrl["Command Status"].value("Status", ""), "Success") << body;
    EXPECT_EQ(a.run.exitCode, 0) << body;
    // Parses the path. It has to begin with a slash, otherwise the constructor throws and the test
    // ends with that exception.
    const Json::json_pointer at(e.pointer);
    // Makes a missing member a readable failure that names the path, and guards the lookup in the
    // next line, which needs the member to exist.
    ASSERT_TRUE(ctrl.contains(at)) << e.pointer << "\n" << body;
    // The value checked is part of what the command reports, so the row proves more than the word
    // "Success": "/c0 set es=on ghs", for instance, has to answer "On".
    EXPECT_EQ(ctrl[at], e.value) << body;
}

// Entries have no position of their own, so the index alone has to make the name unique.
std::string elsewhereName(const ::testing::TestParamInfo<Elsewhere>& info)
{
    // Counts from 0, so the first entry is "e0". As with the rows, an entry added in the middle
    // renames those after it; adding at the end keeps the existing names.
    return "e" + std::to_string(info.index);
}

// ValuesIn takes copies of the entries, and the pointers in them refer to string literals, so
// nothing depends on the order in which static objects are made or destroyed.
INSTANTIATE_TEST_SUITE_P(HelpDb, UsageLineElsewhere, ::testing::ValuesIn(kElsewhere), elsewhereName);

// Every usage line of the database has at least one row.
TEST(HelpDbRows, CoverEveryUsageLine)
{
    size_t count = 0;
    // Called for the count alone, which it writes through the pointer. The number is taken from
    // the database and not written here, so a usage line added there makes this test fail until
    // kRows has a row for it.
    help_db::usageRows(&count);
    // A set, because many positions occur in several rows and each must count once for the size
    // comparison at the end.
    std::set<int> covered;
    for (const Row& r : kRows)
        covered.insert(r.position);
    // Positions start at 1, so the last one equals the count and the comparison includes it. Each
    // gap is reported by its own number, so one run lists all the lines without a row.
    for (int p = 1; p <= static_cast<int>(count); ++p)
        EXPECT_TRUE(covered.count(p)) << "usage line " << p << " has no row";
    // The loop finds gaps only; this finds positions outside the range. With 323 usage lines and a
    // row at position 324, every line would be covered, but the set would hold 324 positions.
    EXPECT_EQ(covered.size(), count);
}

} // namespace
