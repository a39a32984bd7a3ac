// What dispatch asks of the command driver above it: the status document of
// an outcome no processor reports, and the two address flags of the run. The
// driver registers its functions here once it exists, as the controller
// explorer registers its packet gateway with the adapter, so that dispatch
// never links back up to the driver.
#pragma once

#include <string>

#include "libmods/KelUtil/Types.h"

struct DriverSink {
    // Prints a complete "Command Status" document; returns retCode.
    int (*handleOutput)(int retCode, std::string opStat, U8 adpDisplayId, char* strSAS, bool inSafeMode);
    // True when controllers are addressed by SAS address.
    bool (*sasAddressed)();
    // True when all controllers were named.
    bool (*allControllers)();
};

// Registers the driver's functions; every member must be set.
void setDriverSink(const DriverSink& sink);

// The registered functions. While no driver has registered, the document is
// not printed (retCode is returned) and both flags read false.
int driverHandleOutput(int retCode, std::string opStat, U8 adpDisplayId, char* strSAS, bool inSafeMode);
bool driverSasAddressed();
bool driverAllControllers();
