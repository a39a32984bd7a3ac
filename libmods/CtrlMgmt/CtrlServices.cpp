// The built-in controller data services: a manufacturing page through the
// configuration-page pass-through (kept for the run once read) and the
// safe-mode bit of the controller's dynamic information.
#include "libmods/CtrlMgmt/CtrlServices.h"

#include <cstring>
#include <vector>

#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacadeCmd.h"

namespace {

U32 libraryIdOf(Controller* controller)
{
    QuellonCtrlId* id = controller ? dynamic_cast<QuellonCtrlId*>(controller->getControllerId()) : nullptr;
    return id ? id->getCtrlId() : 0;
}

// One configuration-page read: request description and page buffer.
int readConfigPage(U32 ctrlId, U8 page, U8 action, U8 pageType, U16 lengthWords, U32 pageAddress, U8* buffer,
                   U32 bufferBytes)
{
    ZL8_CONFIG_PAGE_INFO info;
    std::memset(&info, 0, sizeof(info));
    zla::stampRecord(&info, sizeof(info));
    info.pageNumber = page;
    info.pageType = pageType;
    info.action = action;
    info.pageAddress = pageAddress;
    info.pageLength = lengthWords;
    zla::Cmd c(ZL8_PASSTHRU_CMD_TYPE, ZL8_MPI_CONFIG_PAGE_PASSTHRU);
    c.add(&info, sizeof(info), ZL8_DIR_WRITE);
    c.add(buffer, bufferBytes, ZL8_DIR_READ);
    return c.send(ctrlId);
}

// A manufacturing page: its length from the header, then the page into
// *bytes (left empty when the header reports length 0). 0 or the status of
// the failed read.
int readPage(U32 ctrlId, U8 page, U8 action, U8 pageType, U32 pageAddress, std::vector<U8>* bytes)
{
    U8 header[10] = {};
    int status = readConfigPage(ctrlId, page, 0, pageType, 0, pageAddress, header, sizeof(header));
    if (status != 0)
        return status;
    ZL8_CONFIG_PAGE_HEADER h;
    std::memcpy(&h, header, sizeof(h));
    if (h.pageLength == 0)
        return 0;
    std::vector<U8> buffer(static_cast<size_t>(h.pageLength) * 4u);
    status = readConfigPage(ctrlId, page, action, pageType, h.pageLength, pageAddress, buffer.data(),
                            static_cast<U32>(buffer.size()));
    if (status == 0)
        bytes->swap(buffer);
    return status;
}

class BuiltInCtrlDataServices : public CtrlDataServices {
public:
    bool hasDataManager(Controller* controller) override
    {
        if (!controller)
            return false;
        for (U16 i = 0; i < count_; ++i)
            if (seen_[i] == controller)
                return true;
        if (count_ >= MAX_CTRL_DATA_MANAGERS)
            return false;
        seen_[count_++] = controller;
        return true;
    }

    int getManufacturingPage(Controller* controller, U8 page, U8 action, U8 pageType, U8** data,
                             U32 pageAddress) override
    {
        const U32 ctrlId = libraryIdOf(controller);
        // A page read once in this run is answered from what was read.
        const ReadPage* found = nullptr;
        for (const ReadPage& p : pages_) {
            if (p.controller == controller && p.ctrlId == ctrlId && p.page == page && p.action == action &&
                p.pageType == pageType && p.pageAddress == pageAddress) {
                found = &p;
                break;
            }
        }
        if (!found) {
            ReadPage read{controller, ctrlId, page, action, pageType, pageAddress, 0, {}};
            read.status = readPage(ctrlId, page, action, pageType, pageAddress, &read.bytes);
            pages_.push_back(std::move(read));
            found = &pages_.back();
        }
        if (found->status == 0 && !found->bytes.empty()) {
            *data = new U8[found->bytes.size()];
            std::memcpy(*data, found->bytes.data(), found->bytes.size());
        }
        return found->status;
    }

    int getUpdatedSafeModeStatus(Controller* controller, bool* safeMode) override
    {
        ZR8_CTRL_DYNAMIC_INFO dyn;
        std::memset(&dyn, 0, sizeof(dyn));
        ZR8_CTRL_DYNAMIC_INFO* pDyn = &dyn;
        const int status = static_cast<int>(ZorLIBFacade::getInstance()->getControllerInfo(
            libraryIdOf(controller), nullptr, &pDyn, nullptr, nullptr, nullptr, nullptr));
        if (status == 0 && safeMode)
            *safeMode = dyn.adapterStatus.safeModeBoot() != 0;
        return status;
    }

    void freeElementModels() override { pages_.clear(); }

private:
    // A manufacturing page this run read and how the read ended (bytes
    // empty: the header reported length 0, or the read failed), kept until
    // the end of the run.
    struct ReadPage {
        Controller* controller;
        U32 ctrlId;
        U8 page, action, pageType;
        U32 pageAddress;
        int status;
        std::vector<U8> bytes;
    };
    std::vector<ReadPage> pages_;
    Controller* seen_[MAX_CTRL_DATA_MANAGERS] = {};
    U16 count_ = 0;
};

BuiltInCtrlDataServices gBuiltIn;
CtrlDataServices* gInstalled = nullptr;

} // namespace

CtrlDataServices* getCtrlDataServices()
{
    return gInstalled ? gInstalled : &gBuiltIn;
}

void setCtrlDataServices(CtrlDataServices* services)
{
    gInstalled = services;
}
