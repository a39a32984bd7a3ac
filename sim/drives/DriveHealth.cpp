// Health commands every simulated drive answers from its model entry
// (powerOnHours, powerOnMinutes, temperatureC, errors, errorCounters,
// selfTestPolls, selfTestLog, unsupportedLogPages, startStopCycles): SPC
// REQUEST SENSE, SEND DIAGNOSTIC, LOG SENSE pages 00h, 02h, 03h, 05h, 06h,
// 0Eh, 10h, 15h, 18h and 2Fh, LOG SELECT, MODE SELECT; and behind SAT ATA
// PASS-THROUGH(16) the ATA/ACS SMART feature set (READ DATA, READ LOG,
// RETURN STATUS, EXECUTE OFF-LINE IMMEDIATE, ENABLE/DISABLE OPERATIONS)
// and READ LOG EXT of the SATA Phy Event Counters log (11h). A self-test
// runs on the simulated clock for its duration (a short one
// "shortSelfTestSeconds", default 120; an extended one a SATA drive's
// "extendedSelfTestMinutes", default 300, else "selfTestSeconds", default
// 5400) and then completes into the newest self-test log entry, whichever
// command the drive receives next; a drive whose model gives
// "selfTestPolls" instead answers "in progress" (2/04/09) to that many
// sense requests, then completes.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "sim/drives/DriveModels.h"
#include "sim/model/PortIdentity.h"
#include "wire/AtaOps.h"
#include "wire/ByteOrder.h"
#include "wire/ScsiOps.h"

namespace qvsim {

namespace {

constexpr uint8_t kBackgroundShort = scsi::SELF_TEST_BACKGROUND_SHORT, kBackgroundExtended = scsi::SELF_TEST_BACKGROUND_EXTENDED,
                  kAbortBackground = scsi::SELF_TEST_ABORT_BACKGROUND;

uint64_t errorCount(const Json& d, const char* name) { return getU(getO(d, "errors"), name, 0); }

bool stopped(const Json& d) { return getSv(d, "powerState", "active") == "stopped"; }

// The log pages each protocol has: a SAS drive its own; a SATA drive behind
// the controller's SCSI/ATA translation and an NVMe drive behind its
// SCSI/NVMe translation the pages those translations define (supported
// pages, temperature, informational exceptions, and for SATA the self-test
// results).
const std::vector<uint8_t>& protocolLogPages(drive::Iface iface) {
  using namespace scsi;
  static const std::vector<uint8_t> sas = {LOG_SUPPORTED_PAGES,          LOG_WRITE_ERROR_COUNTER,
                                           LOG_READ_ERROR_COUNTER,       LOG_VERIFY_ERROR_COUNTER,
                                           LOG_NON_MEDIUM_ERROR,         LOG_TEMPERATURE,
                                           LOG_START_STOP_CYCLE_COUNTER, LOG_SELF_TEST_RESULTS,
                                           LOG_BACKGROUND_SCAN_RESULTS,  LOG_PROTOCOL_SPECIFIC_PORT,
                                           LOG_INFORMATIONAL_EXCEPTIONS};
  static const std::vector<uint8_t> sata = {LOG_SUPPORTED_PAGES, LOG_TEMPERATURE, LOG_SELF_TEST_RESULTS,
                                            LOG_INFORMATIONAL_EXCEPTIONS};
  static const std::vector<uint8_t> nvme = {LOG_SUPPORTED_PAGES, LOG_TEMPERATURE, LOG_INFORMATIONAL_EXCEPTIONS};
  return iface == drive::Iface::Sata ? sata : iface == drive::Iface::Nvme ? nvme : sas;
}

// A page the drive answers: one of its protocol's, not switched off by the
// model's "unsupportedLogPages".
bool logPageSupported(const Json& d, drive::Iface iface, uint8_t page) {
  const std::vector<uint8_t>& pages = protocolLogPages(iface);
  if (std::find(pages.begin(), pages.end(), page) == pages.end()) return false;
  for (const auto& p : getA(d, "unsupportedLogPages"))
    if (p.is_number() && p.get<uint32_t>() == page) return false;
  return true;
}

// How long a self-test of code runs on the drive, in milliseconds.
uint64_t selfTestDurationMs(const Json& d, uint8_t code) {
  if (code != kBackgroundExtended) return getU(d, "shortSelfTestSeconds", 120) * 1000;
  if (drive::ifaceOf(d) == drive::Iface::Sata) return getU(d, "extendedSelfTestMinutes", 300) * 60000;
  return getU(d, "selfTestSeconds", 5400) * 1000;
}

// Starts a self-test at nowMs: it runs for its duration, or, where the
// model gives "selfTestPolls", for that many sense requests.
void startSelfTest(Json& d, uint8_t code, uint64_t nowMs) {
  Json t{{"code", code}, {"startMs", nowMs}, {"durationMs", selfTestDurationMs(d, code)}};
  if (d.contains("selfTestPolls")) t["pollsLeft"] = getU(d, "selfTestPolls", 0);
  d["selfTest"] = std::move(t);
}

// Percent of the running self-test still to do at nowMs (90 when the clock
// is not known or the test runs by polls).
uint32_t selfTestRemainingPercent(const Json& d, uint64_t nowMs) {
  const Json& t = getO(d, "selfTest");
  const uint64_t start = getU(t, "startMs", 0), duration = getU(t, "durationMs", 0);
  if (t.contains("pollsLeft") || nowMs == 0 || duration == 0) return 90;
  const uint64_t done = nowMs > start ? nowMs - start : 0;
  if (done >= duration) return 0;
  // In tens, rounded up, at most 90 (the field's largest step).
  const uint64_t percent = (duration - done) * 100 / duration;
  return static_cast<uint32_t>(std::min<uint64_t>(90, (percent + 9) / 10 * 10));
}

// Completes a running self-test into the newest log entry (result 0).
void completeSelfTest(Json& d) {
  const uint8_t code = static_cast<uint8_t>(getU(getO(d, "selfTest"), "code", kBackgroundShort));
  Json entry{{"code", code}, {"result", 0}, {"hours", getU(d, "powerOnHours", 0)}};
  Json log = d.contains("selfTestLog") && d["selfTestLog"].is_array() ? d["selfTestLog"] : Json::array();
  log.insert(log.begin(), entry);
  if (log.size() > 20) log.erase(log.begin() + 20, log.end());
  d["selfTestLog"] = log;
  d.erase("selfTest");
}

bool selfTestRunning(const Json& d) { return d.contains("selfTest") && d["selfTest"].is_object(); }

// Completes a self-test that ran its time by nowMs (one run by polls ends
// at a sense request); true when one completed.
bool settleSelfTest(Json& d, uint64_t nowMs) {
  if (nowMs == 0 || !selfTestRunning(d)) return false;
  const Json& t = d["selfTest"];
  if (t.contains("pollsLeft")) return false;
  if (nowMs < getU(t, "startMs", 0) + getU(t, "durationMs", 0)) return false;
  completeSelfTest(d);
  return true;
}

// REQUEST SENSE: the drive's current condition as fixed-format sense data.
ScsiResult requestSense(Json& d, bool* changed) {
  ScsiResult r;
  if (selfTestRunning(d) && !d["selfTest"].contains("pollsLeft")) {
    // Runs on the clock (settled before the command).
    r.data = fixedSense(scsi::SENSE_SELF_TEST_IN_PROGRESS);
    return r;
  }
  if (selfTestRunning(d)) {
    uint64_t left = getU(d["selfTest"], "pollsLeft", 0);
    if (left > 0) {
      d["selfTest"]["pollsLeft"] = left - 1;
      *changed = true;
      r.data = fixedSense(scsi::SENSE_SELF_TEST_IN_PROGRESS);
      return r;
    }
    completeSelfTest(d);
    *changed = true;
  }
  r.data = stopped(d) ? fixedSense(scsi::SENSE_BECOMING_READY) : fixedSense(scsi::SENSE_NONE);
  return r;
}

ScsiResult sendDiagnostic(Json& d, uint8_t code, uint64_t nowMs, bool* changed) {
  if (code == kAbortBackground) {
    if (selfTestRunning(d)) {
      d.erase("selfTest");
      *changed = true;
    }
    return ScsiResult{};
  }
  if (code != kBackgroundShort && code != kBackgroundExtended && code != scsi::SELF_TEST_FOREGROUND_SHORT &&
      code != scsi::SELF_TEST_FOREGROUND_EXTENDED && code != scsi::SELF_TEST_DEFAULT)
    return drive::check(scsi::SENSE_INVALID_FIELD_IN_CDB);
  if (code == scsi::SELF_TEST_DEFAULT) return ScsiResult{};  // default self-test, done at once
  startSelfTest(d, code == scsi::SELF_TEST_FOREGROUND_SHORT      ? kBackgroundShort
                   : code == scsi::SELF_TEST_FOREGROUND_EXTENDED ? kBackgroundExtended
                                                                  : code,
                nowMs);
  *changed = true;
  return ScsiResult{};
}

// One log parameter: code, control 03h, the value bytes.
void param(std::vector<uint8_t>& page, uint16_t code, const std::vector<uint8_t>& value) {
  page.resize(page.size() + 2);
  wire::storeBe16(page.data() + page.size() - 2, code);
  page.push_back(0x03);
  page.push_back(static_cast<uint8_t>(value.size()));
  page.insert(page.end(), value.begin(), value.end());
}

std::vector<uint8_t> be(uint64_t v, size_t bytes) {
  std::vector<uint8_t> out(bytes);
  wire::storeBeN(out.data(), bytes, v);
  return out;
}

std::vector<uint8_t> logPage(const Json& d, drive::Iface iface, uint8_t page, const SasPortLink& port, bool* known) {
  *known = true;
  std::vector<uint8_t> out = {page, 0, 0, 0};
  switch (page) {
    case scsi::LOG_SUPPORTED_PAGES:
      for (uint8_t p : protocolLogPages(iface))
        if (logPageSupported(d, iface, p)) out.push_back(p);
      break;
    case scsi::LOG_START_STOP_CYCLE_COUNTER: {
      param(out, 0x0001, {'2', '0', '2', '4', '1', '2'});
      param(out, 0x0002, {'2', '0', '2', '5', '0', '1'});
      param(out, 0x0003, be(getU(d, "specifiedCycles", 50000), 4));
      param(out, 0x0004, be(getU(d, "startStopCycles", 42), 4));
      break;
    }
    case scsi::LOG_SELF_TEST_RESULTS: {
      const Json& log = getA(d, "selfTestLog");
      for (uint16_t i = 0; i < 20; ++i) {
        std::vector<uint8_t> v(16, 0);
        if (i < log.size()) {
          const Json& e = log[i];
          v[0] = static_cast<uint8_t>((getU(e, "code", 1) & 7) << 5 | (getU(e, "result", 0) & 0x0F));
          // The self-test number: the segment a failed test stopped in
          // ("segment"), 0 for a test that did not fail in one.
          v[1] = static_cast<uint8_t>(getU(e, "segment", 0));
          const uint64_t hours = std::min<uint64_t>(getU(e, "hours", 0), 0xFFFF);
          wire::storeBe16(v.data() + 2, static_cast<uint16_t>(hours));
          std::fill(v.begin() + 4, v.begin() + 12, 0xFF);
        }
        param(out, static_cast<uint16_t>(i + 1), v);
      }
      break;
    }
    case scsi::LOG_WRITE_ERROR_COUNTER:
    case scsi::LOG_READ_ERROR_COUNTER:
    case scsi::LOG_VERIFY_ERROR_COUNTER: {
      // Error counters: parameters 0-6 of the model's "errorCounters"
      // entry for the page ("write", "read", "verify"; absent ones 0), and
      // the bytes processed (parameter 5) of a read or write page.
      const char* name = page == scsi::LOG_WRITE_ERROR_COUNTER  ? "write"
                         : page == scsi::LOG_READ_ERROR_COUNTER ? "read"
                                                                 : "verify";
      // The read page's total uncorrected errors (parameter 6) are the
      // drive's media errors ("errors" "media") unless "errorCounters"
      // gives them.
      const Json& counters = getO(getO(d, "errorCounters"), name);
      const uint64_t processed = page == scsi::LOG_VERIFY_ERROR_COUNTER ? 0 : getU(d, "powerOnHours", 0) * 1000000000ull;
      const uint64_t uncorrected = page == scsi::LOG_READ_ERROR_COUNTER ? errorCount(d, "media") : 0;
      for (uint16_t code = 0; code <= 6; ++code) {
        const std::string key = std::to_string(code);
        const uint64_t v = getU(counters, key.c_str(), code == 5 ? processed : code == 6 ? uncorrected : 0);
        param(out, code, be(v, code == 5 ? 8 : 4));
      }
      break;
    }
    case scsi::LOG_NON_MEDIUM_ERROR:
      // The drive's other (non-medium) errors unless "errorCounters" gives
      // the count.
      param(out, 0x0000, be(getU(getO(d, "errorCounters"), "nonMedium", errorCount(d, "other")), 4));
      break;
    case scsi::LOG_BACKGROUND_SCAN_RESULTS: {
      std::vector<uint8_t> v = be(getU(d, "powerOnMinutes", getU(d, "powerOnHours", 0) * 60), 4);
      const uint8_t rest[] = {0, 0, 0, 1, 0, 0, 0, 1};
      v.insert(v.end(), rest, rest + sizeof rest);
      param(out, 0x0000, v);
      break;
    }
    case scsi::LOG_PROTOCOL_SPECIFIC_PORT: {
      // SAS-2 protocol-specific port page: one port (relative target port
      // 1, protocol SAS) of one phy, its own and its attached address, the
      // attached phy and device, the negotiated rate and the phy's error
      // counters.
      std::vector<uint8_t> v = {0x06, 0x00, 0x00, 0x01};
      std::vector<uint8_t> phy(48, 0);
      phy[3] = 0x2C;
      auto put = [&phy](size_t at, uint64_t x, size_t bytes) {
        std::vector<uint8_t> b = be(x, bytes);
        std::copy(b.begin(), b.end(), phy.begin() + static_cast<long>(at));
      };
      if (port.known) {
        // An expander (type 2, SMP target) or the controller's initiator
        // phy (type 1, SSP, STP and SMP initiator).
        phy[4] = static_cast<uint8_t>((port.toExpander ? 2 : 1) << 4);
        phy[5] = sasRateCode(negotiatedGbps(d));
        phy[6] = port.toExpander ? 0x00 : 0x0E;
        phy[7] = port.toExpander ? 0x02 : 0x00;
        put(16, port.attachedSas, 8);
        phy[24] = port.attachedPhy;
      }
      put(8, drivePortAddress(d), 8);
      put(32, errorCount(d, "invalidDword"), 4);
      put(36, errorCount(d, "runningDisparity"), 4);
      put(40, errorCount(d, "lossOfSync"), 4);
      put(44, errorCount(d, "phyReset"), 4);
      v.insert(v.end(), phy.begin(), phy.end());
      param(out, 0x0001, v);
      // A drive whose firmware answers another page in its place.
      out[0] = static_cast<uint8_t>(getU(d, "phyLogPageCode", scsi::LOG_PROTOCOL_SPECIFIC_PORT));
      break;
    }
    case scsi::LOG_INFORMATIONAL_EXCEPTIONS: {
      // IE ASC and ASCQ (a predicted failure first, else, with EWASC on, a
      // temperature over the trip), the most recent temperature and the
      // temperature the drive warns at (the reference temperature of page
      // 0x0D).
      scsi::SenseTriple ie{0, 0, 0};
      if (errorCount(d, "predictiveFailure") > 0) ie = {0, scsi::ASC_FAILURE_PREDICTION_THRESHOLD, 0x00};
      else if (getB(d, "ewasc", true) && drive::overTripTemperature(d)) ie = scsi::SENSE_WARNING_TEMPERATURE_EXCEEDED;
      param(out, 0x0000, {ie.asc, ie.ascq, drive::temperatureByte(d), drive::tripTemperatureByte(d)});
      break;
    }
    default:
      *known = false;
      return {};
  }
  drive::putBe16(out, 2, static_cast<uint32_t>(out.size() - 4));
  return out;
}

void checksum(std::vector<uint8_t>& sector) {
  uint8_t sum = 0;
  for (size_t i = 0; i + 1 < sector.size(); ++i) sum = static_cast<uint8_t>(sum + sector[i]);
  sector.back() = static_cast<uint8_t>(0x100 - sum);
}

// SMART READ DATA: revision, attribute table, self-test execution status.
std::vector<uint8_t> smartData(const Json& d, uint64_t nowMs) {
  std::vector<uint8_t> s(512, 0);
  wire::storeLe16(s.data(), 0x0010);
  struct Attr {
    uint8_t id;
    uint64_t raw;
  };
  const Attr attrs[] = {
      {5, errorCount(d, "media")},
      {9, getU(d, "powerOnHours", 0)},
      {12, getU(d, "startStopCycles", 42)},
      {194, drive::temperatureByte(d)},
      {197, errorCount(d, "other")},
      {199, errorCount(d, "crc")},
  };
  size_t at = 2;
  for (const Attr& a : attrs) {
    s[at] = a.id;
    wire::storeLe16(s.data() + at + 1, 0x0032);
    s[at + 3] = 100;
    s[at + 4] = 100;
    wire::storeLeN(s.data() + at + 5, 6, a.raw);
    at += 12;
  }
  s[362] = 0x82;
  // Self-test execution status: in progress (Fh) with the tenths still to
  // do, else the last one's result (completed without error).
  s[363] = selfTestRunning(d) ? static_cast<uint8_t>(0xF0 | selfTestRemainingPercent(d, nowMs) / 10) : 0x00;
  wire::storeLe16(s.data() + 364, 120);  // off-line data collection, seconds
  s[367] = 0x5B;         // immediate, auto, surface scan, self-test, selective
  wire::storeLe16(s.data() + 368, 0x0003);
  s[370] = 0x01;
  s[372] = 2;
  s[373] = 0xFF;         // extended self-test time in the word
  s[374] = 0;
  wire::storeLe16(s.data() + 375, static_cast<uint16_t>(getU(d, "extendedSelfTestMinutes", 300)));
  checksum(s);
  return s;
}

// A log directory: version 1 (word 0), then per log address the number of
// its 512-byte pages (word N for address N).
std::vector<uint8_t> logDirectory(std::initializer_list<uint8_t> logs) {
  std::vector<uint8_t> s(512, 0);
  wire::storeLe16(s.data(), 1);
  for (uint8_t address : logs) wire::storeLe16(s.data() + 2 * address, 1);
  return s;
}

// SMART READ LOG: its directory (00h) lists the self-test (06h) and
// selective self-test (09h) logs; other addresses an empty log.
std::vector<uint8_t> smartLog(const Json& d, uint8_t address) {
  if (address == ata::LOG_DIRECTORY) return logDirectory({ata::LOG_SMART_SELF_TEST, ata::LOG_SELECTIVE_SELF_TEST});
  std::vector<uint8_t> s(512, 0);
  wire::storeLe16(s.data(), 1);
  if (address == ata::LOG_SMART_SELF_TEST) {
    const Json& log = getA(d, "selfTestLog");
    const size_t n = std::min<size_t>(log.size(), 21);
    for (size_t i = 0; i < n; ++i) {
      // Oldest first; index 508 names the newest.
      const Json& e = log[n - 1 - i];
      const size_t at = 2 + i * 24;
      s[at] = static_cast<uint8_t>(getU(e, "code", 1));
      s[at + 1] = static_cast<uint8_t>((getU(e, "result", 0) & 0x0F) << 4);  // result, 0% remaining
      wire::storeLe16(s.data() + at + 2, static_cast<uint16_t>(getU(e, "hours", 0)));
    }
    s[508] = static_cast<uint8_t>(n);
  } else if (address == ata::LOG_SELECTIVE_SELF_TEST) {
    // Selective self-test log: no spans defined, none current.
    s[502] = 0;
  }
  checksum(s);
  return s;
}

// Extended SMART self-test log (07h, one page): version 1, the index of
// the newest descriptor (1-based, 0 when none), then 19 descriptors of 26
// bytes, oldest first: the test's subcommand, its execution status (the
// result in the high nibble, 0% remaining), the power-on hours it ended at
// and its failing LBA (none); the checksum last.
std::vector<uint8_t> extendedSelfTestLog(const Json& d) {
  std::vector<uint8_t> s(512, 0);
  s[0] = 1;
  const Json& log = getA(d, "selfTestLog");
  const size_t n = std::min<size_t>(log.size(), 19);
  for (size_t i = 0; i < n; ++i) {
    const Json& e = log[n - 1 - i];
    const size_t at = 4 + i * 26;
    s[at] = static_cast<uint8_t>(getU(e, "code", 1));
    s[at + 1] = static_cast<uint8_t>((getU(e, "result", 0) & 0x0F) << 4);
    wire::storeLe16(s.data() + at + 2, static_cast<uint16_t>(std::min<uint64_t>(getU(e, "hours", 0), 0xFFFF)));
  }
  wire::storeLe16(s.data() + 2, static_cast<uint16_t>(n));
  checksum(s);
  return s;
}

// SATA Phy Event Counters (11h): 32-bit counters, each its 16-bit id
// (length code 2 in bits 12-14) then its value.
std::vector<uint8_t> phyEventLog(const Json& d) {
  std::vector<uint8_t> s(512, 0);
  size_t at = 4;
  auto counter = [&](uint16_t id, uint64_t value) {
    wire::storeLe16(s.data() + at, static_cast<uint16_t>(0x2000 | id));
    wire::storeLe32(s.data() + at + 2, static_cast<uint32_t>(value));
    at += 6;
  };
  counter(0x0001, errorCount(d, "crc"));
  counter(0x0003, errorCount(d, "dataFisErrors"));
  counter(0x000A, errorCount(d, "phyReset"));
  counter(0x000F, errorCount(d, "invalidDword"));
  // The model's further counters: {"id", "words", "value"} (a value of up
  // to 8 bytes, the rest of a wider one 0).
  for (const auto& e : getA(d, "phyEvents")) {
    const uint16_t words = static_cast<uint16_t>(getU(e, "words", 2) & 7);
    if (at + 2 + 2u * words > 511) break;
    wire::storeLe16(s.data() + at, static_cast<uint16_t>((getU(e, "id", 0) & 0x8FFF) | words << 12));
    const uint64_t value = getU(e, "value", 0);
    wire::storeLeN(s.data() + at + 2, 2u * words, value);
    at += 2 + 2u * words;
  }
  checksum(s);
  return s;
}

void clearPhyCounters(Json& d, bool* changed) {
  if (!d.contains("errors") || !d["errors"].is_object()) return;
  for (const char* k : {"invalidDword", "runningDisparity", "lossOfSync", "phyReset", "crc", "dataFisErrors"})
    if (d["errors"].contains(k)) {
      d["errors"][k] = 0;
      *changed = true;
    }
}

ScsiResult ataPassThrough(Json& d, const DriveCdb& c, bool* handled, bool* changed) {
  const uint8_t* cdb = c.cdb;
  const uint8_t command = cdb[14], feature = cdb[4];
  ScsiResult r;
  if (command == ata::CMD_SMART) {
    if (cdb[10] != ata::SMART_LBA_MID || cdb[12] != ata::SMART_LBA_HIGH) return drive::ataAbort(cdb);
    switch (feature) {
      case ata::SMART_READ_DATA:
        r.data = smartData(d, c.nowMs);
        break;
      case ata::SMART_READ_LOG:
        r.data = smartLog(d, cdb[8]);
        break;
      case ata::SMART_EXECUTE_OFFLINE_IMMEDIATE: {
        const uint8_t sub = cdb[8];
        if (sub == ata::OFFLINE_ABORT_SELF_TEST) {
          if (selfTestRunning(d)) d.erase("selfTest");
        } else if ((sub & ~ata::OFFLINE_CAPTIVE) == ata::OFFLINE_SHORT_SELF_TEST ||
                   (sub & ~ata::OFFLINE_CAPTIVE) == ata::OFFLINE_EXTENDED_SELF_TEST) {
          startSelfTest(d,
                        (sub & ~ata::OFFLINE_CAPTIVE) == ata::OFFLINE_EXTENDED_SELF_TEST ? kBackgroundExtended
                                                                                          : kBackgroundShort,
                        c.nowMs);
        } else {
          return drive::ataAbort(cdb);
        }
        *changed = true;
        return r;
      }
      case ata::SMART_RETURN_STATUS:
        // RETURN STATUS: a good status while no threshold is exceeded, else
        // the informational exception of a predicted failure.
        if (errorCount(d, "predictiveFailure") > 0) return drive::check(scsi::SENSE_FAILURE_PREDICTED);
        return r;
      case ata::SMART_ENABLE_OPERATIONS:
      case ata::SMART_DISABLE_OPERATIONS:
        d["smartEnabled"] = feature == ata::SMART_ENABLE_OPERATIONS;
        *changed = true;
        return r;
      default:
        return drive::ataAbort(cdb);
    }
  } else if (command == ata::CMD_READ_LOG_EXT) {
    // The general purpose log directory lists the logs READ LOG EXT reads
    // besides it (the extended self-test log and the phy event counters);
    // other addresses abort.
    if (cdb[8] == ata::LOG_DIRECTORY) {
      r.data = logDirectory({ata::LOG_EXTENDED_SELF_TEST, ata::LOG_SATA_PHY_EVENT_COUNTERS});
    } else if (cdb[8] == ata::LOG_EXTENDED_SELF_TEST) {
      r.data = extendedSelfTestLog(d);
    } else if (cdb[8] == ata::LOG_SATA_PHY_EVENT_COUNTERS) {
      r.data = phyEventLog(d);
      if (feature & ata::PHY_EVENT_COUNTERS_RESET) clearPhyCounters(d, changed);
    } else {
      return drive::ataAbort(cdb);
    }
  } else {
    *handled = false;
    return r;
  }
  if (r.data.size() > c.allocation) r.data.resize(c.allocation);
  return r;
}

// MODE SELECT(6): the Informational Exceptions Control page found behind
// the header's block descriptors sets the drive's SMART reporting (DEXCPT)
// and EWASC; the other flags are kept as sent. A page marked savable (PS)
// or past the parameter list is refused; other pages are taken as sent.
ScsiResult modeSelect(Json& d, const DriveCdb& c, bool* changed) {
  if (!c.out) return ScsiResult{};
  const uint32_t len = std::min<uint32_t>(c.outLength, c.cdb[4]);
  if (len < 4) return drive::check(scsi::SENSE_PARAMETER_LIST_LENGTH);
  const uint32_t at = 4u + c.out[3];
  if (at + 3 > len) return drive::check(scsi::SENSE_INVALID_FIELD_IN_PARAMETERS);
  const uint8_t* page = c.out + at;
  if (page[0] & scsi::MODE_PAGE_SAVABLE) return drive::check(scsi::SENSE_INVALID_FIELD_IN_PARAMETERS);
  if ((page[0] & scsi::MODE_PAGE_MASK) != scsi::MODE_INFORMATIONAL_EXCEPTIONS_CONTROL) return ScsiResult{};
  d["smartEnabled"] = (page[2] & 0x08) == 0;
  d["ewasc"] = (page[2] & 0x10) != 0;
  d["iecOtherFlags"] = page[2] & 0xE7;
  d["modeSelects"] = getU(d, "modeSelects", 0) + 1;
  *changed = true;
  return ScsiResult{};
}

}  // namespace

namespace drive {

ScsiResult health(Json& d, Iface iface, const DriveCdb& c, const SasPortLink& port, bool* handled, bool* changed) {
  *handled = true;
  const uint8_t* cdb = c.cdb;
  const bool sata = iface == Iface::Sata;
  ScsiResult r;
  // A self-test that ran its time has ended before this command.
  if (settleSelfTest(d, c.nowMs)) *changed = true;
  switch (cdb[0]) {
    case scsi::OP_REQUEST_SENSE:
      r = requestSense(d, changed);
      break;
    case scsi::OP_SEND_DIAGNOSTIC:
      return sendDiagnostic(d, cdb[1] >> scsi::SELF_TEST_SHIFT, c.nowMs, changed);
    case scsi::OP_MODE_SELECT_6:
      return modeSelect(d, c, changed);
    case scsi::OP_LOG_SELECT:
      if (sata) break;
      if (cdb[1] & scsi::LOG_SELECT_PCR) clearPhyCounters(d, changed);
      return r;
    case scsi::OP_LOG_SENSE: {
      const uint8_t page = cdb[2] & scsi::LOG_PAGE_MASK;
      // The temperature page is the common answer's.
      if (page == scsi::LOG_TEMPERATURE) {
        if (!logPageSupported(d, iface, page)) return check(scsi::SENSE_INVALID_FIELD_IN_CDB);
        break;
      }
      bool known = false;
      if (!logPageSupported(d, iface, page)) return check(scsi::SENSE_INVALID_FIELD_IN_CDB);
      r.data = logPage(d, iface, page, port, &known);
      if (!known) return check(scsi::SENSE_INVALID_FIELD_IN_CDB);
      break;
    }
    case scsi::OP_ATA_PASS_THROUGH_16:
      if (!sata || c.length < 16 || cdb[14] == ata::CMD_IDENTIFY_DEVICE) break;
      return ataPassThrough(d, c, handled, changed);
    default:
      break;
  }
  if (cdb[0] != scsi::OP_REQUEST_SENSE && cdb[0] != scsi::OP_LOG_SENSE) {
    *handled = false;
    return r;
  }
  if (cdb[0] == scsi::OP_LOG_SENSE && r.data.empty()) {
    *handled = false;
    return r;
  }
  const uint32_t alloc = std::min(c.allocation, allocOf(cdb));
  if (r.data.size() > alloc) r.data.resize(alloc);
  return r;
}

}  // namespace drive
}  // namespace qvsim
