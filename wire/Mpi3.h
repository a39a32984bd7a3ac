// MPI 3.0 requests, replies and configuration pages as the controller-access
// library and the controller exchange them through the driver. One layout,
// shared by the library and the simulator; packed, little-endian. Offsets the
// library reads or writes are checked; the remaining fields are this
// project's own layout.
#pragma once

#include "wire/ZrTypes.h"

// MPI functions (byte 3 of every request).
enum MPI3_FUNCTION : U8 {
  // The underlying type is U8, so an enumerator converts straight into the one-byte Function field
  // of MPI3_REQUEST_HEADER. Going the other way, from a received byte to this enum, needs a cast,
  // and the byte may hold a value not listed here.
  MPI3_FUNCTION_IOC_FACTS = 0x01,
  MPI3_FUNCTION_CI_DOWNLOAD = 0x06,
  MPI3_FUNCTION_CI_UPLOAD = 0x07,
  MPI3_FUNCTION_IO_UNIT_CONTROL = 0x08,
  MPI3_FUNCTION_PERSISTENT_EVENT_LOG = 0x09,
  MPI3_FUNCTION_MGMT_PASSTHROUGH = 0x0A,
  MPI3_FUNCTION_CONFIG = 0x10,
  MPI3_FUNCTION_SCSI_IO = 0x20,
  MPI3_FUNCTION_SCSI_TASK_MGMT = 0x21,
  MPI3_FUNCTION_SMP_PASSTHROUGH = 0x22,
  MPI3_FUNCTION_NVME_ENCAPSULATED = 0x24,
  MPI3_FUNCTION_TOOLBOX = 0x80,
  MPI3_FUNCTION_DIAG_BUFFER_MANAGE = 0x82,
  MPI3_FUNCTION_DIAG_BUFFER_UPLOAD = 0x83,
};

// IOC statuses the library tests. Bit 15 only says a log info is present.
enum MPI3_IOCSTATUS : U16 {
  // Success is zero only after MPI3_IOCSTATUS_STATUS_MASK has been applied. A raw 0x8000 is a
  // success that also carries log info, and comparing it unmasked with this value would treat it
  // as an error.
  MPI3_IOCSTATUS_SUCCESS = 0x0000,
  MPI3_IOCSTATUS_INVALID_FUNCTION = 0x0001,
  MPI3_IOCSTATUS_INTERNAL_ERROR = 0x0004,
  MPI3_IOCSTATUS_CONFIG_INVALID_PAGE = 0x0022,  // also: no page after the handle given
  MPI3_IOCSTATUS_SCSI_DEVICE_NOT_THERE = 0x0043,
  // An underrun means that less data moved than the request asked for. The count that did move is
  // in TransferCount of MPI3_SCSI_IO_REPLY, so a caller that allows short answers should take its
  // length from there and not from DataLength.
  MPI3_IOCSTATUS_SCSI_DATA_UNDERRUN = 0x0045,
  MPI3_IOCSTATUS_LOG_INFO_AVAILABLE = 0x8000,
  // This is the complement of MPI3_IOCSTATUS_LOG_INFO_AVAILABLE within 16 bits. For example,
  // 0x8022 & 0x7FFF gives 0x0022, the invalid-page status, while the bit that was removed says
  // IOCLogInfo is worth reading.
  MPI3_IOCSTATUS_STATUS_MASK = 0x7FFF,
};

// Reply buffer handed to the driver: a 4-byte header whose byte 0 says what
// follows at byte 4.
enum MPI3_REPLY_TYPE : U8 {
  // The type must be tested before any status is read, because the two layouts keep the status in
  // different places. Counted from the start of the reply buffer, IOCStatus is at 4 + 0 = 4 in a
  // status descriptor and at 4 + 10 = 14 in a full frame; IOCLogInfo is at 8 or at 16.
  MPI3_REPLY_TYPE_NONE = 0,
  MPI3_REPLY_TYPE_STATUS_DESCRIPTOR = 1,  // MPI3_STATUS_REPLY_DESCRIPTOR
  MPI3_REPLY_TYPE_FULL_FRAME = 2,         // the function's reply frame
};

// Buffer types of the driver's buffer list.
enum MPI3_BUFFER_TYPE : U8 {
  // Zero is the empty type, so an entry of the buffer list that was only cleared counts as unused.
  // These values share numbers with other enums, for instance 1 is also MPI3_DCMD_FRAME_TYPE, but
  // they describe the list entry and not the bytes inside the buffer.
  MPI3_BUFFER_TYPE_EMPTY = 0,
  MPI3_BUFFER_TYPE_DCMD_FRAME = 1,
  MPI3_BUFFER_TYPE_DCMD_RESPONSE = 2,
  MPI3_BUFFER_TYPE_DATA_IN = 3,
  MPI3_BUFFER_TYPE_DATA_OUT = 4,
  MPI3_BUFFER_TYPE_MPI_REPLY = 5,
  MPI3_BUFFER_TYPE_ERR_RESPONSE = 6,
};

// Configuration page types, actions and address forms.
enum MPI3_CONFIG_PAGETYPE : U8 {
  // The value goes into PageType of MPI3_CONFIG_REQUEST and has its counterpart in PageType of the
  // page header. Zero is a real type, so a request whose type was left clear names an IO unit page
  // and does not fail as untyped. The numbers have gaps and cannot index a dense table.
  MPI3_CONFIG_PAGETYPE_IO_UNIT = 0x00,
  MPI3_CONFIG_PAGETYPE_MANUFACTURING = 0x01,
  MPI3_CONFIG_PAGETYPE_IOC = 0x02,
  MPI3_CONFIG_PAGETYPE_DRIVER = 0x03,
  MPI3_CONFIG_PAGETYPE_SECURITY = 0x04,
  MPI3_CONFIG_PAGETYPE_ENCLOSURE = 0x11,
  MPI3_CONFIG_PAGETYPE_DEVICE = 0x12,
  MPI3_CONFIG_PAGETYPE_SAS_IO_UNIT = 0x20,
  MPI3_CONFIG_PAGETYPE_SAS_EXPANDER = 0x21,
  MPI3_CONFIG_PAGETYPE_SAS_PHY = 0x23,
  MPI3_CONFIG_PAGETYPE_SAS_PORT = 0x24,
  MPI3_CONFIG_PAGETYPE_PCIE_IO_UNIT = 0x30,
  MPI3_CONFIG_PAGETYPE_PCIE_SWITCH = 0x31,
  MPI3_CONFIG_PAGETYPE_PCIE_LINK = 0x33,
  MPI3_CONFIG_PAGETYPE_OOB = 0xE0,
};
enum MPI3_CONFIG_ACTION : U8 {
  // Because this action is zero, a request with Action left clear asks for the header alone. The
  // header gives the page's version and its length in words, which a caller needs before it can
  // size the buffer for a page of variable length.
  MPI3_CONFIG_ACTION_PAGE_HEADER = 0,
  MPI3_CONFIG_ACTION_READ_CURRENT = 2,
  MPI3_CONFIG_ACTION_WRITE_CURRENT = 3,
  MPI3_CONFIG_ACTION_READ_PERSISTENT = 4,
};
// The form sits in bits 28 and up, and the low 16 bits hold the handle. The two forms use
// different bits, so they must not be combined in one address.
constexpr U32 MPI3_PAGEADDR_FORM_HANDLE = 0x20000000u;     // | handle: that object
constexpr U32 MPI3_PAGEADDR_FORM_PHY_PORT = 0x10000000u;   // | (phy or port << 16) | handle
// A walk starts with mpi3PageAddrHandle(0xFFFF), which is 0x2000FFFF, and then passes the handle
// found in each page to get the next one. It ends when the masked status is
// MPI3_IOCSTATUS_CONFIG_INVALID_PAGE, so that status is the normal end of a walk and not a
// failure.
constexpr U16 MPI3_PAGEADDR_FIRST_HANDLE = 0xFFFF;         // next-handle walks start here
// The U16 parameter keeps the handle out of the form bits. Handle 0x0012 gives 0x20000012.
constexpr U32 mpi3PageAddrHandle(U16 handle) { return MPI3_PAGEADDR_FORM_HANDLE | handle; }
// Phy 5 of handle 0x0009 gives 0x10050009. The phy is widened to U32 before the shift so that the
// whole expression stays unsigned, and as a byte it fills bits 16-23 at most, clear of the form.
constexpr U32 mpi3PageAddrPhy(U16 handle, U8 phy) {
  return MPI3_PAGEADDR_FORM_PHY_PORT | (static_cast<U32>(phy) << 16) | handle;
}

#pragma pack(push, 1)

// ---------------------------------------------------------------- common parts

// Four-part version: dev, unit, minor, major (major in the high byte).
union MPI3_VERSION_UNION {
  struct {
    U8 Dev;    // 0
    U8 Unit;   // 1
    U8 Minor;  // 2
    U8 Major;  // 3
  } Struct;
  U32 Word;
};
ZR_CHECK_SIZE(MPI3_VERSION_UNION, 4);

struct MPI3_REQUEST_HEADER {
  // The tag is at byte 0 in a request and in a full reply frame, but at byte 12 in a status
  // descriptor. Code that matches an answer to its request has to look at the reply type first.
  U16 HostTag;       // 0
  U8 IOCUseOnly02;   // 2
  U8 Function;       // 3
  U16 IOCUseOnly04;  // 4
  U8 IOCUseOnly06;   // 6
  // Requests carry their flags in byte 7, whereas MPI3_DEFAULT_REPLY has MsgFlags in byte 6. A
  // reply must therefore not be read through the request header, even though Function is at byte 3
  // in both.
  U8 MsgFlags;       // 7
};
ZR_CHECK_SIZE(MPI3_REQUEST_HEADER, 8);
ZR_CHECK_OFFSET(MPI3_REQUEST_HEADER, Function, 3);
ZR_CHECK_OFFSET(MPI3_REQUEST_HEADER, MsgFlags, 7);

// Start of every full reply frame.
struct MPI3_DEFAULT_REPLY {
  // The reply structs further down embed this as their first member, so the status of a full frame
  // can be read before the function-specific part is looked at. The fields after byte 16 need a
  // frame long enough for the particular reply.
  U16 HostTag;       // 0
  U8 IOCUseOnly02;   // 2
  U8 Function;       // 3
  U16 IOCUseOnly04;  // 4
  U8 MsgFlags;       // 6
  U8 IOCUseOnly07;   // 7
  U16 IOCUseOnly08;  // 8
  U16 IOCStatus;     // 10
  U32 IOCLogInfo;    // 12
};
ZR_CHECK_SIZE(MPI3_DEFAULT_REPLY, 16);
ZR_CHECK_OFFSET(MPI3_DEFAULT_REPLY, IOCStatus, 10);
ZR_CHECK_OFFSET(MPI3_DEFAULT_REPLY, IOCLogInfo, 12);

// Short success/failure answer (reply type 1).
struct MPI3_STATUS_REPLY_DESCRIPTOR {
  // This holds the same status and log info as a full frame, without any function-specific result.
  // A caller that needs a transfer count or sense data cannot get it from this form.
  U16 IOCStatus;     // 0
  U16 Reserved02;    // 2
  U32 IOCLogInfo;    // 4
  U16 QueueID;       // 8
  U16 Reserved0A;    // 10
  U16 HostTag;       // 12
  U16 Reserved0E;    // 14
};
ZR_CHECK_SIZE(MPI3_STATUS_REPLY_DESCRIPTOR, 16);
ZR_CHECK_OFFSET(MPI3_STATUS_REPLY_DESCRIPTOR, IOCLogInfo, 4);

// Header of the reply buffer; the descriptor or frame follows at byte 4.
struct MPI3_REPLY_BUFFER_HEADER {
  U8 ReplyType;      // 0: MPI3_REPLY_TYPE
  U8 Reserved01[3];  // 1
};
ZR_CHECK_SIZE(MPI3_REPLY_BUFFER_HEADER, 4);
// The reply buffer sizes below include this header. Examples are 4 + 16 = 20 for a firmware
// command, 4 + 56 = 60 for SCSI, 4 + 20 = 24 for SMP and 4 + 32 = 36 for NVMe. A buffer sized from
// the frame struct alone would cut off the last four bytes of the frame.
constexpr U32 MPI3_REPLY_BUFFER_HEADER_BYTES = 4;

// Simple scatter-gather element; the driver fills these.
struct MPI3_SGE_SIMPLE {
  // In the requests that end in such elements, the word count to send stops just before the first
  // one. The struct still reserves the space, so the area handed over is larger than the part that
  // is counted.
  U64 Address;      // 0
  U32 Length;       // 8
  U8 Reserved0C[3]; // 12
  U8 Flags;         // 15
};
ZR_CHECK_SIZE(MPI3_SGE_SIMPLE, 16);

// Configuration page header (first 8 bytes of every page).
struct MPI3_CONFIG_PAGE_HEADER {
  U8 PageVersion;    // 0
  U8 Reserved01;     // 1
  U8 PageNumber;     // 2
  U8 PageAttribute;  // 3
  // Multiply by 4 to get bytes. MPI3_MAN_PAGE0 with its 448 bytes has length 112, and using the
  // number as a byte count would read only a quarter of the page.
  U16 PageLength;    // 4: in 32-bit words
  U8 PageType;       // 6
  U8 Reserved07;     // 7
};
ZR_CHECK_SIZE(MPI3_CONFIG_PAGE_HEADER, 8);
ZR_CHECK_OFFSET(MPI3_CONFIG_PAGE_HEADER, PageNumber, 2);
ZR_CHECK_OFFSET(MPI3_CONFIG_PAGE_HEADER, PageLength, 4);
ZR_CHECK_OFFSET(MPI3_CONFIG_PAGE_HEADER, PageType, 6);

// ---------------------------------------------------------------- requests and replies

// IOC facts: 32-byte request, sent as 4 words; 112-byte data.
struct MPI3_IOC_FACTS_REQUEST {
  MPI3_REQUEST_HEADER Header;  // 0
  U32 Reserved08;              // 8
  U32 Reserved0C;              // 12
  MPI3_SGE_SIMPLE SGL;         // 16
};
ZR_CHECK_SIZE(MPI3_IOC_FACTS_REQUEST, 32);
// Four words are 16 bytes, which ends exactly where SGL begins.
constexpr U32 MPI3_IOC_FACTS_REQUEST_WORDS = 4;

struct MPI3_IOC_FACTS_DATA {
  U16 IOCFactsDataLength;         // 0
  U16 Reserved02;                 // 2
  U16 MPIVersionMinor;            // 4 (this project's order: minor, then major)
  U16 MPIVersionMajor;            // 6
  U32 IOCCapabilities;            // 8
  U32 FWVersion;                  // 12: major.minor.unit.dev, one byte each (dev low)
  // As a count of 32-bit words, a value of 32 stands for a request frame of 128 bytes.
  // ReplyFrameSize below uses the same unit.
  U16 IOCRequestFrameSize;        // 16: in 32-bit words
  U16 Reserved12;                 // 18
  U16 MaxOperationalRequestQueues;// 20
  U16 MaxOperationalReplyQueues;  // 22
  U16 IOCNumber;                  // 24
  U16 WhoInit;                    // 26
  U16 MaxMSIxVectors;             // 28
  U16 MaxOutstandingRequests;     // 30
  U16 IOCExceptions;              // 32: bit 0 secondary image, 0x0080 PCIe disabled, bits 8-10 key needs, bit 13
  U16 ReplyFrameSize;             // 34: in 32-bit words
  U32 Flags;                      // 36: bits 0-3 personality, bit 16 signed NVDATA required
  U16 MaxPDs;                     // 40
  U16 MaxLDs;                     // 42
  U16 MaxAdvHostPDs;              // 44
  U16 MaxRAIDPDs;                 // 46
  U16 MaxDevHandle;               // 48
  U16 MaxPersistentID;            // 50
  U32 MaxDataLength;              // 52
  U32 ProductID;                  // 56
  U8 Reserved3C[52];              // 60
};
ZR_CHECK_SIZE(MPI3_IOC_FACTS_DATA, 112);
ZR_CHECK_OFFSET(MPI3_IOC_FACTS_DATA, IOCExceptions, 32);
constexpr U16 MPI3_IOCFACTS_EXCEPT_SECONDARY_IMAGE = 0x0001;
constexpr U16 MPI3_IOCFACTS_EXCEPT_PCIE_DISABLED = 0x0080;
// The three bits form one field and are read as (IOCExceptions & mask) >>
// MPI3_IOCFACTS_EXCEPT_KEY_SHIFT, giving 0 to 7. For IOCExceptions 0x0381 the result is 3, and the
// remaining bits 0x0081 are the secondary-image and PCIe-disabled flags.
constexpr U16 MPI3_IOCFACTS_EXCEPT_KEY_MASK = 0x0700;  // bits 8-10
constexpr unsigned MPI3_IOCFACTS_EXCEPT_KEY_SHIFT = 8;
constexpr U16 MPI3_IOCFACTS_EXCEPT_BIT13 = 0x2000;
// The personality is a number in the low four bits and not a set of flags, so it has to be masked
// and compared as a whole. For Flags 0x00010002 the personality is 2 and signed NVDATA is
// required.
constexpr U32 MPI3_IOCFACTS_FLAGS_PERSONALITY_MASK = 0x0000000Fu;
constexpr U32 MPI3_IOCFACTS_FLAGS_SIGNED_NVDATA_REQUIRED = 0x00010000u;

// Management pass-through that carries a firmware command: a 64-byte area in
// which only the function is set; sent as 8 words.
struct MPI3_MGMT_PASSTHROUGH_REQUEST {
  // The request only wraps the command. The operation code and its parameters are in
  // MPI3_DCMD_FRAME and the outcome is in MPI3_DCMD_RESPONSE, both travelling as separate buffers,
  // so a good IOCStatus says nothing about FwStatus and both have to be checked.
  MPI3_REQUEST_HEADER Header;  // 0
  U8 Reserved08[24];           // 8
  MPI3_SGE_SIMPLE CommandSGL;  // 32
  MPI3_SGE_SIMPLE ResponseSGL; // 48
};
ZR_CHECK_SIZE(MPI3_MGMT_PASSTHROUGH_REQUEST, 64);
constexpr U32 MPI3_MGMT_PASSTHROUGH_REQUEST_WORDS = 8;

// Firmware command frame (buffer type 1).
struct MPI3_DCMD_FRAME {
  U8 FrameType;        // 0: MPI3_DCMD_FRAME_TYPE
  // This is the byte size of the whole frame struct and must change with it. It is a single byte,
  // so a frame longer than 255 bytes could not be described here.
  U8 FrameLength;      // 1: 80
  U8 Reserved02[4];    // 2
  U16 Timeout;         // 6: seconds
  U8 FrameFlags;       // 8: MPI3_DCMD_FRAME_FLAGS
  U8 Reserved09[23];   // 9
  U32 OpCode;          // 32
  // The mailbox starts at frame byte 36, which is a multiple of 4 but not of 8. A 64-bit parameter
  // at its start is therefore unaligned within the frame and is best copied in and out bytewise.
  U8 Mbox[32];         // 36
  U8 Reserved44[12];   // 68
};
ZR_CHECK_SIZE(MPI3_DCMD_FRAME, 80);
ZR_CHECK_OFFSET(MPI3_DCMD_FRAME, FrameLength, 1);
ZR_CHECK_OFFSET(MPI3_DCMD_FRAME, Timeout, 6);
ZR_CHECK_OFFSET(MPI3_DCMD_FRAME, FrameFlags, 8);
ZR_CHECK_OFFSET(MPI3_DCMD_FRAME, OpCode, 32);
ZR_CHECK_OFFSET(MPI3_DCMD_FRAME, Mbox, 36);
constexpr U8 MPI3_DCMD_FRAME_TYPE = 1;
constexpr U8 MPI3_DCMD_FRAME_FLAGS = 5;

// Firmware response frame (buffer type 2): 24 + 4 n bytes for n packet
// buffers; BytesTransferred runs on for the m buffers reported.
struct MPI3_DCMD_RESPONSE {
  U8 Reserved00[8];       // 0
  U16 FwStatus;           // 8: ZR8_DCMD_STAT
  U16 Reserved0A;         // 10
  U32 ExtStatus[2];       // 12
  U8 Reserved14[7];       // 20
  U8 NumBuffers;          // 27: m
  // One element is declared, but the real number depends on the command. An index is valid only if
  // it is below NumBuffers and its four bytes also lie within the response buffer that was
  // supplied.
  U32 BytesTransferred[1];// 28: packet buffer k at [k - 1]
};
ZR_CHECK_SIZE(MPI3_DCMD_RESPONSE, 32);
ZR_CHECK_OFFSET(MPI3_DCMD_RESPONSE, FwStatus, 8);
ZR_CHECK_OFFSET(MPI3_DCMD_RESPONSE, ExtStatus, 12);
ZR_CHECK_OFFSET(MPI3_DCMD_RESPONSE, NumBuffers, 27);
ZR_CHECK_OFFSET(MPI3_DCMD_RESPONSE, BytesTransferred, 28);
// For three packet buffers this gives 24 + 12 = 36 bytes, which leaves room for two counters from
// byte 28. For one it gives 28, which ends before BytesTransferred and is shorter than
// sizeof(MPI3_DCMD_RESPONSE), so such a buffer must not be read or cleared by the struct's size.
constexpr size_t mpi3DcmdResponseBytes(U32 packetBuffers) { return 24u + 4u * static_cast<size_t>(packetBuffers); }
constexpr U32 MPI3_DCMD_REPLY_BUFFER_BYTES = 20;

// Configuration request: 48 bytes, sent as 8 words.
struct MPI3_CONFIG_REQUEST {
  MPI3_REQUEST_HEADER Header;  // 0
  U16 ChangeCount;             // 8
  U16 Reserved0A;              // 10
  U8 PageVersion;              // 12
  // Number, type and action are three separate bytes that together name the operation, and
  // PageAddress then picks the object. For page types that exist once per device, phy or port, the
  // address is built with mpi3PageAddrHandle or mpi3PageAddrPhy.
  U8 PageNumber;               // 13
  U8 PageType;                 // 14
  U8 Action;                   // 15
  U32 PageAddress;             // 16
  // The unit is the same as in the page header, so a length taken from there can be copied
  // unchanged. The data buffer that goes with the request has to be four times this number of
  // bytes.
  U16 PageLength;              // 20: in 32-bit words
  U16 Reserved16;              // 22
  U32 Reserved18[2];           // 24
  MPI3_SGE_SIMPLE SGL;         // 32
};
ZR_CHECK_SIZE(MPI3_CONFIG_REQUEST, 48);
ZR_CHECK_OFFSET(MPI3_CONFIG_REQUEST, PageVersion, 12);
ZR_CHECK_OFFSET(MPI3_CONFIG_REQUEST, Action, 15);
ZR_CHECK_OFFSET(MPI3_CONFIG_REQUEST, PageAddress, 16);
ZR_CHECK_OFFSET(MPI3_CONFIG_REQUEST, PageLength, 20);
// Eight words are 32 bytes, so the request is sent up to SGL and the 16 bytes of the element are
// not counted.
constexpr U32 MPI3_CONFIG_REQUEST_WORDS = 8;

// SCSI IO: a 128-byte area of which the first 64 bytes are sent.
struct MPI3_SCSI_IO_REQUEST {
  MPI3_REQUEST_HEADER Header;  // 0
  U16 ChangeCount;             // 8
  U16 DevHandle;               // 10
  U32 Flags;                   // 12: MPI3_SCSIIO_FLAGS_*
  U32 SkipCount;               // 16
  // This counts bytes, unlike the page lengths of configuration requests, and has to agree with
  // the data buffer passed alongside.
  U32 DataLength;              // 20
  U8 LUN[8];                   // 24
  // No field of this request tells how long the CDB is. Commands shorter than 32 bytes occupy the
  // front, and the rest should be cleared so that no bytes of an earlier command are sent along.
  U8 CDB[32];                  // 32
  MPI3_SGE_SIMPLE SGL[4];      // 64
};
ZR_CHECK_SIZE(MPI3_SCSI_IO_REQUEST, 128);
ZR_CHECK_OFFSET(MPI3_SCSI_IO_REQUEST, ChangeCount, 8);
ZR_CHECK_OFFSET(MPI3_SCSI_IO_REQUEST, DevHandle, 10);
ZR_CHECK_OFFSET(MPI3_SCSI_IO_REQUEST, Flags, 12);
ZR_CHECK_OFFSET(MPI3_SCSI_IO_REQUEST, DataLength, 20);
ZR_CHECK_OFFSET(MPI3_SCSI_IO_REQUEST, LUN, 24);
ZR_CHECK_OFFSET(MPI3_SCSI_IO_REQUEST, CDB, 32);
ZR_CHECK_OFFSET(MPI3_SCSI_IO_REQUEST, SGL, 64);
constexpr U32 MPI3_SCSI_IO_REQUEST_WORDS = 16;
// The two directions are separate bits, 18 and 19, not two values of one flag. Changing the
// direction of a request that is reused means clearing the old bit as well as setting the new one.
constexpr U32 MPI3_SCSIIO_FLAGS_DATADIRECTION_WRITE = 0x00040000u;
constexpr U32 MPI3_SCSIIO_FLAGS_DATADIRECTION_READ = 0x00080000u;
constexpr U32 MPI3_SCSI_REPLY_BUFFER_BYTES = 60;
// Sense data has its own buffer and is not part of the 60-byte reply buffer. SenseCount is a
// 32-bit number from the controller, so a copy has to be limited to the smaller of that count and
// 256.
constexpr U32 MPI3_SCSI_SENSE_BUFFER_BYTES = 256;

// SCSI IO reply frame (reply type 2), 56 bytes.
struct MPI3_SCSI_IO_REPLY {
  // These fields exist only when the reply type is MPI3_REPLY_TYPE_FULL_FRAME. With a status
  // descriptor there is no SCSI status to read, and bytes 16 onward of this struct would lie past
  // the descriptor's end.
  MPI3_DEFAULT_REPLY Header;  // 0
  U8 SCSIStatus;              // 16
  U8 SCSIState;               // 17: bits 0-1 zero = sense data valid
  U16 DevHandle;              // 18
  U32 TransferCount;          // 20
  U32 SenseCount;             // 24
  U32 ResponseData;           // 28
  U16 TaskTag;                // 32
  U16 SCSIStateFlags;         // 34
  U32 EEDPErrorOffset;        // 36
  U16 EEDPObservedAppTag;     // 40
  U16 EEDPObservedGuard;      // 42
  U32 EEDPObservedRefTag;     // 44
  U64 SenseDataBufferAddress; // 48
};
ZR_CHECK_SIZE(MPI3_SCSI_IO_REPLY, 56);
ZR_CHECK_OFFSET(MPI3_SCSI_IO_REPLY, SCSIStatus, 16);
ZR_CHECK_OFFSET(MPI3_SCSI_IO_REPLY, TransferCount, 20);
ZR_CHECK_OFFSET(MPI3_SCSI_IO_REPLY, SenseCount, 24);
// Zero is the good case here, so the test is (SCSIState & mask) == 0. State 0x00 together with
// SCSIStatus 0x02 means a check condition with usable sense data; state 0x01 means that the sense
// buffer must not be interpreted.
constexpr U8 MPI3_SCSI_STATE_SENSE_MASK = 0x03;  // both 0: sense valid
constexpr U8 MPI3_SCSI_STATUS_CHECK_CONDITION = 0x02;

// SMP pass-through: 32 bytes, all sent; the frames travel as buffers.
struct MPI3_SMP_PASSTHROUGH_REQUEST {
  MPI3_REQUEST_HEADER Header;  // 0
  U16 ChangeCount;             // 8
  U8 Reserved0A;               // 10
  U8 IOUnitPort;               // 11
  U32 Reserved0C;              // 12
  // As a field of the request this is a little-endian integer. The SMP frames themselves are
  // big-endian and travel in their own buffers, so an address taken from a frame has to be swapped
  // before it is stored here.
  U64 SASAddress;              // 16
  U8 Reserved18[8];            // 24
};
ZR_CHECK_SIZE(MPI3_SMP_PASSTHROUGH_REQUEST, 32);
ZR_CHECK_OFFSET(MPI3_SMP_PASSTHROUGH_REQUEST, IOUnitPort, 11);
ZR_CHECK_OFFSET(MPI3_SMP_PASSTHROUGH_REQUEST, SASAddress, 16);
// Eight words cover the complete 32-byte struct, since it holds no scatter-gather element.
constexpr U32 MPI3_SMP_PASSTHROUGH_REQUEST_WORDS = 8;

struct MPI3_SMP_PASSTHROUGH_REPLY {
  MPI3_DEFAULT_REPLY Header;  // 0
  U16 ResponseDataLength;     // 16
  U16 Reserved12;             // 18
};
ZR_CHECK_SIZE(MPI3_SMP_PASSTHROUGH_REPLY, 20);
ZR_CHECK_OFFSET(MPI3_SMP_PASSTHROUGH_REPLY, ResponseDataLength, 16);
constexpr U32 MPI3_SMP_REPLY_BUFFER_BYTES = 24;

// NVMe encapsulated: 32 bytes then the command; all of it is sent.
struct MPI3_NVME_ENCAPSULATED_REQUEST {
  MPI3_REQUEST_HEADER Header;     // 0
  U16 ChangeCount;                // 8
  U16 DevHandle;                  // 10
  // This length is in bytes, while the count of a request to send is in words. A 64-byte NVMe
  // command gives 32 + 64 = 96 bytes, or 24 words.
  U16 EncapsulatedCommandLength;  // 12: bytes
  U16 Flags;                      // 14
  U32 DataLength;                 // 16
  U8 Reserved14[12];              // 20
  // The first command word is already part of the struct, so its size is 36. The request size must
  // be computed as MPI3_NVME_ENCAPSULATED_FIXED_BYTES plus the command length; starting from
  // sizeof would send four bytes too many.
  U32 Command[1];                 // 32: EncapsulatedCommandLength bytes
};
ZR_CHECK_SIZE(MPI3_NVME_ENCAPSULATED_REQUEST, 36);
ZR_CHECK_OFFSET(MPI3_NVME_ENCAPSULATED_REQUEST, DevHandle, 10);
ZR_CHECK_OFFSET(MPI3_NVME_ENCAPSULATED_REQUEST, EncapsulatedCommandLength, 12);
ZR_CHECK_OFFSET(MPI3_NVME_ENCAPSULATED_REQUEST, Flags, 14);
ZR_CHECK_OFFSET(MPI3_NVME_ENCAPSULATED_REQUEST, DataLength, 16);
ZR_CHECK_OFFSET(MPI3_NVME_ENCAPSULATED_REQUEST, Command, 32);
constexpr U32 MPI3_NVME_ENCAPSULATED_FIXED_BYTES = 32;
constexpr U32 MPI3_NVME_DEFAULT_DATA_LENGTH = 4096;

// NVMe error reply (reply type 2): the completion queue entry at 16.
struct MPI3_NVME_ENCAPSULATED_ERROR_REPLY {
  MPI3_DEFAULT_REPLY Header;      // 0
  // The entry is the 16-byte NVMe completion entry. Its status field is in the upper half of
  // element 3, above the phase bit 16, so the command's result is found there and not in IOCStatus
  // of the header.
  U32 NVMeCompletionEntry[4];     // 16
};
ZR_CHECK_SIZE(MPI3_NVME_ENCAPSULATED_ERROR_REPLY, 32);
ZR_CHECK_OFFSET(MPI3_NVME_ENCAPSULATED_ERROR_REPLY, NVMeCompletionEntry, 16);
constexpr U32 MPI3_NVME_REPLY_BUFFER_BYTES = 36;

// Component image download and upload: 48 bytes, sent as 8 words.
enum MPI3_CI_DOWNLOAD_ACTION : U8 {
  // The numbering starts at 1, so a request with Action left clear does not name any of these
  // operations. One request struct serves them all, which is why its segment fields matter only
  // for the actions that move data.
  MPI3_CI_DOWNLOAD_ACTION_DOWNLOAD = 1,
  MPI3_CI_DOWNLOAD_ACTION_ONLINE_ACTIVATION = 2,
  MPI3_CI_DOWNLOAD_ACTION_OFFLINE_ACTIVATION = 3,
  MPI3_CI_DOWNLOAD_ACTION_GET_STATUS = 4,
  MPI3_CI_DOWNLOAD_ACTION_CANCEL_OFFLINE_ACTIVATION = 5,
};
constexpr U8 MPI3_CI_DOWNLOAD_MSGFLAGS_LAST_SEGMENT = 0x80;
constexpr U8 MPI3_CI_DOWNLOAD_MSGFLAGS_SIGNED_BSP = 0x20;
// The low two bits are one number from 0 to 3, whereas 0x20 and 0x80 are independent flags. The
// last segment of a signed transfer with rate 2 carries 0x80 | 0x20 | 0x02 = 0xA2.
constexpr U8 MPI3_CI_DOWNLOAD_MSGFLAGS_FLUSH_RATE_MASK = 0x03;
// A larger image is sent in several requests. For 40,000 bytes these are 16,384 at offset 0,
// 16,384 at 16,384 and the remaining 7,232 at 32,768, where the last request also carries
// MPI3_CI_DOWNLOAD_MSGFLAGS_LAST_SEGMENT. TotalImageSize stays 40,000 throughout.
constexpr U32 MPI3_CI_MAX_SEGMENT_SIZE = 16384;

struct MPI3_CI_DOWNLOAD_REQUEST {
  MPI3_REQUEST_HEADER Header;  // 0: MsgFlags at 7
  U16 ChangeCount;             // 8
  U8 Reserved0A;               // 10
  U8 Action;                   // 11: MPI3_CI_DOWNLOAD_ACTION
  // This is the component kind, the same four-character code that MPI3_COMPONENT_IMAGE_HEADER
  // holds at byte 16, so it can be taken from the image about to be sent.
  U32 Signature1;              // 12
  U32 TotalImageSize;          // 16
  U32 ImageOffset;             // 20
  U32 SegmentSize;             // 24
  U32 Reserved1C;              // 28
  MPI3_SGE_SIMPLE SGL;         // 32
};
ZR_CHECK_SIZE(MPI3_CI_DOWNLOAD_REQUEST, 48);
ZR_CHECK_OFFSET(MPI3_CI_DOWNLOAD_REQUEST, Action, 11);
ZR_CHECK_OFFSET(MPI3_CI_DOWNLOAD_REQUEST, SegmentSize, 24);

// Download reply: full 20-byte frame.
struct MPI3_CI_DOWNLOAD_REPLY {
  MPI3_DEFAULT_REPLY Header;  // 0
  // Counting the reply header, these results are at buffer bytes 20 to 22, and the whole answer
  // needs 4 + 20 = 24 bytes. A status descriptor does not contain them.
  U8 Flags;                   // 16: as ZL8_CI_DOWNLOAD_STAT.flags
  U8 CacheDirty;              // 17
  U8 PendingCount;            // 18
  U8 Reserved13;              // 19
};
ZR_CHECK_SIZE(MPI3_CI_DOWNLOAD_REPLY, 20);
ZR_CHECK_OFFSET(MPI3_CI_DOWNLOAD_REPLY, Flags, 16);
ZR_CHECK_OFFSET(MPI3_CI_DOWNLOAD_REPLY, PendingCount, 18);

// These bits belong to uploads only. In a download request, the same positions 0x01 and 0x02 make
// up the flush-rate field, so flags must not be carried from one request to the other.
constexpr U8 MPI3_CI_UPLOAD_MSGFLAGS_SECONDARY = 0x01;
constexpr U8 MPI3_CI_UPLOAD_MSGFLAGS_EXECUTABLE = 0x02;  // 0 = flash format

struct MPI3_CI_UPLOAD_REQUEST {
  MPI3_REQUEST_HEADER Header;  // 0: MsgFlags at 7
  U16 ChangeCount;             // 8
  U16 Reserved0A;              // 10
  U32 Signature1;              // 12
  U32 Reserved10;              // 16
  // Offset and segment size are at the same bytes as in the download request, 20 and 24, but the
  // word at 16 is reserved here. There is no Action byte either, as an upload knows only the one
  // operation.
  U32 ImageOffset;             // 20
  U32 SegmentSize;             // 24
  U32 Reserved1C;              // 28
  MPI3_SGE_SIMPLE SGL;         // 32
};
ZR_CHECK_SIZE(MPI3_CI_UPLOAD_REQUEST, 48);
ZR_CHECK_OFFSET(MPI3_CI_UPLOAD_REQUEST, ImageOffset, 20);
ZR_CHECK_OFFSET(MPI3_CI_UPLOAD_REQUEST, SegmentSize, 24);
// This serves both the download and the upload request. Either one has its scatter-gather element
// at byte 32, and 8 words end exactly there.
constexpr U32 MPI3_CI_REQUEST_WORDS = 8;

// IO unit control: 64 bytes, sent whole.
enum MPI3_IOUCTL_OPERATION : U8 {
  MPI3_IOUCTL_OP_UPDATE_TIMESTAMP = 4,
  MPI3_IOUCTL_OP_GET_TIMESTAMP = 5,
};
struct MPI3_IOUNIT_CONTROL_REQUEST {
  MPI3_REQUEST_HEADER Header;  // 0
  U16 ChangeCount;             // 8
  U8 Reserved0A;               // 10
  U8 Operation;                // 11
  U32 Reserved0C;              // 12
  // The value needs all 64 bits, since a 32-bit count of milliseconds already wraps after about
  // 49.7 days. Code that works in seconds has to multiply in 64-bit arithmetic before storing the
  // result.
  U64 Param64[2];              // 16: [0] ms since the epoch for an update
  U32 Param32[4];              // 32
  U8 Reserved30[16];           // 48
};
ZR_CHECK_SIZE(MPI3_IOUNIT_CONTROL_REQUEST, 64);
ZR_CHECK_OFFSET(MPI3_IOUNIT_CONTROL_REQUEST, Operation, 11);
ZR_CHECK_OFFSET(MPI3_IOUNIT_CONTROL_REQUEST, Param64, 16);

struct MPI3_IOUNIT_CONTROL_REPLY {
  MPI3_DEFAULT_REPLY Header;  // 0
  // The clock is at byte 16, the same offset at which the request carries the time for an update.
  // The reply buffer for the complete frame needs 4 + 64 = 68 bytes.
  U64 Value64[2];             // 16: [0] the controller clock in ms
  U32 Value32[4];             // 32
  U8 Reserved30[16];          // 48
};
ZR_CHECK_SIZE(MPI3_IOUNIT_CONTROL_REPLY, 64);
ZR_CHECK_OFFSET(MPI3_IOUNIT_CONTROL_REPLY, Value64, 16);

// Persistent event log: 48 bytes (sent as 32 + data), or 16 / 20 bytes for
// clear / acknowledge.
enum MPI3_PEL_ACTION : U8 {
  // The action decides which of the later request fields count and which data struct comes back:
  // MPI3_PEL_SEQ, MPI3_PEL_ENTRIES, MPI3_PEL_COUNT or the print-strings answer. Values 5 and 6 are
  // not defined here.
  MPI3_PEL_ACTION_GET_SEQNUM = 1,
  MPI3_PEL_ACTION_CLEAR = 2,
  MPI3_PEL_ACTION_GET_LOG = 3,
  MPI3_PEL_ACTION_GET_COUNT = 4,
  MPI3_PEL_ACTION_GET_PRINT_STRINGS = 7,
  MPI3_PEL_ACTION_ACKNOWLEDGE = 8,
};
struct MPI3_PEL_REQUEST {
  MPI3_REQUEST_HEADER Header;  // 0: MsgFlags at 7
  U16 ChangeCount;             // 8
  // The action is at byte 10 in this request, while component download and IO unit control have
  // their selector at byte 11. Shared code must therefore not set it by a common offset.
  U8 Action;                   // 10: MPI3_PEL_ACTION
  U8 Reserved0B;               // 11
  U32 SequenceNumber;          // 12: starting or acknowledged sequence number
  // The field has two meanings, and which one applies depends on Action. When fetching print
  // strings it is a code to start from, and a mask left over from a log read would begin the
  // answer at the wrong entry.
  U16 Locale;                  // 16: locale mask; starting code for print strings
  U8 Class;                    // 18: minimum class
  U8 Reserved13;               // 19
  U8 Reserved14[12];           // 20
  MPI3_SGE_SIMPLE SGL;         // 32
};
ZR_CHECK_SIZE(MPI3_PEL_REQUEST, 48);
ZR_CHECK_OFFSET(MPI3_PEL_REQUEST, Action, 10);
ZR_CHECK_OFFSET(MPI3_PEL_REQUEST, SequenceNumber, 12);
ZR_CHECK_OFFSET(MPI3_PEL_REQUEST, Locale, 16);
ZR_CHECK_OFFSET(MPI3_PEL_REQUEST, Class, 18);

struct MPI3_PEL_REPLY {
  MPI3_DEFAULT_REPLY Header;  // 0
  U32 Reserved10;             // 16
  // This is a second status beside IOCStatus. A request can be answered with a good IOCStatus and
  // still report here that the event was not found, so both need checking before the returned data
  // are used.
  U16 PELogStatus;            // 20: 1 = event not found
  U16 Reserved16;             // 22
  U32 TransferLength;         // 24
};
ZR_CHECK_SIZE(MPI3_PEL_REPLY, 28);
ZR_CHECK_OFFSET(MPI3_PEL_REPLY, PELogStatus, 20);
constexpr U16 MPI3_PEL_STATUS_NOT_FOUND = 1;

struct MPI3_PEL_SEQ {
  U32 Newest;           // 0
  U32 Oldest;           // 4
  U32 Clear;            // 8
  U32 Shutdown;         // 12
  U32 Boot;             // 16
  U32 LastAcknowledged; // 20
};
ZR_CHECK_SIZE(MPI3_PEL_SEQ, 24);

// The size is made up of the 32-byte head and 96 data bytes. MPI3_PEL_ENTRIES uses it as its
// stride, so changing it moves every entry after the first.
constexpr U32 MPI3_PEL_ENTRY_BYTES = 128;
// One persistent-event-log entry: the event's head, then up to 96 bytes of
// its argument data followed by its fixed-format data. An event whose data
// runs longer continues in further entries (ExtNum 1 .. NumExts) with the
// same head.
struct MPI3_PEL_ENTRY {
  U64 TimeStamp;             // 0: ms
  U32 SequenceNumber;        // 8
  U16 LogCode;               // 12
  U16 ArgType;               // 14
  U16 Locale;                // 16
  U8 Class;                  // 18
  U8 Flags;                  // 19
  U8 ExtNum;                 // 20: 0 for the event's first entry
  // An event is complete once NumExts + 1 entries have been gathered. If a read ends between them,
  // the rest has to be fetched before the data can be put together.
  U8 NumExts;                // 21: entries after the first
  // Both sizes are in 4-byte words and describe the event's whole data. With 3 argument words and
  // 25 fixed-format words there are 12 + 100 = 112 bytes: 96 in the first entry and 16 in the one
  // with ExtNum 1. Since each size is at most 255, an event cannot exceed 2,040 bytes, or 22
  // entries.
  U8 ArgDataSize;            // 22: 4-byte words of argument data
  U8 FixedFormatStringsSize; // 23: 4-byte words of fixed-format data
  U8 Reserved18[8];          // 24
  // The fixed-format data start ArgDataSize * 4 bytes into the joined data, and that point may lie
  // in a later entry. Using it as an index into this one array without a bound of 96 would run
  // past the entry.
  U8 Data[96];               // 32
};
ZR_CHECK_SIZE(MPI3_PEL_ENTRY, MPI3_PEL_ENTRY_BYTES);
ZR_CHECK_OFFSET(MPI3_PEL_ENTRY, SequenceNumber, 8);
ZR_CHECK_OFFSET(MPI3_PEL_ENTRY, LogCode, 12);
ZR_CHECK_OFFSET(MPI3_PEL_ENTRY, ArgType, 14);
ZR_CHECK_OFFSET(MPI3_PEL_ENTRY, Locale, 16);
ZR_CHECK_OFFSET(MPI3_PEL_ENTRY, Class, 18);
ZR_CHECK_OFFSET(MPI3_PEL_ENTRY, Flags, 19);
ZR_CHECK_OFFSET(MPI3_PEL_ENTRY, ExtNum, 20);
ZR_CHECK_OFFSET(MPI3_PEL_ENTRY, NumExts, 21);
ZR_CHECK_OFFSET(MPI3_PEL_ENTRY, ArgDataSize, 22);
ZR_CHECK_OFFSET(MPI3_PEL_ENTRY, FixedFormatStringsSize, 23);
ZR_CHECK_OFFSET(MPI3_PEL_ENTRY, Data, 32);
// A full read needs 8 + 60 * 128 = 7,688 bytes, that is the head of MPI3_PEL_ENTRIES and the
// entries.
constexpr U32 MPI3_PEL_MAX_ENTRIES_PER_READ = 60;

// The get-print-strings answer: this head, then the entries one after the
// other, each an entry head, NumArgMap argument-map items and StringLength
// bytes of text (the next entry starts right after the text).
struct MPI3_PEL_PRINT_STRINGS_HEADER {
  U32 NumEntries;    // 0: entries in this answer
  // As long as this is non-zero, another request is needed that starts behind the last
  // EventCodeKey received. An answer with NumEntries 0 offers no such key, so a loop must also
  // stop then or it would ask for the same codes forever.
  U32 MoreEntries;   // 4: non-zero when entries follow after the last code
  U8 Reserved08[8];  // 8
};
ZR_CHECK_SIZE(MPI3_PEL_PRINT_STRINGS_HEADER, 16);
ZR_CHECK_OFFSET(MPI3_PEL_PRINT_STRINGS_HEADER, MoreEntries, 4);
struct MPI3_PEL_PRINT_STRING_ENTRY {
  U16 EventCodeKey;  // 0
  // This counts only the text bytes, not the entry head or the argument map. The text should be
  // taken by this length, as the layout promises no terminating zero.
  U16 StringLength;  // 2
  U8 NumArgMap;      // 4
  U8 Reserved05[3];  // 5
};
ZR_CHECK_SIZE(MPI3_PEL_PRINT_STRING_ENTRY, 8);
ZR_CHECK_OFFSET(MPI3_PEL_PRINT_STRING_ENTRY, StringLength, 2);
ZR_CHECK_OFFSET(MPI3_PEL_PRINT_STRING_ENTRY, NumArgMap, 4);
struct MPI3_PEL_ARG_MAP {
  U8 ArgType;         // 0
  U8 Length;          // 1
  U16 StartLocation;  // 2
};
ZR_CHECK_SIZE(MPI3_PEL_ARG_MAP, 4);
// Bytes of an entry with k argument-map items and len bytes of text.
constexpr U32 mpi3PelPrintStringEntryBytes(U32 k, U32 len) {
  // An entry with two map items and 41 text bytes takes 8 + 8 + 41 = 57 bytes. The result is not
  // rounded up, so if that entry starts at byte 16 of the answer the next one starts at the odd
  // offset 73, and its fields must be copied out or read through a packed type. Check the length
  // against the bytes left before stepping on.
  return static_cast<U32>(sizeof(MPI3_PEL_PRINT_STRING_ENTRY) + sizeof(MPI3_PEL_ARG_MAP) * k) + len;
}
struct MPI3_PEL_ENTRIES {
  // The struct already contains one entry, so the space for n entries is 8 + 128 * n and not
  // sizeof plus 128 * n. LogCount should be limited by what the buffer holds before the entries
  // are walked.
  U32 LogCount;                         // 0
  U32 Reserved04;                       // 4
  U8 Entry[1][MPI3_PEL_ENTRY_BYTES];    // 8: LogCount entries
};
ZR_CHECK_SIZE(MPI3_PEL_ENTRIES, 136);
ZR_CHECK_OFFSET(MPI3_PEL_ENTRIES, Entry, 8);

struct MPI3_PEL_COUNT {
  U32 Count;  // 0
};
ZR_CHECK_SIZE(MPI3_PEL_COUNT, 4);
// After the 16-byte head, 4,080 bytes remain for entries. Longer lists arrive in several answers,
// driven by MoreEntries.
constexpr U32 MPI3_PEL_PRINT_STRINGS_PAGE_BYTES = 4096;

// Diagnostic buffer manage: 16 bytes, sent whole.
enum MPI3_DIAG_BUFFER_ACTION : U8 {
  // The values are single commands and not bits to combine.
  MPI3_DIAG_BUFFER_ACTION_RELEASE = 1,
  MPI3_DIAG_BUFFER_ACTION_PAUSE = 2,
  MPI3_DIAG_BUFFER_ACTION_RESUME = 3,
};
constexpr U8 MPI3_DIAG_BUFFER_TYPE_TRACE = 0x20;
constexpr U8 MPI3_DIAG_BUFFER_TYPE_FW = 0x30;
struct MPI3_DIAG_BUFFER_MANAGE_REQUEST {
  MPI3_REQUEST_HEADER Header;  // 0
  U16 ChangeCount;             // 8
  U16 Reserved0A;              // 10
  U8 Type;                     // 12
  // Byte 13 is the action here but Flags in the upload request, although both structs have Type at
  // byte 12. A request area that is used for both has to be filled anew.
  U8 Action;                   // 13
  U16 Reserved0E;              // 14
};
ZR_CHECK_SIZE(MPI3_DIAG_BUFFER_MANAGE_REQUEST, 16);
ZR_CHECK_OFFSET(MPI3_DIAG_BUFFER_MANAGE_REQUEST, Type, 12);
ZR_CHECK_OFFSET(MPI3_DIAG_BUFFER_MANAGE_REQUEST, Action, 13);

// Diagnostic buffer upload: 48 bytes; at most 4,096 bytes per chunk.
struct MPI3_DIAG_BUFFER_UPLOAD_REQUEST {
  MPI3_REQUEST_HEADER Header;  // 0
  U16 ChangeCount;             // 8
  U16 Reserved0A;              // 10
  U8 Type;                     // 12
  U8 Flags;                    // 13
  U16 Reserved0E;              // 14
  // The value is opaque to the caller and has to be handed back unchanged. Starting again with 0
  // returns to the first chunk.
  U64 Context;                 // 16: 0 first, then the previous reply's
  U64 Reserved18;              // 24
  MPI3_SGE_SIMPLE SGL;         // 32
};
ZR_CHECK_SIZE(MPI3_DIAG_BUFFER_UPLOAD_REQUEST, 48);
ZR_CHECK_OFFSET(MPI3_DIAG_BUFFER_UPLOAD_REQUEST, Type, 12);
ZR_CHECK_OFFSET(MPI3_DIAG_BUFFER_UPLOAD_REQUEST, Context, 16);

struct MPI3_DIAG_BUFFER_UPLOAD_REPLY {
  MPI3_DEFAULT_REPLY Header;  // 0
  // The zero ends the loop, but this reply's own data still belong to the result, so they must be
  // stored before the test. A buffer of 10,000 bytes could come as chunks of 4,096, 4,096 and
  // 1,808, the third with Context 0.
  U64 Context;                // 16: 0 after the last chunk
  // Advance the output by this count and not by the chunk size asked for, because a chunk may be
  // shorter. It should also be checked against the size of the chunk buffer before copying.
  U32 ReturnedDataLength;     // 24
  U32 Reserved1C;             // 28
};
ZR_CHECK_SIZE(MPI3_DIAG_BUFFER_UPLOAD_REPLY, 32);
ZR_CHECK_OFFSET(MPI3_DIAG_BUFFER_UPLOAD_REPLY, Context, 16);
ZR_CHECK_OFFSET(MPI3_DIAG_BUFFER_UPLOAD_REPLY, ReturnedDataLength, 24);
constexpr U32 MPI3_DIAG_BUFFER_UPLOAD_MAX_CHUNK = 4096;

// ---------------------------------------------------------------- configuration pages

// IO unit page 0.
struct MPI3_IO_UNIT_PAGE0 {
  MPI3_CONFIG_PAGE_HEADER Header;  // 0
  U64 UniqueValue;                 // 8
  U32 NvdataVersionDefault;        // 16
  U32 NvdataVersionPersistent;     // 20
};
ZR_CHECK_SIZE(MPI3_IO_UNIT_PAGE0, 24);
ZR_CHECK_OFFSET(MPI3_IO_UNIT_PAGE0, NvdataVersionPersistent, 20);

// IO unit page 8: secure boot; NumSlots 80-byte key-digest slots from 536.
union MPI3_IOUNIT8_DIGEST {
  // Both views cover the same 80 bytes, and the slot does not say which one applies. The choice
  // comes from the page's Flags: (Flags & 7) == 1 selects Format1. Reading such a slot through
  // this member would take the status and reserved bytes for the start of the digest.
  U8 Digest[80];  // key-hash format other than 1: the digest from byte 0
  struct {
    U8 SlotStatus;    // 0: format 1 only
    U8 Reserved01[15];
    U8 Digest[64];    // 16
  } Format1;
};
ZR_CHECK_SIZE(MPI3_IOUNIT8_DIGEST, 80);
struct MPI3_IO_UNIT_PAGE8 {
  MPI3_CONFIG_PAGE_HEADER Header;  // 0
  U8 SBMode;                       // 8
  U8 SBState;                      // 9
  U8 Flags;                        // 10: bits 0-2 key-hash format, bit 3 key in page 17
  U8 Reserved0B;                   // 11
  // The page is 536 + 80 * NumSlots bytes long, so four slots need 856 bytes or 214 words. The
  // struct's 616 bytes cover one slot only, and further slots may be read only if the page was
  // fetched at its full length.
  U8 NumSlots;                     // 12
  U8 SlotsAvailable;               // 13
  U8 CurrentKeyEncryptionAlgo;     // 14
  // Two numbers share the byte: the size code is value & 0x1F and the version is value >> 5. For
  // 0x21, both are 1.
  U8 KeyDigestHashAlgo;            // 15: bits 0-4 size, 5-7 version
  MPI3_VERSION_UNION CurrentSvn;   // 16
  U32 Reserved14;                  // 20
  U8 CurrentKey[512];              // 24
  MPI3_IOUNIT8_DIGEST Digest[1];   // 536: NumSlots slots
};
ZR_CHECK_SIZE(MPI3_IO_UNIT_PAGE8, 616);
ZR_CHECK_OFFSET(MPI3_IO_UNIT_PAGE8, SBMode, 8);
ZR_CHECK_OFFSET(MPI3_IO_UNIT_PAGE8, NumSlots, 12);
ZR_CHECK_OFFSET(MPI3_IO_UNIT_PAGE8, KeyDigestHashAlgo, 15);
ZR_CHECK_OFFSET(MPI3_IO_UNIT_PAGE8, CurrentSvn, 16);
ZR_CHECK_OFFSET(MPI3_IO_UNIT_PAGE8, CurrentKey, 24);
ZR_CHECK_OFFSET(MPI3_IO_UNIT_PAGE8, Digest, 536);
constexpr U8 MPI3_IOUNIT8_SBMODE_SECURE_DEBUG = 0x04;
// When this bit is set, the key is to be read from MPI3_IO_UNIT_PAGE17 and not from CurrentKey,
// whose 512 bytes limit what this page can hold.
constexpr U8 MPI3_IOUNIT8_FLAGS_KEY_IN_PAGE17 = 0x08;

// IO unit page 10: board microcontroller.
struct MPI3_IO_UNIT_PAGE10 {
  MPI3_CONFIG_PAGE_HEADER Header;  // 0
  // Test bit 0 before using anything else in the page, since without the microcontroller the
  // remaining fields describe nothing. Bit 7 is a separate condition for the versions.
  U8 Flags;                        // 8: bit 0 present, bit 7 gates the version keys
  U8 Reserved09[7];                // 9
  U8 FWVersionMinor;               // 16
  U8 FWVersionMajor;               // 17
  U8 HWVersionMinor;               // 18
  U8 HWVersionMajor;               // 19
  U8 BoardIdentification[16];      // 20
};
ZR_CHECK_SIZE(MPI3_IO_UNIT_PAGE10, 36);
ZR_CHECK_OFFSET(MPI3_IO_UNIT_PAGE10, FWVersionMinor, 16);
ZR_CHECK_OFFSET(MPI3_IO_UNIT_PAGE10, BoardIdentification, 20);

// IO unit page 17: one key instance per page address.
struct MPI3_IO_UNIT_PAGE17 {
  MPI3_CONFIG_PAGE_HEADER Header;  // 0
  // Read address 0 first to learn the count, then the addresses 1 to NumInstances - 1. The number
  // in a later instance should not be used to end the loop.
  U8 NumInstances;                 // 8: meaningful in instance 0
  U8 Instance;                     // 9
  U16 Reserved0A;                  // 10
  U8 Reserved0C[16];               // 12
  U16 KeyLength;                   // 28
  U8 EncryptionAlgorithm;          // 30
  U8 Reserved1F;                   // 31
  // The four bytes declared are a placeholder for KeyLength bytes. A 384-byte key makes the page
  // 32 + 384 = 416 bytes, or 104 words, and KeyLength must fit within the length actually read.
  U8 Key[4];                       // 32: KeyLength bytes
};
ZR_CHECK_SIZE(MPI3_IO_UNIT_PAGE17, 36);
ZR_CHECK_OFFSET(MPI3_IO_UNIT_PAGE17, KeyLength, 28);
ZR_CHECK_OFFSET(MPI3_IO_UNIT_PAGE17, EncryptionAlgorithm, 30);
ZR_CHECK_OFFSET(MPI3_IO_UNIT_PAGE17, Key, 32);

// Manufacturing page 0: board identity.
struct MPI3_MAN_PAGE0 {
  MPI3_CONFIG_PAGE_HEADER Header;  // 0
  // The text fields of this page have fixed widths and no length of their own. A text that fills
  // its field leaves no room for a terminating zero, so copies must be bounded by the field size.
  U8 ChipRevision[8];              // 8
  U8 ChipName[32];                 // 16
  U8 BoardName[32];                // 48
  U8 BoardAssembly[32];            // 80
  U8 BoardTracerNumber[32];        // 112
  U32 BoardPower;                  // 144
  U8 Reserved94[9];                // 148
  U8 ProfileIdentifier;            // 157: 3 = no PCIe link numbers
  U16 Reserved9E;                  // 158
  U8 MfgDay;                       // 160
  U8 MfgMonth;                     // 161
  // The year is two bytes while day and month are one each, so the date fills bytes 160 to 163
  // without a gap.
  U16 MfgYear;                     // 162
  U8 BoardRework[3];               // 164
  U8 ReservedA7;                   // 167
  U8 BoardRevision[8];             // 168
  U8 ReservedB0[16];               // 176
  U8 ProductName[256];             // 192
};
ZR_CHECK_SIZE(MPI3_MAN_PAGE0, 448);
ZR_CHECK_OFFSET(MPI3_MAN_PAGE0, ChipName, 16);
ZR_CHECK_OFFSET(MPI3_MAN_PAGE0, BoardName, 48);
ZR_CHECK_OFFSET(MPI3_MAN_PAGE0, BoardAssembly, 80);
ZR_CHECK_OFFSET(MPI3_MAN_PAGE0, BoardTracerNumber, 112);
ZR_CHECK_OFFSET(MPI3_MAN_PAGE0, ProfileIdentifier, 157);
ZR_CHECK_OFFSET(MPI3_MAN_PAGE0, MfgDay, 160);
ZR_CHECK_OFFSET(MPI3_MAN_PAGE0, MfgYear, 162);
ZR_CHECK_OFFSET(MPI3_MAN_PAGE0, BoardRework, 164);
ZR_CHECK_OFFSET(MPI3_MAN_PAGE0, BoardRevision, 168);
ZR_CHECK_OFFSET(MPI3_MAN_PAGE0, ProductName, 192);
constexpr U8 MPI3_MAN0_PROFILE_NO_PCIE = 3;

// Manufacturing page 1: PCI vital product data.
struct MPI3_MAN_PAGE1 {
  MPI3_CONFIG_PAGE_HEADER Header;  // 0
  U32 Reserved08[2];               // 8
  U8 VPD[512];                     // 16
};
ZR_CHECK_SIZE(MPI3_MAN_PAGE1, 528);
ZR_CHECK_OFFSET(MPI3_MAN_PAGE1, VPD, 16);

// Manufacturing page 2: board maker's tracer number.
struct MPI3_MAN_PAGE2 {
  MPI3_CONFIG_PAGE_HEADER Header;  // 0
  // Bit 0 has to be tested before OEMBoardTracerNumber is shown; with the bit clear, its contents
  // carry no meaning.
  U32 Flags;                       // 8: bit 0 tracer number valid
  U8 Reserved0C[12];               // 12
  U8 OEMBoardTracerNumber[32];     // 24
};
ZR_CHECK_SIZE(MPI3_MAN_PAGE2, 56);
ZR_CHECK_OFFSET(MPI3_MAN_PAGE2, OEMBoardTracerNumber, 24);

// Manufacturing page 5: world-wide ids per phy.
struct MPI3_MAN5_PHY_ENTRY {
  U64 IOC_WWID;    // 0
  U64 DeviceName;  // 8
};
struct MPI3_MAN_PAGE5 {
  MPI3_CONFIG_PAGE_HEADER Header;  // 0
  U8 NumPhys;                      // 8
  U8 Reserved09[7];                // 9
  // Each entry takes 16 bytes, so a controller with 8 phys has a page of 16 + 8 * 16 = 144 bytes,
  // or 36 words.
  MPI3_MAN5_PHY_ENTRY Phy[1];      // 16: NumPhys entries
};
ZR_CHECK_SIZE(MPI3_MAN_PAGE5, 32);
ZR_CHECK_OFFSET(MPI3_MAN_PAGE5, Phy, 16);

// IOC page 0: PCI identity.
struct MPI3_IOC_PAGE0 {
  MPI3_CONFIG_PAGE_HEADER Header;  // 0
  U32 Reserved08;                  // 8
  // These two identifiers and the subsystem pair at 24 have counterparts in
  // MPI3_MANIFEST_COMPONENT. Comparing all four pairs shows whether a firmware package is meant
  // for this controller.
  U16 VendorID;                    // 12
  U16 DeviceID;                    // 14
  U8 RevisionID;                   // 16
  U8 Reserved11[3];                // 17
  U32 ClassCode;                   // 20
  U16 SubsystemVendorID;           // 24
  U16 SubsystemID;                 // 26
};
ZR_CHECK_SIZE(MPI3_IOC_PAGE0, 28);
ZR_CHECK_OFFSET(MPI3_IOC_PAGE0, VendorID, 12);
ZR_CHECK_OFFSET(MPI3_IOC_PAGE0, DeviceID, 14);
ZR_CHECK_OFFSET(MPI3_IOC_PAGE0, SubsystemVendorID, 24);
ZR_CHECK_OFFSET(MPI3_IOC_PAGE0, SubsystemID, 26);

// Driver page 2: diagnostic triggers; 16-byte elements told apart by Type.
enum MPI3_DRIVER2_TRIGGER_TYPE : U8 {
  MPI3_DRIVER2_TRIGGER_TYPE_EVENT = 0,
  MPI3_DRIVER2_TRIGGER_TYPE_SCSI_SENSE = 1,
  MPI3_DRIVER2_TRIGGER_TYPE_REPLY = 2,
};
struct MPI3_DRIVER2_TRIGGER_EVENT {
  // Type is the first byte in each of the element layouts, so it can be read through any member of
  // the union before the matching one is chosen.
  U8 Type;           // 0
  U8 Flags;          // 1
  U8 Reserved02;     // 2
  U8 Event;          // 3
  U8 Reserved04[12]; // 4
};
ZR_CHECK_SIZE(MPI3_DRIVER2_TRIGGER_EVENT, 16);
ZR_CHECK_OFFSET(MPI3_DRIVER2_TRIGGER_EVENT, Event, 3);
struct MPI3_DRIVER2_TRIGGER_SCSI_SENSE {
  U8 Type;          // 0
  U8 Flags;         // 1
  U16 Reserved02;   // 2
  // The qualifier comes before the code here, the reverse of the usual spoken order ASC/ASCQ. For
  // 29/00, byte 4 is 0x00 and byte 5 is 0x29.
  U8 ASCQ;          // 4
  U8 ASC;           // 5
  U8 SenseKey;      // 6
  U8 Reserved07;    // 7
  U8 Reserved08[8]; // 8
};
ZR_CHECK_SIZE(MPI3_DRIVER2_TRIGGER_SCSI_SENSE, 16);
ZR_CHECK_OFFSET(MPI3_DRIVER2_TRIGGER_SCSI_SENSE, ASCQ, 4);
ZR_CHECK_OFFSET(MPI3_DRIVER2_TRIGGER_SCSI_SENSE, SenseKey, 6);
struct MPI3_DRIVER2_TRIGGER_REPLY {
  U8 Type;             // 0
  U8 Flags;            // 1
  U16 IOCStatus;       // 2
  U32 IOCLogInfo;      // 4
  U32 IOCLogInfoMask;  // 8
  U32 Reserved0C;      // 12
};
ZR_CHECK_SIZE(MPI3_DRIVER2_TRIGGER_REPLY, 16);
ZR_CHECK_OFFSET(MPI3_DRIVER2_TRIGGER_REPLY, IOCLogInfo, 4);
ZR_CHECK_OFFSET(MPI3_DRIVER2_TRIGGER_REPLY, IOCLogInfoMask, 8);
union MPI3_DRIVER2_TRIGGER_ELEMENT {
  MPI3_DRIVER2_TRIGGER_EVENT Event;
  MPI3_DRIVER2_TRIGGER_SCSI_SENSE SCSISense;
  MPI3_DRIVER2_TRIGGER_REPLY Reply;
};
ZR_CHECK_SIZE(MPI3_DRIVER2_TRIGGER_ELEMENT, 16);
struct MPI3_DRIVER_PAGE2 {
  MPI3_CONFIG_PAGE_HEADER Header;          // 0
  U64 GlobalTrigger;                       // 8
  U32 Reserved10[3];                       // 16
  // The number of triggers in use is separate from the number of slots the page has room for.
  // Before an element is read or added, the index must be below mpi3Driver2TriggerSlots for the
  // page's byte length.
  U8 NumTriggers;                          // 28
  U8 Reserved1D[3];                        // 29
  MPI3_DRIVER2_TRIGGER_ELEMENT Trigger[1]; // 32: element slots, see below
};
ZR_CHECK_SIZE(MPI3_DRIVER_PAGE2, 48);
ZR_CHECK_OFFSET(MPI3_DRIVER_PAGE2, GlobalTrigger, 8);
ZR_CHECK_OFFSET(MPI3_DRIVER_PAGE2, NumTriggers, 28);
ZR_CHECK_OFFSET(MPI3_DRIVER_PAGE2, Trigger, 32);
// Element slots a page of pageBytes offers: ((pageBytes - 48) / 16) + 1.
constexpr U32 mpi3Driver2TriggerSlots(U32 pageBytes) { return pageBytes < 48 ? 0 : (pageBytes - 48) / 16 + 1; }

// Device page 0: one attached device; DeviceSpecific by DeviceForm.
enum MPI3_DEVICE_DEVFORM : U8 {
  MPI3_DEVICE_DEVFORM_SAS_SATA = 0,
  MPI3_DEVICE_DEVFORM_PCIE = 1,
  MPI3_DEVICE_DEVFORM_VD = 2,
};
constexpr U16 MPI3_DEVICE0_FLAGS_HIDDEN_OR_VIRTUAL = 0x0004;  // bit 2: virtual device
// The low three bits are a number, so they are compared after masking and not tested bit by bit.
// DeviceInfo 0x0081 is an end device (1) with a target protocol bit (0x0080) set.
constexpr U16 MPI3_SAS_DEVICE_INFO_DEVICE_TYPE_MASK = 0x0007;
constexpr U16 MPI3_SAS_DEVICE_INFO_DEVICE_TYPE_END_DEVICE = 1;
constexpr U16 MPI3_SAS_DEVICE_INFO_DEVICE_TYPE_EXPANDER = 2;
constexpr U16 MPI3_SAS_DEVICE_INFO_PROTOCOL_MASK = 0x01F8;   // bits 3-8
constexpr U16 MPI3_SAS_DEVICE_INFO_TARGET_MASK = 0x0180;     // SSP or STP/SATA target
// SAS and PCIe use the same mask but different meanings: type 2 is an expander in one and a switch
// in the other. DeviceForm must be checked before DeviceInfo is interpreted.
constexpr U16 MPI3_PCIE_DEVICE_INFO_TYPE_MASK = 0x0007;
constexpr U16 MPI3_PCIE_DEVICE_INFO_TYPE_NVME = 1;
constexpr U16 MPI3_PCIE_DEVICE_INFO_TYPE_SWITCH = 2;
constexpr U16 MPI3_PCIE_DEVICE_INFO_TYPE_VIRTUAL = 3;
struct MPI3_DEVICE0_SAS_SATA_FORMAT {
  U64 SASAddress;              // 0 (page byte 40)
  U16 Flags;                   // 8
  // In this form DeviceInfo is at page byte 50, whereas the PCIe form has it at page byte 44.
  // Reading through the wrong union member yields an unrelated field and no error.
  U16 DeviceInfo;              // 10
  U8 PhyNum;                   // 12
  U8 AttachedPhyIdentifier;    // 13
  U8 MaxPortConnections;       // 14
  U8 NegotiatedLinkRate;       // 15
  U8 Reserved10[8];            // 16
};
ZR_CHECK_SIZE(MPI3_DEVICE0_SAS_SATA_FORMAT, 24);
struct MPI3_DEVICE0_PCIE_FORMAT {
  U8 SupportedLinkRates;       // 0 (page byte 40)
  U8 MaxPCIeLinkRate;          // 1
  U8 PortNum;                  // 2
  U8 Reserved03;               // 3
  U16 DeviceInfo;              // 4
  U16 Flags;                   // 6
  U32 Capabilities;            // 8
  U8 NegotiatedLinkRate;       // 12
  U8 NegotiatedPortWidth;      // 13
  U16 Reserved0E;              // 14
  U32 MaximumDataTransferSize; // 16
  U32 Reserved14;              // 20
};
ZR_CHECK_SIZE(MPI3_DEVICE0_PCIE_FORMAT, 24);
union MPI3_DEVICE0_DEV_SPEC_FORMAT {
  MPI3_DEVICE0_SAS_SATA_FORMAT SasSataFormat;
  MPI3_DEVICE0_PCIE_FORMAT PcieFormat;
  // This gives access to the 24 bytes without choosing a form. No layout for virtual devices is
  // declared here, so for MPI3_DEVICE_DEVFORM_VD neither of the two structs above applies.
  U8 Raw[24];
};
struct MPI3_DEVICE_PAGE0 {
  MPI3_CONFIG_PAGE_HEADER Header;             // 0
  // In a walk over the devices, this is the handle to put into the next page address. PersistentID
  // and WWID are separate identifiers and cannot take its place there.
  U16 DevHandle;                              // 8
  U16 ParentDevHandle;                        // 10
  U16 Slot;                                   // 12
  U16 EnclosureHandle;                        // 14
  U64 WWID;                                   // 16
  U16 PersistentID;                           // 24
  U8 IOUnitPort;                              // 26
  U8 AccessStatus;                            // 27
  U16 Flags;                                  // 28: bit 2 virtual
  U16 Reserved1E;                             // 30
  U32 MaxTransferSize;                        // 32
  // This byte decides which member of DeviceSpecific is valid and must be read before the union is
  // touched.
  U8 DeviceForm;                              // 36: MPI3_DEVICE_DEVFORM
  U8 Reserved25[3];                           // 37
  MPI3_DEVICE0_DEV_SPEC_FORMAT DeviceSpecific;// 40
};
ZR_CHECK_SIZE(MPI3_DEVICE_PAGE0, 64);
ZR_CHECK_OFFSET(MPI3_DEVICE_PAGE0, DevHandle, 8);
ZR_CHECK_OFFSET(MPI3_DEVICE_PAGE0, DeviceSpecific, 40);

// SAS IO unit page 0: the controller's phys.
struct MPI3_SAS_IO_UNIT0_PHY_DATA {
  U8 IOUnitPort;               // 0
  U8 PortFlags;                // 1
  U8 PhyFlags;                 // 2
  U8 NegotiatedLinkRate;       // 3
  U16 ControllerPhyDeviceInfo; // 4
  U16 Reserved06;              // 6
  U16 AttachedDevHandle;       // 8
  U16 ControllerDevHandle;     // 10
  U32 DiscoveryStatus;         // 12
  U32 Reserved10;              // 16
};
ZR_CHECK_SIZE(MPI3_SAS_IO_UNIT0_PHY_DATA, 20);
struct MPI3_SAS_IO_UNIT_PAGE0 {
  MPI3_CONFIG_PAGE_HEADER Header;          // 0
  U32 Reserved08;                          // 8
  U8 NumPhys;                              // 12
  U8 InitStatus;                           // 13
  U16 Reserved0E;                          // 14
  // The page takes 16 + 20 * NumPhys bytes; with 16 phys that is 336 bytes, or 84 words. A read of
  // only sizeof the struct returns one phy.
  MPI3_SAS_IO_UNIT0_PHY_DATA PhyData[1];   // 16: NumPhys entries
};
ZR_CHECK_SIZE(MPI3_SAS_IO_UNIT_PAGE0, 36);
ZR_CHECK_OFFSET(MPI3_SAS_IO_UNIT_PAGE0, NumPhys, 12);
ZR_CHECK_OFFSET(MPI3_SAS_IO_UNIT_PAGE0, PhyData, 16);

// SAS IO unit page 1 and PCIe IO unit page 1: phy enables.
struct MPI3_IO_UNIT1_PHY_DATA {
  U8 IOUnitPort;          // 0
  U8 PortFlags;           // 1
  // To enable or disable a phy, change only this bit in a page that was read before and write the
  // page back. Building the flags from zero would clear the other bits of the byte.
  U8 PhyFlags;            // 2: 0x08 phy disabled
  U8 MaxMinLinkRate;      // 3
  U16 ControllerPhyDeviceInfo; // 4
  U16 MaxTargetPortConnectTime; // 6
  U32 Reserved08;         // 8
};
ZR_CHECK_SIZE(MPI3_IO_UNIT1_PHY_DATA, 12);
// Both names stand for one struct, so code for phy enables can work on either page once it has the
// right PhyData pointer. A change to the shared layout affects SAS and PCIe alike.
typedef MPI3_IO_UNIT1_PHY_DATA MPI3_SAS_IO_UNIT1_PHY_DATA;
typedef MPI3_IO_UNIT1_PHY_DATA MPI3_PCIE_IO_UNIT1_PHY_DATA;
constexpr U8 MPI3_IO_UNIT1_PHYFLAGS_PHY_DISABLE = 0x08;
struct MPI3_SAS_IO_UNIT_PAGE1 {
  MPI3_CONFIG_PAGE_HEADER Header;       // 0
  U16 ControlFlags;                     // 8
  U16 SASNarrowMaxQueueDepth;           // 10
  U16 AdditionalControlFlags;           // 12
  U16 SASWideMaxQueueDepth;             // 14
  // NumPhys is at byte 16 here but at byte 12 in page 0, and the phy entries are 12 bytes long,
  // not 20. For 16 phys the page is 20 + 16 * 12 = 212 bytes, or 53 words.
  U8 NumPhys;                           // 16
  U8 SATAMaxQDepth;                     // 17
  U16 Reserved12;                       // 18
  MPI3_IO_UNIT1_PHY_DATA PhyData[1];    // 20: NumPhys entries
};
ZR_CHECK_SIZE(MPI3_SAS_IO_UNIT_PAGE1, 32);
ZR_CHECK_OFFSET(MPI3_SAS_IO_UNIT_PAGE1, NumPhys, 16);
ZR_CHECK_OFFSET(MPI3_SAS_IO_UNIT_PAGE1, PhyData, 20);

// One PCIe phy or link as page 0 reports it. The order differs from the SAS entry: the attached
// handle is at 4 and not 8, and IOUnitPort is at 12 and not 0, so the two entry types cannot share
// a reader.
struct MPI3_PCIE_IO_UNIT0_PHY_DATA {
  U8 Link;                 // 0
  U8 LinkFlags;            // 1
  U8 PhyFlags;             // 2: 0x01 host phy
  U8 NegotiatedLinkRate;   // 3
  U16 AttachedDevHandle;   // 4
  U16 ControllerDevHandle; // 6
  U32 EnumerationStatus;   // 8
  U8 IOUnitPort;           // 12
  U8 Reserved0D[3];        // 13
};
ZR_CHECK_SIZE(MPI3_PCIE_IO_UNIT0_PHY_DATA, 16);
// A host phy faces the computer and not a drive, so it has to be told apart before the list is
// used to look for attached devices.
constexpr U8 MPI3_PCIE_IO_UNIT0_PHYFLAGS_HOST_PHY = 0x01;
struct MPI3_PCIE_IO_UNIT_PAGE0 {
  MPI3_CONFIG_PAGE_HEADER Header;          // 0
  U32 Reserved08;                          // 8
  U8 NumPhys;                              // 12
  U8 InitStatus;                           // 13
  U16 Reserved0E;                          // 14
  MPI3_PCIE_IO_UNIT0_PHY_DATA PhyData[1];  // 16: NumPhys entries
};
ZR_CHECK_SIZE(MPI3_PCIE_IO_UNIT_PAGE0, 32);
ZR_CHECK_OFFSET(MPI3_PCIE_IO_UNIT_PAGE0, NumPhys, 12);
ZR_CHECK_OFFSET(MPI3_PCIE_IO_UNIT_PAGE0, PhyData, 16);

// Phy enables for PCIe. The fields before NumPhys differ from the SAS page, but NumPhys at 16 and
// PhyData at 20 agree, which is what lets the shared entry type be used in the same way.
struct MPI3_PCIE_IO_UNIT_PAGE1 {
  MPI3_CONFIG_PAGE_HEADER Header;       // 0
  U32 ControlFlags;                     // 8
  U32 Reserved0C;                       // 12
  U8 NumPhys;                           // 16
  U8 Reserved11[3];                     // 17
  MPI3_IO_UNIT1_PHY_DATA PhyData[1];    // 20: NumPhys entries
};
ZR_CHECK_SIZE(MPI3_PCIE_IO_UNIT_PAGE1, 32);
ZR_CHECK_OFFSET(MPI3_PCIE_IO_UNIT_PAGE1, NumPhys, 16);
ZR_CHECK_OFFSET(MPI3_PCIE_IO_UNIT_PAGE1, PhyData, 20);

// SAS expander pages 0 (the expander) and 1 (one of its phys).
struct MPI3_SAS_EXPANDER_PAGE0 {
  MPI3_CONFIG_PAGE_HEADER Header;    // 0
  U8 IOUnitPort;                     // 8
  U8 ReportGenLength;                // 9
  U16 EnclosureHandle;               // 10
  U32 Reserved0C;                    // 12
  U64 SASAddress;                    // 16
  U32 DiscoveryStatus;               // 24
  U16 DevHandle;                     // 28
  U16 ParentDevHandle;               // 30
  U16 ExpanderChangeCount;           // 32
  U16 ExpanderRouteIndexes;          // 34
  // This is the upper bound for reading page 1 phy by phy: the phys are numbered from 0 to NumPhys
  // - 1, each read with an address made by mpi3PageAddrPhy from DevHandle and the phy number.
  U8 NumPhys;                        // 36
  U8 SASLevel;                       // 37
  U16 Flags;                         // 38
  U16 STPBusInactivityTimeLimit;     // 40
  U16 STPMaxConnectTimeLimit;        // 42
  U16 STP_SMP_NexusLossTime;         // 44
  U16 MaxNumRoutedSASAddresses;      // 46
  U64 ActiveZoneManagerSASAddress;   // 48
  U16 ZoneLockInactivityLimit;       // 56
  U8 Reserved3A[6];                  // 58
};
ZR_CHECK_SIZE(MPI3_SAS_EXPANDER_PAGE0, 64);
ZR_CHECK_OFFSET(MPI3_SAS_EXPANDER_PAGE0, DevHandle, 28);
ZR_CHECK_OFFSET(MPI3_SAS_EXPANDER_PAGE0, NumPhys, 36);

// One phy per read, addressed by the expander's handle and the phy number. It names two devices:
// ExpanderDevHandle is the expander that owns the phy, and AttachedDevHandle is what is connected
// to it.
struct MPI3_SAS_EXPANDER_PAGE1 {
  MPI3_CONFIG_PAGE_HEADER Header;    // 0
  U8 IOUnitPort;                     // 8
  U8 Reserved09[3];                  // 9
  U8 NumPhys;                        // 12
  U8 Phy;                            // 13
  U16 NumTableEntriesProgrammed;     // 14
  U8 ProgrammedLinkRate;             // 16
  U8 HwLinkRate;                     // 17
  U16 AttachedDevHandle;             // 18
  U32 PhyInfo;                       // 20
  U16 AttachedDeviceInfo;            // 24
  U16 Reserved1A;                    // 26
  U16 ExpanderDevHandle;             // 28
  U8 ChangeCount;                    // 30
  U8 NegotiatedLinkRate;             // 31: bits 4-7, 1 = phy disabled
  U8 PhyIdentifier;                  // 32
  U8 AttachedPhyIdentifier;          // 33
  U8 Reserved22;                     // 34
  U8 DiscoveryInfo;                  // 35
  U32 AttachedPhyInfo;               // 36
  U8 ZoneGroup;                      // 40
  U8 SelfConfigStatus;               // 41
  U16 Reserved2A;                    // 42
  U32 Reserved2C;                    // 44
};
ZR_CHECK_SIZE(MPI3_SAS_EXPANDER_PAGE1, 48);
ZR_CHECK_OFFSET(MPI3_SAS_EXPANDER_PAGE1, AttachedDevHandle, 18);
ZR_CHECK_OFFSET(MPI3_SAS_EXPANDER_PAGE1, AttachedPhyIdentifier, 33);
// The rate is in the upper four bits, so a byte of 0x1A becomes 1 after the shift and means a
// disabled phy. Comparing the unshifted byte with MPI3_SAS_NEG_LINK_RATE_PHY_DISABLED would miss
// it.
constexpr U8 MPI3_SAS_NEG_LINK_RATE_SHIFT = 4;
constexpr U8 MPI3_SAS_NEG_LINK_RATE_PHY_DISABLED = 1;

// SAS phy page 1: error counters.
struct MPI3_SAS_PHY_PAGE1 {
  MPI3_CONFIG_PAGE_HEADER Header;  // 0
  U32 Reserved08;                  // 8
  U32 InvalidDwordCount;           // 12
  U32 RunningDisparityErrorCount;  // 16
  U32 LossDwordSynchCount;         // 20
  U32 PhyResetProblemCount;        // 24
};
ZR_CHECK_SIZE(MPI3_SAS_PHY_PAGE1, 28);
ZR_CHECK_OFFSET(MPI3_SAS_PHY_PAGE1, InvalidDwordCount, 12);
ZR_CHECK_OFFSET(MPI3_SAS_PHY_PAGE1, PhyResetProblemCount, 24);

// SAS phy page 0: the phy's attachment and link rates.
struct MPI3_SAS_PHY_PAGE0 {
  MPI3_CONFIG_PAGE_HEADER Header;  // 0
  U16 OwnerDevHandle;              // 8
  U16 Reserved0A;                  // 10
  U16 AttachedDevHandle;           // 12
  U8 AttachedPhyIdentifier;        // 14
  U8 Reserved0F;                   // 15
  U32 AttachedPhyInfo;             // 16
  U8 ProgrammedLinkRate;           // 20
  U8 HwLinkRate;                   // 21
  U8 ChangeCount;                  // 22
  U8 Flags;                        // 23
  U32 PhyInfo;                     // 24
  U8 NegotiatedLinkRate;           // 28
  U8 Reserved1D[3];                // 29
};
ZR_CHECK_SIZE(MPI3_SAS_PHY_PAGE0, 32);
ZR_CHECK_OFFSET(MPI3_SAS_PHY_PAGE0, AttachedDevHandle, 12);
ZR_CHECK_OFFSET(MPI3_SAS_PHY_PAGE0, ProgrammedLinkRate, 20);
ZR_CHECK_OFFSET(MPI3_SAS_PHY_PAGE0, NegotiatedLinkRate, 28);

// SAS phy pages 2 (event counters) and 3 (event configuration) with no
// event listed: the header part both share.
struct MPI3_SAS_PHY_EVENTS_HEAD {
  MPI3_CONFIG_PAGE_HEADER Header;  // 0
  U32 Reserved08;                  // 8
  // The struct describes the page completely only while this is 0. With events listed, more data
  // follow byte 16, and the length has to come from PageLength.
  U8 NumPhyEvents;                 // 12
  U8 Reserved0D[3];                // 13
};
ZR_CHECK_SIZE(MPI3_SAS_PHY_EVENTS_HEAD, 16);
ZR_CHECK_OFFSET(MPI3_SAS_PHY_EVENTS_HEAD, NumPhyEvents, 12);

// SAS phy page 4: the phy's initial frame.
struct MPI3_SAS_PHY_PAGE4 {
  MPI3_CONFIG_PAGE_HEADER Header;  // 0
  U8 Reserved08[3];                // 8
  U8 Flags;                        // 11
  U8 InitialFrame[28];             // 12
};
ZR_CHECK_SIZE(MPI3_SAS_PHY_PAGE4, 40);
ZR_CHECK_OFFSET(MPI3_SAS_PHY_PAGE4, Flags, 11);
ZR_CHECK_OFFSET(MPI3_SAS_PHY_PAGE4, InitialFrame, 12);

// PCIe switch pages 0 (the switch) and 1 (one of its ports).
struct MPI3_PCIE_SWITCH_PAGE0 {
  MPI3_CONFIG_PAGE_HEADER Header;  // 0
  U8 IOUnitPort;                   // 8
  U8 SwitchStatus;                 // 9
  U16 Reserved0A;                  // 10
  U16 DevHandle;                   // 12
  U16 ParentDevHandle;             // 14
  // This bounds the port numbers for page 1, in the way NumPhys does for an expander.
  U8 NumPorts;                     // 16
  U8 PCIeLevel;                    // 17
  U16 Reserved12;                  // 18
  U32 Reserved14[3];               // 20
};
ZR_CHECK_SIZE(MPI3_PCIE_SWITCH_PAGE0, 32);
ZR_CHECK_OFFSET(MPI3_PCIE_SWITCH_PAGE0, DevHandle, 12);
ZR_CHECK_OFFSET(MPI3_PCIE_SWITCH_PAGE0, NumPorts, 16);

// One port of a switch per read, addressed by the switch's handle and the port number through the
// phy/port form. AttachedDevHandle is the device behind the port, SwitchDevHandle the switch
// itself.
struct MPI3_PCIE_SWITCH_PAGE1 {
  MPI3_CONFIG_PAGE_HEADER Header;  // 0
  U8 IOUnitPort;                   // 8
  U8 Flags;                        // 9
  U16 Reserved0A;                  // 10
  U8 NumPorts;                     // 12
  U8 PortNum;                      // 13
  U16 AttachedDevHandle;           // 14
  U16 SwitchDevHandle;             // 16
  U8 NegotiatedPortWidth;          // 18
  U8 NegotiatedLinkRate;           // 19
  U32 Reserved14[2];               // 20
};
ZR_CHECK_SIZE(MPI3_PCIE_SWITCH_PAGE1, 28);
ZR_CHECK_OFFSET(MPI3_PCIE_SWITCH_PAGE1, AttachedDevHandle, 14);

// Enclosure page 0: one enclosure of the controller's topology.
struct MPI3_ENCLOSURE_PAGE0 {
  MPI3_CONFIG_PAGE_HEADER Header;  // 0
  U64 EnclosureLogicalID;          // 8
  U16 Flags;                       // 16
  // This is the value that EnclosureHandle in MPI3_DEVICE_PAGE0 refers to, so a device finds its
  // enclosure by comparing the two. It also serves as the handle for the next step of a walk over
  // the enclosures.
  U16 EnclosureHandle;             // 18
  U16 NumSlots;                    // 20
  U16 Reserved16;                  // 22
  U8 IOUnitPort;                   // 24
  U8 EnclosureLevel;               // 25
  U16 SEPDevHandle;                // 26
  U8 ChassisSlot;                  // 28
  U8 Reserved1D[3];                // 29
};
ZR_CHECK_SIZE(MPI3_ENCLOSURE_PAGE0, 32);
ZR_CHECK_OFFSET(MPI3_ENCLOSURE_PAGE0, EnclosureLogicalID, 8);
ZR_CHECK_OFFSET(MPI3_ENCLOSURE_PAGE0, EnclosureHandle, 18);
ZR_CHECK_OFFSET(MPI3_ENCLOSURE_PAGE0, SEPDevHandle, 26);

// PCIe link page 0: error counters of one link.
struct MPI3_PCIE_LINK_PAGE0 {
  MPI3_CONFIG_PAGE_HEADER Header;  // 0
  U8 Link;                         // 8
  U8 Reserved09[7];                // 9
  U32 ReceiverErrorCount;          // 16
  U32 RecoveryCount;               // 20
  U32 CorrErrorMsgCount;           // 24
  U32 NonFatalErrorMsgCount;       // 28
  U32 FatalErrorMsgCount;          // 32
  U32 NonFatalErrorCount;          // 36
  U32 FatalErrorCount;             // 40
  U32 BadDLLPCount;                // 44
  U32 BadTLPCount;                 // 48
};
ZR_CHECK_SIZE(MPI3_PCIE_LINK_PAGE0, 52);
ZR_CHECK_OFFSET(MPI3_PCIE_LINK_PAGE0, ReceiverErrorCount, 16);
ZR_CHECK_OFFSET(MPI3_PCIE_LINK_PAGE0, BadTLPCount, 48);

// ---------------------------------------------------------------- component images

// Version of one component image.
struct MPI3_COMP_IMAGE_VERSION {
  U16 BuildNum;    // 0
  U16 CustomerID;  // 2
  U8 PhaseMinor;   // 4
  U8 PhaseMajor;   // 5
  U8 GenMinor;     // 6
  U8 GenMajor;     // 7
};
ZR_CHECK_SIZE(MPI3_COMP_IMAGE_VERSION, 8);

// Header at the start of every component image in a firmware package.
struct MPI3_COMPONENT_IMAGE_HEADER {
  U32 Signature0;                 // 0
  U32 LoadAddress;                // 4
  U32 DataSize;                   // 8
  U32 StartOffset;                // 12
  U32 Signature1;                 // 16: component kind, four ASCII characters
  U32 FlashOffset;                // 20
  // The value comes from the image and has to be checked before use: it must be at least the 256
  // bytes of this header and no more than the bytes left in the file. The checksum range and the
  // step through a package depend on it.
  U32 ImageSize;                  // 24: bytes of the whole component, header included
  U32 VersionStringOffset;        // 28
  U32 BuildDateStringOffset;      // 32
  U32 BuildTimeStringOffset;      // 36
  U32 EnvironmentVariableOffset;  // 40
  U32 ApplicationSpecific;        // 44
  U32 Signature2;                 // 48
  U32 HeaderSize;                 // 52
  // The field leaves out its own four bytes, so the checksum is run in two pieces with the state
  // carried across. For an ImageSize of 1,000 these are 56 bytes and then 940 from byte 60, in
  // total 996. Changing any other header field, Flags included, calls for a new checksum.
  U32 Crc;                        // 56: CRC-32 over bytes 0-55 and 60 to ImageSize - 1
  U32 Flags;                      // 60: bit 3 signed NVDATA, bits 4-5 device key basis
  U32 SecondaryFlashOffset;       // 64
  U32 ETPOffset;                  // 68
  U32 ETPSize;                    // 72
  MPI3_VERSION_UNION RMCInterfaceVersion;  // 76
  MPI3_VERSION_UNION ETPInterfaceVersion;  // 80
  MPI3_COMP_IMAGE_VERSION ComponentImageVersion;  // 84
  U32 HashExclusion[6];           // 92
  U32 NextImageHeaderOffset;      // 116
  MPI3_VERSION_UNION SecurityVersion;  // 120
  U8 Reserved7C[132];             // 124
};
ZR_CHECK_SIZE(MPI3_COMPONENT_IMAGE_HEADER, 256);
ZR_CHECK_OFFSET(MPI3_COMPONENT_IMAGE_HEADER, Signature1, 16);
ZR_CHECK_OFFSET(MPI3_COMPONENT_IMAGE_HEADER, ImageSize, 24);
ZR_CHECK_OFFSET(MPI3_COMPONENT_IMAGE_HEADER, EnvironmentVariableOffset, 40);
ZR_CHECK_OFFSET(MPI3_COMPONENT_IMAGE_HEADER, Crc, 56);
ZR_CHECK_OFFSET(MPI3_COMPONENT_IMAGE_HEADER, Flags, 60);
ZR_CHECK_OFFSET(MPI3_COMPONENT_IMAGE_HEADER, ComponentImageVersion, 84);
constexpr U32 MPI3_IMAGE_HEADER_FLAGS_SIGNED_NVDATA = 0x00000008u;
constexpr U32 MPI3_IMAGE_HEADER_FLAGS_DEVICE_KEY_BASIS_MASK = 0x00000030u;
// The device key basis is (Flags & mask) >> 4, a number from 0 to 3. For Flags 0x28 it is 2, and
// the remaining bit 0x08 says that the NVDATA is signed.
constexpr unsigned MPI3_IMAGE_HEADER_FLAGS_DEVICE_KEY_BASIS_SHIFT = 4;
// One component entry of the manifest (32 bytes).
struct MPI3_MANIFEST_ENTRY {
  U32 Signature1;                   // 0: the component's kind, as its header's Signature1
  U8 Reserved04[12];                // 4
  MPI3_COMP_IMAGE_VERSION Version;  // 16
  // The base is the start of the manifest component, not this entry, so the entry's own position
  // must not be added. The offset should lie within the component's ImageSize before the string is
  // read.
  U32 VersionStringOffset;          // 24: bytes from the manifest component's start
  U32 Reserved1C;                   // 28
};
ZR_CHECK_SIZE(MPI3_MANIFEST_ENTRY, 32);
ZR_CHECK_OFFSET(MPI3_MANIFEST_ENTRY, Version, 16);
ZR_CHECK_OFFSET(MPI3_MANIFEST_ENTRY, VersionStringOffset, 24);

// The manifest component of a firmware package: its component header, the
// package's identity and version, then NumImages entries, one per component.
struct MPI3_MANIFEST_COMPONENT {
  MPI3_COMPONENT_IMAGE_HEADER Header;      // 0
  U8 Reserved100[16];                      // 256
  // Entries take 32 bytes each from byte 400, so 10 images need 720 bytes and the largest possible
  // count, 255, needs 8,560. The count should be checked against the component's ImageSize, as the
  // struct's 432 bytes hold one entry only.
  U8 NumImages;                            // 272: entries from Entry
  U8 Reserved111[15];                      // 273
  U16 VendorID;                            // 288: PCI identifiers the package is for
  U16 DeviceID;                            // 290
  U16 SubsystemVendorID;                   // 292
  U16 SubsystemID;                         // 294
  U8 Reserved128[8];                       // 296
  MPI3_VERSION_UNION SecurityVersion;      // 304
  U32 Reserved134;                         // 308
  // This is the version of the package as a whole. The versions of the single components are in
  // their own entries and headers and may differ from it.
  MPI3_COMP_IMAGE_VERSION PackageVersion;  // 312
  U32 PackageVersionStringOffset;          // 320: bytes from the component's start
  U8 Reserved144[76];                      // 324
  MPI3_MANIFEST_ENTRY Entry[1];            // 400: NumImages entries
};
ZR_CHECK_SIZE(MPI3_MANIFEST_COMPONENT, 432);
ZR_CHECK_OFFSET(MPI3_MANIFEST_COMPONENT, NumImages, 272);
ZR_CHECK_OFFSET(MPI3_MANIFEST_COMPONENT, VendorID, 288);
ZR_CHECK_OFFSET(MPI3_MANIFEST_COMPONENT, SubsystemID, 294);
ZR_CHECK_OFFSET(MPI3_MANIFEST_COMPONENT, SecurityVersion, 304);
ZR_CHECK_OFFSET(MPI3_MANIFEST_COMPONENT, PackageVersion, 312);
ZR_CHECK_OFFSET(MPI3_MANIFEST_COMPONENT, PackageVersionStringOffset, 320);
ZR_CHECK_OFFSET(MPI3_MANIFEST_COMPONENT, Entry, 400);
// Manifest component: PCI identifiers at these component offsets.
constexpr U32 MPI3_MANIFEST_VENDOR_ID_OFFSET = offsetof(MPI3_MANIFEST_COMPONENT, VendorID);
// The offsets are derived from the struct, so they follow it when a field moves. They come to 288,
// 290, 292 and 294 and are counted from the start of the manifest component, not of the package,
// which lets the identifiers be read from raw image bytes.
constexpr U32 MPI3_MANIFEST_DEVICE_ID_OFFSET = offsetof(MPI3_MANIFEST_COMPONENT, DeviceID);
constexpr U32 MPI3_MANIFEST_SUBSYS_VENDOR_ID_OFFSET = offsetof(MPI3_MANIFEST_COMPONENT, SubsystemVendorID);
constexpr U32 MPI3_MANIFEST_SUBSYS_ID_OFFSET = offsetof(MPI3_MANIFEST_COMPONENT, SubsystemID);

#pragma pack(pop)
