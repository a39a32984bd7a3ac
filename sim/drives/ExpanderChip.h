// The SAS expander behind an enclosure's SES device as its vendor READ
// BUFFER (0x3C) / WRITE BUFFER (0x3B) protocol shows it: expander memory
// against a register map derived from the expander of the topology model,
// regions built from the model (images, flash tables, the manufacturing
// configuration region, the firmware trace, the health log), region sizes,
// configuration pages, the network status and the text-command channel.
//
// An enclosure's SES device carries the chip as "ses": {"chip": {...}}:
//   "family": "korax" | "tavrin", "componentId": 568, "revision": 1,
//   "noNetworkPort": bool, "ecc": bool (Tavrin boot flash ECC),
//   "phyRates": {"<phy>": programmed-rate bits}, "virtualRates": {"min", "max"},
//   "fcsPhys": [..], "errorLogPhys": [..], "edfbTimers": {"maxCount", "fastPath", "switch"},
//   "mac": "hex", "ip": "a.b.c.d", "runtimeIp": "a.b.c.d" (then page 0xFF27 byte 28 is 1),
//   "mfg": {"vendor", "product", "revision", "assocFw": [4], "mfgRev": [4],
//           "time": [year, month, day, hour, minute], "productName", "platformName"},
//   "serial": "...", "pages": [{"id": n, "data": "hex"}] (added or replacing),
//   "configPagesIn": "E3" | "E1" | "concatenated", "mfgRegion": {"invalid": bool},
//   "images": {"<region id>": "a.b.c.d" | "blank"}, "flash": {"badSignature": bool,
//   "entries": [{"type", "offset", "size", "blank", "external", "chipSelect"}]},
//   "trace": {"version", "sections": [{"subsystem", "strings": [..]}],
//             "statements": [[header word, args..]]},
//   "healthLog": "text", "cli": {"<command>": ["reply part", ..]}, "cliIdle": bool (empty replies),
//   "cliEndless": bool (replies without an end),
//   "regionSize": {"<region id>": n}, "regionHex": {"<region id>": "hex"}.
// The expander is the one of the topology whose phy the SES device sits on.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/core/SimJson.h"
#include "sim/drives/DriveModels.h"

namespace qvsim {

// Whether the command is one of the vendor buffer protocol's (READ BUFFER,
// or WRITE BUFFER mode 1 to the memory or text-command buffer).
bool isExpanderBufferCommand(const uint8_t* cdb);

// Answers one vendor buffer command to the SES device of `encl`; state the
// command changes (route window index, text-command channel) is kept in
// the chip object.
ScsiResult expanderBufferCommand(const Json& ctrl, Json& encl, const DriveCdb& c, const uint8_t* data,
                                 uint32_t dataLength);

// The bytes of a region of the chip (for tests and the size answer).
std::vector<uint8_t> expanderRegion(const Json& ctrl, const Json& encl, uint8_t regionId);

}  // namespace qvsim
