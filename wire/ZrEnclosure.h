// Enclosure, energy-pack, SAS phy and PCIe lane records.
// Packed, little-endian; the build checks every size and offset.
#pragma once

#include "wire/ZrCommon.h"

// Gives the byte-for-byte shape of records about drive enclosures, backup power packs, SAS phys
// and PCIe lanes, with no logic beyond bit-field accessors. The enums name the values but are 32
// bits wide, while the records hold such values in narrower fields, so code converts between the
// two. The _ARRAY types put a ZR8_ARRAY_HEADER before a run of elements that a reader walks by the
// stride in that header. Battery and supercap forms of a record share their first ten bytes and
// are joined in unions, so the pack type is read first and picks the member. Flag words are a
// plain raw integer with getters and setters, which spells out bit positions instead of leaving
// them to compiler bit-field rules.
enum ZR8_ENCL_TYPE : U32 {
  ZR8_ENCL_TYPE_UNKNOWN = 0,
  ZR8_ENCL_TYPE_VIRTUAL = 1,
  ZR8_ENCL_TYPE_SAS = 2,
  // Belongs to this value set although its prefix lacks TYPE, so a text search for ZR8_ENCL_TYPE_
  // does not find it.
  ZR8_ENCL_MANAGED_PCIE_SWITCH = 3,
};
// The underlying type is U32, but ZR8_ENCL_INFO keeps the value in one byte at offset 21.
// Declaring that field with the enum type would widen it by three bytes and fail the size and
// offset checks.
enum ZR8_ENCL_SUBTYPE : U32 {
  ZR8_ENCL_SUBTYPE_UNKNOWN = 0,
  ZR8_ENCL_SUBTYPE_GENERIC = 1,
  ZR8_ENCL_SUBTYPE_SGPIO = 2,
  ZR8_ENCL_SUBTYPE_UBM = 3,
  ZR8_ENCL_SUBTYPE_PCIE_4 = 4,
  ZR8_ENCL_SUBTYPE_PCIE_5 = 5,
};
// The numbers are not a severity scale: NEEDS_ATTN (3) is above FAULTY (2), so compare for
// equality and do not test with greater-than.
enum ZR8_ENCL_STATE : U32 {
  ZR8_ENCL_STATE_UNKNOWN = 0,
  ZR8_ENCL_STATE_OPTIMAL = 1,
  ZR8_ENCL_STATE_FAULTY = 2,
  ZR8_ENCL_STATE_NEEDS_ATTN = 3,
};
enum ZR8_ENCL_PROXIMITY : U32 {
  ZR8_ENCL_PROXIMITY_UNKNOWN = 0,
  ZR8_ENCL_PROXIMITY_INTERNAL = 1,
  ZR8_ENCL_PROXIMITY_EXTERNAL = 2,
  ZR8_ENCL_PROXIMITY_ONBOARD = 3,
};
// Zero means no pack is present, not an unknown one, so a zero-filled record reads as NO_PACK.
enum ZR8_ENERGY_PACK_TYPE : U32 {
  ZR8_ENERGY_PACK_TYPE_NO_PACK = 0,
  ZR8_ENERGY_PACK_TYPE_SUPERCAP = 1,
  ZR8_ENERGY_PACK_TYPE_BATTERY = 2,
};
// Zero is AUTO, so a properties record that was cleared and not filled in reads as automatic
// learning, not as disabled. Set the mode explicitly when building one.
enum ZR8_AUTO_LEARN_MODE : U32 {
  ZR8_AUTO_LEARN_MODE_AUTO = 0,
  ZR8_AUTO_LEARN_MODE_DISABLED = 1,
  ZR8_AUTO_LEARN_MODE_WARNING = 2,
};
// The values do not follow the course of a charge: COMPLETE (1) is lower than CHARGING (2), so
// ordering comparisons give the wrong answer.
enum ZR8_BBU_CHARGER_STATUS : U32 {
  ZR8_BBU_CHARGER_STATUS_OFF = 0,
  ZR8_BBU_CHARGER_STATUS_COMPLETE = 1,
  ZR8_BBU_CHARGER_STATUS_CHARGING = 2,
};
// The values 0 to 3 fit the 4-bit deviceType field of ZR8_SAS_PHY_CONNECTION, which can also carry
// 4 to 15; a decoder needs a default case for those.
enum ZR8_SAS_DEVICE_TYPE : U32 {
  ZR8_SAS_DEVICE_TYPE_UNKNOWN = 0,
  ZR8_SAS_DEVICE_TYPE_END_DEVICE = 1,
  ZR8_SAS_DEVICE_TYPE_EDGE_EXPANDER = 2,
  ZR8_SAS_DEVICE_TYPE_FANOUT_EXPANDER = 3,
};
// The entries are not listed in numeric order: NVME is 1 and SWITCH is 2. Keep the explicit values
// if the list is ever sorted, since relying on position would swap the two.
enum ZR8_PCIE_DEVICE_TYPE : U32 {
  ZR8_PCIE_DEVICE_TYPE_NONE = 0,
  ZR8_PCIE_DEVICE_TYPE_SWITCH = 2,
  ZR8_PCIE_DEVICE_TYPE_NVME = 1,
  ZR8_PCIE_DEVICE_TYPE_SCSI = 3,
};
// Every value other than UNKNOWN is a single bit, so several speeds can be combined in one mask:
// 16GT and 32GT together are 8 | 16 = 24. The value is therefore not a generation number; 16GT is
// 8, not 4.
enum ZR8_PCIE_SPEED : U32 {
  ZR8_PCIE_SPEED_UNKNOWN = 0,
  ZR8_PCIE_SPEED_2_5GT = 1,
  ZR8_PCIE_SPEED_5GT = 2,
  ZR8_PCIE_SPEED_8GT = 4,
  ZR8_PCIE_SPEED_16GT = 8,
  ZR8_PCIE_SPEED_32GT = 16,
};

#pragma pack(push, 1)

// ZR8_ENCL_INFO (40 bytes)
struct ZR8_ENCL_INFO {
  // The 8-byte header comes first in this record and fixes where the payload starts. Packing to
  // one byte means the compiler adds no padding after it or anywhere below, so the gaps have to be
  // declared as fields.
  ZR8_API_HEADER header;  // 0
  // Held as eight separate bytes, unlike the U64 sasAddr in ZR8_SAS_PHY_CONNECTION. Comparing the
  // two needs a deliberate choice of byte order, as a plain copy into a U64 takes the order of the
  // host.
  U8 enclLogicalID[8];  // 8
  // The same field name appears in the OEM, receptacle and slot records, which lets their entries
  // be matched to an enclosure. Its offset differs: 16 here, 12 in ZR8_ENCL_OEM_INFO and 0 in the
  // two map records, so go through the member and not a shared offset.
  U16 enclPersistentId;  // 16
  U16 enclSesPersistentId;  // 18
  U8 type;  // 20  // value set `ZR8_ENCL_TYPE`
  U8 subtype;  // 21  // value set `ZR8_ENCL_SUBTYPE`
  U8 proximity;  // 22  // value set `ZR8_ENCL_PROXIMITY`
  U8 isFault;  // 23
  // Two bytes wide, like slot in ZR8_ENCL_SLOT_MAP. The component counts that follow are single
  // bytes and stop at 255.
  U16 slotCount;  // 24
  U8 psCount;  // 26
  U8 fanCount;  // 27
  U8 tempSensorCount;  // 28
  U8 alarmCount;  // 29
  U8 SIMCount;  // 30
  U8 enclLevel;  // 31
  U8 elemMgmtType;  // 32
  // A separate byte from isFault at offset 23; the layout does not tie the two together, so code
  // that fills in the record has to keep them consistent itself.
  U8 enclState;  // 33
  // Brings the record to 40 bytes (34 + 6). A new field can be taken from the front of this array
  // if the array shrinks by the same amount; growing the struct instead changes the size that the
  // checks and ZR8_ENCL_INFO_ARRAY depend on.
  U8 reserved[6];  // 34
};
ZR_CHECK_SIZE(ZR8_ENCL_INFO, 40);
ZR_CHECK_OFFSET(ZR8_ENCL_INFO, header, 0);
ZR_CHECK_OFFSET(ZR8_ENCL_INFO, enclLogicalID, 8);
ZR_CHECK_OFFSET(ZR8_ENCL_INFO, enclPersistentId, 16);
ZR_CHECK_OFFSET(ZR8_ENCL_INFO, enclSesPersistentId, 18);
ZR_CHECK_OFFSET(ZR8_ENCL_INFO, type, 20);
ZR_CHECK_OFFSET(ZR8_ENCL_INFO, subtype, 21);
ZR_CHECK_OFFSET(ZR8_ENCL_INFO, proximity, 22);
ZR_CHECK_OFFSET(ZR8_ENCL_INFO, isFault, 23);
ZR_CHECK_OFFSET(ZR8_ENCL_INFO, slotCount, 24);
ZR_CHECK_OFFSET(ZR8_ENCL_INFO, psCount, 26);
ZR_CHECK_OFFSET(ZR8_ENCL_INFO, fanCount, 27);
ZR_CHECK_OFFSET(ZR8_ENCL_INFO, tempSensorCount, 28);
ZR_CHECK_OFFSET(ZR8_ENCL_INFO, alarmCount, 29);
ZR_CHECK_OFFSET(ZR8_ENCL_INFO, SIMCount, 30);
ZR_CHECK_OFFSET(ZR8_ENCL_INFO, enclLevel, 31);
ZR_CHECK_OFFSET(ZR8_ENCL_INFO, elemMgmtType, 32);
ZR_CHECK_OFFSET(ZR8_ENCL_INFO, enclState, 33);
ZR_CHECK_OFFSET(ZR8_ENCL_INFO, reserved, 34);

// ZR8_ENCL_INFO_ARRAY (48 bytes)
struct ZR8_ENCL_INFO_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  // Element i starts at byte 8 + i * stride, so with a stride of 40 element 2 is at byte 88.
  // Pointer arithmetic on this member steps by sizeof(ZR8_ENCL_INFO) whatever the header says, and
  // goes wrong if the stride is different.
  ZR8_ENCL_INFO _enclInfoArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
// The total counts one element: 8 for the header plus 40. A buffer for n elements therefore needs
// 8 + n * stride bytes, and sizeof of this type is enough for one element of the declared size.
// The same sum holds for the other _ARRAY types.
ZR_CHECK_SIZE(ZR8_ENCL_INFO_ARRAY, 48);
ZR_CHECK_OFFSET(ZR8_ENCL_INFO_ARRAY, arrayHeader, 0);

// ZR8_ENCL_OEM_INFO (80 bytes)
struct ZR8_ENCL_OEM_INFO {
  ZR8_API_HEADER header;  // 0
  // The two numbers in each accessor are the first bit and the width. Bits 0 to 4 are one flag
  // each and reserved takes the other 27 (5 + 27 = 32). For example, raw 0x11 has name and
  // backplaneId set and the other three flags clear.
  struct capabilities_t {
    U32 raw;  // 8
    U32 name() const { return zrBits<U32>(raw, 0, 1); }
    // Builds the new word from the current raw, so raw must hold a defined value before the first
    // setter runs. It is a plain read followed by a write: two threads setting different flags of
    // one word can lose one of the changes.
    void setName(U32 v) { raw = zrSetBits(raw, 0, 1, v); }
    U32 boxNumber() const { return zrBits<U32>(raw, 1, 1); }
    void setBoxNumber(U32 v) { raw = zrSetBits(raw, 1, 1, v); }
    U32 chassisId() const { return zrBits<U32>(raw, 2, 1); }
    void setChassisId(U32 v) { raw = zrSetBits(raw, 2, 1, v); }
    U32 bayId() const { return zrBits<U32>(raw, 3, 1); }
    void setBayId(U32 v) { raw = zrSetBits(raw, 3, 1, v); }
    U32 backplaneId() const { return zrBits<U32>(raw, 4, 1); }
    void setBackplaneId(U32 v) { raw = zrSetBits(raw, 4, 1, v); }
    U32 reserved() const { return zrBits<U32>(raw, 5, 27); }
    void setReserved(U32 v) { raw = zrSetBits(raw, 5, 27, v); }
  } capabilities;  // 8
  // This id sits after the capability word, not straight after the header as the order in
  // ZR8_ENCL_INFO might suggest.
  U16 enclPersistentId;  // 12
  // A fixed 64-byte field. The type promises no terminating zero, so limit reads to 64 bytes; an
  // unbounded string read could run on into id.
  U8 name[64];  // 14
  // Four names for the same two bytes, with no tag inside the union. The capabilities word has
  // flags of the same names, which is where to look before choosing one. Writing one member
  // overwrites the others, so the record cannot carry both a box number and a bay id.
  union id_t {
    U16 boxNumber;  // 78
    U16 chassisId;  // 78
    U16 bayId;  // 78
    U16 backplaneId;  // 78
  } id;  // 78
};
ZR_CHECK_SIZE(ZR8_ENCL_OEM_INFO, 80);
ZR_CHECK_OFFSET(ZR8_ENCL_OEM_INFO, header, 0);
ZR_CHECK_OFFSET(ZR8_ENCL_OEM_INFO, capabilities.raw, 8);
ZR_CHECK_OFFSET(ZR8_ENCL_OEM_INFO, capabilities, 8);
ZR_CHECK_OFFSET(ZR8_ENCL_OEM_INFO, enclPersistentId, 12);
ZR_CHECK_OFFSET(ZR8_ENCL_OEM_INFO, name, 14);
ZR_CHECK_OFFSET(ZR8_ENCL_OEM_INFO, id.boxNumber, 78);
ZR_CHECK_OFFSET(ZR8_ENCL_OEM_INFO, id.chassisId, 78);
ZR_CHECK_OFFSET(ZR8_ENCL_OEM_INFO, id.bayId, 78);
ZR_CHECK_OFFSET(ZR8_ENCL_OEM_INFO, id.backplaneId, 78);
ZR_CHECK_OFFSET(ZR8_ENCL_OEM_INFO, id, 78);
// Pins the union itself to two bytes, so adding a wider member fails here with a message naming id
// as well as in the check on the whole record.
static_assert(sizeof(ZR8_ENCL_OEM_INFO::id) == 2, "size of ZR8_ENCL_OEM_INFO.id");

// ZR8_ENCL_OEM_INFO_ARRAY (88 bytes)
struct ZR8_ENCL_OEM_INFO_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  ZR8_ENCL_OEM_INFO _enclOemInfoArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_ENCL_OEM_INFO_ARRAY, 88);
ZR_CHECK_OFFSET(ZR8_ENCL_OEM_INFO_ARRAY, arrayHeader, 0);

// ZR8_ENCL_PARTNER_LIST (8 bytes)
struct ZR8_ENCL_PARTNER_LIST {
  // A short fixed part followed by a list. The five reserved bytes put the ids at offset 6, which
  // is even, and make the record with one id exactly 8 bytes.
  U8 enclPartnerCount;  // 0
  U8 reserved[5];  // 1
  // Declared with one entry, but the count beside it can be larger. A record with n ids takes 6 +
  // 2 * n bytes, so three ids need 12 and sizeof gives 8. Check the count against the bytes really
  // available before reading past the first id.
  U16 enclPartnerPersistentIds[1];  // 6
};
ZR_CHECK_SIZE(ZR8_ENCL_PARTNER_LIST, 8);
ZR_CHECK_OFFSET(ZR8_ENCL_PARTNER_LIST, enclPartnerCount, 0);
ZR_CHECK_OFFSET(ZR8_ENCL_PARTNER_LIST, reserved, 1);
ZR_CHECK_OFFSET(ZR8_ENCL_PARTNER_LIST, enclPartnerPersistentIds, 6);

// ZR8_ENCL_PARTNER_LIST_ARRAY (16 bytes)
struct ZR8_ENCL_PARTNER_LIST_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  // Elements that carry more than one id are longer than sizeof(ZR8_ENCL_PARTNER_LIST), so the
  // stride from the header matters here in particular: a step of 8 would land inside the id list
  // of the previous element.
  ZR8_ENCL_PARTNER_LIST _pdEnclPartnerListArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_ENCL_PARTNER_LIST_ARRAY, 16);
ZR_CHECK_OFFSET(ZR8_ENCL_PARTNER_LIST_ARRAY, arrayHeader, 0);

// ZR8_ENCL_RECEPTACLE_MAP (8 bytes)
struct ZR8_ENCL_RECEPTACLE_MAP {
  U16 enclPersistentId;  // 0
  U8 reserved[4];  // 2
  U8 receptacleCount;  // 6
  // One byte per receptacle, starting at the odd offset 7, so a record with n entries takes 7 + n
  // bytes: 8 for one and 11 for four. As with the partner list, receptacleCount and not the
  // declared bound says how many there are.
  U8 receptacleIndex[1];  // 7
};
ZR_CHECK_SIZE(ZR8_ENCL_RECEPTACLE_MAP, 8);
ZR_CHECK_OFFSET(ZR8_ENCL_RECEPTACLE_MAP, enclPersistentId, 0);
ZR_CHECK_OFFSET(ZR8_ENCL_RECEPTACLE_MAP, reserved, 2);
ZR_CHECK_OFFSET(ZR8_ENCL_RECEPTACLE_MAP, receptacleCount, 6);
ZR_CHECK_OFFSET(ZR8_ENCL_RECEPTACLE_MAP, receptacleIndex, 7);

// ZR8_ENCL_RECEPTACLE_MAP_ARRAY (16 bytes)
struct ZR8_ENCL_RECEPTACLE_MAP_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  // Longer receptacle lists make the elements longer than 8 bytes, so step by the stride in
  // arrayHeader and not by the size of this type.
  ZR8_ENCL_RECEPTACLE_MAP _pdEnclRecepMapArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_ENCL_RECEPTACLE_MAP_ARRAY, 16);
ZR_CHECK_OFFSET(ZR8_ENCL_RECEPTACLE_MAP_ARRAY, arrayHeader, 0);

// ZR8_ENCL_SLOT_MAP (8 bytes)
struct ZR8_ENCL_SLOT_MAP {
  // One entry ties three things together: an enclosure, a slot number in it and a drive id. The
  // slot number has meaning only along with the enclosure id, as two enclosures can both have a
  // slot 0.
  U16 enclPersistentId;  // 0
  U16 slot;  // 2
  U16 pdPersistentId;  // 4
  // A single byte: status is the low two bits, so it ranges from 0 to 3, and the upper six are
  // reserved. Raw 0x06 gives status 2 and reserved 1, which is why raw should not be compared
  // directly with a status value.
  struct info_t {
    U8 raw;  // 6
    U8 status() const { return zrBits<U8>(raw, 0, 2); }
    void setStatus(U8 v) { raw = zrSetBits(raw, 0, 2, v); }
    U8 reserved() const { return zrBits<U8>(raw, 2, 6); }
    void setReserved(U8 v) { raw = zrSetBits(raw, 2, 6, v); }
  } info;  // 6
  // The byte after info, distinct from the reserved() bits inside info.
  U8 reserved;  // 7
};
ZR_CHECK_SIZE(ZR8_ENCL_SLOT_MAP, 8);
ZR_CHECK_OFFSET(ZR8_ENCL_SLOT_MAP, enclPersistentId, 0);
ZR_CHECK_OFFSET(ZR8_ENCL_SLOT_MAP, slot, 2);
ZR_CHECK_OFFSET(ZR8_ENCL_SLOT_MAP, pdPersistentId, 4);
ZR_CHECK_OFFSET(ZR8_ENCL_SLOT_MAP, info.raw, 6);
ZR_CHECK_OFFSET(ZR8_ENCL_SLOT_MAP, info, 6);
ZR_CHECK_OFFSET(ZR8_ENCL_SLOT_MAP, reserved, 7);

// ZR8_ENCL_SLOT_MAP_ARRAY (16 bytes)
struct ZR8_ENCL_SLOT_MAP_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  ZR8_ENCL_SLOT_MAP _pdEnclSlotMapArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_ENCL_SLOT_MAP_ARRAY, 16);
ZR_CHECK_OFFSET(ZR8_ENCL_SLOT_MAP_ARRAY, arrayHeader, 0);

// ZR8_ENERGY_PACK_STATUS (32 bytes)
struct ZR8_ENERGY_PACK_STATUS {
  ZR8_API_HEADER header;  // 0
  // The type and subtype sit at offsets 8 and 9 in the other energy-pack records with a header
  // too, so code can read them before it knows which form it holds.
  U8 energyPackType;  // 8
  U8 energyPackSubType;  // 9
  U8 reserved[2];  // 10
  // Two flags in bits 0 and 1, the rest reserved: raw 0x2 means scheduled learning is offered and
  // manual learning is not. Another capabilities_t exists in ZR8_ENCL_OEM_INFO with different
  // bits; the nesting keeps the two types apart.
  struct capabilities_t {
    U32 raw;  // 12
    U32 manualLearn() const { return zrBits<U32>(raw, 0, 1); }
    void setManualLearn(U32 v) { raw = zrSetBits(raw, 0, 1, v); }
    U32 scheduleLearn() const { return zrBits<U32>(raw, 1, 1); }
    void setScheduleLearn(U32 v) { raw = zrSetBits(raw, 1, 1, v); }
    U32 reserved() const { return zrBits<U32>(raw, 2, 30); }
    void setReserved(U32 v) { raw = zrSetBits(raw, 2, 30, v); }
  } capabilities;  // 12
  U16 voltage;  // 16
  // Signed, so readings below zero survive. Copying it through a U16 would turn -5 into 65531.
  S16 temperature;  // 18
  // A plain word with no accessors here. Copy it into ZR8_ENERGY_PACK_FW_STATUS to test single
  // conditions by name.
  U32 fwStatus;  // 20
  // Same width as fwStatus, as is the warning mask after it. ANDing a mask with the status keeps
  // the conditions it selects: status 0x12 with mask 0x02 leaves 0x02, which is packMissing.
  U32 fwStatusErrorMask;  // 24
  U32 fwStatusWarningMask;  // 28
};
ZR_CHECK_SIZE(ZR8_ENERGY_PACK_STATUS, 32);
ZR_CHECK_OFFSET(ZR8_ENERGY_PACK_STATUS, header, 0);
ZR_CHECK_OFFSET(ZR8_ENERGY_PACK_STATUS, energyPackType, 8);
ZR_CHECK_OFFSET(ZR8_ENERGY_PACK_STATUS, energyPackSubType, 9);
ZR_CHECK_OFFSET(ZR8_ENERGY_PACK_STATUS, reserved, 10);
ZR_CHECK_OFFSET(ZR8_ENERGY_PACK_STATUS, capabilities.raw, 12);
ZR_CHECK_OFFSET(ZR8_ENERGY_PACK_STATUS, capabilities, 12);
ZR_CHECK_OFFSET(ZR8_ENERGY_PACK_STATUS, voltage, 16);
ZR_CHECK_OFFSET(ZR8_ENERGY_PACK_STATUS, temperature, 18);
ZR_CHECK_OFFSET(ZR8_ENERGY_PACK_STATUS, fwStatus, 20);
ZR_CHECK_OFFSET(ZR8_ENERGY_PACK_STATUS, fwStatusErrorMask, 24);
ZR_CHECK_OFFSET(ZR8_ENERGY_PACK_STATUS, fwStatusWarningMask, 28);

// ZR8_ENERGY_PACK_FW_STATUS (4 bytes)
union ZR8_ENERGY_PACK_FW_STATUS {
  // Named view of the status word: nineteen one-bit flags in bits 0 to 18, then 13 reserved bits
  // (19 + 13 = 32). Raw 0x12 has bits 1 and 4 set, so packMissing and chargeActive return 1. The
  // flags mix faults with ordinary activity, so a non-zero word does not by itself mean trouble.
  struct fwStatus_t {
    U32 raw;  // 0
    U32 cacheOffloadNotReady() const { return zrBits<U32>(raw, 0, 1); }
    void setCacheOffloadNotReady(U32 v) { raw = zrSetBits(raw, 0, 1, v); }
    U32 packMissing() const { return zrBits<U32>(raw, 1, 1); }
    void setPackMissing(U32 v) { raw = zrSetBits(raw, 1, 1, v); }
    U32 voltageLow() const { return zrBits<U32>(raw, 2, 1); }
    void setVoltageLow(U32 v) { raw = zrSetBits(raw, 2, 1, v); }
    U32 temperatureHigh() const { return zrBits<U32>(raw, 3, 1); }
    void setTemperatureHigh(U32 v) { raw = zrSetBits(raw, 3, 1, v); }
    U32 chargeActive() const { return zrBits<U32>(raw, 4, 1); }
    void setChargeActive(U32 v) { raw = zrSetBits(raw, 4, 1, v); }
    U32 dischargeActive() const { return zrBits<U32>(raw, 5, 1); }
    void setDischargeActive(U32 v) { raw = zrSetBits(raw, 5, 1, v); }
    U32 learnCycleRequested() const { return zrBits<U32>(raw, 6, 1); }
    void setLearnCycleRequested(U32 v) { raw = zrSetBits(raw, 6, 1, v); }
    // Requested, active, failed and timeout are four separate bits (6 to 9), not one state number.
    // The layout allows several at once, so test each one and do not assume that one excludes
    // another.
    U32 learnCycleActive() const { return zrBits<U32>(raw, 7, 1); }
    void setLearnCycleActive(U32 v) { raw = zrSetBits(raw, 7, 1, v); }
    U32 learnCycleFailed() const { return zrBits<U32>(raw, 8, 1); }
    void setLearnCycleFailed(U32 v) { raw = zrSetBits(raw, 8, 1, v); }
    U32 learnCycleTimeout() const { return zrBits<U32>(raw, 9, 1); }
    void setLearnCycleTimeout(U32 v) { raw = zrSetBits(raw, 9, 1, v); }
    U32 i2cErrorsDetected() const { return zrBits<U32>(raw, 10, 1); }
    void setI2cErrorsDetected(U32 v) { raw = zrSetBits(raw, 10, 1, v); }
    U32 replacePack() const { return zrBits<U32>(raw, 11, 1); }
    void setReplacePack(U32 v) { raw = zrSetBits(raw, 11, 1, v); }
    U32 remainingCapacityLow() const { return zrBits<U32>(raw, 12, 1); }
    void setRemainingCapacityLow(U32 v) { raw = zrSetBits(raw, 12, 1, v); }
    U32 periodicLearnRequired() const { return zrBits<U32>(raw, 13, 1); }
    void setPeriodicLearnRequired(U32 v) { raw = zrSetBits(raw, 13, 1, v); }
    U32 nonTransparentLearn() const { return zrBits<U32>(raw, 14, 1); }
    void setNonTransparentLearn(U32 v) { raw = zrSetBits(raw, 14, 1, v); }
    U32 noSpace() const { return zrBits<U32>(raw, 15, 1); }
    void setNoSpace(U32 v) { raw = zrSetBits(raw, 15, 1, v); }
    U32 predictiveFailure() const { return zrBits<U32>(raw, 16, 1); }
    void setPredictiveFailure(U32 v) { raw = zrSetBits(raw, 16, 1, v); }
    U32 microcodeUpdateReqd() const { return zrBits<U32>(raw, 17, 1); }
    void setMicrocodeUpdateReqd(U32 v) { raw = zrSetBits(raw, 17, 1, v); }
    U32 cableFailure() const { return zrBits<U32>(raw, 18, 1); }
    void setCableFailure(U32 v) { raw = zrSetBits(raw, 18, 1, v); }
    U32 reserved() const { return zrBits<U32>(raw, 19, 13); }
    void setReserved(U32 v) { raw = zrSetBits(raw, 19, 13, v); }
  } fwStatus;  // 0
  // The whole word under a second name, sharing its four bytes with fwStatus.raw. Storing the
  // fwStatus field of ZR8_ENERGY_PACK_STATUS here makes the bits available to the accessors above;
  // changing a bit through them changes w as well.
  U32 w;  // 0
};
ZR_CHECK_SIZE(ZR8_ENERGY_PACK_FW_STATUS, 4);
ZR_CHECK_OFFSET(ZR8_ENERGY_PACK_FW_STATUS, fwStatus.raw, 0);
ZR_CHECK_OFFSET(ZR8_ENERGY_PACK_FW_STATUS, fwStatus, 0);
ZR_CHECK_OFFSET(ZR8_ENERGY_PACK_FW_STATUS, w, 0);

// ZR8_BATTERY_DETAILED_STATUS (40 bytes)
struct ZR8_BATTERY_DETAILED_STATUS {
  // At 40 bytes this is the longest of the three detailed-status records, and so it sets the size
  // of the union that joins them.
  ZR8_API_HEADER header;  // 0
  U8 energyPackType;  // 8
  U8 energyPackSubType;  // 9
  U16 gasGaugeStatus;  // 10
  U16 chargerStatus;  // 12
  U8 relativeStateOfCharge;  // 14
  U8 absoluteStateOfCharge;  // 15
  U16 remainingCapacity;  // 16
  U16 fullChargeCapacity;  // 18
  // Several times in this record are in minutes, while backupTimeInMilliSeconds in
  // ZR8_MC_BATTERY_DETAILED_STATUS is in milliseconds. Code that handles both has to convert: 2
  // minutes here compares with 120000 there.
  U16 runTimeToEmptyInMinutes;  // 20
  U16 averageTimeToEmptyInMinutes;  // 22
  U16 averageTimeToFullInMinutes;  // 24
  U16 cycleCount;  // 26
  U16 maxError;  // 28
  U16 remainingCapacityAlarm;  // 30
  U16 reminingTimeAlarmInMinutes;  // 32
  // Signed, unlike the capacity and time fields before it, so keep it in a signed type: -1 read as
  // U16 becomes 65535.
  S16 current;  // 34
  U8 reserved[4];  // 36
};
ZR_CHECK_SIZE(ZR8_BATTERY_DETAILED_STATUS, 40);
ZR_CHECK_OFFSET(ZR8_BATTERY_DETAILED_STATUS, header, 0);
ZR_CHECK_OFFSET(ZR8_BATTERY_DETAILED_STATUS, energyPackType, 8);
ZR_CHECK_OFFSET(ZR8_BATTERY_DETAILED_STATUS, energyPackSubType, 9);
ZR_CHECK_OFFSET(ZR8_BATTERY_DETAILED_STATUS, gasGaugeStatus, 10);
ZR_CHECK_OFFSET(ZR8_BATTERY_DETAILED_STATUS, chargerStatus, 12);
ZR_CHECK_OFFSET(ZR8_BATTERY_DETAILED_STATUS, relativeStateOfCharge, 14);
ZR_CHECK_OFFSET(ZR8_BATTERY_DETAILED_STATUS, absoluteStateOfCharge, 15);
ZR_CHECK_OFFSET(ZR8_BATTERY_DETAILED_STATUS, remainingCapacity, 16);
ZR_CHECK_OFFSET(ZR8_BATTERY_DETAILED_STATUS, fullChargeCapacity, 18);
ZR_CHECK_OFFSET(ZR8_BATTERY_DETAILED_STATUS, runTimeToEmptyInMinutes, 20);
ZR_CHECK_OFFSET(ZR8_BATTERY_DETAILED_STATUS, averageTimeToEmptyInMinutes, 22);
ZR_CHECK_OFFSET(ZR8_BATTERY_DETAILED_STATUS, averageTimeToFullInMinutes, 24);
ZR_CHECK_OFFSET(ZR8_BATTERY_DETAILED_STATUS, cycleCount, 26);
ZR_CHECK_OFFSET(ZR8_BATTERY_DETAILED_STATUS, maxError, 28);
ZR_CHECK_OFFSET(ZR8_BATTERY_DETAILED_STATUS, remainingCapacityAlarm, 30);
ZR_CHECK_OFFSET(ZR8_BATTERY_DETAILED_STATUS, reminingTimeAlarmInMinutes, 32);
ZR_CHECK_OFFSET(ZR8_BATTERY_DETAILED_STATUS, current, 34);
ZR_CHECK_OFFSET(ZR8_BATTERY_DETAILED_STATUS, reserved, 36);

// ZR8_MC_BATTERY_DETAILED_STATUS (24 bytes)
struct ZR8_MC_BATTERY_DETAILED_STATUS {
  ZR8_API_HEADER header;  // 0
  U8 energyPackType;  // 8
  U8 energyPackSubType;  // 9
  U8 backupPowerStatus;  // 10
  // Fills byte 11 so that the U32 fields after it start at 12, a multiple of four, even though
  // packing would allow any offset.
  U8 pad;  // 11
  U32 loadInMilliWatts;  // 12
  U32 backupTimeInMilliSeconds;  // 16
  // The name gives no unit, unlike the two fields before it, so do not assume milliseconds from
  // its neighbour.
  U32 backupPowerChargeTime;  // 20
};
ZR_CHECK_SIZE(ZR8_MC_BATTERY_DETAILED_STATUS, 24);
ZR_CHECK_OFFSET(ZR8_MC_BATTERY_DETAILED_STATUS, header, 0);
ZR_CHECK_OFFSET(ZR8_MC_BATTERY_DETAILED_STATUS, energyPackType, 8);
ZR_CHECK_OFFSET(ZR8_MC_BATTERY_DETAILED_STATUS, energyPackSubType, 9);
ZR_CHECK_OFFSET(ZR8_MC_BATTERY_DETAILED_STATUS, backupPowerStatus, 10);
ZR_CHECK_OFFSET(ZR8_MC_BATTERY_DETAILED_STATUS, pad, 11);
ZR_CHECK_OFFSET(ZR8_MC_BATTERY_DETAILED_STATUS, loadInMilliWatts, 12);
ZR_CHECK_OFFSET(ZR8_MC_BATTERY_DETAILED_STATUS, backupTimeInMilliSeconds, 16);
ZR_CHECK_OFFSET(ZR8_MC_BATTERY_DETAILED_STATUS, backupPowerChargeTime, 20);

// ZR8_SUPERCAP_DETAILED_STATUS (32 bytes)
struct ZR8_SUPERCAP_DETAILED_STATUS {
  ZR8_API_HEADER header;  // 0
  U8 energyPackType;  // 8
  U8 energyPackSubType;  // 9
  // Nothing specific to supercaps is defined in this record: after the type and subtype the
  // remaining bytes are padding (10 + 22 = 32).
  U8 pad[22];  // 10
};
ZR_CHECK_SIZE(ZR8_SUPERCAP_DETAILED_STATUS, 32);
ZR_CHECK_OFFSET(ZR8_SUPERCAP_DETAILED_STATUS, header, 0);
ZR_CHECK_OFFSET(ZR8_SUPERCAP_DETAILED_STATUS, energyPackType, 8);
ZR_CHECK_OFFSET(ZR8_SUPERCAP_DETAILED_STATUS, energyPackSubType, 9);
ZR_CHECK_OFFSET(ZR8_SUPERCAP_DETAILED_STATUS, pad, 10);

// ZR8_ENERGY_PACK_DETAILED_STATUS (40 bytes)
union ZR8_ENERGY_PACK_DETAILED_STATUS {
  // The three members agree on bytes 0 to 9, so energyPackType reads the same through any of them;
  // from byte 10 on they differ. Byte 10 is padding here, the low half of gasGaugeStatus in the
  // battery form and backupPowerStatus in the mc form.
  ZR8_SUPERCAP_DETAILED_STATUS supercapStatus;  // 0
  ZR8_BATTERY_DETAILED_STATUS batteryStatus;  // 0
  // ZR8_ENERGY_PACK_TYPE has a single battery value, so the type alone does not separate this
  // member from batteryStatus. It is also shorter, 24 bytes against 40, and bytes beyond 24 are
  // not part of it.
  ZR8_MC_BATTERY_DETAILED_STATUS mcBatteryStatus;  // 0
};
ZR_CHECK_SIZE(ZR8_ENERGY_PACK_DETAILED_STATUS, 40);
ZR_CHECK_OFFSET(ZR8_ENERGY_PACK_DETAILED_STATUS, supercapStatus, 0);
ZR_CHECK_OFFSET(ZR8_ENERGY_PACK_DETAILED_STATUS, batteryStatus, 0);
ZR_CHECK_OFFSET(ZR8_ENERGY_PACK_DETAILED_STATUS, mcBatteryStatus, 0);

// ZR8_BATTERY_PROPERTIES (40 bytes)
struct ZR8_BATTERY_PROPERTIES {
  ZR8_API_HEADER header;  // 0
  U8 energyPackType;  // 8
  U8 energyPackSubType;  // 9
  U8 bbuMode;  // 10
  // One byte for a value from ZR8_AUTO_LEARN_MODE, whose zero value means AUTO.
  U8 autoLearnMode;  // 11
  U8 learnDelayInterval;  // 12
  // Seven bytes so that the schedule starts at 20 (13 + 7) and the two 8-byte time stamps after it
  // fall on multiples of eight.
  U8 pad[7];  // 13
  // A nested record of four bytes. The checks below also pin its inner fields at 20, 21 and 22, so
  // a change to ZR8_SCHEDULE_FREQ in the common header can stop this file from building.
  ZR8_SCHEDULE_FREQ execFreq;  // 20
  ZR8_TIME_STAMP nextExec;  // 24
  ZR8_TIME_STAMP lastExec;  // 32
};
ZR_CHECK_SIZE(ZR8_BATTERY_PROPERTIES, 40);
ZR_CHECK_OFFSET(ZR8_BATTERY_PROPERTIES, header, 0);
ZR_CHECK_OFFSET(ZR8_BATTERY_PROPERTIES, energyPackType, 8);
ZR_CHECK_OFFSET(ZR8_BATTERY_PROPERTIES, energyPackSubType, 9);
ZR_CHECK_OFFSET(ZR8_BATTERY_PROPERTIES, bbuMode, 10);
ZR_CHECK_OFFSET(ZR8_BATTERY_PROPERTIES, autoLearnMode, 11);
ZR_CHECK_OFFSET(ZR8_BATTERY_PROPERTIES, learnDelayInterval, 12);
ZR_CHECK_OFFSET(ZR8_BATTERY_PROPERTIES, pad, 13);
ZR_CHECK_OFFSET(ZR8_BATTERY_PROPERTIES, execFreq.supportedUnits, 20);
ZR_CHECK_OFFSET(ZR8_BATTERY_PROPERTIES, execFreq.unit, 21);
ZR_CHECK_OFFSET(ZR8_BATTERY_PROPERTIES, execFreq.value, 22);
ZR_CHECK_OFFSET(ZR8_BATTERY_PROPERTIES, execFreq, 20);
ZR_CHECK_OFFSET(ZR8_BATTERY_PROPERTIES, nextExec, 24);
ZR_CHECK_OFFSET(ZR8_BATTERY_PROPERTIES, lastExec, 32);

// ZR8_SUPERCAP_PROPERTIES (32 bytes)
struct ZR8_SUPERCAP_PROPERTIES {
  ZR8_API_HEADER header;  // 0
  U8 energyPackType;  // 8
  U8 energyPackSubType;  // 9
  U8 pad[22];  // 10
};
ZR_CHECK_SIZE(ZR8_SUPERCAP_PROPERTIES, 32);
ZR_CHECK_OFFSET(ZR8_SUPERCAP_PROPERTIES, header, 0);
ZR_CHECK_OFFSET(ZR8_SUPERCAP_PROPERTIES, energyPackType, 8);
ZR_CHECK_OFFSET(ZR8_SUPERCAP_PROPERTIES, energyPackSubType, 9);
ZR_CHECK_OFFSET(ZR8_SUPERCAP_PROPERTIES, pad, 10);

// ZR8_ENERGY_PACK_PROPERTIES (40 bytes)
union ZR8_ENERGY_PACK_PROPERTIES {
  // Read energyPackType through either member first, then choose. In the supercap form bytes 10 to
  // 31 are padding, so reading batteryProp from a supercap record gives meaningless modes and
  // times.
  ZR8_SUPERCAP_PROPERTIES supercapProp;  // 0
  ZR8_BATTERY_PROPERTIES batteryProp;  // 0
};
ZR_CHECK_SIZE(ZR8_ENERGY_PACK_PROPERTIES, 40);
ZR_CHECK_OFFSET(ZR8_ENERGY_PACK_PROPERTIES, supercapProp, 0);
ZR_CHECK_OFFSET(ZR8_ENERGY_PACK_PROPERTIES, batteryProp, 0);

// Date of manufacture of an energy pack, packed in 16 bits (battery and
// supercap VPD alike).
struct ZR8_MFG_DATE {
  // Day is in bits 0 to 4, month in bits 5 to 8 and year in bits 9 to 15. For example, 0x5A6F is
  // day 15, month 3, year 45. With the year on top, comparing two raw values as integers puts them
  // in date order.
  U16 raw;  // 0
  // Five bits hold 0 to 31, so an unset day of 0 is possible; likewise month can come back as 0 or
  // 13 to 15. Check both before building a calendar date.
  U16 day() const { return zrBits<U16>(raw, 0, 5); }
  void setDay(U16 v) { raw = zrSetBits(raw, 0, 5, v); }
  U16 month() const { return zrBits<U16>(raw, 5, 4); }
  void setMonth(U16 v) { raw = zrSetBits(raw, 5, 4, v); }
  // Seven bits hold 0 to 127, too few for a full calendar year, so this is an offset that a caller
  // must add to a base year.
  U16 year() const { return zrBits<U16>(raw, 9, 7); }
  // The caller passes the offset and not a calendar year: 2020 needs eleven bits and does not fit
  // in seven.
  void setYear(U16 v) { raw = zrSetBits(raw, 9, 7, v); }
};
ZR_CHECK_SIZE(ZR8_MFG_DATE, 2);

// ZR8_BATTERY_VPD_INFO (64 bytes)
struct ZR8_BATTERY_VPD_INFO {
  ZR8_API_HEADER header;  // 0
  U8 energyPackType;  // 8
  U8 energyPackSubType;  // 9
  // At offset 10 here but at 16 in ZR8_SUPERCAP_VPD_INFO. Several names occur in both records at
  // different places, so the right union member must be chosen before reading any of them.
  ZR8_MFG_DATE dateOfMfg;  // 10
  U16 designCapacity;  // 12
  U16 designVoltage;  // 14
  U16 specificationInfo;  // 16
  U16 serialNumber;  // 18
  U16 packStatConfiguration;  // 20
  // The text-like fields are fixed-width bytes with no promise of a terminator. Here mfgName runs
  // straight into deviceName at 32, so bound each copy by the size of its own array.
  U8 mfgName[10];  // 22
  U8 deviceName[8];  // 32
  U8 deviceChemistry[5];  // 40
  // Starts at the odd offset 45 right after the five chemistry bytes, which is harmless for a byte
  // array. A multi-byte field put here would be unaligned.
  U8 mfgData[8];  // 45
  U8 transparentLearns;  // 53
  U8 moduleVersion[8];  // 54
  U8 appData;  // 62
  U8 pad[1];  // 63
};
ZR_CHECK_SIZE(ZR8_BATTERY_VPD_INFO, 64);
ZR_CHECK_OFFSET(ZR8_BATTERY_VPD_INFO, header, 0);
ZR_CHECK_OFFSET(ZR8_BATTERY_VPD_INFO, energyPackType, 8);
ZR_CHECK_OFFSET(ZR8_BATTERY_VPD_INFO, energyPackSubType, 9);
ZR_CHECK_OFFSET(ZR8_BATTERY_VPD_INFO, dateOfMfg.raw, 10);
ZR_CHECK_OFFSET(ZR8_BATTERY_VPD_INFO, dateOfMfg, 10);
ZR_CHECK_OFFSET(ZR8_BATTERY_VPD_INFO, designCapacity, 12);
ZR_CHECK_OFFSET(ZR8_BATTERY_VPD_INFO, designVoltage, 14);
ZR_CHECK_OFFSET(ZR8_BATTERY_VPD_INFO, specificationInfo, 16);
ZR_CHECK_OFFSET(ZR8_BATTERY_VPD_INFO, serialNumber, 18);
ZR_CHECK_OFFSET(ZR8_BATTERY_VPD_INFO, packStatConfiguration, 20);
ZR_CHECK_OFFSET(ZR8_BATTERY_VPD_INFO, mfgName, 22);
ZR_CHECK_OFFSET(ZR8_BATTERY_VPD_INFO, deviceName, 32);
ZR_CHECK_OFFSET(ZR8_BATTERY_VPD_INFO, deviceChemistry, 40);
ZR_CHECK_OFFSET(ZR8_BATTERY_VPD_INFO, mfgData, 45);
ZR_CHECK_OFFSET(ZR8_BATTERY_VPD_INFO, transparentLearns, 53);
ZR_CHECK_OFFSET(ZR8_BATTERY_VPD_INFO, moduleVersion, 54);
ZR_CHECK_OFFSET(ZR8_BATTERY_VPD_INFO, appData, 62);
ZR_CHECK_OFFSET(ZR8_BATTERY_VPD_INFO, pad, 63);

// ZR8_SUPERCAP_VPD_INFO (88 bytes)
struct ZR8_SUPERCAP_VPD_INFO {
  ZR8_API_HEADER header;  // 0
  U8 energyPackType;  // 8
  U8 energyPackSubType;  // 9
  U16 pcbVersionNo;  // 10
  U16 packVersionNo;  // 12
  U16 serialNo;  // 14
  ZR8_MFG_DATE dateOfMfg;  // 16
  U16 designCapacity;  // 18
  // Eleven bytes, one more than mfgName in the battery record, so a buffer sized for the battery
  // form would cut off the last byte.
  U8 mfgName[11];  // 20
  // Rounds the odd length of mfgName up (20 + 11 + 1 = 32) so that capAssemblerNo starts on an
  // even offset; pad2 does the same after the two 11-byte assembly numbers, moving
  // criticalTemperature to 62.
  U8 pad1;  // 31
  U16 capAssemblerNo;  // 32
  U8 deviceChemistry[5];  // 34
  U8 pcbAssmNo[11];  // 39
  U8 packAssmNo[11];  // 50
  U8 pad2;  // 61
  // Both temperature limits are signed, like temperature in ZR8_ENERGY_PACK_STATUS, so values can
  // be compared without a sign conversion once their units are known to agree.
  S16 criticalTemperature;  // 62
  S16 maxTemperature;  // 64
  U16 designVoltage;  // 66
  U8 deviceName[8];  // 68
  U8 moduleVersion[8];  // 76
  U8 pad[4];  // 84
};
ZR_CHECK_SIZE(ZR8_SUPERCAP_VPD_INFO, 88);
ZR_CHECK_OFFSET(ZR8_SUPERCAP_VPD_INFO, header, 0);
ZR_CHECK_OFFSET(ZR8_SUPERCAP_VPD_INFO, energyPackType, 8);
ZR_CHECK_OFFSET(ZR8_SUPERCAP_VPD_INFO, energyPackSubType, 9);
ZR_CHECK_OFFSET(ZR8_SUPERCAP_VPD_INFO, pcbVersionNo, 10);
ZR_CHECK_OFFSET(ZR8_SUPERCAP_VPD_INFO, packVersionNo, 12);
ZR_CHECK_OFFSET(ZR8_SUPERCAP_VPD_INFO, serialNo, 14);
ZR_CHECK_OFFSET(ZR8_SUPERCAP_VPD_INFO, dateOfMfg.raw, 16);
ZR_CHECK_OFFSET(ZR8_SUPERCAP_VPD_INFO, dateOfMfg, 16);
ZR_CHECK_OFFSET(ZR8_SUPERCAP_VPD_INFO, designCapacity, 18);
ZR_CHECK_OFFSET(ZR8_SUPERCAP_VPD_INFO, mfgName, 20);
ZR_CHECK_OFFSET(ZR8_SUPERCAP_VPD_INFO, pad1, 31);
ZR_CHECK_OFFSET(ZR8_SUPERCAP_VPD_INFO, capAssemblerNo, 32);
ZR_CHECK_OFFSET(ZR8_SUPERCAP_VPD_INFO, deviceChemistry, 34);
ZR_CHECK_OFFSET(ZR8_SUPERCAP_VPD_INFO, pcbAssmNo, 39);
ZR_CHECK_OFFSET(ZR8_SUPERCAP_VPD_INFO, packAssmNo, 50);
ZR_CHECK_OFFSET(ZR8_SUPERCAP_VPD_INFO, pad2, 61);
ZR_CHECK_OFFSET(ZR8_SUPERCAP_VPD_INFO, criticalTemperature, 62);
ZR_CHECK_OFFSET(ZR8_SUPERCAP_VPD_INFO, maxTemperature, 64);
ZR_CHECK_OFFSET(ZR8_SUPERCAP_VPD_INFO, designVoltage, 66);
ZR_CHECK_OFFSET(ZR8_SUPERCAP_VPD_INFO, deviceName, 68);
ZR_CHECK_OFFSET(ZR8_SUPERCAP_VPD_INFO, moduleVersion, 76);
ZR_CHECK_OFFSET(ZR8_SUPERCAP_VPD_INFO, pad, 84);

// ZR8_ENERGY_PACK_VPD_INFO (88 bytes)
union ZR8_ENERGY_PACK_VPD_INFO {
  // The supercap form sets the size at 88, while the battery form ends at 64, leaving 24 bytes
  // outside it. Choosing the wrong member still compiles: at offset 10 the battery form has the
  // manufacturing date where this one has pcbVersionNo.
  ZR8_SUPERCAP_VPD_INFO supercapVpd;  // 0
  ZR8_BATTERY_VPD_INFO batteryVpd;  // 0
};
ZR_CHECK_SIZE(ZR8_ENERGY_PACK_VPD_INFO, 88);
ZR_CHECK_OFFSET(ZR8_ENERGY_PACK_VPD_INFO, supercapVpd, 0);
ZR_CHECK_OFFSET(ZR8_ENERGY_PACK_VPD_INFO, batteryVpd, 0);

// ZR8_SAS_PHY_CONNECTION (32 bytes)
struct ZR8_SAS_PHY_CONNECTION {
  U8 phyNumber;  // 0
  // The speed enum in this header is for PCIe, so do not decode this SAS value with
  // ZR8_PCIE_SPEED.
  U8 currentSpeed;  // 1
  U8 minLinkSpeed;  // 2
  U8 maxLinkSpeed;  // 3
  U8 receptacleIndex;  // 4
  U8 pad;  // 5
  struct info_t {
    U16 raw;  // 6
    U16 disabled() const { return zrBits<U16>(raw, 0, 1); }
    void setDisabled(U16 v) { raw = zrSetBits(raw, 0, 1, v); }
    // Tells whether sasPortNumber at offset 26 can be used. Test this flag and not the number,
    // since 0 may be a real port.
    U16 portNumberValid() const { return zrBits<U16>(raw, 1, 1); }
    void setPortNumberValid(U16 v) { raw = zrSetBits(raw, 1, 1, v); }
    U16 reserved() const { return zrBits<U16>(raw, 2, 14); }
    void setReserved(U16 v) { raw = zrSetBits(raw, 2, 14, v); }
  } info;  // 6
  // Sixteen bytes: address, flag word and filler, which bring supportedLinkSpeed to offset 24. In
  // raw, the low four bits are the device type and bits 4 to 10 are flags. Raw 0x0211 is an end
  // device (1) that is SATA (0x10) and an STP target (0x200).
  struct attachedDevice_t {
    U64 sasAddr;  // 8
    U16 raw;  // 16
    U8 reserved1[6];  // 18
    U16 deviceType() const { return zrBits<U16>(raw, 0, 4); }
    void setDeviceType(U16 v) { raw = zrSetBits(raw, 0, 4, v); }
    U16 deviceIsSata() const { return zrBits<U16>(raw, 4, 1); }
    void setDeviceIsSata(U16 v) { raw = zrSetBits(raw, 4, 1, v); }
    // Initiator and target roles have separate bits for SMP, STP and SSP, so one device can report
    // several roles together; they are not alternatives.
    U16 smpInitiator() const { return zrBits<U16>(raw, 5, 1); }
    void setSmpInitiator(U16 v) { raw = zrSetBits(raw, 5, 1, v); }
    U16 stpInitiator() const { return zrBits<U16>(raw, 6, 1); }
    void setStpInitiator(U16 v) { raw = zrSetBits(raw, 6, 1, v); }
    U16 sspInitiator() const { return zrBits<U16>(raw, 7, 1); }
    void setSspInitiator(U16 v) { raw = zrSetBits(raw, 7, 1, v); }
    U16 smpTarget() const { return zrBits<U16>(raw, 8, 1); }
    void setSmpTarget(U16 v) { raw = zrSetBits(raw, 8, 1, v); }
    U16 stpTarget() const { return zrBits<U16>(raw, 9, 1); }
    void setStpTarget(U16 v) { raw = zrSetBits(raw, 9, 1, v); }
    U16 sspTarget() const { return zrBits<U16>(raw, 10, 1); }
    void setSspTarget(U16 v) { raw = zrSetBits(raw, 10, 1, v); }
    U16 reserved() const { return zrBits<U16>(raw, 11, 5); }
    void setReserved(U16 v) { raw = zrSetBits(raw, 11, 5, v); }
  } attachedDevice;  // 8
  U16 supportedLinkSpeed;  // 24
  U8 sasPortNumber;  // 26
  U8 reserved[5];  // 27
};
ZR_CHECK_SIZE(ZR8_SAS_PHY_CONNECTION, 32);
ZR_CHECK_OFFSET(ZR8_SAS_PHY_CONNECTION, phyNumber, 0);
ZR_CHECK_OFFSET(ZR8_SAS_PHY_CONNECTION, currentSpeed, 1);
ZR_CHECK_OFFSET(ZR8_SAS_PHY_CONNECTION, minLinkSpeed, 2);
ZR_CHECK_OFFSET(ZR8_SAS_PHY_CONNECTION, maxLinkSpeed, 3);
ZR_CHECK_OFFSET(ZR8_SAS_PHY_CONNECTION, receptacleIndex, 4);
ZR_CHECK_OFFSET(ZR8_SAS_PHY_CONNECTION, pad, 5);
ZR_CHECK_OFFSET(ZR8_SAS_PHY_CONNECTION, info.raw, 6);
ZR_CHECK_OFFSET(ZR8_SAS_PHY_CONNECTION, info, 6);
ZR_CHECK_OFFSET(ZR8_SAS_PHY_CONNECTION, attachedDevice.sasAddr, 8);
ZR_CHECK_OFFSET(ZR8_SAS_PHY_CONNECTION, attachedDevice.raw, 16);
ZR_CHECK_OFFSET(ZR8_SAS_PHY_CONNECTION, attachedDevice.reserved1, 18);
ZR_CHECK_OFFSET(ZR8_SAS_PHY_CONNECTION, attachedDevice, 8);
ZR_CHECK_OFFSET(ZR8_SAS_PHY_CONNECTION, supportedLinkSpeed, 24);
ZR_CHECK_OFFSET(ZR8_SAS_PHY_CONNECTION, sasPortNumber, 26);
ZR_CHECK_OFFSET(ZR8_SAS_PHY_CONNECTION, reserved, 27);

// ZR8_SAS_PHY_CONNECTION_ARRAY (40 bytes)
struct ZR8_SAS_PHY_CONNECTION_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  ZR8_SAS_PHY_CONNECTION _sasPhyConnectionArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_SAS_PHY_CONNECTION_ARRAY, 40);
ZR_CHECK_OFFSET(ZR8_SAS_PHY_CONNECTION_ARRAY, arrayHeader, 0);

// ZR8_SAS_LINK_SPEED_CONTROL (8 bytes)
struct ZR8_SAS_LINK_SPEED_CONTROL {
  // Addresses one phy and gives both a lower and an upper speed. Whoever fills this in must keep
  // minLinkSpeed at or below maxLinkSpeed for the pair to describe a range.
  U8 phyNumber;  // 0
  U8 minLinkSpeed;  // 1
  U8 maxLinkSpeed;  // 2
  U8 reserved[5];  // 3
};
ZR_CHECK_SIZE(ZR8_SAS_LINK_SPEED_CONTROL, 8);
ZR_CHECK_OFFSET(ZR8_SAS_LINK_SPEED_CONTROL, phyNumber, 0);
ZR_CHECK_OFFSET(ZR8_SAS_LINK_SPEED_CONTROL, minLinkSpeed, 1);
ZR_CHECK_OFFSET(ZR8_SAS_LINK_SPEED_CONTROL, maxLinkSpeed, 2);
ZR_CHECK_OFFSET(ZR8_SAS_LINK_SPEED_CONTROL, reserved, 3);

// ZR8_SAS_LINK_SPEED_CONTROL_ARRAY (16 bytes)
struct ZR8_SAS_LINK_SPEED_CONTROL_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  ZR8_SAS_LINK_SPEED_CONTROL _sasLinkSpeedControlArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_SAS_LINK_SPEED_CONTROL_ARRAY, 16);
ZR_CHECK_OFFSET(ZR8_SAS_LINK_SPEED_CONTROL_ARRAY, arrayHeader, 0);

// ZR8_PCIE_LANE_CONNECTION (32 bytes)
struct ZR8_PCIE_LANE_CONNECTION {
  // Has the same 32-byte size as ZR8_SAS_PHY_CONNECTION and many of the same offsets, so a
  // mistaken cast between them compiles and looks plausible. They differ at byte 2 (padding here,
  // minLinkSpeed there), in the info bits and at byte 27.
  U8 phyNumber;  // 0
  U8 currentSpeed;  // 1
  U8 pad0;  // 2
  U8 maxLinkSpeed;  // 3
  U8 receptacleIndex;  // 4
  U8 pad;  // 5
  // Bit 0 is disabled, as in the SAS record, but bits 1 to 3 are a clock mode from 0 to 7 where
  // SAS has portNumberValid in bit 1. Raw 0x0006 is an enabled lane with clock mode 3.
  struct info_t {
    U16 raw;  // 6
    U16 disabled() const { return zrBits<U16>(raw, 0, 1); }
    void setDisabled(U16 v) { raw = zrSetBits(raw, 0, 1, v); }
    U16 currentClockMode() const { return zrBits<U16>(raw, 1, 3); }
    void setCurrentClockMode(U16 v) { raw = zrSetBits(raw, 1, 3, v); }
    U16 reserved() const { return zrBits<U16>(raw, 4, 12); }
    void setReserved(U16 v) { raw = zrSetBits(raw, 4, 12, v); }
  } info;  // 6
  // Keeps the 16-byte shape of the SAS counterpart, with the type again in the low four bits.
  // Decode it with ZR8_PCIE_DEVICE_TYPE, as the numbers mean other things in the SAS set: 1 is
  // NVMe here and an end device there.
  struct attachedDevice_t {
    U64 wwid;  // 8
    U16 raw;  // 16
    U8 reserved1[6];  // 18
    U16 deviceType() const { return zrBits<U16>(raw, 0, 4); }
    void setDeviceType(U16 v) { raw = zrSetBits(raw, 0, 4, v); }
    U16 reserved() const { return zrBits<U16>(raw, 4, 12); }
    void setReserved(U16 v) { raw = zrSetBits(raw, 4, 12, v); }
  } attachedDevice;  // 8
  // Two bytes wide, whereas currentSpeed and maxLinkSpeed have one. The values of ZR8_PCIE_SPEED
  // go up to 16 and fit either width.
  U16 supportedLinkSpeed;  // 24
  // A PCIe link is made up of one or more lanes, so several lane records can carry the same
  // number. ZR8_PCIE_LINK_SPEED_CONTROL is keyed by this and not by phyNumber.
  U8 pcieLinkNumber;  // 26
  U8 clockMapId;  // 27
  U8 reserved[4];  // 28
};
ZR_CHECK_SIZE(ZR8_PCIE_LANE_CONNECTION, 32);
ZR_CHECK_OFFSET(ZR8_PCIE_LANE_CONNECTION, phyNumber, 0);
ZR_CHECK_OFFSET(ZR8_PCIE_LANE_CONNECTION, currentSpeed, 1);
ZR_CHECK_OFFSET(ZR8_PCIE_LANE_CONNECTION, pad0, 2);
ZR_CHECK_OFFSET(ZR8_PCIE_LANE_CONNECTION, maxLinkSpeed, 3);
ZR_CHECK_OFFSET(ZR8_PCIE_LANE_CONNECTION, receptacleIndex, 4);
ZR_CHECK_OFFSET(ZR8_PCIE_LANE_CONNECTION, pad, 5);
ZR_CHECK_OFFSET(ZR8_PCIE_LANE_CONNECTION, info.raw, 6);
ZR_CHECK_OFFSET(ZR8_PCIE_LANE_CONNECTION, info, 6);
ZR_CHECK_OFFSET(ZR8_PCIE_LANE_CONNECTION, attachedDevice.wwid, 8);
ZR_CHECK_OFFSET(ZR8_PCIE_LANE_CONNECTION, attachedDevice.raw, 16);
ZR_CHECK_OFFSET(ZR8_PCIE_LANE_CONNECTION, attachedDevice.reserved1, 18);
ZR_CHECK_OFFSET(ZR8_PCIE_LANE_CONNECTION, attachedDevice, 8);
ZR_CHECK_OFFSET(ZR8_PCIE_LANE_CONNECTION, supportedLinkSpeed, 24);
ZR_CHECK_OFFSET(ZR8_PCIE_LANE_CONNECTION, pcieLinkNumber, 26);
ZR_CHECK_OFFSET(ZR8_PCIE_LANE_CONNECTION, clockMapId, 27);
ZR_CHECK_OFFSET(ZR8_PCIE_LANE_CONNECTION, reserved, 28);

// ZR8_PCIE_LANE_CONNECTION_ARRAY (40 bytes)
struct ZR8_PCIE_LANE_CONNECTION_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  ZR8_PCIE_LANE_CONNECTION _pcieLaneConnectionArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_PCIE_LANE_CONNECTION_ARRAY, 40);
ZR_CHECK_OFFSET(ZR8_PCIE_LANE_CONNECTION_ARRAY, arrayHeader, 0);

// ZR8_PCIE_LINK_SPEED_CONTROL (8 bytes)
struct ZR8_PCIE_LINK_SPEED_CONTROL {
  // Addresses a whole link, where the SAS control record addresses a single phy. There is no
  // minimum speed, so maxLinkSpeed is at byte 1, the place of minLinkSpeed in the SAS form; the
  // two 8-byte records are not interchangeable.
  U8 pcieLinkNumber;  // 0
  U8 maxLinkSpeed;  // 1
  U8 reserved[6];  // 2
};
ZR_CHECK_SIZE(ZR8_PCIE_LINK_SPEED_CONTROL, 8);
ZR_CHECK_OFFSET(ZR8_PCIE_LINK_SPEED_CONTROL, pcieLinkNumber, 0);
ZR_CHECK_OFFSET(ZR8_PCIE_LINK_SPEED_CONTROL, maxLinkSpeed, 1);
ZR_CHECK_OFFSET(ZR8_PCIE_LINK_SPEED_CONTROL, reserved, 2);

// ZR8_PCIE_LINK_SPEED_CONTROL_ARRAY (16 bytes)
struct ZR8_PCIE_LINK_SPEED_CONTROL_ARRAY {
  ZR8_ARRAY_HEADER arrayHeader;  // 0
  ZR8_PCIE_LINK_SPEED_CONTROL _pcieLinkSpeedControlArray;  // 8  // first of `availableNumberOfElements` elements, each `sizeOfEachElementInBytes` bytes after the previous
};
ZR_CHECK_SIZE(ZR8_PCIE_LINK_SPEED_CONTROL_ARRAY, 16);
ZR_CHECK_OFFSET(ZR8_PCIE_LINK_SPEED_CONTROL_ARRAY, arrayHeader, 0);

#pragma pack(pop)
