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

// Over-aligned types: the same rule, through posix_memalign.
static void* alignedNew(std::size_t size, std::align_val_t align)
{
    std::size_t a = static_cast<std::size_t>(align);
    if (a < sizeof(void*)) {
        a = sizeof(void*);
    }
    void* p = nullptr;
    if (posix_memalign(&p, a, size == 0 ? 1 : size) != 0 || p == nullptr) {
        qvOutOfMemory();
    }
    return p;
}

void* operator new(std::size_t size, std::align_val_t align) { return alignedNew(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return alignedNew(size, align); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    return alignedNew(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    return alignedNew(size, align);
}
void operator delete(void* ptr, std::align_val_t) noexcept { __dodelete__(ptr); }
void operator delete[](void* ptr, std::align_val_t) noexcept { __dodelete__(ptr); }
void operator delete(void* ptr, std::size_t, std::align_val_t) noexcept { __dodelete__(ptr); }
void operator delete[](void* ptr, std::size_t, std::align_val_t) noexcept { __dodelete__(ptr); }
void operator delete(void* ptr, std::align_val_t, const std::nothrow_t&) noexcept { __dodelete__(ptr); }
void operator delete[](void* ptr, std::align_val_t, const std::nothrow_t&) noexcept { __dodelete__(ptr); }

void operator delete(void* ptr) noexcept { __dodelete__(ptr); }
void operator delete[](void* ptr) noexcept { __dodelete__(ptr); }
void operator delete(void* ptr, std::size_t) noexcept { __dodelete__(ptr); }
void operator delete[](void* ptr, std::size_t) noexcept { __dodelete__(ptr); }
void operator delete(void* ptr, const std::nothrow_t&) noexcept { __dodelete__(ptr); }
void operator delete[](void* ptr, const std::nothrow_t&) noexcept { __dodelete__(ptr); }
