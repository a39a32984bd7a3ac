// Helpers the controller-settings families of CtrlDataManager share: the
// capability rule on a field of the cached static information, the size of
// a drive bitmap for the controller, the controller reference, and the
// local calendar time of schedule start times.
#pragma once

#include <cstddef>
#include <ctime>

#include "libmods/KelUtil/Types.h"

class CtrlDataManager;

// A bit group of the static controller information: the little-endian U32
// at byte `offset`, `width` bits from bit `shift`.
struct StaticField {
    const char* name;
    U16 offset;
    U8 shift;
    U8 width;
};

// The family rule of a yes/no capability: loads the controller information
// (its failure status is returned, nothing written), then writes true when
// the field is not 0 and false when it is 0, only when the populated copy
// marks some bit of the field.
int staticFieldFlag(CtrlDataManager& mgr, const StaticField& field, bool* answer);
// The same for a U16 limit at byte `offset` (written when populated).
int staticFieldU16(CtrlDataManager& mgr, const char* name, U16 offset, U16* answer);

// Bytes of a drive bitmap for the controller's persistent ids after a
// successful information load: (ceil((maxPersistentId + 1) / 32) + 1) x 4
// from the 32-bit value, at least 8 (8 when the field is not reported).
U32 driveBitmapBytes(CtrlDataManager& mgr);

// True when the controller reports enhanced scheduling (false when its
// information cannot be read).
bool enhancedSchedulingSupported(CtrlDataManager& mgr);

// The controller reference of the cached static information.
int cachedCtrlRef(CtrlDataManager& mgr, U32* ref);

// The local calendar time of an instant (the C library's shared storage;
// copy it at once), or null.
tm* localCalendarTime(time_t* instant);
