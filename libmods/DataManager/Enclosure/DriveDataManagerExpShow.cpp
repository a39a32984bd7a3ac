// The expander summary (show.txt): state, firmware version, SAS address,
// product, secure status, network addresses, manufacturing data, platform
// serial, temperature (SES-3 pages 1 and 2) and the host's time, one
// "%-25s : value" line each; a value that cannot be read is "Not Available".
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/Enclosure/ExpanderTables.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ByteOrder.h"
#include "wire/ExpanderRegisters.h"

namespace {

const char* const kNotAvailable = "Not Available";
constexpr U16 kStatePageBytes = 0x800;
constexpr U16 kFullPageBytes = 0xFFFC;
constexpr U8 kTemperatureSensor = 4;

void line(FILE* f, const char* label, const std::string& value)
{
    std::fprintf(f, "%-25s : %s\n", label, value.c_str());
}

// A field of the page: at most `width` bytes from `at`, ending at a zero
// byte, trimmed.
std::string pageText(const U8* page, U32 size, U32 at, U32 width)
{
    std::string s;
    for (U32 i = at; i < size && i < at + width && page[i] != 0; ++i)
        s.push_back(static_cast<char>(page[i]));
    std::vector<char> buf(s.begin(), s.end());
    buf.push_back('\0');
    DriveDataManager::osiStringTrim(buf.data());
    return buf.data();
}

std::string fmt(const char* f, unsigned a, unsigned b, unsigned c, unsigned d)
{
    char out[64];
    std::snprintf(out, sizeof out, f, a, b, c, d);
    return out;
}

bool osiIsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

void DriveDataManager::osiStringTrim(char* text)
{
    if (!text)
        return;
    size_t n = std::strlen(text);
    while (n > 0 && osiIsSpace(text[n - 1]))
        text[--n] = '\0';
    size_t start = 0;
    while (start < n && osiIsSpace(text[start]))
        ++start;
    if (start > 0)
        std::memmove(text, text + start, n - start + 1);
}

int DriveDataManager::expGetFirmwareRegionVersion(U16 enclSesPersistentId, U8 Region, U32* PtrVersion)
{
    U8 cdb[10] = {expreg::READ_BUFFER, expreg::MODE_VENDOR, Region, 0, 0, 0, 0, 0x01, 0x00, 0};
    U8 header[256] = {};
    const int status = expBufferCommand(enclSesPersistentId, cdb, header, sizeof header, false);
    if (status == 0)
        *PtrVersion = wire::loadLe32(header + 36);
    return status;
}

void DriveDataManager::korShowExpanderState(U16 enclSesPersistentId, FILE* tfp)
{
    std::vector<U8> page(kStatePageBytes, 0);
    if (getEnclosurePages(enclSesPersistentId, SES_DPO_STS_DP, kStatePageBytes, page.data()) != 0) {
        line(tfp, "Expander State", kNotAvailable);
        return;
    }
    line(tfp, "Expander State", (page[1] & 1) ? "FAULTY" : "OK");
}

void DriveDataManager::tavrinSGPrintSecureFwInfo(U16 enclId, FILE* tfp)
{
    U64 sas = 0;
    if (getExpSasAddress(enclId, &sas) != 0)
        return;
    ZL8_SMP_PASSTHRU_T rec;
    std::memset(&rec, 0, sizeof rec);
    rec.SASAddress = sas;
    rec.physicalPort = 0xFF;
    U8 request[4] = {0x40, 0x44, 0x08, 0x00};
    U8 response[8] = {};
    const int status = ZorLIBFacade::getInstance()->issueSMPPassthru(getQuellonCtrlId(), &rec, request, sizeof request,
                                                                      response, sizeof response);
    if (status != 0) {
        line(tfp, "Secure Status", "Unknown");
        return;
    }
    U32 v = wire::loadBe32(response + 4);
    const char* text = "Unknown";
    if (v == 0)
        text = "Unsecured";
    else if (v == 1)
        text = "Configurable Secure";
    else if (v == 2)
        text = "Hard Secure";
    else {
        v = SWAB4(v);
        text = v == 1 ? "Configurable Secure" : v == 2 ? "Hard Secure" : "Unknown";
    }
    line(tfp, "Secure Status", text);
}

void DriveDataManager::korPrintFirmwareVersion(U8 gen4, U16 enclPid, U16 enclSesPersistentId, FILE* tfp)
{
    const U8 regions[] = {expreg::REGION_FIRMWARE1, expreg::REGION_CONCATENATED, expreg::REGION_FIRMWARE2,
                          expreg::REGION_FLASH_BASE};
    std::string version = kNotAvailable;
    for (U8 r : regions) {
        U32 v = 0;
        if (expGetFirmwareRegionVersion(enclSesPersistentId, r, &v) == 0 && v != 0 && v != 0xFFFFFFFF) {
            version = fmt("%02d.%02d.%02d.%02d", v >> 24, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
            break;
        }
    }
    line(tfp, "Firmware Version", version);
    if (!gen4) {
        U32 high = 0, low = 0;
        if (corvantaScsiMemoryRead(enclSesPersistentId, expreg::KOR_SAS_ADDRESS_HIGH, &high, 4) == 0 &&
            corvantaScsiMemoryRead(enclSesPersistentId, expreg::KOR_SAS_ADDRESS_LOW, &low, 4) == 0)
            line(tfp, "SAS Address", fmt("%08x:%08x", high, low, 0, 0));
        else
            line(tfp, "SAS Address", kNotAvailable);
        U32 id = 0;
        if (corvantaScsiMemoryRead(enclSesPersistentId, expreg::KOR_COMPONENT_ID, &id, 4) != 0) {
            line(tfp, "Product Id", kNotAvailable);
            return;
        }
        if (const char* name = expander::expanderProductName(id >> 16, (id >> 8) & 0xFF))
            line(tfp, "Product Id", name);
        return;
    }
    U64 sas = 0;
    if (getExpSasAddress(enclPid, &sas) == 0)
        line(tfp, "SAS Address",
             fmt("%08x:%08x", static_cast<unsigned>(sas >> 32), static_cast<unsigned>(sas & 0xFFFFFFFF), 0, 0));
    else
        line(tfp, "SAS Address", kNotAvailable);
    U32 id = 0;
    U8 rev = 0;
    if (getExpComponentIDonSMPInterface(enclPid, &id, &rev) != 0)
        line(tfp, "Product Id", kNotAvailable);
    else if (const char* name = expander::expanderProductName(id, rev))
        line(tfp, "Product Id", name);
    tavrinSGPrintSecureFwInfo(enclPid, tfp);
}

void DriveDataManager::koriAssignMacAddress(U16 enclSesPersistentId, FILE* tfp)
{
    U8* page = nullptr;
    U32 size = 0;
    if (koriGetConfigPage(enclSesPersistentId, 0xFE05, 0, &page, &size) != 0 || size <= 9) {
        delete[] page;
        line(tfp, "MAC Address", kNotAvailable);
        return;
    }
    char mac[32];
    std::snprintf(mac, sizeof mac, "%02X-%02X-%02X-%02X-%02X-%02X", page[4], page[5], page[6], page[7], page[8],
                  page[9]);
    delete[] page;
    line(tfp, "MAC Address", mac);
}

void DriveDataManager::koriAssignIPAddress(U16 enclSesPersistentId, FILE* tfp)
{
    U8* page = nullptr;
    U32 size = 0;
    if (koriGetConfigPage(enclSesPersistentId, 0xFF27, 0, &page, &size) != 0 || size < 29) {
        delete[] page;
        line(tfp, "IP Address", kNotAvailable);
        return;
    }
    std::string ip = fmt("%d.%d.%d.%d", page[4], page[5], page[6], page[7]);
    if (page[28] != 0) {
        U8 cdb[10] = {expreg::READ_BUFFER, expreg::MODE_VENDOR, expreg::BUFFER_NETWORK_STATUS, 0, 0, 0, 0, 0, 56, 0};
        U8 status[56] = {};
        if (expBufferCommand(enclSesPersistentId, cdb, status, sizeof status, false) == 0)
            ip = fmt("%u.%u.%u.%u", status[8], status[9], status[10], status[11]);
    }
    delete[] page;
    line(tfp, "IP Address", ip);
}

void DriveDataManager::koriAssignMfgRevision(U16 enclSesPersistentId, FILE* tfp)
{
    U8* page = nullptr;
    U32 size = 0;
    if (koriGetConfigPage(enclSesPersistentId, 0xFF01, 0, &page, &size) != 0 || size <= 35) {
        line(tfp, "Mfg. Vendor Id", kNotAvailable);
        line(tfp, "Mfg. Product Id", kNotAvailable);
        line(tfp, "Mfg. Revision Level", kNotAvailable);
    } else {
        const struct {
            const char* label;
            U32 at, width;
        } fields[] = {{"Mfg. Vendor Id", 4, 8}, {"Mfg. Product Id", 12, 16}, {"Mfg. Revision Level", 28, 4}};
        for (const auto& f : fields) {
            const std::string v = pageText(page, size, f.at, f.width);
            line(tfp, f.label, v.empty() ? kNotAvailable : v);
        }
    }
    delete[] page;
    page = nullptr;
    if (koriGetConfigPage(enclSesPersistentId, 0xFF0F, 0, &page, &size) != 0 || size <= 47) {
        for (const char* l : {"Mfg. Associated FW Rev", "Mfg. Revision", "Product Name", "Platform Name", "Time Stamp"})
            line(tfp, l, kNotAvailable);
        delete[] page;
        return;
    }
    line(tfp, "Mfg. Associated FW Rev", fmt("%02d:%02d:%02d:%02d", page[8], page[9], page[10], page[11]));
    line(tfp, "Mfg. Revision", fmt("%02d:%02d:%02d:%02d", page[12], page[13], page[14], page[15]));
    const std::string product = pageText(page, size, 20, 20);
    line(tfp, "Product Name", product.empty() ? kNotAvailable : product);
    U32 from = 40;
    while (from < size && page[from] == ' ')
        ++from;
    const std::string platform = pageText(page, size, from, 255);
    line(tfp, "Platform Name", platform.empty() ? kNotAvailable : platform);
    const U32 t = wire::loadLe32(page + 16);
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "%02d/%02d/%02d  %02d:%02d", (t >> 8) & 0x0F, (t >> 12) & 0x1F, t & 0xFF,
                  (t >> 17) & 0x1F, (t >> 22) & 0x3F);
    line(tfp, "Time Stamp", stamp);
    delete[] page;
}

void DriveDataManager::korGetPeripheralSerialFromVPD(U16 enclSesPersistentId, FILE* tfp)
{
    U8* page = nullptr;
    U32 size = 0;
    if (koriGetConfigPage(enclSesPersistentId, 0xFE02, 0, &page, &size) != 0 || size <= 8) {
        delete[] page;
        line(tfp, "Platform Serial", kNotAvailable);
        return;
    }
    const std::string serial = pageText(page, size, 8, 1023);
    delete[] page;
    line(tfp, "Platform Serial", serial.empty() ? kNotAvailable : serial);
}

void DriveDataManager::korPrintMfgDetails(U8 gen4, U16 enclSesPersistentId, FILE* tfp)
{
    bool noNetwork = false;
    if (!gen4) {
        U32 id = 0;
        if (corvantaScsiMemoryRead(enclSesPersistentId, expreg::KOR_COMPONENT_ID, &id, 4) != 0)
            id = 0;
        noNetwork = (id & expreg::KOR_NO_NETWORK_PORT) != 0;
    }
    if (!noNetwork) {
        koriAssignMacAddress(enclSesPersistentId, tfp);
        koriAssignIPAddress(enclSesPersistentId, tfp);
    }
    koriAssignMfgRevision(enclSesPersistentId, tfp);
    korGetPeripheralSerialFromVPD(enclSesPersistentId, tfp);
}

int DriveDataManager::korGetTemperatureElementIndex(U16 enclSesPersistentId, U32* PtrTemperatureIndex,
                                                    U32* PtrTotalDescriptors)
{
    std::vector<U8> page(kFullPageBytes, 0);
    const int status = getEnclosurePages(enclSesPersistentId, SES_DPO_CONFIG_DP, kFullPageBytes, page.data());
    if (status != 0)
        return status;
    const U32 headers = page[10];
    U32 at = 12u + page[11];
    U32 index = 0;
    for (U32 h = 0; h < headers && at + 4 <= page.size(); ++h, at += 4) {
        const U8 type = page[at], count = page[at + 1];
        if (type == kTemperatureSensor) {
            *PtrTemperatureIndex = index + 1;  // the first individual element after the overall one
            *PtrTotalDescriptors = count;
            return 0;
        }
        index += 1u + count;
    }
    return -1;
}

int DriveDataManager::koriGetEnclosureStatusDiagnosticsPageSegment(U16 enclSesPersistentId, U32* Dword,
                                                                    U32 ElementIndex, U32 TotalDescriptors)
{
    std::vector<U8> page(kFullPageBytes, 0);
    const int status = getEnclosurePages(enclSesPersistentId, SES_DPO_STS_DP, kFullPageBytes, page.data());
    if (status != 0)
        return status;
    for (U32 i = 0; i < TotalDescriptors; ++i) {
        const U64 at = 8 + 4ull * (ElementIndex + i);
        if (at + 4 > page.size())
            break;
        if (page[at + 2] != 0) {
            std::memcpy(Dword, page.data() + at, 4);
            return 0;
        }
    }
    return 0;
}

int DriveDataManager::korGetTemperatureValueFromSESInCelsius(U16 enclSesPersistentId, int* PtrValue)
{
    U32 index = 0, count = 0;
    if (korGetTemperatureElementIndex(enclSesPersistentId, &index, &count) != 0)
        return -1;
    U32 element = 0;
    if (koriGetEnclosureStatusDiagnosticsPageSegment(enclSesPersistentId, &element, index, count) != 0)
        return -1;
    const int c = static_cast<int>(reinterpret_cast<const U8*>(&element)[2]) - 20;
    *PtrValue = c < 0 ? 0 : c;
    return 0;
}

void DriveDataManager::korAddTemperatureDetails(U16 enclSesPersistentId, FILE* tfp)
{
    int c = 0;
    if (korGetTemperatureValueFromSESInCelsius(enclSesPersistentId, &c) != 0 || c < 1 || c > 254) {
        line(tfp, "Temperature *C/*F", kNotAvailable);
        return;
    }
    const int f = c * 9 / 5 + 32;
    char text[48];
    std::snprintf(text, sizeof text, "%d.%d *C / %d.%d *F", c, 0, f, 0);
    line(tfp, "Temperature *C/*F", text);
}

int DriveDataManager::processEnclShowCommand(U8 gen4, U16 enclPid, U16 enclSesPersistentId, FILE* tfp)
{
    std::fprintf(tfp, "\n");
    korShowExpanderState(enclSesPersistentId, tfp);
    korPrintFirmwareVersion(gen4, enclPid, enclSesPersistentId, tfp);
    korPrintMfgDetails(gen4, enclSesPersistentId, tfp);
    korAddTemperatureDetails(enclSesPersistentId, tfp);
    const std::time_t now = std::time(nullptr);
    std::tm tmv;
    if (now != static_cast<std::time_t>(-1) && localtime_r(&now, &tmv)) {
        char when[40];
        std::snprintf(when, sizeof when, "%02d/%02d/%02d %02d:%02d:%02d", tmv.tm_mon + 1, tmv.tm_mday,
                      tmv.tm_year + 1900, tmv.tm_hour, tmv.tm_min, tmv.tm_sec);
        line(tfp, "System Time", when);
    } else {
        line(tfp, "System Time", kNotAvailable);
    }
    return 0;
}
