// The energy-pack settings (processor 69): support, presence and the
// manual-learn capability first, then the learn start and the auto-learn
// mode in the order typed; the properties are written once when the
// command is not a learn command.
#include "cli/CpMgmt/CmdPro/EnergyPack/StEPackCp.h"

#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CmdPro/EnergyPack/EPackCheck.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValue.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/CtrlMgmt/Ctrl.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

constexpr U8 kEPackTypeBattery = 2;
const char* const kAutoLearnModes[] = {"Auto", "Disabled", "Warning"};

} // namespace

void registerStEPackCp()
{
    registerCtrlCp<StEPackCp>();
}

int StEPackCp::process(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr)
{
    DEBUG_LOG(3, "StEPackCp::process Entering");
    CmdObject* cmd = dynamic_cast<CmdObject*>(parsedObjectPtr);
    Controller* ctrl = cpControllerPtr ? cpControllerPtr->getController() : nullptr;
    CtrlDataManager* dm = CtrlDataManager::getInstance(ctrl);
    if (!cmd || !dm)
        return -1;
    KeyValueAdapter attrs(cmd->getAttributeList());

    switch (checkEnergyPack(dm)) {
    case EPackCheck::NotSupported:
        return handleOutput(-1, expandVocabulary(cliMessageText(CLI_CTRL_NO_ENERGY_PACK)));
    case EPackCheck::NotPresent:
        return handleOutput(-1, expandVocabulary(cliMessageText(CLI_ENERGY_PACK_NOT_PRESENT)));
    case EPackCheck::Ok:
        break;
    }
    bool learnSupported = false;
    if (dm->isManuaEPackLearnSupported(&learnSupported) != 0 || !learnSupported)
        return handleOutput(-1, expandVocabulary(cliMessageText(CLI_CTRL_NO_ENERGY_PACK_LEARN)));

    json::Array arrSuccess, arrErr;
    auto add = [&](int status, const std::string& prop, const std::string& msg, const std::string& errType) {
        json::Object row;
        CLIHelper::formOpStat(status, prop, msg, row, errType, "", CLI_NO_PID);
        (status == 0 ? arrSuccess : arrErr).Insert(row);
    };
    auto addFwFailure = [&](int status, const std::string& prop) { addFailureRow(arrErr, status, prop); };

    bool isLearnCmd = false;
    for (unsigned i = 0; i < attrs.count(); ++i) {
        const KeyValue* kv = attrs.get(i);
        if (!kv)
            continue;
        if (kv->getKey() == TOKEN_BBUAUTOLEARNMODE) {
            const char* prop = "autolearnmode";
            U8 type = 0;
            const int typeStatus = dm->getEnergyPackType(&type);
            if (typeStatus != 0) {
                std::string text;
                getfwerrordescription(typeStatus, text, errTypeStr);
                return handleOutput(typeStatus, text);
            }
            if (type != kEPackTypeBattery) {
                add(-1, prop, "Setting of AutoLearnMode is not supported on this energy pack.", "CLI");
                continue;
            }
            U8 mode = 0;
            bool isPopulated = false, isModifiable = false;
            dm->getEPackAutoLearnMode(&mode, &isPopulated, &isModifiable);
            if (!isModifiable) {
                add(-1, prop, expandVocabulary(cliMessageText(CLI_STAT_NON_MODIFIABLE)), "CLI");
                continue;
            }
            const U32 value = static_cast<U32>(kv->getIntValue());
            if (value >= 3) {
                add(-1, prop, "AutoLearnMode range should be between 0 and 2", "CLI");
                continue;
            }
            const int status = dm->setEPackAutoLearnMode(static_cast<U8>(value), kEPackTypeBattery);
            if (status == 0)
                add(0, prop, kAutoLearnModes[value], "");
            else
                addFwFailure(status, prop);
        } else if (kv->getKey() == TOKEN_LEARNJOB) {
            isLearnCmd = true;
            const int status = dm->startEnergyPackLearn();
            if (status == 0)
                add(0, "Start Learn", "Success", "");
            else
                addFwFailure(status, "Start Learn");
        }
    }

    std::string description;
    if (!isLearnCmd) {
        const int status = dm->setEPackProperties();
        if (status != 0) {
            getfwerrordescription(status, description, errTypeStr);
            add(status, "-", CtMessage(MSGID_EPACK_SET_FAILED).getMessageString(), errTypeStr);
        }
    }
    if (!arrErr.Empty()) {
        arrStat.Clear();
        for (json::Array::iterator it = arrErr.Begin(); it != arrErr.End(); ++it)
            arrStat.Insert(*it);
    }
    if (!arrSuccess.Empty())
        objObj["Energy Pack Property"] = arrSuccess;
    const int result = arrErr.Empty() ? 0 : 1;
    DEBUG_LOG(3, "StEPackCp::process Exiting retCode:%d", result);
    return handleOutput(result, description);
}
