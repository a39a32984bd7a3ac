// Sense key, additional sense code and qualifier of SCSI sense data.
#pragma once

#include "libmods/KelUtil/Types.h"

struct SenseCodes {
    U8 format; // response code: bits 0-6 of the first byte
    U8 key;
    U8 asc;
    U8 ascq;
};

// Reads fixed-format (response code 0x70/0x71) and descriptor-format
// (0x72/0x73) sense data. Any other response code reads as an illegal request
// with an invalid operation code (key 5, ASC 0x20, ASCQ 0). The buffer holds at
// least 14 bytes.
inline SenseCodes decodeSense(const U8* sd)
{
    SenseCodes c;
    c.format = sd[0] & 0x7F;
    if (c.format == 0x70 || c.format == 0x71) {
        c.key = sd[2] & 0x0F;
        c.asc = sd[12];
        c.ascq = sd[13];
    } else if (c.format == 0x72 || c.format == 0x73) {
        c.key = sd[1] & 0x0F;
        c.asc = sd[2];
        c.ascq = sd[3];
    } else {
        c.key = 5;
        c.asc = 0x20;
        c.ascq = 0;
    }
    return c;
}
