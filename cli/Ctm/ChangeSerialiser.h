// Serialising the runs that change controllers: a changing run holds the
// host's change lock from before its first request to its end, so that its
// reads and the writes made from them are never interleaved with another
// run's; runs that only read never take it and never wait.
#pragma once

#include <string>

// The setting of the longest wait for the lock, in milliseconds (decimal;
// 60000 when unset or not a number).
constexpr const char* kChangeWaitSetting = "QUORVEX2_CHANGE_WAIT_MS";

// Takes the host's change lock for this run (held already: true at once).
// False with the catalogue's refusal in *refusal when another run held it
// for the whole wait or the lock cannot be used; nothing was sent then.
bool holdChangeLock(std::string* refusal);
// Lets the lock go once the run's changes are committed. Idempotent.
void releaseChangeLock();
