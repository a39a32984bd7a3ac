// Management interface of the controller driver: the signature constants the
// library and the driver share, the callback numbers and the payload record
// of each callback (little-endian, packed), and the driver statuses.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Signature of the driver's management interface, instance N:
//   version DRV_MGMT_VERSION(N), name DRV_MGMT_BASE_NAME followed by N ("%s%d"),
//   vendor DRV_MGMT_VENDOR, DRV_MGMT_NUM_CALLBACKS rows.
#define DRV_MGMT_BASE_NAME "qvraid_mgmt"
#define DRV_MGMT_VENDOR "Quorvex"
#define DRV_MGMT_VERSION(n) (0xFB000000u | (((uint32_t)(n) & 0xFFu) << 16))
#define DRV_MGMT_NUM_CALLBACKS 15
#define DRV_MGMT_MAX_INSTANCES 1024

// Callback numbers (all kernel rows except DRV_CB_EVENT_NOTICE, a user row).
enum DRV_CALLBACK_ID {
  DRV_CB_ADAPTER_INFO = 0x10,    // DRV_ADAPTER_INFO, 172 bytes
  DRV_CB_PCI_CONFIG = 0x11,      // DRV_PCI_CONFIG, 260 bytes
  DRV_CB_RESERVED_12 = 0x12,     // 16 bytes, declared, never invoked
  DRV_CB_MPT_COMMAND = 0x13,     // DRV_MPT_COMMAND, 32 bytes
  DRV_CB_RESET = 0x14,           // DRV_RESET, 8 bytes
  DRV_CB_LOG_DATA_ENABLE = 0x15, // DRV_LOG_DATA_ENABLE, 8 bytes
  DRV_CB_LOG_DATA = 0x16,        // DRV_LOG_DATA, 16 bytes
  DRV_CB_CHANGE_COUNT = 0x17,    // DRV_CHANGE_COUNT, 8 bytes
  DRV_CB_TARGET_INFO = 0x18,     // DRV_TARGET_INFO, 20 bytes
  DRV_CB_PEL_ENABLE = 0x19,      // DRV_PEL_ENABLE, 8 bytes
  DRV_CB_EVENT_NOTICE = 0x1A,    // user callback, driver to library, no parameter
  DRV_CB_HDB_QUERY = 0x1B,       // DRV_HDB_QUERY, 20 bytes
  DRV_CB_HDB_REPOST = 0x1C,      // DRV_HDB_REPOST, 8 bytes
  DRV_CB_HDB_UPLOAD = 0x1D,      // DRV_HDB_UPLOAD, 24 bytes
  DRV_CB_HDB_REFRESH = 0x1E,     // DRV_HDB_REFRESH, 8 bytes
};
#define DRV_CB_FIRST 0x10
#define DRV_CB_LAST 0x1E

// Driver statuses (ret_val / status fields).
#define DRV_STATUS_SUCCESS 0x00000000u
#define DRV_STATUS_BUSY 0x0BAD0004u          // retried by the busy reads
#define DRV_STATUS_BUSY_RETRY 0x0BAD0039u    // retried by the busy reads
#define DRV_STATUS_ADAPTER_CHECK 0x0BAD000Fu // library re-reads the adapter state
#define DRV_STATUS_IOC_STATE 0x0BAD011Fu     // library re-reads the adapter state
#define DRV_STATUS_NOT_FILLED 0xFFFFFFFFu    // preset; the driver did not answer
#define DRV_STATUS_INVALID 0x0BAD0003u       // malformed payload (driver's own choice)

// adp_state of DRV_ADAPTER_INFO.
enum DRV_ADAPTER_STATE {
  DRV_ADP_STATE_OPERATIONAL = 0,
  DRV_ADP_STATE_READY = 1,
  DRV_ADP_STATE_FAULT = 2,
  DRV_ADP_STATE_RESET = 3,
  DRV_ADP_STATE_UNRECOVERABLE = 4,
};

#pragma pack(push, 1)

// 0x10: adapter information (172 bytes).
typedef struct DRV_ADAPTER_INFO {
  uint32_t adapter_type;        // @0, low byte used
  uint32_t reserved0;           // @4
  uint32_t pci_device_id;       // @8
  uint32_t pci_device_hw_rev;   // @12
  uint32_t pci_subsystem_id;    // @16
  uint32_t pci_subsystem_vendor_id; // @20
  uint8_t pci_dev_func;         // @24 bits 0-4 device, bits 5-7 function
  uint8_t pci_bus;              // @25
  uint8_t reserved1[2];         // @26
  uint32_t pci_segment_id;      // @28
  uint32_t ioctl_version;       // @32
  uint8_t adp_state;            // @36 DRV_ADAPTER_STATE
  uint8_t reserved2[15];        // @37
  char driver_signature[12];    // @52
  char os_name[16];             // @64
  char os_version[12];          // @80
  char driver_name[20];         // @92
  char driver_version[32];      // @112
  char driver_release_date[20]; // @144
  uint8_t reserved3[4];         // @164
  uint32_t ret_val;             // @168
} DRV_ADAPTER_INFO;

// 0x11: PCI configuration space (260 bytes).
typedef struct DRV_PCI_CONFIG {
  uint8_t config_space[256];    // @0
  uint32_t status;              // @256
} DRV_PCI_CONFIG;

// Buffer types of a DRV_BUF_ENTRY.
enum DRV_BUF_TYPE {
  DRV_BUF_EMPTY = 0,
  DRV_BUF_FW_FRAME = 1,       // firmware command frame (80 bytes)
  DRV_BUF_FW_RESPONSE = 2,    // firmware response frame (24 + 4 n bytes)
  DRV_BUF_DATA_IN = 3,        // controller to host
  DRV_BUF_DATA_OUT = 4,       // host to controller
  DRV_BUF_MPI_REPLY = 5,      // byte 0 reply type, reply from byte 4
  DRV_BUF_ERROR_RESPONSE = 6, // sense data / NVMe error response (256 bytes)
};

// MPI reply types at byte 0 of a DRV_BUF_MPI_REPLY buffer.
#define DRV_REPLY_STATUS_DESCRIPTOR 1 // {U16 IOCStatus, U16 pad, U32 IOCLogInfo, ...} at byte 4
#define DRV_REPLY_FULL_FRAME 2        // a full MPI reply frame at byte 4
#define DRV_REPLY_HEADER_SIZE 4

// One buffer of an MPI request (20 bytes); bytes 0-15 mirror the library's
// 16-byte entry and may be updated by the driver.
typedef struct DRV_BUF_ENTRY {
  uint8_t buf_type;             // @0 DRV_BUF_TYPE
  uint8_t reserved0[3];         // @1
  uint32_t length;              // @4 bytes
  uint64_t address;             // @8
  uint8_t reserved1[4];         // @16
} DRV_BUF_ENTRY;

// The buffer list of an MPI request (8 + 20 n bytes).
typedef struct DRV_BUF_ENTRY_LIST {
  uint8_t num_entries;          // @0 n
  uint8_t reserved[7];          // @1
  DRV_BUF_ENTRY entries[1];     // @8, n entries
} DRV_BUF_ENTRY_LIST;
#define DRV_BUF_ENTRY_LIST_SIZE(n) (8u + 20u * (uint32_t)(n))

// 0x13: MPI request with buffers (32 bytes).
typedef struct DRV_MPT_COMMAND {
  uint8_t instance;             // @0 driver instance number
  uint8_t reserved0;            // @1
  uint16_t timeout;             // @2 seconds
  uint16_t reserved1;           // @4
  uint16_t msg_length;          // @6 MPI request length in 32-bit words
  uint64_t mpi_msg_buf;         // @8 address of the MPI request
  uint64_t buf_entry_list;      // @16 address of the DRV_BUF_ENTRY_LIST
  uint32_t buf_entry_list_size; // @24 bytes
  uint32_t status;              // @28 preset 0xFFFFFFFF
} DRV_MPT_COMMAND;

// 0x14: controller reset (8 bytes).
typedef struct DRV_RESET {
  uint32_t reset_type;          // @0 1 = diagnostic reset
  uint32_t ret_val;             // @4
} DRV_RESET;

// 0x15: enable event log data (8 bytes).
typedef struct DRV_LOG_DATA_ENABLE {
  uint16_t reserved;            // @0
  uint16_t log_data_entry_count; // @2 answer
  uint32_t ret_val;             // @4
} DRV_LOG_DATA_ENABLE;
#define DRV_LOG_DATA_ENTRY_SIZE 108

// 0x16: read event log data (16 bytes).
typedef struct DRV_LOG_DATA {
  uint32_t log_data_buf_size;   // @0 entries x 108
  uint32_t ret_val;             // @4
  uint64_t log_data_buf;        // @8 address of the caller's buffer
} DRV_LOG_DATA;

// 0x17: IOC change count (8 bytes).
typedef struct DRV_CHANGE_COUNT {
  uint16_t change_count;        // @0 answer
  uint16_t reserved;            // @2
  uint32_t ret_val;             // @4
} DRV_CHANGE_COUNT;

// 0x18: target list (20 bytes).
typedef struct DRV_TARGET_INFO {
  uint16_t num_targets;         // @0 answer; preset 0xFFFF
  uint16_t reserved0;           // @2 preset 0xFFFF
  uint32_t buf_length;          // @4 bytes
  uint64_t buf;                 // @8 address of DRV_TARGET_ENTRY records
  uint32_t status;              // @16 preset 0xFFFFFFFF
} DRV_TARGET_INFO;

// One entry of the target list (12 bytes).
typedef struct DRV_TARGET_ENTRY {
  uint16_t dev_handle;          // @0
  uint16_t persistent_id;       // @2
  uint32_t target_id;           // @4
  uint8_t bus;                  // @8 DRV_TARGET_BUS_DEVICES or DRV_TARGET_BUS_VOLUMES
  uint8_t reserved[3];          // @9
} DRV_TARGET_ENTRY;
// Buses of the target list: drives and SES devices; virtual drives, whose
// persistent id is the virtual drive's target id.
#define DRV_TARGET_BUS_DEVICES 0
#define DRV_TARGET_BUS_VOLUMES 1

// 0x19: persistent event log notification (8 bytes).
typedef struct DRV_PEL_ENABLE {
  uint16_t event_locale;        // @0 locale mask
  uint8_t event_class;          // @2
  uint8_t reserved;             // @3
  uint32_t ret_val;             // @4
} DRV_PEL_ENABLE;

// One host diagnostic buffer (24 bytes).
typedef struct DRV_HDB_ENTRY {
  uint8_t hdb_type;             // @0
  uint8_t hdb_status;           // @1 1 not allocated, 2 posted, 3 posted-paused, 4 released
  uint8_t trigger_type;         // @2
  uint8_t reserved0;            // @3
  uint16_t buffer_size;         // @4
  uint8_t reserved1[2];         // @6
  uint8_t trigger_data[16];     // @8
} DRV_HDB_ENTRY;

// 0x1B: host diagnostic buffer query (20 bytes).
typedef struct DRV_HDB_QUERY {
  uint8_t num_types;            // @0 sent 2; answer: the count
  uint8_t element_trigger_format; // @1 answer
  uint8_t reserved[2];          // @2
  uint32_t buf_length;          // @4 48
  uint64_t buf;                 // @8 address of DRV_HDB_ENTRY records
  uint32_t ret_val;             // @16
} DRV_HDB_QUERY;

// 0x1C: host diagnostic buffer repost (8 bytes).
typedef struct DRV_HDB_REPOST {
  uint8_t buffer_type;          // @0
  uint8_t reserved[3];          // @1
  uint32_t ret_val;             // @4
} DRV_HDB_REPOST;

// 0x1E: reload the diagnostic triggers from a region (8 bytes).
typedef struct DRV_HDB_REFRESH {
  uint8_t region;               // @0 1 current, 2 default, 3 NVSRAM
  uint8_t reserved[3];          // @1
  uint32_t ret_val;             // @4
} DRV_HDB_REFRESH;

// 0x1D: host diagnostic buffer upload (24 bytes).
typedef struct DRV_HDB_UPLOAD {
  uint8_t buffer_type;          // @0
  uint8_t reserved[3];          // @1
  uint32_t start_offset;        // @4
  uint32_t length;              // @8
  uint64_t destination;         // @12 unaligned
  uint32_t ret_val;             // @20
} DRV_HDB_UPLOAD;

#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(DRV_ADAPTER_INFO) == 172, "DRV_ADAPTER_INFO size");
static_assert(sizeof(DRV_HDB_REPOST) == 8, "DRV_HDB_REPOST size");
static_assert(sizeof(DRV_HDB_REFRESH) == 8, "DRV_HDB_REFRESH size");
static_assert(offsetof(DRV_HDB_REFRESH, ret_val) == 4, "DRV_HDB_REFRESH ret_val offset");
static_assert(offsetof(DRV_ADAPTER_INFO, adp_state) == 36, "adp_state offset");
static_assert(offsetof(DRV_ADAPTER_INFO, driver_signature) == 52, "signature offset");
static_assert(offsetof(DRV_ADAPTER_INFO, driver_version) == 112, "driver_version offset");
static_assert(offsetof(DRV_ADAPTER_INFO, driver_release_date) == 144, "release date offset");
static_assert(offsetof(DRV_ADAPTER_INFO, ret_val) == 168, "ret_val offset");
static_assert(sizeof(DRV_PCI_CONFIG) == 260, "DRV_PCI_CONFIG size");
static_assert(sizeof(DRV_BUF_ENTRY) == 20, "DRV_BUF_ENTRY size");
static_assert(offsetof(DRV_BUF_ENTRY_LIST, entries) == 8, "DRV_BUF_ENTRY_LIST entries offset");
static_assert(sizeof(DRV_MPT_COMMAND) == 32, "DRV_MPT_COMMAND size");
static_assert(offsetof(DRV_MPT_COMMAND, status) == 28, "DRV_MPT_COMMAND status offset");
static_assert(sizeof(DRV_RESET) == 8, "DRV_RESET size");
static_assert(sizeof(DRV_LOG_DATA_ENABLE) == 8, "DRV_LOG_DATA_ENABLE size");
static_assert(sizeof(DRV_LOG_DATA) == 16, "DRV_LOG_DATA size");
static_assert(sizeof(DRV_CHANGE_COUNT) == 8, "DRV_CHANGE_COUNT size");
static_assert(sizeof(DRV_TARGET_INFO) == 20, "DRV_TARGET_INFO size");
static_assert(offsetof(DRV_TARGET_INFO, status) == 16, "DRV_TARGET_INFO status offset");
static_assert(sizeof(DRV_TARGET_ENTRY) == 12, "DRV_TARGET_ENTRY size");
static_assert(sizeof(DRV_PEL_ENABLE) == 8, "DRV_PEL_ENABLE size");
static_assert(sizeof(DRV_HDB_ENTRY) == 24, "DRV_HDB_ENTRY size");
static_assert(sizeof(DRV_HDB_QUERY) == 20, "DRV_HDB_QUERY size");
static_assert(sizeof(DRV_HDB_REPOST) == 8, "DRV_HDB_REPOST size");
static_assert(sizeof(DRV_HDB_UPLOAD) == 24, "DRV_HDB_UPLOAD size");
static_assert(offsetof(DRV_HDB_UPLOAD, ret_val) == 20, "DRV_HDB_UPLOAD ret_val offset");
#endif

// Payload size of each callback, 0 for the user row; index id - DRV_CB_FIRST.
#define DRV_CB_PAYLOAD_SIZES {172, 260, 16, 32, 8, 8, 16, 8, 20, 8, 0, 20, 8, 24, 8}

#ifdef __cplusplus
}
#endif
