// ArrayListIterator: a cursor that walks any List<T> by index.
#pragma once

#include "libmods/KelUtil/List.h"

template <class T>
class ArrayListIterator {
public:
    explicit ArrayListIterator(List<T>* listPtr, U16 startIndex = 0)
        : listPtr_(listPtr), currentIndex_(startIndex)
    {
    }
    virtual ~ArrayListIterator() {}

    void first() { currentIndex_ = 0; }
    void next() { ++currentIndex_; }
    // True once the index reaches the list's count (at once on an empty list).
    bool isDone() const { return listPtr_ == nullptr || currentIndex_ >= listPtr_->getCount(); }
    // The current element; valid only while isDone() is false.
    T getCurrentItem() const { return listPtr_->get(currentIndex_); }
    U16 getCurrentIndex() const { return currentIndex_; }

private:
    List<T>* listPtr_;   // the list walked, not owned
    U16 currentIndex_;   // index of the current element
};
