// The command-driver singleton.
#include "cli/Ctm/Ctm.h"

CmdToolManager* CmdToolManager::getInstance()
{
    static CmdToolManager instance;
    return &instance;
}
