// SCSI Device Identification and log-page decoders (SPC).
#include "cli/CpMgmt/CmdPro/Drive/ScsiLogDecode.h"

#include <cstdio>
#include <cstring>

namespace scsilog {

namespace {

// A parameter value read big-endian; of a longer value only the last 8 bytes.
U64 paramValue(const U8* value, size_t n)
{
    if (n > 8) {
        value += n - 8;
        n = 8;
    }
    U64 v = 0;
    // The bytes 01 2C give 0x012C, which is 300. A length of 0 leaves the value 0.
    for (size_t i = 0; i < n; ++i)
        v = (v << 8) | value[i];
    return v;
}

// Walks the log parameters of a page; visit(code, value, valueLength).
template <typename Visit>
void walkParameters(const U8* page, size_t bufferLength, Visit visit)
{
    if (bufferLength <= 4)
        return;
    const size_t pageLength = static_cast<size_t>(page[2]) << 8 | page[3];
    // The walk stops at the shorter of the bytes present and the length the page claims: a 64-byte
    // buffer whose page claims 100 gives 60.
    size_t remaining = bufferLength - 4 < pageLength ? bufferLength - 4 : pageLength;
    const U8* p = page + 4;
    while (remaining > 3) {
        const U16 code = static_cast<U16>(p[0] << 8 | p[1]);
        // Byte 3 holds the value's length without the 4-byte parameter header: 8 there makes 12.
        // The size is at least 4, so the walk always moves on.
        const size_t size = static_cast<size_t>(p[3]) + 4;
        // A parameter cut off by the end of the data is dropped, not read in part.
        if (remaining < size)
            break;
        visit(code, p + 4, size - 4);
        remaining -= size;
        p += size;
    }
}

}  // namespace

// The offset is written just on a match, so the caller can pass it back unchanged to continue, and
// it keeps its last match when the search ends.
int scsiVPDDevIdIter(const U8* page, int length, int& offset, int association, int designatorType, int codeSet)
{
    int p = offset;
    while (length > p + 3) {
        // Byte 3 of a descriptor is the length behind its 4-byte header: from offset 0 with 8
        // there, the next one starts at 12. The step comes before the filters, so a mismatch can
        // simply continue.
        p = p < 0 ? 0 : p + page[p + 3] + 4;
        if (length <= p + 3)
            break;
        const U8* d = page + p;
        if (codeSet >= 0 && (d[0] & 0x0F) != codeSet)
            continue;
        if (association >= 0 && ((d[1] >> 4) & 0x03) != association)
            continue;
        if (designatorType >= 0 && (d[1] & 0x0F) != designatorType)
            continue;
        offset = p;
        return 0;
    }
    // With one descriptor of 12 bytes, a length of 12 ends exactly and gives -1; a length of 14
    // leaves 2 stray bytes and gives -2.
    return p == length ? -1 : -2;
}

int getSCSIDecodeludevid(const U8* page, int length, char* text, size_t textLength, int* protocol)
{
    // Set before the first return, so the caller has a defined value on failure too.
    if (protocol)
        *protocol = -1;
    if (textLength < 32) {
        if (textLength >= 1)
            text[0] = '\0';
        return -1;
    }
    text[0] = '\0';
    int offset = -1;
    while (scsiVPDDevIdIter(page, length, offset, -1, -1, -1) == 0) {
        const U8* d = page + offset;
        // The iterator makes sure of the 4 header bytes alone, so the designator behind them is
        // checked here: at offset 8 with length 8 it needs 20 bytes.
        if (offset + 4 + d[3] > length) {
            std::snprintf(text, textLength, "error: designator length");
            return -1;
        }
        const int assoc = (d[1] >> 4) & 0x03;
        // Association 0 is the logical unit and names no port protocol. The test for a negative
        // value keeps the first identifier found; a first byte of 0x61 gives 6.
        if (protocol && assoc != 0 && (d[1] & 0x80) && *protocol < 0)
            *protocol = d[0] >> 4;
    }
    return 0;
}

void getSmartDecodeErrorCounterPage(const U8* page, scsiErrorCounter* record, size_t bufferLength)
{
    // A parameter the page does not hold keeps its got flag at 0, which tells it apart from a
    // counter that is really 0.
    std::memset(record, 0, sizeof *record);
    walkParameters(page, bufferLength, [record](U16 code, const U8* value, size_t n) {
        // Codes 0 to 6 index the arrays directly; the larger ones share entry 7, each overwriting
        // the one before.
        if (code <= 6) {
            record->gotPC[code] = 1;
            record->counter[code] = paramValue(value, n);
        } else {
            record->gotExtraPC = 1;
            record->counter[7] = paramValue(value, n);
        }
    });
}

void getSmartscsiDecodeNonMediumErrPage(const U8* page, scsiNonMediumError* record, size_t bufferLength)
{
    std::memset(record, 0, sizeof *record);
    walkParameters(page, bufferLength, [record](U16 code, const U8* value, size_t n) {
        if (code == 0) {
            record->gotPC0 = 1;
            record->counterPC0 = paramValue(value, n);
        } else {
            // Other parameters are just noted as present; their values are not kept.
            record->gotExtraPC = 1;
        }
    });
}

}  // namespace scsilog
