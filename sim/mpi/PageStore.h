// Configuration pages the host wrote (action write current), kept in the
// controller's model per page type, number and address ("configPages"), so
// that later current reads return them.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/core/SimJson.h"

namespace qvsim {

// The stored page; false when none was written.
bool storedConfigPage(const Json& ctrl, uint8_t type, uint8_t number, uint32_t address, std::vector<uint8_t>* page);
// Stores a page written by the host.
void storeConfigPage(Json& ctrl, uint8_t type, uint8_t number, uint32_t address, const std::vector<uint8_t>& page);

}  // namespace qvsim
