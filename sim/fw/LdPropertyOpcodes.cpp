// Virtual-drive properties of the simulated firmware: the property record
// with its populated and modifiable copies (0x03030000; a virtual drive's
// "fixedProperties" lists fields the host may not change), the stored change
// (0x03040000), and the operations allowed on a virtual drive now
// (0x030B0100).
#include <cstring>
#include <string>

#include "sim/core/SimClock.h"
#include "sim/core/SimJson.h"
#include "sim/model/CapabilityFields.h"
#include "sim/model/LdRecords.h"
#include "sim/fw/Registry.h"
#include "sim/model/Model.h"
#include "sim/rules/ControllerEvents.h"
#include "sim/rules/Operations.h"
#include "wire/Opcodes.h"
#include "wire/ZrConfig.h"

namespace qvsim {

namespace {

void ldProperties(FwCommand& c) {
  Json* v = findVirtualDrive(c.ctrl(), c.s(0));
  if (!v) {
    c.fail(FW_DEVICE_NOT_FOUND);
    return;
  }
  ZR8_LD_PROPERTIES cur, marks;
  ldPropertiesOf(*v, cur);
  // Every property is reported and may be changed.
  ldPropertiesBase(marks, *v);
  std::memset(marks.name, 0xFF, sizeof marks.name - 1);
  marks.cachePolicy = marks.diskCachePolicy = marks.noBGI = 0xFF;
  marks.psPolicy = getU(*v, "powerSavePolicy", 0) ? 0xFF : 0;
  marks.raw = 0x7FB;
  // A name that was never set (no "name" member) is not reported;
  // "fixedProperties" names the fields the host may not change.
  ZR8_LD_PROPERTIES populated = marks;
  if (!v->contains("name")) std::memset(populated.name, 0, sizeof populated.name);
  ZR8_LD_PROPERTIES modifiable = marks;
  for (const auto& f : getA(*v, "fixedProperties")) {
    const std::string n = f.is_string() ? f.get<std::string>() : std::string();
    if (n == "name") std::memset(modifiable.name, 0, sizeof modifiable.name);
    if (n == "cachePolicy") modifiable.cachePolicy = 0;
    if (n == "diskCachePolicy") modifiable.diskCachePolicy = 0;
    if (n == "noBGI") modifiable.noBGI = 0;
    if (n == "psPolicy") modifiable.psPolicy = 0;
    if (n == "unmap") modifiable.setUnmapEnabled(0);
    if (n == "wsUnmap") modifiable.setWsUnmapEnabled(0);
    if (n == "cacheBypass") {
      modifiable.setCacheBypassIOSize(0);
      modifiable.setCacheBypassMode(0);
    }
  }
  c.putRecord(2, &cur, sizeof cur);
  c.putRecord(3, &populated, sizeof populated);
  c.putRecord(4, &modifiable, sizeof modifiable);
}

// A virtual drive's cache policies in event texts: "WB, RA, disk cache
// default".
std::string policyText(const ZR8_LD_PROPERTIES& p) {
  return std::string((p.cachePolicy & kAlwaysWriteBack) ? "AWB" : (p.cachePolicy & kWriteBack) ? "WB" : "WT") +
         ((p.cachePolicy & kReadAhead) ? ", RA" : ", NR") + ", disk cache " +
         kDiskCache[p.diskCachePolicy < 3 ? p.diskCachePolicy : 0];
}

void ldSetProperties(FwCommand& c) {
  uint32_t len = 0;
  const uint8_t* in = c.input(2, &len);
  if (!in || len < sizeof(ZR8_LD_PROPERTIES)) {
    c.fail(FW_INVALID_PARAMETER);
    return;
  }
  ZR8_LD_PROPERTIES p;
  std::memcpy(&p, in, sizeof p);
  Json* v = findVirtualDrive(c.ctrl(), p.ref.zrDevRef.persistentId);
  if (!v) {
    c.fail(FW_DEVICE_NOT_FOUND);
    return;
  }
  ZR8_LD_PROPERTIES before;
  ldPropertiesOf(*v, before);
  char name[17];
  std::memset(name, 0, sizeof name);
  std::memcpy(name, p.name, sizeof p.name);
  (*v)["name"] = std::string(name);
  (*v)["writePolicy"] = (p.cachePolicy & kAlwaysWriteBack) ? "awb" : (p.cachePolicy & kWriteBack) ? "wb" : "wt";
  (*v)["readPolicy"] = (p.cachePolicy & kReadAhead) ? "ra" : "nora";
  (*v)["diskCache"] = kDiskCache[p.diskCachePolicy < 3 ? p.diskCachePolicy : 0];
  (*v)["noBgi"] = p.noBGI != 0;
  if (p.psPolicy) (*v)["powerSavePolicy"] = p.psPolicy;
  (*v)["unmap"] = p.unmapEnabled() != 0;
  (*v)["wsUnmap"] = p.wsUnmapEnabled() != 0;
  (*v)["cacheBypassSize"] = p.cacheBypassIOSize();
  (*v)["cacheBypassMode"] = p.cacheBypassMode();
  ZR8_LD_PROPERTIES after;
  ldPropertiesOf(*v, after);
  if (before.cachePolicy != after.cachePolicy || before.diskCachePolicy != after.diskCachePolicy) {
    const uint32_t tid = static_cast<uint32_t>(getU(*v, "targetId"));
    ZR8_EVT_ARG_DATA_DETAILS a = noArgs();
    a.ldProp.ld = ldArg(tid);
    for (auto [to, from] : {std::pair{&a.ldProp.prevProp, &before}, std::pair{&a.ldProp.currentProp, &after}}) {
      to->ref = from->ref;
      to->cachePolicy = from->cachePolicy;
      to->diskCachePolicy = from->diskCachePolicy;
      to->psPolicy = from->psPolicy;
      to->noBGI = from->noBGI;
    }
    logEvent(c.ctrl(), simNowMs(c.state()), FwEvent::VdPolicyChange, a, sizeof a.ldProp,
             "Policy change on " + vdEventName(tid) + " to " + policyText(after) + " from " + policyText(before));
  }
  c.changed();
}

void ldAllowedOps(FwCommand& c) {
  Json* v = findVirtualDrive(c.ctrl(), c.s(0));
  if (!v) {
    c.fail(FW_DEVICE_NOT_FOUND);
    return;
  }
  ZR8_LD_ALLOWED_OPS ops;
  std::memset(&ops, 0, sizeof ops);
  ops.ref.zrDevRef.persistentId = static_cast<U16>(getU(*v, "targetId"));
  ops.ref.zrDevRef.seqNum = static_cast<U16>(getU(*v, "seqNum", 1));
  const bool optimal = getS(*v, "state", "optimal") == "optimal";
  ops.setDeleteLD(1);
  ops.setLocate(1);
  // Initialisation and check as the start commands answer them.
  const bool init = vdOperationCheck(c.ctrl(), *v, "init").allowed();
  ops.setStartFastInit(init ? 1 : 0);
  ops.setStartFullInit(init ? 1 : 0);
  ops.setStartCC(vdOperationCheck(c.ctrl(), *v, "cc").allowed() ? 1 : 0);
  // An expansion as its start answers it; drive addition where the
  // controller offers it (its expansion capability 2).
  const bool oce = optimal && vdOperationCheck(c.ctrl(), *v, "oce").allowed() && getB(*v, "oceSupported", true);
  ops.setStartOCEWithinArray(oce ? 1 : 0);
  ops.setStartOCEWithAddPD(oce && controllerCapability(c.ctrl(), "supportOCE") == 2 ? 1 : 0);
  c.putRecord(2, &ops, sizeof ops);
}

}  // namespace

void registerLdPropertyOpcodes(Registry& r) {
  r.add(ZR8_OPC_LD_PROPS, ldProperties, "virtual drive properties");
  r.add(ZR8_OPC_LD_SET_PROPS, ldSetProperties, "set virtual drive properties");
  r.add(ZR8_OPC_LD_ALLOWED_OPS, ldAllowedOps, "virtual drive allowed operations");
}

}  // namespace qvsim
