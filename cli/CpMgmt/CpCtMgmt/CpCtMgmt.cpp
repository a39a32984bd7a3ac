// Command dispatch of the command objects of one command.
#include "cli/CpMgmt/CpCtMgmt/CpCtMgmt.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CpMgmt/CpCtMgmt/DiscoveryRows.h"
#include "cli/CpMgmt/CpCtMgmt/DriveSlotLocator.h"
#include "cli/CpMgmt/CpCtMgmt/DriverSink.h"
#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/Resource.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/CtrlMgmt/ControllerMgmt.h"
#include "libmods/CtrlMgmt/CtrlExpl.h"
#include "libmods/CtrlMgmt/CtrlServices.h"
#include "libmods/KelUtil/ArList.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/json/elements.h"
#include "libmods/KelUtil/json/stub.h"
#include "libmods/KelUtil/json/writer.h"
#include "wire/Mpi3.h"

namespace {

// Takes the parsed commands of one run, finds the controllers they address, decides whether each
// may be used and runs a wrapper on it. process sends a command to processSingle or processAll;
// both obtain wrappers, weigh state, initialisation result and compatibility, print refusals and
// pass the rest to runWrappers. The controller and id lists are built on demand and shared by all
// commands of the run until endOfRun frees them. Display numbers are given out during detection,
// so the order of detection fixes which controller a number means.
const char* const kCompatibilityError = "CLI and Firmware are not compatible. Use the compatible versions to proceed.";
const char* const kNoControllerFound = "No Controller found";

// Verbs that run without a controller when none is found.
bool runsWithoutController(unsigned short verb, bool allPath)
{
    return verb == TOKEN_HELP || verb == TOKEN_HELP_SHT || verb == TOKEN_Q_MARK || verb == TOKEN_APPVERSION ||
           (allPath && verb == TOKEN_HELP_MWCLI);
}

QuellonCtrlId* identityOf(Controller* c)
{
    // Null for a missing controller and for one whose id is of another kind. The callers then skip
    // the state checks and run the wrapper directly.
    return c ? dynamic_cast<QuellonCtrlId*>(c->getControllerId()) : nullptr;
}

char* sasTextOf(ParsedObject* command)
{
    return const_cast<char*>(command->getSasAddr());
}

std::string notFoundText(ParsedObject* command, unsigned displayId)
{
    char message[200];
    if (driverSasAddressed())
        std::snprintf(message, sizeof(message), "Controller %.100s not found", command->getSasAddr());
    else
        std::snprintf(message, sizeof(message), "Controller %u not found", displayId);
    return message;
}

void setDocumentCount(int64_t n)
{
    // Both counters are set together and before anything is printed, so they must already hold the
    // number of documents that will follow.
    g_lCtMgmtCtrlCnt = n;
    g_lCtMgmtCtrlCntIndex = n;
}

// Reads a hexadecimal address text; false when it is not one.
bool parseSas(const char* text, U64& value)
{
    if (!text)
        return false;
    const char* p = text;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        p += 2;
    // Refuses an empty text and a bare "0x", which would otherwise pass as address 0.
    if (*p == '\0')
        return false;
    U64 v = 0;
    int digits = 0;
    for (; *p; ++p) {
        int d;
        if (*p >= '0' && *p <= '9')
            d = *p - '0';
        else if (*p >= 'a' && *p <= 'f')
            d = *p - 'a' + 10;
        else if (*p >= 'A' && *p <= 'F')
            d = *p - 'A' + 10;
        else
            return false;
        // Leading zeros are not counted, so a padded address is still accepted: "0x0005A" has two
        // digits.
        if (v != 0 || d != 0)
            ++digits;
        // Sixteen digits fill a U64; one more would push the top digit out and make two different
        // addresses look equal.
        if (digits > 16)
            return false;
        // Each digit moves the value up by four bits: "5A" gives 5, then 90.
        v = (v << 4) | static_cast<U64>(d);
    }
    value = v;
    return true;
}


} // namespace

// Compares the numbers and not the texts, so case, prefix and leading zeros do not matter: "0X5A"
// equals "005a". A text that is no address equals nothing, not even itself.
bool sasAddressEqual(const char* commandSas, const char* controllerSas)
{
    U64 a = 0, b = 0;
    return parseSas(commandSas, a) && parseSas(controllerSas, b) && a == b;
}

// What one call of process keeps across its command objects.
struct CpControllerMgmt::RunState {
    // Holds the status of the most recent step, so a later success replaces an earlier failure.
    int rc = 0;
    // The result of the run. It is set only on a failure and never put back to 0, so one failed
    // command or controller shows in the exit status even if the last one went well.
    int ret = 0;
    // Raised by any controller in safe mode during an all-controllers command and kept for the
    // ones after it, until a refusal for a busy controller clears it.
    bool someSafeMode = false;
};

CpControllerMgmt::CpControllerMgmt() : controllerIdListPtr_(nullptr), controllerListPtr_(nullptr), objectType(0)
{
    initOemCpCtMgmt();
    objectType = 0;
    ControllerMgmt::getInstance(255);
    initCtrlMgmt();
}

CpControllerMgmt* CpControllerMgmt::getInstance()
{
    // The controller layer reaches the data managers through the services
    // registered here, the firmware translator the drives through the
    // drive look-up.
    static const bool registered = [] {
        registerDefaultCtrlDataServices(dataManagerCtrlDataServices());
        installDriveSlotLocator();
        return true;
    }();
    (void)registered;
    // The instance is never deleted; endOfRun empties its lists instead.
    static CpControllerMgmt* instance = new CpControllerMgmt();
    return instance;
}

void CpControllerMgmt::getControllerIdList()
{
    // The ids are explored once and kept for the rest of the run. A failed exploration leaves the
    // pointer null, so the next call tries again.
    if (!controllerIdListPtr_)
        controllerIdListPtr_ = ControllerMgmt::getInstance(255)->explore();
}

Controller* CpControllerMgmt::matchCtrlForDisplayId(U8 displayId, ArrayList<Controller*>* list)
{
    // A null argument means the member list.
    ArrayList<Controller*>* l = list ? list : controllerListPtr_;
    if (!l)
        return nullptr;
    for (U16 i = 0; i < l->getCount(); ++i) {
        Controller* c = l->get(i);
        if (c && c->getControllerId() && c->getControllerId()->getDisplayId() == displayId)
            return c;
    }
    return nullptr;
}

// Tells whether the commands may run on a controller whose state would normally refuse them. It
// scans the whole list, and process passes the whole list for each command, so one download,
// acknowledge, events or unlock-key entry grants this to every command of the run.
bool CpControllerMgmt::checkCommand(ArrayList<ParsedObject*>* commands)
{
    if (!commands)
        return false;
    for (U16 i = 0; i < commands->getCount(); ++i) {
        ParsedObject* obj = commands->get(i);
        if (!obj)
            continue;
        if (obj->getTokenId() == TOKEN_DOWNLOAD || obj->getTokenId() == TOKEN_ACK)
            return true;
        CmdObject* cmd = dynamic_cast<CmdObject*>(obj);
        if (!cmd || !cmd->getAttributeList())
            continue;
        KeyValueAdapter kva(*cmd->getAttributeList());
        // Starts behind the attributes that address the controller, which relies on their standing
        // first in the list.
        const unsigned skip = kva(TOKEN_OBJ_CONTROLLER) + kva(TOKEN_OBJ_SAS);
        for (unsigned k = skip; k < kva.count(); ++k) {
            KeyValue* kv = kva.get(k);
            if (kv && (kv->getKey() == TOKEN_EVENTS || kv->getKey() == TOKEN_UNLOCKKEY))
                return true;
        }
    }
    return false;
}

// An empty result means that the state has no text. Both callers depend on this: such a state
// leads to no refusal message.
std::string CpControllerMgmt::getAdapterStatusStr(U32 state, U32 displayId, const char* sasText)
{
    char ctrl[100] = "";
    if (driverSasAddressed()) {
        if (sasText && *sasText)
            std::snprintf(ctrl, sizeof(ctrl), " %s", sasText);
    } else {
        // The blank belongs to the inserted part, so that a missing address leaves no stray space
        // in the sentence.
        std::snprintf(ctrl, sizeof(ctrl), " %u", displayId);
    }
    U32 id = 0;
    switch (state) {
    case CTRL_STATE_FAULT: id = MSGID_CTRL_STATE_FAULT; break;
    case CTRL_STATE_TAMPERED: id = MSGID_CTRL_STATE_TAMPERED; break;
    case CTRL_STATE_RESET: id = MSGID_CTRL_STATE_RESET; break;
    case CTRL_STATE_INVALID: id = MSGID_CTRL_STATE_INVALID; break;
    case CTRL_STATE_BUSY: id = MSGID_CTRL_STATE_BUSY; break;
    case CTRL_STATE_UNRECOVERABLE: id = MSGID_CTRL_STATE_UNRECOVERABLE; break;
    case CTRL_STATE_OTHER: id = MSGID_CTRL_STATE_OTHER; break;
    case CTRL_STATE_DIAG_FAULT_RESET: id = MSGID_CTRL_STATE_DIAG_FAULT_RESET; break;
    case CTRL_STATE_CI_ACTIVATION_RESET: id = MSGID_CTRL_STATE_ACTIVATION_RESET; break;
    case CTRL_STATE_SOFT_RESET_IN_PROGRESS: id = MSGID_CTRL_STATE_SOFT_RESET_RUNNING; break;
    case CTRL_STATE_COMPLETE_RESET_NEEDED: id = MSGID_CTRL_STATE_COMPLETE_RESET_NEEDED; break;
    case CTRL_STATE_SOFT_RESET_NEEDED: id = MSGID_CTRL_STATE_SOFT_RESET_NEEDED; break;
    case CTRL_STATE_POWER_CYCLE_NEEDED: id = MSGID_CTRL_STATE_POWER_CYCLE_NEEDED; break;
    case CTRL_STATE_TEMPERATURE_EXCEEDED: id = MSGID_CTRL_STATE_TEMPERATURE; break;
    default: return std::string();
    }
    // The busy text names no controller; the others take the controller's
    // number or address.
    const std::string format = CtMessage(id).getMessageString();
    if (id == MSGID_CTRL_STATE_BUSY)
        return format;
    char message[200];
    // The catalogue text serves as the format here, so each of these messages may hold at most one
    // placeholder, and it must be a string one.
    std::snprintf(message, sizeof(message), format.c_str(), ctrl);
    return message;
}

// Prints one complete JSON document with the status of a command that has no output of its own.
int CpControllerMgmt::handleOuput(int status, std::string message, U8 displayId, const char* sasText)
{
    json::Object statusObj;
    // A status for all controllers names none, so the field is left out.
    if (displayId != DISPLAY_ID_ALL_CONTROLLERS) {
        if (driverSasAddressed())
            statusObj["Controller"] = json::String(sasText ? sasText : "");
        else
            statusObj["Controller"] = json::Number(displayId);
    }
    statusObj["Status"] = json::String(status != 0 ? "Failure" : "Success");
    if (status != 0) {
        // Negative codes are moved above 1000 to print as positive numbers: -1 becomes 1001 and -9
        // becomes 1009, while 5 stays 5. The 64-bit type keeps the subtraction from overflowing
        // for the lowest int.
        const int64_t code = status > 0 ? status : 1000 - static_cast<int64_t>(status);
        statusObj["ErrCd"] = json::Number(code, json::HexDump);
    }
    statusObj["Description"] = json::String(message.empty() ? std::string("None") : message);
    addDiscoveryRows(statusObj);
    json::Object doc;
    doc["Command Status"] = statusObj;
    json::Writer::Write(doc);
    return 0;
}

// Reads the address of a controller from its manufacturing page 5 and tells a missing data manager
// from a failed read, because callers give up on the first but can go on after the second.
CpControllerMgmt::SasRead CpControllerMgmt::readSasAddress(Controller* controller, char* text, size_t room,
                                                           U64* address)
{
    // The text is empty on every failure, and an empty text never matches an address in
    // sasAddressEqual.
    text[0] = '\0';
    CtrlDataServices* services = getCtrlDataServices();
    if (!services->hasDataManager(controller))
        return SAS_READ_NO_DATA_MANAGER;
    U8* page = nullptr;
    const int status = services->getManufacturingPage(controller, 5, 2, 1, &page, 0);
    // A read that yields no page (its header reports length 0) is a failed read.
    if (status != 0 || !page) {
        // The page belongs to this method once the call returns, so it is freed here too; deleting
        // null does nothing.
        delete[] page;
        DEBUG_LOG(4, "CpControllerMgmt::readSasAddress manufacturing page 5 not read: 0x%X", static_cast<U32>(status));
        return SAS_READ_FAILED;
    }
    MPI3_MAN_PAGE5 man5;
    std::memcpy(&man5, page, sizeof(man5));
    delete[] page;
    // Takes the address from the first Phy entry and writes it in a form that parseSas can read
    // back.
    std::snprintf(text, room, "0X%llX", static_cast<unsigned long long>(man5.Phy[0].IOC_WWID));
    if (address)
        *address = man5.Phy[0].IOC_WWID;
    return SAS_READ_OK;
}

// The first controller gets its start number plus the global offset, the ones after it count up by
// one. With a start of 0 and an offset of 1 the numbers are 1, 2, 3.
U8 CpControllerMgmt::nextDisplayId(U8 last, Controller* controller) const
{
    if (last == CTRL_DISPLAY_ID_NONE)
        return static_cast<U8>(controller->getStartDisplayId() + Controller::getdisplayIdOffset());
    return static_cast<U8>(last + 1);
}

// Searches in order of cost: first the controllers already listed, by number or address, then
// detection of those not yet numbered, stopping at the first match. Null means not found; the
// verbs that need no controller get a bare wrapper instead. The caller deletes the wrapper.
CpController* CpControllerMgmt::getCpController(ParsedObject* command)
{
    const U8 d = command->getDisplayControllerId();
    const U16 verb = command->getTokenId();
    if (d == DISPLAY_ID_NO_CONTROLLER)
        return new CpController(nullptr, command);

    Controller* found = controllerListPtr_ ? matchCtrlForDisplayId(d, controllerListPtr_) : nullptr;
    if (!found && driverSasAddressed() && controllerListPtr_) {
        // A controller numbered already is found again by its address.
        for (U16 i = 0; i < controllerListPtr_->getCount() && !found; ++i) {
            Controller* c = controllerListPtr_->get(i);
            char text[50];
            QuellonCtrlId* id = identityOf(c);
            // The page is read only from controllers with neither a state nor an initialisation
            // error, so a faulty one cannot be found by its address.
            if (id && id->getAdapterStatus() == 0 && id->getInitRetCode() == 0 &&
                readSasAddress(c, text, sizeof(text), nullptr) == SAS_READ_OK && sasAddressEqual(command->getSasAddr(), text))
                found = c;
        }
    }
    if (!found) {
        if (!controllerIdListPtr_)
            getControllerIdList();
        if (!controllerIdListPtr_)
            return runsWithoutController(verb, false) ? new CpController(nullptr, command) : nullptr;

        const U16 n = controllerIdListPtr_->getCount();
        U8 last = CTRL_DISPLAY_ID_NONE;
        U16 start = 0;
        // Searches backwards for the last numbered id, so that detection goes on where an earlier
        // command stopped. With ids numbered 0, 1, none, none it sets last to 1 and start to 2.
        for (U16 i = n; i > 0; --i) {
            if (controllerIdListPtr_->get(static_cast<U16>(i - 1))->getDisplayId() != CTRL_DISPLAY_ID_NONE) {
                last = controllerIdListPtr_->get(static_cast<U16>(i - 1))->getDisplayId();
                start = i;
                break;
            }
        }
        // An address says nothing about the position, so ids that gave no controller earlier are
        // tried again. By number, having no ids left means that the controller does not exist.
        if (driverSasAddressed())
            start = 0;
        else if (start >= n)
            return nullptr;

        for (U16 i = start; i < n && !found; ++i) {
            ControllerId* id = controllerIdListPtr_->get(i);
            if (id->getDisplayId() != CTRL_DISPLAY_ID_NONE)
                continue;  // numbered and listed already
            Controller* c = ControllerMgmt::getInstance(255)->detect(id);
            // An id without a controller gets no number, so the numbers run without gaps over the
            // controllers really detected.
            if (!c)
                continue;
            // Stays empty for a controller in a faulty state, which then still gets its number but
            // cannot match an address.
            char text[50] = "";
            QuellonCtrlId* qid = identityOf(c);
            if (qid && qid->getAdapterStatus() == 0 && qid->getInitRetCode() == 0) {
                if (readSasAddress(c, text, sizeof(text), nullptr) == SAS_READ_NO_DATA_MANAGER) {
                    // The controller is not in the list yet, so endOfRun would not free it.
                    c->deleteSelf();
                    return nullptr;
                }
            }
            const U8 displayId = nextDisplayId(last, c);
            id->setDisplayId(displayId);
            last = displayId;
            if (!controllerListPtr_)
                controllerListPtr_ = new ArrayList<Controller*>(4);
            // Controllers passed on the way are kept as well, so later commands find them without
            // a second detection, and the numbers already given stay valid.
            controllerListPtr_->add(c);
            if ((!driverSasAddressed() && displayId == d) ||
                (driverSasAddressed() && sasAddressEqual(command->getSasAddr(), text)))
                found = c;
        }
        if (!found)
            return runsWithoutController(verb, false) ? new CpController(nullptr, command) : nullptr;
    }
    return CpControllerFactory::getInstance()->create(found, command, false);
}

// Returns one wrapper for each controller that can be served, or null when there is none.
// Controllers without a wrapper are noted in unserved_, which the caller has to read even when the
// result is null.
ArrayList<CpController*>* CpControllerMgmt::getAllCpControllers(ParsedObject* command)
{
    unserved_.clear();
    // Detection and numbering happen only when no list exists yet; otherwise the list from an
    // earlier command is used as it is.
    if (!controllerListPtr_) {
        getControllerIdList();
        if (!controllerIdListPtr_)
            return nullptr;
        ArrayList<Controller*>* all = ControllerMgmt::getInstance(255)->detectAllControllers(controllerIdListPtr_);
        if (!all)
            return nullptr;
        if (all->getCount() == 0) {
            // An empty list is not kept, so the member stays null and a later command detects
            // again.
            delete all;
            return nullptr;
        }
        U8 last = CTRL_DISPLAY_ID_NONE;
        for (U16 i = 0; i < all->getCount(); ++i) {
            Controller* c = all->get(i);
            last = nextDisplayId(last, c);
            c->getControllerId()->setDisplayId(last);
        }
        controllerListPtr_ = all;
    }
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    if (!cmd)
        return nullptr;
    ArrayList<CpController*>* list = new ArrayList<CpController*>(controllerListPtr_->getCount());
    for (U16 i = 0; i < controllerListPtr_->getCount(); ++i) {
        Controller* c = controllerListPtr_->get(i);
        // The original command names all controllers, so each wrapper needs a copy that carries
        // the number of its own controller.
        CmdObject* copy = new CmdObject(*cmd, static_cast<unsigned char>(0));
        copy->setDisplayControllerId(c->getControllerId()->getDisplayId());
        CpController* w = CpControllerFactory::getInstance()->create(c, copy, true);
        if (!w) {
            // No wrapper kind serves this controller: it is left out and
            // reported by the caller; the others still run.
            delete copy;
            unserved_.push_back(c->getControllerId()->getDisplayId());
            continue;
        }
        list->add(w);
    }
    if (list->getCount() == 0) {
        delete list;
        return nullptr;
    }
    return list;
}

// Runs the wrappers in order and goes on after a failure; run.ret remembers it while run.rc is
// overwritten by the next one. The wrappers stay the property of the caller.
int CpControllerMgmt::runWrappers(std::vector<CpController*>& wrappers, ParsedObject* command, RunState& run)
{
    for (CpController* w : wrappers) {
        if (!w)
            continue;
        // Stays at the none value for a bare wrapper, which keeps the unsupported-command document
        // below from naming a controller that does not exist.
        U8 id = CTRL_DISPLAY_ID_NONE;
        if (w->getController() && w->getController()->getControllerId())
            id = w->getController()->getControllerId()->getDisplayId();
        initCmdSubPro();
        run.rc = w->process();
        if (run.rc != 0)
            run.ret = run.rc;
        // A command over many controllers keeps no controller's model once
        // its part is printed: the run's peak is one controller's, not all.
        if (wrappers.size() > 1 && w->getController())
            getCtrlDataServices()->freeElementModel(w->getController());
        // An unsupported command whose wrapper printed no document gets one,
        // naming its own controller, so that every controller has exactly one.
        if (run.rc == -9 && !CLIHelper::errorHandled && id != CTRL_DISPLAY_ID_NONE)
            handleOuput(-1, "Un-supported command", id, sasTextOf(command));
    }
    // Every command's output ends with a newline of its own, save the
    // version banner: its two closing newlines are the whole end of it.
    if (!command || command->getTokenId() != TOKEN_APPVERSION)
        std::fputc('\n', stdout);
    return run.rc;
}

namespace {

// Whether a controller in `state` may run the command it was allowed by the
// command's own rule (`allowance`): never in the tampered, reset, invalid or
// unrecoverable states, nor while a controller is busy and controllers are
// named by number; always while one is busy and they are named by SAS address.
bool usableAllowance(bool allowance, U32 state, bool busyPresent, bool sasAddressed)
{
    if (state == CTRL_STATE_TAMPERED || state == CTRL_STATE_RESET || state == CTRL_STATE_INVALID ||
        state == CTRL_STATE_UNRECOVERABLE)
        allowance = false;
    else if (busyPresent && !sasAddressed)
        allowance = false;
    // Stands last on purpose, so that it overrides both refusals above: with a busy controller
    // present and SAS addressing the answer is true whatever the state.
    if (busyPresent && sasAddressed)
        allowance = true;
    return allowance;
}

} // namespace

// A refusal returns true, so the next command still runs; false, returned only when the data
// manager is missing, ends the run. Every path after the wrapper is obtained has to delete it.
bool CpControllerMgmt::processSingle(ParsedObject* command, bool allowance, RunState& run)
{
    const U8 d = command->getDisplayControllerId();
    CpController* w = getCpController(command);
    if (!w) {
        // Also when no data manager could be had to read a SAS address.
        driverHandleOutput(-1, notFoundText(command, d), d, sasTextOf(command), false);
        run.ret = -1;
        return true;
    }
    std::vector<CpController*> wrappers{w};
    QuellonCtrlId* id = identityOf(w->getController());
    // A bare wrapper, as used for help or version, has no identity and goes straight to the run.
    if (id) {
        bool busyPresent = false;
        // Looks at every known id and not just the addressed one, because one busy controller
        // affects commands to the others as well.
        for (U16 i = 0; controllerIdListPtr_ && i < controllerIdListPtr_->getCount(); ++i) {
            QuellonCtrlId* other = dynamic_cast<QuellonCtrlId*>(controllerIdListPtr_->get(i));
            if (other && other->getAdapterStatus() == CTRL_STATE_BUSY)
                busyPresent = true;
        }
        U32 state = id->getAdapterStatus();
        const U64 retCode = id->getInitRetCode();
        bool safeMode = id->getSafeModeStatus() != 0;
        const U8 displayId = id->getDisplayId();
        allowance = usableAllowance(allowance, state, busyPresent, driverSasAddressed());

        char sasText[50] = "";
        // The address is read only from a controller without a state or initialisation error;
        // otherwise the text stays empty.
        if (state == 0 && retCode == 0) {
            const SasRead r = readSasAddress(w->getController(), sasText, sizeof(sasText), nullptr);
            if (r == SAS_READ_NO_DATA_MANAGER) {
                driverHandleOutput(-1, notFoundText(command, d), d, sasTextOf(command), false);
                delete w;
                run.ret = -1;
                return false;
            }
            if (driverSasAddressed() && r != SAS_READ_OK)
                allowance = false;
        }
        // The refusal is then worded as busy even when the addressed controller itself has another
        // state or none.
        if (busyPresent && !allowance) {
            state = CTRL_STATE_BUSY;
            safeMode = false;
        }
        const std::string text = getAdapterStatusStr(state, displayId, sasText);
        bool refused = true;
        // The order of these tests decides which reason the user sees. An allowance skips only the
        // state text: a failed initialisation or incompatible firmware still refuses the command.
        if (!allowance && !text.empty()) {
            driverHandleOutput(-1, text, displayId, sasTextOf(command), safeMode);
        } else if (!allowance && state != 0) {
            refused = false;  // a state without text runs
        } else if (retCode != 0) {
            driverHandleOutput(-1, id->getInitErrMsg(), displayId, sasTextOf(command), safeMode);
        } else if (id->getCompatibilityErrorCondition()) {
            driverHandleOutput(-1, kCompatibilityError, displayId, sasTextOf(command), safeMode);
        } else {
            refused = false;
        }
        if (refused) {
            delete w;
            run.ret = -1;
            return true;
        }
        // A driver instance passed over before this controller may have moved
        // its number: neither a change nor a read is made on a controller
        // that may be another one than the user meant, so that an answer
        // under "Controller = N" is never another controller's. Help needs no
        // controller; a SAS address names its controller whatever the
        // numbering.
        const ZL8_DISCOVERY_SKIP* skipped = skippedInstanceBefore(id->getCtrlId());
        const U16 verb = command->getTokenId();
        if (skipped && !driverSasAddressed() && !runsWithoutController(verb, true)) {
            const std::string refusal = commandChangesState(command) ? changeRefusedText(displayId, *skipped)
                                                               : readRefusedText(displayId, *skipped);
            driverHandleOutput(-1, refusal, displayId, sasTextOf(command), false);
            delete w;
            run.ret = -1;
            return true;
        }
    }
    runWrappers(wrappers, command, run);
    delete w;
    return true;
}

// Works in two passes, since the number of documents must be known before the first one is
// printed: the first sorts controllers into refused and runnable, the second prints the refusals
// and then runs the rest. False ends the run.
bool CpControllerMgmt::processAll(ParsedObject* command, bool commandAllowance, RunState& run)
{
    const U16 verb = command->getTokenId();
    ArrayList<CpController*>* all = getAllCpControllers(command);
    std::vector<CpController*> owned;
    if (all) {
        for (U16 i = 0; i < all->getCount(); ++i)
            owned.push_back(all->get(i));
        // Only the container goes here. The wrappers now belong to owned, which each way out must
        // delete exactly once.
        delete all;
    }

    // Needs a loop of its own: a busy controller at the end of the list also changes the decision
    // for those before it.
    bool busyPresent = false;
    for (CpController* w : owned) {
        QuellonCtrlId* id = identityOf(w->getController());
        if (id && id->getAdapterStatus() == CTRL_STATE_BUSY)
            busyPresent = true;
    }

    // First decide what each controller gets: a refusal or a run. The
    // documents of the "Controllers" list are counted before any is printed.
    struct Refusal {
        std::string text;
        U8 displayId;
        std::string sasText;
    };
    std::vector<Refusal> refusals;
    std::vector<CpController*> toRun;
    // Runs parallel to refusals and keeps the flag as it stood at each decision, because later
    // controllers may still change it.
    std::vector<bool> refusalSafeMode;
    bool stop = false;
    U8 stopId = CTRL_DISPLAY_ID_NONE;
    for (CpController* w : owned) {
        QuellonCtrlId* id = identityOf(w->getController());
        if (!id) {
            toRun.push_back(w);
            continue;
        }
        bool allowance = commandAllowance;
        U32 state = id->getAdapterStatus();
        const U64 retCode = id->getInitRetCode();
        if (id->getSafeModeStatus())
            run.someSafeMode = true;
        allowance = usableAllowance(allowance, state, busyPresent, driverSasAddressed());

        char sasText[50] = "";
        U64 address = 0;
        // The address is read in every state, since the refusal text may show it, but the result
        // counts only when the state is 0.
        const SasRead r = readSasAddress(w->getController(), sasText, sizeof(sasText), &address);
        if (state == 0) {
            if (r == SAS_READ_NO_DATA_MANAGER) {
                stop = true;
                stopId = id->getDisplayId();
                // Refusals collected so far are dropped, as nothing has been printed yet and the
                // run ends with a single document.
                break;
            }
            if (driverSasAddressed() && retCode == 0 && r == SAS_READ_OK)
                id->setSASAddress(address);
            if (driverSasAddressed() && r != SAS_READ_OK)
                allowance = false;
        }
        if (busyPresent && !allowance) {
            state = CTRL_STATE_BUSY;
            run.someSafeMode = false;
        }
        const std::string text = getAdapterStatusStr(state, id->getDisplayId(), sasText);
        if (!allowance && !text.empty()) {
            refusals.push_back({text, id->getDisplayId(), sasText});
            refusalSafeMode.push_back(run.someSafeMode);
            continue;
        }
        if (!allowance && state != 0)
            continue;  // skipped silently: a state without text
        if (retCode != 0) {
            refusals.push_back({id->getInitErrMsg(), id->getDisplayId(), sasText});
            refusalSafeMode.push_back(run.someSafeMode);
        } else if (id->getCompatibilityErrorCondition()) {
            refusals.push_back({kCompatibilityError, id->getDisplayId(), sasText});
            refusalSafeMode.push_back(run.someSafeMode);
        } else {
            toRun.push_back(w);
        }
    }

    if (stop) {
        // No data manager for a controller whose address must be read: the
        // run fails; the library is still shut down by the caller.
        for (CpController* w : owned)
            delete w;
        setDocumentCount(1);
        char message[64];
        std::snprintf(message, sizeof(message), "Controller %u not found", stopId);
        driverHandleOutput(-1, message, stopId, nullptr, false);
        run.rc = -1;
        run.ret = -1;
        return false;
    }

    // With 2 refused, 1 unserved and 3 runnable controllers the count is 6. A count of 0 is not
    // set here, because the branches below print a document of another kind.
    const size_t documents = refusals.size() + unserved_.size() + toRun.size();
    if (documents > 0)
        setDocumentCount(static_cast<int64_t>(documents));
    for (size_t i = 0; i < refusals.size(); ++i) {
        driverHandleOutput(-1, refusals[i].text, refusals[i].displayId, const_cast<char*>(refusals[i].sasText.c_str()),
                             refusalSafeMode[i]);
        run.ret = -1;
    }
    for (U8 displayId : unserved_) {
        char message[64];
        std::snprintf(message, sizeof(message), "Controller %u not found", displayId);
        driverHandleOutput(-1, message, displayId, nullptr, false);
        run.ret = -1;
    }
    const bool errorPrinted = !refusals.empty() || !unserved_.empty();

    if (toRun.empty()) {
        // Nothing is left to run, so the wrappers are no longer needed. The branches below use
        // only the command and local texts.
        for (CpController* w : owned)
            delete w;
        if (runsWithoutController(verb, true)) {
            // Help and version still give their output when every controller was refused or none
            // was found. The wrapper lives on the stack, which works because runWrappers deletes
            // nothing.
            CpController bare(nullptr, command);
            std::vector<CpController*> one{&bare};
            runWrappers(one, command, run);
            return true;
        }
        // The refusals printed above already explain the result, so no message about missing
        // controllers may follow.
        if (errorPrinted) {
            run.rc = -1;
            run.ret = -1;
            return false;
        }
        setDocumentCount(1);
        if (discoveryPassedOverInstances() || QuellonControllerExplorer::getInstance()->initStatus() != 0) {
            // Nothing found because the platform failed: not an empty system.
            driverHandleOutput(-1, CtMessage(MSGID_DISCOVERY_FAILED).getMessageString(), DISPLAY_ID_NO_CONTROLLER,
                               nullptr, false);
            run.rc = -1;
            run.ret = -1;
            return false;
        }
        // A system without controllers is reported with status 0 and leaves run.ret alone, so it
        // does not count as a failure.
        driverHandleOutput(0, kNoControllerFound, DISPLAY_ID_NO_CONTROLLER, nullptr, false);
        return true;
    }
    runWrappers(toRun, command, run);
    // Deletes through owned and not toRun, so that the wrappers of refused and silently skipped
    // controllers are freed too.
    for (CpController* w : owned)
        delete w;
    return true;
}

// Frees the element models first, then the controllers, then the ids they were detected from.
// Clearing both pointers lets a later run explore again instead of using freed lists.
void CpControllerMgmt::endOfRun()
{
    getCtrlDataServices()->freeElementModels();
    if (controllerListPtr_) {
        for (U16 i = 0; i < controllerListPtr_->getCount(); ++i)
            controllerListPtr_->get(i)->deleteSelf();
        delete controllerListPtr_;
        controllerListPtr_ = nullptr;
    }
    if (controllerIdListPtr_) {
        for (U16 i = 0; i < controllerIdListPtr_->getCount(); ++i)
            delete controllerIdListPtr_->get(i);
        delete controllerIdListPtr_;
        controllerIdListPtr_ = nullptr;
    }
}

// Takes over the command list and deletes it at the end, so the caller must not use it afterwards.
// A null list returns 0 before anything is explored, and so needs no clean-up.
int CpControllerMgmt::process(ArrayList<ParsedObject*>* commands)
{
    DEBUG_LOG(3, "CpControllerMgmt::process Entering, CLI Version %s", QV_VERSION_TEXT);
    DEBUG_LOG(3, "CpControllerMgmt::process API version %d:%d", 1, 72);
    RunState run;
    if (!commands) {
        DEBUG_LOG(3, "CpControllerMgmt::process Exiting with 0");
        return 0;
    }
    // Assumes one document for each command; processAll replaces the number once it knows how many
    // controllers will answer.
    setDocumentCount(commands->getCount());
    gResStr = Resource::getInstance();

    for (U16 i = 0; i < commands->getCount(); ++i) {
        ParsedObject* command = commands->get(i);
        if (!command)
            continue;
        const bool allowance = checkCommand(commands);
        const bool goOn = command->getDisplayControllerId() == DISPLAY_ID_ALL_CONTROLLERS
                              ? processAll(command, allowance, run)
                              : processSingle(command, allowance, run);
        // Leaves only the loop, so the clean-up below also runs after an aborted command.
        if (!goOn)
            break;
    }

    const int cleanUp = QuellonControllerExplorer::getInstance()->cleanUp();
    if (cleanUp != 0) {
        // A failed clean-up replaces the status of the commands, even an earlier failure.
        run.rc = cleanUp;
        run.ret = cleanUp;
    }
    delete commands;
    // Comes last, after the commands have run and the explorer was cleaned up, because the
    // wrappers worked on the controllers freed here.
    endOfRun();
    DEBUG_LOG(3, "CpControllerMgmt::process Exiting with %d", run.ret);
    return run.ret;
}
