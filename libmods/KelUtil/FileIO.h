// File access in the manner of the C standard streams, behind an interface
// with one implementation over the C library (FileIOLibStdC). Every
// operation given a null handle does nothing and answers 0 (or null).
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>

// Handle of an open file; owned by the caller from fopen to fclose.
class FileHandle {
public:
    virtual ~FileHandle() {}
};

// Handle holding one C stream. Its destructor does not close the stream;
// FileIO::fclose does.
class FileHandleLibStdC : public FileHandle {
public:
    FileHandleLibStdC() : _fp(nullptr) {}
    explicit FileHandleLibStdC(FILE* fp) : _fp(fp) {}
    virtual ~FileHandleLibStdC() {}

    FILE* getFp() const { return _fp; }
    void setFp(FILE* fp) { _fp = fp; }

private:
    FILE* _fp;
};

class FileIO {
public:
    // The process-wide implementation (created on first use).
    static FileIO* getInstance();

    // A new handle on the opened file, or null when it cannot be opened.
    virtual FileHandle* fopen(const char* fName, const char* mode) = 0;
    // Closes the stream and deletes the handle; the close result (0 on success).
    virtual unsigned int fclose(FileHandle* fHandle) = 0;
    // Number of items read or written.
    virtual size_t fread(void* ptr, unsigned size, unsigned nitems, FileHandle* fHandle) = 0;
    virtual size_t fwrite(const void* ptr, unsigned size, unsigned nitems, FileHandle* fHandle) = 0;
    // 0 on success, -1 on failure. whence 0, 1, 2 are start, current, end;
    // -2 also means the start and -1 the end.
    virtual int fseek(FileHandle* fHandle, long offset, int whence) = 0;
    // The current position, -1 on failure.
    virtual long ftell(FileHandle* fHandle) = 0;
    // Characters written, negative on failure.
    __attribute__((format(printf, 3, 4))) virtual int fprintf(FileHandle* fHandle, const char* format, ...) = 0;
    // One line of at most num - 1 characters (newline kept); null at end of
    // file or on error.
    virtual char* fgets(char* str, int num, FileHandle* fHandle) = 0;
    virtual int ferror(FileHandle* fHandle) = 0;
    // Items assigned, or EOF (also for a null handle).
    __attribute__((format(scanf, 3, 4))) virtual int fscanf(FileHandle* fHandle, const char* format, ...) = 0;
    virtual int feof(FileHandle* fHandle) = 0;
    // 0 on success, -1 on failure.
    virtual int remove(const char* path) = 0;
    // 0 on success, -1 on failure; an existing file of the new name is replaced.
    virtual int rename(const char* afilename, const char* newname) = 0;
    virtual int fflush(FileHandle* fHandle) = 0;
    virtual ~FileIO() {}

    // Opens an output file for appending ("a", or "a+" to read it too),
    // creating it when missing: never through a symbolic link and only a
    // regular file, without waiting on a FIFO or a device. A new handle, or
    // null when the file cannot be opened or is of another kind (errno tells).
    virtual FileHandle* fopenOutput(const char* fName, bool alsoRead);

    // scanf-style reading with an argument list; EOF for a null handle.
    int vfscanf_(FileHandle* fHandle, const char* format, va_list ap);
    // printf-style writing with an argument list; 0 for a null handle.
    int vfprintf_(FileHandle* fHandle, const char* format, va_list ap);
};

class FileIOLibStdC : public FileIO {
public:
    FileHandle* fopen(const char* fName, const char* mode) override;
    unsigned int fclose(FileHandle* fHandle) override;
    size_t fread(void* ptr, unsigned size, unsigned nitems, FileHandle* fHandle) override;
    size_t fwrite(const void* ptr, unsigned size, unsigned nitems, FileHandle* fHandle) override;
    int fseek(FileHandle* fHandle, long offset, int whence) override;
    long ftell(FileHandle* fHandle) override;
    __attribute__((format(printf, 3, 4))) int fprintf(FileHandle* fHandle, const char* format, ...) override;
    char* fgets(char* str, int num, FileHandle* fHandle) override;
    int ferror(FileHandle* fHandle) override;
    __attribute__((format(scanf, 3, 4))) int fscanf(FileHandle* fHandle, const char* format, ...) override;
    int feof(FileHandle* fHandle) override;
    int remove(const char* path) override;
    int rename(const char* afilename, const char* newname) override;
    int fflush(FileHandle* fHandle) override;
};
