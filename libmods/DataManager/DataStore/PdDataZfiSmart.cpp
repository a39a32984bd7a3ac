// SMART and log pages of the drive: each operation sends the one command its
// row names for the drive's interface through the SCSI pass-through (the
// NVMe SMART / Health Information log page through the NVMe pass-through)
// and leaves the reply in the caller's buffer undecoded.
#include <cstring>

#include "libmods/DataManager/DataStore/PdDataZfi.h"
#include "libmods/DataManager/DataStore/PdSmartTable.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

namespace {

// The first row that matches both operation and interface is used, so a second row for the same
// pair would never be reached. nullptr means the operation has no command on this interface.
const PdSmartRow* smartRow(PdSmartOp op, U8 iface)
{
    for (const PdSmartRow& r : kPdSmartRows)
        if (r.op == op && r.iface == iface)
            return &r;
    return nullptr;
}

}  // namespace

// Shared by the wrappers below. It looks up the row for the drive's interface, copies the row's
// CDB, puts the arguments into it and sends it. The name serves the log lines only, and the return
// is the status of the pass-through, or -1 when nothing was sent.
int PdDataZfi::sendSmartCommand(PdSmartOp op, const char* name, U8* buffer, U8 arg0, U8 arg1, U32 dataLength)
{
    const U32 ctrlId = libraryCtrlId();
    U8 iface = 0;
    U16 pid = 0;
    getDeviceInterface(&iface);
    getDeviceId(&pid);
    DEBUG_LOG(4, "PdDataZfi::%s - Drive deviceID=%d interfaceType=%d", name, pid, iface);
    const PdSmartRow* row = smartRow(op, iface);
    if (!row) {
        DEBUG_LOG(4, "PdDataZfi::%s - no command for interfaceType=%d", name, iface);
        return -1;
    }
    ZL8_SCSI_PASSTHRU_T req;
    std::memset(&req, 0, sizeof req);
    req.persistentId = pid;
    req.cdbLength = row->cdbLength;
    // The fixed bytes must be copied before the arguments go in, or they would overwrite them. The
    // row's length has to fit req.cdb.
    std::memcpy(req.cdb, row->cdb, row->cdbLength);
    const U8 args[2] = {arg0, arg1};
    // Each argument replaces a whole byte of the CDB, so bits the row had set there are lost. With
    // argAt = {2, kPtNoArg} and arg0 = 0x0D, byte 2 becomes 0x0D and arg1 is ignored.
    for (int i = 0; i < 2; ++i)
        if (row->argAt[i] != kPtNoArg)
            req.cdb[row->argAt[i]] = args[i];
    CLI_PT_DATA_BUF_T buf;
    std::memset(&buf, 0, sizeof buf);
    // A row without data leaves the descriptor all zero, and the buffer passed in is then not
    // used.
    if (row->flags != kPtNoData) {
        buf.address = static_cast<U64>(reinterpret_cast<uintptr_t>(buffer));
        // Only a row marked kPtCallerLength takes the length from the caller. For the others the
        // row decides, and the caller's buffer must be at least that long, since its size is never
        // passed in.
        buf.length = row->dataLength == kPtCallerLength ? dataLength : row->dataLength;
        buf.flags = row->flags;
    }
    const int status = ZorLIBFacade::getInstance()->issueSCSIPassthru(static_cast<int>(ctrlId), &req, &buf);
    DEBUG_LOG(4, "PdDataZfi::%s - issueSCSIPassthru retCode:%d", name, status);
    return status;
}

int PdDataZfi::getATASmartReadValues(U8* buffer)
{
    DEBUG_LOG(3, "PdDataZfi::getATASmartReadValues - Entering");
    return sendSmartCommand(PdSmartOp::AtaSmartReadValues, "getATASmartReadValues", buffer, 0, 0, 0);
}

// The page code is placed in the CDB where the row's first argument position says. The same goes
// for the single code that the self-test, self-test log and set-state wrappers pass.
int PdDataZfi::getSmartDataInfo(U8* buffer, U8 pagecode)
{
    DEBUG_LOG(3, "PdDataZfi::getSmartDataInfo - Entering");
    return sendSmartCommand(PdSmartOp::DataInfo, "getSmartDataInfo", buffer, pagecode, 0, 0);
}

// No buffer is passed, so the rows of this operation must be marked kPtNoData; otherwise the
// request would carry a null address with a length.
int PdDataZfi::startstopSmartSelftest(U8 selftestcode)
{
    DEBUG_LOG(3, "PdDataZfi::startstopSmartSelftest - Entering selftestcode=%d \n", selftestcode);
    return sendSmartCommand(PdSmartOp::SelfTest, "startstopSmartSelftest", nullptr, selftestcode, 0, 0);
}

int PdDataZfi::getSmartTemperature(U8* buffer)
{
    DEBUG_LOG(3, "PdDataZfi::getSmartTemperature - Entering");
    return sendSmartCommand(PdSmartOp::Temperature, "getSmartTemperature", buffer, 0, 0, 0);
}

int PdDataZfi::getSmartAccumulatePower(U8* buffer)
{
    DEBUG_LOG(3, "PdDataZfi::getSmartAccumulatePower - Entering");
    return sendSmartCommand(PdSmartOp::AccumulatePower, "getSmartAccumulatePower", buffer, 0, 0, 0);
}

int PdDataZfi::getSmartStartStopCycleCounterLog(U8* buffer)
{
    DEBUG_LOG(3, "PdDataZfi::getSmartStartStopCycleCounterLog - Entering");
    return sendSmartCommand(PdSmartOp::StartStopCycle, "getSmartStartStopCycleCounterLog", buffer, 0, 0, 0);
}

int PdDataZfi::getSmartSelfTestLogInfo(U8* buffer, U8 ll_code)
{
    DEBUG_LOG(3, "PdDataZfi::getSmartSelfTestLogInfo - Entering");
    return sendSmartCommand(PdSmartOp::SelfTestLog, "getSmartSelfTestLogInfo", buffer, ll_code, 0, 0);
}

// The only wrapper that passes a data length, so only its rows can sensibly use kPtCallerLength.
// respLen goes into the CDB while dataLength sizes the buffer descriptor. Nothing here compares
// the two, so the caller must keep them consistent and provide dataLength bytes.
int PdDataZfi::getSmartErrorCounterLog(U8* buffer, U8 pageCode, U8 respLen, U16 dataLength)
{
    DEBUG_LOG(3, "PdDataZfi::getSmartErrorCounterLog - Entering");
    return sendSmartCommand(PdSmartOp::ErrorCounterLog, "getSmartErrorCounterLog", buffer, pageCode, respLen,
                            dataLength);
}

// Whether the buffer is used depends on the row for the drive's interface, so it must be valid for
// every row that moves data.
int PdDataZfi::setSmartState(U8* buffer, U8 stateStatus)
{
    DEBUG_LOG(3, "PdDataZfi::setSmartState - Entering");
    return sendSmartCommand(PdSmartOp::SetState, "setSmartState", buffer, stateStatus, 0, 0);
}

int PdDataZfi::getSmartParamsCompliance(U8* buffer)
{
    DEBUG_LOG(3, "PdDataZfi::getSmartParamsCompliance - Entering");
    return sendSmartCommand(PdSmartOp::ParamsCompliance, "getSmartParamsCompliance", buffer, 0, 0, 0);
}

int PdDataZfi::getSmartFormFactor(U8* buffer)
{
    DEBUG_LOG(3, "PdDataZfi::getSmartFormFactor - Entering");
    return sendSmartCommand(PdSmartOp::FormFactor, "getSmartFormFactor", buffer, 0, 0, 0);
}

int PdDataZfi::getSmartTransportProtocol(U8* buffer)
{
    DEBUG_LOG(3, "PdDataZfi::getSmartTransportProtocol - Entering");
    return sendSmartCommand(PdSmartOp::TransportProtocol, "getSmartTransportProtocol", buffer, 0, 0, 0);
}

// NVMe Get Log Page (admin 02h), SMART / Health Information (02h), 512 bytes,
// all namespaces; sent whatever the drive's interface.
int PdDataZfi::getnvmeSmartStateInfo(U8* buffer)
{
    // The buffer must have room for 512 bytes. That size appears in the request header, in the
    // command's dword count and in the buffer descriptor, and the three have to be changed
    // together.
    DEBUG_LOG(3, "PdDataZfi::getnvmeSmartStateInfo - Entering");
    const U32 ctrlId = libraryCtrlId();
    U16 pid = 0;
    getDeviceId(&pid);
    DEBUG_LOG(4, "PdDataZfi::getnvmeSmartStateInfo - Drive deviceID=%d", pid);
    ZL8_NVME_ENCAPSULATION_T req;
    // Command fields that are not set below, such as the command identifier and the data pointers,
    // stay zero.
    std::memset(&req, 0, sizeof req);
    req.header.info.setType(ZL8_API_HEADER_TYPE_REGULAR);
    req.header.info.setStatus(7);
    req.header.availableSizeInBytes = 512;
    req.persistentId = pid;
    req.timeout = 10;
    req.dir = 2;
    req.encapsulatedNVMeFlags = 1;
    req.errorResponseAllocationLength = 1024;
    // An NVMe submission queue entry is 64 bytes long.
    req.encapsulatedCmdLength = 64;
    req.encapsulatedNVMeCmd[0] = 0x02;
    std::memset(req.encapsulatedNVMeCmd + 4, 0xFF, 4);
    // The low byte is the log page identifier, and the upper half is the number of dwords less
    // one: 0x7F is 127, so 128 dwords or 512 bytes are read.
    const U32 cdw10 = 0x007F0002u;
    // NVMe command dwords are little-endian and dword 10 starts at byte 40, so bytes 40 to 43
    // become 02 00 7F 00 on any host.
    for (int i = 0; i < 4; ++i)
        req.encapsulatedNVMeCmd[40 + i] = static_cast<U8>(cdw10 >> (8 * i));
    CLI_PT_DATA_BUF_T buf;
    std::memset(&buf, 0, sizeof buf);
    buf.address = static_cast<U64>(reinterpret_cast<uintptr_t>(buffer));
    buf.length = 512;
    buf.flags = kPtDataIn;
    const int status = ZorLIBFacade::getInstance()->issueNVMEPassthru(static_cast<int>(ctrlId), &req, &buf);
    DEBUG_LOG(4, "PdDataZfi::getnvmeSmartStateInfo - issueNVMEPassthru retCode:%d", status);
    return status;
}
