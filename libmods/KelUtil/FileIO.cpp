// FileIOLibStdC: file access over the C library's standard streams.
#include "libmods/KelUtil/FileIO.h"

#include "libmods/KelUtil/FileIO/UserFileWriter.h"

#include <cerrno>
#include <cstdio>

namespace {

FILE* streamOf(FileHandle* fHandle)
{
    FileHandleLibStdC* h = dynamic_cast<FileHandleLibStdC*>(fHandle);
    return h != nullptr ? h->getFp() : nullptr;
}

}  // namespace

FileIO* FileIO::getInstance()
{
    // Never destroyed: the debug log may still write from exit handlers.
    static FileIOLibStdC* instance = new FileIOLibStdC;
    return instance;
}

int FileIO::vfscanf_(FileHandle* fHandle, const char* format, va_list ap)
{
    FILE* fp = streamOf(fHandle);
    if (fp == nullptr || format == nullptr) {
        return EOF;
    }
    return ::vfscanf(fp, format, ap);
}

int FileIO::vfprintf_(FileHandle* fHandle, const char* format, va_list ap)
{
    FILE* fp = streamOf(fHandle);
    if (fp == nullptr || format == nullptr) {
        return 0;
    }
    return ::vfprintf(fp, format, ap);
}

FileHandle* FileIO::fopenOutput(const char* fName, bool alsoRead)
{
    UserFileStatus status;
    return openUserFileForAppend(fName ? fName : "", alsoRead, &status);
}

FileHandle* FileIOLibStdC::fopen(const char* fName, const char* mode)
{
    if (fName == nullptr || mode == nullptr) {
        return nullptr;
    }
    FILE* fp = ::fopen(fName, mode);
    if (fp == nullptr) {
        return nullptr;
    }
    return new FileHandleLibStdC(fp);
}

unsigned int FileIOLibStdC::fclose(FileHandle* fHandle)
{
    if (fHandle == nullptr) {
        return 0;
    }
    FILE* fp = streamOf(fHandle);
    int rc = fp != nullptr ? ::fclose(fp) : 0;
    delete fHandle;
    return static_cast<unsigned int>(rc);
}

size_t FileIOLibStdC::fread(void* ptr, unsigned size, unsigned nitems, FileHandle* fHandle)
{
    FILE* fp = streamOf(fHandle);
    if (fp == nullptr || ptr == nullptr) {
        return 0;
    }
    return ::fread(ptr, size, nitems, fp);
}

size_t FileIOLibStdC::fwrite(const void* ptr, unsigned size, unsigned nitems, FileHandle* fHandle)
{
    FILE* fp = streamOf(fHandle);
    if (fp == nullptr || ptr == nullptr) {
        return 0;
    }
    return ::fwrite(ptr, size, nitems, fp);
}

int FileIOLibStdC::fseek(FileHandle* fHandle, long offset, int whence)
{
    FILE* fp = streamOf(fHandle);
    if (fp == nullptr) {
        return 0;
    }
    int origin;
    switch (whence) {
    case 0:
    case -2:
        origin = SEEK_SET;
        break;
    case 1:
        origin = SEEK_CUR;
        break;
    case 2:
    case -1:
        origin = SEEK_END;
        break;
    default:
        return -1;
    }
    return ::fseek(fp, offset, origin) == 0 ? 0 : -1;
}

long FileIOLibStdC::ftell(FileHandle* fHandle)
{
    FILE* fp = streamOf(fHandle);
    if (fp == nullptr) {
        return 0;
    }
    return ::ftell(fp);
}

int FileIOLibStdC::fprintf(FileHandle* fHandle, const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    int rc = vfprintf_(fHandle, format, ap);
    va_end(ap);
    return rc;
}

char* FileIOLibStdC::fgets(char* str, int num, FileHandle* fHandle)
{
    FILE* fp = streamOf(fHandle);
    if (fp == nullptr || str == nullptr || num <= 0) {
        return nullptr;
    }
    return ::fgets(str, num, fp);
}

int FileIOLibStdC::ferror(FileHandle* fHandle)
{
    FILE* fp = streamOf(fHandle);
    return fp != nullptr ? ::ferror(fp) : 0;
}

int FileIOLibStdC::fscanf(FileHandle* fHandle, const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    int rc = vfscanf_(fHandle, format, ap);
    va_end(ap);
    return rc;
}

int FileIOLibStdC::feof(FileHandle* fHandle)
{
    FILE* fp = streamOf(fHandle);
    return fp != nullptr ? ::feof(fp) : 0;
}

int FileIOLibStdC::remove(const char* path)
{
    if (path == nullptr) {
        return -1;
    }
    return ::remove(path) == 0 ? 0 : -1;
}

int FileIOLibStdC::rename(const char* afilename, const char* newname)
{
    if (afilename == nullptr || newname == nullptr) {
        return -1;
    }
    return ::rename(afilename, newname) == 0 ? 0 : -1;
}

int FileIOLibStdC::fflush(FileHandle* fHandle)
{
    FILE* fp = streamOf(fHandle);
    return fp != nullptr ? ::fflush(fp) : 0;
}
