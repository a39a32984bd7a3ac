// CtrlDataManager controller vital product data: the VPD bytes of
// manufacturing page 1 walked as PCI resource tags into a section.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "libmods/DataManager/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "wire/Mpi3.h"

namespace {

// Turns the VPD area into JSON entries in one pass. getVpdInfo copies the page's bytes to a fixed
// buffer, takes the leading identifier string as the product name and hands the body of each
// following large resource to addKeywords, which adds one entry per keyword. The walk counts as
// valid only if it stops on the end tag; otherwise a hex dump joins the entries already added.
constexpr U8 kTagIdString = 0x82;
constexpr U8 kTagEnd = 0x78;
constexpr U8 kFirstLargeTag = 0x81;
constexpr size_t kVpdBytes = sizeof(static_cast<MPI3_MAN_PAGE1*>(nullptr)->VPD);
constexpr size_t kWalkLimit = 256;

U16 le16(const U8* p) { return static_cast<U16>(p[0] | (p[1] << 8)); }

std::string textOf(const U8* p, size_t n) { return std::string(reinterpret_cast<const char*>(p), n); }

// Adds the keyword fields of one large resource (bounded by `end`).
void addKeywords(const U8* vpd, size_t from, size_t end, json::Object& out)
{
    size_t k = from;
    // A field is two name bytes, a length byte and the data: at k = 32 with length 5, the data
    // starts at 35 and the next field at 40.
    while (k + 3 <= end) {
        const std::string name = textOf(vpd + k, 2);
        const size_t len = vpd[k + 2];
        const size_t data = k + 3;
        if (data + len > end)
            break;
        // RV starts with a binary checksum byte, so it is shown as a number, not as text.
        if (name == "RV") {
            char buf[8];
            std::snprintf(buf, sizeof buf, "0x%02x", len > 0 ? vpd[data] : 0);
            out[name] = json::String(buf);
        } else {
            out[name] = json::String(textOf(vpd + data, len));
        }
        k = data + len;
    }
}

} // namespace

int CtrlDataManager::getVpdInfo(json::Object& objVpdInfo, std::string& displayMessage)
{
    DEBUG_LOG(3, "CtrlDataManager::getVpdInfo Entering\n");
    U8* page = nullptr;
    int status = getManufacturingPage(1, MPI3_CONFIG_ACTION_READ_CURRENT, MPI3_CONFIG_PAGETYPE_MANUFACTURING, &page, 0);
    if (status != 0) {
        delete[] page;
        return status;
    }
    U8 vpd[kVpdBytes];
    // If the read succeeds without a page, the zeros fail the identifier test below.
    std::memset(vpd, 0, sizeof vpd);
    if (page)
        std::memcpy(vpd, page + offsetof(MPI3_MAN_PAGE1, VPD), kVpdBytes);
    delete[] page;

    if (vpd[0] != kTagIdString) {
        displayMessage = "VPD information is not programmed on this controller.";
        DEBUG_LOG(3, "CtrlDataManager::getVpdInfo not programmed\n");
        return -1;
    }
    size_t nameLen = le16(vpd + 1);
    if (3 + nameLen > kVpdBytes)
        nameLen = kVpdBytes - 3;
    objVpdInfo["Product Name"] = json::String(textOf(vpd + 3, nameLen));

    bool valid = false;
    size_t off = 3 + nameLen;
    while (off < kWalkLimit) {
        const U8 tag = vpd[off];
        // Small tags end the walk, and zero padding does too, but only the end tag makes it valid.
        if (tag < kFirstLargeTag) {
            valid = tag == kTagEnd;
            break;
        }
        if (off + 3 > kVpdBytes)
            break;
        const size_t len = le16(vpd + off + 1);
        const size_t from = off + 3;
        const size_t end = from + len < kVpdBytes ? from + len : kVpdBytes;
        addKeywords(vpd, from, end, objVpdInfo);
        off = from + len;
    }
    // An invalid walk is still a success for the caller, who gets the dump as well.
    if (!valid) {
        std::string hex;
        char buf[4];
        for (size_t i = 0; i < kVpdBytes; ++i) {
            std::snprintf(buf, sizeof buf, "%02x ", vpd[i]);
            hex += buf;
        }
        objVpdInfo["VPD Data"] = json::String(hex, json::HexDump);
    }
    DEBUG_LOG(3, "CtrlDataManager::getVpdInfo Exiting valid:%d\n", valid ? 1 : 0);
    return 0;
}
