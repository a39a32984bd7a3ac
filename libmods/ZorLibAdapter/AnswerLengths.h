// The received length of each answer buffer the adapter allocates, kept
// beside the buffer in a side table: its size when allocated, narrowed after
// each firmware command to the bytes the controller transferred into it,
// dropped when the buffer is released. Readers of an answer bound their walk
// by it instead of by what the answer's own header claims.
#pragma once

#include <cstddef>

namespace zla {

// Notes a new answer buffer of `capacity` bytes.
void noteAnswer(const void* p, size_t capacity);
// After a command: the controller transferred `bytes` into the buffer at p,
// returned buffer `buffer` of firmware command `opcode` (a buffer the table
// does not hold is left alone; never widened past the buffer's size).
void noteReceived(const void* p, size_t bytes, unsigned opcode = 0, unsigned buffer = 0);
// Drops the buffer at p (one the table does not hold: nothing).
void forgetAnswer(const void* p);
// Drops every buffer: the run's answers are all released.
void forgetAllAnswers();
// The bytes of the answer at p that may be read: its received length when
// p starts a buffer of the adapter, `otherwise` for any other pointer.
size_t answerBytes(const void* p, size_t otherwise);

// Where the answer at p came from: the firmware command and returned
// buffer that last filled it, the bytes received and the buffer's size.
struct AnswerOrigin {
    unsigned opcode = 0;
    unsigned buffer = 0;
    size_t received = 0;
    size_t capacity = 0;
};
// False (out untouched) when p does not start a buffer of the adapter.
bool answerOrigin(const void* p, AnswerOrigin* out);

}  // namespace zla
