// The side table of answer buffers and their received lengths.
#include "libmods/ZorLibAdapter/AnswerLengths.h"

#include <mutex>
#include <unordered_map>

namespace zla {

namespace {

struct Lengths {
    size_t capacity;
    size_t received;
    unsigned opcode;
    unsigned buffer;
};

std::mutex& tableMutex()
{
    static std::mutex m;
    return m;
}

std::unordered_map<const void*, Lengths>& table()
{
    // Allocated once and never deleted, so buffers released while static objects are being
    // destroyed still find a live table.
    static std::unordered_map<const void*, Lengths>* t = new std::unordered_map<const void*, Lengths>();
    return *t;
}

}  // namespace

void noteAnswer(const void* p, size_t capacity)
{
    if (!p)
        return;
    std::lock_guard<std::mutex> lock(tableMutex());
    // Overwrites an entry left at a reused address. Until a command reports its transfer the whole
    // capacity counts as received, with opcode and buffer 0.
    table()[p] = Lengths{capacity, capacity, 0, 0};
}

void noteReceived(const void* p, size_t bytes, unsigned opcode, unsigned buffer)
{
    if (!p)
        return;
    std::lock_guard<std::mutex> lock(tableMutex());
    // Looked up with find, because operator[] would insert an entry for a pointer that was never
    // noted.
    auto it = table().find(p);
    if (it == table().end())
        return;
    // Limited by capacity, not by the previous length, so a reused buffer can grow again: with
    // 4096 bytes, a transfer of 512 gives 512, and a later one of 6000 gives 4096.
    it->second.received = bytes < it->second.capacity ? bytes : it->second.capacity;
    it->second.opcode = opcode;
    it->second.buffer = buffer;
}

void forgetAnswer(const void* p)
{
    if (!p)
        return;
    std::lock_guard<std::mutex> lock(tableMutex());
    table().erase(p);
}

void forgetAllAnswers()
{
    std::lock_guard<std::mutex> lock(tableMutex());
    table().clear();
}

size_t answerBytes(const void* p, size_t otherwise)
{
    if (!p)
        return 0;
    std::lock_guard<std::mutex> lock(tableMutex());
    auto it = table().find(p);
    // Only the exact start address matches; a pointer into the middle of a buffer gets the
    // caller's fallback.
    return it != table().end() ? it->second.received : otherwise;
}

bool answerOrigin(const void* p, AnswerOrigin* out)
{
    if (!p || !out)
        return false;
    std::lock_guard<std::mutex> lock(tableMutex());
    auto it = table().find(p);
    if (it == table().end())
        return false;
    out->opcode = it->second.opcode;
    out->buffer = it->second.buffer;
    out->received = it->second.received;
    out->capacity = it->second.capacity;
    return true;
}

}  // namespace zla
