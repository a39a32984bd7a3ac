// The reads of one controller that help needs: its data manager, its SAS
// address and its capability and property records. Each read returns 0 or
// the status of the failing command; the caller's records are filled on
// success.
#pragma once

#include "wire/Records.h"

class Controller;

namespace help_reads {

bool hasDataManager(Controller* controller);
// The first phy's IOC_WWID of manufacturing page 5.
int sasAddress(Controller* controller, unsigned long long* wwid);
int controllerInfo(Controller* controller, ZR8_CTRL_STATIC_INFO* value, ZR8_CTRL_DYNAMIC_INFO* dyn,
                   ZR8_CTRL_STATIC_INFO* populated, ZR8_CTRL_DYNAMIC_INFO* populatedDyn);
int controllerProperties(Controller* controller, ZR8_CTRL_PROPERTIES* value, ZR8_CTRL_PROPERTIES* populated,
                         ZR8_CTRL_PROPERTIES* modifiable);
int autoConfiguration(Controller* controller, ZR8_AUTOCFG_PROPERTIES* value, ZR8_AUTOCFG_PROPERTIES* populated,
                      ZR8_AUTOCFG_PROPERTIES* modifiable, ZR8_AUTOCFG_PROPERTIES* defaults);
int snapdumpProperties(Controller* controller, ZR8_SNAPDUMP_PROPERTIES* value, ZR8_SNAPDUMP_PROPERTIES* populated,
                       ZR8_SNAPDUMP_PROPERTIES* modifiable);
int platformSecurity(Controller* controller, ZR8_CTRL_PSEC_INFO* info);

} // namespace help_reads
