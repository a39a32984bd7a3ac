// The shared rows, display frame and dispatch of the schedule twins.
#include "cli/CpMgmt/CmdPro/PatrolRead/ScheduleTwin.h"

#include <cstdio>

#include "cli/CpMgmt/CmdPro/CtrlCpPattern.h"
#include "cli/Parser/PrsdObj/ParsedObject.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

// Unit names of the supported-units row and the frequency keys.
struct UnitName {
    // One bit per unit, so that a byte of supported units can combine several.
    U8 bit;
    const char* name;
    const char* suffix;
};
// Table order is the order of the names in the supported-units row.
const UnitName kUnits[] = {{2, "Hours", "(hours)"}, {4, "Days", "(days)"}, {8, "Weeks", "(weeks)"}};

// Joins the names of the set bits: 6 gives "Hours, Days". Bits outside the table are ignored, so 0
// and 1 both give "None".
std::string unitNames(U8 units)
{
    std::string text;
    for (const UnitName& u : kUnits) {
        if (!(units & u.bit))
            continue;
        if (!text.empty())
            text += ", ";
        text += u.name;
    }
    return text.empty() ? "None" : text;
}

const char* unitSuffix(U8 unit)
{
    // Compares for equality, unlike the mask test above, because a frequency has a single unit; a
    // combined 6 finds no suffix and returns null.
    for (const UnitName& u : kUnits)
        if (u.bit == unit)
            return u.suffix;
    return nullptr;
}

} // namespace

void ScheduleRows::text(const std::string& key, const std::string& value)
{
    json::Object row;
    row[twin_.propMember] = json::String(key);
    row["Value"] = json::String(value);
    // Rows gather in values_ and reach the output only when finishShow or the set run copies them
    // there.
    values_.Insert(row);
}

void ScheduleRows::number(const std::string& key, int64_t value)
{
    json::Object row;
    row[twin_.propMember] = json::String(key);
    // Kept as a JSON number, where text would write a quoted string.
    row["Value"] = json::Number(value);
    values_.Insert(row);
}

void ScheduleRows::failure(int status, const std::string& key, const std::string& message, const std::string& errType)
{
    json::Object row;
    row[twin_.propMember] = json::String(key);
    if (twin_.failureValueDash)
        row["Value"] = json::String("-");
    CLIHelper::failureFields(row, status, CLIHelper::dashIfEmpty(errType), message);
    // Goes directly to the output's arrStat, not to values_. The final status is drawn from that
    // array being empty or not, so a failure row alone turns the command into a failure.
    out_.arrStat.Insert(row);
}

void ScheduleRows::translatedFailure(int status, const std::string& key)
{
    std::string message;
    // The call fills both the message and errTypeStr, so it must come before the row that reads
    // them.
    out_.getfwerrordescription(status, message, out_.errTypeStr);
    failure(status, key, message, out_.errTypeStr);
}

void ScheduleRows::frequency(const std::string& base, const ScheduleFreq& f, bool modeOn, bool continuousAllowed)
{
    // All four conditions must hold. With the mode off, the same zero frequency is shown as a
    // number under the plain key.
    if (continuousAllowed && f.unit == 1 && modeOn && f.value == 0) {
        text(base, "Continuous");
        return;
    }
    const char* suffix = unitSuffix(f.unit);
    // Unit 2 with value 168 gives "Execution Frequency(hours)" and 168; a unit outside the table
    // keeps the base key.
    number(suffix ? base + suffix : base, f.value);
}

std::string idListText(ArrayList<unsigned short>& ids)
{
    std::string text;
    for (U16 i = 0; i < ids.getCount(); ++i) {
        // The comma goes before every id but the first: 1 and 5 give "1,5", and an empty list
        // gives "None".
        if (i)
            text += ",";
        text += std::to_string(ids.get(i));
    }
    return text.empty() ? "None" : text;
}

void showLeadingRows(ScheduleRows& rows, CtrlDataManager& dm, bool* modeOn)
{
    const ScheduleTwin& twin = rows.twin();
    U8 mode = 0, pop = 0, mod = 0;
    // Read first because the execution row below needs modeOn to decide on "Continuous". A failed
    // read leaves modeOn false.
    int st = (dm.*twin.getMode)(&mode, &pop, &mod);
    *modeOn = st == 0 && mode == 1;
    if (st != 0)
        rows.translatedFailure(st, "Mode");
    else if (pop)
        rows.text("Mode", mode == 0 ? "Off" : mode == 1 ? "On" : "Unknown");

    U8 units = 0;
    // Reset because the variable still holds the flag of the mode read. A value that is read but
    // not populated gets no row at all.
    pop = 0;
    st = (dm.*twin.getUnits)(&units, &pop);
    if (st != 0)
        rows.translatedFailure(st, "Supported Units");
    else if (pop)
        rows.text("Supported Units", unitNames(units));

    ScheduleFreq f;
    st = twin.getExec(dm, f);
    if (st != 0)
        rows.translatedFailure(st, "Execution Frequency");
    else if (f.populated && f.unitPopulated)
        rows.frequency("Execution Frequency", f, *modeOn, true);

    // A fresh record keeps fields of the execution frequency from showing up as the clear
    // frequency.
    f = ScheduleFreq();
    st = twin.getClear(dm, f);
    if (st != 0)
        rows.translatedFailure(st, twin.clearFailKey);
    else if (f.populated && f.unitPopulated)
        rows.frequency("Clear Frequency", f, false, false);

    bool enhanced = false;
    // Without enhanced scheduling, or when the query fails, the row is left out and no failure is
    // reported.
    if (dm.isEnhancedSchedulingSupported(&enhanced) == 0 && enhanced) {
        f = ScheduleFreq();
        st = twin.getMax(dm, f);
        if (st != 0)
            rows.translatedFailure(st, twin.maxFailKey);
        else if (f.populated && f.unitPopulated)
            rows.frequency("Max Frequency", f, false, false);
    }
}

void showStartTimeRow(ScheduleRows& rows, CtrlDataManager& dm)
{
    const ScheduleTwin& twin = rows.twin();
    const std::string localKey = std::string(twin.startKeyBase) + "(LocalTime yyyy/mm/dd hh:mm:sec)";
    char text[100] = {0};
    U8 pop = 0, mod = 0;
    bool sinceBoot = false;
    const int st = (dm.*twin.getStartTime)(text, &pop, &mod, &sinceBoot);
    if (st != 0) {
        rows.translatedFailure(st, localKey);
        return;
    }
    if (!pop)
        return;
    // The getter's flag decides the label: the text is either a local date or a count of
    // milliseconds since boot. A failure is always reported under the local-time key.
    rows.text(sinceBoot ? std::string(twin.startKeyBase) + "(Milliseconds after boot)" : localKey, text);
}

bool showIdListRow(ScheduleRows& rows, const std::string& key, int status, ArrayList<unsigned short>& ids)
{
    if (status != 0) {
        rows.translatedFailure(status, key);
        // False tells the caller that the ids were not read, apart from the failure row made here;
        // an empty list still counts as read.
        return false;
    }
    rows.text(key, idListText(ids));
    return true;
}

int finishShow(ScheduleRows& rows, bool excludedRead)
{
    // The table is attached only when the exclusion list was read too; otherwise the output
    // carries just the failure rows.
    if (!rows.values().Empty() && excludedRead)
        rows.out().objObj[rows.twin().tableName] = rows.values();
    return rows.out().arrStat.Empty() ? 0 : -1;
}

int runScheduleCommand(CLIHelper& out, const ScheduleTwin& twin, CpController* controller, ParsedObject* command,
                       int (*show)(CLIHelper&, CtrlDataManager&),
                       int (*set)(CLIHelper&, CtrlDataManager&, CpController*, ParsedObject*))
{
    DEBUG_LOG(3, "runScheduleCommand Entering %s", twin.supportName);
    CtrlDataManager* dm = ctrlDataManagerOf(controller);
    if (!dm || !command) {
        DEBUG_LOG(3, "runScheduleCommand no data manager");
        return -1;
    }
    int status = 0;
    // Starts as false and the status of the query is not looked at, so a query that fails without
    // setting it ends in the unsupported row.
    bool supported = false;
    (dm->*twin.isSupported)(&supported);
    if (!supported) {
        status = -1;
        // A local object is enough, because failure writes straight into the output.
        ScheduleRows rows(out, twin);
        rows.failure(-1, twin.supportName, cliMessageText(twin.supportMsg), "CLI");
    } else if (command->getTokenId() == TOKEN_SHOW) {
        status = show(out, *dm);
    } else {
        status = set(out, *dm, controller, command);
    }
    DEBUG_LOG(3, "runScheduleCommand Exiting status:%d", status);
    // The unsupported, show and set paths all end the output here; only the early return above
    // skips it.
    return out.handleOutput(status, "");
}
