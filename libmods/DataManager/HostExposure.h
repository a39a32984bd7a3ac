// The host-exposure query list shared by the volume and drive data managers:
// whether the firmware's list of that query type has the bit of an id.
#pragma once

#include "libmods/KelUtil/Types.h"

class Controller;

// Sends query list `queryType` for the controller and sets isExposed when
// bit `id` is set. Returns the adapter's status (isExposed false on failure).
int queryListHasId(Controller* ctrl, U8 queryType, U16 id, bool& isExposed);
