// The firmware file reader.
#include "cli/CpMgmt/CmdPro/Images/ImageHandler.h"

#include <cstring>
#include <new>

#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/FileIO/UserFileReader.h"

ImageHandler::ImageHandler() : mfileBuffer(nullptr), file_size(0), TotalFlashHeaders(0), isPadded(false)
{
    std::memset(FlashHeader, 0, sizeof FlashHeader);
}

U8* ImageHandler::readFile2Buffer(const char* path)
{
    DEBUG_LOG(3, "ImageHandler::readFile2Buffer Entering");
    UserFileReader file;
    status_ = file.open(path ? path : "", kMaxPackageBytes);
    if (!status_.ok()) {
        DEBUG_LOG(4, "ImageHandler::readFile2Buffer - File open failed");
        return nullptr;
    }
    file_size = static_cast<U32>(file.size());
    if (file_size == 0)
        return nullptr;
    std::unique_ptr<U8[]> buffer(new U8[file_size]);
    if (!file.readExact(buffer.get(), file_size)) {
        status_ = file.status();
        DEBUG_LOG(4, "ImageHandler::readFile2Buffer - Could not read file into buffer ");
        mfileBuffer = nullptr;
        return nullptr;
    }
    mfileBuffer = buffer.get();
    buffers_.push_back(std::move(buffer));
    DEBUG_LOG(4, "ImageHandler::readFile2Buffer - Returning file buffer - Exiting");
    return mfileBuffer;
}
