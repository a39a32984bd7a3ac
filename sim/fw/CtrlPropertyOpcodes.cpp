// Controller properties (0x01020100 read, 0x01020200 write) of the simulated
// firmware. The current copy is kept in the model as the fields the system
// shows ("properties", where any field may also be named by its record
// name) and, once the host has written it, as the exact record written, so
// that the next read returns it unchanged; a write also puts every field
// into "properties" under its record name. Every field is reported unless
// "propertiesPopulated" says otherwise (or the controller is
// "populatedNone"); "propertiesModifiable" names the
// fields the host may not change;
// the factory defaults come from "factoryDefaults" (same keys as
// "properties").
#include <cstring>
#include <string>
#include <vector>

#include "sim/core/Hex.h"
#include "sim/core/Session.h"
#include "sim/core/SimClock.h"
#include "sim/model/CapabilityFields.h"
#include "sim/fw/Registry.h"
#include "sim/rules/ControllerEvents.h"
#include "sim/rules/Operations.h"
#include "wire/Opcodes.h"
#include "wire/RecordField.h"
#include "wire/ZrController.h"

namespace qvsim {

namespace {

// Fills the n bytes at p from hexadecimal text of exactly n bytes.
bool fromHex(const std::string& s, uint8_t* p, size_t n) {
  std::vector<uint8_t> bytes;
  if (!hexToBytes(s, &bytes) || bytes.size() != n) return false;
  std::memcpy(p, bytes.data(), n);
  return true;
}

void overlayModelFields(const Json& props, ZR8_CTRL_PROPERTIES& r);

// The fields of the model's "properties" as a record.
void fromModel(const Json& props, const Json& ctrl, ZR8_CTRL_PROPERTIES& r) {
  std::memset(&r, 0, sizeof r);
  r.ref.ref = ctrlReference(ctrl);
  auto& f = r.OnOffProperties.flags;
  f.setEnableAutoRebuild(getB(props, "autoRebuild", true));
  f.setEnableCopyBack(getB(props, "copybackEnabled", true));
  f.setEnableCopyBackOnHDDSMARTer(getB(props, "smartCopybackEnabled", true));
  f.setEnableCopyBackOnSSDSMARTer(getB(props, "smartCopybackEnabled", true));
  f.setDisableAutoOnlineCtrlReset(getB(props, "disableAutoOnlineReset", false));
  f.setDisableAllOnlineCtrlReset(getB(props, "disableAllOnlineReset", false));
  f.setEnableSpinDownUnconfigured(getB(props, "dsEnabled", false));
  r.rebuildRate = static_cast<U8>(getU(props, "rebuildRate", 30));
  r.patrolReadRate = static_cast<U8>(getU(props, "patrolReadRate", 30));
  r.bgiRate = static_cast<U8>(getU(props, "bgiRate", 30));
  r.ccRate = static_cast<U8>(getU(props, "ccRate", 30));
  r.oceRate = static_cast<U8>(getU(props, "reconRate", 30));
  r.coercionMode = static_cast<U8>(getU(props, "coercionMode", 0));
  r.spinupDriveCount = static_cast<U8>(getU(props, "spinupDriveCount", 4));
  r.spinupDelay = static_cast<U8>(getU(props, "spinupDelaySecs", 2));
  r.spinDownTimeInMinutes = static_cast<U16>(getU(props, "spinDownMinutes", 30));
  // The strip a new virtual drive takes per drive kind: 256 KiB (code 9).
  const U8 strip = static_cast<U8>(getU(props, "defaultStripCode", 9));
  r.ldDefaultHDD.stripSize = strip;
  r.ldDefaultSSD.stripSize = strip;
  r.ldDefaultNVMe.stripSize = strip;
  // Shipped settings of the fields the model does not name: the cache
  // offload encrypted (record code 2, AES-XTS-256; 1 is none) where the
  // controller can encrypt it, no first reporting device, a full ECC bucket
  // leaking once a day, SMART and temperature polled every five minutes.
  r.cacheOffloadEncryptionType = getU(ctrl, "personality", 2) == 2 ? 2 : 1;
  r.firstDevicePersistentId = 0xFFFF;
  r.eccBucketSize = 255;
  r.eccBucketLeakRate = 1440;
  r.smartPollIntervalExternal = 300;
  r.smartPollIntervalInternal = 300;
  r.rebuildOperatingMode = 1;
  f.setEnableEnergyPackWarning(1);
  f.setEnableDataLossWarning(1);
  f.setMaintainPdFailHistory(1);
  f.setEnableSmartPollRaidPds(1);
  f.setEnablePdTempPoll(1);
  f.setEnableTempPollRaidPds(1);
  overlayModelFields(props, r);
}

// Writes the record's known fields back into the model's "properties".
void toModel(const ZR8_CTRL_PROPERTIES& r, Json& props) {
  const auto& f = r.OnOffProperties.flags;
  props["autoRebuild"] = f.enableAutoRebuild() != 0;
  props["copybackEnabled"] = f.enableCopyBack() != 0;
  props["smartCopybackEnabled"] = f.enableCopyBackOnHDDSMARTer() != 0;
  props["disableAutoOnlineReset"] = f.disableAutoOnlineCtrlReset() != 0;
  props["disableAllOnlineReset"] = f.disableAllOnlineCtrlReset() != 0;
  props["dsEnabled"] = f.enableSpinDownUnconfigured() != 0;
  props["rebuildRate"] = r.rebuildRate;
  props["patrolReadRate"] = r.patrolReadRate;
  props["bgiRate"] = r.bgiRate;
  props["ccRate"] = r.ccRate;
  props["reconRate"] = r.oceRate;
  props["coercionMode"] = r.coercionMode;
  props["spinupDriveCount"] = r.spinupDriveCount;
  props["spinupDelaySecs"] = r.spinupDelay;
  props["spinDownMinutes"] = r.spinDownTimeInMinutes;
}

// The fields of the record by name, as the model's "propertiesModifiable"
// names them: offset, size of the field or of its word, first bit, bit
// count (0 for the whole field).
struct PropField {
  const char* name;
  uint16_t offset;
  uint8_t bytes;
  uint8_t bit;
  uint8_t bits;
};

#define QV_PROP_WHOLE(name, member) \
  {name, ZR_FIELD_OFFSET(ZR8_CTRL_PROPERTIES, member), ZR_FIELD_SIZE(ZR8_CTRL_PROPERTIES, member), 0, 0}
#define QV_PROP_BITS(name, word, bit, bits) \
  {name, ZR_FIELD_OFFSET(ZR8_CTRL_PROPERTIES, word), ZR_FIELD_SIZE(ZR8_CTRL_PROPERTIES, word), bit, bits}
const PropField kPropFields[] = {
    QV_PROP_BITS("enableAutoRebuild", OnOffProperties.flags.raw0, 0, 1),
    QV_PROP_BITS("enableEnergyPackWarning", OnOffProperties.flags.raw0, 1, 1),
    QV_PROP_BITS("exposeEnclosureDevices", OnOffProperties.flags.raw0, 2, 1),
    QV_PROP_BITS("maintainPdFailHistory", OnOffProperties.flags.raw0, 3, 1),
    QV_PROP_BITS("maintainPdFailHistoryAdvHost", OnOffProperties.flags.raw0, 4, 1),
    QV_PROP_BITS("abortCCOnError", OnOffProperties.flags.raw0, 5, 1),
    QV_PROP_BITS("enableCopyBack", OnOffProperties.flags.raw0, 6, 1),
    QV_PROP_BITS("enableCopyBackOnHDDSMARTer", OnOffProperties.flags.raw0, 7, 1),
    QV_PROP_BITS("enableCopyBackOnSSDSMARTer", OnOffProperties.flags.raw0, 8, 1),
    QV_PROP_BITS("prCorrectUnconfiguredAreas", OnOffProperties.flags.raw0, 9, 1),
    QV_PROP_BITS("enableSSDPatrolRead", OnOffProperties.flags.raw0, 10, 1),
    QV_PROP_BITS("enableSpinDownUnconfigured", OnOffProperties.flags.raw0, 11, 1),
    QV_PROP_BITS("disableAutoOnlineCtrlReset", OnOffProperties.flags.raw0, 12, 1),
    QV_PROP_BITS("disableAllOnlineCtrlReset", OnOffProperties.flags.raw0, 13, 1),
    QV_PROP_BITS("allowBootWithPreservedCache", OnOffProperties.flags.raw0, 14, 1),
    QV_PROP_BITS("enableSpinDownHS", OnOffProperties.flags.raw0, 15, 1),
    QV_PROP_BITS("enableDriveWCEforRebuild", OnOffProperties.flags.raw0, 16, 1),
    QV_PROP_BITS("useGlobalSparesForEmergency", OnOffProperties.flags.raw0, 17, 1),
    QV_PROP_BITS("useUnconfGoodForEmergency", OnOffProperties.flags.raw0, 18, 1),
    QV_PROP_BITS("useEmergencySparesforSMARTer", OnOffProperties.flags.raw0, 19, 1),
    QV_PROP_BITS("failRaidPdOnSMARTer", OnOffProperties.flags.raw0, 20, 1),
    QV_PROP_BITS("failAdvHostPdOnSMARTer", OnOffProperties.flags.raw0, 21, 1),
    QV_PROP_BITS("enableAdvHostPdSesMgmt", OnOffProperties.flags.raw0, 22, 1),
    QV_PROP_BITS("SESVPDAssociationTypeInMultiPathCfg", OnOffProperties.flags.raw0, 23, 1),
    QV_PROP_BITS("baseEnclLevel", OnOffProperties.flags.raw0, 24, 1),
    QV_PROP_BITS("enableSmartPollRaidPds", OnOffProperties.flags.raw0, 25, 1),
    QV_PROP_BITS("enableSMartPollAdvHostPds", OnOffProperties.flags.raw0, 26, 1),
    QV_PROP_BITS("enablePdTempPoll", OnOffProperties.flags.raw0, 27, 1),
    QV_PROP_BITS("enableLockmerOnAdvHostPD", OnOffProperties.flags.raw0, 28, 1),
    QV_PROP_BITS("enableHostSecurityOnAdvHostPD", OnOffProperties.flags.raw0, 29, 1),
    QV_PROP_BITS("enableDataLossWarning", OnOffProperties.flags.raw0, 30, 1),
    QV_PROP_BITS("headlessBootMode", OnOffProperties.flags.raw0, 31, 1),
    QV_PROP_BITS("deviceReportingOrder", OnOffProperties.flags.raw1, 0, 1),
    QV_PROP_BITS("enableHostATASecurityOnAdvHostPD", OnOffProperties.flags.raw1, 1, 1),
    QV_PROP_BITS("enableLockmerOnUnconfiguredPD", OnOffProperties.flags.raw1, 2, 1),
    QV_PROP_BITS("enableTempPollRaidPds", OnOffProperties.flags.raw1, 3, 1),
    QV_PROP_BITS("enableTempPollAdvHostPds", OnOffProperties.flags.raw1, 4, 1),
    QV_PROP_BITS("captureSODPLLogs", OnOffProperties.flags.raw1, 5, 1),
    QV_PROP_WHOLE("smartPollIntervalExternal", smartPollIntervalExternal),
    QV_PROP_WHOLE("smartPollIntervalInternal", smartPollIntervalInternal),
    QV_PROP_WHOLE("rebuildRate", rebuildRate),
    QV_PROP_WHOLE("patrolReadRate", patrolReadRate),
    QV_PROP_WHOLE("bgiRate", bgiRate),
    QV_PROP_WHOLE("ccRate", ccRate),
    QV_PROP_WHOLE("oceRate", oceRate),
    QV_PROP_WHOLE("coercionMode", coercionMode),
    QV_PROP_WHOLE("eccBucketLeakRate", eccBucketLeakRate),
    QV_PROP_WHOLE("eccBucketSize", eccBucketSize),
    QV_PROP_WHOLE("rebuildOperatingMode", rebuildOperatingMode),
    QV_PROP_WHOLE("spinDownTimeInMinutes", spinDownTimeInMinutes),
    QV_PROP_WHOLE("spinupDriveCount", spinupDriveCount),
    QV_PROP_WHOLE("spinupDelay", spinupDelay),
    QV_PROP_WHOLE("spinupEnclDriveCount", spinupEnclDriveCount),
    QV_PROP_WHOLE("spinupEnclDelay", spinupEnclDelay),
    QV_PROP_WHOLE("pdDegradedMedia", pdDegradedMedia),
    QV_PROP_WHOLE("bootMode", bootMode),
    QV_PROP_WHOLE("cacheOffloadEncryptionType", cacheOffloadEncryptionType),
    QV_PROP_WHOLE("dmhi", dmhi),
    QV_PROP_WHOLE("firstDevicePersistentId", firstDevicePersistentId),
    QV_PROP_WHOLE("pcieRefClkOverride", pcieRefClkOverride),
    QV_PROP_WHOLE("pciePERSTOverride", pciePERSTOverride),
    QV_PROP_WHOLE("i3cProgram", i3cProgram),
    QV_PROP_WHOLE("EIDRetentionInSec.i2cTransport", EIDRetentionInSec.i2cTransport),
    QV_PROP_WHOLE("EIDRetentionInSec.pcieTransport", EIDRetentionInSec.pcieTransport),
    QV_PROP_WHOLE("enableSpinDownConfiguredAtShutdown", enableSpinDownConfiguredAtShutdown),
};
#undef QV_PROP_WHOLE
#undef QV_PROP_BITS

// Byte ranges marked as a whole: the three per-drive-kind default blocks
// and the name.
struct PropBlock {
  const char* name;
  uint16_t offset;
  uint16_t bytes;
};
const PropBlock kPropBlocks[] = {
    {"ldDefaultHDD", ZR_FIELD_OFFSET(ZR8_CTRL_PROPERTIES, ldDefaultHDD), sizeof(ZR8_CTRL_PROPERTIES::ldDefaultHDD)},
    {"ldDefaultSSD", ZR_FIELD_OFFSET(ZR8_CTRL_PROPERTIES, ldDefaultSSD), sizeof(ZR8_CTRL_PROPERTIES::ldDefaultSSD)},
    {"ldDefaultNVMe", ZR_FIELD_OFFSET(ZR8_CTRL_PROPERTIES, ldDefaultNVMe), sizeof(ZR8_CTRL_PROPERTIES::ldDefaultNVMe)},
    {"name", ZR_FIELD_OFFSET(ZR8_CTRL_PROPERTIES, name), sizeof(ZR8_CTRL_PROPERTIES::name)},
};

void setPropField(uint8_t* rec, const PropField& f, uint32_t v) {
  recordFieldSet(rec, f.offset, f.bytes, f.bit, f.bits, v);
}

// Any field of the record named in the model's "properties" by its record
// name (a number or a boolean; the name as text) takes that value.
void overlayModelFields(const Json& props, ZR8_CTRL_PROPERTIES& r) {
  uint8_t* rec = reinterpret_cast<uint8_t*>(&r);
  for (const PropField& f : kPropFields) {
    auto it = props.find(f.name);
    if (it == props.end()) continue;
    if (it->is_boolean())
      setPropField(rec, f, it->get<bool>() ? 1u : 0u);
    else if (it->is_number_unsigned() || it->is_number_integer())
      setPropField(rec, f, static_cast<uint32_t>(it->get<int64_t>()));
  }
  auto name = props.find("name");
  if (name != props.end() && name->is_string()) {
    const std::string text = name->get<std::string>();
    std::memset(r.name, 0, sizeof r.name);
    std::memcpy(r.name, text.data(), text.size() < sizeof r.name ? text.size() : sizeof r.name);
  }
}

// Every field of the record under its record name (one-bit fields as
// booleans) and the name as text, so that the model shows what was written.
void recordFieldsToModel(const ZR8_CTRL_PROPERTIES& r, Json& props) {
  const uint8_t* rec = reinterpret_cast<const uint8_t*>(&r);
  for (const PropField& f : kPropFields) {
    const uint32_t v = recordFieldGet(rec, f.offset, f.bytes, f.bit, f.bits);
    if (f.bits == 1)
      props[f.name] = v != 0;
    else
      props[f.name] = v;
  }
  char name[sizeof r.name + 1] = {};
  std::memcpy(name, r.name, sizeof r.name);
  props["name"] = std::string(name);
}

// Every field starts marked, or none when the model's list `key`
// ("propertiesPopulated" or "propertiesModifiable") holds "reportOnlyListed"
// true; the list clears a field with false, marks it with true, or gives its
// mark itself with a number (for example the bits of a mask).
void applyMarks(const Json& ctrl, const char* key, ZR8_CTRL_PROPERTIES& m) {
  const Json& list = getO(ctrl, key);
  std::memset(&m, 0, sizeof m);
  if (!getB(list, "reportOnlyListed")) std::memset(reinterpret_cast<uint8_t*>(&m) + 8, 0xFF, sizeof m - 8);
  uint8_t* rec = reinterpret_cast<uint8_t*>(&m);
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it.key() == "reportOnlyListed") continue;
    const Json& v = it.value();
    uint32_t value = 0;
    if (v.is_boolean())
      value = v.get<bool>() ? 0xFFFFFFFFu : 0u;
    else if (v.is_number_unsigned() || v.is_number_integer())
      value = static_cast<uint32_t>(v.get<int64_t>());
    else
      continue;
    bool found = false;
    for (const PropField& f : kPropFields)
      if (it.key() == f.name) {
        setPropField(rec, f, value);
        found = true;
      }
    for (const PropBlock& b : kPropBlocks)
      if (it.key() == b.name) {
        std::memset(rec + b.offset, value ? 0xFF : 0, b.bytes);
        found = true;
      }
    if (!found) simTrace("firmware: %s entry \"%s\" names no field", key, it.key().c_str());
  }
}

void markPopulated(const Json& ctrl, ZR8_CTRL_PROPERTIES& m) { applyMarks(ctrl, "propertiesPopulated", m); }

// A power-saving switch of a drive class the controller cannot spin down
// is not the user's to change.
void markModifiable(const Json& ctrl, ZR8_CTRL_PROPERTIES& m) {
  applyMarks(ctrl, "propertiesModifiable", m);
  auto& f = m.OnOffProperties.flags;
  if (controllerCapability(ctrl, "supportSpinDownUnconfigured") == 0) f.setEnableSpinDownUnconfigured(0);
  if (controllerCapability(ctrl, "supportSpinDownHS") == 0) f.setEnableSpinDownHS(0);
}

void currentProperties(const Json& ctrl, ZR8_CTRL_PROPERTIES& r) {
  std::string raw = getS(ctrl, "propertiesRecord");
  if (!raw.empty() && fromHex(raw, reinterpret_cast<uint8_t*>(&r), sizeof r)) {
    r.ref.ref = ctrlReference(ctrl);
    return;
  }
  fromModel(getO(ctrl, "properties"), ctrl, r);
}

// 0x01020100: 2 current, 3 populated, 4 modifiable, 5 factory default.
void getProperties(FwCommand& c) {
  ZR8_CTRL_PROPERTIES cur, populated, modifiable, def;
  currentProperties(c.ctrl(), cur);
  markPopulated(c.ctrl(), populated);
  // A controller that marks nothing as supplied ("populatedNone").
  if (getB(c.ctrl(), "populatedNone")) std::memset(&populated, 0, sizeof populated);
  markModifiable(c.ctrl(), modifiable);
  fromModel(getO(c.ctrl(), "factoryDefaults"), c.ctrl(), def);
  c.putRecord(2, &cur, sizeof cur);
  c.putRecord(3, &populated, sizeof populated);
  c.putRecord(4, &modifiable, sizeof modifiable);
  c.putRecord(5, &def, sizeof def);
}

// Refuses a field of payload buffer 1 (packet buffer 2): invalidParameter
// {offset U32, length U16, byte 6: unit 0 (bytes), location 32 + 1}.
void refuseField(FwCommand& c, uint32_t offset, uint16_t length) {
  uint32_t ext1 = length | (static_cast<uint32_t>((32 + 1) << 1) << 16);
  c.fail(FW_INVALID_PARAMETER, offset, ext1);
}

// 0x01020200: 2 the new current copy (type 1, size 144).
void setProperties(FwCommand& c) {
  uint32_t len = 0;
  const uint8_t* in = c.input(2, &len);
  if (!in || len < sizeof(ZR8_CTRL_PROPERTIES)) {
    refuseField(c, 0, 8);
    return;
  }
  ZR8_CTRL_PROPERTIES r;
  std::memcpy(&r, in, sizeof r);
  if (r.header.info.type() != ZR8_API_HEADER_TYPE_REGULAR || r.header.availableSizeInBytes != sizeof r) {
    refuseField(c, 0, 8);
    return;
  }
  struct Rate {
    U8 value;
    uint32_t offset;
  };
  for (Rate rate : {Rate{r.rebuildRate, 28}, Rate{r.patrolReadRate, 29}, Rate{r.bgiRate, 30}, Rate{r.ccRate, 31},
                    Rate{r.oceRate, 32}}) {
    if (rate.value > 100) {
      refuseField(c, rate.offset, 1);
      return;
    }
  }
  Json& ctrl = c.ctrl();
  Json& props = ctrl["properties"];
  if (!props.is_object()) props = Json::object();
  const uint32_t rebuildRateBefore = static_cast<uint32_t>(getU(props, "rebuildRate", 30));
  toModel(r, props);
  recordFieldsToModel(r, props);
  // A running rebuild goes on at the rate just set.
  paceOperations(ctrl, "rebuildRate", rebuildRateBefore, static_cast<uint32_t>(getU(props, "rebuildRate", 30)),
                 simNowMs(c.state()));
  ctrl["propertiesRecord"] = bytesToHex(in, sizeof r);
  logEvent(ctrl, simNowMs(c.state()), FwEvent::CtrlPropertyChange, noArgs(), 0, "Controller properties changed");
  c.changed();
}

}  // namespace

void registerControllerPropertyOpcodes(Registry& r) {
  r.add(ZR8_OPC_CTRL_PROPS, getProperties, "controller properties", Reads::Body);
  r.add(ZR8_OPC_CTRL_SET_PROPS, setProperties, "set controller properties", Reads::Body);
}

}  // namespace qvsim
