// Drive answers kept for the run. A run's reports ask one drive the same
// questions again: its LUN list (by its drive information, its
// addressable-unit information and the OS device names), its mode pages
// and unit capacities (by each read of its unit information) and its static
// and dynamic records with their contract (by each read of its unit
// information). The
// library answers the repeats from the first answer until a command arrives
// that may change what a drive reports (anything but the reads listed
// below, and the firmware commands wire/Opcodes.h marks as only reading),
// or the library starts or ends. The driver's target list of each
// controller is kept the same way.
#include <string.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "source/common/inc/zldrives.h"
#include "wire/Mpi3.h"
#include "wire/Opcodes.h"
#include "wire/ScsiOps.h"

namespace {

// A byte block kept without its zero words: segments of a head (offset
// and length) and the bytes, everything else zero. Replies and response
// records (1,328 bytes) are mostly zeros, and a run keeps several answers of
// every drive of every controller. The block is looked at eight bytes at a
// time: a segment runs from a word that is not all zeros up to the next
// word that is (the last word may be shorter).
#pragma pack(push, 1)
struct PackedSegmentHead {
  U32 offset;  // 0: where the bytes go in the block
  U16 length;  // 4: bytes that follow the head
};
#pragma pack(pop)
static_assert(sizeof(PackedSegmentHead) == 6, "segment head");

class PackedBytes {
 public:
  void pack(const U8* b, U32 n) {
    size_ = n;
    // Made in a buffer kept between calls, then copied once at its size.
    static std::vector<U8> made;
    made.clear();
    auto word = [b](U32 at) {
      U64 w;
      memcpy(&w, b + at, sizeof w);
      return w;
    };
    auto zeroAt = [&](U32 at) {
      if (at + 8 <= n) return word(at) == 0;
      for (U32 k = at; k < n; ++k)
        if (b[k] != 0) return false;
      return true;
    };
    const U32 kLongest = 0xFFF0;  // a segment's length fits its 16-bit field
    U32 i = 0;
    while (i < n) {
      // Long zero runs 32 bytes at a time.
      while (i + 32 <= n && (word(i) | word(i + 8) | word(i + 16) | word(i + 24)) == 0) i += 32;
      while (i < n && zeroAt(i)) i += 8;
      if (i >= n) break;
      U32 end = i + 8;  // the word at i holds a byte that is not zero
      while (end < n && end - i < kLongest && !zeroAt(end)) end += 8;
      if (end > n) end = n;
      const PackedSegmentHead head = {i, (U16)(end - i)};
      const U8* h = reinterpret_cast<const U8*>(&head);
      made.insert(made.end(), h, h + sizeof head);
      made.insert(made.end(), b + i, b + end);
      i = end;
    }
    segments_.assign(made.begin(), made.end());
  }
  void unpack(U8* b) const {
    if (size_ != 0) memset(b, 0, size_);
    for (size_t at = 0; at + sizeof(PackedSegmentHead) <= segments_.size();) {
      PackedSegmentHead head;
      memcpy(&head, &segments_[at], sizeof head);
      memcpy(b + head.offset, &segments_[at + sizeof head], head.length);
      at += sizeof head + head.length;
    }
  }
  U32 size() const { return size_; }

 private:
  U32 size_ = 0;
  std::vector<U8> segments_;
};

struct KeptAnswer {
  PackedBytes reply;
  PackedBytes rsp;  // a ZL8_RSP_STATUS_T
};

// (controller id, persistent id, the question: its kind and bytes) -> the
// answer.
using Key = std::tuple<U32, U16, std::string>;

Key keyOf(U32 ctrlId, U8 kind, U16 pid, const void* question, U32 questionLength) {
  std::string q(1, static_cast<char>(kind));
  if (questionLength != 0) q.append(static_cast<const char*>(question), questionLength);
  return Key(ctrlId, pid, std::move(q));
}

std::mutex& keptMutex() {
  static std::mutex m;
  return m;
}

std::map<Key, KeptAnswer>& kept() {
  static std::map<Key, KeptAnswer> k;
  return k;
}

// SCSI commands that only read (SPC, SBC operation codes): TEST UNIT READY,
// REQUEST SENSE, INQUIRY, MODE SENSE (6), RECEIVE DIAGNOSTIC RESULTS, READ
// CAPACITY (10), READ (10), LOG SENSE, MODE SENSE (10), SERVICE ACTION IN
// (16) (READ CAPACITY (16)), REPORT LUNS.
const U8 kReadCdbs[] = {
    scsi::OP_TEST_UNIT_READY, scsi::OP_REQUEST_SENSE,    scsi::OP_INQUIRY,          scsi::OP_MODE_SENSE_6,
    scsi::OP_RECEIVE_DIAGNOSTIC_RESULTS, scsi::OP_READ_CAPACITY_10, scsi::OP_READ_10, scsi::OP_LOG_SENSE,
    scsi::OP_MODE_SENSE_10,   scsi::OP_SERVICE_ACTION_IN_16, scsi::OP_REPORT_LUNS,
};

// Controller commands that only read.
const U16 kReadCtrlCommands[] = {
    ZL8_GET_TOPOLOGY_INFO,          ZL8_GET_PCI_INFO,
    ZL8_OS_DEVICE_NAME,             ZL8_GET_BOOT_DEVICE_INFO,
    ZL8_FLASH_DRIVER_LIBRARY_VERSION_GET, ZL8_READ_COMPONENT_IMAGE_DETAILS,
    ZL8_GET_IOC_CHANGE_COUNT,       ZL8_QUERY_HOST_DIAGNOSTIC_BUFFER,
};

// MPI messages that only read: IOC facts, and the IO unit control that gets
// the controller's timestamp (its operation is the twelfth byte).
const struct {
  U8 function;
  int operation;  // -1: any
} kReadMpiMessages[] = {
    {MPI3_FUNCTION_IOC_FACTS, -1},
    {MPI3_FUNCTION_IO_UNIT_CONTROL, MPI3_IOUCTL_OP_GET_TIMESTAMP},
};

bool readMessage(const U8* msg, U32 length) {
  for (const auto& m : kReadMpiMessages)
    if (msg[3] == m.function && (m.operation < 0 || (length > 11 && msg[11] == m.operation))) return true;
  return false;
}

const U8* bufferAt(const ZL8_LIB_CMD_PARAM_T* p, U32 i, U32 minLength) {
  if (i >= p->numDataBufElements) return nullptr;
  const ZL8_DATA_BUF_T* b = zlPacketDataBuf(const_cast<ZL8_LIB_CMD_PARAM_T*>(p), i);
  if (b->address == 0 || b->length < minLength) return nullptr;
  return reinterpret_cast<const U8*>((uintptr_t)b->address);
}

template <typename T, size_t N>
bool listed(const T (&table)[N], T v) {
  for (T t : table)
    if (t == v) return true;
  return false;
}

bool onlyReads(const ZL8_LIB_CMD_PARAM_T* p) {
  switch (p->cmdType) {
    case ZL8_LIB_CMD_TYPE:
      return true;
    case ZL8_EVENT_CMD_TYPE:
      return p->cmd != ZL8_EVENT_CLEAR && p->cmd != ZL8_BOOT_EVENT_ACKNOWLEDGE;
    case ZL8_CTRL_CMD_TYPE:
      return listed(kReadCtrlCommands, (U16)p->cmd);
    case ZL8_PASSTHRU_CMD_TYPE:
      break;
    default:
      return false;
  }
  if (p->cmd == ZL8_DCMD_PASSTHRU) {
    const U8* rec = bufferAt(p, 0, sizeof(ZL8_DCMD_PASSTHRU_T));
    const ZR8_OPCODE_ROW* row = rec ? zrOpcodeRow(reinterpret_cast<const ZL8_DCMD_PASSTHRU_T*>(rec)->opCode) : nullptr;
    return row && row->effect == ZR8_ONLY_READS;
  }
  if (p->cmd == ZL8_SCSI_PASSTHRU) {
    const U8* rec = bufferAt(p, 0, sizeof(ZL8_SCSI_PASSTHRU_T));
    return rec && listed(kReadCdbs, reinterpret_cast<const ZL8_SCSI_PASSTHRU_T*>(rec)->cdb[0]);
  }
  if (p->cmd == ZL8_MPI_MSG_PASSTHRU) {
    // The message's function is its fourth byte.
    const U8* msg = bufferAt(p, 0, 4);
    return msg && readMessage(msg, zlPacketDataBuf(const_cast<ZL8_LIB_CMD_PARAM_T*>(p), 0)->length);
  }
  if (p->cmd == ZL8_MPI_CONFIG_PAGE_PASSTHRU) {
    // A page read moves the page to the host.
    return p->numDataBufElements >= 2 &&
           zlPacketDataBuf(const_cast<ZL8_LIB_CMD_PARAM_T*>(p), 1)->flags == ZL8_DIR_READ;
  }
  return false;
}

// ((volume, persistent id), device handle) of a controller's target list,
// ordered by volume flag and persistent id, the first entry of each only: a
// drive and a virtual drive of one number are two targets.
using TargetKey = std::pair<bool, U16>;
using TargetPairs = std::vector<std::pair<TargetKey, U16>>;

std::map<U32, TargetPairs>& keptTargets() {
  static std::map<U32, TargetPairs> t;
  return t;
}

}  // namespace

int zlKeptTargetHandle(U32 ctrlId, U16 persistentId, U16* devHandle, bool volume) {
  std::lock_guard<std::mutex> lock(keptMutex());
  auto it = keptTargets().find(ctrlId);
  if (it == keptTargets().end()) return -1;
  const TargetPairs& pairs = it->second;
  const TargetKey key(volume, persistentId);
  auto at = std::lower_bound(pairs.begin(), pairs.end(), key,
                             [](const std::pair<TargetKey, U16>& e, const TargetKey& k) { return e.first < k; });
  if (at == pairs.end() || at->first != key) return 0;
  *devHandle = at->second;
  return 1;
}

void zlKeepTargets(U32 ctrlId, const U16* persistentIds, const U16* devHandles, U32 count, const U8* volumes) {
  TargetPairs pairs;
  pairs.reserve(count);
  for (U32 i = 0; i < count; ++i)
    pairs.emplace_back(TargetKey(volumes != nullptr && volumes[i] != 0, persistentIds[i]), devHandles[i]);
  // Stable, so that the first entry of an id stays first and is the one kept.
  using Entry = std::pair<TargetKey, U16>;
  std::stable_sort(pairs.begin(), pairs.end(), [](const Entry& a, const Entry& b) { return a.first < b.first; });
  pairs.erase(std::unique(pairs.begin(), pairs.end(), [](const Entry& a, const Entry& b) { return a.first == b.first; }),
              pairs.end());
  std::lock_guard<std::mutex> lock(keptMutex());
  keptTargets()[ctrlId] = std::move(pairs);
}

void zlKeptTargetsDrop(U32 ctrlId) {
  std::lock_guard<std::mutex> lock(keptMutex());
  keptTargets().erase(ctrlId);
}

bool zlKeptAnswer(U32 ctrlId, U8 kind, U16 pid, const void* question, U32 questionLength, void* reply,
                  U32 replyLength, ZL8_RSP_STATUS_T* rsp) {
  std::lock_guard<std::mutex> lock(keptMutex());
  auto it = kept().find(keyOf(ctrlId, kind, pid, question, questionLength));
  if (it == kept().end() || it->second.reply.size() != replyLength) return false;
  it->second.reply.unpack(static_cast<U8*>(reply));
  if (rsp) it->second.rsp.unpack(reinterpret_cast<U8*>(rsp));
  return true;
}

void zlKeepAnswer(U32 ctrlId, U8 kind, U16 pid, const void* question, U32 questionLength, const void* reply,
                  U32 replyLength, const ZL8_RSP_STATUS_T* rsp) {
  std::lock_guard<std::mutex> lock(keptMutex());
  KeptAnswer& a = kept()[keyOf(ctrlId, kind, pid, question, questionLength)];
  a.reply.pack(static_cast<const U8*>(reply), replyLength);
  ZL8_RSP_STATUS_T none;
  memset(&none, 0, sizeof none);
  a.rsp.pack(reinterpret_cast<const U8*>(rsp ? rsp : &none), sizeof none);
}

void zlKeptAnswersDropAll() {
  std::lock_guard<std::mutex> lock(keptMutex());
  kept().clear();
  keptTargets().clear();
}

void zlKeptAnswersDropController(U32 ctrlId) {
  std::lock_guard<std::mutex> lock(keptMutex());
  keptTargets().erase(ctrlId);
  // The keys are ordered by controller first: its answers are one range.
  auto first = kept().lower_bound(Key(ctrlId, 0, std::string()));
  auto last = first;
  while (last != kept().end() && std::get<0>(last->first) == ctrlId) ++last;
  kept().erase(first, last);
}

bool zlKeptAnswersOnCommand(const ZL8_LIB_CMD_PARAM_T* plcp) {
  if (onlyReads(plcp)) return true;
  zlKeptAnswersDropController(plcp->ctrlId);
  return false;
}
