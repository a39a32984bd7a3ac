// One identity per SAS port: the address a drive's port carries, the world
// wide name of its logical unit and the rate its link runs at, as every
// answer that names them (path record, device page 0, SMP DISCOVER, VPD
// 0x83, LOG SENSE 0x18, ATA IDENTIFY) reads them from the drive's entry.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sim/core/SimJson.h"

namespace qvsim {

// The SAS address of port `port` (0 the primary) of a drive: the address of
// that entry of the drive's "paths" when it gives one, else the drive's
// "sasAddress" (port 0) or the next address (port 1); 0 when it has none.
uint64_t drivePortAddress(const Json& d, size_t port = 0);

// The world wide name of the drive's logical unit (VPD 0x83 association 0,
// ATA IDENTIFY words 108-111): the drive's "wwn", else its port address.
uint64_t driveWwn(const Json& d);

// Whether the drive is on the link: a drive the controller holds as
// missing is gone from it, and answers no command, no SMP DISCOVER names it
// and its enclosure slot reads empty.
bool driveOnLink(const Json& d);

// The rate the drive's link runs at, in Gb/s (GT/s for NVMe): the drive's
// "negotiatedGbps", else its capable rate ("linkSpeedGbps", default 12 for
// SAS and SATA, 16 for NVMe) capped at the 12 Gb/s of the controller's and
// expanders' SAS phys; 0 when the link is down.
double negotiatedGbps(const Json& d);

// What a drive's SAS port faces: the expander's (or the controller's)
// address and the phy on that side.
struct SasPortLink {
  bool known = false;        // the drive sits on a SAS phy of the topology
  uint64_t attachedSas = 0;
  uint8_t attachedPhy = 0;
  bool toExpander = false;   // an expander, else the controller's initiator phy
};

// The SAS negotiated link rate code of a rate in Gb/s (SPL-3: 8 1.5, 9 3,
// 0xA 6, 0xB 12, 0xC 22.5 Gb/s; 0 no link).
uint8_t sasRateCode(double gbps);

}  // namespace qvsim
