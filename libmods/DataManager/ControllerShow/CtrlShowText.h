// Text helpers of the controller show sections: fixed-length firmware
// fields as text, their "Unavailable" substitute, and the components of a
// flash manifest as far as they lie inside the buffer read.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "libmods/KelUtil/Types.h"
#include "wire/ZlLibrary.h"

class CtrlDataManager;

// The field up to its first zero byte or its length.
template <typename C>
inline std::string fieldText(const C* field, size_t length)
{
    const char* p = reinterpret_cast<const char*>(field);
    size_t n = 0;
    while (n < length && p[n] != 0)
        ++n;
    return std::string(p, n);
}

inline std::string textOrUnavailable(const std::string& text)
{
    return text.empty() ? "Unavailable" : text;
}

// The components of the manifest that lie wholly inside the buffer the
// adapter returns (1,024 bytes, or the list's exact size when larger), in
// list order; none for a null manifest.
std::vector<ZL8_FLASH_COMPONENT_INFO_T> manifestComponents(const ZL8_CI_MANIFEST_DETAILS_T* m);
// "%02d.%02d.%02d.%02d" of a component's security version, major first.
std::string componentSecurityVersion(const ZL8_FLASH_COMPONENT_INFO_T& c);
// Reads the current configuration page of that number, type and address
// into bytes (empty when the controller hands back no page); the status.
int readShowPage(CtrlDataManager& dm, U8 number, U8 type, U32 address, std::vector<U8>* bytes);
