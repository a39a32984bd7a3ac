// Rows of the enclosure properties texts (SES-3 connector type codes).
#include "libmods/DataManager/Enclosure/EnclPropertyTables.h"

// Holds the code-to-text rows that enclCodeText searches for an exact match, so codes may have
// gaps and are not indexes. The row counts come from the header: a row beyond the count does not
// compile, and a missing one leaves code 0 with a null text.
const EnclCodeText kEnclTypeTexts[ENCL_TYPE_TEXT_COUNT] = {
    {1, "Virtual SES"},
    {2, "SAS Expander"},
    {3, "Managed PCIe Switch"},
};

const EnclCodeText kEnclSubtypeTexts[ENCL_SUBTYPE_TEXT_COUNT] = {
    {2, "Generic SGPIO"}, {3, "Generic UBM"}, {4, "Generic PCIe4 Switch"}, {5, "Generic PCIe5 Switch"},
    {16, "IOM"},          {22, "-"},          {23, "ZEB UBM"},
};

const EnclCodeText kEnclLocationTexts[ENCL_LOCATION_TEXT_COUNT] = {
    {1, "Internal"},
    {2, "External"},
    {3, "On-Board"},
};

const EnclCodeText kReceptacleLocationTexts[RECEPTACLE_LOCATION_TEXT_COUNT] = {
    {0, "Unknown"},
    {1, "Internal"},
    {2, "External"},
    {3, "Virtual"},
};

// Code 3, for example, has no row, so a lookup returns the caller's fallback.
const EnclCodeText kConnectorTypeTexts[CONNECTOR_TYPE_TEXT_COUNT] = {
    {0, "No Info"},        {1, "SFF-8470 4X"},   {2, "SFF-8088 4X"},    {4, "SFF-8088 Active"},
    {5, "SFF-8644 4X"},    {6, "SFF-8644 8X"},   {7, "SFF-8644 16X"},   {16, "SFF-8484 4I"},
    {17, "SFF-8087 4I"},   {18, "SFF-8643 4I"},  {19, "SFF-8643 8I"},   {20, "SFF-8643 16I"},
    {21, "SFF-8654 4I"},   {22, "SFF-8654 8I"},  {23, "SFF-8612 4I"},   {24, "SFF-8612 8I"},
    {32, "SFF-8482 BP2I"}, {33, "SATA-HOST 1I"}, {39, "SFF-8486 SAS-SATA-2I"}, {112, "Vendor Specific"},
};
