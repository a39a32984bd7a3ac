// The named fields of the simulated controller information that a
// capability profile sets: every capability bit group (hardware, RAID
// levels, presentation, adapter, virtual-drive and drive operations), the
// drive counts per RAID level, the configuration limits, the persistent-id
// and key-length limits. A name is the record's field name; where two
// groups share one, "group.field" tells them apart.
#include "sim/model/CapabilityFields.h"

#include <cstring>
#include <map>
#include <memory>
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
constexpr uint16_t kNoRow = UINT16_MAX;
constexpr size_t kFieldCount = sizeof kFields / sizeof kFields[0];
struct FieldIndex {
  std::unordered_map<std::string_view, uint16_t> first;  // a name's first row
  uint16_t next[kFieldCount];                             // the next row of the same name
  FieldIndex() {
    first.reserve(kFieldCount);
    for (size_t i = kFieldCount; i-- > 0;) {
      const auto r = first.try_emplace(kFields[i].name, static_cast<uint16_t>(i));
      next[i] = r.second ? kNoRow : r.first->second;
      r.first->second = static_cast<uint16_t>(i);
    }
  }
  uint16_t named(std::string_view name) const {
    const auto it = first.find(name);
    return it == first.end() ? kNoRow : it->second;
  }
};

const CapField* findField(const std::string& key) {
  // Never destroyed: the run's end spends nothing on it.
  static const FieldIndex& index = *new FieldIndex();
  const std::string_view k(key);
  const size_t dot = k.find('.');
  if (dot != std::string_view::npos) {
    const std::string_view group = k.substr(0, dot);
    for (uint16_t i = index.named(k.substr(dot + 1)); i != kNoRow; i = index.next[i])
      if (kFields[i].group[0] != '\0' && group == kFields[i].group) return &kFields[i];
  }
  const uint16_t i = index.named(k);
  return i != kNoRow && index.next[i] == kNoRow ? &kFields[i] : nullptr;
}

// What a profile does to the two records, as the bits it writes and their
// values. A profile is learnt in one pass over its entries (each field
// found by name once) and kept for the process: the controller information
// is built several times a run, and most controllers share a profile.
struct ProfileWrite {
  uint8_t sMask[sizeof(ZR8_CTRL_STATIC_INFO)], sValue[sizeof(ZR8_CTRL_STATIC_INFO)];
  uint8_t pMask[sizeof(ZR8_CTRL_STATIC_INFO)], pValue[sizeof(ZR8_CTRL_STATIC_INFO)];
};

// Writes value into one record of the pair (mask, value): the field's bits
// become written ones, holding value.
void writeField(uint8_t* mask, uint8_t* value, const CapField& f, uint32_t v) {
  setField(mask, f, fullMask(f));
  setField(value, f, v);
}

// Learns the profile's entries in their order (a later entry over an
// earlier one), "reportOnlyListed" first clearing every named field's
// populated twin.
void learnWrite(const Json& profile, ProfileWrite& w) {
  std::memset(&w, 0, sizeof w);
  if (getB(profile, "reportOnlyListed", false))
    for (const CapField& f : kFields) writeField(w.pMask, w.pValue, f, 0);
  for (auto it = profile.begin(); it != profile.end(); ++it) {
    if (it.key() == "reportOnlyListed") continue;
    const CapField* f = findField(it.key());
    if (!f) {
      simTrace("firmware: capability profile entry \"%s\" names no field", it.key().c_str());
      continue;
    }
    const Json& v = it.value();
    if (v.is_string() && v.get<std::string>() == kNotReported) {
      writeField(w.sMask, w.sValue, *f, 0);
      writeField(w.pMask, w.pValue, *f, 0);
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
    writeField(w.sMask, w.sValue, *f, value);
    writeField(w.pMask, w.pValue, *f, fullMask(*f));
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

// A profile and what it writes.
struct Learnt {
  Json profile;
  ProfileWrite write;
};

// A personality's default profile: fixed, learnt once per process.
const ProfileWrite& defaultWrite(int personality) {
  static auto& byPersonality = *new std::map<int, std::unique_ptr<ProfileWrite>>();
  std::unique_ptr<ProfileWrite>& w = byPersonality[personality];
  if (!w) {
    w = std::make_unique<ProfileWrite>();
    learnWrite(defaultCapabilityProfile(personality), *w);
  }
  return *w;
}

// Whether two profiles write the same: the same names, each value of the
// same kind (a number of either sign is one kind: a model built in memory
// holds signed numbers, one read from the file unsigned ones) and equal.
int kindOf(const Json& v) {
  return v.is_number_integer() ? 0 : 1 + static_cast<int>(v.type());
}
bool sameProfile(const Json& a, const Json& b) {
  if (!a.is_object() || !b.is_object()) return a.type() == b.type() && a == b;
  if (a.size() != b.size()) return false;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
    if (i.key() != j.key() || kindOf(*i) != kindOf(*j) || *i != *j) return false;
  return true;
}

// A controller's own profile, learnt once per process for each distinct
// profile (found by its content: the model's profiles move in memory as
// controllers are read and changed). One equal to its personality's
// default writes what the default wrote. The kept profiles are few; past
// a bound they are all learnt afresh.
const ProfileWrite& ownWrite(const Json& own, int personality) {
  static auto& kept = *new std::vector<std::unique_ptr<Learnt>>();
  if (sameProfile(own, defaultCapabilityProfile(personality))) return defaultWrite(personality);
  for (const auto& l : kept)
    if (sameProfile(l->profile, own)) return l->write;
  if (kept.size() >= 256) kept.clear();
  kept.push_back(std::make_unique<Learnt>());
  Learnt& l = *kept.back();
  l.profile = own;
  learnWrite(own, l.write);
  return l.write;
}

}  // namespace

void applyCapabilityProfile(const Json& ctrl, ZR8_CTRL_STATIC_INFO& st, ZR8_CTRL_STATIC_INFO& pop) {
  uint8_t* s = reinterpret_cast<uint8_t*>(&st);
  uint8_t* p = reinterpret_cast<uint8_t*>(&pop);
  const Json& own = getO(ctrl, "capabilityProfile");
  std::lock_guard<std::mutex> g(writesLock());
  const int personality = static_cast<int>(getU(ctrl, "personality", 2));
  applyWrite(defaultWrite(personality), s, p);
  applyWrite(ownWrite(own, personality), s, p);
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
