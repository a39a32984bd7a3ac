// Controller topology: every device page 0 and the expander and switch pages
// are read into a catalogue, the output size is bounded from above, and the
// links are walked from the controller phys outward. Each device is written
// once; later links point to it by its byte offset in the buffer.
#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include "source/common/inc/zlhandlers.h"
#include "source/common/inc/zlpassthru.h"

namespace {

const U8 kRecordInfo = 0x39;  // regular record, status success
const U8 kArrayInfo = 0x3A;   // array record, status success
// Ends the catalogue loop when no end marker arrives. A device handle has 16 bits, so 65536 pages
// is as many as there can be distinct handles.
const U32 kMaxCatalogPages = 0x10000;

}  // namespace

// One catalogue entry: a device page 0, expander page 0 or switch page 0.
struct PageNode {
  // Raw page bytes, zero-filled past the copied length. Nothing in the node says which page layout
  // it holds; that follows from the list it hangs on, so use dev() on devices, exp0() on expanders
  // and sw0() on switches.
  U8 page[64];
  // Meaningful only once visited is set.
  U16 offset;    // where the device was written
  // Set before anything below the device is explored, so a link that leads back finds it set and
  // the walk does not loop.
  U8 visited;
  PageNode* next;
};

// Must be zeroed before initializeCtrlTopology, which adds to the counters and appends to the
// lists. The pages and nodes are heap memory owned here and released by topologyCleanup, also
// after a failed initialization.
struct CTRL_TOPOLOGY {
  U32 ctrlId;
  U16 devicePage0Count, sasExpDevicePage0Count, pcieSwitchDevicePage0Count;
  U16 sataSasDeviceCount, sasExpanderDeviceCount, nvmeDeviceCount, pcieSwitchDeviceCount, virtualDeviceCount;
  // Sums over all expanders and all switches. They feed the size bound in getTopologyInfo.
  U16 totalSASExpPhyCount, totalPCIeSwitchPortCount;
  U8* sasIOUnitPage0;
  U32 sasIOUnitPage0Bytes;
  U8* pcieIOUnitPage0;
  U32 pcieIOUnitPage0Bytes;
  PageNode* devices;
  PageNode* expanders;
  PageNode* switches;
};

PageNode* getDevicePage0ByDevHandle(CTRL_TOPOLOGY* t, U16 handle);
PageNode* getExpanderPage0NodeByDevHandle(CTRL_TOPOLOGY* t, U16 handle);
PageNode* getSwitchPage0NodeByDevHandle(CTRL_TOPOLOGY* t, U16 handle);

namespace {

U32 appendNode(PageNode** list, const void* page, U32 bytes) {
  PageNode* n = static_cast<PageNode*>(calloc(1, sizeof(PageNode)));
  if (n == nullptr) return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  // Longer pages are cut to the node's 64 bytes, so fields beyond that are not available from the
  // catalogue.
  memcpy(n->page, page, bytes > sizeof n->page ? sizeof n->page : bytes);
  // Following the address of the link rather than the node makes the empty list an ordinary case.
  // Appending at the tail keeps the order in which pages were read, and the lookups by handle
  // return the first match.
  PageNode** tail = list;
  while (*tail) tail = &(*tail)->next;
  *tail = n;
  return 0;
}

void freeList(PageNode* n) {
  while (n) {
    // The link has to be read before the node that holds it is freed.
    PageNode* next = n->next;
    free(n);
    n = next;
  }
}

const MPI3_DEVICE_PAGE0* dev(const PageNode* n) { return reinterpret_cast<const MPI3_DEVICE_PAGE0*>(n->page); }
const MPI3_SAS_EXPANDER_PAGE0* exp0(const PageNode* n) {
  return reinterpret_cast<const MPI3_SAS_EXPANDER_PAGE0*>(n->page);
}
const MPI3_PCIE_SWITCH_PAGE0* sw0(const PageNode* n) { return reinterpret_cast<const MPI3_PCIE_SWITCH_PAGE0*>(n->page); }

// The output buffer with bounds-checked writes.
struct Out {
  // Borrowed from the caller. Copies of Out, such as the one in Walk, write to the same bytes. A
  // write that does not fit is dropped without an error, so callers need not test for it.
  U8* b;
  U32 len;
  // The sum is taken in 64 bits; in 32 bits an offset near the top of the range would wrap and
  // appear to fit.
  bool fits(U32 off, U32 bytes) const { return (U64)off + bytes <= len; }
  // A record header (its first byte the header info, the rest untouched)
  // with the type byte after it.
  void record(U32 off, U32 size, U8 type) {
    // The size given here counts the header as well as the body, and the body's fields are written
    // separately by the caller.
    if (!fits(off, sizeof(ZR8_API_HEADER) + 1)) return;
    b[off] = kRecordInfo;
    memcpy(b + off + offsetof(ZR8_API_HEADER, availableSizeInBytes), &size, sizeof size);
    b[off + sizeof(ZR8_API_HEADER)] = type;
  }
  // An array header of count elements of 8 bytes.
  void array(U32 off, U16 count) {
    if (!fits(off, sizeof(ZR8_ARRAY_HEADER))) return;
    const U16 stride = 8;
    b[off] = kArrayInfo;
    // The exploration functions read this count back from the buffer to learn how many entries to
    // fill, so the array header must be written before they are called.
    memcpy(b + off + offsetof(ZR8_ARRAY_HEADER, availableNumberOfElements), &count, sizeof count);
    memcpy(b + off + offsetof(ZR8_ARRAY_HEADER, numberOfArrayElements), &count, sizeof count);
    memcpy(b + off + offsetof(ZR8_ARRAY_HEADER, sizeOfEachElementInBytes), &stride, sizeof stride);
  }
  void u8(U32 off, U8 v) {
    if (fits(off, 1)) b[off] = v;
  }
  void u16(U32 off, U16 v) {
    if (fits(off, 2)) memcpy(b + off, &v, 2);
  }
  void u64(U32 off, U64 v) {
    if (fits(off, 8)) memcpy(b + off, &v, 8);
  }
  // Used to read back a type byte during the walk. An offset outside the buffer gives 0, which
  // does not match the controller mark.
  U8 get8(U32 off) const { return fits(off, 1) ? b[off] : 0; }
};

// Phy and port entry field offsets (within an 8-byte entry).
enum { kPhyPort = 0, kPhyId = 1, kPhyAttached = 2, kPhyFlags = 3, kPhyType = 4, kPhyOffset = 6 };
// Switch ports use their own layout: the type sits at byte 3 and the 16-bit offset at byte 4,
// against 4 and 6 in a phy entry. The two sets of constants must not be mixed.
enum { kSwPort = 0, kSwNum = 1, kSwReserved = 2, kSwType = 3, kSwOffset = 4 };

// Writes a SAS/SATA, NVMe or virtual device record; returns its size.
U32 writeDevice(Out& o, U32 off, const MPI3_DEVICE_PAGE0* d, U8 type) {
  if (type == ZL8_SAS_SATA_DEVICE) {
    o.record(off, 24, type);
    o.u16(off + 12, d->PersistentID);
    // Keeps bits 3 to 8 of the device information, moved down to bit 0: 0x0048 gives 9.
    o.u16(off + 14, (U16)((d->DeviceSpecific.SasSataFormat.DeviceInfo >> 3) & 0x3F));
    o.u64(off + 16, d->DeviceSpecific.SasSataFormat.SASAddress);
    return 24;
  }
  if (type == ZL8_PCIE_NVME_DEVICE) {
    o.record(off, 24, type);
    o.u8(off + 9, d->DeviceSpecific.PcieFormat.PortNum);
    o.u16(off + 10, d->PersistentID);
    o.u64(off + 16, d->WWID);
    return 24;
  }
  // Callers pass just three types, so what arrives here is a virtual device. Its record is 32
  // bytes, which the size bound counts as 4 units of 8, against 3 units for the two types above.
  o.record(off, 32, type);
  o.u8(off + 9, d->DeviceSpecific.SasSataFormat.PhyNum);
  o.u16(off + 10, d->PersistentID);
  o.u64(off + 24, d->WWID);
  return 32;
}

// Links an end device (types 2, 4, 6) from the entry's offset field.
void linkEndDevice(Out& o, PageNode* node, U8 type, U32 offsetField, U32* next) {
  // A device reached over a second path gets no second record. The entry receives the offset
  // stored the first time and the write position stays where it is.
  if (node->visited) {
    o.u16(offsetField, node->offset);
    return;
  }
  node->visited = 1;
  // The narrowing relies on the size check in getTopologyInfo, made before the walk begins.
  node->offset = (U16)*next;
  U32 size = writeDevice(o, *next, dev(node), type);
  o.u16(offsetField, node->offset);
  *next += size;
}

struct Walk {
  CTRL_TOPOLOGY* t;
  Out o;
  U64 oem;
  ZL8_RSP_STATUS_T* rsp;
};

// Gives the number of the phy or port at the far side of the link. getTopologyInfo uses it as an
// index into the expander's phy list or the switch's port list, and checks it against the list
// length first.
U8 attachedConnectionOf(const MPI3_DEVICE_PAGE0* d) {
  if (d->DeviceForm == MPI3_DEVICE_DEVFORM_SAS_SATA) return d->DeviceSpecific.SasSataFormat.AttachedPhyIdentifier;
  if (d->DeviceForm == MPI3_DEVICE_DEVFORM_PCIE) return d->DeviceSpecific.PcieFormat.PortNum;
  return 0;
}

U8 typeOfPage(const MPI3_DEVICE_PAGE0* d) {
  return (U8)getAttachedDeviceType(d->DeviceForm, d->Flags, &d->DeviceSpecific);
}

// Writes an expander record and its phy list header at *next.
void writeExpander(Walk& w, PageNode* en, U32 rec) {
  const MPI3_SAS_EXPANDER_PAGE0* e = exp0(en);
  // The SAS address comes from the device page when the handle is in the catalogue, otherwise from
  // the expander page itself.
  PageNode* d = getDevicePage0ByDevHandle(w.t, e->DevHandle);
  w.o.record(rec, 24, ZL8_SAS_EXPANDER_DEVICE);
  // The phy list follows directly after the 24-byte record: a record at 96 has its list header at
  // 120 and its first phy entry at 128.
  w.o.u16(rec + 14, (U16)(rec + 24));
  w.o.u64(rec + 16, d ? dev(d)->DeviceSpecific.SasSataFormat.SASAddress : e->SASAddress);
  // The entries themselves stay as they are, zero from the initial memset, until
  // populateAndExploreExpPhy fills them.
  w.o.array(rec + 24, e->NumPhys);
}

}  // namespace

U32 getAttachedDeviceType(U8 form, U16 flags, const void* devSpecific) {
  // This test comes before the form, so a flagged device is virtual whatever its form and type
  // bits say.
  if (flags & MPI3_DEVICE0_FLAGS_HIDDEN_OR_VIRTUAL) return ZL8_VIRTUAL_DEVICE;
  const MPI3_DEVICE0_DEV_SPEC_FORMAT* s = static_cast<const MPI3_DEVICE0_DEV_SPEC_FORMAT*>(devSpecific);
  if (form == MPI3_DEVICE_DEVFORM_SAS_SATA) {
    U16 info = s->SasSataFormat.DeviceInfo;
    U16 kind = info & MPI3_SAS_DEVICE_INFO_DEVICE_TYPE_MASK;
    // An end device counts only if it has a target bit. One without, such as a pure initiator, is
    // reported as no device and gets no record.
    if (kind == MPI3_SAS_DEVICE_INFO_DEVICE_TYPE_END_DEVICE)
      return (info & MPI3_SAS_DEVICE_INFO_TARGET_MASK) ? ZL8_SAS_SATA_DEVICE : ZL8_NO_DEVICE;
    if (kind == MPI3_SAS_DEVICE_INFO_DEVICE_TYPE_EXPANDER) return ZL8_SAS_EXPANDER_DEVICE;
    return ZL8_NO_DEVICE;
  }
  if (form == MPI3_DEVICE_DEVFORM_PCIE) {
    switch (s->PcieFormat.DeviceInfo & MPI3_PCIE_DEVICE_INFO_TYPE_MASK) {
      case MPI3_PCIE_DEVICE_INFO_TYPE_NVME:
        return ZL8_PCIE_NVME_DEVICE;
      case MPI3_PCIE_DEVICE_INFO_TYPE_SWITCH:
        return ZL8_PCIE_SWITCH_DEVICE;
      case MPI3_PCIE_DEVICE_INFO_TYPE_VIRTUAL:
        return ZL8_VIRTUAL_DEVICE;
      default:
        return ZL8_NO_DEVICE;
    }
  }
  return ZL8_NO_DEVICE;
}

U32 addDevicePage0(CTRL_TOPOLOGY* t, const void* page) {
  U32 r = appendNode(&t->devices, page, sizeof(MPI3_DEVICE_PAGE0));
  // Counted after a successful append, so the count matches the length of the list.
  if (r == 0) ++t->devicePage0Count;
  return r;
}
U32 addSASExpanderDevice(CTRL_TOPOLOGY* t, const void* page) {
  U32 r = appendNode(&t->expanders, page, sizeof(MPI3_SAS_EXPANDER_PAGE0));
  if (r == 0) ++t->sasExpDevicePage0Count;
  return r;
}
U32 addPCIeSwitchDevice(CTRL_TOPOLOGY* t, const void* page) {
  U32 r = appendNode(&t->switches, page, sizeof(MPI3_PCIE_SWITCH_PAGE0));
  if (r == 0) ++t->pcieSwitchDevicePage0Count;
  return r;
}
U16 getDevicePage0Count(const CTRL_TOPOLOGY* t) { return t->devicePage0Count; }
U16 getSASExpanderPage0Count(const CTRL_TOPOLOGY* t) { return t->sasExpDevicePage0Count; }
U16 getPCIeSwitchPage0Count(const CTRL_TOPOLOGY* t) { return t->pcieSwitchDevicePage0Count; }

// Linear search that returns the catalogue's own node, not a copy. Changes to visited and offset
// are therefore seen by later lookups, and the pointer is valid until topologyCleanup.
PageNode* getDevicePage0ByDevHandle(CTRL_TOPOLOGY* t, U16 handle) {
  for (PageNode* n = t->devices; n; n = n->next)
    if (dev(n)->DevHandle == handle) return n;
  return nullptr;
}
PageNode* getExpanderPage0NodeByDevHandle(CTRL_TOPOLOGY* t, U16 handle) {
  for (PageNode* n = t->expanders; n; n = n->next)
    if (exp0(n)->DevHandle == handle) return n;
  return nullptr;
}
PageNode* getSwitchPage0NodeByDevHandle(CTRL_TOPOLOGY* t, U16 handle) {
  for (PageNode* n = t->switches; n; n = n->next)
    if (sw0(n)->DevHandle == handle) return n;
  return nullptr;
}

// Works on a partly filled topology, since free accepts null and empty lists are skipped. The
// pointers are cleared so that a second call frees nothing twice. The counters and the structure
// itself are left alone.
void topologyCleanup(CTRL_TOPOLOGY* t) {
  free(t->sasIOUnitPage0);
  free(t->pcieIOUnitPage0);
  freeList(t->devices);
  freeList(t->expanders);
  freeList(t->switches);
  t->sasIOUnitPage0 = t->pcieIOUnitPage0 = nullptr;
  t->devices = t->expanders = t->switches = nullptr;
}

namespace {

// Reads an IO unit page 0: its header into headerBytes, then the page.
U32 readIOUnitPage(CTRL_TOPOLOGY* t, bool sas, U32 headerBytes, U8** out, U32* outBytes, U64 oem,
                   ZL8_RSP_STATUS_T* rsp) {
  // Large enough for both callers, which ask for 36 bytes of the SAS page and 32 of the PCIe page.
  U8 hdr[36];
  memset(hdr, 0, sizeof hdr);
  void* p = hdr;
  U32 r = sas ? getSASIOUnitPage0(t->ctrlId, &p, headerBytes, MPI3_CONFIG_ACTION_PAGE_HEADER, oem, rsp)
              : getPCIeIOUnitPage0(t->ctrlId, &p, headerBytes, MPI3_CONFIG_ACTION_PAGE_HEADER, oem, rsp);
  if (r != 0) return r;
  MPI3_CONFIG_PAGE_HEADER h;
  memcpy(&h, hdr, sizeof h);
  // The page length is in units of 4 bytes: a PageLength of 25 means 100 bytes.
  U32 bytes = 4u * h.PageLength;
  // The fixed part is allocated even if the header reports less, so a length of 0 still gives a
  // 36-byte SAS page. getTopologyInfo depends on this when it reads byte 12.
  if (bytes < headerBytes) bytes = headerBytes;
  U8* page = static_cast<U8*>(calloc(1, bytes));
  if (page == nullptr) return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  p = page;
  r = sas ? getSASIOUnitPage0(t->ctrlId, &p, bytes, MPI3_CONFIG_ACTION_READ_CURRENT, oem, rsp)
          : getPCIeIOUnitPage0(t->ctrlId, &p, bytes, MPI3_CONFIG_ACTION_READ_CURRENT, oem, rsp);
  if (r != 0) {
    // The output pointer is set after a successful read only, so topologyCleanup cannot free this
    // block again.
    free(page);
    return r;
  }
  *out = page;
  *outBytes = bytes;
  return 0;
}

}  // namespace

U32 initializeCtrlTopology(CTRL_TOPOLOGY* t, U64 oem, ZL8_RSP_STATUS_T* rsp) {
  if (t == nullptr) {
    if (rsp) rsp->ZLStatus = ZL8_STATUS_NULL_POINTER;
    return ZL8_STATUS_NULL_POINTER;
  }
  // The first call passes this special value. Each later call passes the handle of the page just
  // read, and the firmware answers with the next device.
  U16 handle = MPI3_PAGEADDR_FIRST_HANDLE;
  for (U32 guard = 0; guard < kMaxCatalogPages; ++guard) {
    MPI3_DEVICE_PAGE0 page;
    memset(&page, 0, sizeof page);
    void* p = &page;
    U16 st[8];
    memset(st, 0, sizeof st);
    // A separate response per read keeps the caller's one untouched unless the read fails.
    ZL8_RSP_STATUS_T local;
    memset(&local, 0, sizeof local);
    U32 r = getDevicePage0(t->ctrlId, &p, handle, 0, st, oem, &local);
    if (r != 0) {
      if (rsp) *rsp = local;
      return r;
    }
    U16 ioc = st[0] & MPI3_IOCSTATUS_STATUS_MASK;
    // The normal end of the list: there is no device after the last handle. Other nonzero statuses
    // are real failures.
    if (ioc == MPI3_IOCSTATUS_CONFIG_INVALID_PAGE) break;
    if (ioc != 0) {
      MPI3_CONFIG_REQUEST req;
      // The failure report needs a request to describe, so one is rebuilt here with the fields
      // that identify the page.
      memset(&req, 0, sizeof req);
      req.PageType = MPI3_CONFIG_PAGETYPE_DEVICE;
      req.Action = MPI3_CONFIG_ACTION_READ_CURRENT;
      req.PageLength = 16;
      zlConfigPageFailure(rsp, &req, reinterpret_cast<const U8*>(st));
      return ZL8_STATUS_IOC_CONFIG_PAGE_FAILED;
    }
    U8 type = typeOfPage(&page);
    // Devices virtual by flag are counted here and those virtual by PCIe type in the last branch.
    // Both raise the same counter, because both take a 32-byte record.
    if (type == ZL8_VIRTUAL_DEVICE && (page.Flags & MPI3_DEVICE0_FLAGS_HIDDEN_OR_VIRTUAL)) {
      ++t->virtualDeviceCount;
    } else if (type == ZL8_SAS_SATA_DEVICE) {
      ++t->sataSasDeviceCount;
    } else if (type == ZL8_PCIE_NVME_DEVICE) {
      ++t->nvmeDeviceCount;
    } else if (type == ZL8_SAS_EXPANDER_DEVICE) {
      ++t->sasExpanderDeviceCount;
      MPI3_SAS_EXPANDER_PAGE0 e;
      memset(&e, 0, sizeof e);
      void* ep = &e;
      // An expander needs a second page for its phy count. It goes into its own list, and the
      // device page is still added below; the walk looks the device up first and then the expander
      // by the same handle.
      r = getSASExpanderPage0(t->ctrlId, &ep, page.DevHandle, 1, oem, rsp);
      if (r != 0) return r;
      if ((r = addSASExpanderDevice(t, &e)) != 0) return r;
      t->totalSASExpPhyCount = (U16)(t->totalSASExpPhyCount + e.NumPhys);
    } else if (type == ZL8_PCIE_SWITCH_DEVICE) {
      ++t->pcieSwitchDeviceCount;
      MPI3_PCIE_SWITCH_PAGE0 s;
      memset(&s, 0, sizeof s);
      void* sp = &s;
      r = getPCIeSwitchPage0(t->ctrlId, &sp, page.DevHandle, 1, oem, rsp);
      if (r != 0) return r;
      if ((r = addPCIeSwitchDevice(t, &s)) != 0) return r;
      t->totalPCIeSwitchPortCount = (U16)(t->totalPCIeSwitchPortCount + s.NumPorts);
    } else if (type == ZL8_VIRTUAL_DEVICE) {
      ++t->virtualDeviceCount;
    }
    // Devices of no known type are catalogued too. The walk then finds their handle and can report
    // the connection without writing a record.
    if ((r = addDevicePage0(t, &page)) != 0) return r;
    handle = page.DevHandle;
  }
  // Both pages are required. If the PCIe read fails, the SAS page already stored in the topology
  // is freed by the caller's cleanup.
  U32 r = readIOUnitPage(t, true, 36, &t->sasIOUnitPage0, &t->sasIOUnitPage0Bytes, oem, rsp);
  if (r != 0) return r;
  return readIOUnitPage(t, false, 32, &t->pcieIOUnitPage0, &t->pcieIOUnitPage0Bytes, oem, rsp);
}

U32 populateAndExploreSwitchPorts(CTRL_TOPOLOGY* t, U16 switchHandle, U32 portList, Out& o, U32* next, U8 port,
                                  U64 oem, ZL8_RSP_STATUS_T* rsp);

// Fills one expander's phy list and descends depth first into expanders below it. The caller must
// have written the record and list header, marked the expander visited and moved *next past the
// list.
U32 populateAndExploreExpPhy(CTRL_TOPOLOGY* t, U16 expHandle, U32 phyList, Out& o, U32* next, U8 port, U64 oem,
                             ZL8_RSP_STATUS_T* rsp) {
  const U32 entry = *next;
  // Stays 0 if the list header lies outside the buffer, and then no phy is read.
  U16 count = 0;
  if (o.fits(phyList, sizeof(ZL8_ARRAY_HEADER_T)))
    memcpy(&count, o.b + phyList + offsetof(ZL8_ARRAY_HEADER_T, availableNumberOfElements), sizeof count);
  U32 status = 0;
  for (U16 p = 0; p < count; ++p) {
    U32 e = phyList + sizeof(ZL8_ARRAY_HEADER_T) + 8u * p;
    o.u8(e + kPhyPort, port);
    MPI3_SAS_EXPANDER_PAGE1 pg;
    memset(&pg, 0, sizeof pg);
    void* pp = &pg;
    status = getSASExpanderPage1(t->ctrlId, expHandle, &pp, (U8)p, oem, rsp);
    if (status != 0) {
      if (rsp) rsp->ZLStatus = status;
      *next = entry;
      return status;
    }
    o.u8(e + kPhyId, (U8)p);
    // Stores 1 for a disabled phy and 0 otherwise.
    o.u8(e + kPhyFlags, (pg.NegotiatedLinkRate >> MPI3_SAS_NEG_LINK_RATE_SHIFT) == MPI3_SAS_NEG_LINK_RATE_PHY_DISABLED);
    PageNode* dn = getDevicePage0ByDevHandle(t, pg.AttachedDevHandle);
    // Nothing known is attached. The entry keeps its port, number and flag, with type and offset
    // still zero.
    if (dn == nullptr) continue;
    o.u8(e + kPhyAttached, dev(dn)->DeviceSpecific.SasSataFormat.AttachedPhyIdentifier);
    // The phy leading up to the controller was marked by getTopologyInfo. Keeping the mark means
    // neither branch below matches, so the walk does not turn back and the entry's offset stays 0.
    if (o.get8(e + kPhyType) != ZL8_CONTROLLER) o.u8(e + kPhyType, typeOfPage(dev(dn)));
    U8 type = o.get8(e + kPhyType);
    if (type == ZL8_SAS_SATA_DEVICE || type == ZL8_PCIE_NVME_DEVICE || type == ZL8_VIRTUAL_DEVICE) {
      linkEndDevice(o, dn, type, e + kPhyOffset, next);
    } else if (type == ZL8_SAS_EXPANDER_DEVICE) {
      PageNode* child = getExpanderPage0NodeByDevHandle(t, dev(dn)->DevHandle);
      if (child == nullptr) {
        status = 1;
        continue;
      }
      // Reached through a further phy of a wide link, or when the link leads back up to the
      // parent.
      if (child->visited) {
        o.u16(e + kPhyOffset, child->offset);
        continue;
      }
      // Must precede the recursion, because the child's own phy list contains the link back to
      // this expander.
      child->visited = 1;
      child->offset = (U16)*next;
      Walk w{t, o, oem, rsp};
      writeExpander(w, child, *next);
      o.u16(e + kPhyOffset, child->offset);
      // The child's record, list header and entries are reserved before descending, so that its
      // devices land behind its list. With 12 phys that is 24 + 8 * 13 = 128 bytes.
      const U16 childPhys = exp0(child)->NumPhys;
      *next += 24 + 8u * (childPhys + 1u);
      MPI3_SAS_EXPANDER_PAGE1 cp;
      memset(&cp, 0, sizeof cp);
      void* cpp = &cp;
      // Reads the same link from the child's side, to learn which phy of this expander it ends on.
      U32 cr = getSASExpanderPage1(t->ctrlId, pg.AttachedDevHandle, &cpp, pg.AttachedPhyIdentifier, oem, rsp);
      if (cr == 0) {
        U32 ce = child->offset + 24u + 8u + 8u * pg.AttachedPhyIdentifier;
        // The phy number comes from the firmware. One beyond the child's list would otherwise
        // overwrite the record that follows.
        if (pg.AttachedPhyIdentifier < childPhys) {
          o.u8(ce + kPhyAttached, cp.AttachedPhyIdentifier);
          o.u8(ce + kPhyPort, exp0(child)->IOUnitPort);
          o.u8(ce + kPhyType, ZL8_SAS_EXPANDER_DEVICE);
        }
        cr = populateAndExploreExpPhy(t, exp0(child)->DevHandle, child->offset + 24u, o, next,
                                      exp0(child)->IOUnitPort, oem, rsp);
      }
      // A child that cannot be explored is logged and the error dropped, so the remaining phys of
      // this expander are still handled.
      if (cr != 0) debugLog(ZL8_DBG_ERROR, "%s: expander 0x%x below 0x%x: status 0x%x", __func__,
                            exp0(child)->DevHandle, expHandle, cr);
      status = 0;
    }
  }
  return status;
}

// Fills one switch's port list. Unlike the expander walk it does not recurse: end devices are
// linked, while a switch found below this one gets its type but no record and no offset.
U32 populateAndExploreSwitchPorts(CTRL_TOPOLOGY* t, U16 switchHandle, U32 portList, Out& o, U32* next, U8 port,
                                  U64 oem, ZL8_RSP_STATUS_T* rsp) {
  const U32 entry = *next;
  U16 count = 0;
  if (o.fits(portList, sizeof(ZL8_ARRAY_HEADER_T)))
    memcpy(&count, o.b + portList + offsetof(ZL8_ARRAY_HEADER_T, availableNumberOfElements), sizeof count);
  U32 status = 0;
  for (U16 q = 0; q < count; ++q) {
    U32 e = portList + sizeof(ZL8_ARRAY_HEADER_T) + 8u * q;
    o.u8(e + kSwPort, port);
    MPI3_PCIE_SWITCH_PAGE1 pg;
    memset(&pg, 0, sizeof pg);
    void* pp = &pg;
    status = getPCIeSwitchPage1(t->ctrlId, switchHandle, &pp, (U8)q, oem, rsp);
    if (status != 0) {
      if (rsp) rsp->ZLStatus = status;
      *next = entry;
      return status;
    }
    o.u8(e + kSwNum, (U8)q);
    o.u8(e + kSwReserved, 0xFF);
    // The upstream port was marked by getTopologyInfo before this call. Stopping here preserves
    // its type and zero offset, though the port bytes above have been rewritten.
    if (o.get8(e + kSwType) == ZL8_CONTROLLER) continue;
    PageNode* dn = getDevicePage0ByDevHandle(t, pg.AttachedDevHandle);
    if (dn == nullptr) continue;
    U8 type = typeOfPage(dev(dn));
    o.u8(e + kSwType, type);
    if (type == ZL8_SAS_SATA_DEVICE || type == ZL8_PCIE_NVME_DEVICE || type == ZL8_VIRTUAL_DEVICE)
      linkEndDevice(o, dn, type, e + kSwOffset, next);
  }
  return status;
}

U32 getTopologyInfo(ZL8_LIB_CMD_PARAM_T* plcp) {
  ZL8_RSP_STATUS_T* rsp = &plcp->cmdRsp;
  auto fail = [&](U32 s) {
    rsp->ZLStatus = s;
    return s;
  };
  const U32 n = plcp->numDataBufElements;
  if (n == 0) return fail(ZL8_STATUS_DATA_BUF_COUNT_ZERO);
  ZL8_DATA_BUF_T* b0 = zlPacketDataBuf(plcp, 0);
  U8* buf = reinterpret_cast<U8*>((uintptr_t)b0->address);
  if (buf == nullptr) return fail(ZL8_STATUS_NULL_POINTER);
  // Eight bytes hold just the leading header. A buffer of exactly that length is a size query.
  if (b0->length < 8) return fail(ZL8_STATUS_INVALID_INPUT_PARAMETER);
  if (b0->flags != ZL8_DIR_READ) return fail(ZL8_STATUS_INVALID_DATA_BUF_FLAG);
  // The walk depends on this: a zero type byte means not yet marked, and entries without a device
  // are left as zero.
  memset(buf, 0, b0->length);
  CTRL_TOPOLOGY t;
  memset(&t, 0, sizeof t);
  t.ctrlId = plcp->ctrlId;
  U32 r = initializeCtrlTopology(&t, plcp->oemBufferAddress, rsp);
  if (r != 0) {
    topologyCleanup(&t);
    return fail(r);
  }
  // This count sets both the number of controller entries and the start of the free space behind
  // them.
  const U8 ctrlPhys = t.sasIOUnitPage0[12];
  // Counted in units of 8 bytes. The 4 covers the leading header, controller record and list
  // header. Each expander is charged with the phys of all expanders, which makes this an upper
  // bound. With 8 controller phys, two expanders of 12 phys and 10 disks: 12 + 28 * 2 + 30 = 98
  // units, or 784 bytes, where 592 are used. The sums are 64-bit because the products can exceed
  // 32 bits.
  const U64 units = (U64)ctrlPhys + 4 + 4ull * t.virtualDeviceCount +
                    ((U64)t.totalSASExpPhyCount + 4) * t.sasExpanderDeviceCount +
                    ((U64)t.totalPCIeSwitchPortCount + 4) * t.pcieSwitchDeviceCount +
                    3ull * ((U64)t.sataSasDeviceCount + t.nvmeDeviceCount);
  const U64 size64 = 8 * units;
  // Offsets are 16-bit: a larger topology cannot be described at all.
  if (size64 > ZL8_TOPOLOGY_MAX_BYTES) {
    debugLog(ZL8_DBG_ERROR, "%s: topology of %llu bytes exceeds the 16-bit offsets", __func__,
             (unsigned long long)size64);
    topologyCleanup(&t);
    return fail(ZL8_STATUS_INVALID_INPUT_PARAMETER);
  }
  const U32 size = (U32)size64;
  Out o{buf, b0->length};
  // A length of exactly 8 passes and receives the size. Anything longer must hold the whole bound,
  // otherwise the header is marked as an error and no topology is written.
  if (b0->length > 8 && b0->length < size) {
    buf[0] = 0;
    zlSetHdr(buf, ZL8_API_HEADER_TYPE_REGULAR, ZL8_API_BUFFER_STATUS_ERROR);
    topologyCleanup(&t);
    return fail(ZL8_STATUS_INVALID_INPUT_PARAMETER);
  }
  buf[0] = kRecordInfo;
  // Reports the upper bound, not the bytes finally used. A caller can allocate this size and call
  // again.
  memcpy(buf + offsetof(ZR8_API_HEADER, availableSizeInBytes), &size, sizeof size);
  if (b0->length > 8) {
    // Fixed start of the layout: controller record at 8, its phy list header at 24, entries from
    // 32. With 8 phys the first device record goes to 96.
    o.record(8, 16, ZL8_CONTROLLER);
    o.u16(8 + 14, 24);
    o.array(24, ctrlPhys);
    U32 next = 32 + 8u * ctrlPhys;
    const MPI3_SAS_IO_UNIT_PAGE0* sasPage = reinterpret_cast<const MPI3_SAS_IO_UNIT_PAGE0*>(t.sasIOUnitPage0);
    const MPI3_PCIE_IO_UNIT_PAGE0* pciePage = reinterpret_cast<const MPI3_PCIE_IO_UNIT_PAGE0*>(t.pcieIOUnitPage0);
    // The count is trusted only if the page reaches as far as the phy entries; otherwise there are
    // no PCIe phys.
    const U8 pciePhys = t.pcieIOUnitPage0Bytes >= offsetof(MPI3_PCIE_IO_UNIT_PAGE0, PhyData) ? pciePage->NumPhys : 0;
    for (U32 k = 0; k < ctrlPhys; ++k) {
      const U32 e = 32 + 8 * k;
      MPI3_SAS_IO_UNIT0_PHY_DATA sp;
      // An entry missing from the page stays zero and is then treated as a phy with nothing
      // attached.
      memset(&sp, 0, sizeof sp);
      // Only phy entries the page read delivered are looked at.
      if (offsetof(MPI3_SAS_IO_UNIT_PAGE0, PhyData) + sizeof sp * (k + 1) <= t.sasIOUnitPage0Bytes)
        memcpy(&sp, &sasPage->PhyData[0] + k, sizeof sp);
      o.u8(e + kPhyPort, sp.IOUnitPort);
      o.u8(e + kPhyId, (U8)k);
      U16 h = sp.AttachedDevHandle;
      // Both 0 and 0xFFFF mean no SAS device. The PCIe phy with the same index is then tried, so
      // one controller entry can show either kind of link.
      if (h == 0 || h == 0xFFFF) {
        h = 0;
        if (pciePhys > k &&
            offsetof(MPI3_PCIE_IO_UNIT_PAGE0, PhyData) + sizeof(MPI3_PCIE_IO_UNIT0_PHY_DATA) * (k + 1) <=
                t.pcieIOUnitPage0Bytes) {
          MPI3_PCIE_IO_UNIT0_PHY_DATA pp;
          memcpy(&pp, &pciePage->PhyData[0] + k, sizeof pp);
          if (pp.AttachedDevHandle != 0 && pp.AttachedDevHandle != 0xFFFF) h = pp.AttachedDevHandle;
        }
      }
      PageNode* dn = h ? getDevicePage0ByDevHandle(&t, h) : nullptr;
      if (dn == nullptr) continue;
      const U8 conn = attachedConnectionOf(dev(dn));
      const U8 type = typeOfPage(dev(dn));
      o.u8(e + kPhyAttached, conn);
      o.u8(e + kPhyType, type);
      if (type == ZL8_SAS_SATA_DEVICE || type == ZL8_PCIE_NVME_DEVICE || type == ZL8_VIRTUAL_DEVICE) {
        linkEndDevice(o, dn, type, e + kPhyOffset, &next);
      } else if (type == ZL8_SAS_EXPANDER_DEVICE) {
        PageNode* en = getExpanderPage0NodeByDevHandle(&t, dev(dn)->DevHandle);
        if (en == nullptr) continue;
        // Typical for a wide port: when four controller phys lead to one expander, the first
        // writes and explores it and the other three just store its offset.
        if (en->visited) {
          o.u16(e + kPhyOffset, en->offset);
          continue;
        }
        en->visited = 1;
        en->offset = (U16)next;
        Walk w{&t, o, plcp->oemBufferAddress, rsp};
        writeExpander(w, en, next);
        o.u16(e + kPhyOffset, en->offset);
        MPI3_SAS_EXPANDER_PAGE1 pg;
        memset(&pg, 0, sizeof pg);
        void* pp = &pg;
        r = getSASExpanderPage1(t.ctrlId, exp0(en)->DevHandle, &pp, conn, plcp->oemBufferAddress, rsp);
        // Failing to read the expander's side of the link ends the whole command, whereas failures
        // inside the exploration below are logged and tolerated.
        if (r != 0) {
          topologyCleanup(&t);
          return fail(r);
        }
        const U16 phys = exp0(en)->NumPhys;
        if (conn < phys) {
          U32 pe = en->offset + 32u + 8u * conn;
          o.u8(pe + kPhyId, conn);
          o.u8(pe + kPhyAttached, pg.AttachedPhyIdentifier);
          o.u8(pe + kPhyPort, exp0(en)->IOUnitPort);
          // Has to be set before the exploration, which tests this byte to recognise the way back
          // to the controller.
          o.u8(pe + kPhyType, ZL8_CONTROLLER);
          o.u16(pe + kPhyOffset, 0);
        }
        // Moves past the expander before its devices are written: from 96 with 12 phys to 224.
        next = en->offset + 24u + 8u * (phys + 1u);
        U32 er = populateAndExploreExpPhy(&t, exp0(en)->DevHandle, en->offset + 24u, o, &next, exp0(en)->IOUnitPort,
                                          plcp->oemBufferAddress, rsp);
        if (er != 0) debugLog(ZL8_DBG_ERROR, "%s: expander 0x%x exploration: status 0x%x", __func__,
                              exp0(en)->DevHandle, er);
      } else if (type == ZL8_PCIE_SWITCH_DEVICE) {
        PageNode* sn = getSwitchPage0NodeByDevHandle(&t, dev(dn)->DevHandle);
        if (sn == nullptr) continue;
        if (sn->visited) {
          o.u16(e + kPhyOffset, sn->offset);
          continue;
        }
        sn->visited = 1;
        sn->offset = (U16)next;
        const U16 ports = sw0(sn)->NumPorts;
        o.record(next, 24, ZL8_PCIE_SWITCH_DEVICE);
        o.u16(next + 14, (U16)(next + 24));
        // The switch record is identified by the device page's WWID; the switch page supplies the
        // port count and handles.
        o.u64(next + 16, dev(dn)->WWID);
        o.array(next + 24, ports);
        o.u16(e + kPhyOffset, sn->offset);
        next += 24 + 8u * (ports + 1u);
        if (conn < ports) {
          U32 pe = sn->offset + 32u + 8u * conn;
          o.u8(pe + kSwNum, conn);
          o.u8(pe + kSwPort, sp.IOUnitPort);
          o.u8(pe + kSwReserved, sp.IOUnitPort);
          // As with expanders, the mark must be in place before the ports are explored, or the
          // upstream port would be looked up as a device.
          o.u8(pe + kSwType, ZL8_CONTROLLER);
          o.u16(pe + kSwOffset, 0);
        }
        U32 sr = populateAndExploreSwitchPorts(&t, sw0(sn)->DevHandle, sn->offset + 24u, o, &next,
                                               sw0(sn)->IOUnitPort, plcp->oemBufferAddress, rsp);
        if (sr != 0) debugLog(ZL8_DBG_ERROR, "%s: switch 0x%x exploration: status 0x%x", __func__,
                              sw0(sn)->DevHandle, sr);
      }
    }
  }
  topologyCleanup(&t);
  // Clears what tolerated exploration failures may have left in the response. The element count
  // and buffer statuses must therefore be set afterwards.
  memset(&plcp->cmdRsp, 0, sizeof plcp->cmdRsp);
  rsp->dataBufStatus.dataBufStat.numberOfElements = n;
  // A size query reports 8 bytes here, a full answer the computed bound.
  setBufStatus(plcp, 0, size < b0->length ? size : b0->length, ZL8_API_BUFFER_STATUS_SUCCESS);
  for (U32 k = 1; k < n; ++k) setBufStatus(plcp, k, 0, ZL8_API_BUFFER_STATUS_UNDEFINED);
  rsp->ZLStatus = 0;
  return 0;
}
