// The event kinds the simulated firmware logs, as data rows.
#include "sim/rules/EventCodes.h"

#include "wire/ZlLibrary.h"
#include "wire/ZrEvent.h"

namespace qvsim {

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
};
const size_t kFwEventCount = sizeof(kFwEvents) / sizeof(kFwEvents[0]);
static_assert(sizeof(kFwEvents) / sizeof(kFwEvents[0]) == 20, "one row per event kind");

const FwEventRow& fwEventRow(FwEvent kind) {
  for (size_t i = 0; i < kFwEventCount; ++i)
    if (kFwEvents[i].kind == kind) return kFwEvents[i];
  return kFwEvents[0];
}

}  // namespace qvsim
