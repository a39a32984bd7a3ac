// OS services of the controller-access library: recursive mutexes, sleeping,
// the fixed path of the configuration file and the event-thread start. The
// platform layer (source/vmware) implements them.
#pragma once

#include <pthread.h>
#include <stddef.h>
#include <stdint.h>

typedef pthread_mutex_t ZL8_MUTEX;

// initMutex: creates a recursive mutex. Returns 0 or 0x10000008.
uint32_t initMutex(ZL8_MUTEX* mutex);
// acquireMutex, releaseMutex, destroyMutex: 0 or 0x10000011.
uint32_t acquireMutex(ZL8_MUTEX* mutex);
uint32_t releaseMutex(ZL8_MUTEX* mutex);
uint32_t destroyMutex(ZL8_MUTEX* mutex);
// sleepInMs: sleeps the given number of milliseconds.
void sleepInMs(uint32_t ms);
// pauseInMs: waits ms milliseconds of the host's time before an attempt is
// made again (the platform's pause of the calling world); every deliberate
// wait of the tool between two attempts goes through it.
void pauseInMs(uint32_t ms);
// getDebugFileName: writes the fixed path of the library configuration file
// into name (of size bytes). Returns 1.
int getDebugFileName(char* name, size_t size);
