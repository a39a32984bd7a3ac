// The eleven configuration arrays (packet buffers 2-12) of a configuration
// read, from the "arrays", "virtualDrives" and "spares" of `ctrl` (drives and
// enclosures are looked up there too).
#pragma once

#include <cstdint>
#include <vector>

#include "sim/fw/FwCommand.h"
#include "sim/model/LdRecords.h"
#include "wire/ZrConfig.h"

namespace qvsim {

// The arrays as built from a controller, in buffer order.
struct ConfigurationRecords {
  struct VpdElement {
    ZR8_API_HEADER header;
    uint8_t data[kLdVpdBytes];
  };
  static_assert(sizeof(VpdElement) == 32, "identification element");
  std::vector<ZR8_ZRARRAY> arrays;
  std::vector<ZR8_ZRARRAY_PD_MAP> map;
  std::vector<ZR8_LD_INFO> infos;
  std::vector<ZR8_LD_PROPERTIES> props;
  std::vector<ZR8_LD_PARAMETERS> params;
  std::vector<ZR8_SPAN> spans;
  std::vector<ZR8_SPARE> spares;
  std::vector<ZR8_SPARE_ZRARRAY_MAP> spareMap;
  std::vector<ZR8_ZRARRAY_PD_AU_MAP> pdAu;
  std::vector<ZR8_SPARE_AU_ZRARRAY_MAP> spareAu;
  std::vector<VpdElement> vpds;
};

// The records of ctrl, the controller of the driver's instance `instance`.
ConfigurationRecords configurationRecords(const Json& ctrl, uint32_t instance);
void putConfigurationRecords(FwCommand& c, const ConfigurationRecords& records);
void putConfigurationRecords(FwCommand& c, const Json& ctrl);

}  // namespace qvsim
