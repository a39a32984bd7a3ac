// REPORT LUNS answers kept for the run: a drive's LUN list is asked for by
// its drive information, by its addressable-unit information and by the OS
// device names, each time the same question. The library answers the repeats
// from the first answer until a command arrives that may change what a drive
// reports (anything but the reads listed below), or the library starts or
// ends.
#include <string.h>

#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "source/common/inc/zldrives.h"
#include "wire/Opcodes.h"

namespace {

struct KeptAnswer {
  std::vector<U8> reply;
  ZL8_RSP_STATUS_T rsp;
};

// (controller id, persistent id, allocation length) -> the answer.
using Key = std::tuple<U32, U16, U32>;

std::mutex& keptMutex() {
  static std::mutex m;
  return m;
}

std::map<Key, KeptAnswer>& kept() {
  static std::map<Key, KeptAnswer> k;
  return k;
}

// Firmware commands that only read: they leave every drive's LUNs as they
// were.
const U32 kReadOpcodes[] = {
    ZR8_OPC_QUERY_LIST,          ZR8_OPC_CTRL_INFO,         ZR8_OPC_CTRL_PROPS,
    ZR8_OPC_CTRL_PR_STATUS,      ZR8_OPC_CTRL_PR_PROPS,     ZR8_OPC_CTRL_PSEC_INFO,
    ZR8_OPC_CTRL_NVCACHE_INFO,   ZR8_OPC_CTRL_CC_STATUS,    ZR8_OPC_CTRL_CC_PROPS,
    ZR8_OPC_CTRL_PERSONALITY_LIST, ZR8_OPC_CTRL_HOST_INFO,  ZR8_OPC_CTRL_SNAPDUMP_PROPS,
    ZR8_OPC_CTRL_SNAPDUMP_LIST,  ZR8_OPC_CTRL_DEBUG_PORT_INFO, ZR8_OPC_CTRL_KEK_HMAC_INFO,
    ZR8_OPC_PD_INFO,             ZR8_OPC_PD_AU_INFO,        ZR8_OPC_PD_PROGRESS,
    ZR8_OPC_PD_ALLOWED_OPS,      ZR8_OPC_PD_SECURE_ERASE_INFO, ZR8_OPC_PD_RECONFIG_INFO,
    ZR8_OPC_LD_INFO,             ZR8_OPC_LD_PROPS,          ZR8_OPC_LD_OCE_INFO,
    ZR8_OPC_LD_PROGRESS,         ZR8_OPC_LD_ALLOWED_OPS,    ZR8_OPC_LD_BBM_LOG,
    ZR8_OPC_LD_BBM_LOG_ALL,      ZR8_OPC_LD_SECURE_ERASE_INFO, ZR8_OPC_CFG_INFO,
    ZR8_OPC_CFG_SPAN_LIST,       ZR8_OPC_CFG_AUTOCFG_INFO,  ZR8_OPC_CFG_FOREIGN_INFO,
    ZR8_OPC_ENCL_INFO,           ZR8_OPC_FUNC_LIST,         ZR8_OPC_FUNC_PROPS,
    ZR8_OPC_FUNC_PD_MAP,         ZR8_OPC_FUNC_LD_MAP,       ZR8_OPC_FUNC_PROFILES,
    ZR8_OPC_EPACK_STATUS,        ZR8_OPC_EPACK_VPD,         ZR8_OPC_EPACK_PROPS,
    ZR8_OPC_SAS_PHY_CONNECTIONS, ZR8_OPC_PCIE_LANE_CONNECTIONS, ZR8_OPC_DPM_STATUS,
    ZR8_OPC_DPM_PROPS,           ZR8_OPC_DPM_DATA,          ZR8_OPC_CMD_TIMEOUT_INFO,
};

// SCSI commands that only read (SPC, SBC operation codes): TEST UNIT READY,
// REQUEST SENSE, INQUIRY, MODE SENSE (6), RECEIVE DIAGNOSTIC RESULTS, READ
// CAPACITY (10), READ (10), LOG SENSE, MODE SENSE (10), SERVICE ACTION IN
// (16) (READ CAPACITY (16)), REPORT LUNS.
const U8 kReadCdbs[] = {0x00, 0x03, 0x12, 0x1A, 0x1C, 0x25, 0x28, 0x4D, 0x5A, 0x9E, 0xA0};

// Controller commands that only read.
const U16 kReadCtrlCommands[] = {
    ZL8_GET_TOPOLOGY_INFO,          ZL8_GET_PCI_INFO,
    ZL8_OS_DEVICE_NAME,             ZL8_GET_BOOT_DEVICE_INFO,
    ZL8_FLASH_DRIVER_LIBRARY_VERSION_GET, ZL8_READ_COMPONENT_IMAGE_DETAILS,
    ZL8_GET_IOC_CHANGE_COUNT,       ZL8_QUERY_HOST_DIAGNOSTIC_BUFFER,
};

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
    return rec && listed(kReadOpcodes, reinterpret_cast<const ZL8_DCMD_PASSTHRU_T*>(rec)->opCode);
  }
  if (p->cmd == ZL8_SCSI_PASSTHRU) {
    const U8* rec = bufferAt(p, 0, sizeof(ZL8_SCSI_PASSTHRU_T));
    return rec && listed(kReadCdbs, reinterpret_cast<const ZL8_SCSI_PASSTHRU_T*>(rec)->cdb[0]);
  }
  if (p->cmd == ZL8_MPI_CONFIG_PAGE_PASSTHRU) {
    // A page read moves the page to the host.
    return p->numDataBufElements >= 2 &&
           zlPacketDataBuf(const_cast<ZL8_LIB_CMD_PARAM_T*>(p), 1)->flags == ZL8_DIR_READ;
  }
  return false;
}

}  // namespace

bool zlKeptLunsAnswer(U32 ctrlId, U16 pid, U32 allocation, U8* reply, ZL8_RSP_STATUS_T* rsp) {
  std::lock_guard<std::mutex> lock(keptMutex());
  auto it = kept().find(Key(ctrlId, pid, allocation));
  if (it == kept().end()) return false;
  memcpy(reply, it->second.reply.data(), allocation);
  if (rsp) *rsp = it->second.rsp;
  return true;
}

void zlKeptLunsKeep(U32 ctrlId, U16 pid, U32 allocation, const U8* reply, const ZL8_RSP_STATUS_T* rsp) {
  std::lock_guard<std::mutex> lock(keptMutex());
  KeptAnswer& a = kept()[Key(ctrlId, pid, allocation)];
  a.reply.assign(reply, reply + allocation);
  if (rsp)
    a.rsp = *rsp;
  else
    memset(&a.rsp, 0, sizeof a.rsp);
}

void zlKeptLunsDropAll() {
  std::lock_guard<std::mutex> lock(keptMutex());
  kept().clear();
}

void zlKeptLunsOnCommand(const ZL8_LIB_CMD_PARAM_T* plcp) {
  if (onlyReads(plcp)) return;
  std::lock_guard<std::mutex> lock(keptMutex());
  for (auto it = kept().begin(); it != kept().end();) {
    if (std::get<0>(it->first) == plcp->ctrlId)
      it = kept().erase(it);
    else
      ++it;
  }
}
