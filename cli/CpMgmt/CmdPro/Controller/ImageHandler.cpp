// The firmware file reader.
#include "cli/CpMgmt/CmdPro/Controller/ImageHandler.h"

#include <cstring>
#include <new>

#include "libmods/KelUtil/FileIO.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

// Files of this size or more do not fit the 32-bit size.
constexpr long long kMaxFileBytes = 0x100000000LL;

} // namespace

ImageHandler::ImageHandler() : mfileBuffer(nullptr), file_size(0), TotalFlashHeaders(0), isPadded(false)
{
    std::memset(FlashHeader, 0, sizeof FlashHeader);
}

U8* ImageHandler::readFile2Buffer(const char* path)
{
    DEBUG_LOG(3, "ImageHandler::readFile2Buffer Entering");
    FileIO* io = FileIO::getInstance();
    FileHandle* fh = path ? io->fopen(path, "rb") : nullptr;
    if (!fh) {
        DEBUG_LOG(4, "ImageHandler::readFile2Buffer - File open failed");
        return nullptr;
    }
    // A position that cannot be taken (a directory, a pipe) or does not fit
    // 32 bits is no file to read.
    const long end = io->fseek(fh, 0, 2) == 0 ? io->ftell(fh) : -1;
    if (end < 0 || static_cast<long long>(end) >= kMaxFileBytes) {
        DEBUG_LOG(4, "ImageHandler::readFile2Buffer - File size unusable");
        io->fclose(fh);
        return nullptr;
    }
    file_size = static_cast<U32>(end);
    if (file_size == 0) {
        io->fclose(fh);
        return nullptr;
    }
    io->fseek(fh, 0, 0);
    std::unique_ptr<U8[]> buffer(new U8[file_size]);
    if (io->fread(buffer.get(), file_size, 1, fh) != 1) {
        DEBUG_LOG(4, "ImageHandler::readFile2Buffer - Could not read file into buffer ");
        io->fclose(fh);
        mfileBuffer = nullptr;
        return nullptr;
    }
    io->fclose(fh);
    mfileBuffer = buffer.get();
    buffers_.push_back(std::move(buffer));
    DEBUG_LOG(4, "ImageHandler::readFile2Buffer - Returning file buffer - Exiting");
    return mfileBuffer;
}
