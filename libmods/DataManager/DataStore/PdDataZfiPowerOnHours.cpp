// Accumulated power-on hours of a SCSI drive as the drive records them: a
// background short self-test (SPC SEND DIAGNOSTIC), REQUEST SENSE polled while
// the test runs, then the newest entry of the Self-Test Results log page
// (10h). Sense data is fixed format: key in byte 2 bits 0-3, ASC byte 12,
// ASCQ byte 13.
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <chrono>

#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "libmods/DataManager/DataStore/PdDataZfi.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ByteOrder.h"
#include "wire/ScsiOps.h"
#include "source/common/inc/zlos.h"

namespace {

constexpr U32 kDataIn = 2;
constexpr unsigned kDelaySeconds = 3;
// Polls of a running self-test before it counts as failed: about ten
// minutes at one poll per delay.
constexpr unsigned kMaxSelfTestPolls = 200;

void sleepSeconds(unsigned seconds) { pauseInMs(seconds * 1000u); }

PdDataZfi::DelayPause gDelayPause = sleepSeconds;

std::string messageText(int id)
{
    const char* t = Resource::findCliText(id);
    return t ? t : "";
}

int sendCdb(U32 ctrlId, U16 pid, const U8* cdb, U8 cdbLength, U8* data, U32 dataLength)
{
    ZL8_SCSI_PASSTHRU_T req;
    std::memset(&req, 0, sizeof req);
    req.persistentId = pid;
    req.cdbLength = cdbLength;
    std::memcpy(req.cdb, cdb, cdbLength);
    CLI_PT_DATA_BUF_T buf;
    std::memset(&buf, 0, sizeof buf);
    if (data) {
        buf.address = static_cast<U64>(reinterpret_cast<uintptr_t>(data));
        buf.length = dataLength;
        buf.flags = kDataIn;
    }
    return ZorLIBFacade::getInstance()->issueSCSIPassthru(static_cast<int>(ctrlId), &req, &buf);
}

const U8 kBackgroundShortSelfTest[] = {scsi::OP_SEND_DIAGNOSTIC, scsi::SELF_TEST_BACKGROUND_SHORT << scsi::SELF_TEST_SHIFT, 0x00, 0x00, 0x00, 0x00};
const U8 kRequestSense[] = {scsi::OP_REQUEST_SENSE, 0x00, 0x00, 0x00, 0x14, 0x00};
const U8 kLogSenseSupportedPages[] = {scsi::OP_LOG_SENSE, 0x00, scsi::LOG_PC_CUMULATIVE | scsi::LOG_SUPPORTED_PAGES, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00};
const U8 kLogSenseSelfTestResults[] = {scsi::OP_LOG_SENSE, 0x00, scsi::LOG_PC_CUMULATIVE | scsi::LOG_SELF_TEST_RESULTS, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00};

}  // namespace

void PdDataZfi::setDelayPause(DelayPause pause) { gDelayPause = pause ? pause : sleepSeconds; }

void PdDataZfi::issueDelay() { gDelayPause(kDelaySeconds); }

U64 PdDataZfi::extractPOHFromInquiryData(U8* inquiryData, int offset)
{
    return wire::loadBe16(inquiryData + offset);
}

int PdDataZfi::requestSenseData(int deviceId, int& nSense, int& nASQ, int& nASCQ, std::string& errMsg)
{
    U8 sense[256] = {0};
    const int status = sendCdb(libraryCtrlId(), static_cast<U16>(deviceId), kRequestSense, sizeof kRequestSense,
                               sense, sizeof sense);
    if (status != 0) {
        errMsg = messageText(CLI_UNABLE_RETRIEVE_SENSE_DATA_FROM_PD);
        return status;
    }
    nSense = sense[2] & 0x0F;
    nASQ = sense[12];
    nASCQ = sense[13];
    DEBUG_LOG(4, "PdDataZfi::requestSenseData - nSense=%d, nASQ=%d, nASCQ=%d", nSense, nASQ, nASCQ);
    return 0;
}

bool PdDataZfi::isDriveLogPageSupported(U8 pageCode)
{
    U16 pid = 0xFFFF;
    getDeviceId(&pid);
    U8 page[32] = {0};
    bool supported = false;
    if (sendCdb(libraryCtrlId(), pid, kLogSenseSupportedPages, sizeof kLogSenseSupportedPages, page, sizeof page) ==
        0) {
        const U32 length = (static_cast<U32>(page[2]) << 8) | page[3];
        for (U32 i = 4; i < 4 + length && i < sizeof page && !supported; ++i)
            supported = page[i] == pageCode;
    }
    DEBUG_LOG(4, "PdDataZfi::isDriveLogPageSupported pageSupported=%d ", supported ? 1 : 0);
    return supported;
}

int PdDataZfi::getSASPdPOH(U8* pPdDataBuff)
{
    int status = getZrPdInfo(kPdNoAuInfo, kPdNoAuInquiry, kPdCachedRead);
    if (status != 0)
        return status;
    U16 pid = 0xFFFF;
    getDeviceId(&pid);
    return sendCdb(libraryCtrlId(), pid, kLogSenseSelfTestResults, sizeof kLogSenseSelfTestResults, pPdDataBuff, 32);
}

int PdDataZfi::getPDPowerOnHours(U64* poh, std::string& errorMsg, bool ignore)
{
    DEBUG_LOG(3, "PdDataZfi::getPDPowerOnHours - Entering ignore=%d", ignore ? 1 : 0);
    int status = getZrPdInfo(kPdNoAuInfo, kPdNoAuInquiry, kPdCachedRead);
    if (status != 0)
        return status;
    U16 pid = 0xFFFF;
    getDeviceId(&pid);
    if (!ignore) {
        status = sendCdb(libraryCtrlId(), pid, kBackgroundShortSelfTest, sizeof kBackgroundShortSelfTest, nullptr, 0);
        if (status != 0) {
            errorMsg = messageText(CLI_SELF_TEST_FAIL_PD);
            return status;
        }
        int key = 0, asc = 0, ascq = 0;
        // Without a first answer there is no sense to act on.
        status = requestSenseData(pid, key, asc, ascq, errorMsg);
        if (status != 0)
            return status;
        unsigned polls = 1;
        while (key == 2 && asc == 0x04 && ascq == 0x09) {
            if (polls >= kMaxSelfTestPolls) {
                DEBUG_LOG(4, "PdDataZfi::getPDPowerOnHours - self-test still running after %u polls", polls);
                errorMsg = messageText(CLI_SELF_TEST_FAIL_PD);
                return -1;
            }
            issueDelay();
            std::string ignored;
            ++polls;
            if (requestSenseData(pid, key, asc, ascq, ignored) != 0)
                break;
        }
        if (key == 2 && asc == 0x04 && (ascq == 0x01 || ascq == 0x02 || ascq == 0x0B)) {
            char text[400];
            std::snprintf(text, sizeof text, "%s(Key/ASC/ASCQ:0x%x/0x%x/0x%x)", messageText(CLI_STAT_LAST).c_str(), key, asc,
                          ascq);
            errorMsg = text;
            return -1;
        }
        if (key != 0) {
            errorMsg = messageText(CLI_SELF_TEST_FAIL_PD);
            return -1;
        }
    }
    if (!isDriveLogPageSupported(0x10)) {
        errorMsg = messageText(CLI_UNSUPPORTED_PD_OPTION);
        return -1;
    }
    U8 page[32] = {0};
    status = getSASPdPOH(page);
    if (status != 0) {
        errorMsg = messageText(CLI_UNABLE_RETRIEVE_ACCUMULATED_POWER_HOURS_FROM);
        return status;
    }
    U64 hours = 0;
    if (page[10] == 0 && page[11] == 0) {
        if (page[8] != 0x20) {
            errorMsg = messageText(CLI_UNABLE_RETRIEVE_ACCUMULATED_POWER_HOURS_FROM);
            return -1;
        }
    } else {
        hours = extractPOHFromInquiryData(page, 10);
    }
    if (poh)
        *poh = hours;
    DEBUG_LOG(4, "Drive deviceID=%d (PdDataZfi::getPDPowerOnHours) poh=%llx", pid,
              static_cast<unsigned long long>(hours));
    return 0;
}
