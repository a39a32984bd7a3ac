// OwnedRecord: a firmware record its holder owns. The storage is a zeroed
// byte block of at least the record's size, allocated and released the way
// the controller-access adapter allocates the answers it hands over, so an
// answer of the adapter can be adopted, and a record made here can be handed
// to the adapter or to a caller who releases it with
// ZorLIBFacade::releaseAnswer, alike.
#pragma once

#include <cstddef>

#include "libmods/ZorLibAdapter/AnswerLengths.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"

template <typename T>
class OwnedRecord {
public:
    OwnedRecord() = default;
    ~OwnedRecord() { reset(); }
    OwnedRecord(const OwnedRecord&) = delete;
    OwnedRecord& operator=(const OwnedRecord&) = delete;
    OwnedRecord(OwnedRecord&& other) noexcept : ptr_(other.ptr_) { other.ptr_ = nullptr; }
    OwnedRecord& operator=(OwnedRecord&& other) noexcept
    {
        if (this != &other) {
            reset();
            ptr_ = other.ptr_;
            other.ptr_ = nullptr;
        }
        return *this;
    }

    // Replaces the record by a new zeroed one of `bytes` bytes (at least the
    // record's size) and returns it.
    T* create(size_t bytes = sizeof(T))
    {
        reset();
        if (bytes < sizeof(T))
            bytes = sizeof(T);
        unsigned char* block = new unsigned char[bytes]();
        zla::noteAnswer(block, bytes);
        ptr_ = reinterpret_cast<T*>(block);
        return ptr_;
    }
    // Takes over a record the adapter allocated (null leaves it empty).
    void adopt(T* record)
    {
        if (record == ptr_)
            return;
        reset();
        ptr_ = record;
    }
    // Releases the record; the pointer becomes null.
    void reset()
    {
        if (ptr_)
            ZorLIBFacade::releaseAnswer(ptr_);
        ptr_ = nullptr;
    }
    // Hands the record over to the caller, who releases it with
    // ZorLIBFacade::releaseAnswer.
    T* release()
    {
        T* p = ptr_;
        ptr_ = nullptr;
        return p;
    }

    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }

private:
    T* ptr_ = nullptr;
};
