// Little- and big-endian loads and stores of 16-, 24-, 32- and 64-bit values
// and of fields of 0 to 8 bytes on byte pointers. Firmware, library and MPI
// records are little-endian; SCSI, ATA and SES data are big-endian. The
// caller checks the room: these read or write exactly the bytes named at p,
// at any alignment.
#pragma once

#include <cstddef>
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

// The 3-byte value at p, most significant byte first (SCSI CDB offsets and
// lengths); writes the low 24 bits of v that way.
inline std::uint32_t loadBe24(const void* p) { return detail::loadBe<std::uint32_t, 3>(p); }
inline void storeBe24(void* p, std::uint32_t v) { detail::storeBe<std::uint32_t, 3>(p, v); }

// The value of the n bytes at p (n at most 8; more are not read), least or
// most significant byte first: fields whose width a table gives.
inline std::uint64_t loadLeN(const void* p, std::size_t n) {
  const std::uint8_t* b = static_cast<const std::uint8_t*>(p);
  std::uint64_t v = 0;
  for (std::size_t i = n < 8 ? n : 8; i-- > 0;) v = (v << 8) | b[i];
  return v;
}
inline std::uint64_t loadBeN(const void* p, std::size_t n) {
  const std::uint8_t* b = static_cast<const std::uint8_t*>(p);
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < n && i < 8; ++i) v = (v << 8) | b[i];
  return v;
}

// Writes the low n bytes of v to the n bytes at p (n at most 8), least or
// most significant byte first.
inline void storeLeN(void* p, std::size_t n, std::uint64_t v) {
  std::uint8_t* b = static_cast<std::uint8_t*>(p);
  for (std::size_t i = 0; i < n && i < 8; ++i) b[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void storeBeN(void* p, std::size_t n, std::uint64_t v) {
  std::uint8_t* b = static_cast<std::uint8_t*>(p);
  const std::size_t w = n < 8 ? n : 8;
  for (std::size_t i = 0; i < w; ++i) b[i] = static_cast<std::uint8_t>(v >> (8 * (w - 1 - i)));
}

}  // namespace wire
