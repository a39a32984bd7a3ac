// Helpers shared by the processors: the program's name.
#pragma once

#include "cli/CtUtil/CtPrint/CtPrint.h"

// The program's name: "Quorvex2" capitalised, else "quorvex2".
const char* binaryname(bool capitalised);
