// Fixed-width integer names used throughout the tool: the records' own
// (wire/IntTypes.h), under the name the utilities have always given them.
#pragma once

#include "wire/IntTypes.h"
