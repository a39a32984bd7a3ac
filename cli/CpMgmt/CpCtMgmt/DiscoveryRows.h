// What every answer of a run says about driver instances that controller
// discovery passed over, and the refusal of changes whose controller number
// such an instance may have moved.
#pragma once

#include <string>

#include "libmods/KelUtil/Types.h"
#include "libmods/KelUtil/json/elements.h"
#include "source/common/inc/zldiscovery.h"

// True when discovery ran and passed over at least one driver instance.
bool discoveryPassedOverInstances();

// Appends one row per passed-over instance to the "Detailed Status" list of
// a "Command Status" object (creating the list when it has none).
void addDiscoveryRows(json::Object& commandStatus);

// The first passed-over instance that comes before the controller with the
// library id `libCtrlId`, or null when none does.
const ZL8_DISCOVERY_SKIP* skippedInstanceBefore(U32 libCtrlId);

// The text of one passed-over instance.
std::string skippedInstanceText(const ZL8_DISCOVERY_SKIP& skip);

// The refusal of a change to controller `displayId`.
std::string changeRefusedText(U8 displayId, const ZL8_DISCOVERY_SKIP& skip);

// The refusal of a read of controller `displayId`: its answer could be
// another controller's.
std::string readRefusedText(U8 displayId, const ZL8_DISCOVERY_SKIP& skip);

// True unless the verb only reads (show, help, version).
bool verbChangesState(unsigned short verb);
// True unless the command changes nothing on the controller: a verb that
// only reads, or one of the reading commands of other verbs (get otc, get
// component, get security spdm, db get, db query, trigger get). A null command changes.
class ParsedObject;
bool commandChangesState(const ParsedObject* command);
