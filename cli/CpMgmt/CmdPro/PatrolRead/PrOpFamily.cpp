// The shared run of the patrol-read operation processors and their members.
#include "cli/CpMgmt/CmdPro/PatrolRead/PrOpFamily.h"

#include <string>

#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

// The family's row: "Operation", then "Result" "Success", or "Result"
// "Failed" with "ErrType", "ErrCd" (hexadecimal) and "ErrMsg".
void formOpStat(int status, const std::string& operation, const std::string& message, json::Object& row,
                const std::string& errType)
{
    // The name is set before the branch, so success and failure rows both open with it.
    row["Operation"] = json::String(operation);
    if (status == 0) {
        row["Result"] = json::String(message);
        return;
    }
    // An empty error type becomes a dash. The last two arguments name the message and result
    // members for this family; the schedule rows call the same helper without them.
    CLIHelper::failureFields(row, status, CLIHelper::dashIfEmpty(errType), message, "ErrMsg", "Result");
}

} // namespace

// The zero refusal message skips the background-operation check. The null fallback text is never
// read, because a nonzero fallbackMsg is chosen first.
const PrOpMember kPrStart = {"Start Patrol Read", 0, 0, &CtrlDataManager::startPr, PrOpErrText::Translated, nullptr,
                             CLI_START_PATROL_READ_FAILED, true};
// With LastResponse the fallback members are not consulted, so the empty text never reaches a row.
const PrOpMember kPrStop = {"Stop Patrol Read", 0, 0, &CtrlDataManager::stopPr, PrOpErrText::LastResponse, "", 0, true};
const PrOpMember kPrSuspend = {nullptr, CLI_SUSPEND_PATROL_READ, CLI_SUSPEND_BACKGROUND_OPERATIONS_UNSUPPORTED,
                               &CtrlDataManager::pausePr, PrOpErrText::Translated, nullptr,
                               CLI_SUSPEND_PATROL_READ_FAILED, false};
// Here fallbackMsg is 0, so the literal text must be non-null: runPrOp builds a std::string from
// it when the translation comes back empty.
const PrOpMember kPrResume = {nullptr, CLI_RESUME_PATROL_READ, CLI_RESUME_BACKGROUND_OPERATIONS_UNSUPPORTED,
                              &CtrlDataManager::resumePr, PrOpErrText::Translated, "Resume patrolread failed.", 0,
                              false};

int runPrOp(CLIHelper& out, const PrOpMember& member, CpController* controller, ParsedObject* command)
{
    const std::string name = member.nameMsg ? cliMessageText(member.nameMsg) : std::string(member.name);
    DEBUG_LOG(3, "runPrOp Entering %s", name.c_str());
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    CtrlDataManager* dm = ctrlDataManagerOf(controller);
    // The cast yields null for a null command as well as for one of another type. All three checks
    // must come before the adapter is built on the attribute list.
    if (!dm || !cmd || !cmd->getAttributeList())
        return out.handleOutput(-1, cliMessageText(CLI_CTRL_NO_PATROL_READ));
    KeyValueAdapter keyValues(cmd->getAttributeList());

    json::Array failures;
    json::Array successes;
    bool failed = false;
    // Overwritten on each pass, whereas failed stays set once any row fails. With results 5 and
    // then 0, status ends as 0 and failed as true.
    int status = 0;
    for (unsigned i = 0; i < keyValues.count(); ++i) {
        KeyValue* kv = keyValues.get(i);
        if (!kv || kv->getKey() != TOKEN_PATROLREAD)
            continue;
        bool supported = false;
        // A failed query and a negative answer are treated alike, and both end the command before
        // the operation is sent.
        if (dm->isPatrolReadSupported(&supported) != 0 || !supported)
            return out.handleOutput(-1, cliMessageText(CLI_CTRL_NO_PATROL_READ));
        json::Object row;
        if (member.bgOpsRefusalMsg != 0) {
            bool bgOps = false;
            const int st = dm->isSuspendResumeBGOpsSupported(&bgOps);
            if (st != 0) {
                DEBUG_LOG(4, "runPrOp background-operation query failed:%d", st);
                return st;
            }
            if (!bgOps) {
                formOpStat(-1, name, cliMessageText(member.bgOpsRefusalMsg), row, "CLI");
                failures.Insert(row);
                status = -1;
                failed = true;
                // A refused member never reaches the controller; the -1 is set by hand because no
                // operation supplies a status.
                continue;
            }
        }
        status = (dm->*member.operation)();
        DEBUG_LOG(4, "runPrOp %s status:%d", name.c_str(), status);
        if (status == 0) {
            formOpStat(0, name, "Success", row, "-");
            successes.Insert(row);
            continue;
        }
        std::string message;
        if (member.errText == PrOpErrText::Translated) {
            out.getfwerrordescription(status, message, out.errTypeStr);
            // The catalogue message wins over the literal text, so a failure row from this branch
            // has a message even when the translation gives nothing.
            if (message.empty())
                message = member.fallbackMsg ? cliMessageText(member.fallbackMsg) : std::string(member.fallbackText);
        } else {
            // Zero filling keeps the buffer a valid empty string if nothing is written into it.
            char text[512] = {0};
            out.getFWErrorMsg(static_cast<U32>(status), text, sizeof text, out.errTypeStr);
            message = text;
        }
        formOpStat(status, name, message, row, out.errTypeStr);
        failures.Insert(row);
        failed = true;
    }
    // The assignment replaces whatever arrStat held, with an empty array when no row failed.
    out.arrStat = failures;
    if (!successes.Empty())
        out.objObj["Controller Operation"] = successes;
    out.handleOutput(failed ? 1 : 0, "");
    DEBUG_LOG(3, "runPrOp Exiting failed:%d status:%d", failed ? 1 : 0, status);
    // The exit value is separate from the 1 or 0 given to handleOutput above.
    return member.returnsFailedFlag ? (failed ? 1 : 0) : status;
}
