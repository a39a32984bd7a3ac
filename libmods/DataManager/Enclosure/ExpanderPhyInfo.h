// One expander phy as the Korax register dumps decode it from the phy's
// link, zoning, error-counter and EDFB registers, and one route table entry.
#pragma once

#include "libmods/KelUtil/Types.h"

struct __KORAX_SAS_ADDRESS {
    U32 Low;
    U32 High;
};

struct __KORAX_PHY_INFO {
    U8 PhyId;
    bool IsEnabled;
    bool IsVirtual;
    bool IsZoned;
    U8 LinkRate;
    U8 AttachedPhyId;
    U8 RoutingAttribute;  // 0 direct, 1 subtractive, 2 table
    __KORAX_SAS_ADDRESS SASAddress;
    __KORAX_SAS_ADDRESS AttachedSASAddress;
    U8 AttachedSMPInitiator;
    U8 AttachedSTPInitiator;
    U8 AttachedSSPInitiator;
    U8 AttachedReason;
    U8 AttachedDeviceType;  // 0 none, 1 end device, other an expander
    U8 AttachedSATATarget;
    U8 AttachedSMPTarget;
    U8 AttachedSTPTarget;
    U8 AttachedSSPTarget;
    U8 AttachedSATAPortSelector;
    U8 ProgrammedMaxPhyLinkRate;
    U8 HardwareMinPhyLinkRate;
    U8 ProgrammedMinPhyLinkRate;
    U8 HardwareMaxPhyLinkRate;
    U8 InternalPhyBit;
    U8 PPTOV;
    U8 PhyChangeCount;
    U8 PartialPathTimeoutValue;
    U8 VirtualPhy;
    U8 AttachedInitiatorProtocol;
    U8 AttachedTargetProtocol4;
    U8 NegLinkRate;
    U8 ConnectorType;
    U8 ConnectorElementIndex;
    U8 ConnectorPhysicalLink;
    U8 VendorSpecific;
    U8 PhySataId;
    U8 AffiliationSupported;
    U8 AffiliationValid;
    U8 SataTNexusLoss;
    U64 SATATargetAddress;
    U8 Zone;
    U32 InvalidWordCount;
    U32 DisplayErrorCount;
    U32 LossSyncCount;
    U32 ResetSeqFailCount;
    bool EDFBEnabled;
    bool FCSEnabled;
    bool ErrorLogEnabled;
    U32 MaxCount;
    U32 FastPathTimeout;
    U32 SwitchTimeout;
};

// Route table entries the dump reads, and one entry as read.
constexpr U32 KOR_ROUTE_TABLE_ENTRIES = 2048;
struct _ROUTE_TABLE_ENTRY {
    U32 Index;
    U32 StatusRegister;  // bit 16: entry state
    U64 SasAddress;      // high word from w1, low from w0
    U64 PhyBitMap;       // phys 0-31 in the low word (w4), higher phys in the high word (w5)
};
