// Every firmware, library and MPI record shared by the adapter, the library
// and the simulator.
#pragma once

#include "wire/ZrTypes.h"
#include "wire/ZrCommon.h"
#include "wire/ZrStatus.h"
#include "wire/ArrayWalk.h"
#include "wire/ZlCmdPacket.h"
#include "wire/ZrController.h"
#include "wire/ZrDrive.h"
#include "wire/ZrConfig.h"
#include "wire/ZrEnclosure.h"
#include "wire/ZrEvent.h"
#include "wire/Mpi3.h"
#include "wire/ZlLibrary.h"
#include "wire/ZlTransport.h"
#include "wire/Opcodes.h"
