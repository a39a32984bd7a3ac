// The energy-pack support and presence checks of the energy-pack commands.
#include "cli/CpMgmt/CmdPro/EnergyPack/EPackCheck.h"

#include "libmods/DataManager/Controller/CtrlDataManager.h"

EPackCheck checkEnergyPack(CtrlDataManager* dm)
{
    bool supported = false;
    if (dm->isEnergyPackSupported(&supported) != 0 || !supported)
        return EPackCheck::NotSupported;
    bool present = false;
    if (dm->isEnergyPackPresent(&present) != 0 || !present)
        return EPackCheck::NotPresent;
    return EPackCheck::Ok;
}
