// Owning holders of the library's zeroed allocations: a buffer is freed when
// its holder goes, on every path out of a function. An allocation that fails
// gives an empty holder, which the caller answers with
// ZL8_STATUS_MEMORY_ALLOC_FAILED.
#pragma once

#include <stdlib.h>
#include <string.h>

#include <cstddef>
#include <memory>

#include "libmods/KelUtil/Sanitizer.h"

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

// A zeroed buffer of `bytes` for the length of one call: held in place when
// it fits in N bytes (no allocation: a request's frames and lists are
// small), on the heap beyond, and always on the heap at its exact size under
// the address sanitizer (an overrun is caught there). Empty, as a failed
// zlAllocZeroed, when the heap allocation fails.
template <typename T, size_t N>
class ZlScratch {
 public:
  ZlScratch() = default;
  explicit ZlScratch(size_t bytes) { make(bytes); }
  ~ZlScratch() { free(heap_); }
  ZlScratch(const ZlScratch&) = delete;
  ZlScratch& operator=(const ZlScratch&) = delete;

  // (Re)makes the buffer for `bytes`, zeroed; a heap buffer made before goes.
  void make(size_t bytes) {
    free(heap_);
    heap_ = nullptr;
    if (bytes <= N && !QV_ADDRESS_SANITIZER) {
      memset(local_, 0, bytes);
      ptr_ = reinterpret_cast<T*>(local_);
    } else {
      heap_ = static_cast<T*>(calloc(1, bytes != 0 ? bytes : 1));
      ptr_ = heap_;
    }
  }
  T* get() const { return ptr_; }
  T* operator->() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }

 private:
  T* heap_ = nullptr;
  T* ptr_ = nullptr;
  alignas(16) unsigned char local_[N];
};
