// The help command: finds the controllers, reads each one's capabilities
// and prints the banner, a controller header and the matching entries of the
// help database as plain text.
#include "cli/CpMgmt/CmdPro/Help/HelpCp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CmdPro/Help/HelpCapReads.h"
#include "cli/CpMgmt/CmdPro/univercp.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtMgmt.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CpMgmt/CpCtMgmt/RunFlags.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/Grammar.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/CtrlMgmt/CtrlId.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/json/writer.h"

namespace {

constexpr int NO_HELP_CONTROLLER = 255;

// The general usage text; the logfile line names the option's default file.
std::string buildGeneralUsage()
{
    std::string t =
        "help - lists all the commands with their usage. E.g. %s help\n<command> help - gives details about a "
        "particular command. E.g. %s add help\n\nList of commands:\n\nCommands   "
        "Description\n-------------------------------------------------------------------\nadd        Adds/creates a "
        "new element to controller like VD,Spare..etc\ndelete     Deletes an element like VD,Spare\nshow       "
        "Displays information about an element\nset        Set a particular value to a property \nget        Get a "
        "particular value to a property \ncompare    Compares particular value to a property\nstart      Start "
        "background operation\nstop       Stop background operation\nsuspend    Suspend background "
        "operation\nresume     Resume background operation\ndownload   Downloads file to given device\nexpand     "
        "expands size of given drive\ninsert     inserts new drive for missing\n/cx        Controller specific "
        "commands\n/sasx      Controller specific commands(with SasAddress)\n/ex        Enclosure specific "
        "commands\n/sx        Slot/PD specific commands\n/vx        Virtual drive specific commands\n/dx        "
        "Drive group specific commands\n/fall      Foreign configuration specific commands\n/px        Phy specific "
        "commands\n/ep  \t\tEnergy-Pack commands\nlogfile\tLogs the output to user given file. If file name is not "
        "specified it logs to ";
    t += DEFAULT_LOG_FILE_NAME;
    t += "\nOther aliases : freespace \n\nUse a combination of commands to filter the output of help further.\nE.g. "
         "'%s cx show help' displays all the show operations on cx.\nUse verbose for detailed description E.g. '%s "
         "add  verbose help'\nUse 'page[=x]' as the last option in all the commands to set the page break.\nX=lines "
         "per page. E.g. '%s help page=10'\nUse J as the last option to print the command output in JSON "
         "format\nCommand options must be entered in the same order as displayed in the help of \nthe respective "
         "commands.\n";
    return t;
}

void printText(const char* text)
{
    json::Writer::printf("%s", text);
}

Controller* controllerAt(ArrayList<CpController*>* list, U16 index)
{
    if (!list || index >= list->getCount())
        return nullptr;
    CpController* w = list->get(index);
    return w ? w->getController() : nullptr;
}

} // namespace

const char* helpGeneralUsageText()
{
    static const std::string text = buildGeneralUsage();
    return text.c_str();
}

HelpCp::HelpCp(U16 /*controllerType*/)
    : ctrlStat(new ZR8_CTRL_STATIC_INFO),
      populatedCtrlStat(new ZR8_CTRL_STATIC_INFO),
      ctrlDyn(new ZR8_CTRL_DYNAMIC_INFO),
      populatedCtrlDyn(new ZR8_CTRL_DYNAMIC_INFO),
      ctrlProp(new ZR8_CTRL_PROPERTIES),
      ctrlPropPop(new ZR8_CTRL_PROPERTIES),
      ctrlPropMod(new ZR8_CTRL_PROPERTIES),
      snapdumpProperties(new ZR8_SNAPDUMP_PROPERTIES),
      snapdumpPopProperties(new ZR8_SNAPDUMP_PROPERTIES),
      snapdumpModProperties(new ZR8_SNAPDUMP_PROPERTIES),
      helpdb(nullptr),
      helpdbsz(0),
      CpCtrlMgmtPtr(nullptr),
      cpControllerListPtr(nullptr)
{
    std::memset(populatedCtrlDyn, 0, sizeof(*populatedCtrlDyn));
    std::memset(&autoCfgDefault_, 0, sizeof(autoCfgDefault_));
    setAllCapabilities();
}

HelpCp::~HelpCp()
{
    delete ctrlStat;
    delete populatedCtrlStat;
    delete ctrlDyn;
    delete populatedCtrlDyn;
    delete ctrlProp;
    delete ctrlPropPop;
    delete ctrlPropMod;
    delete snapdumpProperties;
    delete snapdumpPopProperties;
    delete snapdumpModProperties;
    if (cpControllerListPtr) {
        // The wrappers and their command copies are the list's.
        for (U16 i = 0; i < cpControllerListPtr->getCount(); ++i)
            delete cpControllerListPtr->get(i);
        delete cpControllerListPtr;
    }
}

void HelpCp::setAllCapabilities()
{
    std::memset(ctrlStat, 0xFF, sizeof(*ctrlStat));
    std::memset(populatedCtrlStat, 0xFF, sizeof(*populatedCtrlStat));
    std::memset(ctrlDyn, 0xFF, sizeof(*ctrlDyn));
    std::memset(ctrlProp, 0xFF, sizeof(*ctrlProp));
    std::memset(ctrlPropPop, 0xFF, sizeof(*ctrlPropPop));
    std::memset(ctrlPropMod, 0xFF, sizeof(*ctrlPropMod));
    std::memset(&autoCfg_, 0xFF, sizeof(autoCfg_));
    std::memset(&autoCfgPop_, 0xFF, sizeof(autoCfgPop_));
    std::memset(&autoCfgMod_, 0xFF, sizeof(autoCfgMod_));
    std::memset(snapdumpProperties, 0xFF, sizeof(*snapdumpProperties));
    std::memset(snapdumpPopProperties, 0xFF, sizeof(*snapdumpPopProperties));
    std::memset(snapdumpModProperties, 0xFF, sizeof(*snapdumpModProperties));
    std::memset(&psecInfo, 0xFF, sizeof(psecInfo));
}

HelpCp* HelpCp::create(U16 controllerType)
{
    // Help serves every controller type.
    return new HelpCp(controllerType);
}

TokenIdList* HelpCp::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_HELP);
}

// ---- entry tests ----

bool HelpCp::isTagsInNode(const TAGS_LIST& typed, const HelpNode& node)
{
    for (TAGS_LIST::const_iterator it = typed.begin(); !it.isPastEnd(); ++it) {
        const unsigned int tag = it.retrieve();
        if (tag == HELP_TAG_ANY)
            continue;
        if (!node.tags.contains(tag))
            return false;
    }
    return true;
}

bool HelpCp::isNotSupported(const HelpNode& node) const
{
    if (node.cmdHelpId != 0 && !verfiyCommandSupport(node.cmdHelpId))
        return true;
    if (node.supported_token == 0)
        return false;
    return !CpFactory::getInstance()->hasProcessor(static_cast<U16>(node.supported_token));
}

bool HelpCp::isHelpSyntax(const HelpNode& node)
{
    return node.tags.contains(HELP_TAG_CMDSYTX);
}

bool HelpCp::isDetailed(const TAGS_LIST& typed)
{
    return const_cast<TAGS_LIST&>(typed).find(HELP_TAG_DETAILED) != typed.end();
}

bool HelpCp::predictVerbose(TAGS_LIST& typed, bool* predicted)
{
    size_t size = 0;
    HelpNode* db = CreateHelpDB(size);
    const size_t n = size / sizeof(HelpNode);
    unsigned matches = 0;
    for (size_t i = 0; i < n; ++i)
        if (!isNotSupported(db[i]) && isTagsInNode(typed, db[i]))
            ++matches;
    if (matches != 1)
        return false;
    for (TAGS_LIST::iterator it = typed.begin(); !it.isPastEnd(); ++it) {
        if (*it == HELP_TAG_CMDSYTX) {
            *it = HELP_TAG_DETAILED;
            if (predicted)
                *predicted = true;
            return true;
        }
    }
    return false;
}

bool HelpCp::removeVerbose(TAGS_LIST& typed)
{
    for (TAGS_LIST::iterator it = typed.begin(); !it.isPastEnd(); ++it) {
        if (*it == HELP_TAG_DETAILED) {
            *it = HELP_TAG_CMDSYTX;
            return true;
        }
    }
    return false;
}

void HelpCp::print_translate_oem_names(const char* text, bool expand)
{
    if (!text)
        return;
    std::string copy = expand ? std::string(getHelpMessage(text)) : std::string(text);
    size_t from = 0;
    size_t at;
    while ((at = copy.find("%s", from)) != std::string::npos) {
        if (at > from)
            printText(copy.substr(from, at - from).c_str());
        printText(binaryname(false));
        from = at + 2;
    }
    if (from < copy.size())
        printText(copy.substr(from).c_str());
}

void HelpCp::printGeneralUsage()
{
    print_translate_oem_names(helpGeneralUsageText(), false);
}

// ---- controller reads ----

int HelpCp::sasAddressOf(U16 index, Controller* controller, unsigned long long* wwid)
{
    // Manufacturing page 5 is read once per controller in a run.
    if (index >= sasAddresses_.size())
        sasAddresses_.resize(index + 1u, SasAddress());
    SasAddress& a = sasAddresses_[index];
    if (!a.read) {
        a.status = help_reads::sasAddress(controller, &a.wwid);
        a.read = true;
    }
    if (a.status == 0)
        *wwid = a.wwid;
    return a.status;
}

bool HelpCp::readController(U16 index, int* status)
{
    Controller* c = controllerAt(cpControllerListPtr, index);
    if (!c)
        return true;
    if (!help_reads::hasDataManager(c))
        return false;
    unsigned long long wwid = 0;
    if (sasAddressOf(index, c, &wwid) == 0)
        std::snprintf(_strSASaddr, sizeof(_strSASaddr), "0X%llX\n\n", wwid);

    int st = help_reads::controllerInfo(c, ctrlStat, ctrlDyn, populatedCtrlStat, populatedCtrlDyn);
    if (st != 0) {
        std::memset(ctrlStat, 0xFF, sizeof(*ctrlStat));
        std::memset(populatedCtrlStat, 0xFF, sizeof(*populatedCtrlStat));
    }
    st = help_reads::controllerProperties(c, ctrlProp, ctrlPropPop, ctrlPropMod);
    if (st != 0) {
        json::Writer::printf("Failed reading Controller-%d information\n\n", static_cast<int>(index));
        std::memset(ctrlProp, 0xFF, sizeof(*ctrlProp));
        std::memset(ctrlPropPop, 0xFF, sizeof(*ctrlPropPop));
        std::memset(ctrlPropMod, 0xFF, sizeof(*ctrlPropMod));
    }
    st = help_reads::autoConfiguration(c, &autoCfg_, &autoCfgPop_, &autoCfgMod_, &autoCfgDefault_);
    if (st != 0) {
        std::memset(&autoCfg_, 0xFF, sizeof(autoCfg_));
        std::memset(&autoCfgPop_, 0xFF, sizeof(autoCfgPop_));
        std::memset(&autoCfgMod_, 0xFF, sizeof(autoCfgMod_));
    }
    st = help_reads::snapdumpProperties(c, snapdumpProperties, snapdumpPopProperties, snapdumpModProperties);
    if (st != 0) {
        std::memset(snapdumpProperties, 0xFF, sizeof(*snapdumpProperties));
        std::memset(snapdumpPopProperties, 0xFF, sizeof(*snapdumpPopProperties));
        std::memset(snapdumpModProperties, 0xFF, sizeof(*snapdumpModProperties));
    }
    st = help_reads::platformSecurity(c, &psecInfo);
    if (st != 0)
        std::memset(&psecInfo, 0xFF, sizeof(psecInfo));
    *status = st;
    return true;
}

// ---- the command ----

int HelpCp::process(CpController* /*controller*/, ParsedObject* command)
{
    DEBUG_LOG(3, "Entering HelpCp::process helpCtrlID=%d, token_C_All=%d ", helpCtrlID, token_C_All ? 1 : 0);
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    if (!cmd || !cmd->getAttributeList()) {
        errorHandled = true;
        return -1;
    }
    CpCtrlMgmtPtr = CpControllerMgmt::getInstance();
    cpControllerListPtr = CpCtrlMgmtPtr->getAllCpControllers(command);
    KeyValueAdapter kva(cmd->getAttributeList());

    json::Writer::outstr.clear();
    json::WriterFactory::setWriterType(json::WriterFactory::LegacyWriter);

    const U16 controllers = cpControllerListPtr ? cpControllerListPtr->getCount() : 0;

    // Controller selection.
    if (controllers == 0) {
        helpCtrlID = NO_HELP_CONTROLLER;
        token_C_All = false;
        isSASObjController = false;
    }
    if (helpCtrlID != NO_HELP_CONTROLLER && helpCtrlID >= static_cast<int>(controllers)) {
        json::Writer::printf("Controller-%d not found\n", helpCtrlID);
        helpCtrlID = NO_HELP_CONTROLLER;
    }
    if (token_C_All)
        helpCtrlID = 0;
    U16 index = helpCtrlID == NO_HELP_CONTROLLER ? 0 : static_cast<U16>(helpCtrlID);
    if (isSASObjController && !token_C_All) {
        for (U16 i = 0; i < controllers; ++i) {
            Controller* c = controllerAt(cpControllerListPtr, i);
            if (!c || !help_reads::hasDataManager(c))
                break;
            unsigned long long wwid = 0;
            if (sasAddressOf(i, c, &wwid) != 0)
                continue;
            // Compared as numbers, as dispatch compares them: case and
            // leading zeros of the typed address do not matter.
            char text[40];
            std::snprintf(text, sizeof(text), "0X%llX", wwid);
            const std::string typed = std::string("0X") + _strSASaddr;
            if (sasAddressEqual(typed.c_str(), text)) {
                // The passes index the controller list; a controller number
                // typed as cN is taken as its position in that list too.
                const U8 displayId = c->getControllerId()->getDisplayId();
                helpCtrlID = i;
                index = i;
                DEBUG_LOG(4, "HelpCp::process SAS address found: controller %u", static_cast<unsigned>(displayId));
                break;
            }
        }
    }
    bool listController = helpCtrlID != NO_HELP_CONTROLLER;
    if (isSASObjController && helpCtrlID == NO_HELP_CONTROLLER)
        json::Writer::printf("Controller-%s not found\n", _strSASaddr);

    // Typed tags.
    TAGS_LIST typed;
    const unsigned nTags = kva.count(TOKEN_HELP_TAG);
    for (unsigned p = 0; p < nTags; ++p) {
        const KeyValue* kv = kva.get(TOKEN_HELP_TAG, p);
        const unsigned int v =
            kv ? static_cast<unsigned int>(std::strtoul(kv->getstringref().c_str(), nullptr, 10)) : 0u;
        if (p == 0 && v != TOKEN_TAG_CTRL && v != TOKEN_TAG_SAS)
            listController = false;
        if (p > 0 && v != HELP_TAG_CMDSYTX && v != HELP_TAG_DETAILED)
            listController = false;
        typed.push_back(v);
    }
    const bool generalUsage = kva.count(TOKEN_HELP_HELP) > 0;

    int status = 0;
    bool bannerPrinted = false;
    do {
        bool usagePrinted = false;
        bool verbosePredicted = false;
        int passStatus = 0;
        if (cpControllerListPtr && index < controllers && helpCtrlID != NO_HELP_CONTROLLER) {
            if (!readController(index, &passStatus)) {
                errorHandled = true;
                return status;
            }
        }
        helpdb = CreateHelpDB(helpdbsz);
        const size_t entries = helpdbsz / sizeof(HelpNode);

        predictVerbose(typed, &verbosePredicted);
        const bool detailed = isDetailed(typed);

        if (!bannerPrinted) {
            json::Writer::printf("\n      %s SAS Customization Utility Ver %s\n\n", binaryname(true), QV_VERSION_TEXT);
            bannerPrinted = true;
        }
        if (token_C_All || helpCtrlID != NO_HELP_CONTROLLER) {
            if (isSASObjController)
                json::Writer::printf("\n\nController : %s\n", _strSASaddr);
            else
                json::Writer::printf("\n\nController : %d\n", static_cast<int>(index));
        } else {
            printText("\n\n");
        }

        if (generalUsage) {
            printGeneralUsage();
            usagePrinted = true;
        } else {
            unsigned matched = 0;
            for (size_t i = 0; i < entries; ++i) {
                const HelpNode& node = helpdb[i];
                if (isNotSupported(node))
                    continue;
                const bool match = listController ? isHelpSyntax(node) : isTagsInNode(typed, node);
                if (!match)
                    continue;
                ++matched;
                print_translate_oem_names(node.str, node.isStrModNeeded);
                if (detailed)
                    printText("\n\n");
            }
            if (matched == 0) {
                printText("\nCould not find help for the given combination of commands\n\n");
                printGeneralUsage();
                usagePrinted = true;
            }
        }
        if (verbosePredicted)
            removeVerbose(typed);
        json::Writer::pageprint();

        // A help listing succeeds; only a pass that fell back to the general
        // usage fails.
        status = usagePrinted ? -1 : 0;
        ++index;
    } while (cpControllerListPtr && index < controllers && token_C_All);

    errorHandled = true;
    DEBUG_LOG(3, "Exiting HelpCp::process with %d", status);
    return status;
}

void registerHelpCp()
{
    CpRegistration<HelpCp> registration;
}
