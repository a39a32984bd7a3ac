// The simulated controller's persistent event log (MPI function 0x09): the
// sequence-number markers, events read as 128-byte entries with
// continuation entries for long data, the firmware-side selection by
// starting sequence number, minimum class and locale mask, counting,
// clearing, acknowledging boot events and the print-string pages; and the
// driver's own event log data (callback 0x16).
//
// Model (per controller): its event log (sim/model/EventStore.h) of events
// {seq, timeMs, code, class, locale, description, argType, args (hex), ff
// [strings]}, read only by the actions that read or count events (the
// others read its ends and codes); "driverEvents" a list of the same;
// "pel" {clear, shutdown, boot, lastAck, nextSeq, safeModeExit}; an event's
// "flags" is its firmware flags byte (2: acknowledging it leaves safe mode);
// "printStrings" [{code, text, maps [[type, length, start], ...]}]. Without
// "printStrings" every event code gets "%s" over its first fixed-format
// string, and an event without "ff" carries its description there.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "sim/core/Session.h"
#include "sim/model/EventStore.h"
#include "sim/mpi/MpiFunctions.h"
#include "platform/drvmgmt.h"
#include "wire/ZlTransport.h"

namespace qvsim {

namespace {

const uint32_t kEntry = MPI3_PEL_ENTRY_BYTES;
const uint32_t kEntryData = sizeof(MPI3_PEL_ENTRY::Data);
const uint32_t kPage = MPI3_PEL_PRINT_STRINGS_PAGE_BYTES;
const uint32_t kMaxCode = 0xFFFF;
const uint8_t kLeaveSafeMode = 2;


int nib(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// An event as the firmware stores it: head fields and data (argument data,
// then the fixed-format strings), both padded to whole words.
struct Event {
  uint64_t timeMs = 0;
  uint32_t seq = 0;
  uint16_t code = 0, argType = 0, locale = 0;
  uint8_t cls = 0, flags = 0;
  std::vector<uint8_t> args, ff;
};

void pad4(std::vector<uint8_t>& v) {
  while (v.size() % 4) v.push_back(0);
}

Event eventOf(const Json& e) {
  Event ev;
  ev.timeMs = getU(e, "timeMs");
  ev.seq = static_cast<uint32_t>(getU(e, "seq"));
  ev.code = static_cast<uint16_t>(getU(e, "code"));
  ev.argType = static_cast<uint16_t>(getU(e, "argType"));
  ev.locale = static_cast<uint16_t>(getU(e, "locale"));
  ev.cls = static_cast<uint8_t>(getU(e, "class"));
  ev.flags = static_cast<uint8_t>(getU(e, "flags"));
  std::string hex = getS(e, "args");
  for (size_t i = 0; i + 1 < hex.size(); i += 2) ev.args.push_back(static_cast<uint8_t>(nib(hex[i]) << 4 | nib(hex[i + 1])));
  const Json& ff = getA(e, "ff");
  if (e.contains("ff")) {
    for (const Json& s : ff)
      if (s.is_string()) {
        std::string t = s.get<std::string>();
        ev.ff.insert(ev.ff.end(), t.begin(), t.end());
        ev.ff.push_back(0);
      }
  } else {
    std::string t = getS(e, "description");
    ev.ff.insert(ev.ff.end(), t.begin(), t.end());
    ev.ff.push_back(0);
  }
  pad4(ev.args);
  pad4(ev.ff);
  if (ev.args.size() > 1020) ev.args.resize(1020);
  if (ev.ff.size() > 1020) ev.ff.resize(1020);
  return ev;
}


// The entries of an event: the head in each, data 96 bytes per entry.
std::vector<uint8_t> entriesOf(const Event& e) {
  std::vector<uint8_t> data(e.args);
  data.insert(data.end(), e.ff.begin(), e.ff.end());
  uint32_t n = data.empty() ? 1 : static_cast<uint32_t>((data.size() + kEntryData - 1) / kEntryData);
  std::vector<uint8_t> out(n * kEntry, 0);
  for (uint32_t i = 0; i < n; ++i) {
    MPI3_PEL_ENTRY en;
    std::memset(&en, 0, sizeof en);
    en.TimeStamp = e.timeMs;
    en.SequenceNumber = e.seq;
    en.LogCode = e.code;
    en.ArgType = e.argType;
    en.Locale = e.locale;
    en.Class = e.cls;
    en.Flags = e.flags;
    en.ExtNum = static_cast<uint8_t>(i);
    en.NumExts = static_cast<uint8_t>(n - 1);
    en.ArgDataSize = static_cast<uint8_t>(e.args.size() / 4);
    en.FixedFormatStringsSize = static_cast<uint8_t>(e.ff.size() / 4);
    size_t off = static_cast<size_t>(i) * kEntryData;
    size_t len = std::min<size_t>(kEntryData, data.size() - std::min(data.size(), off));
    if (len) std::memcpy(en.Data, data.data() + off, len);
    std::memcpy(out.data() + i * kEntry, &en, sizeof en);
  }
  return out;
}

// Whether an event (one of those from the starting sequence number on) is
// of the class and locale asked for.
bool selected(const Json& e, uint16_t locale, uint8_t cls) {
  return static_cast<uint8_t>(getU(e, "class")) >= cls && (static_cast<uint16_t>(getU(e, "locale")) & locale) != 0;
}

struct PrintString {
  uint16_t code;
  std::string text;
  std::vector<std::array<uint16_t, 3>> maps;
};

std::vector<PrintString> printStringsOf(const Json& ctrl) {
  std::vector<PrintString> v;
  if (ctrl.contains("printStrings")) {
    for (const Json& p : getA(ctrl, "printStrings")) {
      PrintString s;
      s.code = static_cast<uint16_t>(getU(p, "code"));
      s.text = getS(p, "text");
      for (const Json& m : getA(p, "maps"))
        if (m.is_array() && m.size() == 3)
          s.maps.push_back({static_cast<uint16_t>(m[0].get<int>()), static_cast<uint16_t>(m[1].get<int>()),
                            static_cast<uint16_t>(m[2].get<int>())});
      v.push_back(s);
    }
  } else {
    std::map<uint16_t, bool> codes;
    for (uint16_t code : eventCodes(ctrl)) codes[code] = true;
    for (const Json& e : getA(ctrl, "driverEvents")) codes[static_cast<uint16_t>(getU(e, "code"))] = true;
    for (auto& c : codes) v.push_back({c.first, "%s", {{0, 0, 0}}});
  }
  std::sort(v.begin(), v.end(), [](const PrintString& a, const PrintString& b) { return a.code < b.code; });
  return v;
}

Json& pelOf(Json& ctrl) {
  if (!ctrl.contains("pel") || !ctrl["pel"].is_object()) ctrl["pel"] = Json::object();
  return ctrl["pel"];
}

void writePelReply(MpiRequest& r, uint16_t ioc, uint16_t pelStatus, uint32_t transfer) {
  MPI3_PEL_REPLY f;
  std::memset(&f, 0, sizeof f);
  f.Header.Function = MPI3_FUNCTION_PERSISTENT_EVENT_LOG;
  f.Header.IOCStatus = ioc;
  f.PELogStatus = pelStatus;
  f.TransferLength = transfer;
  writeFullReply(r, f);
}

}  // namespace

// The actions that read the log's ends and its codes; reading, counting and
// clearing the events go through them, acknowledging changes the markers.
Reads mpiPersistentEventLogReads(const MpiRequest& r) {
  if (r.msgBytes < offsetof(MPI3_PEL_REQUEST, Action) + 1) return Reads::Whole;
  const uint8_t action = r.msg[offsetof(MPI3_PEL_REQUEST, Action)];
  return action == MPI3_PEL_ACTION_GET_SEQNUM || action == MPI3_PEL_ACTION_GET_PRINT_STRINGS ? Reads::View
                                                                                              : Reads::Whole;
}

uint32_t mpiPersistentEventLog(Json& /*state*/, Json& ctrl, MpiRequest& r) {
  Session& s = Session::instance();
  if (r.msgBytes < 16) {
    writePelReply(r, MPI3_IOCSTATUS_INTERNAL_ERROR, 0, 0);
    return DRV_STATUS_SUCCESS;
  }
  // Fields beyond the bytes sent read as 0.
  const auto req = requestOf<MPI3_PEL_REQUEST>(r);
  const uint8_t action = req.Action;
  const uint32_t seqArg = req.SequenceNumber;
  const uint16_t localeArg = req.Locale;
  const uint8_t classArg = req.Class;
  Json& pel = pelOf(ctrl);
  const uint32_t kept = newestEventSeq(ctrl);
  const uint32_t newest = kept ? kept : static_cast<uint32_t>(getU(pel, "clear"));
  const uint32_t oldest = kept ? oldestEventSeq(ctrl) : newest + 1;
  MpiBuffer* data = firstEntry(r, DRV_BUF_DATA_IN);
  switch (action) {
    case MPI3_PEL_ACTION_GET_SEQNUM: {
      MPI3_PEL_SEQ seq;
      seq.Newest = newest;
      seq.Oldest = oldest;
      seq.Clear = static_cast<uint32_t>(getU(pel, "clear"));
      seq.Shutdown = static_cast<uint32_t>(getU(pel, "shutdown"));
      seq.Boot = static_cast<uint32_t>(getU(pel, "boot", oldest));
      seq.LastAcknowledged = static_cast<uint32_t>(getU(pel, "lastAck"));
      if (data) std::memcpy(data->data, &seq, std::min<uint32_t>(data->length, sizeof seq));
      writePelReply(r, 0, 0, sizeof seq);
      break;
    }
    case MPI3_PEL_ACTION_CLEAR: {
      pel["clear"] = newest;
      clearEvents(ctrl);
      s.markDirty();
      writePelReply(r, 0, 0, 0);
      break;
    }
    case MPI3_PEL_ACTION_GET_COUNT: {
      // The events from the starting sequence number on are read, no others.
      uint32_t n = 0;
      if (!readEvents(ctrl, seqArg, [&](const Json& e) { return n += selected(e, localeArg, classArg), true; })) {
        writePelReply(r, MPI3_IOCSTATUS_INTERNAL_ERROR, 0, 0);
        break;
      }
      MPI3_PEL_COUNT count;
      count.Count = n;
      if (data && data->length >= sizeof count) std::memcpy(data->data, &count, sizeof count);
      writePelReply(r, 0, 0, sizeof count);
      break;
    }
    case MPI3_PEL_ACTION_GET_LOG: {
      const uint32_t first = offsetof(MPI3_PEL_ENTRIES, Entry);
      if (!data || data->length < first) {
        writePelReply(r, MPI3_IOCSTATUS_INTERNAL_ERROR, 0, 0);
        break;
      }
      uint32_t room = std::min<uint32_t>((data->length - first) / kEntry, MPI3_PEL_MAX_ENTRIES_PER_READ);
      uint32_t used = 0;
      std::memset(data->data, 0, data->length);
      // The events from the starting sequence number on are read until the
      // answer is full, no others.
      const bool read = readEvents(ctrl, seqArg, [&](const Json& e) {
        if (!selected(e, localeArg, classArg)) return true;
        const std::vector<uint8_t> ent = entriesOf(eventOf(e));
        const uint32_t n = static_cast<uint32_t>(ent.size() / kEntry);
        if (used + n > room) return false;
        std::memcpy(data->data + first + used * kEntry, ent.data(), ent.size());
        used += n;
        return true;
      });
      if (!read) {
        writePelReply(r, MPI3_IOCSTATUS_INTERNAL_ERROR, 0, 0);
        break;
      }
      const U32 logCount = used;
      std::memcpy(data->data + offsetof(MPI3_PEL_ENTRIES, LogCount), &logCount, sizeof logCount);
      writePelReply(r, 0, 0, first + used * kEntry);
      break;
    }
    case MPI3_PEL_ACTION_GET_PRINT_STRINGS: {
      if (!data || data->length < 16) {
        writePelReply(r, MPI3_IOCSTATUS_INTERNAL_ERROR, 0, 0);
        break;
      }
      uint32_t size = std::min(data->length, kPage);
      std::memset(data->data, 0, data->length);
      uint32_t pos = sizeof(MPI3_PEL_PRINT_STRINGS_HEADER), count = 0, more = 0;
      for (const PrintString& p : printStringsOf(ctrl)) {
        if (p.code < localeArg || p.code > kMaxCode) continue;
        uint32_t need = mpi3PelPrintStringEntryBytes(static_cast<uint32_t>(p.maps.size()),
                                                     static_cast<uint32_t>(p.text.size()));
        if (pos + need > size) {
          more = 1;
          break;
        }
        uint8_t* q = data->data + pos;
        MPI3_PEL_PRINT_STRING_ENTRY head;
        std::memset(&head, 0, sizeof head);
        head.EventCodeKey = p.code;
        head.StringLength = static_cast<uint16_t>(p.text.size());
        head.NumArgMap = static_cast<uint8_t>(p.maps.size());
        std::memcpy(q, &head, sizeof head);
        q += sizeof head;
        for (const auto& item : p.maps) {
          MPI3_PEL_ARG_MAP m;
          m.ArgType = static_cast<uint8_t>(item[0]);
          m.Length = static_cast<uint8_t>(item[1]);
          m.StartLocation = static_cast<uint16_t>(item[2]);
          std::memcpy(q, &m, sizeof m);
          q += sizeof m;
        }
        std::memcpy(q, p.text.data(), p.text.size());
        pos += need;
        ++count;
      }
      MPI3_PEL_PRINT_STRINGS_HEADER answer;
      std::memset(&answer, 0, sizeof answer);
      answer.NumEntries = count;
      answer.MoreEntries = more;
      std::memcpy(data->data, &answer, sizeof answer);
      writePelReply(r, 0, 0, pos);
      break;
    }
    case MPI3_PEL_ACTION_ACKNOWLEDGE: {
      pel["lastAck"] = seqArg;
      pel["safeModeExit"] = req.Header.MsgFlags;
      if (req.Header.MsgFlags == kLeaveSafeMode) {
        // The controller leaves safe mode: it reports the fault state for
        // the rest of this run and comes back ready in the next.
        ctrl["safeMode"] = false;
        ctrl[kRunFaultKey] = s.runId();
      }
      s.markDirty();
      writePelReply(r, 0, 0, 0);
      break;
    }
    default:
      writePelReply(r, MPI3_IOCSTATUS_INVALID_FUNCTION, 0, 0);
      break;
  }
  return DRV_STATUS_SUCCESS;
}

static_assert(sizeof(ZL8_DRV_LOG_RECORD) == DRV_LOG_DATA_ENTRY_SIZE, "driver log entry");

void fillDriverLogData(const Json& ctrl, uint8_t* buf, uint32_t size) {
  if (!buf || !size) return;
  std::memset(buf, 0, size);
  uint32_t slots = size / DRV_LOG_DATA_ENTRY_SIZE;
  uint32_t i = 0;
  // Records in the model's order: the library sorts them by sequence number.
  for (const Json& e : getA(ctrl, "driverEvents")) {
    if (i >= slots) break;
    std::vector<uint8_t> ent = entriesOf(eventOf(e));
    ZL8_DRV_LOG_RECORD rec;
    std::memset(&rec, 0, sizeof rec);
    rec.valid = 1;
    std::memcpy(rec.pelEntry, ent.data(), sizeof rec.pelEntry);
    std::memcpy(buf + i * DRV_LOG_DATA_ENTRY_SIZE, &rec, sizeof rec);
    ++i;
  }
}

}  // namespace qvsim
