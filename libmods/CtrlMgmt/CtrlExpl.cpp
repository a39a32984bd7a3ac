// Controller discovery through the controller-access library.
#include "libmods/CtrlMgmt/CtrlExpl.h"

#include <algorithm>
#include <cstring>

#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "libmods/KelError/ResponseHandler.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/StrFunc.h"
#include "libmods/ZorLibAdapter/LibEntry.h"
#include "libmods/ZorLibAdapter/OwnedRecord.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "source/common/inc/zorlib.h"

// Finds controllers by initialising the controller-access library and builds one identity per
// entry of the list it returns. explore calls initLibrary for the raw list, and fillCtrlIdList
// then asks operational controllers for mode, firmware compatibility and serial number before a
// last pass shares OEM values between identities with the same serial. The explorer is a singleton
// whose library entry pointer also carries the adapter's packets, through a gateway that
// initLibrary installs, so initialisation has to precede those queries. cleanUp shuts the library
// down and lets a later explore start again.
bool isAnyMFCtrlPresent = false;

namespace {

constexpr U32 kFirstListBytes = 1024;
constexpr U8 kQueryList = 0;
constexpr U8 kQueryCompatibilityError = 1;
constexpr U8 kQueryCompatibilityWarning = 2;

// Every packet the adapter sends goes through the explorer.
U32 explorerGateway(ZL8_LIB_CMD_PARAM_T* packet)
{
    return QuellonControllerExplorer::getInstance()->processLibCommand(packet);
}

const ZL8_CTRL_INFO_T* listEntry(const ZL8_CTRL_LIST_T* list, U16 index)
{
    // The step is the element size the library reports, not sizeof(ZL8_CTRL_INFO_T), so entries
    // are found even when the two differ.
    const U8* base = reinterpret_cast<const U8*>(list) + sizeof(list->arrayHeader);
    return reinterpret_cast<const ZL8_CTRL_INFO_T*>(base + static_cast<size_t>(index) *
                                                               list->arrayHeader.sizeOfEachElementInBytes);
}

// A library packet with room for n descriptors, zeroed.
ZL8_LIB_CMD_PARAM_T* newPacket(U32 n, size_t& size)
{
    // One descriptor is the least allotted, even for n of 0. The memory is a U8 array, so it must
    // be freed through deletePacket, which casts it back.
    size = zlCmdPacketSize(n ? n : 1);
    U8* raw = new U8[size]();
    return reinterpret_cast<ZL8_LIB_CMD_PARAM_T*>(raw);
}

void deletePacket(ZL8_LIB_CMD_PARAM_T* packet)
{
    delete[] reinterpret_cast<U8*>(packet);
}

// Any set bit among the first ceil(n / 32) words of the bitmap, skipping
// the bits of the first byte that `ignoreMask` names.
bool anyBitSet(const ZR8_BITMAP* bitmap, U8 ignoreMask)
{
    if (!bitmap || bitmap->numberOfValidBits == 0)
        return false;
    // Whole words are scanned: 33 valid bits give (33 + 31) / 32 = 2 words, or 8 bytes, and set
    // bits past the valid count in the last word count too.
    const size_t bytes = ((bitmap->numberOfValidBits + 31u) / 32u) * 4u;
    const U8* words = reinterpret_cast<const U8*>(bitmap) + 4;
    for (size_t i = 0; i < bytes; ++i) {
        U8 b = words[i];
        if (i == 0)
            b = static_cast<U8>(b & ~ignoreMask);
        if (b != 0)
            return true;
    }
    return false;
}

// Runs one list query, with byte 0 of the mailbox choosing the list. *bitmap is nulled first so
// that a failed query cannot leave the caller with a pointer from the one before.
int queryBitmap(U32 ctrlId, U8 type, ZR8_BITMAP** bitmap)
{
    DCMD_MBOX mbox;
    std::memset(&mbox, 0, sizeof(mbox));
    mbox.b[0] = type;
    *bitmap = nullptr;
    return static_cast<int>(ZorLIBFacade::getInstance()->getQueryList(ctrlId, mbox, bitmap));
}

// The bitmap is the adapter's answer: it goes back through the adapter.
void releaseBitmap(ZR8_BITMAP*& bitmap)
{
    ZorLIBFacade::releaseAnswer(bitmap);
    bitmap = nullptr;
}

} // namespace

QuellonControllerExplorer::QuellonControllerExplorer()
    : m_zlCtrlList(nullptr), m_ctrlIdListPtr(nullptr), pLibCmdPtr_(nullptr), zlInitStatus_(false)
{
}

QuellonControllerExplorer::~QuellonControllerExplorer()
{
    delete[] reinterpret_cast<U8*>(m_zlCtrlList);
}

QuellonControllerExplorer* QuellonControllerExplorer::getInstance()
{
    static QuellonControllerExplorer instance;
    return &instance;
}

U32 QuellonControllerExplorer::processLibCommand(ZL8_LIB_CMD_PARAM_T* packet)
{
    // No entry is set until initLibrary has run, and a packet sent earlier fails with 1.
    if (!pLibCmdPtr_)
        return 1;
    return pLibCmdPtr_(packet);
}

namespace {
// The library entry: the one a test installed, else the library's own.
PROCESSLIBCOMMANDPTR libraryEntry()
{
    if (!zlGetLibEntry())
        zlSetLibEntry(&ProcessLibCommand8);
    return zlGetLibEntry();
}
} // namespace

int QuellonControllerExplorer::initLibrary(ZL8_CTRL_LIST_T** list)
{
    DEBUG_LOG(3, "QuellonControllerExplorer::initLibrary Entering");
    // *list is left untouched here, so explore sees its null pointer and reports no controllers
    // until cleanUp has reset the flag.
    if (zlInitStatus_)
        return 0;
    pLibCmdPtr_ = libraryEntry();
    zlSetLibGateway(&explorerGateway);

    U32 length = kFirstListBytes;
    U8* buffer = new U8[length]();
    size_t size = 0;
    // The first pass offers 1024 bytes. If the full list needs more, say 3000, the buffer is
    // replaced by one of 3000 and the command is sent again; the second pass ends the loop.
    for (int attempt = 0; attempt < 2; ++attempt) {
        ZL8_LIB_CMD_PARAM_T* packet = newPacket(2, size);
        packet->numDataBufElements = 2;
        packet->cmdType = ZL8_LIB_CMD_TYPE;
        packet->cmd = ZL8_INIT_LIB;
        reinterpret_cast<U8*>(&packet->cmdParam0)[0] = 1;
        ZL8_DATA_BUF_T* d1 = zlPacketDataBuf(packet, 1);
        d1->address = reinterpret_cast<U64>(buffer);
        d1->length = length;
        d1->flags = ZL8_DIR_READ;
        U32 status = processLibCommand(packet);
        deletePacket(packet);
        initStatus_ = static_cast<int>(status);
        // Rebuilt on each pass so a repeat does not record the same skips twice, and before the
        // status check so they are kept on failure too.
        skipped_.clear();
        for (U32 k = 0; k < zlDiscoverySkipCount(); ++k)
            skipped_.push_back(*zlDiscoverySkip(k));
        if (status != 0) {
            DEBUG_LOG(1, "QuellonControllerExplorer::initLibrary library initialisation failed: 0x%X", status);
            zlInitStatus_ = false;
            delete[] buffer;
            return static_cast<int>(status);
        }
        const ZL8_CTRL_LIST_T* got = reinterpret_cast<const ZL8_CTRL_LIST_T*>(buffer);
        const size_t needed =
            zrArrayBufferBytes(got->arrayHeader.availableNumberOfElements, got->arrayHeader.sizeOfEachElementInBytes);
        if (attempt == 1 || needed <= length)
            break;
        delete[] buffer;
        length = static_cast<U32>(needed);
        buffer = new U8[length]();
    }
    *list = reinterpret_cast<ZL8_CTRL_LIST_T*>(buffer);
    // Set on success alone, so a failed start is tried again by the next explore.
    zlInitStatus_ = true;
    DEBUG_LOG(3, "QuellonControllerExplorer::initLibrary Exiting with 0");
    return 0;
}

ArrayList<ControllerId*>* QuellonControllerExplorer::explore()
{
    DEBUG_LOG(3, "QuellonControllerExplorer::explore Entering");
    ZL8_CTRL_LIST_T* list = nullptr;
    if (initLibrary(&list) != 0 || !list)
        return nullptr;
    if (list->arrayHeader.availableNumberOfElements == 0) {
        delete[] reinterpret_cast<U8*>(list);
        return nullptr;
    }
    delete[] reinterpret_cast<U8*>(m_zlCtrlList);
    m_zlCtrlList = list;
    fillCtrlIdList();
    ArrayList<ControllerId*>* ids = m_ctrlIdListPtr;
    // The caller takes over the identities, so the explorer drops its pointer to them.
    m_ctrlIdListPtr = nullptr;
    if (ids && ids->getCount() == 0) {
        delete ids;
        ids = nullptr;
    }
    DEBUG_LOG(3, "QuellonControllerExplorer::explore Exiting with %u identities", ids ? ids->getCount() : 0u);
    return ids;
}

U32 QuellonControllerExplorer::getCtrlWorkingState(const ZL8_ADAPTER_STAT* s)
{
    DEBUG_LOG(4, "QuellonControllerExplorer::getCtrlWorkingState state:%u condition:%u bootMode:%u reasonCode:0x%X",
              s->state, s->condition, s->bootMode, s->reasonCode[0]);
    switch (s->state) {
    case ZL8_ADAPTER_STATE_UNKNOWN:
        return CTRL_STATE_BUSY;
    case ZL8_ADAPTER_STATE_RESET:
        return CTRL_STATE_RESET;
    case ZL8_ADAPTER_STATE_FAULT: {
        // The boot mode outranks the condition: an unrecoverable adapter with a tampered boot mode
        // is reported as tampered.
        U32 state = s->condition == ZL8_ADAPTER_CONDITION_UNRECOVERABLE ? CTRL_STATE_UNRECOVERABLE : CTRL_STATE_FAULT;
        if (s->bootMode == ZL8_ADAPTER_BOOT_MODE_TAMPERED)
            state = CTRL_STATE_TAMPERED;
        else if (s->bootMode == ZL8_ADAPTER_BOOT_MODE_INVALID)
            state = CTRL_STATE_INVALID;
        return state;
    }
    case ZL8_ADAPTER_STATE_READY:
        return CTRL_STATE_OPERATIONAL;
    default:
        return CTRL_STATE_OTHER;
    }
}

int QuellonControllerExplorer::getControllerMode(const ZL8_CTRL_INFO_T* info, U8* mode, U8* oem, U8* safeMode,
                                                 bool* multiFunction, std::string* serial)
{
    ZR8_CTRL_STATIC_INFO st, popSt;
    ZR8_CTRL_DYNAMIC_INFO dyn, popDyn;
    ZR8_CTRL_OEM_INFO oemInfo;
    std::memset(&st, 0, sizeof(st));
    std::memset(&popSt, 0, sizeof(popSt));
    std::memset(&dyn, 0, sizeof(dyn));
    std::memset(&popDyn, 0, sizeof(popDyn));
    std::memset(&oemInfo, 0, sizeof(oemInfo));
    ZR8_CTRL_STATIC_INFO* pSt = &st;
    ZR8_CTRL_STATIC_INFO* pPopSt = &popSt;
    ZR8_CTRL_DYNAMIC_INFO* pDyn = &dyn;
    ZR8_CTRL_DYNAMIC_INFO* pPopDyn = &popDyn;
    ZR8_CTRL_OEM_INFO* pOem = &oemInfo;
    // The receptacle information is not needed here: no buffer is passed.
    const int status = static_cast<int>(ZorLIBFacade::getInstance()->getControllerInfo(
        info->uID.ctrlId, &pSt, &pDyn, nullptr, &pOem, &pPopSt, &pPopDyn));
    // The outputs change only on success (mode excepted, see below), so on failure the caller
    // keeps the values it passed in.
    if (status == 0) {
        *mode = st.supportedFWConfig.maxLDs != 0 ? 2 : 0;
        *oem = st.oem;
        *safeMode = static_cast<U8>(dyn.adapterStatus.safeModeBoot());
        // Both the populated record and the value must have a nonzero first byte, otherwise the
        // caller's serial stays as it was.
        if (popSt.serialNumber[0] != 0 && st.serialNumber[0] != 0) {
            char text[sizeof(st.serialNumber) + 5] = {};
            handleUT8CharArray(reinterpret_cast<const char*>(st.serialNumber), sizeof(st.serialNumber), text, 0);
            *serial = text;
        }
        if (st.adapterOperations.supportMultiFunction()) {
            *multiFunction = true;
            // Nothing here sets this back to false, so it outlasts the controller and the explore
            // that set it.
            isAnyMFCtrlPresent = true;
        }
        DEBUG_LOG(4, "QuellonControllerExplorer::getControllerMode firmware interface %u.%u.%u.%u",
                  st.zr8APIVersion.major(), st.zr8APIVersion.minor(), st.zr8APIVersion.unit(),
                  st.zr8APIVersion.development());
    }
    // Personality 2 overrides the mode derived from maxLDs and applies even when the query failed:
    // maxLDs of 0 with personality 2 gives mode 2.
    if ((info->personality & 0xFF) == 2)
        *mode = 2;
    return status;
}

int QuellonControllerExplorer::getFWCompatibility(const ZL8_CTRL_INFO_T* info, U8* error, U8* warning)
{
    const U32 ctrlId = info->uID.ctrlId;
    ZR8_BITMAP* bitmap = nullptr;
    int status = queryBitmap(ctrlId, kQueryList, &bitmap);
    releaseBitmap(bitmap);
    if (status != 0) {
        *error = 1;
        return status;
    }
    *error = 0;
    status = queryBitmap(ctrlId, kQueryCompatibilityError, &bitmap);
    if (status != 0) {
        releaseBitmap(bitmap);
        *error = 1;
        return status;
    }
    const bool incompatible = anyBitSet(bitmap, 0);
    releaseBitmap(bitmap);
    // Incompatibility is a finding, not a failure: the status is 0 with *error at 1, so the caller
    // fetches no error text, and the warning list is not queried.
    if (incompatible) {
        *error = 1;
        return 0;
    }
    *error = 0;
    status = queryBitmap(ctrlId, kQueryCompatibilityWarning, &bitmap);
    // A failed warning query marks a warning while *error stays 0, yet the status still reaches
    // the caller as a failure.
    if (status != 0) {
        releaseBitmap(bitmap);
        *warning = 1;
        return status;
    }
    // Bits 0 and 1 of the warning bitmap do not count as warnings.
    const bool warned = anyBitSet(bitmap, 0x03);
    releaseBitmap(bitmap);
    *warning = warned ? 1 : 0;
    return 0;
}

int QuellonControllerExplorer::getControllerSerialNo(const ZL8_CTRL_INFO_T* info, std::string* serial)
{
    ZR8_CTRL_FUNC_INFO_ARRAY* answer = nullptr;
    ZR8_CTRL_FUNC_INFO_ARRAY* populatedAnswer = nullptr;
    const int status = static_cast<int>(
        ZorLIBFacade::getInstance()->getControllerFunctionInfo(info->uID.ctrlId, &answer, &populatedAnswer));
    OwnedRecord<ZR8_CTRL_FUNC_INFO_ARRAY> functions, populated;
    functions.adopt(answer);
    populated.adopt(populatedAnswer);
    if (status == 0 && functions) {
        // The entries the answer placed (the library checked that they fit
        // the bytes received), never the count it says the firmware has.
        const U16 count = std::min(functions->arrayHeader.availableNumberOfElements,
                                   functions->arrayHeader.numberOfArrayElements);
        const U16 stride = functions->arrayHeader.sizeOfEachElementInBytes;
        const U8* base = reinterpret_cast<const U8*>(functions.get()) + sizeof(functions->arrayHeader);
        // A stride smaller than the record stops the loop before its first pass, since reading a
        // record there would run into the next entry or past the end.
        for (U16 i = 0; i < count && stride >= sizeof(ZR8_CTRL_FUNC_INFO); ++i) {
            const ZR8_CTRL_FUNC_INFO* f = reinterpret_cast<const ZR8_CTRL_FUNC_INFO*>(base + static_cast<size_t>(i) * stride);
            // There is no break, so with several matches the last serial wins.
            if (f->status.isCurrentCtrlFunc() && f->serialNumber[0] != 0) {
                char text[sizeof(f->serialNumber) + 5] = {};
                handleUT8CharArray(reinterpret_cast<const char*>(f->serialNumber), sizeof(f->serialNumber), text, 0);
                *serial = text;
            }
        }
    }
    return status;
}

void QuellonControllerExplorer::fillCtrlIdList()
{
    DEBUG_LOG(3, "QuellonControllerExplorer::fillCtrlIdList Entering");
    const U16 count = m_zlCtrlList->arrayHeader.availableNumberOfElements;
    m_ctrlIdListPtr = new ArrayList<ControllerId*>(count ? count : 1);
    bool someMultiFunction = false;
    for (U16 i = 0; i < count; ++i) {
        const ZL8_CTRL_INFO_T* entry = listEntry(m_zlCtrlList, i);
        int retCode = 0;
        U8 safeMode = 0, compatError = 0, compatWarning = 0, oem = 0;
        // The personality's low byte stands as the mode when the controller is not operational or
        // its information cannot be read.
        U8 mode = static_cast<U8>(entry->personality & 0xFF);
        std::string serial, errMsg;
        bool multiFunction = false;

        const U32 state = getCtrlWorkingState(&entry->adapterStat);
        // Other states are not queried, but still get an identity, with retCode 0 and no serial.
        if (state == CTRL_STATE_OPERATIONAL) {
            retCode = getControllerMode(entry, &mode, &oem, &safeMode, &multiFunction, &serial);
            if (retCode == 0)
                retCode = getFWCompatibility(entry, &compatError, &compatWarning);
        }
        if (multiFunction)
            someMultiFunction = true;
        if (retCode != 0) {
            __RESP_PARAMS resp;
            ResponseHandler::getZl8ResponseData(&resp);
            if (!resp.messageToReturn.empty())
                errMsg = resp.messageToReturn;
            // A controller refused for a failed read always says why: the
            // firmware's text, else the catalogue's.
            if (errMsg.empty()) {
                Resource* res = Resource::getInstance();
                const char* text = res ? res->getCliMessage(CLI_FAIL_GET_CTRL_INFO, nullptr) : nullptr;
                errMsg = text ? text : "";
            }
        }
        // When the reads above failed, the function information is tried as another source of the
        // serial; its own status does not replace retCode.
        if (state == CTRL_STATE_OPERATIONAL && retCode != 0) {
            if (getControllerSerialNo(entry, &serial) == 0)
                multiFunction = true;
        }
        ZL8_PCI_INFORMATION pci;
        std::memset(&pci, 0, sizeof(pci));
        ZL8_PCI_INFORMATION* pPci = &pci;
        // The status is not checked; pci was zeroed, so fields the query does not write read as 0.
        ZorLIBFacade::getInstance()->getPCIInfo(static_cast<int>(entry->uID.ctrlId), &pPci);

        // retCode is widened through signed types, so -1 is stored as 0xFFFFFFFFFFFFFFFF rather
        // than 0x00000000FFFFFFFF.
        QuellonCtrlId* id = new QuellonCtrlId(entry->uID.ctrlId, pci.busNumber, pci.deviceNumber, pci.functionNumber,
                                              mode, oem, safeMode, serial, compatError, compatWarning, state,
                                              CTRL_DISPLAY_ID_NONE,
                                              static_cast<U64>(static_cast<S64>(static_cast<S32>(retCode))), errMsg);
        // A controller that is not operational counts as HBA whatever its mode. An operational one
        // keeps CTRL_TYPE_NONE if its mode is neither 0 nor 2, which can happen when
        // getControllerMode failed and left the personality, say 1.
        U8 type = CTRL_TYPE_NONE;
        if (state != CTRL_STATE_OPERATIONAL)
            type = CTRL_TYPE_HBA;
        else if (mode == 2)
            type = CTRL_TYPE_RAID;
        else if (mode == 0)
            type = CTRL_TYPE_HBA;
        id->setControllerType(type);
        id->setMFSupp(multiFunction);
        DEBUG_LOG(4, "QuellonControllerExplorer::fillCtrlIdList ctrlId:0x%X state:%u mode:%u type:%u retCode:0x%X",
                  entry->uID.ctrlId, state, mode, type, static_cast<U32>(retCode));
        m_ctrlIdListPtr->add(id);
    }
    // This has to wait for the full list, since an identity may share its serial with a later one.
    if (someMultiFunction)
        updateCtrlOEMInfo();
    DEBUG_LOG(3, "QuellonControllerExplorer::fillCtrlIdList Exiting");
}

void QuellonControllerExplorer::updateCtrlOEMInfo()
{
    if (!m_ctrlIdListPtr)
        return;
    // A multifunction identity gives its OEM value to the others with the same serial. If entries
    // 0 and 2 match and both are multifunction, entry 0 sets entry 2 first, so the earlier value
    // is the one that remains.
    for (U16 i = 0; i < m_ctrlIdListPtr->getCount(); ++i) {
        QuellonCtrlId* a = static_cast<QuellonCtrlId*>(m_ctrlIdListPtr->get(i));
        if (!a->getMFSupp())
            continue;
        for (U16 j = 0; j < m_ctrlIdListPtr->getCount(); ++j) {
            if (i == j)
                continue;
            QuellonCtrlId* b = static_cast<QuellonCtrlId*>(m_ctrlIdListPtr->get(j));
            if (a->getCtrlSrNumber() == b->getCtrlSrNumber())
                b->setCtrlOEM(a->getCtrlOEM());
        }
    }
}

int QuellonControllerExplorer::cleanUp()
{
    if (!zlInitStatus_)
        return 0;
    // The entry is looked up again, so one installed since initLibrary is the one that gets the
    // exit command.
    pLibCmdPtr_ = libraryEntry();
    size_t size = 0;
    ZL8_LIB_CMD_PARAM_T* packet = newPacket(1, size);
    packet->numDataBufElements = 0;
    packet->cmdType = ZL8_LIB_CMD_TYPE;
    packet->cmd = ZL8_EXIT_LIB;
    DEBUG_LOG(1, "QuellonControllerExplorer::cleanUp issuing ZL8_EXIT_LIB");
    const U32 status = processLibCommand(packet);
    deletePacket(packet);
    // Cleared whatever the status, so a failed exit is not repeated and the next explore
    // initialises the library again.
    zlInitStatus_ = false;
    DEBUG_LOG(1, "QuellonControllerExplorer::cleanUp ZL8_EXIT_LIB returned 0x%X", status);
    return static_cast<int>(status);
}
