// The 28 sections of the controller "show all" report, in output order:
// identity, versions, bus, status, supported operations, hardware, limits,
// properties, capabilities, the optional cache, schedule and security
// sections, then the foreign configuration, drive groups, virtual drives,
// missing drives, progress, drives, enclosures, energy pack and functions,
// which the data managers write straight into the response data.
#include "cli/CpMgmt/CmdPro/Controller/SwCtAlSections.h"

#include "cli/CpMgmt/CmdPro/Configuration/ForeignCp.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

// ---- calls ----

int basics(SwCtAlRun& r, json::Object& o, json::Object&) { return r.ctrlDataMgr->getBasics(o); }
// The unnamed parameters are there because the table's call pointer has one signature for every
// section: the run plus two objects. A wrapper fills what its section needs and hands the data
// manager's status back unchanged, so the code that walks the table sees the raw status.
int version(SwCtAlRun& r, json::Object& o, json::Object&) { return r.ctrlDataMgr->getVersion(o); }
// Section 3 is the one row that names a second member, so both objects count here: the first is
// filed under "HostInterface", the second under "DeviceInterface". Swapping the arguments would
// swap the two blocks of the report without any compile error.
int bus(SwCtAlRun& r, json::Object& host, json::Object& device) { return r.ctrlDataMgr->readCtrlBus(host, device); }
int status(SwCtAlRun& r, json::Object& o, json::Object&) { return r.ctrlDataMgr->getShowStatus(o); }
int adapterOps(SwCtAlRun& r, json::Object& o, json::Object&) { return r.ctrlDataMgr->getShowSupportedAdpOperations(o); }
// Row 6 files this object only after success, and its failure text comes from a numbered catalogue
// message instead of a status text.
int ekms(SwCtAlRun& r, json::Object& o, json::Object&) { return r.ctrlDataMgr->getSecureEKMSDetails(o); }
int driveOps(SwCtAlRun& r, json::Object& o, json::Object&) { return r.ctrlDataMgr->getShowSupportedPDOperations(o); }
int vdOps(SwCtAlRun& r, json::Object& o, json::Object&) { return r.ctrlDataMgr->getShowSupportedVDOperations(o); }
int hwConfig(SwCtAlRun& r, json::Object& o, json::Object&) { return r.ctrlDataMgr->getShowHwConfig(o); }
int maxConfig(SwCtAlRun& r, json::Object& o, json::Object&) { return r.ctrlDataMgr->getShowMaxConfig(o); }
int properties(SwCtAlRun& r, json::Object& o, json::Object&) { return r.ctrlDataMgr->getShowProperties(o); }
int capabilities(SwCtAlRun& r, json::Object& o, json::Object&) { return r.ctrlDataMgr->getShowCapabilities(o); }
// Runs only after nvCacheSupported answered true. Row 13 is silent, so a failure here adds no row
// and does not fail the report, and the object is then not filed either.
int nvCache(SwCtAlRun& r, json::Object& o, json::Object&) { return r.ctrlDataMgr->getBadBlockCount(o); }
int schedule(SwCtAlRun& r, json::Object& o, json::Object&) { return r.ctrlDataMgr->getShowNextSchdTask(o); }
// The property keyword's showSecureBoot makes the same call with true as the last argument, so the
// two outputs are chosen separately.
int secureBoot(SwCtAlRun& r, json::Object& o, json::Object&) { return r.ctrlDataMgr->getSecureBootDetails(o, false); }
int kekHmac(SwCtAlRun& r, json::Object& o, json::Object&) { return r.ctrlDataMgr->getKekHmacDetails(o); }
int debugState(SwCtAlRun& r, json::Object& o, json::Object&) { return r.ctrlDataMgr->getDebugPortStateDetails(o); }
// The gate of row 18 is spdmSupported, so this query is reached only on a controller that reports
// that capability.
int platformSecurity(SwCtAlRun& r, json::Object& o, json::Object&)
{
    return r.ctrlDataMgr->getPlatformSecurityInfo(o, false);
}
// Needs r.foreign, which foreignShown sets just before; there is no null check here, so the call
// must not run unless its gate answered true. The last argument asks for the embedded form, as in
// the summary's stepForeign. The two objects stay empty because row 19 names no member.
int foreign(SwCtAlRun& r, json::Object&, json::Object&)
{
    return r.foreign->process_show(r.ctrl, *r.keyValues, true);
}
// From here to the energy pack the data managers get the shared response object itself. Their rows
// have a null member, so nothing is filed afterwards and the section names are chosen inside the
// data manager.
int driveGroups(SwCtAlRun& r, json::Object&, json::Object&) { return r.cfgDataMgr->getDGInfo(*r.responseData); }
int volumes(SwCtAlRun& r, json::Object&, json::Object&) { return r.volumeDataMgr->readBasicVolumeInfo(*r.responseData); }
int missingDrives(SwCtAlRun& r, json::Object&, json::Object&)
{
    return r.driveDataMgr->getMissingDrvTable(*r.responseData);
}
int volumeProgress(SwCtAlRun& r, json::Object&, json::Object&)
{
    return r.volumeDataMgr->readVolumeProgressInfo(*r.responseData);
}
int drives(SwCtAlRun& r, json::Object&, json::Object&) { return r.driveDataMgr->readBasicDriveInfo(*r.responseData); }
int driveProgress(SwCtAlRun& r, json::Object&, json::Object&)
{
    return r.driveDataMgr->readDriveProgInfo(*r.responseData);
}
int enclosures(SwCtAlRun& r, json::Object&, json::Object&) { return r.driveDataMgr->readBasicEnclInfo(*r.responseData); }
int energyPack(SwCtAlRun& r, json::Object&, json::Object&) { return r.ctrlDataMgr->getEPackStatusInfo(*r.responseData); }
// The function query takes the key values instead of an output object and collects its error rows
// in r.funcErr, apart from the section status rows. Row 28 is silent, so its failure leaves the
// report's result alone.
int functions(SwCtAlRun& r, json::Object&, json::Object&)
{
    return r.ctrlDataMgr->getCtrlFunctionInfo(*r.keyValues, 255, *r.funcErr, false);
}

// ---- when a section runs ----

// Runs when the query answered 0 and the capability is set.
bool nvCacheSupported(SwCtAlRun& r, int* st)
{
    // Starts as false so that a query that fails without writing the flag leaves the section out.
    bool supported = false;
    *st = r.ctrlDataMgr->isNVCacheInfoGetSupported(&supported);
    DEBUG_LOG(3, "SwCtAlCp::process - isNVCacheInfoGetSupported - retCode:%d isSupported:%d", *st, supported ? 1 : 0);
    // Both conditions count: a status of 5 with the flag set still leaves the section out, and the
    // 5 stays in *st for the caller.
    return *st == 0 && supported;
}
// Gate of section 14, "Scheduled Tasks", with the same double condition as nvCacheSupported: the
// schedule is read only when this query succeeded and reported patrol read as supported.
bool patrolReadSupported(SwCtAlRun& r, int* st)
{
    bool supported = false;
    *st = r.ctrlDataMgr->isPatrolReadSupported(&supported);
    DEBUG_LOG(3, "SwCtAlCp::process - isPatrolReadSupported - retCode:%d isSupported:%d", *st, supported ? 1 : 0);
    return *st == 0 && supported;
}
// The next four run when the capability is set; the query's status is
// the running status but is not looked at.
bool kekHmacSupported(SwCtAlRun& r, int* st)
{
    bool supported = false;
    *st = r.ctrlDataMgr->isKekHmacInfoSupported(&supported);
    // Only the flag decides. If the query answers 3 but has set the flag, the section runs; if the
    // flag is still false, the section is left out and 3 remains in *st.
    return supported;
}
bool debugStateSupported(SwCtAlRun& r, int* st)
{
    bool supported = false;
    *st = r.ctrlDataMgr->isDebugStateInfoSupported(&supported);
    return supported;
}
bool spdmSupported(SwCtAlRun& r, int* st)
{
    // This query reports through a U8 instead of a bool, so the flag is compared with 0 below and
    // any non-zero value counts as supported.
    U8 supported = 0;
    *st = r.ctrlDataMgr->isSPDMSupported(&supported);
    return supported != 0;
}
// The summary's stepEnergyPack also demands status 0 before it reads the energy pack; this gate
// goes by the presence flag alone, so the two commands can differ when the presence query fails.
bool energyPackPresent(SwCtAlRun& r, int* st)
{
    bool present = false;
    *st = r.ctrlDataMgr->isEnergyPackPresent(&present);
    return present;
}
// Without "NOFOREIGN", when the controller type has a foreign processor.
bool foreignShown(SwCtAlRun& r, int*)
{
    // Returns before a processor is made, so r.foreign keeps its initial null and the caller's
    // delete has nothing to do.
    if ((*r.keyValues)(TOKEN_NO_FOREIGN) > 0)
        return false;
    // The processor is kept in the run because the section's call needs it after the gate has
    // returned. Ownership passes to the caller with it. Ask this gate once per run: a second call
    // would overwrite the pointer and lose the first instance.
    r.foreign = ForeignCp::create(r.ctrlType);
    return r.foreign != nullptr;
}
// Leaves the status argument untouched, so the running status stays that of an earlier query or
// section.
bool multiFunction(SwCtAlRun& r, int*) { return r.ctrlDataMgr->isMultiFunctionSupported(); }

// Rows: number, member, second member, word, gate, call, fallback status
// text, fallback message, silent, added only after success.
const SwCtAlSection kSections[] = {
    {1, "Basics", nullptr, SwCtAlWord::None, nullptr, &basics, CLI_FAIL_GET_CTRL_INFO, 0, false, false},
    {2, "Version", nullptr, SwCtAlWord::None, nullptr, &version, CLI_FAIL_GET_VERSION_INFO, 0, false, false},
    {3, "HostInterface", "DeviceInterface", SwCtAlWord::None, nullptr, &bus, CLI_FAIL_GET_BUS_INFO, 0, false, false},
    {4, "Status", nullptr, SwCtAlWord::None, nullptr, &status, CLI_FAIL_GET_CTRL_STATUS_INFO, 0, false, false},
    {5, "Supported Controller operations", nullptr, SwCtAlWord::None, nullptr, &adapterOps, CLI_FAIL_GET_SUPPORTED_CTRL_OPERATIONS, 0, false, false},
    {6, "External Key Management", nullptr, SwCtAlWord::None, nullptr, &ekms, 0, CLI_MSG_EKMS_DETAILS_FAIL, false,
     true},
    {7, "Supported %s operations", nullptr, SwCtAlWord::Pd, nullptr, &driveOps, CLI_FAIL_GET_SUPPORTED_PD_OPERATIONS, 0, false, false},
    {8, "Supported %s operations", nullptr, SwCtAlWord::Vd, nullptr, &vdOps, CLI_FAIL_GET_SUPPORTED_VD_OPERATIONS, 0, false, false},
    {9, "HwCfg", nullptr, SwCtAlWord::None, nullptr, &hwConfig, CLI_FAIL_GET_HARDWARE_CONFIG, 0, false, false},
    {10, "Max. Supported Config", nullptr, SwCtAlWord::None, nullptr, &maxConfig, CLI_FAIL_GET_MAX_SUPPORTED_CONFIG_INFO, 0, false, false},
    {11, "Properties", nullptr, SwCtAlWord::None, nullptr, &properties, CLI_FAIL_GET_POLICY_INFO, 0, false, false},
    {12, "Capabilities", nullptr, SwCtAlWord::None, nullptr, &capabilities, CLI_FAIL_GET_CTRL_CAPABILITIES, 0, false, false},
    {13, "NVCache Information", nullptr, SwCtAlWord::None, &nvCacheSupported, &nvCache, 0, 0, true, true},
    {14, "Scheduled Tasks", nullptr, SwCtAlWord::None, &patrolReadSupported, &schedule, CLI_FAIL_GET_NEXT_SCHEDULED_TASK, 0, false, false},
    {15, "Secure Boot Details", nullptr, SwCtAlWord::None, nullptr, &secureBoot, CLI_FAIL_GET_SECURE_BOOT_DETAILS, 0, false, false},
    {16, "KEK and HMAC salt management Details", nullptr, SwCtAlWord::None, &kekHmacSupported, &kekHmac, CLI_FAIL_GET_KEK_HMAC_DETAILS, 0,
     false, false},
    {17, "Current Debug State settings", nullptr, SwCtAlWord::None, &debugStateSupported, &debugState, CLI_FAIL_GET_DEBUG_PORT_DETAILS, 0,
     false, false},
    {18, "Security Protocol Details", nullptr, SwCtAlWord::None, &spdmSupported, &platformSecurity, CLI_FAIL_GET_PLATFORM_SECURITY_DETAILS, 0, false,
     false},
    {19, nullptr, nullptr, SwCtAlWord::None, &foreignShown, &foreign, CLI_FRGN_EMBEDDED_FAILED, 0, false, false},
    {20, nullptr, nullptr, SwCtAlWord::None, nullptr, &driveGroups, CLI_FAIL_GET_DG_INFO, 0, false, false},
    {21, nullptr, nullptr, SwCtAlWord::None, nullptr, &volumes, CLI_FAIL_GET_VD_INFO, 0, false, false},
    {22, nullptr, nullptr, SwCtAlWord::None, nullptr, &missingDrives, CLI_FAIL_GET_MISSING_PHYSICAL_PD_INFO, 0, false, false},
    {23, nullptr, nullptr, SwCtAlWord::None, nullptr, &volumeProgress, CLI_FAIL_GET_VD_INFO, 0, false, false},
    {24, nullptr, nullptr, SwCtAlWord::None, nullptr, &drives, CLI_FAIL_GET_PHYSICAL_PD_INFO, 0, false, false},
    {25, nullptr, nullptr, SwCtAlWord::None, nullptr, &driveProgress, CLI_FAIL_GET_PHYSICAL_PD_INFO, 0, false, false},
    {26, nullptr, nullptr, SwCtAlWord::None, nullptr, &enclosures, CLI_FAIL_GET_ENCLOSURE_INFO, 0, false, false},
    {27, nullptr, nullptr, SwCtAlWord::None, &energyPackPresent, &energyPack, CLI_FAIL_GET_ENERGYPACK_INFO, 0, false, false},
    {28, nullptr, nullptr, SwCtAlWord::None, &multiFunction, &functions, 0, 0, true, false},
};
// Catches a row added or dropped without thought for the count. It checks neither the order nor
// the numbers in the first column, so keep those in step by hand.
static_assert(sizeof kSections / sizeof kSections[0] == 28, "the 28 sections of the report");

} // namespace

// The count is written without a check, so the pointer must not be null.
const SwCtAlSection* swCtAlSections(size_t* count)
{
    *count = sizeof kSections / sizeof kSections[0];
    // The table has static storage: the pointer stays valid for the whole run of the program, and
    // the caller must not free it.
    return kSections;
}
