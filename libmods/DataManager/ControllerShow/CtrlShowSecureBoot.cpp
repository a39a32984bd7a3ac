// CtrlDataManager "Secure Boot Details" from IO unit page 8: state and mode,
// key slots, the current key's and the digests' algorithms, the security
// version number and, on request, the current key (or the key instances of
// IO unit page 17) and each slot's digest. Only bytes inside the page as
// read are shown, whatever its counts claim.
#include <cstdio>
#include <string>
#include <vector>

#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/ControllerShow/CtrlShowText.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "wire/Mpi3.h"

namespace {

constexpr size_t kDigestAt = 536;
constexpr size_t kDigestBytes = 80;
constexpr size_t kMetaDigestAt = 16;
constexpr size_t kKeyAt = 24;
constexpr size_t kKeyBytes = 512;
constexpr size_t kPage17KeyAt = 32;

struct HashSize {
    const char* text;
    const char* shortText;
    size_t digestBytes;
};

HashSize hashSize(U8 code)
{
    switch (code) {
    case 0:
        return {"Unused", "Unused", 0};
    case 1:
        return {"SHA256", "256", 32};
    case 2:
        return {"SHA512", "512", 64};
    case 3:
        return {"SHA384", "384", 48};
    default:
        return {"Unknown", "Unknown", 0};
    }
}

const char* hashVersion(U8 code)
{
    static const char* const kTexts[] = {"None", "SHA1", "SHA2", "SHA3"};
    return code < 4 ? kTexts[code] : "Unknown";
}

const char* slotStatusText(U8 s)
{
    if ((s & 0x07) == 0x07)
        return "Invalid";
    if ((s & 0x03) == 0x03)
        return "Valid";
    if (s & 0x01)
        return "Update In Progress";
    if (s == 0)
        return "Available";
    return "-";
}

std::string stateText(U8 state)
{
    std::string t;
    if (state & 0x01)
        t = "Enabled";
    if (state == 0)
        t = "Disabled";
    if (state & 0x02)
        t += t.empty() ? "Key Update Pending" : ", Key Update Pending";
    if (state & 0x04)
        t += t.empty() ? "SVN Update Pending" : ", SVN Update Pending";
    return t.empty() ? "Unknown" : t;
}

std::string modeText(U8 mode)
{
    std::string t;
    if (mode & 0x02)
        t = "Hard Secure";
    else if (mode & 0x08)
        t = "Hard Secure Recertified";
    if (mode & 0x01)
        t = "Configurable Secure";
    if (mode & 0x04)
        t += t.empty() ? "Debug" : " Debug";
    return t.empty() ? "Unknown" : t;
}

// Bytes [at, at + count) of the page as "%02x " each (the text ends in a
// blank), cut where the page ends.
std::string keyText(const std::vector<U8>& page, size_t at, size_t count)
{
    std::string out;
    char buf[4];
    for (size_t i = 0; i < count && at + i < page.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%02x ", page[at + i]);
        out += buf;
    }
    return out;
}

} // namespace

int CtrlDataManager::getSecureBootDetails(json::Object& objResp, bool details)
{
    std::vector<U8> page;
    const int status = readShowPage(*this, 8, MPI3_CONFIG_PAGETYPE_IO_UNIT, 0, &page);
    DEBUG_LOG(3, "CtrlDataManager::getSecureBootDetails getManufacturingPage - IOUnitPage8 retCode:%d", status);
    if (status != 0 || page.size() < kKeyAt) {
        DEBUG_LOG(3, "CtrlDataManager::getSecureBootDetails Exiting retCode:%d", status);
        return status;
    }
    const U8 mode = page[8], state = page[9], flags = page[10];
    const U8 numSlots = page[12], available = page[13], keyAlgo = page[14], hash = page[15];
    objResp["Secure Boot State"] = json::String(stateText(state));
    DEBUG_LOG(3, "CtrlDataManager::getSecureBootDetails IOUnitPage8 SBMode:%d", mode);
    objResp["Secure Boot Mode"] = json::String(modeText(mode));
    const bool keyInPage17 = (flags & MPI3_IOUNIT8_FLAGS_KEY_IN_PAGE17) != 0;
    objResp["Total Number Of Key Slots"] = json::Number(static_cast<int64_t>(numSlots));
    // More free slots than slots is a firmware inconsistency: none used.
    objResp["Number Of Key Slots Used"] =
        json::Number(static_cast<int64_t>(numSlots > available ? numSlots - available : 0));
    objResp["Remaining Key Slots"] = json::Number(static_cast<int64_t>(available));
    int keySize = 0;
    if (!keyInPage17)
        objResp["Current Key Encryption Algorithm"] = json::String(getEncAlgorithmName(keyAlgo, &keySize));
    const HashSize size = hashSize(hash & 0x1F);
    const char* version = hashVersion(static_cast<U8>(hash >> 5));
    objResp["Key Hash Size"] = json::String(size.text);
    objResp["Key Hash Version"] = json::String(version);
    objResp["Key Hash Algorithm"] = json::String(std::string(version) + "-" + size.shortText);
    char svn[32];
    std::snprintf(svn, sizeof svn, "%02d.%02d.%02d.%02d", page[19], page[18], page[17], page[16]);
    objResp["Security Version Number"] = json::String(svn);
    if (details) {
        if (keySize != 0 && !keyInPage17) {
            const size_t n = static_cast<size_t>(keySize) < kKeyBytes ? static_cast<size_t>(keySize) : kKeyBytes;
            objResp["Current Key"] = json::String(keyText(page, kKeyAt, n), json::HexDump);
        } else if (keyInPage17) {
            getCurrentKeyFromIOUnit17(objResp);
        }
        DEBUG_LOG(3, "CtrlDataManager::getSecureBootDetails ptrIOUnitPage8->Flags:%d", flags);
        const bool meta = (flags & 0x07) == 1;
        json::Array slots;
        for (size_t i = 0; size.digestBytes != 0 && i < numSlots; ++i) {
            const size_t entry = kDigestAt + kDigestBytes * i;
            if (entry + kDigestBytes > page.size())
                break;
            const size_t at = entry + (meta ? kMetaDigestAt : 0);
            std::string digest;
            char buf[4];
            for (size_t b = 0; b < size.digestBytes; ++b) {
                std::snprintf(buf, sizeof buf, "%02x", page[at + b]);
                digest += buf;
            }
            json::Object slot;
            slot["Index"] = json::Number(static_cast<int64_t>(i));
            slot["Key Digest"] = json::String(digest);
            if (meta)
                slot["Slot Status"] = json::String(slotStatusText(page[entry]));
            slots.Insert(slot);
        }
        if (!slots.Empty())
            objResp["Security Key Information"] = slots;
    }
    DEBUG_LOG(3, "CtrlDataManager::getSecureBootDetails Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::getCurrentKeyFromIOUnit17(json::Object& objResp)
{
    int status = 0;
    U32 count = 0;
    for (U32 instance = 0; instance == 0 || instance < count; ++instance) {
        std::vector<U8> page;
        status = readShowPage(*this, 17, MPI3_CONFIG_PAGETYPE_IO_UNIT, instance, &page);
        DEBUG_LOG(3, "CtrlDataManager::getCurrentKeyFromIOUnit17 getManufacturingPage - IOUnitPage17 retCode:%d",
                  status);
        if (status != 0 || page.size() < kPage17KeyAt)
            break;
        const U8 algo = page[30];
        const size_t length = static_cast<size_t>(page[28]) | (static_cast<size_t>(page[29]) << 8);
        int keySize = 0;
        const char* name = getEncAlgorithmName(algo, &keySize);
        DEBUG_LOG(3, "CtrlDataManager::getCurrentKeyFromIOUnit17 IOUnitPage17 ptrIOUnitPage17->EncryptionAlgorithm:%d algo=%s \n",
                  algo, name);
        json::Object key;
        key["Encryption Algorithm"] = json::String(name);
        key["Encryption Key"] = json::String(keyText(page, kPage17KeyAt, length), json::HexDump);
        char title[48];
        std::snprintf(title, sizeof title, "Encryption Key Details %u", instance);
        objResp[title] = key;
        if (instance == 0)
            count = page[8];
        DEBUG_LOG(3, "CtrlDataManager::getCurrentKeyFromIOUnit17 pageAddr=%u, numInstances=%u", instance + 1, count);
    }
    DEBUG_LOG(3, "CtrlDataManager::getCurrentKeyFromIOUnit17 Exiting retCode:%d", status);
    return status;
}
