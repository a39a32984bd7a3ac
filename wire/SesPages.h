// SES numbers by name (SES-3): the diagnostic pages RECEIVE DIAGNOSTIC
// RESULTS reads, the element types and status codes the tool and the
// simulated enclosures use, and the status bits they set.
#pragma once

#include "wire/IntTypes.h"

namespace ses {

// RECEIVE DIAGNOSTIC RESULTS CDB byte 1, bit 0: page code valid (PCV).
constexpr U8 PAGE_CODE_VALID = 0x01;

// Diagnostic page codes.
constexpr U8 PAGE_SUPPORTED = 0x00;
constexpr U8 PAGE_CONFIGURATION = 0x01;
constexpr U8 PAGE_ENCLOSURE_STATUS = 0x02;
constexpr U8 PAGE_ELEMENT_DESCRIPTOR = 0x07;
constexpr U8 PAGE_ADDITIONAL_ELEMENT_STATUS = 0x0A;

// Element type codes.
constexpr U8 ELEMENT_DEVICE_SLOT = 0x01;
constexpr U8 ELEMENT_POWER_SUPPLY = 0x02;
constexpr U8 ELEMENT_COOLING = 0x03;
constexpr U8 ELEMENT_TEMPERATURE_SENSOR = 0x04;
constexpr U8 ELEMENT_AUDIBLE_ALARM = 0x06;
constexpr U8 ELEMENT_SERVICES_CONTROLLER = 0x07;
constexpr U8 ELEMENT_ENCLOSURE = 0x0E;
constexpr U8 ELEMENT_VOLTAGE_SENSOR = 0x12;
constexpr U8 ELEMENT_ARRAY_DEVICE_SLOT = 0x17;
constexpr U8 ELEMENT_SAS_CONNECTOR = 0x19;

// Element status codes (status element byte 0, bits 3-0).
constexpr U8 STATUS_CODE_MASK = 0x0F;
constexpr U8 STATUS_OK = 0x01;
constexpr U8 STATUS_CRITICAL = 0x02;
constexpr U8 STATUS_NONCRITICAL = 0x03;
constexpr U8 STATUS_UNRECOVERABLE = 0x04;
constexpr U8 STATUS_NOT_INSTALLED = 0x05;

// Device slot and array device slot status elements: byte 0 bit 6
// PRDFAIL (the device predicts its failure); byte 3 bit 6 FAULT SENSED
// and bit 5 FAULT REQSTD (the slot's fault indicator is on).
constexpr U8 SLOT_PREDICTED_FAILURE = 0x40;
constexpr U8 SLOT_FAULT_SENSED = 0x40;
constexpr U8 SLOT_FAULT_REQUESTED = 0x20;

// Protocol identifier of an additional element status descriptor.
constexpr U8 PROTOCOL_SAS = 0x06;
constexpr U8 PROTOCOL_PCIE = 0x0B;

}  // namespace ses
