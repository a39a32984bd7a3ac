// The library command packet: the one structure the adapter hands to the
// controller-access library, with its response status, data-buffer
// descriptors, the direct-command frame and mailbox, and the command types
// and codes. Packed, little-endian; offsets are part of the library interface.
#pragma once

#include "wire/ZrCommon.h"
#include "wire/ZrStatus.h"

// The library's record headers have the firmware's layout.
typedef ZR8_API_HEADER ZL8_API_HEADER;
typedef ZR8_ARRAY_HEADER ZL8_ARRAY_HEADER_T;

enum ZL8_API_HEADER_TYPE : U8 {
  ZL8_API_HEADER_TYPE_UNKNOWN = 0,
  ZL8_API_HEADER_TYPE_REGULAR = 1,
  ZL8_API_HEADER_TYPE_ARRAY = 2,
};

enum ZL8_API_BUFFER_STATUS : U8 {
  ZL8_API_BUFFER_STATUS_UNDEFINED = 0,
  ZL8_API_BUFFER_STATUS_ERROR = 1,
  ZL8_API_BUFFER_STATUS_SKIPPED = 2,
  ZL8_API_BUFFER_STATUS_SUCCESS = 7,
};

// Direction of a data buffer (descriptor flags).
enum ZL8_DIR : U32 {
  ZL8_DIR_NONE = 0,
  ZL8_DIR_WRITE = 1,  // tool to controller
  ZL8_DIR_READ = 2,   // controller to tool
  ZL8_DIR_RDWR = 3,
};

// Which member of the response's extStatus is valid.
enum ZL8_STAT_EXT : U32 {
  ZL8_STAT_EXT_IGNORE = 0,
  ZL8_STAT_EXT_NO_TASK_STATUS = 1,
  ZL8_STAT_EXT_CONFIG_PAGE_INFO = 2,
  ZL8_STAT_EXT_DCMD = 3,
  ZL8_STAT_EXT_SCSI = 4,
  ZL8_STAT_EXT_NVME = 5,
  ZL8_STAT_EXT_PEL = 6,
  ZL8_STAT_EXT_CI_DOWNLOAD = 7,
  ZL8_STAT_EXT_IPAL = 8,
};

typedef U32 ZL8_COM_STATUS;

// Command types (cmdType) and codes (cmd = type * 0x100 + number).
enum ZL8_CMD_TYPE : U8 {
  ZL8_LIB_CMD_TYPE = 0,
  ZL8_CTRL_CMD_TYPE = 1,
  ZL8_PASSTHRU_CMD_TYPE = 2,
  ZL8_EVENT_CMD_TYPE = 3,
};

enum ZL8_LIB_CMD : U16 {
  ZL8_INIT_LIB = 0x000,
  ZL8_REGISTER_AEN = 0x001,
  ZL8_UNREGISTER_AEN = 0x002,
  ZL8_GET_CTRL_LIST = 0x003,
  ZL8_GET_LIB_PARAMETERS = 0x004,
  ZL8_SET_LIB_PARAMETERS = 0x005,
  ZL8_EXIT_LIB = 0x006,
  ZL8_OOB_PARAMS_GET = 0x007,
  ZL8_OOB_PARAMS_SET = 0x008,
  ZL8_SET_DEBUG_LOG_MODE = 0x009,
  ZL8_SET_UEFI_BSD_DRIVER_INFO = 0x00A,
};

enum ZL8_CTRL_CMD : U16 {
  ZL8_DOWNLOAD_COMPONENT_IMAGE = 0x100,
  ZL8_GET_TOPOLOGY_INFO = 0x101,
  ZL8_GET_PCI_INFO = 0x102,
  ZL8_OS_DEVICE_NAME = 0x103,
  ZL8_GET_BOOT_DEVICE_INFO = 0x104,
  ZL8_UPLOAD_CTRL_FLASH_IMAGES = 0x105,
  ZL8_CLEAR_CTRL_FLASH = 0x106,
  ZL8_RESET_ADAPTER = 0x107,
  ZL8_GET_ADAPTER_STAT_LIST = 0x108,
  ZL8_FLASH_DRIVER_LIBRARY_VERSION_GET = 0x109,
  ZL8_RTTRACE_ALL = 0x10A,
  ZL8_READ_COMPONENT_IMAGE_DETAILS = 0x10B,
  ZL8_LOG_MSG_TO_DIAG_BUFFER = 0x10C,
  ZL8_GET_IOC_CHANGE_COUNT = 0x10D,
  ZL8_REFRESH_CTRL_CACHE = 0x10E,
  ZL8_REGISTER_HOST_DIAGNOSTIC_BUFFER = 0x10F,
  ZL8_QUERY_HOST_DIAGNOSTIC_BUFFER = 0x110,
  ZL8_REFRESH_HOST_DIAGNOSTIC_BUFFER = 0x111,
  ZL8_UPLOAD_HOST_DIAGNOSTIC_BUFFER = 0x112,
  ZL8_MANAGE_HOST_DIAGNOSTIC_BUFFER = 0x113,
};

enum ZL8_PASSTHRU_CMD : U16 {
  ZL8_SCSI_PASSTHRU = 0x200,
  ZL8_SMP_PASSTHRU = 0x201,
  ZL8_DCMD_PASSTHRU = 0x202,
  ZL8_NVME_ENCAP_PASSTHRU = 0x203,
  ZL8_MPI_CONFIG_PAGE_PASSTHRU = 0x204,
  ZL8_MPI_MSG_PASSTHRU = 0x205,
  ZL8_IPAL_PASSTHRU = 0x206,
};

// cmdParam0 byte 0 of a SCSI pass-through: the persistent id is a virtual
// drive's target id (a drive and a virtual drive may share a number).
constexpr U8 ZL8_SCSI_PT_TO_VOLUME = 1;
// cmdParam0 byte 2 of the boot device information: the kind of device the
// persistent id names (0: told from the firmware's lists).
constexpr U8 ZL8_BOOT_DEVICE_DRIVE = 1;
constexpr U8 ZL8_BOOT_DEVICE_VOLUME = 2;

enum ZL8_EVENT_CMD : U16 {
  ZL8_EVENT_GET_SEQNUM = 0x300,
  ZL8_EVENT_GET_COUNT = 0x301,
  ZL8_EVENT_GET_LOG = 0x302,
  ZL8_EVENT_GET_PRINT_STRINGS = 0x303,
  ZL8_EVENT_CLEAR = 0x304,
  ZL8_BOOT_EVENT_ACKNOWLEDGE = 0x305,
  ZL8_EVENT_REFRESH_PRINT_STRINGS = 0x306,
};

// Command type of a command code: its high byte.
constexpr U8 zlCmdTypeOf(U16 cmd) { return static_cast<U8>(cmd >> 8); }

// Firmware opcodes are 0xGGCCSS00: object group, command, sub-command.
enum ZR8_OPCODE_GROUP : U8 {
  ZR8_OPCODE_GROUP_QUERY = 0x00,
  ZR8_OPCODE_GROUP_CTRL = 0x01,
  ZR8_OPCODE_GROUP_PD = 0x02,
  ZR8_OPCODE_GROUP_LD = 0x03,
  ZR8_OPCODE_GROUP_CONFIG = 0x04,
  ZR8_OPCODE_GROUP_ENCL = 0x05,
  ZR8_OPCODE_GROUP_CTRL_FUNC = 0x06,
  ZR8_OPCODE_GROUP_ENERGY_PACK = 0x07,
  ZR8_OPCODE_GROUP_SAS_PHY = 0x08,
  ZR8_OPCODE_GROUP_PCIE_LANE = 0x09,
  ZR8_OPCODE_GROUP_DPM = 0x0B,
};
constexpr U32 zrOpcode(U8 group, U8 command, U8 sub, U8 low = 0) {
  return (static_cast<U32>(group) << 24) | (static_cast<U32>(command) << 16) | (static_cast<U32>(sub) << 8) | low;
}
constexpr U8 zrOpcodeGroup(U32 op) { return static_cast<U8>(op >> 24); }
constexpr U8 zrOpcodeCommand(U32 op) { return static_cast<U8>(op >> 16); }
constexpr U8 zrOpcodeSub(U32 op) { return static_cast<U8>(op >> 8); }
static_assert(zrOpcode(0x01, 0x02, 0x01) == 0x01020100u, "opcode layout");

#pragma pack(push, 1)

// 8-byte command parameter.
union CMD_PARAM_0 {
  U8 cmdParam_1b[8];
  U16 cmdParam_2b[4];
  U32 cmdParam_4b[2];
  U64 cmdParam_8b;
};
ZR_CHECK_SIZE(CMD_PARAM_0, 8);

// Data-buffer descriptor.
struct ZL8_DATA_BUF_T {
  union {
    U64 address;  // 0: buffer address in the tool's memory; 0 when empty
    struct {
      U32 addrLow;   // 0
      U32 addrHigh;  // 4
    };
  };
  U32 length;        // 8: bytes; 0 when empty
  U32 flags;         // 12: ZL8_DIR
  U8 reserved0[8];   // 16
};
ZR_CHECK_SIZE(ZL8_DATA_BUF_T, 24);
ZR_CHECK_OFFSET(ZL8_DATA_BUF_T, address, 0);
ZR_CHECK_OFFSET(ZL8_DATA_BUF_T, addrHigh, 4);
ZR_CHECK_OFFSET(ZL8_DATA_BUF_T, length, 8);
ZR_CHECK_OFFSET(ZL8_DATA_BUF_T, flags, 12);
ZR_CHECK_OFFSET(ZL8_DATA_BUF_T, reserved0, 16);

// The pass-through callers' descriptor: the same layout.
typedef ZL8_DATA_BUF_T CLI_PT_DATA_BUF_T;

struct ZL8_CONFIG_PAGE_INFO {
  ZL8_API_HEADER header;  // 0
  U8 pageVersion;         // 8
  U8 pageNumber;          // 9
  U8 pageType;            // 10
  U8 action;              // 11
  U32 pageAddress;        // 12
  U16 pageLength;         // 16
  U8 pad[6];              // 18
};
ZR_CHECK_SIZE(ZL8_CONFIG_PAGE_INFO, 24);
ZR_CHECK_OFFSET(ZL8_CONFIG_PAGE_INFO, pageVersion, 8);
ZR_CHECK_OFFSET(ZL8_CONFIG_PAGE_INFO, action, 11);
ZR_CHECK_OFFSET(ZL8_CONFIG_PAGE_INFO, pageAddress, 12);
ZR_CHECK_OFFSET(ZL8_CONFIG_PAGE_INFO, pageLength, 16);
ZR_CHECK_OFFSET(ZL8_CONFIG_PAGE_INFO, pad, 18);

// Answer of a firmware direct command.
struct ZL8_DCMD_STAT {
  U32 fwExtStatus[2];  // 0: low 16 bits of [0] the extended status, byte 2 a reason
  U16 fwStatus;        // 8: ZR8_DCMD_STAT
  U8 _pad10[2];        // 10
  U16 extStatus() const { return static_cast<U16>(fwExtStatus[0] & 0xFFFFu); }
  U8 reasonCode() const { return static_cast<U8>((fwExtStatus[0] >> 16) & 0xFFu); }
};
ZR_CHECK_SIZE(ZL8_DCMD_STAT, 12);
ZR_CHECK_OFFSET(ZL8_DCMD_STAT, fwStatus, 8);

struct ZL8_SCSI_STAT {
  U8 cdb[32];           // 0
  U16 scsiState;        // 32
  U16 scsiStatus;       // 34
  U32 senseDataLength;  // 36
  U8 senseData[256];    // 40
};
ZR_CHECK_SIZE(ZL8_SCSI_STAT, 296);
ZR_CHECK_OFFSET(ZL8_SCSI_STAT, scsiState, 32);
ZR_CHECK_OFFSET(ZL8_SCSI_STAT, scsiStatus, 34);
ZR_CHECK_OFFSET(ZL8_SCSI_STAT, senseDataLength, 36);
ZR_CHECK_OFFSET(ZL8_SCSI_STAT, senseData, 40);

struct ZL8_NVME_STAT {
  U8 encapsulatedNVMeCmd[128];  // 0
  U16 errorResponseCount;       // 128
  U8 errorResponseData[32];     // 130
};
ZR_CHECK_SIZE(ZL8_NVME_STAT, 162);
ZR_CHECK_OFFSET(ZL8_NVME_STAT, errorResponseCount, 128);
ZR_CHECK_OFFSET(ZL8_NVME_STAT, errorResponseData, 130);

struct ZL8_PEL_STAT {
  U16 PELogStatus;  // 0
};
ZR_CHECK_SIZE(ZL8_PEL_STAT, 2);

struct ZL8_CI_DOWNLOAD_STAT {
  struct flags_t {
    U8 raw;  // 0
    U8 compatible() const { return zrBits<U8>(raw, 0, 1); }
    void setCompatible(U8 v) { raw = zrSetBits(raw, 0, 1, v); }
    U8 activationStatus() const { return zrBits<U8>(raw, 1, 3); }
    void setActivationStatus(U8 v) { raw = zrSetBits(raw, 1, 3, v); }
    U8 KeyUpdatePending() const { return zrBits<U8>(raw, 4, 1); }
    void setKeyUpdatePending(U8 v) { raw = zrSetBits(raw, 4, 1, v); }
    U8 OfflineActivationRequired() const { return zrBits<U8>(raw, 5, 1); }
    void setOfflineActivationRequired(U8 v) { raw = zrSetBits(raw, 5, 1, v); }
    U8 downloadInProgress() const { return zrBits<U8>(raw, 7, 1); }
    void setDownloadInProgress(U8 v) { raw = zrSetBits(raw, 7, 1, v); }
  } flags;             // 0
  U8 cacheDirty;       // 1
  U8 pendingCount;     // 2
  U8 reserved[5];      // 3
};
ZR_CHECK_SIZE(ZL8_CI_DOWNLOAD_STAT, 8);
ZR_CHECK_OFFSET(ZL8_CI_DOWNLOAD_STAT, cacheDirty, 1);
ZR_CHECK_OFFSET(ZL8_CI_DOWNLOAD_STAT, pendingCount, 2);
ZR_CHECK_OFFSET(ZL8_CI_DOWNLOAD_STAT, reserved, 3);

struct ZL8_IPAL_STAT {
  ZL8_DCMD_STAT dcmdStat;  // 0
  U32 ipalStatus;          // 12
  U32 ipalExtStatus[2];    // 16
};
ZR_CHECK_SIZE(ZL8_IPAL_STAT, 24);
ZR_CHECK_OFFSET(ZL8_IPAL_STAT, ipalStatus, 12);
ZR_CHECK_OFFSET(ZL8_IPAL_STAT, ipalExtStatus, 16);

// Status of one data buffer after a command.
struct ZL8_DATA_BUFFER_STATUS {
  U32 bufferLength;  // 0: bytes transferred
  struct info_t {
    U16 raw;  // 0
    U16 status() const { return zrBits<U16>(raw, 0, 3); }  // ZL8_API_BUFFER_STATUS
    void setStatus(U16 v) { raw = zrSetBits(raw, 0, 3, v); }
    U16 reserved() const { return zrBits<U16>(raw, 3, 13); }
    void setReserved(U16 v) { raw = zrSetBits(raw, 3, 13, v); }
  } info;            // 4
  U8 _pad6[2];       // 6
};
ZR_CHECK_SIZE(ZL8_DATA_BUFFER_STATUS, 8);
ZR_CHECK_OFFSET(ZL8_DATA_BUFFER_STATUS, info, 4);

// Buffer statuses that fit in the response's 256-byte status area.
constexpr U32 ZL8_MAX_DATA_BUFFER_STATUS = 31;

// Response status, written by the library.
struct ZL8_RSP_STATUS_T {
  U32 ZLStatus;   // 0: library status, 0 for success
  U32 comStatus;  // 4: ZL8_COM_STATUS
  U32 ZLExtStat;  // 8: ZL8_STAT_EXT, which extStatus member is valid
  U32 pad;        // 12
  union {
    struct fwStatus_t {
      U8 mpiFunction;  // 16
      U8 reserved;     // 17
      U16 IOCStatus;   // 18
      U32 IOCLoginfo;  // 20
      union {
        ZL8_CONFIG_PAGE_INFO configPageInfo;
        ZL8_DCMD_STAT dcmdStat;
        ZL8_SCSI_STAT scsiStat;
        ZL8_NVME_STAT nvmeStat;
        ZL8_PEL_STAT pelStat;
        ZL8_CI_DOWNLOAD_STAT cImageDownload;
        ZL8_IPAL_STAT ipalStat;
        U8 reserved[512];
      } extStatus;     // 24
    } fwStatus;
    U8 reserved[1024];
  } status;  // 16
  union {
    struct {
      U32 numberOfElements;                                      // 1040
      ZL8_DATA_BUFFER_STATUS bufferStatus[ZL8_MAX_DATA_BUFFER_STATUS];  // 1044
    } dataBufStat;
    U8 reserved[256];
  } dataBufStatus;    // 1040
  U8 reserved1[32];  // 1296
};
ZR_CHECK_SIZE(ZL8_RSP_STATUS_T, 1328);
ZR_CHECK_OFFSET(ZL8_RSP_STATUS_T, comStatus, 4);
ZR_CHECK_OFFSET(ZL8_RSP_STATUS_T, ZLExtStat, 8);
ZR_CHECK_OFFSET(ZL8_RSP_STATUS_T, status, 16);
ZR_CHECK_OFFSET(ZL8_RSP_STATUS_T, status.fwStatus.IOCStatus, 18);
ZR_CHECK_OFFSET(ZL8_RSP_STATUS_T, status.fwStatus.IOCLoginfo, 20);
ZR_CHECK_OFFSET(ZL8_RSP_STATUS_T, status.fwStatus.extStatus, 24);
ZR_CHECK_OFFSET(ZL8_RSP_STATUS_T, status.fwStatus.extStatus.dcmdStat.fwStatus, 32);
ZR_CHECK_OFFSET(ZL8_RSP_STATUS_T, dataBufStatus, 1040);
ZR_CHECK_OFFSET(ZL8_RSP_STATUS_T, dataBufStatus.dataBufStat.bufferStatus, 1044);
ZR_CHECK_OFFSET(ZL8_RSP_STATUS_T, reserved1, 1296);

// Direct-command mailbox.
union DCMD_MBOX {
  U8 b[32];
  U16 s[16];
  U32 w[8];
};
ZR_CHECK_SIZE(DCMD_MBOX, 32);

// Direct-command frame, buffer 0 of every firmware command.
struct ZL8_DCMD_PASSTHRU_T {
  ZL8_API_HEADER header;  // 0: type 1, availableSizeInBytes 112
  U32 opCode;             // 8: 0xGGCCSS00
  U16 timeout;            // 12: seconds, 0 = the library's choice
  U16 pad;                // 14
  DCMD_MBOX mbox;         // 16
  U8 reserved[64];        // 48
};
ZR_CHECK_SIZE(ZL8_DCMD_PASSTHRU_T, 112);
ZR_CHECK_OFFSET(ZL8_DCMD_PASSTHRU_T, opCode, 8);
ZR_CHECK_OFFSET(ZL8_DCMD_PASSTHRU_T, timeout, 12);
ZR_CHECK_OFFSET(ZL8_DCMD_PASSTHRU_T, mbox, 16);
ZR_CHECK_OFFSET(ZL8_DCMD_PASSTHRU_T, reserved, 48);

// Library command packet, declared with one descriptor; a packet with n
// descriptors is zlCmdPacketSize(n) bytes long.
struct ZL8_LIB_CMD_PARAM_T {
  U32 ctrlId;              // 0: library controller id; ZL8_NO_CTRL_ID for none
  U32 numDataBufElements;  // 4: descriptors in databuf
  U16 cmd;                 // 8: command code
  U8 cmdType;              // 10: command type (high byte of cmd)
  U8 pad[5];               // 11
  U64 baseAddr;            // 16: 0, descriptor addresses are absolute
  CMD_PARAM_0 cmdParam0;   // 24
  U64 oemBufferAddress;    // 32
  U8 reserved0[120];       // 40
  ZL8_RSP_STATUS_T cmdRsp; // 160
  ZL8_DATA_BUF_T databuf[1];  // 1488: first of numDataBufElements
};
ZR_CHECK_SIZE(ZL8_LIB_CMD_PARAM_T, 1512);
ZR_CHECK_OFFSET(ZL8_LIB_CMD_PARAM_T, numDataBufElements, 4);
ZR_CHECK_OFFSET(ZL8_LIB_CMD_PARAM_T, cmd, 8);
ZR_CHECK_OFFSET(ZL8_LIB_CMD_PARAM_T, cmdType, 10);
ZR_CHECK_OFFSET(ZL8_LIB_CMD_PARAM_T, pad, 11);
ZR_CHECK_OFFSET(ZL8_LIB_CMD_PARAM_T, baseAddr, 16);
ZR_CHECK_OFFSET(ZL8_LIB_CMD_PARAM_T, cmdParam0, 24);
ZR_CHECK_OFFSET(ZL8_LIB_CMD_PARAM_T, oemBufferAddress, 32);
ZR_CHECK_OFFSET(ZL8_LIB_CMD_PARAM_T, reserved0, 40);
ZR_CHECK_OFFSET(ZL8_LIB_CMD_PARAM_T, cmdRsp, 160);
ZR_CHECK_OFFSET(ZL8_LIB_CMD_PARAM_T, databuf, 1488);
// Fixed packet offsets of the firmware's and the SCSI device's answers.
ZR_CHECK_OFFSET(ZL8_LIB_CMD_PARAM_T, cmdRsp.status.fwStatus.extStatus.dcmdStat.fwExtStatus, 184);
ZR_CHECK_OFFSET(ZL8_LIB_CMD_PARAM_T, cmdRsp.status.fwStatus.extStatus.dcmdStat.fwStatus, 192);
ZR_CHECK_OFFSET(ZL8_LIB_CMD_PARAM_T, cmdRsp.status.fwStatus.extStatus.scsiStat.scsiState, 216);
ZR_CHECK_OFFSET(ZL8_LIB_CMD_PARAM_T, cmdRsp.status.fwStatus.extStatus.scsiStat.scsiStatus, 218);
ZR_CHECK_OFFSET(ZL8_LIB_CMD_PARAM_T, cmdRsp.status.fwStatus.extStatus.scsiStat.senseDataLength, 220);
ZR_CHECK_OFFSET(ZL8_LIB_CMD_PARAM_T, cmdRsp.status.fwStatus.extStatus.scsiStat.senseData, 224);

#pragma pack(pop)

constexpr U32 ZL8_NO_CTRL_ID = 0xFFFFFFFFu;
constexpr size_t ZL8_CMD_PACKET_FIXED_BYTES = 1488;

// Bytes of a packet with n descriptors.
constexpr size_t zlCmdPacketSize(U32 n) { return ZL8_CMD_PACKET_FIXED_BYTES + sizeof(ZL8_DATA_BUF_T) * static_cast<size_t>(n); }
static_assert(zlCmdPacketSize(1) == sizeof(ZL8_LIB_CMD_PARAM_T), "packet size rule");

// Descriptor i of a packet allocated with zlCmdPacketSize(n) bytes, i < n.
inline ZL8_DATA_BUF_T* zlPacketDataBuf(ZL8_LIB_CMD_PARAM_T* p, U32 i) {
  return reinterpret_cast<ZL8_DATA_BUF_T*>(reinterpret_cast<U8*>(p) + ZL8_CMD_PACKET_FIXED_BYTES + sizeof(ZL8_DATA_BUF_T) * i);
}
inline const ZL8_DATA_BUF_T* zlPacketDataBuf(const ZL8_LIB_CMD_PARAM_T* p, U32 i) {
  return reinterpret_cast<const ZL8_DATA_BUF_T*>(reinterpret_cast<const U8*>(p) + ZL8_CMD_PACKET_FIXED_BYTES + sizeof(ZL8_DATA_BUF_T) * i);
}
