// Abstract list interface of the tool's growable array: a 16-bit element
// count and capacity and the virtual get/add/sort/remove that ArrayList
// implements and ArrayListIterator walks.
#pragma once

#include "libmods/KelUtil/Types.h"

template <class T>
class List {
public:
    // Capacity that callers pass when they have no better estimate.
    enum : unsigned { DEFAULT_LIST_SIZE = 4 };

    // Comparison used by sort: receives pointers to the two elements and
    // answers negative (first before second), zero or positive.
    typedef int (*LstSortFuncPtr)(const void*, const void*);

    virtual ~List() {}

    // Copy of the element at `index`; the caller keeps index below getCount().
    virtual T get(U16 index) const = 0;
    // Appends `data`.
    virtual void add(T data) = 0;
    // Orders the elements with `funcPtr`.
    virtual void sort(LstSortFuncPtr funcPtr) = 0;
    // Removes the element at `index`; an index at or past the count is ignored.
    virtual void remove(U16 index) = 0;

    // Number of elements held.
    U16 getCount() const { return count_; }
    U16 size() const { return count_; }

protected:
    explicit List(U16 size) : count_(0), size_(size) {}
    void setSize(U16 size) { size_ = size; }

    U16 count_;  // elements held
    U16 size_;   // slots allocated
};
