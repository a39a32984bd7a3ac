// The six records of one create-configuration command: allocated together,
// zero-filled, each with its array header and its elements' regular headers.
#include "libmods/DataManager/Configuration/ConfigRecords.h"

#include <cstring>

namespace {

// Builds six separately allocated, zeroed buffers, each an 8-byte array header followed by
// equal-sized elements, so later code only has to fill in element fields.
void regular(ZR8_API_HEADER* h, U32 size)
{
    h->info.setType(ZR8_API_HEADER_TYPE_REGULAR);
    h->availableSizeInBytes = size;
}

}  // namespace

ConfigRecords::ConfigRecords(U16 arrays, U16 mapEntries, U16 lds, U16 spans)
    : count_{arrays, mapEntries, lds, lds, lds, spans},
      size_{kArrayBytes, kMapBytes, kInfoBytes, kPropBytes, kParamBytes, kSpanBytes}
{
    for (int k = 0; k < 6; ++k) {
        // Elements start right after the 8-byte header, as elem() expects: two 32-byte arrays take
        // 8 + 2 * 32 = 72 bytes. A count of 0 leaves just the header.
        const size_t bytes = 8 + static_cast<size_t>(count_[k]) * size_[k];
        buf_[k].reset(new U8[bytes]);
        std::memset(buf_[k].get(), 0, bytes);
        ZR8_ARRAY_HEADER* h = reinterpret_cast<ZR8_ARRAY_HEADER*>(buf_[k].get());
        h->info.setType(ZR8_API_HEADER_TYPE_ARRAY);
        h->availableNumberOfElements = count_[k];
        h->numberOfArrayElements = count_[k];
        h->sizeOfEachElementInBytes = size_[k];
    }
    // One count sized all three LD records, so i is in range for each and elem() never returns
    // null here.
    for (U16 i = 0; i < lds; ++i) {
        regular(&info(i)->header, kInfoBytes);
        regular(&props(i)->header, kPropBytes);
        regular(&params(i)->header, kParamBytes);
    }
}
