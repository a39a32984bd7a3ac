// The fixed tables of the expander diagnostics as data rows.
#include "libmods/DataManager/Enclosure/ExpanderTables.h"

namespace expander {

const U32 kTavrinIds[4] = {0x240, 0x242, 0x244, 0x246};
const U32 kKoraxIds[12] = {0x230, 0x231, 0x232, 0x233, 0x235, 0x236, 0x238, 0x239, 0x23A, 0x23B, 0x23C, 0x23D};
const U32 kKoraxGen35Ids[6] = {0x238, 0x239, 0x23A, 0x23B, 0x23C, 0x23D};

// The project's own product names of the expander chips.
const ExpanderDevice sExpanderDeviceTable[EXPANDER_DEVICE_ROWS] = {
    {0x230, 0x01, "QX-Korax 24"},     {0x231, 0x01, "QX-Korax 28"},     {0x232, 0x01, "QX-Korax 36"},
    {0x233, 0x01, "QX-Korax 40"},     {0x235, 0x01, "QX-Korax 48"},     {0x236, 0x01, "QX-Korax 52"},
    {0x238, 0x01, "QX-Korax 3.5-28"}, {0x239, 0x01, "QX-Korax 3.5-36"}, {0x23A, 0x01, "QX-Korax 3.5-48"},
    {0x240, 0x01, "QX-Tavrin 24"},    {0x242, 0x01, "QX-Tavrin 32"},    {0x244, 0x01, "QX-Tavrin 48"},
};

const char* expanderProductName(U32 componentId, U32 revision)
{
    for (const ExpanderDevice& d : sExpanderDeviceTable)
        if (d.componentId == componentId && d.revision == revision)
            return d.name;
    return nullptr;
}

const ConstString sExpanderConfigPages[EXPANDER_CONFIG_PAGE_ROWS] = {
    {0xFE00, "SAS Address Identification Configuration Page"},
    {0xFE01, "Report General Configuration Page"},
    {0xFE02, "VPD Unit Serial Number Configuration Page"},
    {0xFE03, "VPD Additional Descriptors Configuration Page"},
    {0xFE05, "Ethernet MAC Address Configuration Page"},
    {0xFE06, "Virtual Phy Device Name Configuration Page"},
    {0xFF01, "Report Manufacturer Configuration Page"},
    {0xFF03, "Phy Enable and Routing Configuration Page"},
    {0xFF04, "Route Group Configuration Page"},
    {0xFF05, "Phy Connector Information Configuration Page"},
    {0xFF0A, "Spin-up Control Configuration Page"},
    {0xFF0C, "Discovery Vendor-Specific Configuration Page"},
    {0xFF0E, "Health Configuration Page"},
    {0xFF0F, "Manufacturing Image Version Configuration Page"},
    {0xFF11, "Phy Remapping Configuration Page"},
    {0xFF14, "SAS Time-Out Settings Configuration Page"},
    {0xFF15, "End Device Frame Buffering Configuration Page"},
    {0xFF16, "SxP Port Layer Configuration Page"},
    {0xFF17, "ISTWI Multi-Channel Parameters Configuration Page"},
    {0xFF19, "LED and GPIO Mode Configuration Page"},
    {0xFF1A, "LED and SGPIO Common Configuration Page"},
    {0xFF1B, "GPIOs in LED Control Block Configuration Page"},
    {0xFF1C, "SGPIO Registers Configuration Page"},
    {0xFF24, "Second SGPIO Registers Configuration Page"},
    {0xFF30, "Third SGPIO Registers Configuration Page"},
    {0xFF31, "Fourth SGPIO Registers Configuration Page"},
    {0xFF1E, "External Memory Access"},
    {0xFF1F, "SerDes Phy Configuration Page"},
    {0xFF20, "SAS Phy Group Configuration Page"},
    {0xFF21, "SGX SGPIO Configuration Page"},
    {0xFF22, "SGX ISTWI Configuration Page"},
    {0xFF23, "Phy Power Management Settings Page"},
    {0xFF25, "Wide Port Power Settings Page"},
    {0xFF26, "Cable Management Connector Configuration Page"},
    {0xFF27, "TCP/IP Configuration Page"},
    {0xFF28, "Ethernet Miscellaneous Configuration Page"},
    {0xFF29, "Device Slot Group Information Configuration Page"},
    {0xFF2A, "End Device Frame Buffer Performance Settings Page"},
    {0xFF2C, "UBM Configuration Page"},
    {0xFF2D, "GPIO to Phy LED Map Configuration Page"},
    {0xFF2E, "GPIOs in LED Control Block Configuration Page"},
    {0xFF2F, "GPIO MUX Mode Page"},
    {0xFF32, "UBM Flags Configuration Page"},
    {0xAA01, "Command Line Interface Configuration Page"},
    {0xAA02, "Standard Inquiry Data Configuration Page"},
    {0xAA06, "Arbitrary Register Configuration Settings Page"},
    {0xAA07, "Phy-based Zoning Configuration Page"},
    {0xAA09, "SCE Configuration Page"},
    {0xBA00, "Zoning Feature Configuration Page"},
    {0xBA01, "Zoning Default Configuration Page"},
    {0xE000, "SAS Address Identification Unit Specific Configuration Page"},
    {0xE001, "Enclosure Logical Id Unit Specific Configuration Page"},
    {0xE002, "Vital Product Data Unit Serial Number Configuration Page"},
    {0xE004, "Report Manufacturer Configuration Page"},
    {0xE006, "Health Configuration Page"},
    {0xE007, "Manufacturing Image Version Information Page"},
    {0xE008, "ISTWI Multi-Channel Parameters Configuration Page"},
    {0xE009, "LED Configuration Page"},
    {0xE00A, "SGPIO Configuration Page"},
    {0xE00C, "SGX ISTWI Configuration Page"},
    {0xE00D, "GPIO Configuration Page"},
    {0xE00E, "PCIe Switch Configuration Page"},
    {0xE00F, "PCIe Host Synthetic Configuration Page"},
    {0xE010, "CLI (UART) Configuration Page"},
    {0xE011, "Standard Inquiry Data Configuration Page"},
    {0xE012, "Arbitrary Register Settings Configuration Page"},
    {0xE013, "GPIO Pin Configuration Page"},
    {0xE014, "TCP/IP Configuration Page"},
    {0xE015, "Ethernet Miscellaneous Settings Configuration Page"},
    {0xE016, "Ethernet MAC Address Configuration Page"},
    {0xE017, "MCTP Configuration Page"},
    {0xE018, "MCTP ISTWI Configuration Page"},
    {0xE019, "MCTP over PCIe VDM Discovery Configuration Page"},
    {0xE01A, "Backplane ISTWI Info Configuration Page"},
    {0xE01B, "Backplane Connector Configuration Page"},
    {0xE01C, "PLDM Configuration Page"},
    {0xE01D, "PLDM Temperature Sensor Thresholds Configuration Page"},
    {0xE01E, "Non-volatile configuration page"},
    {0xEE04, "SES Enclosure Information configuration page"},
    {0xEE06, "Device and Array Device Configuration Pages"},
    {0xEE07, "SES Connector Element Object Descriptor Configuration Page"},
    {0xEE08, "SES Expander Element Information Configuration Page"},
    {0xEE09, "SES Power Supply Element Object Descriptor Configuration Page"},
    {0xEE0A, "SES Cooling Element"},
    {0xEE0B, "SES Temperature Sensor"},
    {0xEE0C, "SES Drive Detection Configuration Page"},
    {0xEE0E, "SES Enclosure Element"},
    {0xEE0F, "SES Voltage Sensor"},
    {0xEE10, "SES Current Sensor"},
    {0xEE11, "SES UPS Configuration Page"},
    {0xEE13, "SES Device Slot element Configuration Page"},
    {0xEE1F, "SES Nickname Diagnostic Page"},
    {0xEE30, "SCSI RW Buffer ID Config Page"},
    {0x0900, "MPI Manufacturing Page 0 Configuration Page"},
    {0x0901, "MPI Manufacturing Page 1 Configuration Page"},
    {0x000B, "MPI I/O Unit Page 11: Configure Disk Spin-Up"},
    {0x0108, "MPI IOC 8: Configuration Target Mapping"},
    {0x0907, "Manufacturing Page 7: Configure Direct-Attach Connectors"},
    {0x1001, "SAS I/O Unit Page 1 Configuration Page"},
    {0, nullptr},
};

namespace {

const char* const kRegionTypes[] = {"Bootloader", "Firmware Copy 1", "Firmware Copy 2", "Manufacturing",
                                    "Config 1",   "Config 2",        "Log 1",           "Log 2",
                                    "OEM 1",      "OEM 2",           "Core Dump"};
static_assert(sizeof kRegionTypes / sizeof kRegionTypes[0] == 11, "region types 0-10");

const ConstString kLinkRates[] = {
    {8, "1.5 Gpbs"}, {9, "3.0 Gpbs"}, {10, "6.0 Gpbs"}, {11, "12.0 Gpbs"}, {12, "22.5 Gpbs"},
};

} // namespace

const char* getConstSting(const ConstString* table, U32 type, const char* fallback)
{
    for (const ConstString* r = table; r && r->name; ++r)
        if (r->type == type)
            return r->name;
    return fallback;
}

const char* koriGetRegionTypeAsString(U32 regionType)
{
    return regionType < sizeof kRegionTypes / sizeof kRegionTypes[0] ? kRegionTypes[regionType] : "Unknown";
}

const char* korGetHardwareLinkRate(U32 rate)
{
    for (const ConstString& r : kLinkRates)
        if (r.type == rate)
            return r.name;
    return "Unknown";
}

} // namespace expander
