// The storage stack's view of the simulated controllers: one storage
// adapter per controller, named after its driver instance, and one device
// UID per device the host sees (virtual drives and host drives).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sim/SimControl.h"
#include "sim/core/Session.h"
#include "sim/core/Stats.h"
#include "sim/driver/Driver.h"
#include "sim/model/LdRecords.h"
#include "sim/model/DriveFacts.h"
#include "sim/model/Model.h"
#include "sim/model/PortIdentity.h"
#include "platform/vmkstorage.h"

namespace qvsim {
namespace {

struct HostDevice {
  std::string uid;
  uint32_t channel;
  uint32_t target;
  uint32_t lun;
};

std::string adapterName(uint32_t instance) { return "vmhba" + std::to_string(instance + 2); }

std::string hex64(uint64_t v) {
  uint8_t b[8];
  for (int i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>(v >> (56 - 8 * i));
  return hexBytes(b, sizeof b);
}

// Devices the host sees on a controller: its virtual drives and the drives
// exposed to the host, in target order, each named as a host names a
// device by its logical unit's designator: a volume "naa." and the NAA
// identifier of its device identification page, a SAS or SATA drive "naa."
// and its logical unit's world wide name, an NVMe drive "eui." and its
// first namespace's EUI-64. A controller's view answers the same (it keeps
// what is read here), so a run that lists the host's devices reads no
// controller it does not address.
std::vector<HostDevice> buildHostDevices(const Json& ctrl) {
  std::vector<HostDevice> out;
  const uint32_t instance = static_cast<uint32_t>(getU(ctrl, "instance"));
  for (const auto& v : getA(ctrl, "virtualDrives")) {
    const uint32_t tid = static_cast<uint32_t>(getU(v, "targetId"));
    uint8_t vpd[kLdVpdBytes];
    ldVpdOf(instance, v, vpd);
    out.push_back({"naa." + hexBytes(vpd + 8, 16), 1, vdTargetId(tid), 0});
  }
  for (const auto& d : getA(ctrl, "drives")) {
    if (!hostOwned(driveState(d))) continue;
    const std::string uid = (getSv(d, "interface") == "NVMe" ? "eui." : "naa.") + hex64(driveWwn(d));
    out.push_back({uid, 0, drivePid(d), 0});
  }
  return out;
}

// The host's devices of a controller as last found, kept while the model
// stays the same, so that a run looking up each of its devices does not
// walk every drive for each.
const std::vector<HostDevice>& hostDevices(const Json& ctrl) {
  static auto* kept = new KeptPerController<std::vector<HostDevice>>();
  return kept->get(static_cast<uint32_t>(getU(ctrl, "instance")), ctrl, buildHostDevices);
}

const Json* controllerOfAdapter(const Json& state, const char* name) {
  for (const auto& c : getA(state, "controllers"))
    if (adapterName(static_cast<uint32_t>(getU(c, "instance"))) == name) return &c;
  return nullptr;
}

char* dupText(const std::string& s) {
  char* p = static_cast<char*>(std::malloc(s.size() + 1));
  if (p) std::memcpy(p, s.c_str(), s.size() + 1);
  return p;
}

}  // namespace
}  // namespace qvsim

using namespace qvsim;

extern "C" {

int VmkuserStorage_MapBusSlotFuncToVmkernelAdapterIdentifier(int bus, int slot, int func, char* name,
                                                             int nameLen) {
  if (!name || nameLen <= 0) return -1;
  Session& s = Session::instance();
  std::lock_guard<std::recursive_mutex> g(s.mutex());
  if (!s.begin(simStoreModel())) return -1;
  for (const auto& c : getA(s.lazyState(), "controllers")) {
    const Json& pci = getO(c, "pci");
    if (static_cast<int>(getU(pci, "bus")) == bus && static_cast<int>(getU(pci, "device")) == slot &&
        static_cast<int>(getU(pci, "function")) == func) {
      std::snprintf(name, static_cast<size_t>(nameLen), "%s",
                    adapterName(static_cast<uint32_t>(getU(c, "instance"))).c_str());
      return 0;
    }
  }
  return -1;
}

int VmkuserStorage_GetActiveDeviceUIDsFromVmkernelAdapterIdentifier(const char* adapterName, char** uids,
                                                                    int maxUids, int* count) {
  if (!adapterName || !uids || !count || maxUids < 0) return -1;
  Session& s = Session::instance();
  std::lock_guard<std::recursive_mutex> g(s.mutex());
  if (!s.begin(simStoreModel())) return -1;
  const Json* c = controllerOfAdapter(s.lazyState(), adapterName);
  if (!c) return -1;
  int n = 0;
  for (const HostDevice& d : hostDevices(*c)) {
    if (n >= maxUids) break;
    char* p = dupText(d.uid);
    if (!p) break;
    uids[n++] = p;
  }
  *count = n;
  return 0;
}

int VmkuserStorage_GetAllChannelsTargetsLunsForVmkernelDeviceUID(const char* uid, char** adapters,
                                                                 uint32_t* channels, uint32_t* targets,
                                                                 uint32_t* luns, int maxPaths, int* numPaths) {
  if (!uid || !adapters || !channels || !targets || !luns || !numPaths || maxPaths < 1) return -1;
  Session& s = Session::instance();
  std::lock_guard<std::recursive_mutex> g(s.mutex());
  if (!s.begin(simStoreModel())) return -1;
  for (const auto& c : getA(s.lazyState(), "controllers")) {
    for (const HostDevice& d : hostDevices(c)) {
      if (d.uid != uid) continue;
      char* a = dupText(adapterName(static_cast<uint32_t>(getU(c, "instance"))));
      if (!a) return -1;
      adapters[0] = a;
      channels[0] = d.channel;
      targets[0] = d.target;
      luns[0] = d.lun;
      *numPaths = 1;
      return 0;
    }
  }
  return -1;
}

int VmkuserCompat_InCOS(void) { return 0; }

}  // extern "C"
