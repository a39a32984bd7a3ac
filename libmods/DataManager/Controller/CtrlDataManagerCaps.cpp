// CtrlDataManager capability and limit queries on the cached controller
// information: the queries of the capability table, and the written-out
// ones that answer differently from its rule.
#include <limits>
#include <type_traits>

#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "wire/RecordField.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

// A value in the out-parameter's type: a bool is true for any non-zero
// value; a number too wide for the type is saturated (its low bits alone
// would name a smaller limit, 300 drives read as 44).
template <typename T>
T capValue(U32 v)
{
    if (std::is_same<T, bool>::value)
        return static_cast<T>(v != 0);
    // For an 8-bit type the top is 255, so 300 is answered as 255; for U32 the top is 0xFFFFFFFF
    // and nothing is cut.
    const U32 top = static_cast<U32>(std::numeric_limits<T>::max());
    return static_cast<T>(v > top ? top : v);
}

U32 fieldOf(const void* record, const CtrlCapField& f)
{
    // The table entry supplies the position, so the same entry reads either the value or its
    // populated mark, depending on the record passed in.
    return recordFieldGet(record, f.place.offset, f.place.bytes, f.place.bit, f.place.bits);
}

} // namespace

// Loads the information, picks the static or dynamic pair of records, and writes the value if the
// field's rule allows it. The body is visible only in this source file, so a new output type needs
// a use or an explicit instantiation here.
template <typename T>
int CtrlDataManager::answerCapability(const CtrlCapField& field, T* out, const char* name)
{
    DEBUG_LOG(3, "CtrlDataManager::%s Entering", name);
    // Has to come before the record pointers are taken below, and a failure returns without
    // reading them.
    const int status = getZrCtrlInfo(false);
    if (status != 0) {
        DEBUG_LOG(3, "CtrlDataManager::%s Exiting retCode:%d", name, status);
        return status;
    }
    const bool dynamic = field.record == CtrlCapRecord::Dynamic;
    const void* cur = dynamic ? static_cast<const void*>(m_zrDynamicCtrlInfo_.get())
                              : static_cast<const void*>(m_zrStaticCtrlInfo_.get());
    const void* pop = dynamic ? static_cast<const void*>(m_zrPopulatedDynamicCtrlInfo_.get())
                              : static_cast<const void*>(m_zrPopulatedStaticCtrlInfo_.get());
    // Unless the rule is Always, a field whose populated mark is 0 leaves *out as it was while the
    // status is still 0. Callers should therefore initialise their variable before the call.
    const bool write = field.when == CtrlCapWrite::Always || fieldOf(pop, field) != 0;
    const U32 value = fieldOf(cur, field);
    if (write && out)
        *out = capValue<T>(value);
    // An unwritten value is logged as 0; `written` tells it apart from a real 0.
    DEBUG_LOG(3, "CtrlDataManager::%s written:%d value:%u Exiting retCode:%d", name, write ? 1 : 0,
              write ? static_cast<unsigned>(value) : 0u, status);
    return status;
}

// Each table row becomes one method that hands its k_ entry to answerCapability, with the method's
// own name as the log text. OutT decides where a large number saturates; the last three columns
// are not used in this expansion.
#define QV_CTRL_CAPABILITY_DEF(Name, OutT, rec, field, when) \
    int CtrlDataManager::Name(OutT* value) { return answerCapability(ctrlcap::k_##Name, value, #Name); }
QV_CTRL_CAPABILITY_QUERIES(QV_CTRL_CAPABILITY_DEF)
#undef QV_CTRL_CAPABILITY_DEF

int CtrlDataManager::getMaxParallelFwDwlndDrives(U16* value)
{
    return answerCapability(ctrlcap::k_getMaxParallelFwDwlndDrives, value, "getMaxParallelFwDwlndDrives");
}

int CtrlDataManager::getMaxReplicateIOPDs(U16* value)
{
    return answerCapability(ctrlcap::k_getMaxReplicateIOPDs, value, "getMaxReplicateIOPDs");
}

int CtrlDataManager::doesCtrlSupportUnmap(bool* isUnmapSupported, bool* isWSunmapSupported)
{
    // Two separate fields are answered in turn. If the first query fails, the second output is
    // left untouched.
    const int status = answerCapability(ctrlcap::kSupportLdUnmap, isUnmapSupported, "doesCtrlSupportUnmap");
    if (status != 0)
        return status;
    return answerCapability(ctrlcap::kSupportLdWSUnmap, isWSunmapSupported, "doesCtrlSupportUnmap");
}

int CtrlDataManager::isOCESupportedWithDriveAdditionAndExpansion(bool* isSupported)
{
    // Starts at 0 so that a field answerCapability does not write reads as unsupported, and
    // *isSupported is still set on success.
    U8 oce = 0;
    const int status = answerCapability(ctrlcap::kSupportOCE, &oce, "isOCESupportedWithDriveAdditionAndExpansion");
    if (status == 0 && isSupported)
        *isSupported = oce == 2;
    return status;
}

int CtrlDataManager::isOCESupportedWithVDExpansion(bool* isSupported)
{
    U8 oce = 0;
    const int status = answerCapability(ctrlcap::kSupportOCE, &oce, "isOCESupportedWithVDExpansion");
    // Any non-zero level is enough here, while the query above needs exactly 2: a level of 1 gives
    // false there and true here.
    if (status == 0 && isSupported)
        *isSupported = oce != 0;
    return status;
}

int CtrlDataManager::isHostSecurityOnAdvHostPDEnabled(bool* isEnabled, U8* isPopulated)
{
    DEBUG_LOG(3, "CtrlDataManager::isHostSecurityOnAdvHostPDEnabled Entering");
    const int status = getZrCtrlProp();
    if (status == 0) {
        const CtrlPropField& f = ctrlprop::kHostSecurityOnAdvHostPD;
        // Unlike in answerCapability, the populated mark does not hold back the value: isEnabled
        // is written either way, so the caller has to weigh it against isPopulated.
        if (isPopulated)
            *isPopulated = static_cast<U8>(
                recordFieldGet(m_zrPopualtedCtrlProperties_.get(), f.offset, f.bytes, f.bit, f.bits));
        if (isEnabled)
            *isEnabled = recordFieldGet(m_zrCtrlProperties_.get(), f.offset, f.bytes, f.bit, f.bits) != 0;
    }
    DEBUG_LOG(3, "CtrlDataManager::isHostSecurityOnAdvHostPDEnabled Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::getUpdatedSafeModeStatus(bool* safeMode)
{
    DEBUG_LOG(3, "CtrlDataManager::getUpdatedSafeModeStatus Entering");
    // Passes true where the other queries of this file pass false and answer from the cached
    // information. The populated mark is not consulted for this field.
    const int status = getZrCtrlInfo(true);
    if (status == 0 && safeMode)
        *safeMode = fieldOf(m_zrDynamicCtrlInfo_.get(), ctrlcap::kSafeModeBoot) != 0;
    DEBUG_LOG(3, "CtrlDataManager::getUpdatedSafeModeStatus Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::isSRL03Supported(bool* supported)
{
    DEBUG_LOG(3, "CtrlDataManager::isSRL03Supported Entering");
    // The answer is fixed, but a failed load is still reported, and *supported is then not
    // written.
    const int status = getZrCtrlInfo(false);
    // The firmware's SRL 03 bit is not honoured: sizes are always planned as
    // for a controller without it.
    if (status == 0 && supported)
        *supported = false;
    DEBUG_LOG(3, "CtrlDataManager::isSRL03Supported Exiting retCode:%d", status);
    return status;
}

namespace {

// Populated and set in the cached static information of `mgr`;
// `unreadAnswer` when it cannot be loaded (the parallel drive operations are
// then not offered, while the degraded-media and SES multipath settings stay
// open and the firmware judges the change).
bool populatedAndSet(CtrlDataManager& mgr, const CtrlCapField& f, const char* name, bool unreadAnswer)
{
    const int status = mgr.getZrCtrlInfo(false);
    // The status is tested first, so the records are not read after a failed load. `unreadAnswer`
    // covers that failure only: a loaded record with an unpopulated field gives false, even for
    // the queries that pass true.
    const bool answer = status != 0 ? unreadAnswer
                                    : fieldOf(mgr.m_zrPopulatedStaticCtrlInfo_.get(), f) != 0 &&
                                          fieldOf(mgr.m_zrStaticCtrlInfo_.get(), f) != 0;
    DEBUG_LOG(3, "CtrlDataManager::%s answer:%d retCode:%d", name, answer ? 1 : 0, status);
    return answer;
}

} // namespace

// This and the queries below return the answer itself, not a status, so a false here can also mean
// that the information could not be loaded.
bool CtrlDataManager::isParallelPdFwDownloadSupported()
{
    return populatedAndSet(*this, ctrlcap::kParallelPdFwDownload, "isParallelPdFwDownloadSupported", false);
}

bool CtrlDataManager::isParallelScsiIoDcmdSupported()
{
    return populatedAndSet(*this, ctrlcap::kReplicateIO, "isParallelScsiIoDcmdSupported", false);
}

bool CtrlDataManager::isDegradedMediaSupported()
{
    return populatedAndSet(*this, ctrlcap::kDegradedMedia, "isDegradedMediaSupported", true);
}

bool CtrlDataManager::isCtrlSupportsHDD()
{
    return populatedAndSet(*this, ctrlcap::kCtrlSupportsHDD, "isCtrlSupportsHDD", false);
}

// A true can mean that the information could not be loaded, so it is no proof that the controller
// has the feature.
bool CtrlDataManager::isSesMultipathConfigSupported()
{
    return populatedAndSet(*this, ctrlcap::kSesMultipath, "isSesMultipathConfigSupported", true);
}
