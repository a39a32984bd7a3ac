// Safe reading of array records and bit maps from a buffer of known length:
// a reader never walks past the buffer, whatever the header claims.
#pragma once

#include <cstring>

#include "wire/ZrCommon.h"

constexpr size_t ZR8_ARRAY_HEADER_BYTES = sizeof(ZR8_ARRAY_HEADER);

// Bytes an array answer needs: header plus count elements of stride bytes.
constexpr size_t zrArrayBufferBytes(U32 count, U32 stride) {
  return ZR8_ARRAY_HEADER_BYTES + static_cast<size_t>(count) * stride;
}
inline size_t zrArrayNeededBytes(const ZR8_ARRAY_HEADER& h) {
  return zrArrayBufferBytes(h.availableNumberOfElements, h.sizeOfEachElementInBytes);
}

// Elements an array answer placed, never more than it says the firmware
// has: the bound of a walk over its elements (the library checked that the
// placed ones fit the bytes received; a regular record read as an array,
// its reserved bytes zero, places none).
inline U16 zrArrayPlaced(const ZR8_ARRAY_HEADER& h) {
  return h.numberOfArrayElements < h.availableNumberOfElements ? h.numberOfArrayElements : h.availableNumberOfElements;
}

// Words and bytes of a ZR8_BITMAP holding nbits bits.
constexpr U32 zrBitmapWords(U32 nbits) { return (nbits + 31u) / 32u; }
constexpr size_t zrBitmapBytes(U32 nbits) { return 4u + 4u * static_cast<size_t>(zrBitmapWords(nbits)); }
static_assert(zrBitmapWords(33) == 2 && zrBitmapBytes(33) == 12, "bitmap length rule");

// Bytes of a buffer for a ZR8_GENERIC_DATA carrying n data bytes.
constexpr size_t zrGenericDataBufferBytes(U32 n) { return static_cast<size_t>(n) + 12u; }

// View of an array record in a buffer of len bytes. The walkable count is
// min(availableNumberOfElements, numberOfArrayElements, (len - 8) / stride);
// a short buffer, a missing buffer or a zero stride walks nothing.
class ZrArrayView {
 public:
  ZrArrayView(const void* buf, size_t len) : buf_(static_cast<const U8*>(buf)), len_(buf ? len : 0) {
    if (len_ >= ZR8_ARRAY_HEADER_BYTES) {
      std::memcpy(&hdr_, buf_, sizeof(hdr_));
    } else {
      std::memset(&hdr_, 0, sizeof(hdr_));
    }
    count_ = 0;
    const U32 stride = hdr_.sizeOfEachElementInBytes;
    if (len_ >= ZR8_ARRAY_HEADER_BYTES && stride != 0) {
      size_t fit = (len_ - ZR8_ARRAY_HEADER_BYTES) / stride;
      size_t n = hdr_.availableNumberOfElements;
      if (hdr_.numberOfArrayElements < n) n = hdr_.numberOfArrayElements;
      if (fit < n) n = fit;
      count_ = static_cast<U32>(n);
    }
  }

  // Elements that may be read.
  U32 count() const { return count_; }
  // Distance between elements as the answer gives it.
  U32 stride() const { return hdr_.sizeOfEachElementInBytes; }
  const ZR8_ARRAY_HEADER& header() const { return hdr_; }

  // Start of element i, or null when i is not below count().
  const U8* element(U32 i) const {
    if (i >= count_) return nullptr;
    return buf_ + ZR8_ARRAY_HEADER_BYTES + static_cast<size_t>(i) * stride();
  }

  // Copies element i into out: min(stride, sizeof(T)) bytes, the rest of out
  // zeroed (an element shorter than T reads as far as it reaches). Returns
  // false, leaving out zeroed, when i is not below count().
  template <typename T>
  bool read(U32 i, T& out) const {
    std::memset(static_cast<void*>(&out), 0, sizeof(T));
    const U8* e = element(i);
    if (!e) return false;
    size_t n = stride() < sizeof(T) ? stride() : sizeof(T);
    std::memcpy(static_cast<void*>(&out), e, n);
    return true;
  }

 private:
  const U8* buf_;
  size_t len_;
  ZR8_ARRAY_HEADER hdr_;
  U32 count_;
};

// Offset of the 32-bit word that holds bit n of a ZR8_BITMAP held in a buffer
// of len bytes, or 0 (never a word's offset) when n lies beyond
// numberOfValidBits or the word beyond the buffer.
inline size_t zrBitmapWordAt(const void* bitmap, size_t len, U32 n) {
  if (!bitmap || len < 4) return 0;
  U16 valid;
  std::memcpy(&valid, bitmap, sizeof(valid));
  if (n >= valid) return 0;
  size_t at = 4u + 4u * static_cast<size_t>(n / 32u);
  if (at + 4u > len) return 0;
  return at;
}

// Bit n of a ZR8_BITMAP held in a buffer of len bytes; a bit beyond
// numberOfValidBits or beyond the buffer reads as 0.
inline bool zrBitmapTest(const void* bitmap, size_t len, U32 n) {
  const size_t at = zrBitmapWordAt(bitmap, len, n);
  if (at == 0) return false;
  const U8* p = static_cast<const U8*>(bitmap);
  U32 w;
  std::memcpy(&w, p + at, sizeof(w));
  return ((w >> (n % 32u)) & 1u) != 0;
}

// Sets or clears bit n; returns false when n lies beyond numberOfValidBits or
// beyond the buffer.
inline bool zrBitmapSet(void* bitmap, size_t len, U32 n, bool on) {
  const size_t at = zrBitmapWordAt(bitmap, len, n);
  if (at == 0) return false;
  U8* p = static_cast<U8*>(bitmap);
  U32 w;
  std::memcpy(&w, p + at, sizeof(w));
  if (on) {
    w |= (1u << (n % 32u));
  } else {
    w &= ~(1u << (n % 32u));
  }
  std::memcpy(p + at, &w, sizeof(w));
  return true;
}
