// The run's process-wide flags.
#include "cli/CpMgmt/CpCtMgmt/RunFlags.h"

bool isSASObjController = false;
bool token_C_All = false;
bool _gmwcliHelp = false;
int helpCtrlID = 255;
char _strSASaddr[50] = "";
