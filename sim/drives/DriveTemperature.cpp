// A drive's temperature as each of its answers gives it: the one-byte
// degrees of the SCSI temperature and informational-exceptions log pages
// and of the ATA temperature attribute (unsigned, FFh meaning no reading,
// so a drive below 0 °C reports 0), the NVMe composite temperature in
// kelvins, and the time the drive spent over its warning and critical
// temperatures, counted on the simulated clock.
#include <algorithm>

#include "sim/drives/DriveModels.h"

namespace qvsim {
namespace drive {

namespace {

constexpr int64_t kDefaultC = 30, kDefaultTripC = 60;
// Above the warning temperature by this much the drive is critical.
constexpr int64_t kCriticalAboveTripC = 10;

// 0 to 254 degrees: FFh is "no reading".
uint8_t asByte(int64_t c) { return static_cast<uint8_t>(std::clamp<int64_t>(c, 0, 254)); }

// Milliseconds at or over `limit` between the drive's last temperature
// change and nowMs.
uint64_t runningMs(const Json& d, int64_t limit, uint64_t nowMs) {
  if (temperatureC(d) <= limit || !d.contains("temperatureSinceMs")) return 0;
  const uint64_t since = getU(d, "temperatureSinceMs", nowMs);
  return nowMs > since ? nowMs - since : 0;
}

}  // namespace

int64_t temperatureC(const Json& d) { return getI(d, "temperatureC", kDefaultC); }
int64_t tripTemperatureC(const Json& d) { return getI(d, "temperatureThresholdC", kDefaultTripC); }
uint8_t temperatureByte(const Json& d) { return asByte(temperatureC(d)); }
uint8_t tripTemperatureByte(const Json& d) { return asByte(tripTemperatureC(d)); }
bool overTripTemperature(const Json& d) { return temperatureC(d) > tripTemperatureC(d); }
bool overCriticalTemperature(const Json& d) { return temperatureC(d) > tripTemperatureC(d) + kCriticalAboveTripC; }

uint16_t temperatureKelvin(const Json& d) {
  return static_cast<uint16_t>(std::clamp<int64_t>(temperatureC(d) + 273, 0, 0xFFFF));
}

void temperatureEdited(Json& d, const Json& beforeC, uint64_t nowMs) {
  if (!d.is_object()) return;
  // The time the previous reading lasted, counted where it was high.
  Json was = d;
  if (beforeC.is_null()) was.erase("temperatureC");
  else was["temperatureC"] = beforeC;
  const int64_t trip = tripTemperatureC(d);
  const uint64_t warm = runningMs(was, trip, nowMs), hot = runningMs(was, trip + kCriticalAboveTripC, nowMs);
  if (warm) d["warningTemperatureMs"] = getU(d, "warningTemperatureMs", 0) + warm;
  if (hot) d["criticalTemperatureMs"] = getU(d, "criticalTemperatureMs", 0) + hot;
  d["temperatureSinceMs"] = nowMs;
}

uint32_t warningTemperatureMinutes(const Json& d, uint64_t nowMs) {
  const uint64_t ms = getU(d, "warningTemperatureMs", 0) + runningMs(d, tripTemperatureC(d), nowMs);
  return static_cast<uint32_t>(std::min<uint64_t>(ms / 60000, 0xFFFFFFFFu));
}

uint32_t criticalTemperatureMinutes(const Json& d, uint64_t nowMs) {
  const uint64_t ms =
      getU(d, "criticalTemperatureMs", 0) + runningMs(d, tripTemperatureC(d) + kCriticalAboveTripC, nowMs);
  return static_cast<uint32_t>(std::min<uint64_t>(ms / 60000, 0xFFFFFFFFu));
}

}  // namespace drive
}  // namespace qvsim
