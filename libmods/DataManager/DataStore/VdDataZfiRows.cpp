// The virtual-drive data object's show rows, detail view and progress row.
// Not provided yet: each answers -1 (an empty legend) and fills nothing.
#include "libmods/DataManager/DataStore/VdDataZfi.h"

int VdDataZfi::getVdInfo(json::Object&) { return -1; }
int VdDataZfi::getForeignVdInfo(json::Object&) { return -1; }
int VdDataZfi::getVdDetldInfo(json::Object&, char*, bool) { return -1; }
std::string VdDataZfi::getLegends(int) { return std::string(); }
int VdDataZfi::getVDLunInfo(json::Array&) { return -1; }
