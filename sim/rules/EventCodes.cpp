// The event kinds the simulated firmware logs, as data rows.
#include "sim/rules/EventCodes.h"

#include "wire/ZlLibrary.h"
#include "wire/ZrEvent.h"

namespace qvsim {

// Ties each event kind to the fixed facts it is logged with and finds them by kind. Code that
// logs, such as secureDriveGroup or logVdOperation, names only the kind and fills the argument
// data, so a row's argument type has to match the member filled there: GroupSecured is GENERIC and
// goes with number, VdOperationStart is LD_PROG and goes with ldProg. Changing one side alone
// would label the data with the wrong layout. fwEventRow compares kinds and does not index by enum
// value, so the rows may stand in any order, except that the first one doubles as the fallback.
const FwEventRow kFwEvents[] = {
    {FwEvent::PdStateChange, 0x0072, ZL8_CLASS_INFORMATIONAL, ZL8_LOCALE_PD, ZR8_EVT_ARG_TYPE_PD_STATE,
     "drive state change"},
    {FwEvent::SpareTakeOver, 0x006A, ZL8_CLASS_INFORMATIONAL, ZL8_LOCALE_PD, ZR8_EVT_ARG_TYPE_PD_PD,
     "spare take-over"},
    {FwEvent::RebuildStart, 0x006B, ZL8_CLASS_INFORMATIONAL, ZL8_LOCALE_PD, ZR8_EVT_ARG_TYPE_PD_AU_PROG,
     "rebuild start"},
    {FwEvent::RebuildProgress, 0x0067, ZL8_CLASS_PROGRESS, ZL8_LOCALE_PD, ZR8_EVT_ARG_TYPE_PD_AU_PROG,
     "rebuild progress"},
    {FwEvent::RebuildDone, 0x0063, ZL8_CLASS_INFORMATIONAL, ZL8_LOCALE_PD, ZR8_EVT_ARG_TYPE_PD_AU_PROG,
     "rebuild done"},
    {FwEvent::RebuildFailed, 0x0065, ZL8_CLASS_CRITICAL, ZL8_LOCALE_PD, ZR8_EVT_ARG_TYPE_PD_AU_PROG,
     "rebuild failed"},
    {FwEvent::RebuildStopped, 0x0064, ZL8_CLASS_INFORMATIONAL, ZL8_LOCALE_PD, ZR8_EVT_ARG_TYPE_PD_AU_PROG,
     "rebuild stopped"},
    {FwEvent::VdCreated, 0x0118, ZL8_CLASS_INFORMATIONAL, ZL8_LOCALE_VD, ZR8_EVT_ARG_TYPE_LD, "VD created"},
    {FwEvent::VdDeleted, 0x0119, ZL8_CLASS_INFORMATIONAL, ZL8_LOCALE_VD, ZR8_EVT_ARG_TYPE_LD, "VD deleted"},
    {FwEvent::VdStateChange, 0x0114, ZL8_CLASS_INFORMATIONAL, ZL8_LOCALE_VD, ZR8_EVT_ARG_TYPE_LD_STATE,
     "VD state change"},
    {FwEvent::VdOperationStart, 0x011A, ZL8_CLASS_INFORMATIONAL, ZL8_LOCALE_VD, ZR8_EVT_ARG_TYPE_LD_PROG,
     "VD operation start"},
    {FwEvent::VdOperationEnd, 0x011B, ZL8_CLASS_INFORMATIONAL, ZL8_LOCALE_VD, ZR8_EVT_ARG_TYPE_LD_PROG,
     "VD operation end"},
    {FwEvent::SpareAdded, 0x0079, ZL8_CLASS_INFORMATIONAL, ZL8_LOCALE_PD | ZL8_LOCALE_CONFIGURATION,
     ZR8_EVT_ARG_TYPE_PD_SPARE, "hot spare added"},
    {FwEvent::SpareRemoved, 0x007A, ZL8_CLASS_INFORMATIONAL, ZL8_LOCALE_PD | ZL8_LOCALE_CONFIGURATION,
     ZR8_EVT_ARG_TYPE_PD_SPARE, "hot spare removed"},
    {FwEvent::ConfigCleared, 0x0130, ZL8_CLASS_INFORMATIONAL, ZL8_LOCALE_CONFIGURATION, ZR8_EVT_ARG_TYPE_NONE,
     "configuration cleared"},
    {FwEvent::ForeignImported, 0x0131, ZL8_CLASS_INFORMATIONAL, ZL8_LOCALE_CONFIGURATION, ZR8_EVT_ARG_TYPE_GENERIC,
     "foreign import"},
    {FwEvent::EnergyPackState, 0x0061, ZL8_CLASS_WARNING, ZL8_LOCALE_EPACK, ZR8_EVT_ARG_TYPE_GENERIC,
     "energy pack state change"},
    {FwEvent::EnclosureChange, 0x0150, ZL8_CLASS_WARNING, ZL8_LOCALE_ENCLOSURE, ZR8_EVT_ARG_TYPE_ENCL_STATE_CHANGE,
     "enclosure element change"},
    {FwEvent::CtrlPropertyChange, 0x0031, ZL8_CLASS_INFORMATIONAL, ZL8_LOCALE_CONTROLER, ZR8_EVT_ARG_TYPE_NONE,
     "controller property change"},
    {FwEvent::FirmwareFlashed, 0x0032, ZL8_CLASS_INFORMATIONAL, ZL8_LOCALE_CONTROLER, ZR8_EVT_ARG_TYPE_STR,
     "firmware flashed"},
    {FwEvent::CopybackStart, 0x0013, ZL8_CLASS_INFORMATIONAL, ZL8_LOCALE_PD, ZR8_EVT_ARG_TYPE_PD_AU_PROG,
     "copyback start"},
    {FwEvent::CopybackProgress, 0x0012, ZL8_CLASS_PROGRESS, ZL8_LOCALE_PD, ZR8_EVT_ARG_TYPE_PD_AU_PROG,
     "copyback progress"},
    {FwEvent::CopybackDone, 0x0011, ZL8_CLASS_INFORMATIONAL, ZL8_LOCALE_PD, ZR8_EVT_ARG_TYPE_PD_AU_PROG,
     "copyback done"},
    {FwEvent::CopybackAborted, 0x0010, ZL8_CLASS_WARNING, ZL8_LOCALE_PD, ZR8_EVT_ARG_TYPE_PD_AU_PROG,
     "copyback aborted"},
    {FwEvent::PatrolReadStart, 0x005E, ZL8_CLASS_INFORMATIONAL, ZL8_LOCALE_PD, ZR8_EVT_ARG_TYPE_NONE,
     "patrol read start"},
    {FwEvent::PatrolReadDone, 0x005D, ZL8_CLASS_INFORMATIONAL, ZL8_LOCALE_PD, ZR8_EVT_ARG_TYPE_NONE,
     "patrol read done"},
    {FwEvent::PatrolReadStopped, 0x005F, ZL8_CLASS_INFORMATIONAL, ZL8_LOCALE_PD, ZR8_EVT_ARG_TYPE_NONE,
     "patrol read stopped"},
    {FwEvent::PdRemoved, 0x0070, ZL8_CLASS_WARNING, ZL8_LOCALE_PD, ZR8_EVT_ARG_TYPE_PD, "drive removed"},
    {FwEvent::PdInserted, 0x005B, ZL8_CLASS_INFORMATIONAL, ZL8_LOCALE_PD, ZR8_EVT_ARG_TYPE_PD, "drive inserted"},
    {FwEvent::VdPolicyChange, 0x0115, ZL8_CLASS_INFORMATIONAL, ZL8_LOCALE_VD, ZR8_EVT_ARG_TYPE_LD_PROP,
     "VD policy change"},
    {FwEvent::VdCurrentCache, 0x0116, ZL8_CLASS_WARNING, ZL8_LOCALE_VD, ZR8_EVT_ARG_TYPE_LD_PROP,
     "VD current cache change"},
    {FwEvent::KeyCreated, 0x0140, ZL8_CLASS_INFORMATIONAL, ZL8_LOCALE_CONTROLER, ZR8_EVT_ARG_TYPE_NONE,
     "lock key created"},
    {FwEvent::GroupSecured, 0x0141, ZL8_CLASS_INFORMATIONAL, ZL8_LOCALE_CONFIGURATION, ZR8_EVT_ARG_TYPE_GENERIC,
     "drive group secured"},
    {FwEvent::ForeignCleared, 0x0132, ZL8_CLASS_INFORMATIONAL, ZL8_LOCALE_CONFIGURATION, ZR8_EVT_ARG_TYPE_GENERIC,
     "foreign configuration cleared"},
    {FwEvent::PdFirmwareFlashed, 0x0033, ZL8_CLASS_INFORMATIONAL, ZL8_LOCALE_PD, ZR8_EVT_ARG_TYPE_PD,
     "drive firmware flashed"},
    {FwEvent::PdRemovalPrepared, 0x0170, ZL8_CLASS_INFORMATIONAL, ZL8_LOCALE_PD, ZR8_EVT_ARG_TYPE_PD,
     "drive prepared for removal"},
    {FwEvent::PdRemovalUndone, 0x0171, ZL8_CLASS_INFORMATIONAL, ZL8_LOCALE_PD, ZR8_EVT_ARG_TYPE_PD,
     "drive removal preparation undone"},
    {FwEvent::EraseStart, 0x0172, ZL8_CLASS_INFORMATIONAL, ZL8_LOCALE_PD, ZR8_EVT_ARG_TYPE_PD_AU_PROG,
     "drive erase start"},
    {FwEvent::EraseDone, 0x0173, ZL8_CLASS_INFORMATIONAL, ZL8_LOCALE_PD, ZR8_EVT_ARG_TYPE_PD_AU_PROG,
     "drive erase done"},
    {FwEvent::EraseAborted, 0x0174, ZL8_CLASS_WARNING, ZL8_LOCALE_PD, ZR8_EVT_ARG_TYPE_PD_AU_PROG,
     "drive erase aborted"},
    {FwEvent::VdOperationAborted, 0x0175, ZL8_CLASS_WARNING, ZL8_LOCALE_VD, ZR8_EVT_ARG_TYPE_LD_PROG,
     "VD operation aborted"},
    {FwEvent::CtrlReset, 0x0176, ZL8_CLASS_INFORMATIONAL, ZL8_LOCALE_CONTROLER, ZR8_EVT_ARG_TYPE_NONE,
     "controller reset"},
};
// The count has to be taken here, where the array's size is known: the header declares kFwEvents
// without a bound, so sizeof on it does not compile in other files and they need this constant. It
// follows the table by itself when a row is added; with the rows above it is 42.
const size_t kFwEventCount = sizeof(kFwEvents) / sizeof(kFwEvents[0]);
// A new event kind takes three edits that belong together: the enum value, its row and this
// number. The check counts rows and does not compare kinds, so a row entered twice in place of
// another still adds up to 42; look at the kinds themselves when changing the table.
static_assert(sizeof(kFwEvents) / sizeof(kFwEvents[0]) == 42, "one row per event kind");

// The reference points into the constant table, which lives as long as the program, so a caller
// may keep it and need not copy the row. Nothing is written here, so calls need no order or
// locking among themselves.
const FwEventRow& fwEventRow(FwEvent kind) {
  // The first row with the kind wins, so a second row for it would never be returned.
  // SpareTakeOver is found at index 1, CtrlReset at index 41 after 42 comparisons.
  for (size_t i = 0; i < kFwEventCount; ++i)
    if (kFwEvents[i].kind == kind) return kFwEvents[i];
  // Reached only by a value that has no row, such as a number cast to FwEvent. The return type is
  // a reference and needs some row to refer to, so the drive state change row answers; moving
  // another row to the front changes this fallback.
  return kFwEvents[0];
}

}  // namespace qvsim
