// "get otc [folder=F]": one-step collection of every controller's reports,
// configuration pages, trace buffer, snapdumps and firmware image, of the
// enclosures behind it, and of the driver's kernel-log lines, into a folder
// tree. "get rttdump" shares the processor and is refused.
#pragma once

#include <string>
#include <vector>

#include "cli/CpMgmt/CmdPro/CtrlCpPattern.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/KelUtil/FileIO/UserFileStatus.h"

class CpControllerMgmt;
class ParsedObject;
class FileHandle;
class DriveDataManager;
struct CLI_ENCL_INFO;

// One line of the kernel message log as the collection writes it:
// "[Www Mmm dd hh:mm:ss yyyy] text" in local time.
std::string kernelLogLineText(long long timeSec, const std::string& text);
// Whether a kernel-log line belongs to the controller driver (it names the
// driver's interface in any letter case).
bool isDriverLogLine(const std::string& text);

// A configuration page dumped as its title, then every byte as "%02x " with
// a line break before each 16 bytes, then one line break.
void dumpConfigPage(FileHandle* file, const std::string& title, const U8* page, size_t length);

class SystemGetCp : public CtrlCpPattern<SystemGetCp, TOKEN_CPID_SYSTEM_GET, CP_CTRL_TYPE_NONE> {
public:
    explicit SystemGetCp(U16 controllerType);
    // Deletes every controller wrapper, then the list.
    ~SystemGetCp() override;

    // "Un-supported command" for rttdump, else the collection's status.
    int process(CpController* controller, ParsedObject* command) override;

    // The whole collection; the status of its final document: the first
    // step status that was not 0, or 0.
    int collectOtc(CpController* controller, ParsedObject* command);
    // Makes "<root>/<i>-HBA/" (or, for an enclosure, "<root>/<i>-HBA/<pid>-
    // Enclosure") level by level, never through a link, and stores it in
    // folderName; 0 when the folder exists afterwards, -1 otherwise (a link,
    // a path over the system's limit, no permission: folderName is left
    // empty and the reason printed and kept).
    int createFolderWithIndexPrefix(int index, const std::string& root, bool enclosure, U16 enclPid);

    // The controller steps; each answers its status.
    int processShowAll(CpController* controller, ParsedObject* command);
    int processPhyInfo(CpController* controller, ParsedObject* command);
    int processCfgDumpAll(CpController* controller);
    int processHTB(CpController* controller);
    int processSnapdump(CpController* controller);
    int processImageUpload(CpController* controller);
    // The enclosures behind one controller.
    void processEnclosures(CpController* controller, int index, const std::string& root);
    // The Tavrin expander's error counters as a document; the read's status.
    int processTavrinErrorCounters(DriveDataManager& ddm, const CLI_ENCL_INFO& encl);
    // The driver's kernel-log lines into "<root>/driver_logs.txt"; always 0.
    int processEventsLogs(const std::string& root);

    int overallStat;
    CpControllerMgmt* CpCtrlMgmtPtr;
    ArrayList<CpController*>* cpControllerListPtr;
    // The folder the current steps write into: a controller folder ending in
    // "/", or an enclosure folder without it.
    std::string folderName;

private:
    // Keeps the first step status that is not 0.
    void addStatus(int status);
    // Keeps the first refusal of a file or folder the collection writes (the
    // final description gives its reason); 0 for none, else -1.
    int addFileStatus(const UserFileStatus& status);
    // After a report step: its status, -1 where its file could not take it
    // (that file is then removed).
    int reportWritten(int status);
    // A file of the current folder, empty when the path would be too long.
    std::string fileOf(const char* name) const;
    int collectionStatus_ = 0;
    UserFileStatus fileFailure_;
};

void registerSystemGetCp();
