// Owning holders of the library's zeroed allocations: a buffer is freed when
// its holder goes, on every path out of a function. An allocation that fails
// gives an empty holder, which the caller answers with
// ZL8_STATUS_MEMORY_ALLOC_FAILED.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <memory>

struct ZlFree {
  void operator()(void* p) const { free(p); }
};

template <typename T>
using ZlHeld = std::unique_ptr<T, ZlFree>;

// `bytes` zeroed bytes seen as a T (a record or a byte buffer); empty when
// the allocation fails.
template <typename T>
ZlHeld<T> zlAllocZeroed(size_t bytes) {
  return ZlHeld<T>(static_cast<T*>(calloc(1, bytes)));
}
