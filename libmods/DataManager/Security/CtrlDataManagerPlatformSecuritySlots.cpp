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
#include "cli/CtUtil/CtMesg/UserFileMessage.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/FileIO/UserFileReader.h"
#include "libmods/KelUtil/FileIO/UserFileWriter.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ArrayWalk.h"

namespace {

// Each of the four public operations first runs openSlot, which reads the slot ranges, rejects a
// slot out of range and fills the mailbox, and then issues its own library command with that
// mailbox. Data travels in byte vectors laid out as a ZR8_API_HEADER followed by the payload:
// genericBlock makes them, asGeneric hands them to the library and writeReply copies a reply's
// payload to the user's file. Import runs the other way, from a file into a block. Failures found
// here return -1 with a message; a failed library call returns its own status and leaves the
// message as it was.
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
    // The header is built in a local and copied in as bytes, so the vector must be at least one
    // header long. The payload after it stays zero.
    std::memcpy(block.data(), &h, sizeof h);
    return block;
}

// The pointer refers to the vector's own storage: it is valid only while the block lives and is
// not resized.
ZR8_GENERIC_DATA* asGeneric(std::vector<U8>& block)
{
    return reinterpret_cast<ZR8_GENERIC_DATA*>(block.data());
}

// Gives what the header holds at this moment: the size set by genericBlock, or what the library
// has put there since. Bound it before using it as a length.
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
    // Cleared first because the log line below prints the counts even when the capability read has
    // failed.
    std::memset(&info, 0, sizeof info);
    const int status = static_cast<int>(ZorLIBFacade::getInstance()->getSPDMPsecInfo(
        static_cast<U32>(ctrlId), &info, nullptr, nullptr, nullptr, nullptr));
    DEBUG_LOG(3, "CtrlDataManager platform security slot - capability read status:0x%X groups:%u slots:%u max:%u",
              static_cast<U32>(status), static_cast<U32>(info.slotGroupCount), static_cast<U32>(info.slotCount),
              info.maxCertChainLengthInBytes);
    if (status != 0)
        return status;
    // Groups and slots count from zero and the counts are exclusive bounds: a slotGroupCount of 1
    // accepts group 0 alone, and a count of 0 refuses every value.
    if (slotGroup >= info.slotGroupCount) {
        message = text(MSGID_PSEC_INVALID_SLOTGROUP);
        return -1;
    }
    if (slot >= info.slotCount) {
        message = text(MSGID_PSEC_INVALID_SLOT);
        return -1;
    }
    // The mailbox is written only after both checks have passed, so a caller must not use it after
    // a nonzero status. Callers may add further bytes afterwards, as the invalidation does.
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
    // The length comes from the reply's header, so it is cut to the size the block was made for;
    // otherwise the write could read past the vector. With a capacity of 4096 and a header saying
    // 5000, 4096 bytes are written.
    U32 n = availableOf(reply);
    if (n > capacity)
        n = capacity;
    UserFileWriter out;
    UserFileStatus st = out.create(fileName);
    if (!st.ok()) {
        message = withUserFileReason(text(MSGID_PSEC_CSR_FILE), st);
        return -1;
    }
    // The outcome is judged by the status of commit, so 0 is returned only after commit has
    // reported success.
    out.write(reply.data() + sizeof(ZR8_API_HEADER), n);
    st = out.commit();
    if (!st.ok()) {
        DEBUG_LOG(1, "CtrlDataManager platform security slot - writing %u bytes failed", n);
        message = withUserFileReason(text(MSGID_PSEC_CSR_WRITE), st);
        return -1;
    }
    return 0;
}

} // namespace

// Sends the subject in one block and receives the certificate request in another, sized by the
// largest chain the controller reports. The file is created only after the command has succeeded,
// so a refused slot or a failed command leaves an existing file alone.
int CtrlDataManager::exportPlatfrmSecCSR(U8 slotGroup, U8 slot, std::string subject, std::string fileName,
                                         std::string& message)
{
    DEBUG_LOG(3, "CtrlDataManager::exportPlatfrmSecCSR Entering slotgroup:%u slot:%u", static_cast<U32>(slotGroup),
              static_cast<U32>(slot));
    ZR8_CTRL_PSEC_INFO info;
    DCMD_MBOX mbox;
    int status = openSlot(getQuellonCtrlId(), slotGroup, slot, info, mbox, message);
    if (status == 0) {
        // The subject travels with a terminating zero byte in the block's
        // spare bytes.
        std::vector<U8> request = genericBlock(static_cast<U32>(subject.size()));
        // The header counts the subject's characters without the terminator: "CN=a" gives
        // availableSizeInBytes 4.
        std::memcpy(request.data() + sizeof(ZR8_API_HEADER), subject.data(), subject.size());
        std::vector<U8> reply = genericBlock(info.maxCertChainLengthInBytes);
        // The call takes the address of a pointer, but the file is written from the vector. This
        // relies on the library filling the block it is handed.
        ZR8_GENERIC_DATA* csr = asGeneric(reply);
        status = static_cast<int>(ZorLIBFacade::getInstance()->exportPsecCSR(static_cast<U32>(getQuellonCtrlId()),
                                                                            mbox, asGeneric(request), &csr));
        if (status == 0)
            status = writeReply(reply, info.maxCertChainLengthInBytes, fileName, message);
    }
    DEBUG_LOG(3, "CtrlDataManager::exportPlatfrmSecCSR Exiting status:%d", status);
    return status;
}

// Loads a certificate chain from a file into the slot. The steps run from the range check through
// the whole file read to the library call, so the command is sent only with a complete chain in
// memory.
int CtrlDataManager::importPlatfrmSecCSR(U8 slotGroup, U8 slot, std::string fileName, std::string& message)
{
    DEBUG_LOG(3, "CtrlDataManager::importPlatfrmSecCSR Entering slotgroup:%u slot:%u", static_cast<U32>(slotGroup),
              static_cast<U32>(slot));
    ZR8_CTRL_PSEC_INFO info;
    DCMD_MBOX mbox;
    int status = openSlot(getQuellonCtrlId(), slotGroup, slot, info, mbox, message);
    if (status != 0) {
        DEBUG_LOG(3, "CtrlDataManager::importPlatfrmSecCSR Exiting status:%d", status);
        return status;
    }
    // The chain is read whole, bounded by the slot's largest chain.
    UserFileReader file;
    UserFileStatus st = file.open(fileName, info.maxCertChainLengthInBytes);
    // Tested ahead of the general failure because this message names the limit. The message text
    // serves as the format string, so its conversion must suit a U32; the result is cut at 95
    // characters.
    if (st.error == UserFileError::TooLarge) {
        char limit[96];
        std::snprintf(limit, sizeof limit, text(MSGID_PSEC_FILE_SIZE).c_str(), info.maxCertChainLengthInBytes);
        message = limit;
        DEBUG_LOG(3, "CtrlDataManager::importPlatfrmSecCSR Exiting file refused as too large");
        return -1;
    }
    if (!st.ok()) {
        message = readRefusal(text(MSGID_PSEC_OPEN_FILE), st);
        DEBUG_LOG(3, "CtrlDataManager::importPlatfrmSecCSR Exiting status:-1");
        return -1;
    }
    // The block is sized from the file, not from the slot's maximum, so the header tells the
    // library the exact chain length.
    const U32 size = static_cast<U32>(file.size());
    std::vector<U8> chain = genericBlock(size);
    // A file that yields fewer bytes than its size ends the import here, before anything reaches
    // the controller.
    if (!file.readExact(chain.data() + sizeof(ZR8_API_HEADER), size)) {
        message = withUserFileReason(text(MSGID_PSEC_OPEN_FILE), file.status());
        DEBUG_LOG(3, "CtrlDataManager::importPlatfrmSecCSR Exiting short read");
        return -1;
    }
    file.close();
    status = static_cast<int>(
        ZorLIBFacade::getInstance()->importPsecCSR(static_cast<U32>(getQuellonCtrlId()), mbox, asGeneric(chain)));
    DEBUG_LOG(3, "CtrlDataManager::importPlatfrmSecCSR Exiting status:%d", status);
    return status;
}

// Needs no data block: the mailbox alone carries the request.
int CtrlDataManager::invalidatePlatfrmSecSlot(U8 slotGroup, U8 slot, std::string& message)
{
    DEBUG_LOG(3, "CtrlDataManager::invalidatePlatfrmSecSlot Entering slotgroup:%u slot:%u",
              static_cast<U32>(slotGroup), static_cast<U32>(slot));
    ZR8_CTRL_PSEC_INFO info;
    DCMD_MBOX mbox;
    int status = openSlot(getQuellonCtrlId(), slotGroup, slot, info, mbox, message);
    if (status == 0) {
        // Must follow openSlot, which clears the whole mailbox; a value set earlier would be lost.
        mbox.b[2] = 1;
        status = static_cast<int>(
            ZorLIBFacade::getInstance()->invalidateSlotPsecCSR(static_cast<U32>(getQuellonCtrlId()), mbox));
    }
    DEBUG_LOG(3, "CtrlDataManager::invalidatePlatfrmSecSlot Exiting status:%d", status);
    return status;
}

// Follows the path of exportPlatfrmSecCSR without a request block, since the slot alone selects
// the chain. File failures therefore carry the same CSR messages from writeReply.
int CtrlDataManager::getPlatformSecSlotCSR(U8 slotGroup, U8 slot, std::string fileName, std::string& message)
{
    DEBUG_LOG(3, "CtrlDataManager::getPlatformSecSlotCSR Entering slotgroup:%u slot:%u",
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
    DEBUG_LOG(3, "CtrlDataManager::getPlatformSecSlotCSR Exiting status:%d", status);
    return status;
}
