// The commands of qvsim; each returns the process exit status (0 success,
// 1 bad usage or input, 2 the state file could not be used).
#pragma once

#include <string>
#include <vector>

namespace qvsim {

int cmdInit(const std::vector<std::string>& args);
int cmdShow(const std::vector<std::string>& args);
// qvsim export FILE / import FILE: the whole state to and from a JSON file.
int cmdExport(const std::vector<std::string>& args);
int cmdImport(const std::vector<std::string>& args);
int cmdSet(const std::vector<std::string>& args);
int cmdFault(const std::vector<std::string>& args);
int cmdClock(const std::vector<std::string>& args);
int cmdStats(const std::vector<std::string>& args);

// Prints "qvsim: <message>" and a hint to standard error; returns 1.
int usageError(const std::string& message);
// Parses a non-negative number (decimal or 0x hexadecimal). Returns false on
// anything else.
bool parseNumber(const std::string& text, uint64_t* out);

}  // namespace qvsim
