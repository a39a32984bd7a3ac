// Every firmware, library and MPI record shared by the adapter, the library
// and the simulator.
#pragma once

#include "libmods/ZorLibAdapter/records/ZrTypes.h"
#include "libmods/ZorLibAdapter/records/ZrCommon.h"
#include "libmods/ZorLibAdapter/records/ZrStatus.h"
#include "libmods/ZorLibAdapter/records/ArrayWalk.h"
#include "libmods/ZorLibAdapter/records/ZlCmdPacket.h"
#include "libmods/ZorLibAdapter/records/ZrController.h"
#include "libmods/ZorLibAdapter/records/ZrDrive.h"
#include "libmods/ZorLibAdapter/records/ZrConfig.h"
#include "libmods/ZorLibAdapter/records/ZrEnclosure.h"
#include "libmods/ZorLibAdapter/records/ZrEvent.h"
#include "libmods/ZorLibAdapter/records/Mpi3.h"
#include "libmods/ZorLibAdapter/records/ZlLibrary.h"
