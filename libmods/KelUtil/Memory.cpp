// Replacement of the global allocation operators over malloc and free.
#include "libmods/KelUtil/Memory.h"

#include <cstdio>
#include <cstdlib>
#include <new>

void qvOutOfMemory()
{
    // puts adds the line end after the text, which itself ends in one.
    std::puts("Not enough memory to continue.\n");
    std::exit(1);
}

void* __donew__(unsigned long long size)
{
    // malloc(0) may answer null without being out of memory.
    void* p = std::malloc(size == 0 ? 1 : static_cast<size_t>(size));
    if (p == nullptr) {
        qvOutOfMemory();
    }
    return p;
}

void __dodelete__(void* ptr)
{
    if (ptr != nullptr) {
        std::free(ptr);
    }
}

void* operator new(std::size_t size) { return __donew__(size); }
void* operator new[](std::size_t size) { return __donew__(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return __donew__(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return __donew__(size); }

void operator delete(void* ptr) noexcept { __dodelete__(ptr); }
void operator delete[](void* ptr) noexcept { __dodelete__(ptr); }
void operator delete(void* ptr, std::size_t) noexcept { __dodelete__(ptr); }
void operator delete[](void* ptr, std::size_t) noexcept { __dodelete__(ptr); }
void operator delete(void* ptr, const std::nothrow_t&) noexcept { __dodelete__(ptr); }
void operator delete[](void* ptr, const std::nothrow_t&) noexcept { __dodelete__(ptr); }
