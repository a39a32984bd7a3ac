// The set transaction of the schedule twins: each option changes the data
// manager's cached schedule record and yields one row; one commit writes the
// record when anything changed.
#include <cctype>
#include <cstdio>
#include <ctime>
#include <string>

#include "cli/CpMgmt/CmdPro/CtrlCpPattern.h"
#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CpMgmt/CmdPro/PatrolRead/ScheduleTwin.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/RaidElem/ElementIds.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

// Days of the months of a common year.
const int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Removes from the end and reads the count again on each pass, so the index is always the last
// valid one and an empty list is left alone.
void clearList(ArrayList<unsigned short>& list)
{
    while (list.getCount() > 0)
        list.remove(static_cast<U16>(list.getCount() - 1));
}

// The Gregorian rule: a century year is a leap year only when divisible by
// 400. Taking every year divisible by 4 would accept 2100/02/29, a day the
// calendar does not have, which the local-time conversion would silently
// move to March 1.
bool isLeapYear(int year)
{
    // 2024 passes the first test, 2100 fails both, and 2000 passes only through the division by
    // 400.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The unit attribute that follows an execution-frequency attribute.
struct UnitWord {
    int token;
    // The codes 2, 4 and 8 must agree with the unit table that the show side uses for its key
    // suffixes.
    U8 unit;
    const char* key;
};
const UnitWord kUnitWords[] = {
    {TOKEN_HOURS, 2, "Execution Frequency(hours)"},
    {TOKEN_DAYS, 4, "Execution Frequency(days)"},
    {TOKEN_WEEKS, 8, "Execution Frequency(weeks)"},
};

// One set command's state.
class ScheduleSet {
public:
    // Everything but the controller pointer is kept by reference, so the caller's objects, the
    // adapter included, must outlive this one.
    ScheduleSet(CLIHelper& out, const ScheduleTwin& twin, CtrlDataManager& dm, Controller* ctrl,
                KeyValueAdapter& keyValues)
        : out_(out), twin_(twin), dm_(dm), ctrl_(ctrl), kv_(keyValues), rows_(out, twin)
    {
    }

    // Handles the attributes in command order, commits once, then hands the rows to the output.
    // Members such as the time parts gather state across attributes, so an object serves a single
    // command.
    int run();

private:
    // The option frame: false when the getter failed or the field is not
    // modifiable (its failure row made).
    bool frame(const std::string& key, int status, U8 modifiable);
    void mode(KeyValue* kv);
    void startTime(KeyValue* kv);
    void execFrequency(unsigned index);
    void maxConcurrentPd(KeyValue* kv);
    void maxVd(KeyValue* kv);
    void includeSsds(KeyValue* kv);
    void excludeVds(KeyValue* kv);
    // Factory defaults; false when the command ended (no enhanced scheduling).
    bool factory(int* result);
    // Makes the one row of an option: the text on status 0, otherwise the translated failure.
    void setterResult(int status, const std::string& key, const std::string& text);
    // The configured virtual drive of that display id, or of that target id.
    VirtualDisk* vdByDisplayId(U16 id) const;
    bool hasTargetId(U16 id) const;

    CLIHelper& out_;
    const ScheduleTwin& twin_;
    CtrlDataManager& dm_;
    Controller* ctrl_;
    KeyValueAdapter& kv_;
    ScheduleRows rows_;
    // Null until excludeVds fetches it; both lookups treat null as an empty list. The list belongs
    // to the configuration manager's side and is not deleted here.
    ArrayList<VirtualDisk*>* vdList_ = nullptr;
    // The last exclusion list given to the consistency check, kept so that a mode attribute later
    // in the command sends it again along with the mode.
    ArrayList<unsigned short> ccExcluded_{4};
    // Tells "no exclusion given" (mode passes a null list) from "exclude none" (mode passes an
    // empty list).
    bool ccExcludedSet_ = false;
    // Filled once by run for the consistency check; mode reads it in place of calling a getter.
    U8 ccModeModifiable_ = 0;
    // Year, month, day and hour, collected from four separate start-time attributes.
    int timeParts_[4] = {0, 0, 0, 0};
    // Counts every accepted start-time attribute, including those past the fourth, so it can
    // exceed the size of timeParts_.
    int timeCount_ = 0;
};

bool ScheduleSet::frame(const std::string& key, int status, U8 modifiable)
{
    // The status is tested first because the modifiable flag means nothing when the getter that
    // fills it has failed.
    if (status != 0) {
        rows_.translatedFailure(status, key);
        return false;
    }
    if (!modifiable) {
        rows_.failure(-1, key, cliMessageText(CLI_STAT_NON_MODIFIABLE), "CLI");
        return false;
    }
    return true;
}

void ScheduleSet::setterResult(int status, const std::string& key, const std::string& text)
{
    if (status != 0)
        rows_.translatedFailure(status, key);
    else
        rows_.text(key, text);
}

void ScheduleSet::mode(KeyValue* kv)
{
    U8 value = 0, pop = 0, mod = 0;
    int st = 0;
    // Patrol read asks for its flag here. The consistency check reuses the flag read in run, and
    // st stays 0 so that frame looks at the flag alone.
    if (twin_.patrolRead) {
        st = dm_.getPrMode(&value, &pop, &mod);
    } else {
        mod = ccModeModifiable_;
    }
    if (!frame("Mode", st, mod))
        return;
    // The value comes from the first mode attribute of the command, whichever one is being
    // handled; with "on" and then "off" both passes apply "on".
    KeyValue* first = kv_.get(TOKEN_MODE, 0);
    const int word = first ? first->getIntValue() : kv->getIntValue();
    // Any other word changes nothing and leaves no row.
    if (word != TOKEN_ON && word != TOKEN_OFF)
        return;
    const U8 newMode = word == TOKEN_ON ? 1 : 0;
    // The consistency check takes mode and exclusion list in one call, so a list set by an earlier
    // attribute goes along. When the mode comes first the list is null, and excludeVds sends its
    // own call afterwards.
    if (twin_.patrolRead)
        st = dm_.setPrMode(newMode);
    else
        st = dm_.setCcSchedMode(newMode, ccExcludedSet_ ? &ccExcluded_ : nullptr);
    setterResult(st, "Mode", newMode ? "On" : "Off");
}

void ScheduleSet::startTime(KeyValue* kv)
{
    const std::string key = std::string(twin_.startKeyBase) + "(LocalTime yyyy/mm/dd hh:mm:sec)";
    char text[100] = {0};
    U8 pop = 0, mod = 0;
    bool sinceBoot = false;
    // Called only for the modifiable flag; the text and the since-boot flag it returns are not
    // used here.
    const int st = (dm_.*twin_.getStartTime)(text, &pop, &mod, &sinceBoot);
    if (!frame(key, st, mod))
        return;
    // Guards the array: a fifth attribute is counted but not stored.
    if (timeCount_ < 4)
        timeParts_[timeCount_] = kv->getIntValue();
    // The increment comes before the test, so only the fourth part goes on. For 2024, 3, 15, 22
    // the first three passes return here and the pass for 22 sets the time; a fifth makes the
    // count 5 and returns too.
    if (++timeCount_ != 4)
        return;
    const int year = timeParts_[0], month = timeParts_[1], day = timeParts_[2], hour = timeParts_[3];
    // Checked before the tm is filled, since C time conversion carries out-of-range fields over
    // instead of refusing them.
    if (!isValidScheduleTime(year, month, day, hour)) {
        rows_.failure(-1, key, "Invalid Time", "CLI");
        return;
    }
    tm t = {};
    // A tm counts years from 1900 and months from 0, so 2024/03 is stored as 124 and 2.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    // A negative value leaves it to the conversion to find out whether daylight saving applies on
    // that date.
    t.tm_isdst = -1;
    // A time the local clock cannot convert (a skipped hour) is refused.
    if ((dm_.*twin_.setStartTime)(&t) != 0) {
        rows_.failure(-1, key, "Invalid Time", "CLI");
        return;
    }
    char shown[40];
    // The command gives no minutes or seconds and the tm leaves them zero, so they are printed as
    // fixed zeros.
    std::snprintf(shown, sizeof shown, "%04d/%02d/%02d %02d:00:00", year, month, day, hour);
    rows_.text(key, shown);
}

// Takes the index instead of the attribute because the number sits in the following attribute,
// whose token names the unit.
void ScheduleSet::execFrequency(unsigned index)
{
    // Failures found before the unit is known go under this key; a recognised unit replaces it
    // below.
    std::string key = twin_.execInitialKey;
    ScheduleFreq f;
    const int st = twin_.getExec(dm_, f);
    if (!frame(key, st, f.modifiable))
        return;
    KeyValue* next = kv_.get(index + 1);
    U8 unit = 0;
    U64 value = 0;
    // When no unit attribute follows, value and unit both stay 0 and are passed to the setter like
    // that.
    if (next) {
        for (const UnitWord& u : kUnitWords)
            if (next->getKey() == u.token) {
                unit = u.unit;
                key = u.key;
                // Going through unsigned int stops sign extension: -1 becomes 4294967295 and not
                // the largest 64-bit number.
                value = static_cast<U64>(static_cast<unsigned int>(next->getIntValue()));
            }
    }
    // The setter can explain a refusal itself. That text is preferred and marked "CLI"; only an
    // empty one leads to the translated description of the status.
    std::string message;
    const int sst = (dm_.*twin_.setExecDelay)(value, unit, &message);
    if (sst == 0) {
        // For a value of 0 the row shows the factory value that the getter returned above, not the
        // zero that was typed.
        rows_.number(key, value == 0 ? f.factoryValue : value);
    } else if (!message.empty()) {
        rows_.failure(sst, key, message, "CLI");
    } else {
        rows_.translatedFailure(sst, key);
    }
}

void ScheduleSet::maxConcurrentPd(KeyValue* kv)
{
    const std::string key = expandVocabulary("Max Concurrent [STR_PD_OBJ]");
    U16 current = 0;
    U8 pop = 0, mod = 0;
    const int st = dm_.getPrMaxPD(&current, &pop, &mod);
    if (!frame(key, st, mod))
        return;
    const int value = kv->getIntValue();
    U16 limit = 0;
    // The upper bound is read from the data manager for this controller, so it has to be fetched
    // before the range test and before its message can be written.
    const int lst = dm_.getMaxAllowedPD(&limit);
    if (lst != 0) {
        rows_.translatedFailure(lst, key);
        return;
    }
    // The comparison is done on int, so negative numbers fall below 1. With a limit of 32, 0 and
    // 33 are refused and 32 passes, and the later cast to 16 bits loses nothing.
    if (value < 1 || value > limit) {
        char text[200];
        std::snprintf(text, sizeof text, cliMessageText(CLI_RANGE_CONCURRENT_PD).c_str(), static_cast<int>(limit));
        rows_.failure(-1, key, text, "CLI");
        return;
    }
    const int sst = dm_.setMaxConcurrentPD(static_cast<U16>(value));
    if (sst != 0)
        rows_.translatedFailure(sst, key);
    else
        rows_.number(key, value);
}

void ScheduleSet::maxVd(KeyValue* kv)
{
    const std::string key = expandVocabulary("Max [STR_VD_OBJ]s");
    U16 current = 0;
    U8 pop = 0, mod = 0;
    const int st = dm_.getCCMaxVD(&current, &pop, &mod);
    if (!frame(key, st, mod))
        return;
    // The limit is a 16-bit field: a larger (or negative) number would be
    // cut to another value, so it is refused.
    const unsigned long long value = static_cast<unsigned long long>(*kv);
    // Without this test 65536 would be stored as 0 and 65537 as 1. Zero itself is accepted.
    if (kv->getIntValue() < 0 || value > 65535) {
        char text[200];
        std::snprintf(text, sizeof text, expandVocabulary(CtMessage(MSGID_MAX_VD_RANGE).getMessageString()).c_str(),
                      65535);
        rows_.failure(-1, key, text, "CLI");
        return;
    }
    const int sst = dm_.setCCMaxVD(static_cast<U16>(value));
    if (sst != 0)
        rows_.translatedFailure(sst, key);
    else
        rows_.number(key, static_cast<U16>(value));
}

void ScheduleSet::includeSsds(KeyValue* kv)
{
    const std::string key = "Include SSD";
    U8 options = 0, pop = 0, mod = 0;
    const int st = dm_.getSSDPrStatus(&options, &pop, &mod);
    if (!frame(key, st, mod))
        return;
    std::string word = kv->getValue();
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& ch : word)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // The value may be the word in any case or the decimal number of the token. Everything else is
    // taken as off.
    const bool on = word == "ON" || word == std::to_string(TOKEN_ON);
    int sst = 0;
    if (on) {
        U8 enable = 1;
        sst = dm_.setSSDPatrolReadState(&enable);
        // Ending the update and beginning it again straight away puts the property write ahead of
        // the schedule option below, and leaves an update open for what follows.
        dm_.endCtrlPropUpdate();
        dm_.beginCtrlPropUpdate();
        // The option is set only when the property was accepted; otherwise sst keeps the first
        // error for the row.
        if (sst == 0)
            sst = dm_.setSSDPrStatus(1);
    } else {
        // Off clears the option, then the controller property, written at
        // once as "on" writes it.
        sst = dm_.setSSDPrStatus(0);
        U8 disable = 0;
        if (dm_.setSSDPatrolReadState(&disable) == 0) {
            dm_.endCtrlPropUpdate();
            dm_.beginCtrlPropUpdate();
        }
    }
    setterResult(sst, key, on ? "On" : "Off");
}

VirtualDisk* ScheduleSet::vdByDisplayId(U16 id) const
{
    // Entries without a disk or without an id are skipped, and the first match wins. The cast
    // relies on every id in this list being a VdId.
    const U16 count = vdList_ ? vdList_->getCount() : 0;
    for (U16 i = 0; i < count; ++i) {
        VirtualDisk* vd = vdList_->get(i);
        VdId* vid = vd ? static_cast<VdId*>(vd->getId()) : nullptr;
        if (vid && vid->getDisplayId() == id)
            return vd;
    }
    return nullptr;
}

bool ScheduleSet::hasTargetId(U16 id) const
{
    // A missing list counts as empty, so every id is then unknown.
    const U16 count = vdList_ ? vdList_->getCount() : 0;
    for (U16 i = 0; i < count; ++i) {
        VirtualDisk* vd = vdList_->get(i);
        VdId* vid = vd ? static_cast<VdId*>(vd->getId()) : nullptr;
        if (vid && vid->getTargetId() == id)
            return true;
    }
    return false;
}

void ScheduleSet::excludeVds(KeyValue* kv)
{
    const std::string key = expandVocabulary(twin_.excludeKey);
    ConfigDataManager* cdm = ConfigDataManager::getInstance(ctrl_);
    // Patrol read needs at least one configured drive, by the count and by the list. The
    // consistency check needs only the list itself, which may be empty.
    if (twin_.patrolRead) {
        int count = 0;
        VolumeDataManager* vdm = VolumeDataManager::getInstance(ctrl_);
        const int st = vdm ? vdm->getVDCount(&count) : -1;
        vdList_ = cdm ? cdm->getVdList() : nullptr;
        if (st != 0 || count == 0 || !vdList_ || vdList_->getCount() == 0) {
            rows_.failure(-1, key, cliMessageText(CLI_NO_VDS_BEEN_CONFIGURED), "CLI");
            return;
        }
    } else {
        vdList_ = cdm ? cdm->getVdList() : nullptr;
        if (!vdList_) {
            rows_.failure(-1, key, cliMessageText(CLI_NO_VDS_BEEN_CONFIGURED), "CLI");
            return;
        }
    }
    std::string word = kv->getValue();
    for (char& ch : word)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    ArrayList<unsigned short> ids(4);
    // "None" sends an empty list, which is how existing exclusions are replaced by nothing.
    if (word == "none") {
        const int st = twin_.patrolRead ? dm_.setPRSchedExcludedLdList(&ids) : dm_.setCcSchedMode(255, &ids);
        if (!twin_.patrolRead) {
            // Set although the list is emptied, so that a later mode attribute passes the empty
            // list and not a null pointer.
            ccExcludedSet_ = true;
            clearList(ccExcluded_);
        }
        setterResult(st, key + "(None)", "Success");
        return;
    }
    // The ids are separate attributes found by their ordinal across the whole command, not parts
    // of kv; the loop ends when the adapter returns null.
    for (unsigned n = 0; KeyValue* idKv = kv_.get(TOKEN_OBJ_VD, n); ++n) {
        const U16 id = static_cast<U16>(static_cast<unsigned int>(idKv->getIntValue()));
        const std::string idKey = key + "(" + std::to_string(idKv->getIntValue()) + ")";
        // Checked against the configuration just read: an id is valid only
        // when a configured virtual drive has it.
        if (!hasTargetId(id)) {
            rows_.failure(-1, idKey, cliMessageText(CLI_INVALID_VD_NUMBER), "CLI");
            continue;
        }
        VirtualDisk* vd = vdByDisplayId(id);
        if (!vd) {
            rows_.failure(-1, idKey, cliMessageText(CLI_INVALID_VD_NUMBER), "CLI");
            // Patrol read gives up here without sending a list, while the consistency check goes
            // on with the remaining ids.
            if (twin_.patrolRead)
                return;
            continue;
        }
        // The setters receive target ids although the drive was looked up by display id: a drive
        // shown as 3 with target id 5 adds 5.
        ids.add(static_cast<VdId*>(vd->getId())->getTargetId());
    }
    // Reached with nothing collected when each id was refused or none was given. Sending the empty
    // list would act like "none" and drop the present exclusions.
    if (ids.getCount() == 0)
        return;
    int st = 0;
    if (twin_.patrolRead) {
        st = dm_.setPRSchedExcludedLdList(&ids);
    } else {
        st = dm_.setCcSchedMode(255, &ids);
        ccExcludedSet_ = true;
        // Cleared before copying, so a second exclusion attribute replaces the remembered list and
        // does not extend it.
        clearList(ccExcluded_);
        for (U16 i = 0; i < ids.getCount(); ++i)
            ccExcluded_.add(ids.get(i));
    }
    if (st == 0) {
        rows_.text(key, "Success");
    } else {
        std::string message;
        // Must run before the row is made, because it also fills errTypeStr, which the consistency
        // check's row takes as its error type.
        out_.getfwerrordescription(st, message, out_.errTypeStr);
        rows_.failure(st, key, message, twin_.patrolRead ? std::string("CLI") : out_.errTypeStr);
    }
}

bool ScheduleSet::factory(int* result)
{
    bool enhanced = false;
    // A failed query counts as no support. The output is ended here, and run returns the result
    // without committing.
    if (dm_.isEnhancedSchedulingSupported(&enhanced) != 0 || !enhanced) {
        *result = out_.handleOutput(-1, cliMessageText(CLI_CTRL_NO_ENHANCED_SCHEDULING));
        return false;
    }
    // A failure only makes a row; the method still returns true, so later attributes and the
    // commit go on.
    const int st = (dm_.*twin_.setFactoryDefaults)();
    if (st == 0) {
        rows_.text("Factory Defaults", "Success");
    } else {
        std::string message;
        out_.getfwerrordescription(st, message, out_.errTypeStr);
        rows_.failure(st, "Factory Defaults", message, "CLI");
    }
    return true;
}

int ScheduleSet::run()
{
    if (!twin_.patrolRead) {
        // The consistency check refreshes the configuration before any attribute is handled, so
        // that excludeVds later looks up drives in current data.
        const int cst = ConfigDataManager::updateConfig(ctrl_);
        if (cst != 0) {
            rows_.translatedFailure(cst, "ConsistencyCheck");
            return out_.handleOutput(cst, cliMessageText(CLI_STAT_CONFIG_READ_FAIL));
        }
        U8 mode = 0, pop = 0;
        // Only the modifiable flag is kept, for mode to use later.
        const int mst = dm_.getCcSchedMode(&mode, &pop, &ccModeModifiable_);
        if (mst != 0) {
            rows_.translatedFailure(mst, "Consistency Check");
            return mst;
        }
    }
    // Command order matters: an exclusion before the mode is sent again with it, and each
    // frequency expects its unit right after it.
    for (unsigned i = 0; i < kv_.count(); ++i) {
        KeyValue* kv = kv_.get(i);
        if (!kv)
            continue;
        switch (kv->getKey()) {
        case TOKEN_MODE:
            mode(kv);
            break;
        case TOKEN_STARTTIME:
            startTime(kv);
            break;
        case TOKEN_EXEC_FREQUENCY:
            // The unit attribute at i + 1 is visited on the next pass as well and falls through to
            // the default case.
            execFrequency(i);
            break;
        case TOKEN_MAXCONCURRENT_PD:
            // An option of the other twin is passed over without a row.
            if (twin_.patrolRead)
                maxConcurrentPd(kv);
            break;
        case TOKEN_MAX_VD:
            if (!twin_.patrolRead)
                maxVd(kv);
            break;
        case TOKEN_INCLUDESSDS:
            if (twin_.patrolRead)
                includeSsds(kv);
            break;
        case TOKEN_EXCLUDE_VD:
            excludeVds(kv);
            break;
        case TOKEN_FACTORY: {
            int result = 0;
            if (!factory(&result))
                return result;
            break;
        }
        default:
            break;
        }
    }
    // Runs even when some options failed, so the accepted ones are still written.
    const int commit = (dm_.*twin_.commit)();
    if (commit != 0) {
        std::string message;
        out_.getfwerrordescription(commit, message, out_.errTypeStr);
        rows_.failure(commit, twin_.commitKey, message, twin_.commitErrTypeCli ? std::string("CLI") : out_.errTypeStr);
    }
    // Success rows describe changes to the cached record, so they are shown only once the commit
    // has gone through.
    if (!rows_.values().Empty() && commit == 0)
        out_.objObj[twin_.tableName] = rows_.values();
    // Failure rows are inserted straight into arrStat, so any refused option gives -1. A failed
    // commit has added a row as well, which means the commit value returned here is 0.
    return out_.arrStat.Empty() ? commit : -1;
}

} // namespace

bool isValidScheduleTime(int year, int month, int day, int hour)
{
    // The month has to be checked before it serves as an index into the day table below. The day's
    // upper bound waits until the month length is known.
    if (year < 2000 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23)
        return false;
    // For 2023/02/29 days is 28 and the date is refused; for 2024/02/29 it is 29 and the date
    // passes.
    const int days = month == 2 && isLeapYear(year) ? 29 : kMonthDays[month - 1];
    return day <= days;
}

int runScheduleSet(CLIHelper& out, const ScheduleTwin& twin, CtrlDataManager& dm, CpController* controller,
                   ParsedObject* command)
{
    // A null controller, a command of another type and a missing attribute list all give -1 with
    // no output of their own.
    Controller* ctrl = controller ? controller->getController() : nullptr;
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    if (!ctrl || !cmd || !cmd->getAttributeList())
        return -1;
    // Both managers are tried up front, so a missing one ends the command before any option has
    // changed the schedule.
    if (!ConfigDataManager::getInstance(ctrl))
        return out.handleOutput(-1, cliMessageText(CLI_STAT_CONFIG_INSTANCE_FAIL));
    if (!VolumeDataManager::getInstance(ctrl))
        return out.handleOutput(-1, cliMessageText(CLI_STAT_PD_DM_FAIL));
    // Declared before the set object, which keeps a reference to it and so must be destroyed
    // first.
    KeyValueAdapter keyValues(cmd->getAttributeList());
    ScheduleSet set(out, twin, dm, ctrl, keyValues);
    return set.run();
}
