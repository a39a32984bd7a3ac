// The spare data object over the firmware spare record (borrowed from the
// configuration data).
#pragma once

#include <string>

#include "libmods/DataManager/RaidElem/SpareData.h"
#include "wire/ZrConfig.h"

class SpareDataZfi : public SpareData {
public:
    SpareDataZfi(Controller* controller, RaidElementId* id) : SpareData(controller, id), zrSparePtr_(nullptr) {}
    ~SpareDataZfi() override {}
    // The empty text.
    std::string toString() override { return std::string(); }
    // Attaches the spare record (not copied, not owned).
    void setZrSpare(ZR8_SPARE* zrSparePtr) { zrSparePtr_ = zrSparePtr; }
    ZR8_SPARE* getZrSpare() const { return zrSparePtr_; }

    // The record's enclosure-affinity bit; -1 without a record.
    int isEnclAffinity(bool* enclAffinity) override;
    // 0; the answer stays as the caller set it.
    int isRevertible(bool*) override { return 0; }

private:
    ZR8_SPARE* zrSparePtr_;
};
