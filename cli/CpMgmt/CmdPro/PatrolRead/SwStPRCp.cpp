// The patrol-read twin of the schedule commands: its differences and its
// display rows.
#include "cli/CpMgmt/CmdPro/PatrolRead/SwStPRCp.h"

#include <string>

#include "cli/CpMgmt/CmdPro/PatrolRead/ScheduleTwin.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"

namespace {

int prExec(CtrlDataManager& dm, ScheduleFreq& f)
{
    U16 value = 0, def = 0;
    const int st = dm.getPrExecDelay(&value, &f.unit, &f.populated, &f.modifiable, &f.unitPopulated,
                                     &f.unitModifiable, &def);
    f.value = value;
    f.factoryValue = def;
    return st;
}

int prClear(CtrlDataManager& dm, ScheduleFreq& f)
{
    U16 value = 0;
    const int st =
        dm.getPRClearFreq(&value, &f.unit, &f.populated, &f.modifiable, &f.unitPopulated, &f.unitModifiable);
    f.value = value;
    return st;
}

int prMax(CtrlDataManager& dm, ScheduleFreq& f)
{
    U16 value = 0;
    const int st = dm.getPRMaxFreq(&value, &f.unit, &f.populated, &f.modifiable, &f.unitPopulated, &f.unitModifiable);
    f.value = value;
    return st;
}

// Patrol-read state words; "Active" carries the drives done.
const char* prStateWord(U8 state)
{
    switch (state) {
    case 0: return "Stopped";
    case 1: return "Ready";
    case 2: return "Active";
    case 3: return "Suspended";
    case 255: return "Aborted";
    default: return "Unknown";
    }
}

} // namespace

const ScheduleTwin kPatrolReadTwin = {
    "PR Property",
    false,
    "Patrol Read",
    CLI_CTRL_NO_PATROL_READ,
    &CtrlDataManager::isPatrolReadSupported,
    "Patrol Read Properties",
    true,
    &CtrlDataManager::getPrMode,
    &CtrlDataManager::getPRSupportedUnits,
    &prExec,
    &prClear,
    &prMax,
    "Clear Frequency",
    "Max Frequency",
    &CtrlDataManager::getPatrolReadSchedStartTime,
    "Next Start time",
    &CtrlDataManager::getPRSchedExcludedLdList,
    "Execution Frequency(hours)",
    &CtrlDataManager::setPrExecDelay,
    &CtrlDataManager::setPrStartTime,
    &CtrlDataManager::setPRFactoryDefaults,
    &CtrlDataManager::setPrProperties,
    "Set Patrol Read",
    true,
    "Exclude [STR_VD_OBJ]s",
};

int SwStPRCp::showPatrolReadInfo(CLIHelper& out, CtrlDataManager& dm)
{
    ScheduleRows rows(out, kPatrolReadTwin);
    bool modeOn = false;
    showLeadingRows(rows, dm, &modeOn);

    U32 iterations = 0;
    int st = dm.getPrNumIteration(&iterations);
    if (st != 0)
        rows.translatedFailure(st, "Iterations completed");
    else
        rows.number("Iterations completed", iterations);

    const std::string maxPdKey = expandVocabulary("Max Concurrent [STR_PD_OBJ]");
    U16 maxPd = 0;
    U8 pop = 0, mod = 0;
    st = dm.getPrMaxPD(&maxPd, &pop, &mod);
    if (st != 0)
        rows.translatedFailure(st, maxPdKey);
    else if (pop)
        rows.text(maxPdKey, std::to_string(maxPd));

    showStartTimeRow(rows, dm);

    U8 ssdEnabled = 0;
    bool ssdPop = false, ssdMod = false;
    if (dm.getSSDPatrolReadState(&ssdEnabled, &ssdPop, &ssdMod) == 0 && ssdPop && ssdEnabled) {
        U8 options = 0;
        pop = 0;
        if (dm.getSSDPrStatus(&options, &pop, &mod) == 0 && pop)
            rows.text("Include SSD", (options & 1) ? "On" : "Off");
    }

    U8 state = 0;
    st = dm.getPrState(&state);
    if (st != 0) {
        rows.translatedFailure(st, "Current State");
    } else if (state == 2) {
        U16 done = 0;
        if (dm.getPrNumPdComplete(&done) == 0)
            rows.text("Current State", std::string("Active ") + std::to_string(done));
        else
            rows.text("Current State", "Active (Unknown)");
    } else {
        rows.text("Current State", prStateWord(state));
    }

    ArrayList<unsigned short> last(4), current(4), excluded(4);
    showIdListRow(rows, expandVocabulary("PR Cycle completed [STR_PD_OBJ]s before the last clear"),
                  dm.getPRLastPDList(&last), last);
    showIdListRow(rows, expandVocabulary("PR Cycle completed [STR_PD_OBJ]s since the last clear"),
                  dm.getPRCurrentPDList(&current), current);
    const bool excludedRead = showIdListRow(rows, expandVocabulary("Excluded [STR_VD_OBJ]s"),
                                            dm.getPRSchedExcludedLdList(&excluded), excluded);
    return finishShow(rows, excludedRead);
}

int SwStPRCp::setPatrolReadInfo(CLIHelper& out, CtrlDataManager& dm, CpController* controller,
                                ParsedObject* command)
{
    return runScheduleSet(out, kPatrolReadTwin, dm, controller, command);
}

int SwStPRCp::process(CpController* controller, ParsedObject* command)
{
    return runScheduleCommand(*this, kPatrolReadTwin, controller, command, &showPatrolReadInfo,
                              &setPatrolReadInfo);
}

void registerSwStPRCp() { registerCtrlCp<SwStPRCp>(); }
