// CtrlDataManager controller vital product data: the VPD field of
// manufacturing page 1 walked as PCI VPD resources (tagged small and large
// resources, keyword fields) into the members of a section.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "wire/Mpi3.h"
#include "wire/ByteOrder.h"

namespace {

// Large resource: Identifier String (the product name).
constexpr U8 kTagIdString = 0x82;
// Small resource: End.
constexpr U8 kTagEnd = 0x78;
// Tags above this one are large resources.
constexpr U8 kLastSmallTag = 0x80;
constexpr size_t kVpdOffset = offsetof(MPI3_MAN_PAGE1, VPD);
constexpr size_t kVpdBytes = sizeof(static_cast<MPI3_MAN_PAGE1*>(nullptr)->VPD);
static_assert(kVpdOffset == 16 && kVpdBytes == 512, "VPD field of manufacturing page 1");
// Resource tags are looked for below this offset only.
constexpr size_t kWalkLimit = 256;
constexpr size_t kMaxNameChars = 255;

// The bytes as text, ending at the first zero byte.
std::string textOf(const U8* p, size_t n)
{
    const void* nul = std::memchr(p, 0, n);
    if (nul)
        n = static_cast<size_t>(static_cast<const U8*>(nul) - p);
    return std::string(reinterpret_cast<const char*>(p), n);
}

} // namespace

void CtrlDataManager::parseVpdTagsAndPrepareKeyValuePair(json::Object& section, U16 length, const U8* data)
{
    size_t pos = 0;
    while (pos + 3 <= length) {
        const std::string keyword(reinterpret_cast<const char*>(data + pos), 2);
        size_t n = data[pos + 2];
        pos += 3;
        if (n > length - pos)
            n = length - pos;
        if (keyword == "RV") {
            char buf[8];
            std::snprintf(buf, sizeof buf, "0x%02x", n > 0 ? data[pos] : 0);
            section[keyword] = json::String(buf);
        } else {
            section[keyword] = json::String(textOf(data + pos, n));
        }
        pos += n;
    }
}

U8 CtrlDataManager::getFormatedData(json::Object& section, const U8* vpd, size_t vpdBytes, bool* programmed)
{
    if (vpdBytes < 3 || vpd[0] != kTagIdString) {
        *programmed = false;
        return 1;
    }
    *programmed = true;
    const size_t nameLen = wire::loadLe16(vpd + 1);
    size_t shown = nameLen < kMaxNameChars ? nameLen : kMaxNameChars;
    if (shown > vpdBytes - 3)
        shown = vpdBytes - 3;
    section["Product Name"] = json::String(textOf(vpd + 3, shown));

    const size_t limit = vpdBytes < kWalkLimit ? vpdBytes : kWalkLimit;
    size_t pos = 3 + nameLen;
    while (pos < limit) {
        const U8 tag = vpd[pos];
        if (tag <= kLastSmallTag) {
            DEBUG_LOG(4, "CtrlDataManager::getFormatedData small tag 0x%02X at %u", static_cast<U32>(tag),
                      static_cast<U32>(pos));
            return tag == kTagEnd ? 0 : 1;
        }
        // A length that runs past the bytes present is cut there.
        const size_t len = pos + 3 <= vpdBytes ? wire::loadLe16(vpd + pos + 1) : 0;
        const size_t from = pos + 3 < vpdBytes ? pos + 3 : vpdBytes;
        const size_t present = len < vpdBytes - from ? len : vpdBytes - from;
        parseVpdTagsAndPrepareKeyValuePair(section, static_cast<U16>(present), vpd + from);
        pos += 3 + len;
    }
    return 0;
}

int CtrlDataManager::getVpdInfo(json::Object& objVpdInfo, std::string& displayMessage)
{
    DEBUG_LOG(3, "CtrlDataManager::getVpdInfo Entering");
    U8* page = nullptr;
    U16 pageLength = 0;
    const int status = GetConfigPageByPagenum(1, MPI3_CONFIG_ACTION_READ_CURRENT, MPI3_CONFIG_PAGETYPE_MANUFACTURING,
                                              &page, pageLength, 0);
    if (status != 0) {
        delete[] page;
        DEBUG_LOG(3, "CtrlDataManager::getVpdInfo Failed to read MAN_PAGE_1");
        DEBUG_LOG(3, "CtrlDataManager::getVpdInfo Exiting status:0x%X", static_cast<U32>(status));
        return status;
    }
    // A short page holds fewer VPD bytes: only those present are walked and
    // dumped; a page without any is not programmed.
    size_t vpdBytes = 0;
    if (page && pageLength > kVpdOffset)
        vpdBytes = pageLength - kVpdOffset < kVpdBytes ? pageLength - kVpdOffset : kVpdBytes;
    const U8* vpd = page ? page + kVpdOffset : nullptr;

    bool programmed = false;
    const U8 walk = vpdBytes > 0 ? getFormatedData(objVpdInfo, vpd, vpdBytes, &programmed) : 1;
    int result = 0;
    if (!programmed) {
        displayMessage = CtMessage(MSGID_VPD_NOT_PROGRAMMED).getMessageString();
        result = -1;
    } else if (walk != 0) {
        std::string hex;
        hex.reserve(vpdBytes * 3);
        char buf[4];
        for (size_t i = 0; i < vpdBytes; ++i) {
            std::snprintf(buf, sizeof buf, "%02x ", vpd[i]);
            hex += buf;
        }
        objVpdInfo["VPD Data"] = json::String(hex, json::HexDump);
    }
    delete[] page;
    DEBUG_LOG(3, "CtrlDataManager::getVpdInfo Exiting status:%d programmed:%d walk:%u", result, programmed ? 1 : 0,
              static_cast<U32>(walk));
    return result;
}
