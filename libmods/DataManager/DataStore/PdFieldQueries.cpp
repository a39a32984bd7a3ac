// Rows of the drive's simple field queries.
#include "libmods/DataManager/DataStore/PdFieldQueries.h"

namespace {
const ZR8_PD_STATIC_INFO& st(const void* r) { return *static_cast<const ZR8_PD_STATIC_INFO*>(r); }
const ZR8_PD_DYNAMIC_INFO& dy(const void* r) { return *static_cast<const ZR8_PD_DYNAMIC_INFO*>(r); }
}  // namespace

const PdFieldQuery kPdFieldQueries[PDQ_COUNT] = {
    {"getFwState", PdRecord::Dynamic, [](const void* r) -> U64 { return dy(r).pdState; }, true, 0},
    {"getSeqNum", PdRecord::Static, [](const void* r) -> U64 { return st(r).ref.zrDevRef.seqNum; }, false, 0},
    {"getDeviceId", PdRecord::Static, [](const void* r) -> U64 { return st(r).ref.zrDevRef.persistentId; }, true,
     0xFFFF},
    {"getSlotNumber", PdRecord::Static, [](const void* r) -> U64 { return st(r).slotNumber; }, true, 0xFFFF},
    {"getDeviceInterface", PdRecord::Static, [](const void* r) -> U64 { return st(r).interfaceType; }, true, 0},
    {"getPhyDeviceType", PdRecord::Static, [](const void* r) -> U64 { return st(r).mediaType; }, true, 0},
    {"isPDISECapable", PdRecord::Static, [](const void* r) -> U64 { return st(r).capabilities.ISE(); }, false, 0},
    {"getMaxWidth", PdRecord::Dynamic, [](const void* r) -> U64 { return dy(r).maxWidth; }, false, 0},
    {"getNegotiatedWidth", PdRecord::Dynamic, [](const void* r) -> U64 { return dy(r).negotiatedWidth; }, false, 0},
    {"isDriveSupported", PdRecord::Dynamic, [](const void* r) -> U64 { return dy(r).status.isSupported(); }, false,
     0},
    {"isLockedByForeignKey", PdRecord::Dynamic, [](const void* r) -> U64 { return dy(r).security.foreign(); }, false,
     0},
};
