// The system summary of "show" and "show all": the system information
// block, one overview row per controller, the current function of each
// multi-function controller, and the legend of the overview.
//
// The status is that of the last read made (information block, pages,
// controller summaries), except that a failed controller summary is never
// hidden by a later success: the first one that failed decides "Status" and
// "Description", so a controller missing from the overview is always
// reported.
#include <cstdio>
#include <cstring>
#include <vector>

#include "cli/CpMgmt/CmdPro/System/ShwSysCp.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtError/CtError.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/CtrlMgmt/CtrlExpl.h"
#include "libmods/CtrlMgmt/CtrlServices.h"
#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/StrFunc.h"
#include "libmods/ZorLibAdapter/OwnedRecord.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "libmods/DataManager/RecordView.h"

namespace {

// The working state of a controller that is busy.
constexpr U32 kStateBusy = CTRL_STATE_BUSY;
// Manufacturing page 5 holds the controller's SAS address at byte 16.
constexpr U8 kMfgPageSas = 5;
constexpr U8 kPageActionRead = 2;
constexpr U8 kPageTypeManufacturing = 1;
constexpr size_t kMfgPage5SasOffset = 16;

const char kLegendBase[] =
    "Ctrl=Controller Index|PD(s)=Physical Drives|VD(s)=Virtual Drive(s)\n"
    "VNOpt=VD Not Optimal|EPack=Energy Pack|Unkwn=Unknown";
// The leading bar joins this entry to the last one of the base legend, which therefore ends
// without a newline.
const char kLegendMf[] = "|MF-Controller Function";

// The controller-function query of one controller, made at most once.
struct FunctionQuery {
    // Needed beside the status, because a status of 0 alone cannot tell a query not yet made from
    // one that was answered.
    bool asked = false;
    U32 status = 0;
    // currentFunction returns a pointer into this record, so a row has to be built while the query
    // object still holds it.
    OwnedRecord<ZR8_CTRL_FUNC_INFO_ARRAY> functions;
    OwnedRecord<ZR8_CTRL_FUNC_INFO_ARRAY> populated;

    // Only the first call uses the id; later calls get the stored status back. One object must
    // therefore serve one controller.
    U32 ask(U32 ctrlId)
    {
        if (!asked) {
            // Set before the call is made, so a failed query is remembered as well and is not
            // repeated by the second loop of the summary.
            asked = true;
            ZR8_CTRL_FUNC_INFO_ARRAY* f = nullptr;
            ZR8_CTRL_FUNC_INFO_ARRAY* p = nullptr;
            status = ZorLIBFacade::getInstance()->getControllerFunctionInfo(ctrlId, &f, &p);
            // Both answers are adopted before anyone looks at the status, so a record handed back
            // together with an error still has an owner.
            functions.adopt(f);
            populated.adopt(p);
        }
        return status;
    }
};

// Null when the wrapper, its controller or an identity of the expected class is missing; the loops
// of the summary skip such an entry.
QuellonCtrlId* identityOf(CpController* w)
{
    Controller* c = w ? w->getController() : nullptr;
    return c ? dynamic_cast<QuellonCtrlId*>(c->getControllerId()) : nullptr;
}

// The first entry of the list marked as the current function, or null.
const ZR8_CTRL_FUNC_INFO* currentFunction(const ZR8_CTRL_FUNC_INFO_ARRAY* list)
{
    if (!list)
        return nullptr;
    const U32 count = recordAvailableCount(list);
    const U16 stride = list->arrayHeader.sizeOfEachElementInBytes;
    // With a smaller stride, reading one entry as the full struct would run into the next entry,
    // or past the end at the last one. A larger stride is accepted.
    if (stride < sizeof(ZR8_CTRL_FUNC_INFO))
        return nullptr;
    // The entries follow the header directly and entry i starts i strides further on, so the walk
    // uses the size the record states and not the size of the struct.
    const U8* base = reinterpret_cast<const U8*>(list) + sizeof(list->arrayHeader);
    for (U16 i = 0; i < count; ++i) {
        const ZR8_CTRL_FUNC_INFO* f =
            reinterpret_cast<const ZR8_CTRL_FUNC_INFO*>(base + static_cast<size_t>(i) * stride);
        if (f->status.isCurrentCtrlFunc())
            return f;
    }
    return nullptr;
}

void buildFunctionRow(const ZR8_CTRL_FUNC_INFO& f, U8 displayId, bool busy, json::Object& row)
{
    // The flag covers the whole run, not this controller: one busy controller puts a dash in the
    // index column of every row.
    if (busy)
        row["Ctrl"] = json::String("-");
    else
        row["Ctrl"] = json::Number(static_cast<int64_t>(displayId));
    row["FunctionID"] = json::Number(static_cast<int64_t>(f.ref.zrCtrlFuncRef.ctrlFuncId));
    // The scan stops at the field's size, because a name that fills the field has no terminator.
    size_t n = 0;
    while (n < sizeof(f.name) && f.name[n] != '\0')
        ++n;
    row["Name"] = json::String(std::string(f.name, n));
    if (f.serialNumber[0] == 0) {
        row["SerialNumber"] = json::String("-");
    } else {
        // One byte larger than the field and zero-filled, which leaves room for a terminator after
        // a serial number of full width.
        char text[sizeof(f.serialNumber) + 1] = {};
        handleUT8CharArray(reinterpret_cast<const char*>(f.serialNumber), sizeof(f.serialNumber), text, 0);
        row["SerialNumber"] = json::String(text);
    }
}

} // namespace

std::string ShowSystemCp::getCtrlLegends()
{
    std::string legend = kLegendBase;
    if (isAnyMFCtrlPresent)
        legend += kLegendMf;
    return legend + "\n";
}

// The id is read only when no controller is busy, and must not be null then. An empty address text
// means that the page was not read or was too short, and is shown as a dash.
void ShowSystemCp::buildNotOperationalRow(QuellonCtrlId* id, bool busy, const std::string& sasText,
                                          json::Object& row)
{
    if (busy)
        row["Ctrl"] = json::String("-");
    else
        row["Ctrl"] = json::Number(static_cast<int64_t>(id->getDisplayId()));
    row["ProductName"] = json::String("Unknown");
    row["SASAddress"] = json::String(sasText.empty() ? std::string("-") : sasText);
    row["Personality"] = json::String("-");
    // The same word is shown whether the adapter state, the initialisation code or a compatibility
    // error kept the controller from being operational.
    row["Status"] = json::String("Critical");
    for (const char* column : {"PD(s)", "VD(s)", "VNOpt", "EPack", "SerialNumber"})
        row[column] = json::String("-");
}

// Works in two passes over the controller list: the first builds the overview rows, the second the
// table of current functions. Both share the function queries, and S carries the status of the
// latest read from step to step until the end decides what is reported.
int ShowSystemCp::ShowSystemSummary(U8 count, ParsedObject* /*command*/)
{
    DEBUG_LOG(3, "ShowSystemCp::ShowSystemSummary Entering");
    json::Object headline;
    getHeadline(headline);
    json::Object info;
    json::Object noInfo;
    // A failure here does not end the command. The controllers are still walked, and S keeps this
    // status only until a later read replaces it.
    int S = GetBasicSystemInfo(count, info);
    std::string description;
    if (S != 0) {
        std::string errType;
        getfwerrordescription(S, description, errType);
        if (description.empty())
            description = cliMessageText(CLI_FAIL_GET_INFO_FROM_HOST);
    }
    // Without controllers the information block is the whole answer. If that block failed as well,
    // the code runs on with empty loops to the common ending, which reports the status.
    if (S == 0 && count == 0) {
        CtError::getInstance()->buildStatusJson(0, description, noInfo, headline, false);
        buildnPrintObj(headline, info);
        return 0;
    }

    json::Object response;
    response += info;
    bool busy = false;
    // This needs its own loop ahead of the rows: if only the last of three controllers is busy,
    // the first row must already show a dash as its index.
    for (U16 i = 0; i < count; ++i) {
        QuellonCtrlId* id = identityOf(cpControllerListPtr->get(i));
        if (id && id->getAdapterStatus() == kStateBusy)
            busy = true;
    }
    DEBUG_LOG(3, "ShwSysCp::ShowSystemSummary - isUnknownCtrlPresent:%d", busy ? 1 : 0);

    // Indexed like the controller list and kept until the function returns, so an answer fetched
    // in the first pass is still there in the second.
    std::vector<FunctionQuery> queries(count);
    bool safeMode = false;
    bool summaryFailed = false;
    int firstSummaryStatus = 0;
    std::string firstSummaryText;
    json::Array overview;
    for (U16 i = 0; i < count; ++i) {
        CpController* w = cpControllerListPtr->get(i);
        QuellonCtrlId* id = identityOf(w);
        if (!id)
            continue;
        if (id->getSafeModeStatus() != 0)
            safeMode = true;
        const U32 state = id->getAdapterStatus();
        const U64 initStatus = id->getInitRetCode();
        const bool compatError = id->getCompatibilityErrorCondition() != 0;
        DEBUG_LOG(3, "ShwSysCp::ShowSystemSummary ctrlMode:%d adapterState:%d", id->getCtrlMode(), state);
        CtrlDataManager* dm = ctrlDataManagerOf(w);

        // Used only in the row of a controller that is not operational; getCtrlSummary fills the
        // row of an operational one.
        std::string sasText;
        if (initStatus == 0 && dm) {
            U8* page = nullptr;
            U16 length = 0;
            // For an operational controller the summary call below replaces this status. For any
            // other it stays in S, and becomes the command's status when no later read follows and
            // no summary failed.
            S = dm->GetConfigPageByPagenum(kMfgPageSas, kPageActionRead, kPageTypeManufacturing, &page, length, 0);
            // The address takes 8 bytes from byte 16, so the page must be at least 24 bytes long.
            if (S == 0 && page && length >= kMfgPage5SasOffset + sizeof(U64)) {
                U64 sas = 0;
                // Copied bytewise because a position inside a byte buffer need not be aligned for
                // a 64-bit read; the bytes are taken in the host's order.
                std::memcpy(&sas, page + kMfgPage5SasOffset, sizeof(sas));
                char text[32];
                // No zero padding is applied: a value of hexadecimal 500 gives "0X500".
                std::snprintf(text, sizeof(text), "0X%llX", static_cast<unsigned long long>(sas));
                sasText = text;
            }
            // The page buffer belongs to this loop. The release also runs after a failed or short
            // read, and deleting a null pointer does nothing.
            delete[] page;
        }

        json::Object row;
        const bool operational = state == 0 && initStatus == 0 && !compatError;
        if (operational) {
            // A controller without a data manager counts as a failed summary with status -1.
            S = dm ? dm->getCtrlSummary(row) : -1;
            DEBUG_LOG(4, "ShowSystemCp::ShowSystemSummary - GetCtrlInfo retCode:%d", S);
            // Its row is made: the run keeps no controller's model beyond
            // its row, so that its peak is one controller's, not all.
            if (count > 1)
                getCtrlDataServices()->freeElementModel(w->getController());
            if (S != 0) {
                if (!summaryFailed) {
                    summaryFailed = true;
                    firstSummaryStatus = S;
                    std::string errType;
                    getfwerrordescription(S, firstSummaryText, errType);
                    if (firstSummaryText.empty())
                        firstSummaryText = cliMessageText(CLI_STAT_CTRL_INFO_FAIL);
                }
                continue;
            }
            // Has to come after getCtrlSummary, which fills the same row, so that the dash is what
            // remains.
            if (busy)
                row["Ctrl"] = json::String("-");
        } else {
            // The row is built first and dropped when the function query answers. The busy test
            // stands before the query, so a busy controller is not asked.
            buildNotOperationalRow(id, busy, sasText, row);
            // A multi-function controller whose functions answer shows its
            // current function in the function table instead.
            if (id->getMFSupp() && state != kStateBusy && queries[i].ask(id->getCtrlId()) == 0)
                continue;
        }
        if (!row.Empty()) {
            DEBUG_LOG(4, "ShowSystemCp::ShowSystemSummary - Adding objInfo to arrInf");
            overview.Insert(row);
        }
    }
    if (!overview.Empty())
        response["System Overview"] = overview;

    json::Array functionRows;
    for (U16 i = 0; i < count; ++i) {
        CpController* w = cpControllerListPtr->get(i);
        QuellonCtrlId* id = identityOf(w);
        if (!id || !id->getMFSupp())
            continue;
        DEBUG_LOG(3, "ShwSysCp::ShowSystemSummary processing non-supervisor ctrlID:%d ctrlType=%d b:d:f=%d:%d:%d", i,
                  w->getController()->getControllerType(), id->getBus(), id->getDev(), id->getFunc());
        // Busy is tested first here too. For an operational controller this is the first query;
        // for one that the overview loop already asked, the stored status comes back.
        if (id->getAdapterStatus() == kStateBusy || queries[i].ask(id->getCtrlId()) != 0)
            continue;
        const ZR8_CTRL_FUNC_INFO* current = currentFunction(queries[i].functions.get());
        if (!current)
            continue;
        json::Object row;
        buildFunctionRow(*current, id->getDisplayId(), busy, row);
        functionRows.Insert(row);
    }
    if (!functionRows.Empty())
        response["Controller Function IO Controllers"] = functionRows;
    // The legend explains the columns of the overview, so it is left out when there are no rows.
    if (!overview.Empty())
        response["Legacy Message"] = json::String(getCtrlLegends());

    // If controllers 0 and 1 fail with 3 and 5 and controller 2 succeeds, S is 0 here, and this
    // sets it back to 3 with the text saved for controller 0.
    if (summaryFailed) {
        S = firstSummaryStatus;
        description = firstSummaryText;
    } else if (S != 0) {
        std::string errType;
        getfwerrordescription(S, description, errType);
        if (description.empty())
            description = cliMessageText(CLI_STAT_CTRL_INFO_FAIL);
    }
    CtError::getInstance()->buildStatusJson(S, description, noInfo, headline, safeMode);
    buildnPrintObj(headline, response);
    return S;
}
