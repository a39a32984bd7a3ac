// The phy set command: phy and lane state first (SAS, then PCIe), then the
// SAS and PCIe maximum link speeds. Changed rows go to "Response Data",
// every failure row to "Detailed Status" in the order it arose.
#include "cli/CpMgmt/CmdPro/Phy/CtPhyCp.h"

#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

typedef int (CtrlDataManager::*PhyChange)(KeyValueAdapter&, json::Array&, json::Array&);
typedef int (CtrlDataManager::*CapabilityQuery)(bool*);

// One step of the set command.
struct PhySetStep {
    U16 token;                 // the attribute that asks for the step
    unsigned char phyType;     // the kind a state step serves; 2 for speeds
    bool stateStep;
    CapabilityQuery supported;
    PhyChange change;
    const char* unsupportedSection;  // the "Not supported" row's section
    const char* key;                 // table and section of the step's rows
};

const PhySetStep kSetSteps[] = {
    {TOKEN_STATE, CtPhyCp::kPhyTypeSas, true, &CtrlDataManager::isSASConfigSupported,
     &CtrlDataManager::setSASPhyState, "SAS Phy Information", "Change SAS Phy state"},
    {TOKEN_STATE, CtPhyCp::kPhyTypePcie, true, &CtrlDataManager::isPCIeConfigSupported,
     &CtrlDataManager::setPCIePhyState, "PCIe Lane Information", "Change PCIe Phy state"},
    {TOKEN_PHY_LINK_SPEED, CtPhyCp::kPhyTypeBoth, false, &CtrlDataManager::isSASLinkSpeedSetSupported,
     &CtrlDataManager::setSASPhyLinkSpeed, "SAS Phy Linkspeed", "SAS Phy Linkspeed"},
    {TOKEN_PCI_LANE_SPEED, CtPhyCp::kPhyTypeBoth, false, &CtrlDataManager::isPCIeLinkSpeedSetSupported,
     &CtrlDataManager::setPCIePhyLaneSpeed, "PCIe Linkspeed", "PCIe Linkspeed"},
};

} // namespace

int CtPhyCp::handleSetCommand(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "CtPhyCp::handleSetCommand Entering");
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
    for (const PhySetStep& s : kSetSteps) {
        if (kva.count(s.token) == 0)
            continue;
        if (s.stateStep && phyType != s.phyType && phyType != kPhyTypeBoth)
            continue;
        bool supported = false;
        const int query = (dm->*s.supported)(&supported);
        if (query != 0 || !supported) {
            // A kind the controller lacks is skipped quietly when the state
            // change did not name it; a speed step always says so.
            if (s.stateStep && !typeGiven)
                continue;
            status = -1;
            addNotSupportedRow(s.unsupportedSection);
            continue;
        }
        KeyValueAdapter copy(kva);
        json::Array rows;
        json::Array failures;
        status = (dm->*s.change)(copy, rows, failures);
        for (unsigned i = 0; i < failures.Size(); ++i)
            arrStat.Insert(failures[i]);
        if (!failures.Empty())
            partialErr = true;
        if (!rows.Empty())
            objObj[s.key] = rows;
        if (status != 0 && rows.Empty() && failures.Empty())
            addStatusRow(status, s.key);
    }
    DEBUG_LOG(3, "CtPhyCp::handleSetCommand Exiting status:%d partialErr:%d", status, partialErr);
    return partialErr ? -1 : status;
}
