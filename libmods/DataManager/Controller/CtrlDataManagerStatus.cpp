// CtrlDataManager controller rating: an ordered table of rules over one
// evaluation context. The critical rules all run; when one held, the
// evaluation ends there. Otherwise the attention rules run in order. Only
// a failed load of the controller information or properties fails the
// evaluation; every probe that fails just leaves its rule out.
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/ControllerShow/CtrlStatusModel.h"
#include "libmods/DataManager/ControllerShow/CtrlStatusRules.h"
#include "libmods/DataManager/RaidElem/PhysicalDevice.h"
#include "libmods/DataManager/RaidElem/VirtualDisk.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/Mpi3.h"

namespace {

// These texts reach the caller's reason list word for word. CtrlRating::add recognises repeats by
// address, so a rule should pass the named array, not a second literal with the same words.
const char kDdrErrors[] = "One or more uncorrectable errors are detected in the DDR memory";
const char kSafeMode[] = "The controller is running in safe mode";
const char kPreservedNoBoot[] =
    "The preserved cache is present, and the controller does not allow booting with the preserved cache";
const char kEPackErrors[] = "The energy pack has one or more errors";
const char kPreservedBoot[] =
    "The preserved cache is present, and the controller allows booting with the preserved cache";
const char kEPackWarnings[] = "The energy pack has one or more warnings";
const char kFormatCorrupt[] = "Drive media format is corrupted for one or more drives";
const char kBad[] = "One or more drives are in a bad state";
const char kOffline[] = "One or more drives are in an offline state";
const char kFailed[] = "One or more drives are in a failed state";
const char kUnsupported[] = "One or more unsupported drives are present";
// "a unusable" as the controller tools have always written it; the
// recovery rule's text below reads "an unusable".
const char kUnusable[] = "One or more drives are in a unusable state";
const char kNotLocked[] =
    "One or more drives were not locked because security key is not available. Drive media remains accessible.";
const char kVdNotOptimal[] = "One or more virtual drives are not in an optimal state";
const char kEnclosure[] = "One or more enclosures are in a fault or needs attention state";
const char kForeign[] = "One or more drives are in a foreign state";
const char kReboot[] = "A system reboot is required";
const char kShutdown[] = "A system shutdown is required";
const char kRekey[] = "The security key change (alias re-key) is pending";
const char kPcieDisabled[] = "The controller supports NVMe drives but the PCIe interface is disabled";
const char kSecondaryImage[] = "The controller is running a secondary firmware image";
const char kSecureDebug[] = "The controller has booted in a secure debug mode";
// A separate array from kUnusable, so both reasons can appear in one list: that one comes from the
// drive's status text, this one from the recovery query.
const char kRecovery[] = "One or more drives are in an unusable state";

// The controller properties byte and bit of allowBootWithPreservedCache.
constexpr size_t kPreservedCacheByte = 13;
// Selects one bit within the byte: 0x52 & 0x40 is nonzero and reads as set, 0x12 & 0x40 is 0 and
// reads as clear.
constexpr U8 kPreservedCacheBit = 0x40;

// What the rules read and share.
struct StatusContext {
    // Both references point at objects of the running getControllerStatus call, so a context must
    // not outlive it. Rules report solely through r and have no return value.
    CtrlDataManager& dm;
    CtrlRating& r;
    // The status taken last (properties load, then the energy-pack read).
    int lastStatus = 0;
};

const U8* bytesOf(const void* rec)
{
    return static_cast<const U8*>(rec);
}

// The presence bit counts only when the firmware also reports it. Without that second test an
// unreported bit would be taken as an answer.
bool energyPackPresent(CtrlDataManager& dm)
{
    return dm.m_zrStaticCtrlInfo_->hwPresent.energyPack() && dm.m_zrPopulatedStaticCtrlInfo_->hwPresent.energyPack();
}

// Reduces the masked bit to 0 or 1, because the rules compare the result with those values and the
// raw mask would give 0x40.
U8 preservedCacheValue(CtrlDataManager& dm)
{
    return (bytesOf(dm.m_zrCtrlProperties_.get())[kPreservedCacheByte] & kPreservedCacheBit) ? 1 : 0;
}

// Reads the same bit from the populated copy, where it tells whether the firmware reports the
// setting at all. Both preserved-cache rules require 1 here, so an unreported setting triggers
// neither of them.
U8 preservedCachePopulated(CtrlDataManager& dm)
{
    return (bytesOf(dm.m_zrPopualtedCtrlProperties_.get())[kPreservedCacheByte] & kPreservedCacheBit) ? 1 : 0;
}

// ---- critical rules ----

void ruleDdrErrors(StatusContext& c)
{
    const U16 n = c.dm.m_zrDynamicCtrlInfo_->memUnCorrectableErrorCount;
    DEBUG_LOG(3, "CtrlDataManager::getControllerStatus - memUnCorrectableErrorCount:%u", n);
    // A single error is enough for the critical rating; the count goes to the log and not into the
    // reason text.
    if (n != 0)
        c.r.add(kDdrErrors, CTRL_RATING_CRITICAL);
}

void ruleSafeMode(StatusContext& c)
{
    const U32 safe = c.dm.m_zrDynamicCtrlInfo_->adapterStatus.safeModeBoot();
    DEBUG_LOG(3, "CtrlDataManager::getControllerStatus - safeModeBoot:%u", safe);
    if (safe)
        c.r.add(kSafeMode, CTRL_RATING_CRITICAL);
}

void rulePreservedNoBoot(StatusContext& c)
{
    // Needs three things together: cache is preserved, the boot setting is reported, and it is
    // off. Dropping the middle test would make an unreported setting look like a refusal to boot.
    if (c.dm.m_zrDynamicCtrlInfo_->adapterStatus.isCachePreserved() && preservedCachePopulated(c.dm) == 1 &&
        preservedCacheValue(c.dm) == 0)
        c.r.add(kPreservedNoBoot, CTRL_RATING_CRITICAL);
}

void ruleEPackErrors(StatusContext& c)
{
    if (!energyPackPresent(c.dm))
        return;
    // The status is kept in the context because ruleEPackWarnings judges the same read without
    // issuing another. Without an energy pack the function has already returned and lastStatus
    // stays as it was.
    c.lastStatus = c.dm.getEPackStatus();
    DEBUG_LOG(3, "CtrlDataManager::getControllerStatus - getEPackStatus:0x%X", static_cast<U32>(c.lastStatus));
    if (c.lastStatus != 0 || !c.dm.ePackStatus)
        return;
    const ZR8_ENERGY_PACK_STATUS* st = c.dm.ePackStatus.get();
    DEBUG_LOG(3, "CtrlDataManager::getControllerStatus - fwStatus:0x%X errorMask:0x%X",
              st->fwStatus, st->fwStatusErrorMask);
    // The firmware supplies the mask that says which status bits are errors. A status of 0x05 with
    // mask 0x04 gives 0x04 and raises the reason; with mask 0x02 it gives 0 and does not.
    if (st->fwStatus & st->fwStatusErrorMask)
        c.r.add(kEPackErrors, CTRL_RATING_CRITICAL);
}

// ---- attention rules ----

void rulePreservedBoot(StatusContext& c)
{
    // Differs from rulePreservedNoBoot only in the value of the setting, so the two can never both
    // hold for the same data.
    if (c.dm.m_zrDynamicCtrlInfo_->adapterStatus.isCachePreserved() && preservedCachePopulated(c.dm) == 1 &&
        preservedCacheValue(c.dm) == 1)
        c.r.add(kPreservedBoot, CTRL_RATING_ATTENTION);
}

// The energy-pack status of the critical rule, when that read (or, when it
// did not run, the properties load) succeeded.
void ruleEPackWarnings(StatusContext& c)
{
    if (c.lastStatus != 0 || !c.dm.ePackStatus)
        return;
    const ZR8_ENERGY_PACK_STATUS* st = c.dm.ePackStatus.get();
    DEBUG_LOG(3, "CtrlDataManager::getControllerStatus - warningMask:0x%X", st->fwStatusWarningMask);
    if (st->fwStatus & st->fwStatusWarningMask)
        c.r.add(kEPackWarnings, CTRL_RATING_ATTENTION);
}

// Refreshes the element model, then rates its drives and virtual drives
// (both skipped when the refresh fails).
void ruleElements(StatusContext& c)
{
    // The lists are filled by the refresh and are handed on only after it succeeded. The refresh
    // also has a lasting effect: ruleForeign and ruleRecovery later read the drive list from the
    // same configuration data.
    CtrlStatusLists lists;
    const int status = refreshCtrlStatusLists(c.dm.getController(), &lists);
    DEBUG_LOG(3, "CtrlDataManager::getControllerStatus - configuration refresh:0x%X", static_cast<U32>(status));
    if (status != 0)
        return;
    rateDrives(lists.pds, c.r);
    rateVirtualDrives(lists.vds, c.r);
}

void ruleEnclosures(StatusContext& c)
{
    std::vector<CtrlEnclosureState> encls;
    const int status = readCtrlStatusEnclosures(c.dm.getController(), &encls);
    DEBUG_LOG(3, "CtrlDataManager::getControllerStatus - enclosures:%u status:0x%X",
              static_cast<U32>(encls.size()), static_cast<U32>(status));
    // A failed read adds no reason, so it looks the same in the result as enclosures without a
    // fault; the log line above is where the difference shows.
    if (status == 0)
        rateEnclosures(encls, c.r);
}

// The drive list as the configuration data manager still holds it (also
// after a failed refresh).
void ruleForeign(StatusContext& c)
{
    rateForeignDrives(ctrlStatusDriveList(c.dm.getController()), c.r);
}

// Takes its bit from the dynamic information loaded at the start of the evaluation, as the
// shutdown and re-key rules do, so these three issue no controller request of their own.
void ruleReboot(StatusContext& c)
{
    const U32 v = c.dm.m_zrDynamicCtrlInfo_->adapterStatus.systemRebootRequired();
    DEBUG_LOG(3, "CtrlDataManager::getControllerStatus - systemRebootRequired:%u", v);
    if (v)
        c.r.add(kReboot, CTRL_RATING_ATTENTION);
}

void ruleShutdown(StatusContext& c)
{
    const U32 v = c.dm.m_zrDynamicCtrlInfo_->adapterStatus.systemShutdownRequired();
    DEBUG_LOG(3, "CtrlDataManager::getControllerStatus - systemShutdownRequired:%u", v);
    if (v)
        c.r.add(kShutdown, CTRL_RATING_ATTENTION);
}

void ruleRekey(StatusContext& c)
{
    const U32 v = c.dm.m_zrDynamicCtrlInfo_->adapterStatus.lockKeyRekeyPending();
    DEBUG_LOG(3, "CtrlDataManager::getControllerStatus - lockKeyRekeyPending:%u", v);
    if (v)
        c.r.add(kRekey, CTRL_RATING_ATTENTION);
}

void ruleIocFacts(StatusContext& c)
{
    // The buffers start zeroed, so request fields that are not set go out as 0 and the log line
    // below reads defined bytes even if the call fails.
    U8 request[sizeof(MPI3_IOC_FACTS_REQUEST)] = {};
    U8 reply[16] = {};
    U8 data[sizeof(MPI3_IOC_FACTS_DATA)] = {};
    // Byte 3 of an MPI request header holds the function code, which must match the function
    // passed to the call below.
    request[3] = MPI3_FUNCTION_IOC_FACTS;
    const int status = ZorLIBFacade::getInstance()->issueMPIMessagePassthru(
        c.dm.getQuellonCtrlId(), request, reply, MPI3_FUNCTION_IOC_FACTS, 2, data, sizeof data);
    MPI3_IOC_FACTS_DATA facts;
    // Copying into a typed object avoids reading the structure through a byte array that may not
    // be aligned for it.
    std::memcpy(&facts, data, sizeof facts);
    const U32 nvme = c.dm.m_zrStaticCtrlInfo_->pdSupport.ctrlSupportsNVMe();
    DEBUG_LOG(3, "CtrlDataManager::getControllerStatus - IOC facts:0x%X NVMe:%u IOCExceptions:0x%X",
              static_cast<U32>(status), nvme, facts.IOCExceptions);
    if (status != 0)
        return;
    // A disabled PCIe interface matters only on a controller that supports NVMe drives, hence the
    // extra condition. The secondary image test below has none.
    if (nvme && (facts.IOCExceptions & MPI3_IOCFACTS_EXCEPT_PCIE_DISABLED))
        c.r.add(kPcieDisabled, CTRL_RATING_ATTENTION);
    if (facts.IOCExceptions & MPI3_IOCFACTS_EXCEPT_SECONDARY_IMAGE)
        c.r.add(kSecondaryImage, CTRL_RATING_ATTENTION);
}

void ruleSecureDebug(StatusContext& c)
{
    U8* page = nullptr;
    const int status = c.dm.getManufacturingPage(8, MPI3_CONFIG_ACTION_READ_CURRENT, MPI3_CONFIG_PAGETYPE_IO_UNIT,
                                                 &page, 0);
    // The order of the tests matters: the page is read only after the call succeeded and delivered
    // a buffer. SBMode is located by its offset in the page structure, since the page arrives as
    // raw bytes.
    if (status == 0 && page && (page[offsetof(MPI3_IO_UNIT_PAGE8, SBMode)] & MPI3_IOUNIT8_SBMODE_SECURE_DEBUG))
        c.r.add(kSecureDebug, CTRL_RATING_ATTENTION);
    // The buffer belongs to this function after the call. Deleting it outside the condition covers
    // every outcome, and deleting a null pointer does nothing.
    delete[] page;
}

void ruleRecovery(StatusContext& c)
{
    const ArrayList<PhysicalDevice*>* pds = ctrlStatusDriveList(c.dm.getController());
    if (!pds)
        return;
    bool supported = false;
    // A failed capability query and a plain "no" both end the rule, so the drives are asked only
    // when recovery is known to be supported.
    if (c.dm.isNVMeRecoverySupported(&supported) != 0 || !supported)
        return;
    rateRecoveryDrives(pds, c.r);
}

using Rule = void (*)(StatusContext&);
// Order here is the order of the reasons in the caller's list. ruleEPackErrors also has to stay in
// this first table, because it takes the status that ruleEPackWarnings depends on.
const Rule kCriticalRules[] = {ruleDdrErrors, ruleSafeMode, rulePreservedNoBoot, ruleEPackErrors};
// ruleElements must stay ahead of ruleForeign and ruleRecovery: its refresh updates the drive list
// that both of them read. Moved behind them, they would rate the drives as they stood before this
// evaluation.
const Rule kAttentionRules[] = {rulePreservedBoot, ruleEPackWarnings, ruleElements, ruleEnclosures,
                                ruleForeign,       ruleReboot,        ruleShutdown, ruleRekey,
                                ruleIocFacts,      ruleSecureDebug,   ruleRecovery};

} // namespace

// Returns fixed strings that the caller must not free. A value outside the three ratings gives a
// null pointer, so test the result before printing it.
const char* ctrlRatingText(U8 rating)
{
    switch (rating) {
    case CTRL_RATING_CRITICAL:
        return "Critical";
    case CTRL_RATING_ATTENTION:
        return "Need Attention";
    case CTRL_RATING_OPTIMAL:
        return "Optimal";
    default:
        return nullptr;
    }
}

// Lower numbers are worse, so the rating can only move down and a later, milder reason never
// improves it. This happens before the repeat check, so a text already listed can still worsen the
// rating.
void CtrlRating::add(const char* text, U8 level)
{
    if (level < rating)
        rating = level;
    // Compares addresses, not characters, which is enough as long as each reason is one named
    // array. A repeated text leaves the caller's list unchanged.
    for (const char* t : added)
        if (t == text)
            return;
    added.push_back(text);
    // The caller may want the rating alone and pass no list; the text is still remembered in
    // added.
    if (reasons)
        reasons->add(std::string(text));
}

namespace {

// A drive's answers to the drive rule's queries, with their defaults.
struct DriveFacts {
    // The defaults are the harmless answers, so a query that leaves its output unwritten raises no
    // reason. That is why this one starts as true and the others as false.
    bool supported = true;
    bool formatCorrupt = false;
    bool locked = false;
    bool bandNotLocked = false;
    std::string lun;
};

} // namespace

void rateDrives(const ArrayList<PhysicalDevice*>* pds, CtrlRating& r)
{
    if (!pds)
        return;
    // Every test runs on every drive, so that a drive meeting a condition
    // already listed still reports its others; each text goes in once and
    // in this order whatever the drive order.
    struct Test {
        const char* text;
        bool (*holds)(const DriveFacts&);
    };
    static const Test kTests[] = {
        {kFormatCorrupt, [](const DriveFacts& f) { return f.formatCorrupt; }},
        {kBad, [](const DriveFacts& f) { return f.lun == "Bad"; }},
        {kOffline, [](const DriveFacts& f) { return f.lun == "Offline"; }},
        {kFailed, [](const DriveFacts& f) { return f.lun == "Failed"; }},
        {kUnsupported, [](const DriveFacts& f) { return !f.supported; }},
        {kUnusable, [](const DriveFacts& f) { return f.lun == "Unusable"; }},
        {kNotLocked, [](const DriveFacts& f) { return f.locked && f.bandNotLocked; }},
    };
    // One flag per row of kTests collects the findings of all drives, and the reasons are added
    // only after the loop. If the first drive is "Failed" and the second has a corrupt format, the
    // format text still comes first, as in the table.
    bool hit[sizeof kTests / sizeof kTests[0]] = {};
    for (U16 i = 0; i < pds->getCount(); ++i) {
        PhysicalDevice* pd = pds->get(i);
        if (!pd)
            continue;
        DriveFacts f;
        pd->isDriveSupported(&f.supported);
        pd->getDriveFormatCorruptStatus(&f.formatCorrupt);
        pd->isLocked(&f.locked);
        pd->isDatabandNotLocked(&f.bandNotLocked);
        U8 code = 0;
        // A drive whose status text cannot be read is left out completely, including its format,
        // support and lock answers gathered just above.
        if (pd->getShortLUNStatus(&f.lun, &code) != 0)
            continue;
        for (size_t t = 0; t < sizeof kTests / sizeof kTests[0]; ++t)
            if (kTests[t].holds(f))
                hit[t] = true;
    }
    for (size_t t = 0; t < sizeof kTests / sizeof kTests[0]; ++t)
        if (hit[t])
            r.add(kTests[t].text, CTRL_RATING_ATTENTION);
}

// Stops at the first virtual drive that meets the condition, since one text covers them all. Null
// entries are skipped, and an empty or null list adds nothing.
void rateVirtualDrives(const ArrayList<VirtualDisk*>* vds, CtrlRating& r)
{
    if (!vds)
        return;
    for (U16 i = 0; i < vds->getCount(); ++i) {
        VirtualDisk* vd = vds->get(i);
        if (!vd)
            continue;
        // Starts at a value other than 3, so a drive whose state is not delivered counts as not
        // optimal. This is the opposite of the harmless defaults in DriveFacts.
        U8 state = 0;
        vd->getState(&state);
        if (state != 3) {
            r.add(kVdNotOptimal, CTRL_RATING_ATTENTION);
            return;
        }
    }
}

// The fault flag is consulted only for state 0. States 2 and 3 raise the reason by themselves,
// while state 1 raises none whatever the flag says.
void rateEnclosures(const std::vector<CtrlEnclosureState>& encls, CtrlRating& r)
{
    for (const CtrlEnclosureState& e : encls)
        if ((e.enclState == 0 && e.isFault != 0) || e.enclState == 3 || e.enclState == 2) {
            r.add(kEnclosure, CTRL_RATING_ATTENTION);
            return;
        }
}

void rateForeignDrives(const ArrayList<PhysicalDevice*>* pds, CtrlRating& r)
{
    if (!pds)
        return;
    for (U16 i = 0; i < pds->getCount(); ++i) {
        PhysicalDevice* pd = pds->get(i);
        bool foreign = false;
        // The condition is evaluated left to right: a null entry is never dereferenced, and the
        // flag counts only if the query returned 0.
        if (pd && pd->doesPdContainFrnCfg(&foreign) == 0 && foreign) {
            r.add(kForeign, CTRL_RATING_ATTENTION);
            return;
        }
    }
}

// Same pattern as rateForeignDrives with the recovery query. It does not check whether the
// controller supports recovery; ruleRecovery does that before calling.
void rateRecoveryDrives(const ArrayList<PhysicalDevice*>* pds, CtrlRating& r)
{
    if (!pds)
        return;
    for (U16 i = 0; i < pds->getCount(); ++i) {
        PhysicalDevice* pd = pds->get(i);
        bool required = false;
        if (pd && pd->isDriveRecoverRequired(&required) == 0 && required) {
            r.add(kRecovery, CTRL_RATING_ATTENTION);
            return;
        }
    }
}

// Loads the data, runs the critical rules and then, if none held, the attention rules. A return of
// 0 means the rating was formed, even if single probes failed. On a load failure neither the
// rating nor the reason list is touched.
int CtrlDataManager::getControllerStatus(U8* ctrlStatus, ArrayList<std::string>* statusReason)
{
    DEBUG_LOG(3, "CtrlDataManager::getControllerStatus Entering");
    // Both loads must succeed before any rule runs, because the rules dereference the controller
    // information and properties without null checks.
    int status = getZrCtrlInfo(false);
    if (status == 0)
        status = getZrCtrlProp();
    if (status != 0) {
        DEBUG_LOG(3, "CtrlDataManager::getControllerStatus Exiting load status:0x%X", static_cast<U32>(status));
        return status;
    }
    CtrlRating r(statusReason);
    StatusContext c{*this, r};
    for (Rule rule : kCriticalRules)
        rule(c);
    // Tested after the whole first table, so several critical reasons can be listed together.
    // Returning here also spares the controller the refresh, enclosure, IOC facts and page reads
    // of the second table.
    if (r.rating == CTRL_RATING_CRITICAL) {
        DEBUG_LOG(3, "CtrlDataManager::getControllerStatus Exiting rating:%u", r.rating);
        if (ctrlStatus)
            *ctrlStatus = r.rating;
        return 0;
    }
    for (Rule rule : kAttentionRules)
        rule(c);
    DEBUG_LOG(3, "CtrlDataManager::getControllerStatus Exiting rating:%u", r.rating);
    if (ctrlStatus)
        *ctrlStatus = r.rating;
    return 0;
}
