// Rules the simulated firmware applies to whole opcodes: which change
// requests must carry the controller's current reference, and which
// buffers carry raw data without a record header.
#include <cstddef>
#include <cstdint>

#include "sim/fw/Registry.h"

namespace qvsim {

namespace {

struct RefRow {
  uint32_t opcode;
  uint8_t word;  // mailbox word holding the reference
};

// Change requests checked against the controller's sequence number.
const RefRow kCtrlRefRows[] = {
    {0x01030100, 0}, {0x01030200, 0}, {0x01040400, 0}, {0x01040500, 0}, {0x01050000, 0},
    {0x01050100, 0}, {0x01060300, 1}, {0x01060500, 1}, {0x01070100, 0}, {0x01070200, 0},
    {0x01090500, 0}, {0x01090600, 0}, {0x01090700, 0}, {0x010A0200, 0}, {0x010B0100, 0},
    {0x010E0500, 0}, {0x010E0600, 0}, {0x010E0700, 0}, {0x010E0800, 0}, {0x010E0900, 0},
    {0x01100200, 0}, {0x04030000, 0}, {0x04090300, 0}, {0x04090400, 0}, {0x06040200, 0},
    {0x07030000, 0}, {0x08020000, 0}, {0x09020000, 0},
};
static_assert(sizeof(kCtrlRefRows) / sizeof(kCtrlRefRows[0]) == 28, "controller reference rows");

struct RawRow {
  uint32_t opcode;
  uint16_t buffers;  // bit k set: packet buffer k is header-less
};

constexpr uint16_t B(int k) { return static_cast<uint16_t>(1u << k); }

// Buffers that carry raw data, sorted by opcode.
const RawRow kRawRows[] = {
    {0x00010000, B(2)},
    {0x01040200, B(3) | B(4) | B(5)},
    {0x01040300, B(3)},
    {0x01060200, B(2)},
    {0x01080200, B(3) | B(4) | B(5)},
    {0x01080300, B(3)},
    {0x01090200, B(2)},
    {0x01090301, B(2)},
    {0x01090302, B(2)},
    {0x01090400, B(3)},
    {0x01090500, B(2)},
    {0x010B0100, B(2)},
    {0x010C0100, B(5)},
    {0x010C0200, B(3)},
    {0x020D0100, B(2)},
    {0x020D0200, B(3)},
    {0x020D0300, B(2)},
    {0x020D0400, B(5)},
    {0x020F0300, B(4)},
    {0x02130000, B(2) | B(3)},
    {0x04080300, B(3) | B(4)},
    {0x06050300, B(3) | B(4)},
    {0x0A010000, B(2)},
    {0x0B010000, B(3) | B(4) | B(5) | B(6)},
};
static_assert(sizeof(kRawRows) / sizeof(kRawRows[0]) == 24, "header-less rows");

}  // namespace

int ctrlRefWord(uint32_t opcode) {
  for (const RefRow& r : kCtrlRefRows)
    if (r.opcode == opcode) return r.word;
  return -1;
}

bool isHeaderlessBuffer(uint32_t opcode, uint32_t k) {
  if (k >= 16) return false;
  for (const RawRow& r : kRawRows)
    if (r.opcode == opcode) return (r.buffers & B(static_cast<int>(k))) != 0;
  return false;
}

}  // namespace qvsim
