// The SES device of a simulated enclosure: its own persistent id, SCSI
// INQUIRY (standard and VPD 0x00 / 0x80), RECEIVE DIAGNOSTIC RESULTS of the
// Configuration (1) and Enclosure Status (2) pages (SES-3), MAINTENANCE OUT
// SET TIMESTAMP and WRITE BUFFER firmware download.
//
// An enclosure of the model carries its SES device as "ses":
//   {"pid": 512, "sasAddress": "50...", "serial": "QES...", "logicalId": "50...",
//    "timeMs": 0, "types": [T...], "subenclosures": [{"types": [T...]}]}
// where each type descriptor T is {"type": code, "elements": [{"status": s,
// "bytes": [b1, b2, b3]}...]} or {"type": code, "count": n, "status": s} for
// n like elements; "text" gives its type descriptor text. Without "serial"
// the device lists no VPD page 0x80. Vendor, product and revision are the
// enclosure's "vendor", "product" and "firmware".
#pragma once

#include <cstdint>
#include <vector>

#include "sim/core/SimJson.h"
#include "sim/drives/DriveModels.h"

namespace qvsim {

// The enclosure whose SES device has persistent id `pid`, or null.
Json* findSesEnclosure(Json& ctrl, uint32_t pid);
const Json* findSesEnclosure(const Json& ctrl, uint32_t pid);

// Persistent ids of every SES device of the controller, in enclosure order.
std::vector<uint32_t> sesDevicePids(const Json& ctrl);

// The SES Configuration and Enclosure Status pages of an enclosure, whole.
std::vector<uint8_t> sesConfigurationPage(const Json& encl);
std::vector<uint8_t> sesStatusPage(const Json& encl);

// One SCSI command to the SES device of `encl`; `data` holds the data-out
// bytes of a command that sends data (null otherwise). Changes of the
// enclosure (clock, firmware) are made in place.
ScsiResult sesScsiCommand(Json& encl, const DriveCdb& c, const uint8_t* data, uint32_t dataLength);

}  // namespace qvsim

namespace qvsim {

// What the firmware's enclosure record takes from the SES device of an
// enclosure: the element counts of its primary subenclosure (Configuration
// page), its enclosure logical id, and the condition the Enclosure Status
// page gives.
struct SesSummary {
  bool present = false;  // the enclosure has an SES device in the model
  uint64_t logicalId = 0;
  uint8_t powerSupplies = 0;
  uint8_t fans = 0;
  uint8_t temperatureSensors = 0;
  uint8_t alarms = 0;
  uint8_t controllers = 0;  // enclosure services controller electronics
  bool faulty = false;      // a power supply, fan or temperature sensor failed
  bool attention = false;   // one of them warns (noncritical, over-temperature warning)
};

// The summary of the SES device of `encl`; `present` false without one.
SesSummary sesSummary(const Json& encl);

}  // namespace qvsim
