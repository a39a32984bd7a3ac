// The host's kernel message log. The platform's reader is registered by the
// command driver (the layer that may reach the platform); without one the
// log cannot be read.
#pragma once

#include <string>
#include <vector>

// One record: wall-clock time in seconds since the epoch, and its text.
struct KernelLogLine {
    long long timeSec;
    std::string text;
};

// Fills lines with the log's records, oldest first; 0, or non-zero when the
// log cannot be read (lines then empty).
typedef int (*KernelLogSource)(std::vector<KernelLogLine>& lines);

// Puts the platform's reader in place (null removes it).
void setKernelLogSource(KernelLogSource source);

// The records of the kernel message log, oldest first; 0, or -1 when no
// reader is registered, or the reader's failure (lines then empty).
int readKernelLog(std::vector<KernelLogLine>& lines);
