// ImageHandler: reads a whole file (a controller firmware package) into
// memory in one piece for the commands that hand it to the library.
#pragma once

#include <memory>
#include <vector>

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

    // The whole file at `path` in a new buffer of file_size bytes. The
    // reader owns every buffer it hands out and frees them when it goes, so
    // an earlier buffer stays valid after a later call. Null when the file
    // cannot be opened, is empty, has no size (a directory, a pipe), is 4 GiB
    // or more, or cannot be read in full; file_size keeps the size taken.
    U8* readFile2Buffer(const char* path);

    U8* mfileBuffer;                // the bytes of the last file read in full
    U32 file_size;                  // size of the last file opened, in bytes
    FlashHdrInfo FlashHeader[64];   // component-header table, stays zero
    U32 TotalFlashHeaders;          // stays 0
    bool isPadded;                  // stays false

private:
    std::vector<std::unique_ptr<U8[]>> buffers_;
};
