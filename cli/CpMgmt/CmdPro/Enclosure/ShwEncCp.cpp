// The enclosure show command. The sections themselves come from the drive
// and enclosure data manager; this processor selects the enclosures, calls
// the producers in a fixed order per option and places their results.
#include "cli/CpMgmt/CmdPro/Enclosure/ShwEncCp.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/Enclosure/EnclosureInfo.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/json/writer.h"

namespace {


constexpr U16 kNoSesDevice = 0xFFFF;
// An enclosure of this subtype gets the unsupported row when its status is asked for.
constexpr U8 kSubtypeUnsupported = 22;
// Phy error counters are read only from enclosures of this type and the next.
constexpr U8 kTypeSasExpander = 2;
constexpr U8 kTypePcieSwitch = 3;

enum class ShowOption { Basic, All, Status, PhyErrors };

// The first option present, in the order all, status, phyerrorcounters.
ShowOption showOption(KeyValueAdapter& kv)
{
    // The order of the tests settles a command with several options: "all" together with "status"
    // shows all.
    if (kv.count(TOKEN_ALL))
        return ShowOption::All;
    if (kv.count(TOKEN_STATUS))
        return ShowOption::Status;
    if (kv.count(TOKEN_PHY_ERROR_COUNTERS))
        return ShowOption::PhyErrors;
    return ShowOption::Basic;
}


} // namespace

ShowEncInfoCp* ShowEncInfoCp::create(U16 controllerType)
{
    static ArrayList<U16> types(4);
    return createForTypes<ShowEncInfoCp>(types, {CP_CTRL_TYPE_RAID, CP_CTRL_TYPE_HBA}, controllerType);
}

TokenIdList* ShowEncInfoCp::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_SHOW_ENCL_INFO);
}

std::string ShowEncInfoCp::getLegends_phy()
{
    return "EID=Enclosure Persistent ID | PNO=Phy Number | InDwdCnt=Invalid Dword count\n"
           "RnDiErCnt=Running Disparity Error Count | LsDwSyCnt=Loss of Dword system count\n"
           "PRstPrbCnt=Phy reset problem count\n";
}

// Adds a summary row to enclArr for each enclosure that may be displayed. The return is unsigned,
// so the -1 of the early exits travels as 0xFFFFFFFF until process casts it back to int.
U32 ShowEncInfoCp::getListOfEncls(CpController* cpControllerPtr, json::Array& enclArr,
                                  ArrayList<CLI_ENCL_INFO*>* enclList)
{
    if (!cpControllerPtr || !enclList)
        return static_cast<U32>(-1);
    // The message goes out here already, and the -1 tells the caller that there are no rows to
    // place.
    if (enclList->getCount() == 0) {
        handleOutput(0, cliMessageText(CLI_NO_ENCLOSURE_FOUND));
        return static_cast<U32>(-1);
    }
    DriveDataManager* ddm = DriveDataManager::getInstance(cpControllerPtr->getController());
    if (!ddm)
        return static_cast<U32>(-1);
    U32 result = 0;
    for (unsigned i = 0; i < enclList->getCount(); ++i) {
        CLI_ENCL_INFO* encl = enclList->get(i);
        if (!encl)
            continue;
        // Set afresh for each enclosure, so one left untouched by the partner check counts as
        // displayable and shows no partner.
        bool displayable = true;
        std::string partners = "-";  // a single-path enclosure shows "-"
        ddm->checkEnclPartnerPersistentIdTable(encl->deviceId, &displayable, partners);
        if (!displayable)
            continue;
        // A failing row does not end the loop. The remaining enclosures are still built, and the
        // latest failing status is returned.
        const int st = ddm->getEnclArrData(encl, enclArr, partners);
        if (st != 0)
            result = static_cast<U32>(st);
    }
    return result;
}

// Picks one option and one way of naming enclosures, then collects results in objObj and failure
// rows in arrStat as it goes through the sorted ids. The legend and the JSON enclosure array are
// added after the loop, and handleOutput comes last. Apart from the basic show, where a failed
// summary returns at once, a failure of one enclosure lets the others be shown.
int ShowEncInfoCp::process(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr)
{
    DEBUG_LOG(3, "ShowEncInfoCp::process Entering");
    CmdObject* cmd = dynamic_cast<CmdObject*>(parsedObjectPtr);
    if (!cpControllerPtr || !cmd || !cmd->getAttributeList())
        return handleOutput(-1, "");
    Controller* ctrl = cpControllerPtr->getController();
    DriveDataManager* ddm = DriveDataManager::getInstance(ctrl);
    if (!ddm || !ConfigDataManager::getInstance(ctrl))
        return -1;

    KeyValueAdapter kv(cmd->getAttributeList());
    // Fixed for the whole run, so each pass of the loop takes the same branch.
    const ShowOption option = showOption(kv);
    // Beyond choosing the ids, this hides enclosures that are not displayable; one that was named
    // is shown regardless.
    const bool allMode = DriveDataManager::firstEnclIsAll(kv);

    std::unique_ptr<OwnedEnclList> encls(new (std::nothrow) OwnedEnclList);
    if (!encls)
        return handleOutput(-1, cliMessageText(CLI_STAT_MEM_ALLOC_FAIL));
    if (ddm->getAllEnclosureList(&encls->list) != 0)
        return handleOutput(-1, cliMessageText(CLI_CANNOT_RETRIEVE_ENCLOSURE_LIST));

    std::vector<U16> ids;
    if (allMode) {
        for (unsigned i = 0; i < encls->list.getCount(); ++i)
            if (encls->list.get(i))
                ids.push_back(encls->list.get(i)->deviceId);
        // Having no enclosures at all is not an error for "all": the status is 0.
        if (ids.empty())
            return handleOutput(0, cliMessageText(CLI_NO_ENCLOSURE_FOUND));
    } else {
        for (unsigned n = 0; KeyValue* v = kv.get(TOKEN_OBJ_ENCLOSURE, n); ++n)
            ids.push_back(static_cast<unsigned short>(*v));
    }

    // Done once, ahead of the loop that reads the counters. A failure ends the command here,
    // before a row is built.
    if (option == ShowOption::PhyErrors) {
        const int st = ddm->formExpanderTopology();
        if (st != 0) {
            std::string msg, errType;
            getfwerrordescription(st, msg, errType);
            if (msg.empty())
                msg = CtMessage(MSGID_ENCL_PHY_COUNTERS_FAILED).getMessageString();
            return handleOutput(st, msg);
        }
    }

    // Results come in ascending id order, whatever order was typed. An id given twice stays in the
    // list and is handled twice.
    std::sort(ids.begin(), ids.end());
    const bool jsonWriter = json::WriterFactory::getWriterType() == json::WriterFactory::JSONWriter;
    const bool textWriter = json::WriterFactory::getWriterType() == json::WriterFactory::LegacyWriter;
    bool failed = false;
    // The status of the latest failure row: the command's own status (never
    // 1, the status of a command that did not parse).
    int failStatus = 0;
    // Chooses the legend after the loop; set when a properties table has been placed.
    bool propertiesShown = false;
    bool phyShown = false;
    // Declared outside the loop because the rows of successive enclosures pile up in it.
    json::Array shared;       // basic summary rows or phy error counter rows
    json::Array enclosures;   // show all with the JSON writer

    // Adds a failure row and records its status, replacing an earlier one: -1 followed by 5 leaves
    // 5 as the status of the command.
    auto failRow = [&](U16 id, int status, const std::string& msg, const std::string& errType) {
        json::Object row;
        enclDetailedErrStatus(id, status, msg, row, errType);
        arrStat.Insert(row);
        failed = true;
        failStatus = status;
    };
    // The text serves as a key in objObj, so it must differ between enclosures; the id sees to
    // that. The trailing space is part of the key.
    auto titleOf = [&](U16 id) {
        char title[64];
        std::snprintf(title, sizeof title, "Enclosure /%s/e%d ", getCtrlIDorSasAddr(), id);
        return std::string(title);
    };
    // The count is left out of the output when it cannot be read; that alone does not fail the
    // show.
    auto setCount = [&]() {
        U16 count = 0;
        if (ddm->getEnclosureCount(&count) == 0)
            objObj["Enclosure Count"] = json::Number(static_cast<int64_t>(count));
    };

    for (U16 id : ids) {
        CLI_ENCL_INFO* encl = encls->find(id);
        if (!encl) {
            failRow(id, -1, cliMessageText(CLI_ENCLOSURE_NOT_FOUND), "CLI");
            continue;
        }
        bool displayable = true;
        std::string partners = "-";  // a single-path enclosure shows "-"
        ddm->checkEnclPartnerPersistentIdTable(id, &displayable, partners);

        if (option == ShowOption::Basic && !allMode) {
            const int st = ddm->getEnclArrData(encl, shared, partners);
            if (st != 0)
                return st;
            if (!shared.Empty()) {
                // Placed again after each enclosure under the same key, each time with the longer
                // array, so the last pass leaves the complete table.
                objObj["Properties"] = shared;
                propertiesShown = true;
            }
        } else if (option == ShowOption::Basic) {
            setCount();
            json::Array rows;
            // One call builds the rows of the whole list, in list order and not in the sorted
            // order of ids. That is why the loop is left below: another pass would only build the
            // same table again.
            const U32 st = getListOfEncls(cpControllerPtr, rows, &encls->list);
            if (st != 0)
                return static_cast<int>(st);
            if (!rows.Empty()) {
                objObj["Properties"] = rows;
                propertiesShown = true;
            }
            break;
        } else if (option == ShowOption::All) {
            if (allMode)
                setCount();
            const std::string title = textWriter ? titleOf(id) : std::string("Enclosures");
            displayable = true;
            partners = "-";
            ddm->checkEnclPartnerPersistentIdTable(id, &displayable, partners);
            // Only the show of all enclosures leaves this one out; a named enclosure goes on.
            if (allMode && !displayable)
                continue;
            U8 partnerCount = 0;
            U16* partnerIds = nullptr;
            ddm->getEnclPartnerPersistentIds(id, &partnerCount, &partnerIds);
            // Takes over the array returned through partnerIds, so it is freed at the end of the
            // pass, including the passes cut short by continue.
            std::unique_ptr<U16[]> partnerOwner(partnerIds);
            json::Object obj;
            json::Array table;
            // An enclosure whose row cannot be built is named by the failure
            // row the row's builder added: the show fails, keeping the others.
            const int rowStatus = ddm->getEnclArrData(encl, table, partners);
            // obj has not been placed yet, so nothing of this enclosure appears among the results.
            if (rowStatus != 0) {
                failed = true;
                failStatus = rowStatus;
                continue;
            }
            if (!table.Empty()) {
                obj["Properties"] = table;
                propertiesShown = true;
            }
            // Emptied for its second use, or the slot map would start with the properties row.
            table.Clear();
            ddm->getEnclSlotMapIDs(id, encl, table);
            if (!table.Empty())
                obj["Slot Map Information"] = table;
            // Its details (or a partner's) that cannot be read fail the show
            // with a row naming the enclosure and the reason.
            auto detailsFailed = [&](int st) {
                std::string msg, errType;
                getfwerrordescription(st, msg, errType);
                if (msg.empty())
                    msg = cliMessageText(CLI_FAIL_GET_ENCLOSURE_INFO);
                failRow(id, st, msg, errType);
            };
            // Details of the enclosure and then of its partners are gathered in the same obj.
            int st = ddm->getEnclObjData(encl, obj);
            if (st != 0) {
                detailsFailed(st);
                continue;
            }
            // Stops at the first partner that fails. A partner id that is not in the list is
            // passed over without an error.
            for (U8 p = 0; p < partnerCount && partnerIds && st == 0; ++p) {
                CLI_ENCL_INFO* partner = encls->find(partnerIds[p]);
                if (partner)
                    st = ddm->getEnclObjData(partner, obj);
            }
            if (st != 0) {
                detailsFailed(st);
                continue;
            }
            if (obj.Empty())
                continue;
            // JSON output gathers the enclosures in one array, placed after the loop; otherwise
            // each gets its own entry under its title.
            if (jsonWriter)
                enclosures.Insert(obj);
            else
                objObj[title] = obj;
        } else if (option == ShowOption::Status) {
            if (allMode && !displayable)
                continue;
            std::unique_ptr<_ENCL_STATUS_EX_T> buffer(new (std::nothrow) _ENCL_STATUS_EX_T());
            if (!buffer) {
                handleOutput(-1, cliMessageText(CLI_STAT_MEM_ALLOC_FAIL));
                return -1;
            }
            // The device id is needed as the address for getEnclStatus, so this is tested first.
            // Each of these refusals costs only a failure row, and the loop goes on.
            if (encl->enclSesDeviceId == kNoSesDevice) {
                failRow(id, -1, cliMessageText(CLI_ENCLOSURE_NO_SES_DEVICE), "CLI");
            } else if (encl->subtype == kSubtypeUnsupported) {
                failRow(id, -1, cliMessageText(CLI_UNSUPPORTED_ENCLOSURE_TYPE), "CLI");
            } else {
                json::Object status;
                const int st = ddm->getEnclStatus(encl->enclSesDeviceId, buffer.get(), status);
                if (st != 0) {
                    std::string msg, errType;
                    getfwerrordescription(st, msg, errType);
                    if (msg.empty())
                        msg = cliMessageText(CLI_FAIL_GET_ENCLOSURE_STATUS_INFO);
                    // The row carries the status of the call itself, whereas the refusals found by
                    // this processor use -1.
                    failRow(id, st, msg, errType);
                } else if (status.Empty()) {
                    // A successful call that yields no fields is still reported as a failure, so
                    // the enclosure does not vanish from the output.
                    failRow(id, -1, cliMessageText(CLI_REQUESTED_INFO_NOT_AVAILABLE_ENCLOSURE_TYPE), "CLI");
                } else {
                    objObj[titleOf(id)] = status;
                }
            }
        } else {
            // The type is tested before the counters are requested, so another kind of enclosure
            // gets its row without a call.
            if (encl->type != kTypeSasExpander && encl->type != kTypePcieSwitch) {
                failRow(id, -1, cliMessageText(CLI_UNSUPPORTED_ENCLOSURE_TYPE), "CLI");
                continue;
            }
            std::string text;
            const int st = ddm->getExpanderPhyErrorCounters(shared, &text, id);
            if (st != 0 && shared.Empty()) {
                // The text from the producer comes first, then the firmware description, then a
                // general message.
                std::string msg = text, errType;
                if (msg.empty())
                    getfwerrordescription(st, msg, errType);
                if (msg.empty())
                    msg = cliMessageText(CLI_FAIL_GET_ENCLOSURE_PHYERRORCOUNTERS_INFO);
                // Negative statuses are labelled as errors of the CLI; for others the type stays
                // as getfwerrordescription left it, or empty.
                if (st < 0)
                    errType = "CLI";
                failRow(id, st, msg, errType);
                continue;
            }
            if (!shared.Empty()) {
                objObj["PhyErrorCounters Information"] = shared;
                phyShown = true;
            }
        }
    }

    if (jsonWriter && !enclosures.Empty())
        objObj["Enclosures"] = enclosures;
    // One legend at most: the option is fixed for the run, so properties and phy counters are not
    // shown together.
    if (propertiesShown)
        objObj["Legacy Message"] = json::String(ddm->getEnclLegends());
    else if (phyShown)
        objObj["Legacy Message"] = json::String(getLegends_phy());

    // A failure row fails the command with that row's status.
    const int status = handleOutput(failed ? failStatus : 0, "");
    DEBUG_LOG(3, "ShowEncInfoCp::process Exiting with %d", status);
    return status;
}

void registerShowEncInfoCp()
{
    CpRegistration<ShowEncInfoCp> registration;
}
