// The data managers, controller and command words one run of a controller
// report works with.
#pragma once

class Controller;
class KeyValueAdapter;
class CtrlDataManager;
class DriveDataManager;
class VolumeDataManager;
class ConfigDataManager;

struct CtrlRunManagers {
    CtrlDataManager* ctrlDataMgr = nullptr;
    DriveDataManager* driveDataMgr = nullptr;
    VolumeDataManager* volumeDataMgr = nullptr;
    ConfigDataManager* cfgDataMgr = nullptr;
    Controller* ctrl = nullptr;
    KeyValueAdapter* keyValues = nullptr;
};
