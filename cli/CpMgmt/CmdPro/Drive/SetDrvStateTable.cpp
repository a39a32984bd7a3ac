// The state words of the drive set command, in the order they are tested.
#include "cli/CpMgmt/CmdPro/Drive/SetDrvStateTable.h"

#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"

const SetDrvStateRow kSetDrvStateRows[] = {
    {TOKEN_ONLINE, &CtrlDataManager::isForceOnlineSupported, true, 20789, NewState::Fixed, 2, AuRule::WhenRaid, 9,
     20792, false},
    {TOKEN_OFFLINE, &CtrlDataManager::isMakeOfflineSupported, false, 20790, NewState::Fixed, 2, AuRule::WhenRaid, 7,
     20793, false},
    {TOKEN_FAILED, &CtrlDataManager::isMakeFailedSupported, false, 20791, NewState::Fixed, 2, AuRule::WhenRaid, 8,
     20794, false},
    {TOKEN_GOOD, nullptr, false, 0, NewState::Current, 0, AuRule::Fixed, 3, 20797, false},
    {TOKEN_BAD, nullptr, false, 0, NewState::Current, 0, AuRule::Fixed, 4, 20795, true},
    {TOKEN_JBOD, nullptr, false, 0, NewState::Host, 0, AuRule::KeepIfSame, 0, 20796, false},
    {TOKEN_UCONF, nullptr, false, 0, NewState::Fixed, 1, AuRule::KeepIfSame, 0, 20798, true},
};
const unsigned kSetDrvStateRowCount = sizeof kSetDrvStateRows / sizeof kSetDrvStateRows[0];
static_assert(sizeof kSetDrvStateRows / sizeof kSetDrvStateRows[0] == 7, "one row per state word");
