// The written-out property handlers of the controller property set command:
// the keys whose handling reads sub-options, checks a capability or a
// value word first, or sends its change at once. Each works on the run's
// current attribute and appends its rows.
#pragma once

struct StCtPrRun;

namespace stctpr {

void setPowerSave(StCtPrRun& r);
void setFailEventOptions(StCtPrRun& r);
void setSmartError(StCtPrRun& r);
void setSmartPollInterval(StCtPrRun& r);
void setSmartPoll(StCtPrRun& r);
void setPdTempPollPerClass(StCtPrRun& r);
void setReplaceDrive(StCtPrRun& r);
void setEmergencySpares(StCtPrRun& r);
void setSpinupDriveCount(StCtPrRun& r);
void setSpinDownAtShutdown(StCtPrRun& r);
void setSesVpdAssociation(StCtPrRun& r);
void setBootMode(StCtPrRun& r);
void setJbodSecurity(StCtPrRun& r);
void setName(StCtPrRun& r);
void setTime(StCtPrRun& r);
void setOnlineCtrlReset(StCtPrRun& r);
void setEidRetention(StCtPrRun& r);

} // namespace stctpr
