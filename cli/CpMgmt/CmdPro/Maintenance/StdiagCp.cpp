// The self-diagnostics command.
#include "cli/CpMgmt/CmdPro/Maintenance/StdiagCp.h"

#include <string>

#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/json/writer.h"

namespace {

constexpr unsigned kDefaultDuration = 20;
constexpr unsigned kMaxDuration = 120;
const char* const kOperation = "Controller Diagnostic";

void diagFailureRow(int status, const std::string& message, const std::string& errType, json::Object& row)
{
    row["Ctrl_Oper"] = json::String(kOperation);
    CLIHelper::failureFields(row, status, CLIHelper::dashIfEmpty(errType), message);
}

void summaryRow(unsigned duration, json::Object& row)
{
    row["Property"] = json::String("Adapter Diagnostic");
    row["Value"] = json::Number(static_cast<int64_t>(duration));
}

} // namespace

int StartDiagCp::process(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "StartDiagCp::process Entering");
    CtrlDataManager* dm = ctrlDataManagerOf(controller);
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    bool supported = false;
    if (!dm || !cmd || !cmd->getAttributeList() || dm->isSelfDiagCheckSupported(&supported) != 0 || !supported) {
        handleOutput(-1, cliMessageText(CLI_CTRL_NO_SELF_DIAGNOSTICS_CHECK));
        return -1;
    }
    KeyValueAdapter keyValues(cmd->getAttributeList());
    unsigned duration = kDefaultDuration;
    if (KeyValue* kv = keyValues.get(TOKEN_DURATION, 0)) {
        duration = static_cast<unsigned int>(*kv);
        if (duration == 0) {
            handleOutput(-1, cliMessageText(CLI_INVALID_DURATION_PROVIDED));
            return -1;
        }
    }
    DEBUG_LOG(4, "StartDiagCp::process duration:%u", duration);
    if (duration > kMaxDuration) {
        DEBUG_LOG(4, "StartDiagCp::process duration longer than %u", kMaxDuration);
        handleOutput(-1, cliMessageText(CLI_INVALID_DIAGNOSTIC_TEST_DURATION));
        return -1;
    }
    if (json::WriterFactory::getWriterType() == json::WriterFactory::LegacyWriter)
        PRINT_MESSAGE(MSGID_CTRL_DIAG_WAIT, static_cast<long>(duration));

    json::Array results;
    const int status = dm->startDiag(duration, &results);
    DEBUG_LOG(4, "StartDiagCp::process startDiag retCode:%d", status);
    std::string description;
    json::Object row;
    if (status != 0) {
        getfwerrordescription(status, description, errTypeStr);
        if (description.empty())
            description = cliMessageText(CLI_ERROR_OCCURRED_WHILE_PERFORMING_DIAGNOSTIC_CTRL);
        diagFailureRow(status, description, errTypeStr, row);
    } else {
        description = cliMessageText(CLI_DIAGNOSTIC_COMPLETED_CTRL);
        summaryRow(duration, row);
        SplFlag = true;
    }
    if (results.Empty())
        results.Insert(row);
    arrStat = results;
    return handleOutput(status, description);
}

void registerStartDiagCp() { registerCtrlCp<StartDiagCp>(); }
