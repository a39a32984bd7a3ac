// Self diagnostics of the simulated firmware (0x010B0100): mailbox word 1
// the duration in seconds; 2 a scratch buffer, 3 the results list, 4 the
// names list. The tests come from the model's "selfDiag" {tests [{type,
// name, status, passCount}], shortNames (the names list answers one entry
// fewer)}; by default the six engine tests, all passed. Each test starts at
// the simulated clock's time and completes after the duration.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "wire/Opcodes.h"
#include "wire/ZrEvent.h"
#include "sim/core/SimClock.h"
#include "sim/fw/Registry.h"
#include "sim/model/Model.h"

namespace qvsim {

namespace {

// Bytes of one names-list entry: an 8-byte header and the name text.
constexpr uint16_t kNameEntryBytes = 40;

Json defaultTests() {
  Json t = Json::array();
  const char* names[] = {"DMA engine", "XOR engine", "Disk path", "Memory", "NVRAM", "Link"};
  for (int i = 0; i < 6; ++i) t.push_back({{"type", i + 1}, {"name", names[i]}, {"status", 0}, {"passCount", 1}});
  return t;
}

void selfDiagnostics(FwCommand& c) {
  const Json& m = getO(c.ctrl(), "selfDiag");
  const Json tests = m.contains("tests") ? getA(m, "tests") : defaultTests();
  const uint64_t start = simNowMs(c.state());
  const uint64_t end = start + static_cast<uint64_t>(c.w(1)) * 1000u;
  std::vector<ZR8_DIAG_INFO> results;
  std::vector<uint8_t> names;
  for (const Json& t : tests) {
    ZR8_DIAG_INFO d;
    std::memset(&d, 0, sizeof d);
    d.diagType = static_cast<U16>(getU(t, "type"));
    d.status = static_cast<U8>(getU(t, "status"));
    d.passCount = static_cast<U32>(getU(t, "passCount", 1));
    d.diagStartTime = getU(t, "startMs", start);
    d.diagCompletionTime = getU(t, "completionMs", end);
    results.push_back(d);
    std::vector<uint8_t> e(kNameEntryBytes, 0);
    e[0] = 1;
    e[offsetof(ZR8_API_HEADER, availableSizeInBytes)] = kNameEntryBytes;
    const std::string n = getS(t, "name");
    std::memcpy(e.data() + sizeof(ZR8_API_HEADER), n.data(),
                std::min<size_t>(n.size(), kNameEntryBytes - sizeof(ZR8_API_HEADER) - 1));
    names.insert(names.end(), e.begin(), e.end());
  }
  uint16_t nameCount = static_cast<uint16_t>(results.size());
  if (getB(m, "shortNames") && nameCount) --nameCount;
  c.putArray(3, results.data(), static_cast<uint16_t>(results.size()), sizeof(ZR8_DIAG_INFO));
  c.putArray(4, names.data(), nameCount, kNameEntryBytes);
}

}  // namespace

void registerSelfDiagOpcodes(Registry& r) {
  r.add(ZR8_OPC_CTRL_SELF_DIAGNOSTICS, selfDiagnostics, "self diagnostics");
}

}  // namespace qvsim
