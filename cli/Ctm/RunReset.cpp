// The driver's reset between two commands of one process.
#include "cli/Ctm/Ctm.h"

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtMgmt.h"
#include "cli/CtUtil/CtPrint/CtPrint.h"
#include "libmods/CtrlMgmt/ControllerMgmt.h"
#include "libmods/CtrlMgmt/CtrlExpl.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/DataStore/PdDataZfi.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"
#include "libmods/KelUtil/json/stub.h"
#include "libmods/KelUtil/json/writer.h"
#include "libmods/ZorLibAdapter/AnswerLengths.h"
#include "libmods/ZorLibAdapter/IssuePath.h"

void CmdToolManager::resetRun()
{
    // A run that ended by an exception has not shut the library down nor
    // released its controllers; both are no-ops after a normal end.
    QuellonControllerExplorer::getInstance()->cleanUp();
    CpControllerMgmt::getInstance()->endOfRun();
    ControllerMgmt::getInstance(255)->deregisterVdIdList();
    // The data managers are kept by controller object: the next run's
    // controllers are new objects (perhaps at the same addresses).
    CtrlDataManager::releaseInstances();
    ConfigDataManager::releaseInstances();
    DriveDataManager::releaseInstances();
    VolumeDataManager::releaseInstances();
    PdDataZfi::releaseKeyIdCache();
    // Discovery removes a back end that found nothing; the registration of
    // the next command puts it back.
    ControllerMgmt::clearRegistry();
    initCtrlMgmt();
    Controller::setdisplayIdOffset(0);
    isAnyMFCtrlPresent = false;

    CLIHelper::resetRunState();
    ZlIssuePath::clearLastResetStatus();
    ZlIssuePath::takeUnreadableAnswer();
    zla::forgetAllAnswers();

    isSASObjController = false;
    token_C_All = false;
    _gmwcliHelp = false;
    helpCtrlID = 255;
    _strSASaddr[0] = '\0';
    isMWCLI_ = false;

    CtPrint* printer = CtPrint::getInstance();
    printer->setDisplayValue(CtPrint::SCREEN_OUTPUT | CtPrint::FILE_OUTPUT);
    printer->setPageBreakLineCount(0);
    printer->setCurLine(0);
    printer->setFileName("TessSAS.log");
    DriveFull = false;
    errorCase = false;

    json::Writer::string_buff[0] = '\0';
    json::Writer::string_buff_len = 0;
    json::Writer::outstr.clear();
    json::Writer::lines_per_page = 0;
    json::Writer::lines_done = 0;
    json::Writer::fileName.clear();
    json::Writer::is_log_file_option_selected = false;
    json::Writer::output_failed = false;
    json::WriterFactory::setWriterType(json::WriterFactory::LegacyWriter);
    g_lCtMgmtCtrlCnt = 0;
    g_lCtMgmtCtrlCntIndex = 0;
}
