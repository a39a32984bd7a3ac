// Little- and big-endian loads and stores of 16-, 32- and 64-bit values on
// byte pointers. Firmware, library and MPI records are little-endian; SCSI,
// ATA and SES data are big-endian. The caller checks the room: these read or
// write exactly 2, 4 or 8 bytes at p, at any alignment.
#pragma once

#include <cstdint>

namespace wire {

namespace detail {
template <typename T, int N>
inline T loadLe(const void* p) {
  const std::uint8_t* b = static_cast<const std::uint8_t*>(p);
  T v = 0;
  for (int i = N - 1; i >= 0; --i) v = static_cast<T>((v << 8) | b[i]);
  return v;
}
template <typename T, int N>
inline T loadBe(const void* p) {
  const std::uint8_t* b = static_cast<const std::uint8_t*>(p);
  T v = 0;
  for (int i = 0; i < N; ++i) v = static_cast<T>((v << 8) | b[i]);
  return v;
}
template <typename T, int N>
inline void storeLe(void* p, T v) {
  std::uint8_t* b = static_cast<std::uint8_t*>(p);
  for (int i = 0; i < N; ++i) b[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
template <typename T, int N>
inline void storeBe(void* p, T v) {
  std::uint8_t* b = static_cast<std::uint8_t*>(p);
  for (int i = 0; i < N; ++i) b[i] = static_cast<std::uint8_t>(v >> (8 * (N - 1 - i)));
}
}  // namespace detail

// The value of the 2, 4 or 8 bytes at p, least significant byte first.
inline std::uint16_t loadLe16(const void* p) { return detail::loadLe<std::uint16_t, 2>(p); }
inline std::uint32_t loadLe32(const void* p) { return detail::loadLe<std::uint32_t, 4>(p); }
inline std::uint64_t loadLe64(const void* p) { return detail::loadLe<std::uint64_t, 8>(p); }

// The value of the 2, 4 or 8 bytes at p, most significant byte first.
inline std::uint16_t loadBe16(const void* p) { return detail::loadBe<std::uint16_t, 2>(p); }
inline std::uint32_t loadBe32(const void* p) { return detail::loadBe<std::uint32_t, 4>(p); }
inline std::uint64_t loadBe64(const void* p) { return detail::loadBe<std::uint64_t, 8>(p); }

// Writes v to the 2, 4 or 8 bytes at p, least significant byte first.
inline void storeLe16(void* p, std::uint16_t v) { detail::storeLe<std::uint16_t, 2>(p, v); }
inline void storeLe32(void* p, std::uint32_t v) { detail::storeLe<std::uint32_t, 4>(p, v); }
inline void storeLe64(void* p, std::uint64_t v) { detail::storeLe<std::uint64_t, 8>(p, v); }

// Writes v to the 2, 4 or 8 bytes at p, most significant byte first.
inline void storeBe16(void* p, std::uint16_t v) { detail::storeBe<std::uint16_t, 2>(p, v); }
inline void storeBe32(void* p, std::uint32_t v) { detail::storeBe<std::uint32_t, 4>(p, v); }
inline void storeBe64(void* p, std::uint64_t v) { detail::storeBe<std::uint64_t, 8>(p, v); }

}  // namespace wire
