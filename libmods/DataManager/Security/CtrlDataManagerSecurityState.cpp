// CtrlDataManager security state: the slots of the KEK/HMAC key store and
// the debug state with its authorization methods and hardware debug ports.
// Nothing is cached; every report reads the controller anew.
#include <cstring>
#include <string>

#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

// Authorization methods by bit of dbgMethod, in report order.
const char* const kDebugMethods[] = {
    "Disabled",
    "Configurable secure",
    "Secure debug",
    "Node-locked debug authorization",
    "SPDM encrypted session",
    "Token based debug",
};

// Hardware debug ports by bit of hwDebugPort, in report order.
const char* const kDebugPorts[] = {
    "MDIO Port",
    "SRK JTAG Port",
    "Manufacturing JTAG Port",
    "Serial Debug Port",
    "I2C Slave Port",
    "PCIe Diagnostic Port",
    "MDIO Data Path",
    "CoreSight JTAG Port",
    "CoreSight Device",
    "Non-secure invasive debug",
    "Non-secure non-invasive debug",
    "Secure invasive debug",
    "Secure non-invasive debug",
    "Global TestMux",
    "Global PTRACE Buffer Read",
};

// Reports the controller's key-slot counts and its debug state as JSON entries. Both report
// methods have the library fill records held by OwnedRecord and, on a nonzero status, return it
// with the caller's object unchanged. The debug report works on pairs of records of the same type:
// one holds the values, the other marks by nonzero fields which values are populated, and only
// those are written. The two name tables are indexed by bit position, so reordering an entry
// changes the meaning of every report.
const char* enabledText(U32 bit)
{
    return bit ? "Enabled" : "Disabled";
}

const char* yesNo(U32 bit)
{
    return bit ? "Yes" : "No";
}

} // namespace

// Joins the names of the set bits from the lowest up: 0x0006 gives "Configurable secure, Secure
// debug". Bits above the table are ignored, so 0 and 0x0040 both give "Unknown".
std::string CtrlDataManager::debugMethodText(U16 dbgMethod)
{
    std::string text;
    for (unsigned bit = 0; bit < sizeof kDebugMethods / sizeof kDebugMethods[0]; ++bit) {
        if (!(dbgMethod & (1u << bit)))
            continue;
        if (!text.empty())
            text += ", ";
        text += kDebugMethods[bit];
    }
    return text.empty() ? "Unknown" : text;
}

int CtrlDataManager::getKekHmacDetails(json::Object& objKekHmac)
{
    DEBUG_LOG(3, "CtrlDataManager::getKekHmacDetails Entering");
    OwnedRecord<ZR8_KEK_HMAC_KEY_INFO> info;
    // The call takes the address of p, while the counts are read back through info; the library
    // has to fill the record it was given.
    ZR8_KEK_HMAC_KEY_INFO* p = info.create();
    const int status = static_cast<int>(
        ZorLIBFacade::getInstance()->getCtrlKekHmacKeyInformation(static_cast<U32>(getQuellonCtrlId()), &p));
    if (status == 0) {
        objKekHmac["Total Number of Key Slots"] = json::Number(static_cast<int64_t>(info->slotCount));
        objKekHmac["Number of Key Slots Used"] = json::Number(static_cast<int64_t>(info->usedSlotCount));
    }
    DEBUG_LOG(3, "CtrlDataManager::getKekHmacDetails Exiting status:0x%X", static_cast<U32>(status));
    return status;
}

int CtrlDataManager::getDebugPortStateDetails(json::Object& objdebugInfo)
{
    DEBUG_LOG(3, "CtrlDataManager::getDebugPortStateDetails Entering");
    OwnedRecord<ZR8_DEBUG_STATE_INFO> state, statePop;
    OwnedRecord<ZR8_HW_DEBUG_PORT_INFO> port, portPop;
    ZR8_DEBUG_STATE_INFO* s = state.create();
    ZR8_DEBUG_STATE_INFO* sp = statePop.create();
    ZR8_HW_DEBUG_PORT_INFO* p = port.create();
    ZR8_HW_DEBUG_PORT_INFO* pp = portPop.create();
    const int status = static_cast<int>(ZorLIBFacade::getInstance()->getCtrlDebugPortInformation(
        static_cast<U32>(getQuellonCtrlId()), &s, &p, &sp, &pp));
    if (status != 0) {
        DEBUG_LOG(3, "CtrlDataManager::getDebugPortStateDetails Exiting status:0x%X", static_cast<U32>(status));
        return status;
    }
    const U32 ports = p->hwDebugPort.flags.raw;
    const U32 portsPop = pp->hwDebugPort.flags.raw;
    // Any set bit in ports makes the overall status "Enabled", even one that portsPop does not
    // mark or that kDebugPorts has no name for.
    if (portsPop != 0)
        objdebugInfo["Debug Status"] = json::String(enabledText(ports != 0));
    // From here sp decides whether an entry appears and s supplies its value: a populated flag
    // that is clear reads "No", an unpopulated one is left out.
    if (sp->debugState.dbgEnabledSinceLastReset())
        objdebugInfo["Debug enabled since last reset"] = json::String(yesNo(s->debugState.dbgEnabledSinceLastReset()));
    if (sp->debugState.dbgEnabledDeviceLifeTime())
        objdebugInfo["Debug enabled in this device lifetime"] =
            json::String(yesNo(s->debugState.dbgEnabledDeviceLifeTime()));
    // A populated method field whose value is 0 is still reported, as "Unknown".
    if (sp->dbgMethod != 0)
        objdebugInfo["Debug authorization method"] = json::String(debugMethodText(s->dbgMethod));
    json::Object portStates;
    bool any = false;
    // With portsPop 0x5 and ports 0x4, "MDIO Port" reads "Disabled", "Manufacturing JTAG Port"
    // reads "Enabled" and the SRK port between them is omitted.
    for (unsigned bit = 0; bit < sizeof kDebugPorts / sizeof kDebugPorts[0]; ++bit) {
        if (!(portsPop & (1u << bit)))
            continue;
        portStates[kDebugPorts[bit]] = json::String(enabledText(ports & (1u << bit)));
        any = true;
    }
    // Without a populated port that has a name, the key is left out rather than written with an
    // empty object.
    if (any)
        objdebugInfo["Hardware Debug Port States"] = portStates;
    DEBUG_LOG(3, "CtrlDataManager::getDebugPortStateDetails Exiting status:0");
    return 0;
}
