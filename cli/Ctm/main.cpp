// Program entry of quorvex2: one command per run, from the command line to the
// exit status.
#include <csignal>
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

#include "cli/Ctm/Ctm.h"
#include "libmods/CtrlMgmt/ControllerMgmt.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/json/stub.h"
#include "libmods/System/System.h"
#include "source/common/inc/zlos.h"

namespace {

// Builds the writers and the shared output accumulators before anything else.
class GlobalConstruction {
public:
    GlobalConstruction() { gConstructor(); }
};

// Releases what controller management holds at the end of the run, on every
// return path of main.
class CmdToolCleaner {
public:
    virtual ~CmdToolCleaner() { ControllerMgmt::getInstance(255)->deregisterVdIdList(); }
};

} // namespace

static GlobalConstruction _cnstrct __attribute__((init_priority(101)));

int main(int argc, char** argv)
{
    // A write past the file-size limit fails (EFBIG) and is reported where
    // it happens, instead of ending the run unanswered after a change it
    // made.
    std::signal(SIGXFSZ, SIG_IGN);
    CmdToolCleaner cleaner;
    std::string commandString;
    // The tool's waits between attempts are the platform's pauses.
    System::setPause(&pauseInMs);

    CmdToolManager* driver = CmdToolManager::getInstance();

    bool noLog = false;
    for (int i = 0; i < argc; ++i) {
        if (argv[i] && strcasecmp(argv[i], "nolog") == 0) {
            noLog = true;
            _logLevel = NOLOG;
        }
    }

    DebugFileLogger* logger = DebugFileLogger::getInstance(noLog);

    if (argc == 1) {
        char topHelp[] = "pleh ? ";
        driver->createCmdString(topHelp, commandString);
    } else if (argc >= 2) {
        std::string joined = joinCommandWords(argc, argv);
        std::vector<char> text(joined.begin(), joined.end());
        text.push_back('\0');
        if (isHelpRequest(argc, argv))
            _gmwcliHelp = true;
        driver->createCmdString(text.data(), commandString);
    }

    // Secret option values never reach the log: this line carries them masked,
    // and the logger masks them in every later line too.
    std::vector<std::string> secrets;
    std::string logged = commandStringForLog(argc, argv, _gmwcliHelp, &secrets);
    for (const std::string& s : secrets)
        DebugFileLogger::addSecret(s.c_str());
    DEBUG_LOG(1, "CtMain::main processing for command=%s", logged.c_str());

    int status = driver->process(commandString, nullptr);

    DEBUG_LOG(1, "CtMain::main command completed with retcode=%d", status);

    const bool parsed = driver->isMWCLI();
    if (!parsed && status == -1)
        status = 1;

    if (logger)
        DebugFileLogger::destroyInstance();

    return exitStatusFor(status, parsed);
}
