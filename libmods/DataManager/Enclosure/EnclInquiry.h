// The printable fields of an enclosure's standard INQUIRY answer (SPC-4).
#pragma once

// Bytes of the INQUIRY answer the enclosure table reads.
constexpr unsigned ENCL_INQUIRY_BYTES = 248;

// Each field a NUL-terminated text, every non-printable byte a blank.
struct ENCL_INQUIRY_DATA {
    char VendorID[20];        // bytes 8-15
    char ProdID[20];          // bytes 16-31
    char ProdRevLevel[20];    // bytes 32-35
    char VendorSpecific[30];  // bytes 36-55
};
