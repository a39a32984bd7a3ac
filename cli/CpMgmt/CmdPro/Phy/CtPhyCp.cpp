// The phy processor: its dispatch and the show command.
#include "cli/CpMgmt/CmdPro/Phy/CtPhyCp.h"

#include <algorithm>
#include <cctype>

#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

typedef int (CtrlDataManager::*PhyReader)(KeyValueAdapter&, json::Array&, json::Array&);
typedef int (CtrlDataManager::*CapabilityQuery)(bool*);

// One reader of a show section: the keys its two tables go under and the
// section name of its status row.
struct PhyTableReader {
    PhyReader read;
    const char* failureKey;
    const char* rowsKey;
    const char* section;
    bool countersOnly;
};

struct PhyShowSection {
    unsigned char phyType;
    CapabilityQuery supported;
    const char* section;
    PhyTableReader info;
    PhyTableReader counters;
};

const PhyShowSection kShowSections[] = {
    {CtPhyCp::kPhyTypeSas, &CtrlDataManager::isSASConfigSupported, "SAS Phy Information",
     {&CtrlDataManager::readSASPhyInfo, "SAS Phy Failure Information", "SAS Phy Information", "SAS Phy Information",
      false},
     {&CtrlDataManager::readSASPhyerrorcounters, "SAS Phyerrorcounters Failure Information",
      "SAS Phyerrorcounters Information", "SAS Phyerrorcounters", true}},
    {CtPhyCp::kPhyTypePcie, &CtrlDataManager::isPCIeConfigSupported, "PCIe Lane Information",
     {&CtrlDataManager::readPCIeLaneInfo, "PCIe Lane Failure Information", "PCIe Lane Information",
      "PCIe Lane Information", false},
     {&CtrlDataManager::readPCIePhyerrorcounters, "PCIe Phyerrorcounters Failure Information",
      "PCIe Phyerrorcounters Information", "PCIe Phyerrorcounters", true}},
};

} // namespace

std::string CtPhyCp::getLegends()
{
    return "PhyNum-Phy Number|PortNum-Port Number|LinkNum-Link Number|NegSpeed-Negotiated Speed|DevType-Device Type\n"
           "MinSpeed-Minimum Speed|MaxSpeed-Maximum Speed|SupportedSpeeds-Supported Link Speeds|ConnName-Connector "
           "Name\n"
           "CurrClkMode-Current Clock Mode|InvalDwdCnt-Invalid dword count|RungDispartyErrCnt-Running Disparity "
           "error count\n"
           "LosOfDwrdSynCnt-Loss of dword synchronization count|PhyResetPrbCnt-Phy reset problem count|RecErrCnt-"
           "Receiver Error count\n"
           "RecovCnt-Recovery Count|CorrErrMsgCnt-Correctable error message count|NonFatalErrMsgCnt-Non fatal "
           "error message count\n"
           "FatalErrMsgCnt-Fatal error message count|NonFatalErrCnt-Non fatal error count|FatalErrCnt-Fatal error "
           "count\n"
           "BadDLLPCnt-Bad data link layer packet count|BadTLPCnt-Bad transaction layer packet count";
}

unsigned char CtPhyCp::phyTypeOf(ParsedObject* command, bool* given)
{
    *given = false;
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    if (!cmd || !cmd->getAttributeList())
        return kPhyTypeBoth;
    KeyValueAdapter kva(cmd->getAttributeList());
    KeyValue* word = kva.get(TOKEN_PHY_TYPE, 0);
    if (!word)
        return kPhyTypeBoth;
    *given = true;
    std::string text = word->getValue();
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (text == "SAS")
        return kPhyTypeSas;
    if (text == "PCIE")
        return kPhyTypePcie;
    return kPhyTypeInvalid;
}

void CtPhyCp::addNotSupportedRow(const std::string& section)
{
    json::Object row;
    formOpStat(-1, section, "Not supported", row, "CLI", "", CLI_NO_PID);
    arrStat.Insert(row);
    partialErr = true;
}

void CtPhyCp::addStatusRow(int status, const std::string& section)
{
    addFailureRow(status, section);
    partialErr = true;
}

int CtPhyCp::process(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "CtPhyCp::process Entering");
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    if (cmd && cmd->getAttributeList())
        pTknAll = KeyValueAdapter(cmd->getAttributeList()).count(TOKEN_ALL) > 0;
    int status = 0;
    if (command && command->getTokenId() == TOKEN_SHOW)
        status = handleShowCommand(controller, command);
    else if (command && command->getTokenId() == TOKEN_SET)
        status = handleSetCommand(controller, command);
    handleOutput(status, "");
    DEBUG_LOG(3, "CtPhyCp::process Exiting status:%d", status);
    return status;
}

int CtPhyCp::handleShowCommand(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "CtPhyCp::handleShowCommand Entering");
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    CtrlDataManager* dm = ctrlDataManagerOf(controller);
    bool typeGiven = false;
    const unsigned char phyType = phyTypeOf(command, &typeGiven);
    if (phyType == kPhyTypeInvalid)
        return handleOutput(-1, cliMessageText(CLI_INVALID_PHY_TYPE));
    if (!dm || !cmd || !cmd->getAttributeList())
        return handleOutput(-1, "");
    KeyValueAdapter kva(cmd->getAttributeList());

    int status = 0;
    bool shown = false;
    for (const PhyShowSection& s : kShowSections) {
        if (phyType != s.phyType && phyType != kPhyTypeBoth)
            continue;
        bool supported = false;
        status = (dm->*s.supported)(&supported);
        if (status != 0 || !supported) {
            if (typeGiven) {
                status = -1;
                addNotSupportedRow(s.section);
            }
            continue;
        }
        for (const PhyTableReader* r : {&s.info, &s.counters}) {
            if (r->countersOnly && !pTknAll)
                continue;
            KeyValueAdapter copy(kva);
            json::Array rows;
            json::Array failures;
            status = (dm->*r->read)(copy, rows, failures);
            if (!failures.Empty()) {
                objObj[r->failureKey] = failures;
                partialErr = true;
                shown = true;
            }
            if (!rows.Empty()) {
                objObj[r->rowsKey] = rows;
                shown = true;
            }
            if (status != 0 && rows.Empty() && failures.Empty())
                addStatusRow(status, r->section);
            // A lane table with a clean read lets the status rows print.
            if (s.phyType == kPhyTypePcie && !r->countersOnly && status == 0 &&
                (!rows.Empty() || !failures.Empty()))
                SplFlag = true;
        }
    }
    if (shown)
        objObj["Legacy Message"] = json::String(getLegends());
    DEBUG_LOG(3, "CtPhyCp::handleShowCommand Exiting status:%d partialErr:%d", status, partialErr);
    return partialErr ? -1 : status;
}

void registerCtPhyCp() { registerCtrlCp<CtPhyCp>(); }
