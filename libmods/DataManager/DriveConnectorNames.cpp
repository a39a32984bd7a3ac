// Connector type names of the controller's receptacles (SFF form factors).
#include <cstdio>

#include "libmods/DataManager/DriveDataManager.h"

namespace {

struct ConnectorName {
    U8 code;
    const char* name;
};

constexpr ConnectorName kConnectorNames[] = {
    {0, "No Info"},          {1, "SFF-8470 4X"},       {2, "SFF-8088 4X"},     {4, "SFF-8088 Active"},
    {5, "SFF-8644 4X"},      {6, "SFF-8644 8X"},       {7, "SFF-8644 16X"},    {16, "SFF-8484 4I"},
    {17, "SFF-8087 4I"},     {18, "SFF-8643 4I"},      {19, "SFF-8643 8I"},    {20, "SFF-8643 16I"},
    {21, "SFF-8654 4I"},     {22, "SFF-8654 8I"},      {23, "SFF-8612 4I"},    {24, "SFF-8612 8I"},
    {32, "SFF-8482 BP2I"},   {33, "SATA-HOST 1I"},     {39, "SFF-8486 SAS-SATA-2I"}, {112, "Vendor Specific"},
};
static_assert(sizeof kConnectorNames / sizeof kConnectorNames[0] == 20, "connector names");

}  // namespace

void DriveDataManager::getConnectorTypeStr(U8 connectorType, char* name)
{
    if (!name)
        return;
    for (const ConnectorName& c : kConnectorNames)
        if (c.code == connectorType) {
            std::snprintf(name, 24, "%s", c.name);
            return;
        }
    std::snprintf(name, 24, "0x%x(Unknown)", connectorType);
}
