// CtrlDataManager certificate slots of the platform security: the request
// made for a slot from a subject, the chain imported into a slot, the chain
// read from a slot and the slot's invalidation. The slot ranges come from
// the controller's platform-security information, read afresh by each call.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ArrayWalk.h"

namespace {

std::string text(U32 id)
{
    return CtMessage(id).getMessageString();
}

// A zero-filled generic-data block with room for n data bytes and
// availableSizeInBytes = n.
std::vector<U8> genericBlock(U32 n)
{
    std::vector<U8> block(zrGenericDataBufferBytes(n), 0);
    ZR8_API_HEADER h;
    std::memset(&h, 0, sizeof h);
    h.availableSizeInBytes = n;
    std::memcpy(block.data(), &h, sizeof h);
    return block;
}

ZR8_GENERIC_DATA* asGeneric(std::vector<U8>& block)
{
    return reinterpret_cast<ZR8_GENERIC_DATA*>(block.data());
}

U32 availableOf(const std::vector<U8>& block)
{
    ZR8_API_HEADER h;
    std::memcpy(&h, block.data(), sizeof h);
    return h.availableSizeInBytes;
}

// Reads the slot ranges and checks the slot against them; prepares the
// mailbox. 0, -1 with the message for a slot out of range, or the status of
// the capability read.
int openSlot(int ctrlId, U8 slotGroup, U8 slot, ZR8_CTRL_PSEC_INFO& info, DCMD_MBOX& mbox, std::string& message)
{
    std::memset(&info, 0, sizeof info);
    const int status = static_cast<int>(ZorLIBFacade::getInstance()->getSPDMPsecInfo(
        static_cast<U32>(ctrlId), &info, nullptr, nullptr, nullptr, nullptr));
    DEBUG_LOG(3, "CtrlDataManager platform security slot - capability read status:0x%X groups:%u slots:%u max:%u\n",
              static_cast<U32>(status), static_cast<U32>(info.slotGroupCount), static_cast<U32>(info.slotCount),
              info.maxCertChainLengthInBytes);
    if (status != 0)
        return status;
    if (slotGroup >= info.slotGroupCount) {
        message = text(MSGID_PSEC_INVALID_SLOTGROUP);
        return -1;
    }
    if (slot >= info.slotCount) {
        message = text(MSGID_PSEC_INVALID_SLOT);
        return -1;
    }
    std::memset(&mbox, 0, sizeof mbox);
    mbox.b[0] = slotGroup;
    mbox.b[1] = slot;
    return 0;
}

// Writes the data of a reply block (at most `capacity` bytes) to a new or
// truncated file. 0, or -1 with the message when the file cannot be created
// or written whole.
int writeReply(const std::vector<U8>& reply, U32 capacity, const std::string& fileName, std::string& message)
{
    U32 n = availableOf(reply);
    if (n > capacity)
        n = capacity;
    FileIO* io = FileIO::getInstance();
    FileHandle* f = io->fopen(fileName.c_str(), "wb");
    if (!f) {
        message = text(MSGID_PSEC_CSR_FILE);
        return -1;
    }
    const size_t done = n == 0 ? 1 : io->fwrite(reply.data() + sizeof(ZR8_API_HEADER), n, 1, f);
    const unsigned closed = io->fclose(f);
    if (done != 1 || closed != 0) {
        DEBUG_LOG(1, "CtrlDataManager platform security slot - writing %u bytes failed\n", n);
        message = text(MSGID_PSEC_CSR_WRITE);
        return -1;
    }
    return 0;
}

} // namespace

int CtrlDataManager::exportPlatfrmSecCSR(U8 slotGroup, U8 slot, std::string subject, std::string fileName,
                                         std::string& message)
{
    DEBUG_LOG(3, "CtrlDataManager::exportPlatfrmSecCSR Entering slotgroup:%u slot:%u\n", static_cast<U32>(slotGroup),
              static_cast<U32>(slot));
    ZR8_CTRL_PSEC_INFO info;
    DCMD_MBOX mbox;
    int status = openSlot(getQuellonCtrlId(), slotGroup, slot, info, mbox, message);
    if (status == 0) {
        // The subject travels with a terminating zero byte in the block's
        // spare bytes.
        std::vector<U8> request = genericBlock(static_cast<U32>(subject.size()));
        std::memcpy(request.data() + sizeof(ZR8_API_HEADER), subject.data(), subject.size());
        std::vector<U8> reply = genericBlock(info.maxCertChainLengthInBytes);
        ZR8_GENERIC_DATA* csr = asGeneric(reply);
        status = static_cast<int>(ZorLIBFacade::getInstance()->exportPsecCSR(static_cast<U32>(getQuellonCtrlId()),
                                                                            mbox, asGeneric(request), &csr));
        if (status == 0)
            status = writeReply(reply, info.maxCertChainLengthInBytes, fileName, message);
    }
    DEBUG_LOG(3, "CtrlDataManager::exportPlatfrmSecCSR Exiting status:%d\n", status);
    return status;
}

int CtrlDataManager::importPlatfrmSecCSR(U8 slotGroup, U8 slot, std::string fileName, std::string& message)
{
    DEBUG_LOG(3, "CtrlDataManager::importPlatfrmSecCSR Entering slotgroup:%u slot:%u\n", static_cast<U32>(slotGroup),
              static_cast<U32>(slot));
    ZR8_CTRL_PSEC_INFO info;
    DCMD_MBOX mbox;
    int status = openSlot(getQuellonCtrlId(), slotGroup, slot, info, mbox, message);
    if (status != 0) {
        DEBUG_LOG(3, "CtrlDataManager::importPlatfrmSecCSR Exiting status:%d\n", status);
        return status;
    }
    FileIO* io = FileIO::getInstance();
    FileHandle* f = io->fopen(fileName.c_str(), "rb");
    if (!f) {
        message = text(MSGID_PSEC_OPEN_FILE);
        DEBUG_LOG(3, "CtrlDataManager::importPlatfrmSecCSR Exiting status:-1\n");
        return -1;
    }
    long size = -1;
    if (io->fseek(f, 0, SEEK_END) == 0)
        size = io->ftell(f);
    if (size < 0 || io->fseek(f, 0, SEEK_SET) != 0) {
        io->fclose(f);
        message = text(MSGID_PSEC_OPEN_FILE);
        return -1;
    }
    if (static_cast<unsigned long>(size) > info.maxCertChainLengthInBytes) {
        io->fclose(f);
        char limit[96];
        std::snprintf(limit, sizeof limit, text(MSGID_PSEC_FILE_SIZE).c_str(), info.maxCertChainLengthInBytes);
        message = limit;
        DEBUG_LOG(3, "CtrlDataManager::importPlatfrmSecCSR Exiting file of %ld bytes refused\n", size);
        return -1;
    }
    std::vector<U8> chain = genericBlock(static_cast<U32>(size));
    const size_t got = size == 0 ? 1 : io->fread(chain.data() + sizeof(ZR8_API_HEADER), static_cast<unsigned>(size), 1, f);
    io->fclose(f);
    if (got != 1) {
        message = text(MSGID_PSEC_OPEN_FILE);
        DEBUG_LOG(3, "CtrlDataManager::importPlatfrmSecCSR Exiting short read\n");
        return -1;
    }
    status = static_cast<int>(
        ZorLIBFacade::getInstance()->importPsecCSR(static_cast<U32>(getQuellonCtrlId()), mbox, asGeneric(chain)));
    DEBUG_LOG(3, "CtrlDataManager::importPlatfrmSecCSR Exiting status:%d\n", status);
    return status;
}

int CtrlDataManager::invalidatePlatfrmSecSlot(U8 slotGroup, U8 slot, std::string& message)
{
    DEBUG_LOG(3, "CtrlDataManager::invalidatePlatfrmSecSlot Entering slotgroup:%u slot:%u\n",
              static_cast<U32>(slotGroup), static_cast<U32>(slot));
    ZR8_CTRL_PSEC_INFO info;
    DCMD_MBOX mbox;
    int status = openSlot(getQuellonCtrlId(), slotGroup, slot, info, mbox, message);
    if (status == 0) {
        mbox.b[2] = 1;
        status = static_cast<int>(
            ZorLIBFacade::getInstance()->invalidateSlotPsecCSR(static_cast<U32>(getQuellonCtrlId()), mbox));
    }
    DEBUG_LOG(3, "CtrlDataManager::invalidatePlatfrmSecSlot Exiting status:%d\n", status);
    return status;
}

int CtrlDataManager::getPlatformSecSlotCSR(U8 slotGroup, U8 slot, std::string fileName, std::string& message)
{
    DEBUG_LOG(3, "CtrlDataManager::getPlatformSecSlotCSR Entering slotgroup:%u slot:%u\n",
              static_cast<U32>(slotGroup), static_cast<U32>(slot));
    ZR8_CTRL_PSEC_INFO info;
    DCMD_MBOX mbox;
    int status = openSlot(getQuellonCtrlId(), slotGroup, slot, info, mbox, message);
    if (status == 0) {
        std::vector<U8> reply = genericBlock(info.maxCertChainLengthInBytes);
        ZR8_GENERIC_DATA* chain = asGeneric(reply);
        status = static_cast<int>(
            ZorLIBFacade::getInstance()->readSlotPsecCSR(static_cast<U32>(getQuellonCtrlId()), mbox, &chain));
        if (status == 0)
            status = writeReply(reply, info.maxCertChainLengthInBytes, fileName, message);
    }
    DEBUG_LOG(3, "CtrlDataManager::getPlatformSecSlotCSR Exiting status:%d\n", status);
    return status;
}
