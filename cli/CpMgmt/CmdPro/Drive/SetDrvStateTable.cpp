// The state words of the drive set command, in the order they are tested.
#include "cli/CpMgmt/CmdPro/Drive/SetDrvStateTable.h"

#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"

// Ties each state word of the drive set command to constant data: a capability check, the firmware
// state asked for and an allowed-unit status. Online, offline and failed all ask for firmware
// state 2 and differ in that status, 9, 7 and 8, which applies to a RAID configured drive; any
// other drive gets 0. A row with a null capability has 0 as its message, since nothing can be
// refused there.
const SetDrvStateRow kSetDrvStateRows[] = {
    {TOKEN_ONLINE, &CtrlDataManager::isForceOnlineSupported, true, CLI_CTRL_NO_FORCING_PD_ONLINE, NewState::Fixed, 2, AuRule::WhenRaid, 9,
     CLI_SET_PD_ONLINE, false},
    {TOKEN_OFFLINE, &CtrlDataManager::isMakeOfflineSupported, false, CLI_CTRL_NO_SETTING_PD_OFFLINE, NewState::Fixed, 2, AuRule::WhenRaid, 7,
     CLI_SET_PD_OFFLINE, false},
    {TOKEN_FAILED, &CtrlDataManager::isMakeFailedSupported, false, CLI_CTRL_NO_SETTING_PD_FAIL, NewState::Fixed, 2, AuRule::WhenRaid, 8,
     CLI_SET_PD_FAIL, false},
    {TOKEN_GOOD, nullptr, false, 0, NewState::Current, 0, AuRule::Fixed, 3, CLI_SET_PD_GOOD, false},
    {TOKEN_BAD, nullptr, false, 0, NewState::Current, 0, AuRule::Fixed, 4, CLI_SET_PD_BAD, true},
    {TOKEN_JBOD, nullptr, false, 0, NewState::Host, 0, AuRule::KeepIfSame, 0, CLI_SET_PD_JBOD, false},
    {TOKEN_UCONF, nullptr, false, 0, NewState::Fixed, 1, AuRule::KeepIfSame, 0, CLI_SET_PD_UNCONFIGURED, true},
};
// Taken from the array, so it follows an added row, while the 7 asserted below has to be changed
// by hand.
const unsigned kSetDrvStateRowCount = sizeof kSetDrvStateRows / sizeof kSetDrvStateRows[0];
static_assert(sizeof kSetDrvStateRows / sizeof kSetDrvStateRows[0] == 7, "one row per state word");
