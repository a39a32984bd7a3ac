// ImageHandler: reads a whole file (a controller firmware package) into
// memory in one piece for the commands that hand it to the library.
#pragma once

#include <memory>
#include <vector>

#include "libmods/KelUtil/FileIO/UserFileStatus.h"
#include "libmods/KelUtil/Types.h"
#include "wire/Mpi3.h"

// One component header of a package; no operation fills the table.
struct FlashHdrInfo {
    U8 header[256];       // copy of the MPI 3.0 component image header
    void* environment;    // environment data
    U32 fileOffset;       // offset of the header in the file
    U8* location;         // the header in memory
    char name[32];        // component name
};

class ImageHandler {
public:
    ImageHandler();
    ~ImageHandler() {}
    ImageHandler(const ImageHandler&) = delete;
    ImageHandler& operator=(const ImageHandler&) = delete;

    // The largest package read: four times the largest component image.
    static constexpr U64 kMaxPackageBytes = 1024ull * 1024 * 1024;

    // The whole file at `path` in a new buffer of file_size bytes. The
    // reader owns every buffer it hands out and frees them when it goes, so
    // an earlier buffer stays valid after a later call. Null when the file
    // is missing, is not a regular file, is larger than kMaxPackageBytes, is
    // empty or cannot be read in full (status() tells which, and stays
    // without error for an empty file); file_size keeps the size taken.
    U8* readFile2Buffer(const char* path);

    // The outcome of the last read.
    const UserFileStatus& status() const { return status_; }

    U8* mfileBuffer;                // the bytes of the last file read in full
    U32 file_size;                  // size of the last file opened, in bytes
    FlashHdrInfo FlashHeader[64];   // component-header table, stays zero
    U32 TotalFlashHeaders;          // stays 0
    bool isPadded;                  // stays false

private:
    std::vector<std::unique_ptr<U8[]>> buffers_;
    UserFileStatus status_;
};
