// The drive's port addresses, world wide name and negotiated rate.
#include "sim/model/PortIdentity.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "sim/model/DriveFacts.h"

namespace qvsim {

namespace {

// Resolves a drive's addresses, unit name and link rate from its JSON entry by falling through
// fields in order of preference. Zero stands for "not given": hexField yields it for an empty
// text, which sends drivePortAddress from the path entry to the drive's own address, and driveWwn
// on to drivePortAddress.
uint64_t hexField(const Json& o, const char* key) {
  const std::string s = getS(o, key);
  return s.empty() ? 0 : std::strtoull(s.c_str(), nullptr, 16);
}

double number(const Json& o, const char* key, double def) {
  if (!o.is_object()) return def;
  const auto it = o.find(key);
  return it != o.end() && it->is_number() ? it->get<double>() : def;
}

}  // namespace

uint64_t drivePortAddress(const Json& d, size_t port) {
  const Json& paths = getA(d, "paths");
  if (port < paths.size() && paths[port].is_object()) {
    const uint64_t a = hexField(paths[port], "sasAddress");
    if (a) return a;
  }
  const uint64_t own = hexField(d, "sasAddress");
  // A zero address stays zero for port 1 too, so "none" never turns into address 1.
  return own && port ? own + port : own;
}

uint64_t driveWwn(const Json& d) {
  const uint64_t wwn = hexField(d, "wwn");
  return wwn ? wwn : drivePortAddress(d);
}

bool driveOnLink(const Json& d) { return driveState(d) != DriveState::Missing; }

double negotiatedGbps(const Json& d) {
  const bool nvme = getSv(d, "interface") == "NVMe";
  const double capable = number(d, "linkSpeedGbps", nvme ? 16 : 12);
  // The cap touches only the fallback: a SAS entry with linkSpeedGbps 24 gives 12, while a stored
  // negotiatedGbps is returned as it is.
  return number(d, "negotiatedGbps", nvme ? capable : std::min(capable, 12.0));
}

uint8_t sasRateCode(double gbps) {
  if (gbps >= 22.5) return 0x0C;
  if (gbps >= 12) return 0x0B;
  if (gbps >= 6) return 0x0A;
  if (gbps >= 3) return 0x09;
  if (gbps >= 1.5) return 0x08;
  return 0;
}

}  // namespace qvsim
