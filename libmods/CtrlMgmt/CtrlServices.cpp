// The built-in controller data services: a manufacturing page through the
// configuration-page pass-through and the safe-mode bit of the controller's
// dynamic information.
#include "libmods/CtrlMgmt/CtrlServices.h"

#include <cstring>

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
        U8 header[10] = {};
        int status = readConfigPage(ctrlId, page, 0, pageType, 0, pageAddress, header, sizeof(header));
        if (status != 0)
            return status;
        ZL8_CONFIG_PAGE_HEADER h;
        std::memcpy(&h, header, sizeof(h));
        if (h.pageLength == 0)
            return 0;
        const U32 bytes = static_cast<U32>(h.pageLength) * 4u;
        U8* buffer = new U8[bytes]();
        status = readConfigPage(ctrlId, page, action, pageType, h.pageLength, pageAddress, buffer, bytes);
        if (status != 0) {
            delete[] buffer;
            return status;
        }
        *data = buffer;
        return 0;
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

    void freeElementModels() override {}

private:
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
