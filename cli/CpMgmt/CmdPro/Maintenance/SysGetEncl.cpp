// The enclosure part of the data collection: one folder per supported
// enclosure behind a controller (an enclosure seen over several paths once)
// with the expander's files, written by the drive and enclosure data
// manager's printers in the family's order: ten files for a Korax
// expander, twelve for a Tavrin one.
#include <cstdio>
#include <string>

#include "cli/CpMgmt/CmdPro/Maintenance/SysGetCp.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtPrint/CtPrint.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/Enclosure/EnclosureInfo.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/FileIO/UserFileWriter.h"
#include "libmods/KelUtil/json/stub.h"
#include "libmods/KelUtil/json/writer.h"

namespace {

// Support-check answers: the Tavrin family flag, and the generation flag of
// an expander outside the supported list.
constexpr U8 kFamilyTavrin = 1;
constexpr U8 kNotInSupportedList = 2;

// Which family a file belongs to.
enum Family : U8 { kKorax = 1, kTavrin = 2, kBoth = 3 };

// What a printer is given.
struct EnclArgs {
    // Both references borrow: the manager and the list entry belong to processEnclosures, so an
    // EnclArgs must not be kept past the loop pass that built it.
    DriveDataManager& ddm;
    const CLI_ENCL_INFO& encl;
    U8 family;      // 1 Tavrin, 0 Korax
    U8 generation;  // Korax generation flag
};

// A plain function pointer accepts only lambdas without captures, so whatever a printer needs has
// to travel in EnclArgs. The return value is the printer's status, 0 meaning success.
typedef int (*EnclPrinter)(const EnclArgs& a, FILE* file);

// The expander phy views getExpanderPhyInformation writes, one at a time.
enum class PhyView { Edfb, DirectAttached, Speed };

int phyView(const EnclArgs& a, PhyView view, FILE* file)
{
    // Exactly one of the three flags is true for each view; PhyView::Speed, for example, passes
    // false, false, true.
    return a.ddm.getExpanderPhyInformation(a.encl.deviceId, view == PhyView::Edfb, view == PhyView::DirectAttached,
                                           view == PhyView::Speed, file);
}

// One file of an enclosure folder: the families that get it, its name, the
// printer (null: the Tavrin error-counter document), the progress line and
// the line printed when the file cannot be opened.
struct EnclFile {
    // A bit mask of Family values, tested with & against the single bit of the enclosure at hand.
    U8 families;
    const char* name;
    // A null printer sends the row to processTavrinErrorCounters, which opens its file through the
    // JSON writer instead of a FILE stream.
    EnclPrinter printer;
    const char* progress;
    // May be null only where the printer is null too, because that row is finished before this
    // text could be printed.
    const char* openFailed;
};

// Row order is the order in which the files are written and the progress lines appear. A name such
// as "route.txt" may stand in two rows because one is Korax only and the other Tavrin only, so no
// folder gets both.
const EnclFile kEnclFiles[] = {
    {kBoth, "fwtrace.txt",
     [](const EnclArgs& a, FILE* f) { return a.ddm.processFwTrace(a.encl.enclSesDeviceId, f, a.family); },
     "     Capturing the firmware traces...\n", "   ERROR: Failed to capture firmware traces.\n"},
    {kKorax, "phy_error_counters.txt",
     [](const EnclArgs& a, FILE* f) {
         // The Korax phy and route printers take both device ids and the generation flag, while
         // the Tavrin phy views and route need the device id alone.
         return a.ddm.processKorPhyErrorCounters(a.encl.deviceId, a.encl.enclSesDeviceId, f, a.generation);
     },
     "     Capturing phy error counters...\n", "   ERROR: Failed to capture phy error counters.\n"},
    {kKorax, "phy_edfb.txt",
     [](const EnclArgs& a, FILE* f) {
         return a.ddm.processKorPhyEdfbInfo(a.encl.deviceId, a.encl.enclSesDeviceId, f, a.generation);
     },
     "     Capturing phy EDFB information...\n", "   ERROR: Failed to capture phy EDFB information.\n"},
    {kKorax, "phy_da.txt",
     [](const EnclArgs& a, FILE* f) {
         return a.ddm.processKorPhyDirectAttachedInfo(a.encl.deviceId, a.encl.enclSesDeviceId, f, a.generation);
     },
     "     Capturing phy direct attached information...\n",
     "   ERROR: Failed to capture phy direct attached information.\n"},
    {kKorax, "phy_speed.txt",
     [](const EnclArgs& a, FILE* f) {
         return a.ddm.processKorPhySpeedInfo(a.encl.deviceId, a.encl.enclSesDeviceId, f, a.generation);
     },
     "     Capturing phy speed details...\n", "   ERROR: Failed to capture phy speed details.\n"},
    {kKorax, "route.txt",
     [](const EnclArgs& a, FILE* f) {
         return a.ddm.processKorRouteInfo(a.encl.deviceId, a.encl.enclSesDeviceId, f, a.generation);
     },
     "     Capturing route information...\n", "   ERROR: Failed to capture route information.\n"},
    {kKorax, "show_ftbl.txt",
     [](const EnclArgs& a, FILE* f) { return a.ddm.processEnclShowFtblCommand(a.encl.enclSesDeviceId, f); },
     "     Capturing firmware flash table information...\n",
     "   ERROR: Failed to capture firmware flash table information.\n"},
    {kTavrin, "phy_error_counters.txt", nullptr, "     Capturing phy error counters...\n", nullptr},
    {kTavrin, "phy_edfb.txt",
     [](const EnclArgs& a, FILE* f) { return phyView(a, PhyView::Edfb, f); },
     "     Capturing phy EDFB information...\n", "   ERROR: Failed to capture phy EDFB information.\n"},
    {kTavrin, "phy_da.txt",
     [](const EnclArgs& a, FILE* f) { return phyView(a, PhyView::DirectAttached, f); },
     "     Capturing phy direct attached information...\n",
     "   ERROR: Failed to capture Phy direct attached information.\n"},
    {kTavrin, "phy_speed.txt",
     [](const EnclArgs& a, FILE* f) { return phyView(a, PhyView::Speed, f); },
     "     Capturing phy speed details...\n", "   ERROR: Failed to capture phy speed details.\n"},
    {kTavrin, "route.txt",
     [](const EnclArgs& a, FILE* f) { return a.ddm.getExpanderRouteInformation(a.encl.deviceId, f); },
     "     Capturing route information...\n", "   ERROR: Failed to capture route information.\n"},
    {kTavrin, "ubm_info.txt",
     [](const EnclArgs& a, FILE* f) { return a.ddm.processCliCommand(a.encl.enclSesDeviceId, f, "ubminfo", 7); },
     "     Capturing UBM information...\n", "   ERROR: Failed to capture UBM information.\n"},
    {kTavrin, "phy_ubm_info.txt",
     [](const EnclArgs& a, FILE* f) { return a.ddm.processCliCommand(a.encl.enclSesDeviceId, f, "phyinfo ubm", 11); },
     "     Capturing phy UBM information...\n", "   ERROR: Failed to capture phy UBM information.\n"},
    {kTavrin, "show_ftbl.txt",
     [](const EnclArgs& a, FILE* f) { return a.ddm.tavriniSGPrintFlashTable(a.encl.enclSesDeviceId, f, a.family); },
     "     Capturing firmware flash table information...\n",
     "   ERROR: Failed to capture firmware flash table information.\n"},
    {kBoth, "fwlogs.txt",
     [](const EnclArgs& a, FILE* f) {
         return a.ddm.processEnclFirmwareHealthLogs(a.encl.enclSesDeviceId, f, a.family);
     },
     "     Capturing firmware health logs...\n", "   ERROR: Failed to capture firmware health logs.\n"},
    {kBoth, "show.txt",
     [](const EnclArgs& a, FILE* f) {
         // The family comes first in this call, whereas the other shared rows pass it last, so the
         // arguments cannot be copied from one row to another.
         return a.ddm.processEnclShowCommand(a.family, a.encl.deviceId, a.encl.enclSesDeviceId, f);
     },
     "     Capturing manufacturing/version details...\n",
     "   ERROR: Failed to capture manufacturing/version details.\n"},
    {kBoth, "config_pages.txt",
     [](const EnclArgs& a, FILE* f) { return a.ddm.processEnclConfigPages(a.encl.enclSesDeviceId, f, a.family); },
     "     Capturing configuration pages...\n", "   ERROR: Failed to capture configuration pages.\n"},
};
// Four rows are shared, six are Korax only and eight are Tavrin only, 18 together. A Korax folder
// therefore gets 4 + 6 = 10 files and a Tavrin folder 4 + 8 = 12. The number has to change with
// the table.
static_assert(sizeof(kEnclFiles) / sizeof(kEnclFiles[0]) == 18, "six shared, six Korax and six Tavrin files");

void progress(const char* text)
{
    PRINT_MESSAGE(MSGID_STRING, text);
}

// The step a progress line names: its text without the indent and the
// closing dots ("Capturing the firmware traces").
std::string stepName(const char* progressLine)
{
    std::string s = progressLine;
    // For "     Capturing route information...\n" the first non-blank is at index 5, so five
    // characters go. A text of nothing but spaces gives npos and is erased whole.
    const size_t first = s.find_first_not_of(' ');
    s.erase(0, first == std::string::npos ? s.size() : first);
    // Cutting from the dots also drops the newline behind them, which leaves "Capturing route
    // information" to fit inside the failure message. A text without dots keeps its ending.
    const size_t dots = s.find("...");
    if (dots != std::string::npos)
        s.erase(dots);
    return s;
}

} // namespace

// The Tavrin error counters go through the writer as a document of their
// own; failure lines come from this read's own status.
int SystemGetCp::processTavrinErrorCounters(DriveDataManager& ddm, const CLI_ENCL_INFO& encl)
{
    // Without this test the path below would become "/phy_error_counters.txt", in the root of the
    // file system.
    if (folderName.empty())
        return -1;
    // The writer's target is shared state: handleOutput writes to it, and reportWritten reads it
    // again to know which file to remove, so it must be set before either runs. An enclosure's
    // folderName has no closing slash, hence the one added here.
    json::Writer::fileName = folderName + "/phy_error_counters.txt";
    // Cleared so that reportWritten judges this document only and not a refusal left by an earlier
    // one.
    outputFileStatus = UserFileStatus();
    json::Array rows;
    std::string errText;
    const int status = ddm.getExpanderPhyErrorCounters(rows, &errText, encl.deviceId);
    bool failed = false;
    // Only a failed read without rows takes the error branch. If the read fails after delivering
    // some rows, those rows are still written, and the status is still returned at the end.
    if (status != 0 && rows.Empty()) {
        if (errText.empty()) {
            std::string errType;
            getfwerrordescription(status, errText, errType);
            // The text is looked for in three places in turn: the read itself, the description of
            // its status code, and last a fixed message, so the line printed below has something
            // to say.
            if (errText.empty())
                errText = cliMessageText(CLI_FAIL_GET_ENCLOSURE_PHYERRORCOUNTERS_INFO);
            failed = true;
        }
        PRINT_MESSAGE(MSGID_STRING, errText.c_str());
        progress("    ERROR: Failed to get Phy error counters. Unsupported Enclosure type.\n");
    } else if (rows.Empty()) {
        progress("    ERROR: No Error counters are present.\n");
    } else {
        objObj["PhyErrorCounters Information"] = rows;
    }
    setNextDocumentStandalone();
    handleOutput(failed ? 1 : 0, "");
    // Returns the read's own status, not the code given to the document, unless the file could not
    // take the document and the read had succeeded; then it is -1.
    return reportWritten(status);
}

// Filters the controller's enclosures, makes a folder for each one left and runs the table rows of
// its family. It overwrites folderName, so the controller steps that write into the controller
// folder must come before it.
void SystemGetCp::processEnclosures(CpController* controller, int index, const std::string& root)
{
    Controller* ctrl = controller ? controller->getController() : nullptr;
    DriveDataManager* ddm = ctrl ? DriveDataManager::getInstance(ctrl) : nullptr;
    if (!ddm)
        return;
    ArrayList<CLI_ENCL_INFO*> list(16);
    // The entries are this method's to delete on both ways out, including those placed in the list
    // before a failure.
    if (ddm->getAllEnclosureList(&list) != 0) {
        for (U16 i = 0; i < list.getCount(); ++i)
            delete list.get(i);
        return;
    }
    // A failure here is only logged and the collection goes on, since many of the files do not
    // depend on phy data.
    const int topology = ddm->formExpanderTopology();
    if (topology != 0)
        DEBUG_LOG(4,
                  "\n\nSystemGetCp::collectOtc - formExpanderTopology returned '%d'..!!!! Might be a problem for Phy "
                  "related calls.\n",
                  topology);
    DEBUG_LOG(4, "SystemGetCp::collectOtc - totalEnclCount:%d", list.getCount());
    int collected = 0;
    for (U16 i = 0; i < list.getCount(); ++i) {
        const CLI_ENCL_INFO& encl = *list.get(i);
        // Starts as true, so an enclosure is left out only when the partner check clears the flag.
        bool listed = true;
        std::string partners = "-";
        ddm->checkEnclPartnerPersistentIdTable(encl.deviceId, &listed, partners);
        if (!listed)
            continue;
        U8 family = 0, generation = 0;
        if (ddm->isEnclSupported(encl.deviceId, encl.type, encl.subtype, encl.enclSesDeviceId, &family,
                                 &generation) != 0) {
            DEBUG_LOG(4, "SystemGetCp::collectOtc - enclPid:%d is NOT SUPPORTED", encl.deviceId);
            continue;
        }
        // A second filter: the support check can return 0 and still mark the expander through its
        // generation flag.
        if (generation == kNotInSupportedList) {
            DEBUG_LOG(4, "SystemGetCp::collectOtc - enclPid:%d is NOT in  SUPPORTED List", encl.deviceId);
            continue;
        }
        // The heading is printed at the first enclosure that passes every filter, so a controller
        // with none shows no step 7.
        if (++collected == 1)
            progress("7. Capturing the Enclosure Information..\n");
        PRINT_MESSAGE(MSGID_STRING, ("   " + std::to_string(encl.deviceId) + "-Enclosure:\n").c_str());
        // If the folder cannot be made, folderName is left empty, and each file below tests for
        // that before opening anything.
        createFolderWithIndexPrefix(index, root, true, encl.deviceId);

        // Two numberings meet here: the support check answers 1 for Tavrin, while the table's mask
        // uses 2 for Tavrin and 1 for Korax. With mine = 2, a shared row gives 3 & 2 = 2 and runs,
        // and a Korax row gives 1 & 2 = 0 and is skipped.
        const U8 mine = family == kFamilyTavrin ? kTavrin : kKorax;
        const EnclArgs args{*ddm, encl, family, generation};
        for (const EnclFile& f : kEnclFiles) {
            if (!(f.families & mine))
                continue;
            progress(f.progress);
            if (!f.printer) {
                addStatus(processTavrinErrorCounters(*ddm, encl));
                continue;
            }
            const std::string path = folderName + "/" + f.name;
            UserFileWriter out;
            // The empty test has to come first, since it keeps create from being called with a
            // path such as "/route.txt".
            if (folderName.empty() || addFileStatus(out.create(path)) != 0) {
                progress(f.openFailed);
                continue;
            }
            const int printed = f.printer(args, out.stream());
            // The file is committed even when the printer failed, so what it wrote is kept. A
            // refused commit outranks the printer's result: printed = 0 with a failed commit gives
            // -1, while printed = 5 with a good commit stays 5.
            const int status = addFileStatus(out.commit()) == 0 ? printed : -1;
            if (status != 0)
                PRINT_MESSAGE(MSGID_OTC_ENCL_STEP_FAILED, stepName(f.progress).c_str(),
                              static_cast<unsigned>(encl.deviceId), status, f.name);
            addStatus(status);
        }
    }
    // Must wait until the loop is over, because encl and args refer straight into these entries.
    for (U16 i = 0; i < list.getCount(); ++i)
        delete list.get(i);
}
