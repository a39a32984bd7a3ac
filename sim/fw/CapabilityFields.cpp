// The named fields of the simulated controller information that a
// capability profile sets: every capability bit group (hardware, RAID
// levels, presentation, adapter, virtual-drive and drive operations), the
// drive counts per RAID level, the configuration limits, the persistent-id
// and key-length limits. A name is the record's field name; where two
// groups share one, "group.field" tells them apart.
#include "sim/fw/CapabilityFields.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sim/core/Session.h"
#include "sim/model/CapabilityProfile.h"
#include "wire/CtrlCapabilityFields.h"
#include "wire/RecordField.h"

namespace qvsim {

namespace {

// The fields and their places: the controller information's capability
// table (wire/CtrlCapabilityFields.h), which the data manager reads too.
using CapField = ZR8_CAP_FIELD;
const auto& kFields = kZrCapabilityFields;

uint32_t getField(const uint8_t* rec, const CapField& f) {
  return recordFieldGet(rec, f.place.offset, f.place.bytes, f.place.bit, f.place.bits);
}

void setField(uint8_t* rec, const CapField& f, uint32_t v) { recordFieldSet(rec, f.place.offset, f.place.bytes, f.place.bit, f.place.bits, v); }

// All ones over the field.
uint32_t fullMask(const CapField& f) {
  if (f.place.bits != 0) return (1u << f.place.bits) - 1u;
  return f.place.bytes >= 4 ? 0xFFFFFFFFu : (1u << (8 * f.place.bytes)) - 1u;
}

// The fields by name, found once (rows of one name in table order):
// "group.name" gives the first such row; a bare name gives its row only
// when no other row has that name. No group or name holds a dot.
struct FieldIndex {
  std::unordered_map<std::string_view, std::vector<const CapField*>> byName;
  FieldIndex() {
    byName.reserve(2 * (sizeof kFields / sizeof kFields[0]));
    for (const CapField& f : kFields) byName[f.name].push_back(&f);
  }
  const std::vector<const CapField*>* named(std::string_view name) const {
    const auto it = byName.find(name);
    return it == byName.end() ? nullptr : &it->second;
  }
};

const CapField* findField(const std::string& key) {
  static const FieldIndex index;
  const std::string_view k(key);
  const size_t dot = k.find('.');
  if (dot != std::string_view::npos) {
    const std::string_view group = k.substr(0, dot);
    if (const auto* rows = index.named(k.substr(dot + 1)))
      for (const CapField* f : *rows)
        if (f->group[0] != '\0' && group == f->group) return f;
  }
  const auto* rows = index.named(k);
  return rows && rows->size() == 1 ? rows->front() : nullptr;
}

void applyEntries(const Json& profile, uint8_t* s, uint8_t* p) {
  for (auto it = profile.begin(); it != profile.end(); ++it) {
    if (it.key() == "reportOnlyListed") continue;
    const CapField* f = findField(it.key());
    if (!f) {
      simTrace("firmware: capability profile entry \"%s\" names no field", it.key().c_str());
      continue;
    }
    const Json& v = it.value();
    if (v.is_string() && v.get<std::string>() == kNotReported) {
      setField(s, *f, 0);
      setField(p, *f, 0);
      continue;
    }
    uint32_t value = 0;
    if (v.is_boolean())
      value = v.get<bool>() ? 1u : 0u;
    else if (v.is_number_unsigned() || v.is_number_integer())
      value = static_cast<uint32_t>(v.get<int64_t>());
    else {
      simTrace("firmware: capability profile entry \"%s\" is neither a number nor \"%s\"", it.key().c_str(),
               kNotReported);
      continue;
    }
    setField(s, *f, value);
    setField(p, *f, fullMask(*f));
  }
}

// What a profile does to the two records, as the bits it writes and their
// values: found by applying it to records of zeros and to records of ones
// (a bit the profile writes is the same in both). Applying a profile entry
// by entry looks up each field by name, and the controller information is
// built several times a run.
struct ProfileWrite {
  uint8_t sMask[sizeof(ZR8_CTRL_STATIC_INFO)], sValue[sizeof(ZR8_CTRL_STATIC_INFO)];
  uint8_t pMask[sizeof(ZR8_CTRL_STATIC_INFO)], pValue[sizeof(ZR8_CTRL_STATIC_INFO)];
};

template <class Apply>
void learnWrite(ProfileWrite& w, Apply apply) {
  constexpr size_t n = sizeof(ZR8_CTRL_STATIC_INFO);
  uint8_t s0[n], p0[n], s1[n], p1[n];
  std::memset(s0, 0, n);
  std::memset(p0, 0, n);
  std::memset(s1, 0xFF, n);
  std::memset(p1, 0xFF, n);
  apply(s0, p0);
  apply(s1, p1);
  for (size_t i = 0; i < n; ++i) {
    w.sMask[i] = static_cast<uint8_t>(~(s0[i] ^ s1[i]));
    w.sValue[i] = static_cast<uint8_t>(s0[i] & w.sMask[i]);
    w.pMask[i] = static_cast<uint8_t>(~(p0[i] ^ p1[i]));
    w.pValue[i] = static_cast<uint8_t>(p0[i] & w.pMask[i]);
  }
}

void applyWrite(const ProfileWrite& w, uint8_t* s, uint8_t* p) {
  for (size_t i = 0; i < sizeof(ZR8_CTRL_STATIC_INFO); ++i) {
    s[i] = static_cast<uint8_t>((s[i] & ~w.sMask[i]) | w.sValue[i]);
    p[i] = static_cast<uint8_t>((p[i] & ~w.pMask[i]) | w.pValue[i]);
  }
}

std::mutex& writesLock() {
  static std::mutex m;
  return m;
}

// A personality's default profile: fixed, learnt once per process.
const ProfileWrite& defaultWrite(int personality) {
  static std::map<int, ProfileWrite> byPersonality;
  auto it = byPersonality.find(personality);
  if (it != byPersonality.end()) return it->second;
  const Json profile = defaultCapabilityProfile(personality);
  ProfileWrite& w = byPersonality[personality];
  learnWrite(w, [&](uint8_t* s, uint8_t* p) { applyEntries(profile, s, p); });
  return w;
}

// A controller's own profile, with "reportOnlyListed" clearing what the
// defaults report: learnt once while the model is unchanged (every change
// to the model moves the session generation). A profile is found by its
// place in the model and kept with a copy of what was learnt from: reading
// a controller whole within one generation frees its view, and another
// controller's profile may then take the same place.
const ProfileWrite& ownWrite(const Json& own) {
  struct Learnt {
    Json profile;
    ProfileWrite write;
  };
  static uint64_t keptGeneration = UINT64_MAX;
  static std::map<const Json*, Learnt> byProfile;
  const uint64_t generation = Session::instance().generation();
  if (generation != keptGeneration) {
    byProfile.clear();
    keptGeneration = generation;
  }
  auto it = byProfile.find(&own);
  if (it != byProfile.end() && it->second.profile == own) return it->second.write;
  Learnt& learnt = byProfile[&own];
  learnt = Learnt{own, ProfileWrite()};
  ProfileWrite& w = learnt.write;
  learnWrite(w, [&](uint8_t* s, uint8_t* p) {
    if (getB(own, "reportOnlyListed", false))
      for (const CapField& f : kFields) setField(p, f, 0);
    applyEntries(own, s, p);
  });
  return w;
}

}  // namespace

void applyCapabilityProfile(const Json& ctrl, ZR8_CTRL_STATIC_INFO& st, ZR8_CTRL_STATIC_INFO& pop) {
  uint8_t* s = reinterpret_cast<uint8_t*>(&st);
  uint8_t* p = reinterpret_cast<uint8_t*>(&pop);
  const Json& own = getO(ctrl, "capabilityProfile");
  std::lock_guard<std::mutex> g(writesLock());
  applyWrite(defaultWrite(static_cast<int>(getU(ctrl, "personality", 2))), s, p);
  applyWrite(ownWrite(own), s, p);
}

bool capabilityFieldValue(const ZR8_CTRL_STATIC_INFO& rec, const std::string& name, uint32_t* value) {
  const CapField* f = findField(name);
  if (!f) return false;
  *value = getField(reinterpret_cast<const uint8_t*>(&rec), *f);
  return true;
}

uint32_t controllerCapability(const Json& ctrl, const std::string& name) {
  ZR8_CTRL_STATIC_INFO st, pop;
  std::memset(&st, 0, sizeof st);
  std::memset(&pop, 0, sizeof pop);
  applyCapabilityProfile(ctrl, st, pop);
  uint32_t v = 0;
  return capabilityFieldValue(st, name, &v) ? v : 0;
}

}  // namespace qvsim
