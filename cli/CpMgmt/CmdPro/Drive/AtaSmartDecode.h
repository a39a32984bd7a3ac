// Decoders of ATA data for the drive SMART information: IDENTIFY DEVICE
// words, the SMART READ DATA sector and the SMART and selective self-test
// log sectors, laid out as ATA/ACS defines them (512 bytes, little-endian
// words). Each is a pure function of its arguments and writes only into the
// object it is given; texts come from data tables.
#pragma once

#include <string>

#include "libmods/KelUtil/Types.h"
#include "libmods/KelUtil/json/elements.h"

namespace atasmart {

constexpr size_t kSectorBytes = 512;

// The little-endian word `w` of a 512-byte IDENTIFY sector.
U16 identifyWord(const U8* identify, unsigned w);

// SMART READ DATA fields (byte offsets of ATA/ACS).
struct SmartValues {
    U16 revnumber;                        // 0
    U8 offline_data_collection_status;    // 362
    U8 self_test_exec_status;             // 363
    U16 total_time_to_complete_off_line;  // 364
    U8 offline_data_collection_capability;  // 367
    U16 smart_capability;                 // 368
    U8 errorlog_capability;               // 370
    U8 short_test_completion_time;        // 372
    U8 extend_test_completion_time_b;     // 373
    U8 conveyance_test_completion_time;   // 374
    U16 extend_test_completion_time_w;    // 375
};
// The fields of a SMART READ DATA sector of `length` bytes (zeros for
// bytes past the length).
SmartValues smartValues(const U8* sector, size_t length);

// Capability tests of the SMART data.
bool isSupportExecuteOfflineImmediate(const SmartValues& v);
bool isSupportAutomaticTimer(const SmartValues& v);
bool isSupportOfflineAbort(const SmartValues& v);
bool isSupportOfflineSurfaceScan(const SmartValues& v);
bool isSupportSelfTest(const SmartValues& v);
bool isSupportConveyanceSelfTest(const SmartValues& v);
bool isSupportSelectiveSelfTest(const SmartValues& v);
// Capability tests of the IDENTIFY data (a word with bits 15-14 = 01 is valid).
bool isSCTCapable(const U8* identify);
bool isGeneralPurposeLoggingCapable(const U8* identify);
bool isSmartTestLogCapable(const SmartValues& v, const U8* identify);
bool isSmartErrorLogCapable(const SmartValues& v, const U8* identify);
// Whether any of the n bytes is non-zero.
bool skipUnusedEntries(const U8* bytes, size_t n);

// Texts of the code tables; null when the code has none.
const char* calculateFormFactor(unsigned code);
const char* getATAFormFactor(U16 word168);
const char* getOfflineDataCollectionStatus(U8 status);
const char* getSATAVersion(U16 word222);
const char* getSATASpeed(int code);
const char* getATAMajorVersion(const U8* identify);
const char* getATAMinorVersion(const U8* identify);
// The firmware revision of `n` bytes (at most 64) with the bytes of each
// word swapped and outer white space removed.
std::string getATAFWVerString(const U8* fwrev, size_t n);
// The highest set bit of v, -1 for none.
int highestBit(U16 v);

// Member writers.
void getSATAVersionandSpeed(U16 word222, U16 word76, U16 word77, json::Object& object);
void printSmartSelfExecStatus(const SmartValues& v, json::Object& object);
void printSmartOfflineCollectCap(const SmartValues& v, json::Object& object);
void printSmartCapability(const SmartValues& v, json::Object& object);
void printSmartErrorLogCapability(const SmartValues& v, const U8* identify, json::Object& object);
void printSCTCapability(U16 word206, json::Object& object);
void ataPrintSmartSelfTestEntries(int n, U8 selftestnumber, U8 selfteststatus, U16 timestamp, U32 lbafirstfailure,
                                  json::Object& object);
// Span i (0-4) of the selective self-test log sector.
void ataPrintSmartSelectiveSelfTestEntries(const SmartValues& v, const U8* selectiveLog, json::Object& object, int i);

// The order in which the 21 self-test log entries are visited for the
// log's self-test index: (index + i) mod 21 for i = 20 down to 0.
void selfTestVisitOrder(U8 mostRecent, int order[21]);

}  // namespace atasmart
