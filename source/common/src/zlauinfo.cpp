// Addressable-unit information composed by the library: the firmware's unit
// references and records (RAID personality) completed with probes of the
// fields outside the contract and with records for units beyond the
// firmware's count, or every unit record built from probes (HBA
// personality); the probe-only answer; the drive's interface type.
#include <stdlib.h>
#include <string.h>

#include <initializer_list>

#include "wire/ArrayWalk.h"
#include "wire/Mpi3.h"
#include "wire/ScsiOps.h"
#include "source/common/inc/zlfwcmd.h"
#include "source/common/inc/zldrives.h"
#include "source/common/inc/zlhandlers.h"
#include "source/common/inc/zlmpi.h"
#include "source/vmware/inc/zlvmware.h"

namespace {

// Builds, for each addressable unit of a drive, a reference, a record of values and a mask record
// with ones where a value counts, in parallel arrays behind 8-byte headers. getPdAUInfo sends the
// firmware command with its own buffers, learns from a contract record which fields the firmware
// supplies, has the gaps filled by SCSI probes and copies the results out. Failed probes leave
// their fields unmarked and are noted in a ZL8_PROBE_FAILURE, which finish merges into the
// response. A supervisor-only refusal can lead to a reduced answer made from probes alone.
const U32 kRef = sizeof(ZR8_PD_AU_REF);
const U32 kAu = sizeof(ZR8_PD_AU_INFO);

// Element i lies at 8 + kRef * i. There is no range check, so i must stay below the count the
// array was allocated for.
ZR8_PD_AU_REF* refAt(U8* a, U32 i) { return reinterpret_cast<ZR8_PD_AU_REF*>(a + 8 + kRef * i); }
ZR8_PD_AU_INFO* auAt(U8* a, U32 i) { return reinterpret_cast<ZR8_PD_AU_INFO*>(a + 8 + kAu * i); }
U16 avail(const U8* a) { return reinterpret_cast<const ZL8_ARRAY_HEADER_T*>(a)->availableNumberOfElements; }

bool present(ZL8_LIB_CMD_PARAM_T* p, U32 i) {
  if (i >= p->numDataBufElements) return false;
  ZL8_DATA_BUF_T* b = zlPacketDataBuf(p, i);
  return b->address != 0 && b->length != 0;
}
U8* addr(ZL8_LIB_CMD_PARAM_T* p, U32 i) { return reinterpret_cast<U8*>((uintptr_t)zlPacketDataBuf(p, i)->address); }
ZL8_DATA_BUFFER_STATUS* bs(ZL8_RSP_STATUS_T* r, U32 i) { return &r->dataBufStatus.dataBufStat.bufferStatus[i]; }

// Copies no more than the caller's buffer holds and reports the copied length as success: 264
// bytes of answer into a 100-byte buffer give a length of 100. An absent buffer is marked as
// skipped.
void copyOut(ZL8_LIB_CMD_PARAM_T* p, U32 i, const U8* src, U32 size) {
  if (!present(p, i)) {
    setBufStatus(p, i, 0, ZL8_API_BUFFER_STATUS_SKIPPED);
    return;
  }
  U32 len = zlPacketDataBuf(p, i)->length < size ? zlPacketDataBuf(p, i)->length : size;
  memcpy(addr(p, i), src, len);
  setBufStatus(p, i, len, ZL8_API_BUFFER_STATUS_SUCCESS);
}

// Namespace ids start at 1 and units at 0, so a LUN entry of 0 on an NVMe drive gives 1. Only the
// first four bytes of the entry are used, in their order in memory; other interfaces get 0.
U32 nsOf(U64 lun, U8 ifType) {
  if (ifType != ZR8_PD_INTERFACE_TYPE_NVME) return 0;
  U32 v;
  memcpy(&v, &lun, 4);
  return v + 1;
}

U64 lunEntry(const U8* list, U32 i) {
  U64 v;
  memcpy(&v, list + ZR8_ARRAY_HEADER_BYTES + sizeof v * i, sizeof v);
  return v;
}

// Capacity of one unit into value and populated records.
U32 capacity(U32 ctrlId, U16 pid, U64 lun, ZR8_PD_AU_INFO* v, ZR8_PD_AU_INFO* pop, const ZR8_PD_AU_INFO* contract,
             ZL8_PROBE_FAILURE* pf, U64 oem, bool all, U64* blocksOut) {
  // One capacity read serves up to five fields. With all set, each is taken from the probe;
  // otherwise only those that are zero in the contract record, which means the firmware does not
  // supply them. Each value written is matched by ones in pop.
  U64 blocks = 0;
  U32 bsz = 0, exp = 0;
  U8 pt = 0, pe = 0;
  ZL8_RSP_STATUS_T rsp;
  memset(&rsp, 0, sizeof rsp);
  U32 r = fireReadCapacity(ctrlId, pid, &blocks, &bsz, &exp, &pt, &pe, lun, oem, &rsp);
  // Handed over even when the read failed, so callers look at the block count only after a return
  // of 0.
  if (blocksOut) *blocksOut = blocks;
  if (r != 0) {
    setSCSICmdStat(r, pf);
    return r;
  }
  if (all || !(contract->properties.raw & 0x7)) {
    v->properties.raw = (v->properties.raw & ~0x7u) | pt;
    pop->properties.raw |= 0x7;
  }
  if (all || contract->rawSize == 0) {
    v->rawSize = blocks;
    pop->rawSize = ~0ull;
  }
  if (all || contract->userDataBlockSize == 0) {
    v->userDataBlockSize = (U16)bsz;
    pop->userDataBlockSize = 0xFFFF;
  }
  if (all || contract->emulatedBlockSizeRatio == 0) {
    v->emulatedBlockSizeRatio = (U8)exp;  // logical blocks per physical block, as a power of two
    pop->emulatedBlockSizeRatio = 0xFF;
  }
  // This bit is written only when the whole record is made from probes; the gap-filling path
  // leaves it to the firmware.
  if (all) {
    v->properties.raw = (v->properties.raw & ~0x8u) | (pe ? 0x8u : 0u);
    pop->properties.raw |= 0x8;
  }
  return 0;
}

// Write-cache fills from the Caching mode page; bit selects the field.
U32 cachePage(U32 ctrlId, U16 pid, U64 lun, U8 pc, U8* wce, ZL8_PROBE_FAILURE* pf, U64 oem) {
  U8* buf = static_cast<U8*>(calloc(1, 255));
  if (buf == nullptr) return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  ZL8_RSP_STATUS_T rsp;
  memset(&rsp, 0, sizeof rsp);
  U32 r = fireSCSIModeSense(ctrlId, pid, scsi::MODE_CACHING, pc, 0, buf, 255, lun, oem, &rsp);
  if (r == 0) {
    // The mode page follows a 4-byte header and the block descriptors, whose length is in byte 3.
    // With buf[3] = 8 the page starts at 12, and write cache enable is bit 2 of byte 14. Byte 3
    // comes from the drive and can be up to 255, which would put the page at 259, so the index is
    // checked before use.
    U32 page = 4u + buf[3];
    *wce = page + 2 < 255 ? (U8)((buf[page + 2] >> 2) & 1) : 0;
  }
  setSCSICmdStat(r, pf);
  free(buf);
  return r;
}

}  // namespace

// Page control 0x00 asks for the current values. After a failed probe v and pop stay as they were,
// so nothing is marked as populated here.
U32 fillWCE(U32 ctrlId, const ZR8_PD_AU_REF* ref, ZR8_PD_AU_INFO* v, ZR8_PD_AU_INFO* pop, ZL8_PROBE_FAILURE* pf,
            U64 oem) {
  U8 w = 0;
  U32 r = cachePage(ctrlId, ref->ref.zrDevRef.persistentId, v->ref.lun, 0x00, &w, pf, oem);
  if (r == 0) {
    v->properties.raw = (v->properties.raw & ~0x10u) | (w ? 0x10u : 0u);
    pop->properties.raw |= 0x10;
  }
  return r;
}

// Page control 0x80 asks for the default values, which go to bit 0x20. SATA returns 0 without a
// probe and without marking the field, so a return of 0 does not prove that it is filled.
U32 fillWCEUnchanged(U32 ctrlId, const ZR8_PD_AU_REF* ref, ZR8_PD_AU_INFO* v, ZR8_PD_AU_INFO* pop,
                     ZL8_PROBE_FAILURE* pf, U64 oem, U8 ifType) {
  if (ifType == ZR8_PD_INTERFACE_TYPE_SATA) return 0;
  U8 w = 0;
  U32 r = cachePage(ctrlId, ref->ref.zrDevRef.persistentId, v->ref.lun, 0x80, &w, pf, oem);
  if (r == 0) {
    v->properties.raw = (v->properties.raw & ~0x20u) | (w ? 0x20u : 0u);
    pop->properties.raw |= 0x20;
  }
  return r;
}

// Page control 0x40 asks for the changeable mask, not for values: a 1 in the write-cache position
// means that the setting can be changed, hence the result goes to capabilities instead of
// properties.
U32 fillWCEChangeable(U32 ctrlId, const ZR8_PD_AU_REF* ref, ZR8_PD_AU_INFO* v, ZR8_PD_AU_INFO* pop,
                      ZL8_PROBE_FAILURE* pf, U64 oem) {
  U8 w = 0;
  U32 r = cachePage(ctrlId, ref->ref.zrDevRef.persistentId, v->ref.lun, 0x40, &w, pf, oem);
  if (r == 0) {
    v->capabilities.raw = (v->capabilities.raw & ~1u) | (w ? 1u : 0u);
    pop->capabilities.raw |= 1;
  }
  return r;
}

// Fills only the gaps of a unit the firmware has described. The contract c decides, not the value:
// a zero that the firmware vouches for is not probed again. Probe errors are kept in pf; the
// return is 0 in any case.
U32 fillPDAUInfoUptoFWSupportedLuns(U32 ctrlId, const ZR8_PD_AU_REF* ref, ZR8_PD_AU_INFO* v, ZR8_PD_AU_INFO* pop,
                                    const ZR8_PD_AU_INFO* c, ZL8_PROBE_FAILURE* pf, U64 oem, U8 ifType) {
  if (c->auStatus == 0 || !(c->properties.raw & 7) || c->rawSize == 0 || c->userDataBlockSize == 0 ||
      c->emulatedBlockSizeRatio == 0) {
    // One read runs if any of the five fields tested above is missing, and capacity then fills
    // just the missing ones. auStatus is not part of the read's answer but derived from it: 0
    // blocks means bad.
    U64 blocks = 0;
    if (capacity(ctrlId, ref->ref.zrDevRef.persistentId, v->ref.lun, v, pop, c, pf, oem, false, &blocks) == 0 &&
        c->auStatus == 0) {
      v->auStatus = blocks == 0 ? ZR8_PD_AU_STATUS_BAD : ZR8_PD_AU_STATUS_GOOD;
      pop->auStatus = 0xFFFF;
    }
  }
  if (!(c->properties.raw & 0x10)) fillWCE(ctrlId, ref, v, pop, pf, oem);
  if (!(c->properties.raw & 0x20)) fillWCEUnchanged(ctrlId, ref, v, pop, pf, oem, ifType);
  if (!(c->capabilities.raw & 1)) fillWCEChangeable(ctrlId, ref, v, pop, pf, oem);
  return 0;
}

// Makes a whole record for a unit past the firmware's count. i is both the unit index and the
// position in the REPORT LUNS list, so the list must hold more than i entries. The return is that
// of the last probe; failures of the earlier ones show only in pf.
U32 fillPDAUInfoForUnusableLuns(U32 ctrlId, U16 pid, ZR8_PD_AU_REF* ref, ZR8_PD_AU_INFO* v, ZR8_PD_AU_INFO* pop,
                                ZR8_PD_AU_INFO* c, ZL8_PROBE_FAILURE* pf, U64 oem, U8 ifType, U32 i,
                                const U8* lunList) {
  // The unit belongs to the drive asked for: its reference carries that
  // drive's persistent id, and every probe goes to it.
  ref->ref.zrDevRef.persistentId = pid;
  ref->lun = lunEntry(lunList, i);
  ref->ns = nsOf(ref->lun, ifType);
  v->ref.ref.zrDevRef.persistentId = pid;
  pop->ref.ref.zrDevRef.persistentId = 0xFFFF;
  v->ref.lun = ref->lun;
  pop->ref.lun = ~0ull;
  v->ref.ns = ref->ns;
  pop->ref.ns = 0xFFFFFFFFu;
  v->auIndex = (U8)i;
  pop->auIndex = 0xFF;
  v->interfaceType = ifType;
  pop->interfaceType = 0xFF;
  v->auStatus = ZR8_PD_AU_STATUS_UNUSABLE;
  pop->auStatus = 0xFFFF;
  capacity(ctrlId, pid, ref->lun, v, pop, c, pf, oem, true, nullptr);
  fillWCE(ctrlId, ref, v, pop, pf, oem);
  fillWCEUnchanged(ctrlId, ref, v, pop, pf, oem, ifType);
  U32 r = fillWCEChangeable(ctrlId, ref, v, pop, pf, oem);
  pop->reducedInfoType = 0xFF;
  v->security.raw &= (U16)~1u;
  pop->security.raw |= 1;
  v->auUnusableReason = ZR8_PD_AU_UNUSABLE_LIMIT_EXCEEDED;
  pop->auUnusableReason = 0xFF;
  setAPIHeader(v, ZL8_API_BUFFER_STATUS_SUCCESS, kAu);
  setAPIHeader(c, ZL8_API_BUFFER_STATUS_SUCCESS, kAu);
  setAPIHeader(pop, ZL8_API_BUFFER_STATUS_SUCCESS, kAu);
  return r;
}

// Builds a record with no help from the firmware. The caller has already set the persistent id,
// LUN and namespace in ref; they are copied into v before the probes, because the cache probes
// take the LUN from there.
U32 fillAllPDAUInfo(U32 ctrlId, ZR8_PD_AU_REF* ref, ZR8_PD_AU_INFO* v, ZR8_PD_AU_INFO* pop, ZL8_PROBE_FAILURE* pf,
                    U64 oem, U8 ifType, U32 i) {
  ref->ref.zrDevRef.seqNum = 0;
  v->ref = *ref;
  pop->ref.ref.zrDevRef.persistentId = 0xFFFF;
  pop->ref.ref.zrDevRef.seqNum = 0xFFFF;
  pop->ref.ns = 0xFFFFFFFFu;
  pop->ref.lun = ~0ull;
  v->auIndex = (U8)i;
  pop->auIndex = 0xFF;
  v->interfaceType = ifType;
  pop->interfaceType = 0xFF;
  v->reducedInfoType = 1;
  pop->reducedInfoType = 0xFF;
  v->auStatus = ZR8_PD_AU_STATUS_GOOD;
  pop->auStatus = 0xFFFF;
  U64 blocks = 1;
  // v is passed in the contract's place, which capacity does not consult when all is set. The
  // status starts as good and turns bad only on a successful read of 0 blocks, so a failed read
  // leaves it good.
  if (capacity(ctrlId, ref->ref.zrDevRef.persistentId, ref->lun, v, pop, v, pf, oem, true, &blocks) == 0 &&
      blocks == 0)
    v->auStatus = ZR8_PD_AU_STATUS_BAD;
  fillWCE(ctrlId, ref, v, pop, pf, oem);
  fillWCEUnchanged(ctrlId, ref, v, pop, pf, oem, ifType);
  U32 r = fillWCEChangeable(ctrlId, ref, v, pop, pf, oem);
  v->security.raw &= (U16)~1u;
  pop->security.raw |= 1;
  v->auUnusableReason = ZR8_PD_AU_UNUSABLE_NONE;
  pop->auUnusableReason = 0xFF;
  setAPIHeader(v, ZL8_API_BUFFER_STATUS_SUCCESS, kAu);
  setAPIHeader(pop, ZL8_API_BUFFER_STATUS_SUCCESS, kAu);
  return r;
}

U32 fillPDAUInfoArray(U32 ctrlId, U16 pid, U8 ifType, U32 n, U8* refs, U8* vals, U8* pops, U8* cons,
                      ZL8_PROBE_FAILURE* pf, U64 oem) {
  const U32 f = avail(vals);
  // Units below first take the gap-filling path. With n = 4, f = 6 gives 4, f = 2 gives 2 and f =
  // 0 gives 1, so unit 0 is treated as described even when the firmware counted none.
  const U32 first = f > n ? n : (f == 0 ? 1 : f);
  for (U32 i = 0; i < first && i < n; ++i)
    fillPDAUInfoUptoFWSupportedLuns(ctrlId, refAt(refs, i), auAt(vals, i), auAt(pops, i), auAt(cons, i), pf, oem,
                                    ifType);
  U32 running = 0;
  if (f < n) {
    U8* list = static_cast<U8*>(calloc(1, 8 * (size_t)n + 8));
    if (list == nullptr) return ZL8_STATUS_MEMORY_ALLOC_FAILED;
    ZL8_RSP_STATUS_T rsp;
    memset(&rsp, 0, sizeof rsp);
    U16 count = 0;
    running = reportLunsScsiCmd(ctrlId, pid, 8 * n + 8, list, &count, oem, &rsp);
    setSCSICmdStat(running, pf);
    // A failure sticks: once running is nonzero the remaining units get error headers and no
    // probes. With n = 4, first = 1 and a failure at unit 2, unit 3 is only marked.
    for (U32 i = first; i < n; ++i) {
      if (running == 0) {
        running = fillPDAUInfoForUnusableLuns(ctrlId, pid, refAt(refs, i), auAt(vals, i), auAt(pops, i),
                                              auAt(cons, i), pf, oem, ifType, i, list);
      } else {
        setAPIHeader(refAt(refs, i), ZL8_API_BUFFER_STATUS_ERROR, kRef);
        setAPIHeader(auAt(vals, i), ZL8_API_BUFFER_STATUS_ERROR, kAu);
        setAPIHeader(auAt(pops, i), ZL8_API_BUFFER_STATUS_ERROR, kAu);
        setAPIHeader(auAt(cons, i), ZL8_API_BUFFER_STATUS_ERROR, kAu);
      }
    }
    free(list);
  }
  const U8 st = running == 0 ? ZL8_API_BUFFER_STATUS_SUCCESS : ZL8_API_BUFFER_STATUS_ERROR;
  setArrayHeader(refs, st, (U16)n, (U16)n, (U16)kRef);
  setArrayHeader(vals, st, (U16)n, (U16)n, (U16)kAu);
  setArrayHeader(pops, st, (U16)n, (U16)n, (U16)kAu);
  setArrayHeader(cons, st, (U16)n, (U16)n, (U16)kAu);
  // Probe failures are told through the array headers and pf; only lack of memory becomes a return
  // code.
  return running == ZL8_STATUS_MEMORY_ALLOC_FAILED ? running : 0;
}

// Takes the units in the order of the LUN list. A probe error does not stop the loop; a memory
// failure does, and then the array headers are not written.
U32 fillAllPDAUInfoArray(U32 ctrlId, U16 pid, U8 ifType, U32 n, const U8* list, U8* refs, U8* vals, U8* pops,
                         ZL8_PROBE_FAILURE* pf, U64 oem) {
  U32 r = 0;
  for (U32 i = 0; i < n; ++i) {
    ZR8_PD_AU_REF* ref = refAt(refs, i);
    ref->ref.zrDevRef.persistentId = pid;
    ref->lun = lunEntry(list, i);
    ref->ns = nsOf(ref->lun, ifType);
    r = fillAllPDAUInfo(ctrlId, ref, auAt(vals, i), auAt(pops, i), pf, oem, ifType, i);
    if (r == ZL8_STATUS_MEMORY_ALLOC_FAILED) return r;
  }
  setArrayHeader(refs, ZL8_API_BUFFER_STATUS_SUCCESS, (U16)n, (U16)n, (U16)kRef);
  setArrayHeader(vals, ZL8_API_BUFFER_STATUS_SUCCESS, (U16)n, (U16)n, (U16)kAu);
  setArrayHeader(pops, ZL8_API_BUFFER_STATUS_SUCCESS, (U16)n, (U16)n, (U16)kAu);
  return 0;
}

// Extends the mask c by the fields the probes fill: each one that is zero in l is a gap of the
// firmware and gets marked. l is const only in the signature; its header is rewritten, so it must
// lie in writable memory.
U32 fillPDAUInfoBitmap(ZR8_PD_AU_INFO* c, const ZR8_PD_AU_INFO* l) {
  if (l->auStatus == 0) c->auStatus = 0xFFFF;
  if (!(l->properties.raw & 7)) c->properties.raw |= 7;
  if (l->rawSize == 0) c->rawSize = ~0ull;
  if (l->userDataBlockSize == 0) c->userDataBlockSize = 0xFFFF;
  if (l->emulatedBlockSizeRatio == 0) c->emulatedBlockSizeRatio = 0xFF;
  if (!(l->properties.raw & 0x10)) c->properties.raw |= 0x10;
  if (!(l->properties.raw & 0x20)) c->properties.raw |= 0x20;
  if (!(l->capabilities.raw & 1)) c->capabilities.raw |= 1;
  setAPIHeader(c, ZL8_API_BUFFER_STATUS_SUCCESS, kAu);
  setAPIHeader(const_cast<ZR8_PD_AU_INFO*>(l), ZL8_API_BUFFER_STATUS_SUCCESS, kAu);
  return 0;
}

// Marks the fields that fillAllPDAUInfo sets, so the two must change together. 0x3F joins the
// property bits used there: 0x7 and 0x8 from the capacity read, 0x10 and 0x20 from the cache
// pages.
U32 fillAllPDAUInfoBitmap(ZR8_PD_AU_INFO* c, const ZR8_PD_AU_INFO* l) {
  c->ref.ref.zrDevRef.persistentId = 0xFFFF;
  c->ref.ref.zrDevRef.seqNum = 0xFFFF;
  c->ref.ns = 0xFFFFFFFFu;
  c->ref.lun = ~0ull;
  c->auIndex = 0xFF;
  c->interfaceType = 0xFF;
  c->auStatus = 0xFFFF;
  c->rawSize = ~0ull;
  c->userDataBlockSize = 0xFFFF;
  c->capabilities.raw |= 1;
  c->emulatedBlockSizeRatio = 0xFF;
  c->reducedInfoType = 0xFF;
  c->security.raw |= 1;
  c->properties.raw |= 0x3F;
  c->auUnusableReason = 0xFF;
  setAPIHeader(c, ZL8_API_BUFFER_STATUS_SUCCESS, kAu);
  setAPIHeader(const_cast<ZR8_PD_AU_INFO*>(l), ZL8_API_BUFFER_STATUS_SUCCESS, kAu);
  return 0;
}

// Answers for a drive without units: the arrays are valid but empty and still state their element
// size. sizes is indexed by buffer number; 5 to 7 are 0 there because their sizes come from the
// caller's numbers in buffer 4.
U32 fillPDAUInfoActualBuffersForLUNZero(ZL8_LIB_CMD_PARAM_T* p) {
  const U32 sizes[9] = {0, 0, kRef, kAu, 4, 0, 0, 0, kAu};
  for (U32 i : {2u, 3u, 4u, 8u}) {
    if (present(p, i) && zlPacketDataBuf(p, i)->length >= 8) {
      setArrayHeader(addr(p, i), ZL8_API_BUFFER_STATUS_SUCCESS, 0, 0, (U16)sizes[i]);
      setBufStatus(p, i, 0, ZL8_API_BUFFER_STATUS_SUCCESS);
    } else {
      setBufStatus(p, i, 0, ZL8_API_BUFFER_STATUS_SKIPPED);
    }
  }
  // 20 bytes are the 8-byte header and three 4-byte numbers, one each for buffers 5, 6 and 7.
  // Buffer 6 takes the second one, 4 bytes after the header.
  const bool numbers = present(p, 4) && zlPacketDataBuf(p, 4)->length >= 20;
  for (U32 i = 5; i <= 7; ++i) {
    if (numbers && present(p, i) && zlPacketDataBuf(p, i)->length >= 8) {
      U32 e;
      memcpy(&e, addr(p, 4) + ZR8_ARRAY_HEADER_BYTES + sizeof e * (i - 5), sizeof e);
      setArrayHeader(addr(p, i), ZL8_API_BUFFER_STATUS_SUCCESS, 0, 0, (U16)e);
      setBufStatus(p, i, 0, ZL8_API_BUFFER_STATUS_SUCCESS);
    } else {
      setBufStatus(p, i, 0, ZL8_API_BUFFER_STATUS_SKIPPED);
    }
  }
  return 0;
}

// Finds the drive's handle from its persistent id, then reads device page 0 by that handle.
// *ifType is written only when the page settles the type, so the caller must preset it; a return
// of 0 alone does not mean that it was set.
U32 getDriveInterfaceType(U32 ctrlId, U16 pid, ZL8_RSP_STATUS_T* rsp, U64 oem, U8* ifType) {
  ZL8_DEVICE_HANDLE_RECORD dev{0xFFFF, pid};
  U32 com = 0;
  U32 r = callDriverforTargetDeviceInfo(ctrlId, &dev, nullptr, &com);
  if (r != 0) {
    rsp->ZLStatus = r;
    return r;
  }
  U8 req[48] = {0};
  U8 st[16] = {0};
  U8 page[64] = {0};
  MPI3_CONFIG_REQUEST* cr = reinterpret_cast<MPI3_CONFIG_REQUEST*>(req);
  req[3] = 0x10;
  cr->Action = 2;
  cr->PageType = 0x12;
  cr->PageNumber = 0;
  cr->PageLength = sizeof page / 4;
  cr->PageAddress = 0x20000000u | dev.devHandle;  // by device handle
  r = getConfigurationPage(ctrlId, req, sizeof req, page, sizeof page, st, oem, rsp);
  if (r != 0) return r;
  // The page read answers with a status descriptor (IOC status, log info).
  const MPI3_STATUS_REPLY_DESCRIPTOR* status = reinterpret_cast<const MPI3_STATUS_REPLY_DESCRIPTOR*>(st);
  U16 ioc = status->IOCStatus;
  const U32 info = status->IOCLogInfo;
  // The top bit is a flag beside the code; without the mask 0x8022 would not match the 0x22 tested
  // next.
  ioc &= 0x7FFF;
  if (ioc == 0x22) return 0;
  if (ioc != 0) {
    rsp->ZLStatus = ZL8_STATUS_IOC_CONFIG_PAGE_FAILED;
    rsp->ZLExtStat = ZL8_STAT_EXT_CONFIG_PAGE_INFO;
    rsp->status.fwStatus.mpiFunction = 0x10;
    rsp->status.fwStatus.IOCStatus = ioc;
    rsp->status.fwStatus.IOCLoginfo = info;
    return ZL8_STATUS_IOC_CONFIG_PAGE_FAILED;
  }
  const MPI3_DEVICE_PAGE0* p0 = reinterpret_cast<const MPI3_DEVICE_PAGE0*>(page);
  // The page was read by handle, so its persistent id has to confirm that it describes the drive
  // asked for; otherwise the type stays as the caller preset it.
  if (p0->PersistentID != pid) return r;
  if (p0->DeviceForm == 0) {
    // Both bits are needed for SATA: 0x81 gives SATA, while 0x80 or 0x01 alone gives SAS.
    const U16 di = p0->DeviceSpecific.SasSataFormat.DeviceInfo;
    *ifType = ((di & 0x81) == 0x81) ? ZR8_PD_INTERFACE_TYPE_SATA : ZR8_PD_INTERFACE_TYPE_SAS;
  } else if (p0->DeviceForm == 1 && (p0->DeviceSpecific.PcieFormat.DeviceInfo & 7) == 1) {
    *ifType = ZR8_PD_INTERFACE_TYPE_NVME;
  }
  return r;
}

// A first REPORT LUNS of 16 bytes, header and one entry, tells how many units there are, and the
// arrays are sized for that count. An error ends the function only if no count came with it; a
// clean count of 0 gives empty arrays.
U32 fillLimitedPDAUInfoForNSPF(ZL8_LIB_CMD_PARAM_T* plcp, U32 ctrlId, U16 pid) {
  const U64 oem = plcp->oemBufferAddress;
  U8 ifType = 0;
  ZL8_RSP_STATUS_T rsp;
  memset(&rsp, 0, sizeof rsp);
  if (getDriveInterfaceType(ctrlId, pid, &rsp, oem, &ifType) != 0) ifType = 0;
  U8 small[16] = {0};
  U16 n = 0;
  memset(&rsp, 0, sizeof rsp);
  U32 r = reportLunsScsiCmd(ctrlId, pid, 16, small, &n, oem, &rsp);
  if (r != 0 && n == 0) return r;
  if (n == 0) return fillPDAUInfoActualBuffersForLUNZero(plcp);
  U8* list = static_cast<U8*>(calloc(1, 8 * (size_t)n + 8));
  U8* refs = static_cast<U8*>(calloc(1, kRef * (size_t)n + 8));
  U8* vals = static_cast<U8*>(calloc(1, kAu * (size_t)n + 8));
  U8* pops = static_cast<U8*>(calloc(1, kAu * (size_t)n + 8));
  U8* scratch = static_cast<U8*>(calloc(n, ZL8_UNIT_SCRATCH_ENTRY));
  auto release = [&]() {
    free(list);
    free(refs);
    free(vals);
    free(pops);
    free(scratch);
  };
  if (!list || !refs || !vals || !pops || !scratch) {
    release();
    return ZL8_STATUS_MEMORY_ALLOC_FAILED;
  }
  // A single unit is already in the small answer, so the second command is sent only for more. The
  // drive may by then report more units than the arrays were sized for, so n is cut back to asked.
  if (n > 1) {
    const U16 asked = n;
    memset(&rsp, 0, sizeof rsp);
    reportLunsScsiCmd(ctrlId, pid, 8 * asked + 8, list, &n, oem, &rsp);
    if (n > asked) n = asked;
  } else {
    memcpy(list, small, 16);
  }
  ZL8_PROBE_FAILURE pf;
  memset(&pf, 0, sizeof pf);
  U32 last = 0;
  for (U32 i = 0; i < n; ++i) {
    ZR8_PD_AU_REF* ref = refAt(refs, i);
    ref->ref.zrDevRef.persistentId = pid;
    ref->lun = lunEntry(list, i);
    ref->ns = nsOf(ref->lun, ifType);
    ZR8_PD_AU_INFO* v = auAt(vals, i);
    ZR8_PD_AU_INFO* p = auAt(pops, i);
    v->ref = *ref;
    v->interfaceType = ifType;
    p->interfaceType = 0xFF;
    U64 blocks = 0;
    U32 bsz = 0, exp = 0;
    U8 pt = 0, pe = 0;
    memset(&rsp, 0, sizeof rsp);
    // A failed read leaves the unit with its reference and interface type, and the loop goes on.
    // last holds the latest status, which the function returns unless a later fill replaces it.
    last = fireReadCapacity(ctrlId, pid, &blocks, &bsz, &exp, &pt, &pe, ref->lun, oem, &rsp);
    if (last == 0) {
      v->rawSize = blocks;
      p->rawSize = ~0ull;
      v->userDataBlockSize = (U16)bsz;
      p->userDataBlockSize = 0xFFFF;
      setAPIHeader(v, ZL8_API_BUFFER_STATUS_SUCCESS, kAu);
      setAPIHeader(p, ZL8_API_BUFFER_STATUS_SUCCESS, kAu);
    }
  }
  setArrayHeader(refs, ZL8_API_BUFFER_STATUS_SUCCESS, n, n, (U16)kRef);
  setArrayHeader(vals, ZL8_API_BUFFER_STATUS_SUCCESS, n, n, (U16)kAu);
  setArrayHeader(pops, ZL8_API_BUFFER_STATUS_SUCCESS, n, n, (U16)kAu);
  copyOut(plcp, 2, refs, kRef * n + 8);
  copyOut(plcp, 3, vals, zrArrayBufferBytes(n, kAu));
  copyOut(plcp, 8, pops, zrArrayBufferBytes(n, kAu));
  const bool numbers = present(plcp, 4) && zlPacketDataBuf(plcp, 4)->length >= 20;
  U8 reuse = 0;
  if (present(plcp, 5)) {
    if (numbers) {
      zlSetHdr(addr(plcp, 5), ZL8_API_HEADER_TYPE_ARRAY, ZL8_API_BUFFER_STATUS_SKIPPED);
      last = fillSCSIInquiry(ctrlId, ifType, refs, addr(plcp, 4), addr(plcp, 5), zlPacketDataBuf(plcp, 5)->length,
                             scratch, bs(&plcp->cmdRsp, 5), oem);
      // Set only after a complete inquiry, whose data is then in scratch for the next fill; buffer
      // 5 therefore has to be handled before buffer 6.
      reuse = last == 0 && bs(&plcp->cmdRsp, 5)->info.status() == ZL8_API_BUFFER_STATUS_SUCCESS;
    } else {
      setBufStatus(plcp, 5, 0, ZL8_API_BUFFER_STATUS_SKIPPED);
    }
  }
  if (present(plcp, 6)) {
    if (numbers) {
      zlSetHdr(addr(plcp, 6), ZL8_API_HEADER_TYPE_ARRAY, ZL8_API_BUFFER_STATUS_SKIPPED);
      last = fillGenDataByInterfaceType(ctrlId, 0, ifType, reuse, refs, addr(plcp, 4), addr(plcp, 6),
                                        zlPacketDataBuf(plcp, 6)->length, scratch, bs(&plcp->cmdRsp, 6), oem);
    } else {
      setBufStatus(plcp, 6, 0, ZL8_API_BUFFER_STATUS_SKIPPED);
    }
  }
  release();
  return last;
}

// Looks through the controller's four kept contracts for this reduced-information type. contract
// is written only when the return is true; an unknown controller gives false, which sends the
// caller to the firmware.
bool zlAuContractCached(U32 ctrlId, U8 type, ZR8_PD_AU_INFO* contract) {
  ZL8_CTRL* ctrl = nullptr;
  getSystemCtrl(ctrlId, &ctrl);
  if (!ctrl) return false;
  static_assert(sizeof ctrl->auContract[0] == sizeof(ZR8_PD_AU_INFO), "unit contract slot");
  for (U32 i = 0; i < 4; ++i) {
    if (ctrl->auContractValid[i] && ctrl->auContractType[i] == type) {
      memcpy(contract, ctrl->auContract[i], kAu);
      return true;
    }
  }
  return false;
}

void zlAuContractKeep(U32 ctrlId, U8 type, const ZR8_PD_AU_INFO* contract) {
  ZL8_CTRL* ctrl = nullptr;
  getSystemCtrl(ctrlId, &ctrl);
  if (!ctrl) return;
  // The slots are used in turn. With auContractNext at 3 the copy goes to slot 3 and the next one
  // to slot 0, replacing the contract kept there.
  const U32 slot = ctrl->auContractNext % 4u;
  memcpy(ctrl->auContract[slot], contract, kAu);
  ctrl->auContractType[slot] = type;
  ctrl->auContractValid[slot] = 1;
  ctrl->auContractNext = (U8)((slot + 1) % 4u);
}

// Mailbox byte 2 is the mode: 0 asks for a drive's values, another number for the contract of that
// type. Mode 0 goes from the drive's unit count through the firmware command, the contract and the
// probes to the inquiry data in buffers 5 to 7. Buffer 2 returns references, 3 the records, 8 the
// masks, and 4 brings the caller's numbers.
U32 getPdAUInfo(ZL8_LIB_CMD_PARAM_T* plcp) {
  debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Entry", __func__);
  memset(&plcp->cmdRsp, 0, sizeof plcp->cmdRsp);
  ZL8_PROBE_FAILURE pf;
  memset(&pf, 0, sizeof pf);
  const U32 nb = plcp->numDataBufElements;
  U32 status = 0;
  // The answers of the composed command, held until every way out.
  // For this call only: made in place when they fit (a drive has few units).
  ZlScratch<U8, 512> heldRefs, heldVals, heldLegacy, heldPops, heldCons, heldNums, heldScratch;
  ZlScratch<ZL8_LIB_CMD_PARAM_T, 4096> heldPacket;
  U8 *refs = nullptr, *vals = nullptr, *legacy = nullptr, *pops = nullptr, *cons = nullptr, *nums = nullptr,
     *scratch = nullptr;
  ZL8_LIB_CMD_PARAM_T* p2 = nullptr;
  ZL8_DCMD_PASSTHRU_T* dcmd = nullptr;
  U16 pid = 0;
  U8 mode = 0, ifType = 0, enclosure = 0;
  U32 n = 1;
  bool skip = false;
  bool hba = false;
  const bool supervisorFallback = gZL8System.m_utilityType == 2;
  // Recognises the refusal by main status and extended status together. Only the low 16 bits of an
  // extended word are compared, and either of the two words may carry the code.
  auto supervisorOnly = [](const ZL8_RSP_STATUS_T& r) {
    const ZL8_DCMD_STAT& d = r.status.fwStatus.extStatus.dcmdStat;
    return d.fwStatus == ZR8_DCMD_STAT_CMD_UNSUPPORTED_FOR_PD &&
           ((d.fwExtStatus[0] & 0xFFFF) == ZR8_DCMD_STAT_EXT_SUPERVISOR_ONLY ||
            (d.fwExtStatus[1] & 0xFFFF) == ZR8_DCMD_STAT_EXT_SUPERVISOR_ONLY);
  };
  // The returns of this function go through here, so that the status, the element count, a
  // recorded probe failure and the statuses of buffers 0 and 1 are set on each way out.
  auto finish = [&](U32 result) {
    plcp->cmdRsp.ZLStatus = result;
    if (pf.fwStatus != 0) applyProbeFailure(&pf, &plcp->cmdRsp);
    plcp->cmdRsp.dataBufStatus.dataBufStat.numberOfElements = nb;
    if (nb > 0) setBufStatus(plcp, 0, zlPacketDataBuf(plcp, 0)->length, ZL8_API_BUFFER_STATUS_SUCCESS);
    if (nb > 1) setBufStatus(plcp, 1, zlPacketDataBuf(plcp, 1)->length, ZL8_API_BUFFER_STATUS_SKIPPED);
    debugLog(ZL8_DBG_ENTRY_EXIT, "%s: Exit nRetValue 0x%x", __func__, result);
    return result;
  };
  // The response and the probe failures are cleared first, so that the refusal which led here does
  // not show in the reduced answer.
  auto fallback = [&]() {
    memset(&plcp->cmdRsp, 0, sizeof plcp->cmdRsp);
    memset(&pf, 0, sizeof pf);
    return fillLimitedPDAUInfoForNSPF(plcp, plcp->ctrlId, pid);
  };

  if (nb == 0) {
    return finish(ZL8_STATUS_INVALID_INPUT_PARAMETER);
  }
  if (nb < 4) {
    return finish(ZL8_STATUS_INVALID_DATA_BUF_COUNT);
  }
  if (!present(plcp, 0)) {
    return finish(ZL8_STATUS_INVALID_DATA_BUF_ELEMENTS);
  }
  dcmd = reinterpret_cast<ZL8_DCMD_PASSTHRU_T*>(addr(plcp, 0));
  pid = dcmd->mbox.s[0];
  mode = dcmd->mbox.b[2];
  if (mode == 0) {
    ZR8_PD_STATIC_INFO st, stp;
    ZR8_PD_DYNAMIC_INFO dy, dyp;
    memset(&st, 0, sizeof st);
    memset(&stp, 0, sizeof stp);
    memset(&dy, 0, sizeof dy);
    memset(&dyp, 0, sizeof dyp);
    U16 count = 0;
    U32 r = getPdStaticDynamicInfo(plcp->ctrlId, pid, &st, &dy, &stp, &dyp, &enclosure, &count,
                                   plcp->oemBufferAddress, &plcp->cmdRsp);
    if (supervisorFallback && supervisorOnly(plcp->cmdRsp)) {
      return finish(fallback());
    }
    if (plcp->cmdRsp.status.fwStatus.extStatus.dcmdStat.fwStatus != 0 || r != 0) {
      return finish(r);
    }
    memset(&plcp->cmdRsp, 0, sizeof plcp->cmdRsp);
    ifType = st.interfaceType;
    // skip turns off the unit probes for an unusable drive whose reason has bit 0 set and bit 1
    // clear; the records are then returned as the firmware gave them.
    skip = dy.pdState == ZR8_PD_STATE_UNUSABLE && (dy.unusableReason.raw & 1) && !(dy.unusableReason.raw & 2);
    n = count;
  }
  if (n == 0) {
    fillPDAUInfoActualBuffersForLUNZero(plcp);
    return finish(status);
  }
  heldRefs.make(kRef * n + 8);
  refs = heldRefs.get();
  heldVals.make(zrArrayBufferBytes(n, kAu));
  vals = heldVals.get();
  heldLegacy.make(zrArrayBufferBytes(n, kAu));
  legacy = heldLegacy.get();
  heldPops.make(zrArrayBufferBytes(n, kAu));
  pops = heldPops.get();
  heldCons.make(zrArrayBufferBytes(n, kAu));
  cons = heldCons.get();
  heldPacket.make(zlCmdPacketSize(9));
  p2 = heldPacket.get();
  if (!refs || !vals || !legacy || !pops || !cons || !p2) {
    return finish(ZL8_STATUS_MEMORY_ALLOC_FAILED);
  }
  {
    const bool numbers = present(plcp, 4);
    p2->ctrlId = plcp->ctrlId;
    p2->cmdType = plcp->cmdType;
    p2->cmd = plcp->cmd;
    p2->numDataBufElements = 9;
    p2->oemBufferAddress = plcp->oemBufferAddress;
    *zlPacketDataBuf(p2, 0) = *zlPacketDataBuf(plcp, 0);
    *zlPacketDataBuf(p2, 1) = *zlPacketDataBuf(plcp, 1);
    zlSetBuf(zlPacketDataBuf(p2, 2), (U64)(uintptr_t)refs, kRef * n + 8, ZL8_DIR_READ);
    zlSetBuf(zlPacketDataBuf(p2, 3), (U64)(uintptr_t)(mode == 0 ? vals : legacy), kAu * n + 8, ZL8_DIR_READ);
    zlSetBuf(zlPacketDataBuf(p2, 8), (U64)(uintptr_t)(mode == 0 ? pops : cons), kAu * n + 8, ZL8_DIR_READ);
    if (numbers) {
      const U32 l = zlPacketDataBuf(plcp, 4)->length;
      // At least 20 bytes, so that reading the three numbers stays within the copy even when the
      // caller's buffer is shorter.
      heldNums.make(l < 20 ? 20 : l);
      nums = heldNums.get();
      if (nums == nullptr) {
        return finish(ZL8_STATUS_MEMORY_ALLOC_FAILED);
      }
      memcpy(nums, addr(plcp, 4), l);
      zlSetBuf(zlPacketDataBuf(p2, 4), (U64)(uintptr_t)nums, l, ZL8_DIR_WRITE);
      for (U32 i = 5; i <= 7; ++i)
        if (present(plcp, i)) *zlPacketDataBuf(p2, i) = *zlPacketDataBuf(plcp, i);
    }
    U32 r = sendDCMD(p2);
    const U16 fw = p2->cmdRsp.status.fwStatus.extStatus.dcmdStat.fwStatus;
    plcp->cmdRsp = p2->cmdRsp;
    if (r != 0 || fw != 0) {
      if (supervisorFallback && supervisorOnly(plcp->cmdRsp)) {
        return finish(fallback());
      }
      if (fw != 0) plcp->cmdRsp.ZLExtStat = ZL8_STAT_EXT_DCMD;
      return finish(r);
    }
    if (!numbers)
      for (U32 i = 4; i <= 7; ++i) setBufStatus(plcp, i, 0, ZL8_API_BUFFER_STATUS_SKIPPED);
    if (mode == 0) {
      // A values array still marked as skipped means that the firmware gave no unit records; each
      // one is then built from probes.
      hba = zlHdrStatus(vals) == ZL8_API_BUFFER_STATUS_SKIPPED;
      if (!hba) {
        // The contract belongs to the reduced-information type, not to the
        // drive: the controller's kept copy serves every further drive of
        // that type.
        const U8 type = auAt(vals, 0)->reducedInfoType;
        if (!zlAuContractCached(plcp->ctrlId, type, auAt(cons, 0))) {
          // Buffer 0 of the packet is the caller's own mailbox, so the second command borrows it:
          // the type goes into the mode byte and 0xFFFF replaces the drive's id. Both are put back
          // right after the command, before the error return can be taken.
          dcmd->mbox.b[2] = type;
          dcmd->mbox.s[0] = 0xFFFF;
          zlSetBuf(zlPacketDataBuf(p2, 3), (U64)(uintptr_t)legacy, kAu * n + 8, ZL8_DIR_READ);
          zlSetBuf(zlPacketDataBuf(p2, 8), (U64)(uintptr_t)cons, kAu * n + 8, ZL8_DIR_READ);
          for (U32 i : {2u, 4u, 5u, 6u, 7u}) zlSetBuf(zlPacketDataBuf(p2, i), 0, 0, ZL8_DIR_NONE);
          memset(&p2->cmdRsp, 0, sizeof p2->cmdRsp);
          r = sendDCMD(p2);
          dcmd->mbox.b[2] = 0;
          dcmd->mbox.s[0] = pid;
          const U16 fw2 = p2->cmdRsp.status.fwStatus.extStatus.dcmdStat.fwStatus;
          if (r != 0 || fw2 != 0) {
            plcp->cmdRsp = p2->cmdRsp;
            if (fw2 != 0) plcp->cmdRsp.ZLExtStat = ZL8_STAT_EXT_DCMD;
            return finish(r);
          }
          if (zlHdrStatus(cons) == ZL8_API_BUFFER_STATUS_SKIPPED) memcpy(cons, legacy, zrArrayBufferBytes(n, kAu));
          zlAuContractKeep(plcp->ctrlId, type, auAt(cons, 0));
        }
        // The fills index cons by unit, so the one contract record is repeated for the others.
        for (U32 i = 1; i < n; ++i) memcpy(auAt(cons, i), auAt(cons, 0), kAu);
        setArrayHeader(cons, ZL8_API_BUFFER_STATUS_SUCCESS, (U16)n, (U16)n, (U16)kAu);
        if (zlHdrStatus(pops) == ZL8_API_BUFFER_STATUS_SKIPPED) memcpy(pops, cons, zrArrayBufferBytes(n, kAu));
      }
    } else {
      if (zlHdrStatus(cons) == ZL8_API_BUFFER_STATUS_SKIPPED) memcpy(cons, legacy, zrArrayBufferBytes(n, kAu));
      if (zlHdrStatus(legacy) == ZL8_API_BUFFER_STATUS_SKIPPED) {
        fillAllPDAUInfoBitmap(auAt(cons, 0), auAt(legacy, 0));
      } else {
        fillPDAUInfoBitmap(auAt(cons, 0), auAt(legacy, 0));
      }
      setArrayHeader(cons, ZL8_API_BUFFER_STATUS_SUCCESS, 1, 1, (U16)kAu);
    }
    // Values-mode fills.
    U32 fillStatus = 0;
    if (mode == 0 && !enclosure && !skip) {
      if (hba) {
        ZlScratch<U8, 512> heldList(8 * (size_t)n + 8);
        U8* list = heldList.get();
        if (list == nullptr) {
          return finish(ZL8_STATUS_MEMORY_ALLOC_FAILED);
        }
        ZL8_RSP_STATUS_T rsp;
        memset(&rsp, 0, sizeof rsp);
        U16 count = 0;
        U32 lr = reportLunsScsiCmd(plcp->ctrlId, pid, 8 * n + 8, list, &count, plcp->oemBufferAddress, &rsp);
        setSCSICmdStat(lr, &pf);
        const U32 m = (U8)(count < n ? count : n);
        fillStatus = fillAllPDAUInfoArray(plcp->ctrlId, pid, ifType, m, list, refs, vals, pops, &pf,
                                          plcp->oemBufferAddress);
      } else {
        fillStatus = fillPDAUInfoArray(plcp->ctrlId, pid, ifType, n, refs, vals, pops, cons, &pf,
                                       plcp->oemBufferAddress);
      }
    }
    heldScratch.make((size_t)(avail(refs) ? avail(refs) : 1) * ZL8_UNIT_SCRATCH_ENTRY);
    scratch = heldScratch.get();
    if (scratch == nullptr) {
      return finish(ZL8_STATUS_MEMORY_ALLOC_FAILED);
    }
    U8 reuse = 0;
    // The ascending order matters: buffer 5 sets reuse and buffer 6 reads it. Reuse requires that
    // the inquiry filled the caller's whole buffer. A page that fails marks only its own buffer as
    // an error.
    for (U32 i = 5; i <= 7; ++i) {
      if (!present(plcp, i)) continue;
      if (mode == 0 && numbers) {
        U32 s = 0;
        U8* b = addr(plcp, i);
        const U32 len = zlPacketDataBuf(plcp, i)->length;
        if (i == 5) {
          s = fillSCSIInquiry(plcp->ctrlId, ifType, refs, nums, b, len, scratch, bs(&plcp->cmdRsp, 5),
                              plcp->oemBufferAddress);
          reuse = s == 0 && zlHdrStatus(b) == ZL8_API_BUFFER_STATUS_SUCCESS &&
                  bs(&plcp->cmdRsp, 5)->bufferLength == len;
        } else if (i == 6) {
          s = fillGenDataByInterfaceType(plcp->ctrlId, enclosure, ifType, reuse, refs, nums, b, len, scratch,
                                         bs(&plcp->cmdRsp, 6), plcp->oemBufferAddress);
        } else {
          s = fillVPDPage83(plcp->ctrlId, ifType, refs, nums, b, len, bs(&plcp->cmdRsp, 7), plcp->oemBufferAddress);
        }
        if (s != 0) setBufStatus(plcp, i, 0, ZL8_API_BUFFER_STATUS_ERROR);
        if (s == ZL8_STATUS_MEMORY_ALLOC_FAILED) fillStatus = s;
      } else {
        setBufStatus(plcp, i, 0, ZL8_API_BUFFER_STATUS_SKIPPED);
      }
    }
    if (mode != 0 && numbers) setBufStatus(plcp, 4, 0, ZL8_API_BUFFER_STATUS_SKIPPED);
    // The count comes from the array header, so the size is held to what was allocated: with a
    // count of 5 and n = 4, only kRef * 4 + 8 bytes are copied.
    const U32 refBytes = kRef * (U32)avail(refs) + 8;
    copyOut(plcp, 2, refs, refBytes > kRef * n + 8 ? kRef * n + 8 : refBytes);
    copyOut(plcp, 3, mode == 0 ? vals : legacy, zrArrayBufferBytes(n, kAu));
    copyOut(plcp, 8, mode == 0 ? pops : cons, zrArrayBufferBytes(n, kAu));
    // Only lack of memory fails the command at this point; other probe failures reach the caller
    // through pf in finish.
    status = fillStatus == ZL8_STATUS_MEMORY_ALLOC_FAILED ? fillStatus : 0;
  }
  return finish(status);
}
