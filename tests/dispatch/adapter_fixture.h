// Shared pieces of the adapter operation tests: the fake library entry in
// place, canned answers that fill array headers and the controller
// reference, and readers of the captured packets.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fake_zorlib.h"
#include "libmods/ZorLibAdapter/ZorLIBFacade.h"
#include "libmods/ZorLibAdapter/ZorLIBFacadeCmd.h"

class AdapterTest : public ::testing::Test {
protected:
    FakeZorLibScope fake;
    ZorLIBFacade* fa = ZorLIBFacade::getInstance();
    ZorLIBFacadeZR* zr = ZorLIBFacadeZR::getInstance();

    std::vector<FakeZlPacket>& sent() { return fake->packets; }
    const FakeZlPacket& pkt(size_t i) { return fake->packets.at(i); }

    static DCMD_MBOX mbox() {
        DCMD_MBOX m;
        std::memset(&m, 0, sizeof(m));
        return m;
    }

    // The answer to a controller-reference read: ref at offset 8 of the
    // static information (descriptor 2).
    static FakeZlAnswer refAnswer(U32 ref) {
        FakeZlAnswer a;
        std::vector<U8> info(336, 0);
        std::memcpy(&info[8], &ref, 4);
        a.fill[2] = info;
        return a;
    }

    // An array header: available, placed, element size.
    static std::vector<U8> arrayHdr(U16 avail, U16 placed, U16 stride) {
        std::vector<U8> h(8, 0);
        h[0] = 2;
        std::memcpy(&h[2], &avail, 2);
        std::memcpy(&h[4], &placed, 2);
        std::memcpy(&h[6], &stride, 2);
        return h;
    }
    // A bitmap header with `bits` valid bits.
    static std::vector<U8> bitmapHdr(U16 bits) {
        std::vector<U8> h(4, 0);
        std::memcpy(&h[0], &bits, 2);
        return h;
    }
    // An API header announcing `size` bytes.
    static std::vector<U8> apiHdr(U32 size) {
        std::vector<U8> h(8, 0);
        h[0] = 1;
        std::memcpy(&h[4], &size, 4);
        return h;
    }

    // Lengths of descriptors from index `from` on.
    static std::vector<U32> lengths(const FakeZlPacket& p, U32 from = 2) {
        std::vector<U32> v;
        for (U32 i = from; i < p.count(); ++i) v.push_back(p.desc(i).length);
        return v;
    }
    static std::vector<U32> flags(const FakeZlPacket& p, U32 from = 2) {
        std::vector<U32> v;
        for (U32 i = from; i < p.count(); ++i) v.push_back(p.desc(i).flags);
        return v;
    }
    // The bytes of the mailbox that are not zero, as (index, value) pairs.
    static std::vector<std::pair<int, int>> mboxBytes(const FakeZlPacket& p) {
        std::vector<std::pair<int, int>> v;
        DCMD_MBOX m = p.mbox();
        for (int i = 0; i < 32; ++i) {
            if (m.b[i]) v.push_back({i, m.b[i]});
        }
        return v;
    }
    // Header type of the buffer of descriptor i as sent.
    static int hdrType(const FakeZlPacket& p, U32 i) { return p.buffers.at(i).empty() ? -1 : (p.buffers[i][0] & 7); }
};

// A heap block shaped as an array record with `count` elements of `stride`.
struct TestArray {
    std::vector<U8> bytes;
    TestArray(U16 count, U16 stride, size_t room = 0) : bytes(8 + static_cast<size_t>(count) * stride + room, 0) {
        std::memcpy(&bytes[2], &count, 2);
        std::memcpy(&bytes[4], &count, 2);
        std::memcpy(&bytes[6], &stride, 2);
    }
    template <typename T>
    T* as() {
        return reinterpret_cast<T*>(bytes.data());
    }
};

typedef std::pair<int, int> MB;
