// A process-wide error number with read-and-clear access.
#pragma once

#include "libmods/KelUtil/Types.h"

class KelError {
public:
    virtual ~KelError() {}

    static void setErrorNumber(U32 number);
    // The stored number; the store is set back to 0.
    static U32 getErrorNumber();

private:
    static U32 errorNumber_;
};

// Stores `number` as the process-wide error number.
void SET_KELERROR(U32 number);
