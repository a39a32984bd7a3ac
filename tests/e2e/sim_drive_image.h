// A drive firmware image in the simulator's format, for the download tests.
#pragma once

#include <string>

namespace e2e {

// "QVSIMFW1", the four-character revision, the image length (big-endian),
// then a pattern: an image of `length` bytes the simulated drives accept.
inline std::string simDriveImage(const std::string& revision, unsigned length)
{
    std::string img(length, '\0');
    for (unsigned i = 16; i < length; ++i)
        img[i] = static_cast<char>(i * 7 + 1);
    img.replace(0, 8, "QVSIMFW1");
    img.replace(8, 4, (revision + "    ").substr(0, 4));
    for (int i = 0; i < 4; ++i)
        img[12 + i] = static_cast<char>((length >> (24 - 8 * i)) & 0xFF);
    return img;
}

} // namespace e2e
