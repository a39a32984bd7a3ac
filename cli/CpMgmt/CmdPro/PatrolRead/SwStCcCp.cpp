// The consistency-check twin of the schedule commands: its differences and
// its display rows.
#include "cli/CpMgmt/CmdPro/PatrolRead/SwStCcCp.h"

#include <string>

#include "cli/CpMgmt/CmdPro/PatrolRead/ScheduleTwin.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"

namespace {

int ccExec(CtrlDataManager& dm, ScheduleFreq& f)
{
    return dm.getCcSchedExecDelay(&f.value, &f.unit, &f.populated, &f.modifiable, &f.unitPopulated,
                                  &f.unitModifiable, &f.factoryValue);
}

int ccClear(CtrlDataManager& dm, ScheduleFreq& f)
{
    return dm.getCcClearFrequency(&f.value, &f.unit, &f.populated, &f.modifiable, &f.unitPopulated,
                                  &f.unitModifiable);
}

int ccMax(CtrlDataManager& dm, ScheduleFreq& f)
{
    return dm.getCcMaxFrequency(&f.value, &f.unit, &f.populated, &f.modifiable, &f.unitPopulated,
                                &f.unitModifiable);
}

// The state words of the scheduled consistency check.
const char* ccSchedStateStrSw(U8 state)
{
    switch (state) {
    case 0: return "Stopped";
    case 1: return "Ready";
    case 2: return "Active";
    case 3: return "Aborted";
    default: return "Unknown";
    }
}

} // namespace

const ScheduleTwin kCcScheduleTwin = {
    "CC Property",
    true,
    "Consistency Check",
    CLI_CTRL_NO_CC_SCHEDULING,
    &CtrlDataManager::isCCScheduleSupported,
    "Consistency Check Properties",
    false,
    &CtrlDataManager::getCcSchedMode,
    &CtrlDataManager::getCCSupportedUnits,
    &ccExec,
    &ccClear,
    &ccMax,
    "Clear Frequency(seconds)",
    "Max Frequency(seconds)",
    &CtrlDataManager::getCcSchedStartTime,
    "Next Start Time",
    &CtrlDataManager::getCcSchedExcludedLdList,
    "Execution Frequency",
    &CtrlDataManager::setCcScExecDelay,
    &CtrlDataManager::setCcScStartTime,
    &CtrlDataManager::setCcScFactoryDefaults,
    &CtrlDataManager::setCcScProperties,
    "Set Consistency Check",
    false,
    "Excluded [STR_VD_OBJ]s",
};

int SwStCcCp::showCCInfo(CLIHelper& out, CtrlDataManager& dm)
{
    ScheduleRows rows(out, kCcScheduleTwin);
    bool modeOn = false;
    showLeadingRows(rows, dm, &modeOn);
    showStartTimeRow(rows, dm);

    const std::string maxVdKey = expandVocabulary("Max [STR_VD_OBJ]s");
    U16 maxVd = 0;
    U8 pop = 0, mod = 0;
    int st = dm.getCCMaxVD(&maxVd, &pop, &mod);
    if (st != 0)
        rows.translatedFailure(st, maxVdKey);
    else if (pop)
        rows.number(maxVdKey, maxVd);

    U8 state = 0;
    st = dm.getCCScheduledState(&state);
    if (st != 0)
        rows.translatedFailure(st, "Current State");
    else
        rows.text("Current State", ccSchedStateStrSw(state));

    U32 iterations = 0;
    st = dm.getCCScheduledNumIteration(&iterations);
    if (st != 0)
        rows.translatedFailure(st, "Number of iterations");
    else
        rows.number("Number of iterations", iterations);

    const std::string doneKey = expandVocabulary("Number of [STR_VD_OBJ] completed");
    U16 done = 0;
    st = dm.getCCScheduledNumLdDone(&done);
    if (st != 0)
        rows.translatedFailure(st, doneKey);
    else
        rows.number(doneKey, done);

    ArrayList<unsigned short> last(4), current(4), excluded(4);
    showIdListRow(rows, expandVocabulary("CC Scheduled Cycle completed [STR_VD_OBJ]s before the last clear"),
                  dm.getCCLastVDList(&last), last);
    showIdListRow(rows, expandVocabulary("CC Scheduled Cycle completed [STR_VD_OBJ]s since the last clear"),
                  dm.getCCCurrentVDList(&current), current);
    const bool excludedRead = showIdListRow(rows, expandVocabulary("Excluded [STR_VD_OBJ]s"),
                                            dm.getCcSchedExcludedLdList(&excluded), excluded);
    return finishShow(rows, excludedRead);
}

int SwStCcCp::setCCInfo(CLIHelper& out, CtrlDataManager& dm, CpController* controller, ParsedObject* command)
{
    return runScheduleSet(out, kCcScheduleTwin, dm, controller, command);
}

int SwStCcCp::process(CpController* controller, ParsedObject* command)
{
    return runScheduleCommand(*this, kCcScheduleTwin, controller, command, &showCCInfo, &setCCInfo);
}

void registerSwStCcCp() { registerCtrlCp<SwStCcCp>(); }
