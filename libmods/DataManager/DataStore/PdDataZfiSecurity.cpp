// The drive's role, recovery, key-management and security queries, the
// allowed operations and secure-erase capabilities the firmware reports on
// each call, the world wide name, the NAND maker and the error-counter and
// SMART pass-throughs.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/DataManager/DataStore/PdDataZfi.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/AtaOps.h"
#include "wire/ScsiOps.h"

namespace {

// Size of every data buffer here that goes with a CDB. It has to agree with the commands below:
// the LOG SENSE ones carry the allocation length 0x0200, and the READ LOG EXT ones ask for one
// 512-byte sector.
constexpr U32 kPassthruBytes = 512;
constexpr U32 kDataIn = 2;  // descriptor flags: data from the drive

// CDBs of the pass-through commands (SCSI Primary Commands, ATA Command Set
// through SAT ATA PASS-THROUGH(16)).
const U8 kSasLogSensePhy[] = {scsi::OP_LOG_SENSE, 0x00, scsi::LOG_PC_CUMULATIVE | scsi::LOG_PROTOCOL_SPECIFIC_PORT, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00};
const U8 kSataReadPhyLog[] = {scsi::OP_ATA_PASS_THROUGH_16, ata::PROTOCOL_PIO_DATA_IN, ata::FLAGS_IN_SECTORS, 0x00, 0x00, 0x00, 0x01, 0x00,
                              ata::LOG_SATA_PHY_EVENT_COUNTERS, 0x00, 0x00, 0x00, 0x00, 0x00, ata::CMD_READ_LOG_EXT, 0x00};
const U8 kSasLogSelectReset[] = {scsi::OP_LOG_SELECT, scsi::LOG_SELECT_PCR, scsi::LOG_PC_CUMULATIVE, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
// Differs from kSataReadPhyLog only in the feature byte, which asks for the reset. It is still a
// read, so the drive returns a sector and the sender must supply a buffer for it.
const U8 kSataReadPhyLogReset[] = {scsi::OP_ATA_PASS_THROUGH_16, ata::PROTOCOL_PIO_DATA_IN, ata::FLAGS_IN_SECTORS, 0x00, ata::PHY_EVENT_COUNTERS_RESET, 0x00, 0x01, 0x00,
                                   ata::LOG_SATA_PHY_EVENT_COUNTERS, 0x00, 0x00, 0x00, 0x00, 0x00, ata::CMD_READ_LOG_EXT, 0x00};
const U8 kSataSmartReadData[] = {scsi::OP_ATA_PASS_THROUGH_16, ata::PROTOCOL_PIO_DATA_IN, ata::FLAGS_IN_SECTORS, 0x00, ata::SMART_READ_DATA, 0x00, 0x00, 0x00,
                                 0x00, 0x00, ata::SMART_LBA_MID, 0x00, ata::SMART_LBA_HIGH, 0x00, ata::CMD_SMART, 0x00};
const U8 kLogSenseInfoExceptions[] = {scsi::OP_LOG_SENSE, 0x00, scsi::LOG_PC_CUMULATIVE | scsi::LOG_INFORMATIONAL_EXCEPTIONS, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00};

// Sends one CDB to the drive; an empty CDB sends nothing and answers -1.
int sendCdb(U32 ctrlId, U16 persistentId, const U8* cdb, U8 cdbLength, U8* data, U32 dataLength)
{
    if (!cdb || cdbLength == 0)
        return -1;
    ZL8_SCSI_PASSTHRU_T req;
    std::memset(&req, 0, sizeof req);
    req.persistentId = persistentId;
    req.cdbLength = cdbLength;
    // The length is not checked against req.cdb, so a command must fit that field. The tables
    // above are 10 or 16 bytes long.
    std::memcpy(req.cdb, cdb, cdbLength);
    CLI_PT_DATA_BUF_T buf;
    std::memset(&buf, 0, sizeof buf);
    // Without a buffer or a length the descriptor stays all zero, which describes a command
    // without data. Otherwise the pointer travels as a 64-bit integer, and the memory must stay
    // valid until the call returns.
    if (data && dataLength) {
        buf.address = static_cast<U64>(reinterpret_cast<uintptr_t>(data));
        buf.length = dataLength;
        buf.flags = kDataIn;
    }
    return ZorLIBFacade::getInstance()->issueSCSIPassthru(static_cast<int>(ctrlId), &req, &buf);
}

}  // namespace

int PdDataZfi::getDeviceRef(U32* deviceRef)
{
    int status = getZrPdInfo(kPdNoAuInfo, kPdNoAuInquiry, kPdCachedRead);
    if (status != 0)
        return status;
    // The populated twin tells whether the reference was reported at all. If it was not, the
    // answer is -1 and the caller's value stays untouched.
    if (zrPdStaticInfoPopulatedPtr_->ref.ref == 0)
        return -1;
    if (deviceRef)
        *deviceRef = zrPdStaticInfoPtr_->ref.ref;
    return 0;
}

int PdDataZfi::isDrivePartofVD(bool* isConfigured)
{
    int status = getZrPdInfo(kPdNoAuInfo, kPdNoAuInquiry, kPdCachedRead);
    if (status == 0 && isConfigured)
        *isConfigured = zrPdDdfType_->ddf.disk.info.pdType.inLD() != 0;
    return status;
}

// The output is written only when the firmware reports the flag. A return of 0 can therefore leave
// it unchanged, and the caller must set it beforehand.
int PdDataZfi::isDriveRecoverRequired(bool* isRecRequired)
{
    int status = getZrPdInfo(kPdNoAuInfo, kPdNoAuInquiry, kPdCachedRead);
    if (status == 0 && isRecRequired && zrPdDynamicInfoPopulatedPtr_->unusableReason.initFail())
        *isRecRequired = zrPdDynamicInfoPtr_->unusableReason.initFail() != 0;
    return status;
}

// As with isDriveRecoverRequired(), an unreported flag leaves the output unchanged even though the
// return is 0.
int PdDataZfi::getDriveFormatCorruptStatus(bool* isCorrupted)
{
    int status = getZrPdInfo(kPdNoAuInfo, kPdNoAuInquiry, kPdCachedRead);
    if (status == 0 && isCorrupted && zrPdDynamicInfoPopulatedPtr_->status.isFormatCorrupt())
        *isCorrupted = zrPdDynamicInfoPtr_->status.isFormatCorrupt() != 0;
    return status;
}

// Unlike the two queries above, an unreported flag is written as false here, so a return of 0
// gives a definite answer. isSecuredByEKM() follows the same rule.
int PdDataZfi::isEKMDrive(bool* isEKM)
{
    int status = getZrPdInfo(kPdNoAuInfo, kPdNoAuInquiry, kPdCachedRead);
    if (status == 0 && isEKM)
        *isEKM = zrPdDynamicInfoPopulatedPtr_->security.needsEKM() && zrPdDynamicInfoPtr_->security.needsEKM();
    return status;
}

int PdDataZfi::isSecuredByEKM(bool* securedByEKM)
{
    int status = getZrPdInfo(kPdNoAuInfo, kPdNoAuInquiry, kPdCachedRead);
    if (status == 0 && securedByEKM)
        *securedByEKM =
            zrPdDynamicInfoPopulatedPtr_->security.securedByEKM() && zrPdDynamicInfoPtr_->security.securedByEKM();
    return status;
}

// Secured unless some unit reports security, populated, as not enabled.
int PdDataZfi::getPDSecuredState(U16* securedState)
{
    int status = getZrPdInfo(kPdAuInfo, kPdNoAuInquiry, kPdCachedRead);
    if (status != 0)
        return status;
    U16 secured = 1;
    // Without the unit array the loop runs zero times and the drive counts as secured, with a
    // return of 0.
    const U16 n = zrPdAUInfoArray_ ? unitWalkCount() : 0;
    for (U16 i = 0; i < n; ++i) {
        // unitTwinAt() gives the populated twin of unitAt(). With three units that report enabled,
        // nothing and enabled, the result is 1; if the second one reports not enabled, it is 0 and
        // the walk stops there.
        if (unitTwinAt(i)->security.securityEnabled() && !unitAt(i)->security.securityEnabled()) {
            secured = 0;
            break;
        }
    }
    if (securedState)
        *securedState = secured;
    return 0;
}

// One unit that reports the flag and has it set is enough. When the fetch succeeds but there is no
// unit array, the return is 0 and the output is not written, so callers should start from a known
// value.
int PdDataZfi::isDrvfwManaged(bool* isfwManaged)
{
    int status = getZrPdInfo(kPdAuInfo, kPdNoAuInquiry, kPdCachedRead);
    if (status != 0 || !zrPdAUInfoArray_)
        return status;
    bool managed = false;
    const U16 n = unitWalkCount();
    for (U16 i = 0; i < n; ++i) {
        if (unitTwinAt(i)->security.fwManaged() && unitAt(i)->security.fwManaged()) {
            managed = true;
            break;
        }
    }
    if (isfwManaged)
        *isfwManaged = managed;
    return 0;
}

// Asks the firmware anew on each call and keeps the result in zrPdAllowedOps_ for the isXxxAllowed
// queries below. The basic drive information must be fetched first, because the persistent ID in
// the mailbox comes from it.
int PdDataZfi::getZrPdAllowedOps()
{
    int status = getZrPdInfo(kPdNoAuInfo, kPdNoAuInquiry, kPdCachedRead);
    if (status != 0)
        return status;
    ZR8_PD_ALLOWED_OPS* ops = zrPdAllowedOps_.create();
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof mbox);
    mbox.s[0] = zrPdStaticInfoPtr_->ref.zrDevRef.persistentId;
    status = static_cast<int>(ZorLIBFacadeZR::getInstance()->getPDAllowedOps(libraryCtrlId(), mbox, &ops));
    // After a failure the stored operations are cleared, so nothing reads as allowed. The clearing
    // goes through the holder because ops was passed by address and may have been changed by the
    // call.
    if (status != 0)
        std::memset(zrPdAllowedOps_.get(), 0, sizeof(ZR8_PD_ALLOWED_OPS));
    return status;
}

// The operations are fetched again through getZrPdAllowedOps() on every call, as in the two
// queries below, so asking all three costs three requests. The output is written only on success.
int PdDataZfi::isReprovisionAllowed(bool* reProvisionAllowed)
{
    int status = getZrPdAllowedOps();
    if (status == 0 && reProvisionAllowed)
        *reProvisionAllowed = zrPdAllowedOps_->reprovision() != 0;
    return status;
}

int PdDataZfi::isForeignImportAllowed(bool* foreignImportAllowed)
{
    int status = getZrPdAllowedOps();
    if (status == 0 && foreignImportAllowed)
        *foreignImportAllowed = zrPdAllowedOps_->foreignImport() != 0;
    return status;
}

int PdDataZfi::isPdFwDownloadAllowed(bool* valid)
{
    int status = getZrPdAllowedOps();
    if (status == 0 && valid)
        *valid = zrPdAllowedOps_->fwDownload() != 0;
    return status;
}

int PdDataZfi::getDriveSecureEraseInfo(ZR8_SECURE_ERASE_INFO_ARRAY** PtrSecureEraseInfoArray)
{
    int status = getZrPdInfo(kPdNoAuInfo, kPdNoAuInquiry, kPdCachedRead);
    if (status != 0)
        return status;
    ZR8_SECURE_ERASE_INFO_ARRAY* array = nullptr;
    status = static_cast<int>(ZorLIBFacadeZR::getInstance()->getDriveSecureEraseInfo(
        libraryCtrlId(), zrPdDynamicInfoPtr_->ref.zrDevRef.persistentId, &array));
    // On success the array passes to the caller, who must hand it to
    // ZorLIBFacade::releaseAnswer(). After a failure, or when the caller gave no place for it, it
    // is released here.
    if (status == 0 && PtrSecureEraseInfoArray)
        *PtrSecureEraseInfoArray = array;
    else
        ZorLIBFacade::releaseAnswer(array);
    return status;
}

// SCSI device identification page: the SAS designators (the last one wins)
// of a SAS or NVMe drive, bytes 8 to 15 of a SATA drive's page; upper-case
// hexadecimal, cut to the caller's buffer.
U8 PdDataZfi::getWWN(U8* wwnBuffer, size_t wwnBufferSize)
{
    // The identification page is not fetched here; it must already be held in drivePage83Data_.
    // Without it the return is 0 and the buffer is not even terminated.
    if (!wwnBuffer || wwnBufferSize == 0 || !drivePage83Data_)
        return 0;
    U8 page[128];
    std::memset(page, 0, sizeof page);
    // The copy is cut to the 128 bytes of the local page, and length then bounds every walk over
    // it. The rest stays zero, so the fixed offsets read below are defined even for a short page.
    U32 length = drivePage83Data_->header.availableSizeInBytes;
    if (length > sizeof page)
        length = sizeof page;
    std::memcpy(page, genericBytes(drivePage83Data_), length);
    // Each byte needs two digits with room left for the terminator. A 17-byte buffer takes 8 bytes
    // as 16 digits, a 16-byte one only 7, and a 1-byte one gets an empty string. A second call
    // starts again at the front, which is why the last designator wins.
    auto writeHex = [&](const U8* from, U32 bytes) {
        size_t out = 0;
        for (U32 i = 0; i < bytes && out + 2 < wwnBufferSize; ++i, out += 2)
            std::snprintf(reinterpret_cast<char*>(wwnBuffer) + out, 3, "%02X", from[i]);
        wwnBuffer[out] = '\0';
    };
    U8 iface = 0;
    getDeviceInterface(&iface);
    if (iface == ZR8_PD_INTERFACE_TYPE_SAS || iface == ZR8_PD_INTERFACE_TYPE_NVME) {
        // Designators start at byte 4, each with a 4-byte header whose last byte is the length of
        // the identifier. With page[3] = 12 and an identifier of 8 bytes, bytes 8 to 15 are
        // written and remaining drops to 0, which ends the walk.
        int remaining = page[3];
        U32 at = 4;
        U8 lastLength = 0;
        while (remaining > 0 && at + 4 <= length) {
            const U8 idLength = page[at + 3];
            lastLength = idLength;
            // A designator that runs past the copied bytes ends the walk before any of it is
            // written.
            if (at + 4 + idLength > length)
                break;
            remaining -= idLength + 4;
            // The upper four bits of the first header byte are the protocol identifier, and 6
            // stands for SAS. If none matches, the buffer is left as it was.
            if ((page[at] >> 4) == 6)
                writeHex(page + at + 4, idLength);
            at += 4u + idLength;
        }
        // This is the length of the last designator header read, whatever its protocol, and not
        // the number of digits written.
        return lastLength;
    }
    if (iface == ZR8_PD_INTERFACE_TYPE_SATA && length >= 16)
        writeHex(page + 8, 8);
    return page[7];
}

// The return tells only whether the model has a dash. A letter that is not in the table, or a dash
// at the very end, still gives true and leaves pdNandVendor unchanged, so the caller should clear
// it first.
bool PdDataZfi::getPdNandVendor(std::string& pdNandVendor, const std::string& modelStr)
{
    const size_t dash = modelStr.find('-');
    if (dash == std::string::npos)
        return false;
    const char c = dash + 1 < modelStr.size() ? modelStr[dash + 1] : '\0';
    static const struct {
        char letter;
        const char* maker;
    } kMakers[] = {{'G', "Samsung"}, {'I', "Intel"}, {'M', "Micron"}, {'S', "Sandisk"}, {'T', "Toshiba"}};
    for (const auto& m : kMakers)
        if (std::toupper(static_cast<unsigned char>(c)) == m.letter)
            pdNandVendor = m.maker;
    return true;
}

// "1F" gives 1 * 16 + 15 = 31, and a null or empty string gives 0. Other characters are not
// rejected but count by their low four bits, so a "0x" prefix must be removed first: the x would
// count as 8. Beyond eight digits the leading ones are shifted out, so "123456789" gives
// 0x23456789.
U32 PdDataZfi::hex2int(const char* hex)
{
    U32 value = 0;
    for (; hex && *hex; ++hex) {
        const char c = *hex;
        U32 digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<U32>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<U32>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<U32>(c - 'A' + 10);
        else
            digit = static_cast<U32>(static_cast<unsigned char>(c)) & 0x0F;
        value = value * 16 + digit;
    }
    return value;
}

int PdDataZfi::getDrvErrCounters(U8** Data)
{
    int status = getZrPdInfo(kPdNoAuInfo, kPdNoAuInquiry, kPdCachedRead);
    if (status != 0)
        return status;
    U8 iface = 0;
    getDeviceInterface(&iface);
    const U8* cdb = iface == ZR8_PD_INTERFACE_TYPE_SAS ? kSasLogSensePhy
                    : iface == ZR8_PD_INTERFACE_TYPE_SATA ? kSataReadPhyLog
                                                          : nullptr;
    const U8 cdbLength = iface == ZR8_PD_INTERFACE_TYPE_SAS ? sizeof kSasLogSensePhy : sizeof kSataReadPhyLog;
    // SAS and SATA are the only interfaces with a command here. For the others cdbLength holds the
    // SATA length, but this return comes before it is used.
    if (!cdb)
        return -1;
    // The parentheses zero the buffer, so bytes the drive does not fill read as 0.
    std::unique_ptr<U8[]> buf(new U8[kPassthruBytes]());
    status = sendCdb(libraryCtrlId(), zrPdDynamicInfoPtr_->ref.zrDevRef.persistentId, cdb, cdbLength, buf.get(),
                     kPassthruBytes);
    // On success the caller takes over the 512 bytes and must free them with delete[]. In all
    // other cases the unique_ptr frees them and *Data is not written.
    if (status == 0 && Data)
        *Data = buf.release();
    return status;
}

int PdDataZfi::resetDrvErrCounters()
{
    int status = getZrPdInfo(kPdNoAuInfo, kPdNoAuInquiry, kPdCachedRead);
    if (status != 0)
        return status;
    U8 iface = 0;
    getDeviceInterface(&iface);
    const U16 pid = zrPdDynamicInfoPtr_->ref.zrDevRef.persistentId;
    // LOG SELECT resets the counters without a parameter list, hence no buffer.
    if (iface == ZR8_PD_INTERFACE_TYPE_SAS)
        return sendCdb(libraryCtrlId(), pid, kSasLogSelectReset, sizeof kSasLogSelectReset, nullptr, 0);
    if (iface == ZR8_PD_INTERFACE_TYPE_SATA) {
        // The SATA reset arrives as a side effect of reading the log, so the sector it returns
        // needs a place to land and is then thrown away.
        std::unique_ptr<U8[]> dropped(new U8[kPassthruBytes]());
        return sendCdb(libraryCtrlId(), pid, kSataReadPhyLogReset, sizeof kSataReadPhyLogReset, dropped.get(),
                       kPassthruBytes);
    }
    return -1;
}

// A drive of an interface without a SMART command answers -1 and sends
// nothing: a request without a command could come back as a success with
// 512 bytes the drive never wrote, shown as its SMART data.
int PdDataZfi::getDriveSmartInfo(U8* buffer)
{
    // The buffer must hold kPassthruBytes, since that length is sent along for every interface
    // that has a command. SATA drives return ATA SMART data, SAS and NVMe drives a SCSI log page,
    // so the caller has to know the interface to read the reply.
    int status = getZrPdInfo(kPdNoAuInfo, kPdNoAuInquiry, kPdCachedRead);
    if (status != 0)
        return status;
    U8 iface = 0;
    U16 pid = 0;
    getDeviceInterface(&iface);
    getDeviceId(&pid);
    if (iface == ZR8_PD_INTERFACE_TYPE_SATA)
        return sendCdb(libraryCtrlId(), pid, kSataSmartReadData, sizeof kSataSmartReadData, buffer, kPassthruBytes);
    if (iface == ZR8_PD_INTERFACE_TYPE_SAS || iface == ZR8_PD_INTERFACE_TYPE_NVME)
        return sendCdb(libraryCtrlId(), pid, kLogSenseInfoExceptions, sizeof kLogSenseInfoExceptions, buffer,
                       kPassthruBytes);
    return -1;
}
