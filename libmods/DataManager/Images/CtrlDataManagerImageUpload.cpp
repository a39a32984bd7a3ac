// CtrlDataManager component image upload: one image read back from the
// controller's flash into a file the caller opened.
#include <cstring>

#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "wire/ByteOrder.h"

namespace {

// Offset of ImageSize in the MPI 3.0 component image header.
constexpr size_t kImageSizeOffset = 24;

} // namespace

int CtrlDataManager::getComponentImage(U8 componentType, U8 location, FileHandle* filePtr, bool* written)
{
    DEBUG_LOG(3, "CtrlDataManager::getComponentImage Entering type:%u location:%u",
              static_cast<U32>(componentType), static_cast<U32>(location));
    if (written)
        *written = false;
    ZL8_COMPONENT_IMAGE_UPLOAD_INFO_T info;
    std::memset(&info, 0, sizeof info);
    info.componentType = componentType;
    info.setLocation(static_cast<U8>(location & 3));
    U8* image = nullptr;
    U32 allocated = 0;
    const int status = ZorLIBFacade::getInstance()->uploadComponentImage(static_cast<U32>(getQuellonCtrlId()),
                                                                        &info, &image, &allocated);
    if (status == 0 && image && allocated >= kImageSizeOffset + 4) {
        // The size the image's own header gives, never more than the buffer
        // the first header read made room for.
        U32 size = wire::loadLe32(image + kImageSizeOffset);
        if (size > allocated) {
            DEBUG_LOG(1, "CtrlDataManager::getComponentImage - image size %u beyond %u, cut", size, allocated);
            size = allocated;
        }
        const size_t done = FileIO::getInstance()->fwrite(image, size, 1, filePtr);
        if (written)
            *written = done == 1 || size == 0;
    }
    ZorLIBFacade::releaseAnswer(image);
    DEBUG_LOG(3, "CtrlDataManager::getComponentImage Exiting status:0x%X", static_cast<U32>(status));
    return status;
}
