// ArrayList: the tool's growable array. Elements are held by value in one
// contiguous slot array that grows by 4 slots when full; the count and the
// capacity are 16-bit. The list never deletes what pointer elements point to.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <type_traits>
#include <utility>

#include "libmods/KelUtil/List.h"
#include "libmods/KelUtil/Memory.h"

template <class T>
class ArrayList : public List<T> {
public:
    typedef typename List<T>::LstSortFuncPtr LstSortFuncPtr;

    // Largest capacity a 16-bit size can express.
    enum : unsigned { MAX_LIST_SIZE = 0xFFFF };
    // Slots added each time the array is full.
    enum : unsigned { GROWTH_STEP = 4 };

    // An empty list with capacity `size`; capacity 0 allocates nothing.
    explicit ArrayList(U16 size = List<T>::DEFAULT_LIST_SIZE)
        : List<T>(size), listPtr_(size != 0 ? new T[size]() : nullptr)
    {
    }

    // Frees the slot array only; pointed-to objects are left alone.
    virtual ~ArrayList() { delete[] listPtr_; }

    ArrayList(const ArrayList&) = delete;
    ArrayList& operator=(const ArrayList&) = delete;

    virtual T get(U16 index) const override { return listPtr_[index]; }
    T operator[](U16 index) const { return get(index); }
    T operator()(U32 index) const { return get(static_cast<U16>(index & 0xFFFF)); }

    // Appends `data`, growing the capacity by 4 slots when it is full. A list
    // that already holds 65,535 elements refuses further elements.
    virtual void add(T data) override
    {
        if (this->count_ >= this->size_) {
            if (this->size_ >= MAX_LIST_SIZE) {
                return;
            }
            unsigned grown = static_cast<unsigned>(this->size_) + GROWTH_STEP;
            if (grown > MAX_LIST_SIZE) {
                grown = MAX_LIST_SIZE;
            }
            T* slots = new T[grown]();
            for (U16 i = 0; i < this->count_; ++i) {
                slots[i] = std::move(listPtr_[i]);
            }
            delete[] listPtr_;
            listPtr_ = slots;
            this->setSize(static_cast<U16>(grown));
        }
        listPtr_[this->count_] = std::move(data);
        ++this->count_;
    }

    // With `unique` set, an element equal to one already held is dropped.
    void add(T data, bool unique)
    {
        if (unique && hasdup(data, 0, static_cast<U16>(this->count_ - 1))) {
            return;
        }
        add(std::move(data));
    }

    // Orders the elements with funcPtr (qsort-style comparison). Element
    // types that cannot be moved bytewise are sorted with std::sort.
    virtual void sort(LstSortFuncPtr funcPtr) override
    {
        if (this->count_ < 2 || funcPtr == nullptr) {
            return;
        }
        if constexpr (std::is_trivially_copyable<T>::value) {
            std::qsort(listPtr_, this->count_, sizeof(T), funcPtr);
        } else {
            std::sort(listPtr_, listPtr_ + this->count_,
                      [funcPtr](const T& a, const T& b) { return funcPtr(&a, &b) < 0; });
        }
    }

    // Removes the element at `index` and closes the gap; the capacity stays.
    virtual void remove(U16 index) override
    {
        if (index >= this->count_) {
            return;
        }
        for (U16 i = index; i + 1 < this->count_; ++i) {
            listPtr_[i] = std::move(listPtr_[i + 1]);
        }
        --this->count_;
        listPtr_[this->count_] = T();
    }

    // Capacity: number of slots allocated.
    U16 getCapacity() const { return this->size_; }

private:
    // True when an element equal to `data` lies between startInd and endInd.
    bool hasdup(const T& data, U16 startInd, U16 endInd) const
    {
        if (startInd >= this->count_ || startInd > endInd) {
            return false;
        }
        if (endInd >= this->count_) {
            endInd = static_cast<U16>(this->count_ - 1);
        }
        for (unsigned i = startInd; i <= endInd; ++i) {
            if (get(static_cast<U16>(i)) == data) {
                return true;
            }
        }
        return false;
    }

    T* listPtr_;  // slot array of size_ elements, null while the capacity is 0
};
