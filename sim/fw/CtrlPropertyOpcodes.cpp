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
#include "wire/RecordField.h"
#include "wire/ZrController.h"
#include "sim/core/ControllerEvents.h"
#include "sim/core/SimClock.h"
#include "sim/fw/Registry.h"
#include "wire/Opcodes.h"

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

const PropField kPropFields[] = {
    {"enableAutoRebuild", 12, 4, 0, 1}, {"enableEnergyPackWarning", 12, 4, 1, 1},
    {"exposeEnclosureDevices", 12, 4, 2, 1}, {"maintainPdFailHistory", 12, 4, 3, 1},
    {"maintainPdFailHistoryAdvHost", 12, 4, 4, 1}, {"abortCCOnError", 12, 4, 5, 1},
    {"enableCopyBack", 12, 4, 6, 1}, {"enableCopyBackOnHDDSMARTer", 12, 4, 7, 1},
    {"enableCopyBackOnSSDSMARTer", 12, 4, 8, 1}, {"prCorrectUnconfiguredAreas", 12, 4, 9, 1},
    {"enableSSDPatrolRead", 12, 4, 10, 1}, {"enableSpinDownUnconfigured", 12, 4, 11, 1},
    {"disableAutoOnlineCtrlReset", 12, 4, 12, 1}, {"disableAllOnlineCtrlReset", 12, 4, 13, 1},
    {"allowBootWithPreservedCache", 12, 4, 14, 1}, {"enableSpinDownHS", 12, 4, 15, 1},
    {"enableDriveWCEforRebuild", 12, 4, 16, 1}, {"useGlobalSparesForEmergency", 12, 4, 17, 1},
    {"useUnconfGoodForEmergency", 12, 4, 18, 1}, {"useEmergencySparesforSMARTer", 12, 4, 19, 1},
    {"failRaidPdOnSMARTer", 12, 4, 20, 1}, {"failAdvHostPdOnSMARTer", 12, 4, 21, 1},
    {"enableAdvHostPdSesMgmt", 12, 4, 22, 1}, {"SESVPDAssociationTypeInMultiPathCfg", 12, 4, 23, 1},
    {"baseEnclLevel", 12, 4, 24, 1}, {"enableSmartPollRaidPds", 12, 4, 25, 1},
    {"enableSMartPollAdvHostPds", 12, 4, 26, 1}, {"enablePdTempPoll", 12, 4, 27, 1},
    {"enableLockmerOnAdvHostPD", 12, 4, 28, 1}, {"enableHostSecurityOnAdvHostPD", 12, 4, 29, 1},
    {"enableDataLossWarning", 12, 4, 30, 1}, {"headlessBootMode", 12, 4, 31, 1},
    {"deviceReportingOrder", 16, 4, 0, 1}, {"enableHostATASecurityOnAdvHostPD", 16, 4, 1, 1},
    {"enableLockmerOnUnconfiguredPD", 16, 4, 2, 1}, {"enableTempPollRaidPds", 16, 4, 3, 1},
    {"enableTempPollAdvHostPds", 16, 4, 4, 1}, {"captureSODPLLogs", 16, 4, 5, 1},
    {"smartPollIntervalExternal", 24, 2, 0, 0}, {"smartPollIntervalInternal", 26, 2, 0, 0},
    {"rebuildRate", 28, 1, 0, 0}, {"patrolReadRate", 29, 1, 0, 0}, {"bgiRate", 30, 1, 0, 0},
    {"ccRate", 31, 1, 0, 0}, {"oceRate", 32, 1, 0, 0}, {"coercionMode", 33, 1, 0, 0},
    {"eccBucketLeakRate", 34, 2, 0, 0}, {"eccBucketSize", 36, 1, 0, 0}, {"rebuildOperatingMode", 37, 1, 0, 0},
    {"spinDownTimeInMinutes", 38, 2, 0, 0}, {"spinupDriveCount", 40, 1, 0, 0}, {"spinupDelay", 41, 1, 0, 0},
    {"spinupEnclDriveCount", 42, 1, 0, 0}, {"spinupEnclDelay", 43, 1, 0, 0},
    {"pdDegradedMedia", 92, 1, 0, 0}, {"bootMode", 93, 1, 0, 0}, {"cacheOffloadEncryptionType", 126, 1, 0, 0},
    {"dmhi", 127, 1, 0, 0}, {"firstDevicePersistentId", 128, 2, 0, 0}, {"pcieRefClkOverride", 130, 1, 0, 0},
    {"pciePERSTOverride", 131, 1, 0, 0}, {"i3cProgram", 132, 2, 0, 0},
    {"EIDRetentionInSec.i2cTransport", 134, 1, 0, 0}, {"EIDRetentionInSec.pcieTransport", 135, 1, 0, 0},
    {"enableSpinDownConfiguredAtShutdown", 142, 2, 0, 0},
};

// Byte ranges marked as a whole: the three per-drive-kind default blocks
// and the name.
struct PropBlock {
  const char* name;
  uint16_t offset;
  uint16_t bytes;
};
const PropBlock kPropBlocks[] = {
    {"ldDefaultHDD", 44, 16}, {"ldDefaultSSD", 60, 16}, {"ldDefaultNVMe", 76, 16}, {"name", 94, 32}};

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

void markModifiable(const Json& ctrl, ZR8_CTRL_PROPERTIES& m) { applyMarks(ctrl, "propertiesModifiable", m); }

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
  toModel(r, props);
  recordFieldsToModel(r, props);
  ctrl["propertiesRecord"] = bytesToHex(in, sizeof r);
  logEvent(ctrl, simNowMs(c.state()), FwEvent::CtrlPropertyChange, noArgs(), 0, "Controller properties changed");
  c.changed();
}

}  // namespace

void registerControllerPropertyOpcodes(Registry& r) {
  r.add(ZR8_OPC_CTRL_PROPS, getProperties, "controller properties");
  r.add(ZR8_OPC_CTRL_SET_PROPS, setProperties, "set controller properties");
}

}  // namespace qvsim
