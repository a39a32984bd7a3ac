// Process-wide allocation: every new/delete of the process goes through
// __donew__/__dodelete__, which never return null and never throw. When
// memory runs out the run ends with "Not enough memory to continue." on
// standard output and exit status 1, so callers never check allocations.
#pragma once

#include <cstddef>

// Returns a block of `size` bytes from malloc; on failure prints the
// out-of-memory message and exits with status 1 (never returns null).
void* __donew__(unsigned long long size);

// Gives a block back to free; a null pointer is ignored.
void __dodelete__(void* ptr);

// Ends the run the way an allocation failure does: the message on standard
// output, then exit status 1. For code that allocates through malloc directly.
[[noreturn]] void qvOutOfMemory();
