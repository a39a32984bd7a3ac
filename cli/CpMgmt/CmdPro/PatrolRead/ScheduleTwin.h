// The patrol-read and consistency-check schedule commands ("/cx show pr|cc",
// "/cx set pr|cc ..."): two twin processors sharing one dispatch, one row
// form, one display frame and one set transaction. What differs between the
// twins is one ScheduleTwin row each (SwStPRCp.cpp, SwStCcCp.cpp).
#pragma once

#include <string>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "libmods/KelUtil/ArList.h"
#include "libmods/KelUtil/Types.h"

class CpController;
class CtrlDataManager;
class ParsedObject;

// One frequency of a schedule (execution, clear or maximum) as the data
// manager hands it out: the value widened to 32 bits, its unit, and the
// populated and modifiable marks of both; `factoryValue` only for the
// execution frequency.
struct ScheduleFreq {
    U32 value = 0;
    U8 unit = 0;
    U8 populated = 0;
    U8 modifiable = 0;
    U8 unitPopulated = 0;
    U8 unitModifiable = 0;
    U32 factoryValue = 0;
};

typedef int (*ScheduleFreqQuery)(CtrlDataManager& dm, ScheduleFreq& freq);

// The points in which the twins differ.
struct ScheduleTwin {
    const char* propMember;           // "PR Property" / "CC Property"
    bool failureValueDash;            // failure rows carry "Value" "-"
    const char* supportName;          // key of the unsupported row
    int supportMsg;                   // CLI_CTRL_NO_PATROL_READ / CLI_CTRL_NO_CC_SCHEDULING
    int (CtrlDataManager::*isSupported)(bool*);
    const char* tableName;            // "Patrol Read Properties" / ...
    bool patrolRead;                  // the patrol-read twin
    // shared queries
    int (CtrlDataManager::*getMode)(U8*, U8*, U8*);
    int (CtrlDataManager::*getUnits)(U8*, U8*);
    ScheduleFreqQuery getExec;
    ScheduleFreqQuery getClear;
    ScheduleFreqQuery getMax;
    const char* clearFailKey;
    const char* maxFailKey;
    int (CtrlDataManager::*getStartTime)(char*, U8*, U8*, bool*);
    const char* startKeyBase;         // "Next Start time" / "Next Start Time"
    int (CtrlDataManager::*getExcluded)(ArrayList<unsigned short>*);
    // set
    const char* execInitialKey;       // "Execution Frequency(hours)" / "Execution Frequency"
    int (CtrlDataManager::*setExecDelay)(U64, U8, std::string*);
    int (CtrlDataManager::*setStartTime)(const tm*);
    int (CtrlDataManager::*setFactoryDefaults)();
    int (CtrlDataManager::*commit)();
    const char* commitKey;            // "Set Patrol Read" / "Set Consistency Check"
    bool commitErrTypeCli;            // the commit's failure row says "CLI"
    const char* excludeKey;           // "Exclude [STR_VD_OBJ]s" / "Excluded [STR_VD_OBJ]s"
};

extern const ScheduleTwin kPatrolReadTwin;
extern const ScheduleTwin kCcScheduleTwin;

// The rows of one schedule command: the shared row form, the value rows of
// the command's own table, and the failure rows, which go straight to the
// shared "Detailed Status".
class ScheduleRows {
public:
    ScheduleRows(CLIHelper& out, const ScheduleTwin& twin) : out_(out), twin_(twin) {}

    // A text value row.
    void text(const std::string& key, const std::string& value);
    // A number value row.
    void number(const std::string& key, int64_t value);
    // A failure row with the given message and error type.
    void failure(int status, const std::string& key, const std::string& message, const std::string& errType);
    // A failure row with the translated description of `status`.
    void translatedFailure(int status, const std::string& key);
    // A frequency row: the unit names the key ("(hours)", "(days)",
    // "(weeks)"); unit 1 with the mode on and value 0 is "Continuous" when
    // `continuousAllowed`; another unit shows the raw value under the base key.
    void frequency(const std::string& base, const ScheduleFreq& f, bool modeOn, bool continuousAllowed);

    json::Array& values() { return values_; }
    CLIHelper& out() { return out_; }
    const ScheduleTwin& twin() const { return twin_; }

private:
    CLIHelper& out_;
    const ScheduleTwin& twin_;
    json::Array values_;
};

// The shared dispatch of the twins' process: support check, then the show
// display or the set transaction; ends the output and returns the status.
int runScheduleCommand(CLIHelper& out, const ScheduleTwin& twin, CpController* controller, ParsedObject* command,
                       int (*show)(CLIHelper&, CtrlDataManager&),
                       int (*set)(CLIHelper&, CtrlDataManager&, CpController*, ParsedObject*));

// The rows every display starts with (mode, units, the three frequencies);
// the mode read is left in *modeOn.
void showLeadingRows(ScheduleRows& rows, CtrlDataManager& dm, bool* modeOn);
// The start-time row.
void showStartTimeRow(ScheduleRows& rows, CtrlDataManager& dm);
// An id-list row ("None" for an empty list); false when the query failed.
bool showIdListRow(ScheduleRows& rows, const std::string& key, int status, ArrayList<unsigned short>& ids);
// Ends a display: the table when the excluded list was read; -1 when a
// failure row was made, else 0.
int finishShow(ScheduleRows& rows, bool excludedRead);

// The set transaction of either twin (ScheduleSet.cpp).
int runScheduleSet(CLIHelper& out, const ScheduleTwin& twin, CtrlDataManager& dm, CpController* controller,
                   ParsedObject* command);

// Whether yyyy/mm/dd hh names a time a schedule may start at (year from
// 2000, a real Gregorian date, hour 0-23).
bool isValidScheduleTime(int year, int month, int day, int hour);
// The "None" or comma-joined text of an id list.
std::string idListText(ArrayList<unsigned short>& ids);
