// The four firmware download modes of the drive and enclosure download
// command as data: what each sends with WRITE BUFFER (SPC), where the
// download's "prepare" stands and the text of a failure that brings none.
#pragma once

#include "libmods/KelUtil/Types.h"

// Internal mode codes; FW_MODE_NONE when no mode was given.
constexpr U8 FW_MODE_7 = 0;
constexpr U8 FW_MODE_5 = 1;
constexpr U8 FW_MODE_E = 2;
constexpr U8 FW_MODE_F = 3;
constexpr U8 FW_MODE_NONE = 255;

// What a mode sends.
enum class FwTransfer : U8 {
    Chunks,     // the file in chunks of the chunk size, at rising offsets
    WholeFile,  // the whole file in one transfer
    NoData,     // nothing: the activation of deferred microcode
};

// Where the "prepare" of a serial or enclosure download goes.
enum class FwPrepareAt : U8 {
    BeforeLastChunk,   // inside the transfer, just before the chunk that ends the file
    BeforeTransfer,    // before anything is sent
    BeforeActivation,  // only with "activatenow", before the activation
};

struct FwDownloadMode {
    U8 code;
    const char* typed;              // the mode as the user types it
    U8 writeBufferMode;             // the WRITE BUFFER mode field
    FwTransfer transfer;
    FwPrepareAt prepareAt;
    bool activateNowRefused;        // "activatenow" is an error with this mode
    bool completeNeedsActivateNow;  // the "complete" follows only with "activatenow"
    int fallbackMessage;            // failure text when the failure brings none
};

constexpr unsigned FW_DOWNLOAD_MODE_COUNT = 4;

// The row of a mode code, or null (FW_MODE_NONE and unknown codes).
const FwDownloadMode* fwDownloadMode(U8 code);
// Row i of the table (i below FW_DOWNLOAD_MODE_COUNT).
const FwDownloadMode& fwDownloadModeRow(unsigned i);
