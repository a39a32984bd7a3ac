// Whether this build runs under the address sanitizer: QV_ADDRESS_SANITIZER
// is 1 then, else 0. Code that serves memory from a pool or from a buffer in
// place gives each use its own exact allocation under it instead, so that an
// overrun or a use after release is still caught.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define QV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef QV_ADDRESS_SANITIZER
#define QV_ADDRESS_SANITIZER 0
#endif
