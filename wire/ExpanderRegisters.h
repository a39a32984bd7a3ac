// The expander's vendor buffer protocol and register map as its SES device
// serves them: READ BUFFER (0x3C) / WRITE BUFFER (0x3B) modes and buffer
// ids, the Korax and Tavrin register addresses, the gen 3.5 phy map and the
// address rules of the phy register blocks. Register words are 32-bit
// little-endian.
#pragma once

#include <cstdint>

#include "wire/ExpanderRecords.h"
#include "wire/ScsiOps.h"

namespace expreg {

constexpr std::uint8_t READ_BUFFER = scsi::OP_READ_BUFFER;
constexpr std::uint8_t WRITE_BUFFER = scsi::OP_WRITE_BUFFER;
// CDB byte 1.
constexpr std::uint8_t MODE_VENDOR = 0x01;       // memory, region header, pages, network status, text commands
constexpr std::uint8_t MODE_REGION_DATA = 0x02;  // 24-bit offset at 3-5, 24-bit length at 6-8
constexpr std::uint8_t MODE_REGION_SIZE = 0x03;  // 4-byte big-endian answer
// CDB byte 2 with MODE_VENDOR.
constexpr std::uint8_t BUFFER_MEMORY = 0xC2;
constexpr std::uint8_t BUFFER_TEXT_COMMAND = 0xC4;
constexpr std::uint8_t BUFFER_NETWORK_STATUS = 0xC5;
constexpr std::uint8_t BUFFER_CONFIG_PAGE = 0xE6;

// Region ids.
constexpr std::uint8_t REGION_CONCATENATED = 0x00;
constexpr std::uint8_t REGION_FLASH_BASE = 0x80;  // Tavrin flash region of type t at 0x80 + t
constexpr std::uint8_t REGION_FLASH_IMAGE = 0xE0;
constexpr std::uint8_t REGION_FIRMWARE1 = 0xE1;
constexpr std::uint8_t REGION_FIRMWARE2 = 0xE2;
constexpr std::uint8_t REGION_MANUFACTURING = 0xE3;
constexpr std::uint8_t REGION_TRACE = 0xE7;
constexpr std::uint8_t REGION_HEALTH_LOG = 0xEA;

// Korax registers.
constexpr std::uint32_t KOR_COMPONENT_ID = 0xC380002C;  // id bits 16-31, revision 8-15, bit 6 no network port
constexpr std::uint32_t KOR_NO_NETWORK_PORT = 0x40;
constexpr std::uint32_t KOR_SAS_ADDRESS_HIGH = 0xC0000048;
constexpr std::uint32_t KOR_SAS_ADDRESS_LOW = 0xC000004C;
constexpr std::uint32_t KOR_ROUTE_INDEX = 0xA0000008;
constexpr std::uint32_t KOR_ROUTE_CONTROL = 0xA000000C;
constexpr std::uint32_t KOR_ROUTE_ENTRY = 0xA0000020;  // 24 bytes
constexpr std::uint32_t KOR_ROUTE_READ = 0x24;          // control word that loads the entry
constexpr std::uint32_t KOR_EDFB_MASKS = 0xC3800054;    // 16 bytes: EDFB phys 0-31, 32-63, FCS 0-31, 32-63
constexpr std::uint32_t KOR_BOOT_FLASH = 0x10000000;
// Offsets in the phy block.
constexpr std::uint32_t PHY_PROGRAMMED_RATES = 0x08;  // byte 2
constexpr std::uint32_t PHY_ENABLE = 0x18;            // 3 = disabled
constexpr std::uint32_t PHY_ERROR_COUNTERS = 0x30;    // 16 bytes
constexpr std::uint32_t GEN35_PHY_ENABLE = 0x60;      // 3 = disabled
constexpr std::uint32_t GEN35_INVALID_DWORD = 0xC0;
constexpr std::uint32_t GEN35_DISPARITY = 0xD0;
constexpr std::uint32_t GEN35_LOSS_SYNC = 0xE0;
constexpr std::uint32_t GEN35_RESET_SEQ = 0xF0;
// Offsets in the phy link block.
constexpr std::uint32_t LINK_BLOCK = 0x40;  // 52 bytes
constexpr std::uint32_t LINK_BLOCK_BYTES = 52;
constexpr std::uint32_t LINK_ZONING = 0x154;  // bit 24 zoned, bits 0-7 zone group
constexpr std::uint32_t LINK_EDFB_TIMERS = 0x1E0;  // 12 bytes
// SXP general registers of a virtual phy: + 0x60 holds max (16-19) and min (28-31) rates.
constexpr std::uint32_t SXP_RATES = 0x60;

// Tavrin registers.
constexpr std::uint32_t TAVRIN_COMPONENT_ID = 0x4340002C;
constexpr std::uint32_t TAVRIN_POWER_ON_SENSE = 0x44200000;
constexpr std::uint32_t TAVRIN_ECC_ENABLED = 0x10;

// Phys 0-51 of a gen 3.5 expander: crossbar block and phy number in it.
constexpr std::uint32_t CSW_PHY_MAP_ENTRIES = 52;
constexpr _HAL_CSW_PHY_MAP sCswPhyMap[CSW_PHY_MAP_ENTRIES] = {
    {3, 4, 0}, {3, 5, 0}, {3, 6, 0}, {3, 7, 0},                                              // phys 0-3
    {0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {0, 4, 0}, {0, 5, 0}, {0, 6, 0}, {0, 7, 0},  // 4-11
    {1, 0, 0}, {1, 1, 0}, {1, 2, 0}, {1, 3, 0}, {1, 4, 0}, {1, 5, 0}, {1, 6, 0}, {1, 7, 0},  // 12-19
    {2, 0, 0}, {2, 1, 0}, {2, 2, 0}, {2, 3, 0}, {2, 4, 0}, {2, 5, 0}, {2, 6, 0}, {2, 7, 0},  // 20-27
    {3, 0, 0}, {3, 1, 0}, {3, 2, 0}, {3, 3, 0},                                              // 28-31
    {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {4, 5, 0}, {4, 6, 0}, {4, 7, 0},  // 32-39
    {5, 0, 0}, {5, 1, 0}, {5, 2, 0}, {5, 3, 0}, {5, 4, 0}, {5, 5, 0}, {5, 6, 0}, {5, 7, 0},  // 40-47
    {0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0},                                              // 48-51
};

// The phy block of phy p.
constexpr std::uint32_t koriGetBaseAddress(std::uint32_t p) {
  return 0x50008000u + ((p & 0xFCu) << 14) + ((p & 3u) << 10);
}
// The gen 3.5 phy block of phy p; false for a phy above 51.
inline bool koriGetCubBaseAddress(std::uint32_t p, std::uint32_t* address) {
  if (p >= CSW_PHY_MAP_ENTRIES) return false;
  *address = 0x50080000u + (static_cast<std::uint32_t>(sCswPhyMap[p].CswBlockNumber) << 20) +
             (static_cast<std::uint32_t>(sCswPhyMap[p].PhyNumber) << 14);
  return true;
}
// Whether phy p of an expander of n phys is one of its three virtual phys.
constexpr bool koriIsVirtualPhy(std::uint32_t p, std::uint32_t n) { return n >= 3 && p >= n - 3; }
// The link block base of phy p.
constexpr std::uint32_t koriGetPhyLinkBaseAddress(std::uint32_t p, std::uint32_t n) {
  return koriIsVirtualPhy(p, n) ? 0xB0000000u + ((p & 3u) << 20) : 0xC0000000u + (p << 20);
}
// The SXP general register base of virtual phy p; false for any other phy.
inline bool koriGetSxpGenRegsAddrFromPhy(std::uint32_t p, std::uint32_t n, std::uint32_t* address) {
  if (n < 3 || p < n - 3 || p >= n) return false;
  *address = 0xB0000000u + ((p - (n - 3)) << 20);
  return true;
}
// The programmed link-rate register of physical phy p (byte 2 holds the bits).
constexpr std::uint32_t programmedRateRegister(std::uint32_t p) {
  return (((p & 3u) + ((p >> 2) << 6) + 0x140020u) << 10) + 8u;
}

}  // namespace expreg
