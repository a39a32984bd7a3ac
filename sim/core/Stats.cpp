// Run statistics and their append-only file.
#include "sim/core/Stats.h"

#include <sys/resource.h>
#include <sys/time.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace qvsim {

std::string hex32(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%08X", v);
  return b;
}

// Two digits are the least width, not a limit: 0x5 gives "0x05" and 0x123 gives "0x123", so larger
// callback ids and MPI function numbers keep distinct texts.
std::string hex8(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%02X", v);
  return b;
}

std::string hexBytes(const uint8_t* p, size_t n) {
  std::string t;
  if (!p) return t;
  static const char* digits = "0123456789abcdef";
  // Sized once for two digits per byte, then filled in place, high half first: 0xA5 becomes "a5".
  t.resize(2 * n);
  for (size_t i = 0; i < n; ++i) {
    t[2 * i] = digits[p[i] >> 4];
    t[2 * i + 1] = digits[p[i] & 15];
  }
  return t;
}

std::string hexText(const uint8_t* p, size_t n) {
  // Null has to be caught before the trimming loop, which reads p[n - 1].
  if (!p) return std::string();
  while (n > 0 && p[n - 1] == 0) --n;
  return hexBytes(p, n);
}

void RunStats::countFirmware(uint32_t opcode, const uint8_t* mbox) {
  // The whole zero-filled array is the map key, so a null mbox counts together with a mailbox of
  // 32 zero bytes.
  std::array<uint8_t, 32> m{};
  if (mbox) std::memcpy(m.data(), mbox, m.size());
  ++firmware_[opcode][m];
}

void RunStats::recordRequest(uint32_t instance, const std::string& what) {
  // Appends whether or not recordRequests_ is set; a caller that wants to spare the cost of the
  // text asks recordsRequests() before building it.
  requests_.push_back("c" + std::to_string(instance) + " " + what);
}

std::string firmwareRequestText(uint32_t opcode, const uint8_t* mbox, const std::vector<std::pair<char, uint32_t>>& bufs) {
  std::string m = hexText(mbox, 32);
  // A null mailbox and one of only zero bytes both read "-", which keeps the field from being
  // empty. Buffers R of 512 and W of 16 end the text with "bufs R512,W16".
  std::string t = "fw " + hex32(opcode) + " mbox " + (m.empty() ? "-" : m) + " bufs ";
  if (bufs.empty()) t += "-";
  for (size_t i = 0; i < bufs.size(); ++i) {
    if (i) t += ",";
    t += bufs[i].first;
    t += std::to_string(bufs[i].second);
  }
  return t;
}

namespace {

uint64_t wallMicros() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count());
}

uint64_t cpuMicros() {
  struct rusage u;
  if (getrusage(RUSAGE_SELF, &u) != 0) return 0;
  // Seconds and microseconds joined into one count: 1 s and 250000 us give 1250000.
  auto us = [](const struct timeval& t) {
    return static_cast<uint64_t>(t.tv_sec) * 1000000 + static_cast<uint64_t>(t.tv_usec);
  };
  return us(u.ru_utime) + us(u.ru_stime);
}

// Time the process was ready to run but waited for a processor (the
// scheduler's run delay), 0 where the kernel does not tell it.
uint64_t readyMicros() {
  FILE* f = std::fopen("/proc/self/schedstat", "r");
  if (!f) return 0;
  unsigned long long runNs = 0, waitNs = 0;
  const int got = std::fscanf(f, "%llu %llu", &runNs, &waitNs);
  std::fclose(f);
  return got == 2 ? static_cast<uint64_t>(waitNs / 1000) : 0;
}

}  // namespace

void RunStats::setStateLoad(uint64_t us) {
  stateLoadUs_ = us;
  // With the clock at 5000000 and a load of 2000, the start is 4998000. Later addStateLoad() calls
  // raise the load time but leave this stamp alone.
  runStartUs_ = wallMicros() - us;
}

// Resets the counts, records and times; recordRequests_ is a setting and keeps its value.
void RunStats::clear() {
  driverCalls_ = 0;
  callbackSlots_.fill(0);
  callbacks_.clear();
  mpiSlots_.fill(0);
  firmware_.clear();
  unsupported_.clear();
  requests_.clear();
  unsupportedMpi_.clear();
  stateLoadUs_ = 0;
  runStartUs_ = 0;
  stateSaveUs_ = 0;
  stateWritten_ = false;
  pauses_ = 0;
  pausedMs_ = 0;
}

Json RunStats::toJson() const {
  Json j;
  j["pid"] = static_cast<int64_t>(getpid());
  j["driverCalls"] = driverCalls_;
  Json cb = Json::object();
  // Slots hold ids below kCallbackSlots and the map the rest, so the two loops cannot write the
  // same key. Slots still at zero are left out.
  for (uint32_t id = 0; id < kCallbackSlots; ++id)
    if (callbackSlots_[id]) cb[hex8(id)] = callbackSlots_[id];
  for (const auto& kv : callbacks_) cb[hex8(kv.first)] = kv.second;
  j["callbacks"] = cb;
  Json mpi = Json::object();
  uint64_t mpiTotal = 0;
  for (uint32_t f = 0; f < kMpiSlots; ++f)
    if (mpiSlots_[f]) {
      mpi[hex8(f)] = mpiSlots_[f];
      mpiTotal += mpiSlots_[f];
    }
  j["mpiRequests"] = mpiTotal;
  j["mpiFunctions"] = mpi;
  Json fw = Json::object();
  uint64_t fwTotal = 0;
  for (const auto& kv : firmware_) {
    Json per = Json::object();
    uint64_t n = 0;
    for (const auto& m : kv.second) {
      // Trimming cannot merge two entries: every mailbox is 32 bytes long, so different ones still
      // differ once their trailing zeros are gone.
      per[hexText(m.first.data(), m.first.size())] = m.second;
      n += m.second;
    }
    fw[hex32(kv.first)] = {{"count", n}, {"mailboxes", per}};
    fwTotal += n;
  }
  j["firmwareCommands"] = fwTotal;
  j["opcodes"] = fw;
  Json un = Json::object();
  for (const auto& kv : unsupported_) un[hex32(kv.first)] = kv.second;
  j["unsupported"] = un;
  j["requests"] = requests_;
  Json unMpi = Json::object();
  for (const auto& kv : unsupportedMpi_) unMpi[hex8(kv.first)] = kv.second;
  j["unsupportedMpi"] = unMpi;
  j["simState"] = {{"loadUs", stateLoadUs_}, {"saveUs", stateSaveUs_}, {"written", stateWritten_}};
  j["pauses"] = {{"count", pauses_}, {"ms", pausedMs_}};
  // The end, CPU and ready values are sampled on each call, so two calls on the same counts can
  // give different objects.
  j["run"] = {{"startUs", runStartUs_}, {"endUs", wallMicros()}, {"cpuUs", cpuMicros()}, {"readyUs", readyMicros()}};
  return j;
}

bool RunStats::appendTo(const std::string& path) const {
  std::string line = toJson().dump();
  line.push_back('\n');
  // O_APPEND puts each write at the file's current end, so lines other runs have added are not
  // overwritten.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const char* p = line.data();
  size_t left = line.size();
  bool ok = true;
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      // An interrupted write that returns -1 has transferred nothing, so the same bytes are tried
      // again.
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    // A write may take fewer bytes than asked; the loop goes on with the rest.
    p += n;
    left -= static_cast<size_t>(n);
  }
  ::close(fd);
  return ok;
}

}  // namespace qvsim
