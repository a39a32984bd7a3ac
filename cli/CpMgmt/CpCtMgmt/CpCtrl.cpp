// Controller wrappers and their factory.
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"

#include <cstdio>

#include "cli/CpMgmt/CmdPro/CmdPro.h"
#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CpCtMgmt/DriverSink.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

CpController::CpController(Controller* controller, ParsedObject* command, bool ownsCommand)
    : controllerPtr_(controller), parsedObjectPtr_(command), cpPtr_(nullptr), ownsCommand_(ownsCommand)
{
}

CpController::~CpController()
{
    if (ownsCommand_)
        delete parsedObjectPtr_;
    delete cpPtr_;
}

OemCpController::~OemCpController() {}
VexCpController::~VexCpController() {}

CpController* VexSasHwrCpController::create(Controller* controller, ParsedObject* command, bool ownsCommand)
{
    return new VexSasHwrCpController(controller, command, ownsCommand);
}

CpController* ITCpController::create(Controller* controller, ParsedObject* command, bool ownsCommand)
{
    return new ITCpController(controller, command, ownsCommand);
}

int CpController::process()
{
    DEBUG_LOG(3, "CpController::process Entering");
    resetSharedOutput();

    if (controllerPtr_) {
        QuellonCtrlId* id = dynamic_cast<QuellonCtrlId*>(controllerPtr_->getControllerId());
        setctrlId(controllerPtr_->getControllerId());
        CLIHelper::setController(controllerPtr_);
        if (id) {
            setCtrlSafeModeStatus(id->getSafeModeStatus());
            setCtrlStatus(id->getAdapterStatus());
            setCtrlCompatibilityWarningCondition(id->getCompatibilityWarningCondition());
        }
        if (driverAllControllers() && driverSasAddressed() && controllerPtr_->getControllerId()) {
            char sas[50];
            std::snprintf(sas, sizeof(sas), "0X%llX",
                          static_cast<unsigned long long>(controllerPtr_->getControllerId()->getSASAddress()));
            setCtrlSasAddr(sas);
        } else {
            setCtrlSasAddr(parsedObjectPtr_ ? parsedObjectPtr_->getSasAddr() : "");
        }
    } else {
        setctrlId(nullptr);
    }

    if (Resource* res = gResStr ? gResStr : Resource::getInstance())
        res->setOemString(1);

    const U16 verb = parsedObjectPtr_ ? parsedObjectPtr_->getTokenId() : 0;
    if (!cpPtr_) {
        CpFactory* factory = CpFactory::getInstance();
        if (!factory)
            return -1;
        CmdObject* cmd = dynamic_cast<CmdObject*>(parsedObjectPtr_);
        DEBUG_LOG(4, "CpController::process verb:%u object type:%d", verb, cmd ? cmd->getObjType() : 0);
        cpPtr_ = factory->create(this, parsedObjectPtr_);
        if (!cpPtr_) {
            const int rc = handleOutput(-1, cliMessageText(CLI_UNSUPPORTED_CMD));
            DEBUG_LOG(3, "CpController::process Exiting: no processor");
            return rc;
        }
    }
    CLIHelper::takeUnreadableAnswerStatus();
    CLIHelper::takeOutputFileFailure();
    errorCode = cpPtr_->process(this, parsedObjectPtr_);
    // An answer the processor failed for an unbelievable controller record
    // fails the command, whatever the processor returned.
    const int unreadable = CLIHelper::takeUnreadableAnswerStatus();
    if (errorCode == 0 && unreadable != 0)
        errorCode = unreadable;
    int rc = errorCode;
    if (verb != TOKEN_APPVERSION && !errorHandled)
        rc = handleOutput(errorCode, errorDesc);
    // A document that did not reach its output file fails the command, also
    // where the processor printed it itself and returned success: the exit
    // status follows the Status the console showed.
    if (CLIHelper::takeOutputFileFailure() && rc == 0)
        rc = -1;
    DEBUG_LOG(3, "CpController::process Exiting with %d", rc);
    return rc;
}

CpControllerFactory::CpControllerFactory() : createMethodList_() {}

CpControllerFactory* CpControllerFactory::getInstance()
{
    static CpControllerFactory* instance = new CpControllerFactory();
    return instance;
}

void CpControllerFactory::registerCreateMethod(U16 type, CpControllerCreateMethod method)
{
    if (type >= 32)
        return;
    createMethodList_[type] = method;
}

CpController* CpControllerFactory::create(Controller* controller, ParsedObject* command, bool ownsCommand)
{
    if (!controller || !controller->getControllerId())
        return nullptr;
    const U8 type = controller->getControllerId()->getControllerType();
    if (type >= 32 || !createMethodList_[type])
        return nullptr;
    return createMethodList_[type](controller, command, ownsCommand);
}

void initOemCpCtMgmt()
{
    static bool first = true;
    if (!first)
        return;
    first = false;
    CpControllerRegistration<VexSasHwrCpController> raid;
    CpControllerRegistration<ITCpController> hba;
}
