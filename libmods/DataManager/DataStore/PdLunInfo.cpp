// The addressable-unit reports of a drive: one object per unit for drive
// listings and the object of one named unit for the per-unit views.
#include <cstdio>
#include <string>
#include <utility>

#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/DataStore/PdDataZfi.h"
#include "libmods/DataManager/DataStore/PdUnitLabel.h"
#include "libmods/KelUtil/StrFunc.h"

namespace {

using pdunit::kNoLun;
using pdunit::lunNumber;
using pdunit::unitLabel;

}  // namespace

// What the unit walks share: base units, the support bit and each unit's
// identity and size text.
struct PdUnitView {
    U8 baseUnits = 1;
    bool supported = false;

    U32 nsId(const ZR8_PD_AU_INFO& v, const ZR8_PD_AU_INFO& t) const { return t.ref.ns != 0 ? v.ref.ns : 0; }
    U64 lunId(const ZR8_PD_AU_INFO& v, const ZR8_PD_AU_INFO& t) const
    {
        return t.ref.lun != 0 ? lunNumber(v.ref.lun) : kNoLun;
    }
    // "-" for a size that could not be read (its field or the block size
    // not populated, as after a failed READ CAPACITY), never "0 KB".
    std::string size(const ZR8_PD_AU_INFO& v, const ZR8_PD_AU_INFO& t, U16 driveState) const
    {
        const bool coerced = supported && (driveState & 4) == 0;
        if ((coerced ? t.coercedSize : t.rawSize) == 0 || t.userDataBlockSize == 0)
            return "-";
        const U16 sector = v.userDataBlockSize;
        const U64 blocks = coerced ? v.coercedSize : v.rawSize;
        if (blocks == 0 || sector == 0)
            return baseUnits ? "0 KB" : "0 KiB";
        return PdDataZfi::sizeText(blocks, sector, baseUnits);
    }
};

int PdDataZfi::unitView(PdUnitView* view)
{
    if (CtrlDataManager* cdm = controllerPtr_ ? CtrlDataManager::getInstance(controllerPtr_) : nullptr)
        cdm->getSupportedSizeBaseUnits(&view->baseUnits);
    view->supported = zrPdDynamicInfoPopulatedPtr_ && zrPdDynamicInfoPopulatedPtr_->status.isSupported() &&
                      zrPdDynamicInfoPtr_->status.isSupported();
    return 0;
}

U16 PdDataZfi::unitRefWalkCount() const
{
    const ZR8_PD_AU_REF_ARRAY* r = zrPdAURefArray_.get();
    if (!r || r->arrayHeader.sizeOfEachElementInBytes < sizeof(ZR8_PD_AU_REF))
        return 0;
    U16 n = unitWalkCount();
    if (r->arrayHeader.availableNumberOfElements < n)
        n = r->arrayHeader.availableNumberOfElements;
    if (r->arrayHeader.numberOfArrayElements < n)
        n = r->arrayHeader.numberOfArrayElements;
    return n;
}

const ZR8_PD_AU_REF* PdDataZfi::unitRefAt(U16 i) const
{
    const ZR8_PD_AU_REF_ARRAY* r = zrPdAURefArray_.get();
    return reinterpret_cast<const ZR8_PD_AU_REF*>(reinterpret_cast<const U8*>(&r->_pdAuRefArray) +
                                                  static_cast<size_t>(i) * r->arrayHeader.sizeOfEachElementInBytes);
}

int PdDataZfi::getAllLunInfo(json::Array& arrLunObj)
{
    int status = getZrPdInfo(kPdAuInfo, kPdNoAuInquiry, kPdCachedRead);
    if (status != 0)
        return status;
    if (zrPdDynamicInfoPopulatedPtr_->auCount == 0 || zrPdDynamicInfoPtr_->auCount == 0)
        return 0;
    PdUnitView view;
    unitView(&view);
    U16 state = 0;
    getFwState(&state);
    const U16 n = unitRefWalkCount();
    for (U16 i = 0; i < n; ++i) {
        const ZR8_PD_AU_INFO& v = *unitAt(i);
        const ZR8_PD_AU_INFO& t = *unitTwinAt(i);
        json::Object unit;
        unit["PID"] = json::Number(v.ref.ref.zrDevRef.persistentId);
        unit["LUN/NSID"] = json::String(unitLabel(view.lunId(v, t), view.nsId(v, t)));
        unit["Index"] = json::Number(v.auIndex);
        unit["Status"] = json::String(t.auStatus != 0 ? getLUNStatus(v.auStatus) : "-");
        unit["Size"] = json::String(view.size(v, t, state));
        if (!unit.Empty())
            arrLunObj.Insert(std::move(unit));
    }
    return 0;
}

int PdDataZfi::getSpecificLunInfo(ZR8_PD_AU_REF pdAURef, U16 driveState, json::Object& objLun)
{
    const U32 reqNs = pdAURef.ns;
    const U64 reqLun = lunNumber(pdAURef.lun);
    int status = getZrPdInfo(kPdAuInfo, kPdNoAuInquiry, kPdCachedRead);
    if (status != 0)
        return status;
    if (!zrPdAUInfoArray_ || !zrPdAUInfoPopulatedArray_ || !zrPdAURefArray_)
        return 0;
    PdUnitView view;
    unitView(&view);
    const U16 n = unitRefWalkCount();
    for (U16 i = 0; i < n; ++i) {
        const ZR8_PD_AU_INFO& v = *unitAt(i);
        const ZR8_PD_AU_INFO& t = *unitTwinAt(i);
        const U64 lunId = view.lunId(v, t);
        if (view.nsId(v, t) != reqNs || lunId != reqLun)
            continue;
        objLun["PID"] = json::Number(unitRefAt(i)->ref.zrDevRef.persistentId);
        objLun["LUN/NSID"] = json::String(unitLabel(lunId, view.nsId(v, t)));
        if (t.auIndex != 0)
            objLun["Index"] = json::Number(v.auIndex);
        else
            objLun["Index"] = json::String("-");
        objLun["Status"] = json::String(t.auStatus != 0 ? getLUNStatus(v.auStatus) : "-");
        objLun["Size"] = json::String(view.size(v, t, driveState));
    }
    return 0;
}
