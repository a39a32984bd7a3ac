// Views of the configuration's firmware array records: the walkable part of
// a record the adapter handed over, and typed pointers to its elements for
// the data objects that point into the record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "libmods/ZorLibAdapter/AnswerLengths.h"
#include "wire/ArrayWalk.h"

// The record's elements as placed in its buffer: the view walks no more
// than the record claims to hold, and, for an answer of the adapter, no more
// than the controller transferred into the buffer (the side table of
// received lengths); a null record walks nothing.
inline ZrArrayView recordView(const void* record)
{
    if (!record)
        return ZrArrayView(nullptr, 0);
    ZR8_ARRAY_HEADER h;
    std::memcpy(&h, record, sizeof h);
    const size_t claimed = zrArrayBufferBytes(h.numberOfArrayElements, h.sizeOfEachElementInBytes);
    return ZrArrayView(record, zla::answerBytes(record, claimed));
}

// Words of a bitmap record that may be read: ceil(numberOfValidBits / 32),
// and, for an answer of the adapter, no more than the bytes received after
// the 4-byte count hold (0 for null).
inline U32 recordBitmapWords(const ZR8_BITMAP* bm)
{
    if (!bm)
        return 0;
    const U32 words = zrBitmapWords(bm->numberOfValidBits);
    const size_t bytes = zla::answerBytes(bm, zrBitmapBytes(bm->numberOfValidBits));
    const size_t room = bytes >= 4 ? (bytes - 4) / 4 : 0;
    return words < room ? words : static_cast<U32>(room);
}

// Data bytes of a generic data record that may be read: the
// availableSizeInBytes it claims, and, for an answer of the adapter, no more
// than the bytes received after its 8-byte header hold (0 for null).
inline U32 recordGenericDataBytes(const ZR8_GENERIC_DATA* rec)
{
    if (!rec)
        return 0;
    const U32 claimed = rec->header.availableSizeInBytes;
    const size_t head = offsetof(ZR8_GENERIC_DATA, data);
    const size_t bytes = zla::answerBytes(rec, zrGenericDataBufferBytes(claimed));
    const size_t room = bytes > head ? bytes - head : 0;
    return claimed < room ? claimed : static_cast<U32>(room);
}

// Element i of the record as a T that stays inside the record: null when i is
// beyond the walkable count, or when the record's stride is shorter than T
// or would place T out of its alignment.
template <typename T>
T* recordElement(const void* record, U32 i)
{
    ZrArrayView v = recordView(record);
    const U8* e = v.element(i);
    if (!e || v.stride() < sizeof(T) || reinterpret_cast<std::uintptr_t>(e) % alignof(T) != 0)
        return nullptr;
    return reinterpret_cast<T*>(const_cast<U8*>(e));
}

// The availableNumberOfElements of an array record as far as the bytes
// received hold them at the record's own stride: for an answer of the
// adapter, no more elements than fit in what the controller transferred (any
// other record: the count it claims). 0 for null or a zero stride.
inline U32 recordAvailableCount(const void* record)
{
    if (!record)
        return 0;
    ZR8_ARRAY_HEADER h;
    std::memcpy(&h, record, sizeof h);
    if (h.sizeOfEachElementInBytes == 0)
        return 0;
    const size_t bytes =
        zla::answerBytes(record, zrArrayBufferBytes(h.availableNumberOfElements, h.sizeOfEachElementInBytes));
    const size_t room = bytes > sizeof h ? (bytes - sizeof h) / h.sizeOfEachElementInBytes : 0;
    return h.availableNumberOfElements < room ? h.availableNumberOfElements : static_cast<U32>(room);
}

// Whether the availableNumberOfElements of an answer's array record can be
// believed as the number of elements the controller has: a controller
// places every element it has that fits the buffer it was given, so an
// answer that says it has more than it placed while the buffer had room for
// more, or that places elements without saying it has them, claims a count
// its own elements belie. A record that is not an answer of the adapter
// (one the tool built) is believed; null is believed (it holds nothing).
inline bool recordAvailableBelievable(const void* record)
{
    zla::AnswerOrigin origin;
    if (!record || !zla::answerOrigin(record, &origin))
        return true;
    if (origin.received < sizeof(ZR8_ARRAY_HEADER))
        return false;
    ZR8_ARRAY_HEADER h;
    std::memcpy(&h, record, sizeof h);
    if (h.availableNumberOfElements == h.numberOfArrayElements)
        return true;
    if (h.availableNumberOfElements < h.numberOfArrayElements || h.sizeOfEachElementInBytes == 0)
        return false;
    const size_t room = (origin.capacity - sizeof h) / h.sizeOfEachElementInBytes;
    return h.numberOfArrayElements >= room;
}

// Number of walkable elements of the record (0 for null).
inline U32 recordCount(const void* record)
{
    return recordView(record).count();
}
