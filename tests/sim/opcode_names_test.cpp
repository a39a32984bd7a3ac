// Every opcode the simulated firmware answers is one of the named opcodes the
// adapter and the library send.
#include <gtest/gtest.h>

#include "sim/fw/Registry.h"
#include "wire/Opcodes.h"

namespace {

TEST(FirmwareRegistry, AnswersOnlyNamedOpcodes) {
  for (const qvsim::OpcodeEntry& e : qvsim::firmwareRegistry().entries())
    EXPECT_NE(zrOpcodeRow(e.opcode), nullptr) << std::hex << e.opcode << " " << e.name;
}

}  // namespace
