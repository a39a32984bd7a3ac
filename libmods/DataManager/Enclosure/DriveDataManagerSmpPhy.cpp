// Phy error counters of the expander that serves an enclosure: SMP REPORT
// PHY ERROR LOG (SAS-2) per phy, through the expander's port or, for a
// zoned expander, through up to four controller ports.
#include <cstring>

#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ByteOrder.h"
#include "wire/SmpOps.h"

namespace {

// Gathers the phy error counters of the expander matched to an enclosure id and turns them into
// json rows. The enclosure-level overload finds the map entry, chooses the ports to try and walks
// the phys; the per-phy overload sends one request and hands back a heap-allocated response. The
// walk accepts a response, decodes it with extractPhyErrCounters, frees it and passes the numbers
// to ShwPhyErrorCount. The rate lookup here stands apart from that path and serves the phy tables.
constexpr U8 kFreePort = 255;
constexpr U32 kPortSlots = 4;

struct LinkRateText {
    U8 code;
    const char* text;
};
const LinkRateText kLinkRates[] = {{8, "1.5"}, {9, "3.0"}, {10, "6.0"}, {11, "12.0"}, {12, "22.5"}};

} // namespace

// A code outside the table gives "-", so callers can print the result directly: 10 gives "6.0", 1
// gives "-".
const char* DriveDataManager::expGetSpeed(U8 rate)
{
    for (const LinkRateText& r : kLinkRates)
        if (r.code == rate)
            return r.text;
    return "-";
}

// Reads bytes 12 to 27, so p must point to at least 28 bytes of response. The counters are
// big-endian on the wire.
void DriveDataManager::extractPhyErrCounters(const U8* p, U32* invalidDwordCount, U32* runningDisparityErrorCount,
                                             U32* lossDwordSyncCount, U32* phyResetProblemCount)
{
    *invalidDwordCount = wire::loadBe32(p + 12);
    *runningDisparityErrorCount = wire::loadBe32(p + 16);
    *lossDwordSyncCount = wire::loadBe32(p + 20);
    *phyResetProblemCount = wire::loadBe32(p + 24);
}

// On status 0 the caller owns *resPhyErrorLog and must delete it; otherwise the pointer is left
// untouched. Status 0 only means the pass-through worked: the expander's own function result, byte
// 2, is left for the caller to check.
int DriveDataManager::getExpanderPhyErrorCounters(U8 phyId, U64 sasAddr,
                                                  _SMP_RESPONSE_REPORT_PHY_ERROR_LOG_T** resPhyErrorLog, U8 portNumber)
{
    ZL8_SMP_PASSTHRU_T rec;
    std::memset(&rec, 0, sizeof rec);
    rec.SASAddress = sasAddr;
    rec.timeout = 0;
    rec.physicalPort = portNumber;
    U8 request[12] = {smp::FRAME_REQUEST, smp::FN_REPORT_PHY_ERROR_LOG, 0, 0, 0, 0, 0, 0, 0, phyId, 0, 0};
    _SMP_RESPONSE_REPORT_PHY_ERROR_LOG_T* rsp = new _SMP_RESPONSE_REPORT_PHY_ERROR_LOG_T();
    const int status = ZorLIBFacade::getInstance()->issueSMPPassthru(getQuellonCtrlId(), &rec, request, sizeof request,
                                                                      rsp->bytes, sizeof rsp->bytes);
    if (status == 0)
        *resPhyErrorLog = rsp;
    else
        delete rsp;
    return status;
}

int DriveDataManager::getExpanderPhyErrorCounters(json::Array& arrPhyErrObj, std::string* errMsg, U16 enclId)
{
    DEBUG_LOG(3, "DriveDataManager::getExpanderPhyErrorCounters Entering enclosure %u", enclId);
    const SAS_ADDRESS_ENCLID_MAP* exp = nullptr;
    for (U8 i = 0; i < expanderCount && !exp; ++i)
        if (m_expanderMapPtr[i].enclId == enclId)
            exp = &m_expanderMapPtr[i];
    if (!exp) {
        if (errMsg)
            *errMsg = CtMessage(MSGID_EXP_NOT_IN_TOPOLOGY).getMessageString();
        return -1;
    }
    if (exp->numPhys == 0) {
        if (errMsg)
            *errMsg = CtMessage(MSGID_EXP_NO_PHYS).getMessageString();
        return -1;
    }
    U8 ports[kPortSlots] = {kFreePort, kFreePort, kFreePort, kFreePort};
    if (exp->zoningEnabled)
        populatePortNumber(exp->sasAddr, ports);
    else
        ports[0] = static_cast<U8>(exp->IOUnitPortNum);
    int status = 0;
    // The 16-bit counter can pass 255 and end the loop, while the bound keeps the cast to an 8-bit
    // phy id lossless.
    for (U16 p = 0; p < exp->numPhys && p <= 0xFF; ++p) {
        _SMP_RESPONSE_REPORT_PHY_ERROR_LOG_T* rsp = nullptr;
        for (U32 slot = 0; slot < kPortSlots; ++slot) {
            if (ports[slot] == kFreePort)
                continue;
            status = getExpanderPhyErrorCounters(static_cast<U8>(p), exp->sasAddr, &rsp, ports[slot]);
            // With the fourth slot in use there is no further port to try, so a failed
            // pass-through there ends the whole walk. Rows already inserted stay in the array.
            if (status != 0 && slot == kPortSlots - 1) {
                if (errMsg)
                    *errMsg = CtMessage(MSGID_EXP_PHY_COUNTERS_FAILED).getMessageString();
                return -1;
            }
            // A response counts only when the transport succeeded and the function result is 0.
            if (status == 0 && rsp && rsp->bytes[2] == 0)
                break;
            delete rsp;
            // Cleared so that the check after the loop sees no answer and the freed response is
            // not used again.
            rsp = nullptr;
            if (!exp->zoningEnabled)
                break;
        }
        if (!rsp)
            continue;  // no answer for this phy: no row
        U32 c[4];
        extractPhyErrCounters(rsp->bytes, &c[0], &c[1], &c[2], &c[3]);
        delete rsp;
        json::Object row;
        ShwPhyErrorCount(enclId, p, c[0], c[1], c[2], c[3], row);
        arrPhyErrObj.Insert(row);
    }
    DEBUG_LOG(3, "DriveDataManager::getExpanderPhyErrorCounters Exiting retCode:%d", status);
    return status;
}
