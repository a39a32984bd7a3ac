// Handlers and services whose full behaviour belongs to later work on the
// library. Each answers "invalid command" (not supported) so that the
// dispatch tables are complete and the rest of the library runs.
#include <string.h>

#include "source/common/inc/zlhandlers.h"
#include "source/common/inc/zlpending.h"




