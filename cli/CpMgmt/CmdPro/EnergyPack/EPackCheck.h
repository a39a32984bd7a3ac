// The checks both energy-pack commands make first: the controller supports
// an energy pack, and one is present.
#pragma once

class CtrlDataManager;

enum class EPackCheck { Ok, NotSupported, NotPresent };

// A failing query counts as unsupported or absent.
EPackCheck checkEnergyPack(CtrlDataManager* dm);
