// Process-wide flags of the run, written by the command driver's
// normalisation in help mode and by the controller fan-out, read (and in help
// mode reset) by dispatch, the processors and the status record. They live
// with dispatch, below the driver, so that both reach them without dispatch
// linking up to the driver.
#pragma once

extern bool isSASObjController;   // controllers are addressed by SAS address
extern bool token_C_All;          // all controllers were named
extern bool _gmwcliHelp;          // the run is a help request
extern int helpCtrlID;            // controller number named in a help request (255: none)
extern char _strSASaddr[50];      // SAS address named in a help request
