// The process-wide error number: set by the response handlers, read and
// cleared by whoever reports it.
#include "libmods/KelError/KelError.h"

U32 KelError::errorNumber_ = 0;

void KelError::setErrorNumber(U32 number)
{
    errorNumber_ = number;
}

U32 KelError::getErrorNumber()
{
    const U32 number = errorNumber_;
    errorNumber_ = 0;
    return number;
}

void SET_KELERROR(U32 number)
{
    KelError::setErrorNumber(number);
}
