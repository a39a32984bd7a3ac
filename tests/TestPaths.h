// Where this build's programs and the checkout's sources are, for the tests.
// Kept in one generated unit per test program (not in every compile line), so
// that a checkout built at another path compiles its test sources to the
// same objects.
#pragma once

extern const char qvTestBinaryDir[];  // the build folder (programs at its top)
extern const char qvTestSourceDir[];  // the checkout's top folder

#define QV_BINARY_DIR qvTestBinaryDir
#define QV_SOURCE_DIR qvTestSourceDir
