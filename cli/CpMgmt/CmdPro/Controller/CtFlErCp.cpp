// The NV cache erase and rekey commands.
#include "cli/CpMgmt/CmdPro/Controller/CtFlErCp.h"

#include <string>

#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

// Cache offload encryption type "none".
constexpr U8 kEncryptionNone = 1;

} // namespace

// Serves two commands, told apart by the attribute present: the erase is tested first and returns,
// so a command carrying both would only erase. Each branch asks the controller for support before
// it sends anything, and a firmware failure is reported with its description.
int FlashEraseCp::process(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "FlashEraseCp::process Entering");
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    CtrlDataManager* dm = ctrlDataManagerOf(controller);
    if (!dm || !cmd || !cmd->getAttributeList())
        return handleOutput(-1, "");
    KeyValueAdapter keyValues(cmd->getAttributeList());
    bool supported = false;
    std::string message;
    if (keyValues.count(TOKEN_FLASHERASE) > 0) {
        // A failed query and a negative answer are treated alike: both refuse the erase with -1.
        if (dm->isNVCacheEraseSupported(&supported) != 0 || !supported)
            return handleOutput(-1, cliMessageText(CLI_CTRL_NO_NVCACHE_ERASE));
        // The rows are filled by the erase call and reach the response only when it succeeds.
        json::Array rows;
        const int status = dm->startFlashErase(rows);
        DEBUG_LOG(4, "FlashEraseCp::process - startFlashErase retCode:%d", status);
        if (status != 0) {
            getfwerrordescription(status, message, errTypeStr);
            return handleOutput(status, message);
        }
        objObj["NVCache Information"] = rows;
        return handleOutput(0, "");
    }
    if (keyValues.count(TOKEN_FLASHREKEY) > 0) {
        U8 type = 0;
        // populated starts false, so the type is judged only when the property read says it holds
        // a value.
        bool populated = false, modifiable = false;
        if (dm->isNVCacheRekeySupported(&supported) != 0 || !supported)
            return handleOutput(-1, cliMessageText(CLI_CTRL_NO_NVCACHE_REKEY));
        // A failed property read leaves the type unreported: the rekey is sent.
        dm->getCacheOffloadEncryptionType(&type, &populated, &modifiable);
        if (populated && type == kEncryptionNone)
            return handleOutput(-1, cliMessageText(CLI_CACHE_OFFLOAD_ENCRYPTION_TYPE_NONE));
        const int status = dm->setFlashRekey();
        DEBUG_LOG(4, "FlashEraseCp::process - setFlashRekey retCode:%d", status);
        if (status != 0) {
            getfwerrordescription(status, message, errTypeStr);
            return handleOutput(status, message);
        }
        return handleOutput(0, cliMessageText(CLI_NVCACHE_REKEY_COMPLETED_CTRL));
    }
    // With neither attribute the command ends with status 0 and nothing has been sent.
    return handleOutput(0, "");
}

void registerFlashEraseCp() { registerCtrlCp<FlashEraseCp>(); }
