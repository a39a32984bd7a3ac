// The processor registry.
#include "cli/CpMgmt/CmdPro/CpFctry.h"

#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

void CpFactory::registerPrintsText(U16 id, CpPrintsTextMethod test)
{
    if (id < MAX_FIRST_OPTION_TOKENS)
        printsText_[id] = test;
}

bool CpFactory::printsText(ParsedObject* command) const
{
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    if (!cmd)
        return false;
    const U16 id = cmd->getCmdProcessorID();
    return id < MAX_FIRST_OPTION_TOKENS && printsText_[id] && printsText_[id](command);
}

CpFactory* CpFactory::getInstance()
{
    static CpFactory gCpFactory_;
    return &gCpFactory_;
}

void CpFactory::registerCreateMethod(U16 id, CpCreateMethod createMethod)
{
    if (id >= MAX_FIRST_OPTION_TOKENS)
        return;
    CpCreateMethodListInfoT& slot = createMethodList_[id];
    if (slot.count >= MAX_CREATE_METHODS_PER_ID)
        return;
    slot.methodList[slot.count++] = createMethod;
}

CommandProcessor* CpFactory::create(U16 processorId, U16 controllerType)
{
    if (processorId >= MAX_FIRST_OPTION_TOKENS)
        return nullptr;
    const CpCreateMethodListInfoT& slot = createMethodList_[processorId];
    for (U8 i = 0; i < slot.count; ++i) {
        if (!slot.methodList[i])
            continue;
        CommandProcessor* cp = slot.methodList[i](controllerType);
        if (cp)
            return cp;
    }
    return nullptr;
}

CommandProcessor* CpFactory::create(CpController* controller, ParsedObject* command)
{
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    if (!controller || !cmd)
        return nullptr;
    const U16 id = cmd->getCmdProcessorID();
    const U16 type = controller->getCpControllerType();
    DEBUG_LOG(4, "CpFactory::create processor id:%u controller type:%u", id, type);
    return create(id, type);
}

bool CpFactory::isRegistered(U16 id) const
{
    if (id >= MAX_FIRST_OPTION_TOKENS)
        return true;
    return createMethodList_[id].count == 0;
}
