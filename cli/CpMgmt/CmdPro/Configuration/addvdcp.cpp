// The add virtual drive command: the class, its options with their order of
// checks and their defaults, the status convention and the top of process.
#include "cli/CpMgmt/CmdPro/Configuration/addvdcp.h"

#include <cctype>
#include <string>

#include "cli/CpMgmt/CmdPro/Configuration/AddVdOptionTables.h"
#include "cli/CpMgmt/CmdPro/CpFctry.h"
#include "cli/CpMgmt/CmdPro/CpRegMw.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "cli/TknZer/TokenNumbers.h"
#include "libmods/DataManager/Configuration/ConfigDataManager.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/DataManager/Drive/DriveDataManager.h"
#include "libmods/DataManager/VirtualDrive/VolumeDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

// Turns the parsed add command into checked settings and hands them to a creation step. process
// refreshes the configuration, getPropertiesFromKeyval fills the option members, createUserPdList
// builds the drive groups, and setDefaultPolicies then replaces the settings the command left out.
// The order matters: the defaults are chosen by the drive kind flags, and getPropertiesFromKeyval
// writes fixed starting values that would wipe out defaults fetched earlier. The command ends in
// processR0each for the each form, else in createVds.
constexpr unsigned kMaxNameLength = 15;

bool has(KeyValueAdapter& kv, int token)
{
    return kv.count(token) > 0;
}

bool hasAny(KeyValueAdapter& kv, std::initializer_list<int> tokens)
{
    for (int t : tokens)
        if (kv.count(t) > 0)
            return true;
    return false;
}

std::string upper(std::string s)
{
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char above 127 can be.
    for (char& ch : s)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

} // namespace

AddVDCp::AddVDCp(U16 /*controllerType*/) : vdNames(4) {}

AddVDCp::~AddVDCp()
{
    freeUserPdList();
}

// Frees the inner lists and then the outer one, but not the PhysicalDevice objects they point to.
// The pointer is nulled at the end, so a second call returns at once.
void AddVDCp::freeUserPdList()
{
    if (!userPdListListPtr_)
        return;
    for (U16 i = 0; i < userPdListListPtr_->getCount(); ++i)
        delete userPdListListPtr_->get(i);
    delete userPdListListPtr_;
    userPdListListPtr_ = nullptr;
}

AddVDCp* AddVDCp::create(U16 controllerType)
{
    static ArrayList<U16> types(2);
    return createForTypes<AddVDCp>(types, {CP_CTRL_TYPE_RAID}, controllerType);
}

TokenIdList* AddVDCp::getSupportedTokenId()
{
    return singleTokenIdList(TOKEN_CPID_ADD_VD);
}

void registerAddVDCp()
{
    CpRegistration<AddVDCp> registration;
}

// Chooses the recorded text by the kind of status. A message id gets its own text and the caller's
// is dropped. Another nonzero status gets the firmware description in front of the caller's text,
// so "A" and "B" become "A B", and without a description the caller's text stands alone. Status 0
// keeps a given text and falls back to the success message when it is empty.
int AddVDCp::returnStatus(int status, std::string opStat)
{
    if (status != 0 && (status < CLI_STAT_OK || status > CLI_STAT_LAST)) {
        std::string d;
        getfwerrordescription(status, d, errTypeStr);
        if (!d.empty())
            opStat = opStat.empty() ? d : d + " " + opStat;
    } else if (status != 0) {
        opStat = cliMessageText(status);
    } else if (opStat.empty()) {
        opStat = cliMessageText(CLI_ADD_VD_SUCCEEDED);
    }
    setError(status, opStat);
    return status;
}

int AddVDCp::process(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "AddVDCp::process Entering");
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    Controller* ctrl = controller ? controller->getController() : nullptr;
    if (!cmd || !cmd->getAttributeList())
        return returnStatus(-1, "");
    CtrlDataManager::getInstance(ctrl);
    if (!DriveDataManager::getInstance(ctrl))
        return returnStatus(CLI_STAT_PD_DM_FAIL, "");
    if (!ConfigDataManager::getInstance(ctrl))
        return returnStatus(CLI_STAT_CONFIG_INSTANCE_FAIL, "");
    if (!VolumeDataManager::getInstance(ctrl))
        return returnStatus(CLI_STAT_CONFIG_READ_FAIL, "");

    const std::string tokenAttr = expandVocabulary("[STR_VD_OBJ] Information");

    // The configuration is refreshed before the drives and options are checked against it. A
    // failure here gets its own result row and leaves through handleOutput instead of
    // returnStatus.
    int s = ConfigDataManager::updateConfig(ctrl);
    if (s != 0) {
        OprStr = expandVocabulary("Add [STR_VD_OBJ]");
        const std::string d = addFailureRow(s, OprStr);
        return handleOutput(s, d);
    }

    KeyValueAdapter kv(cmd->getAttributeList());
    // A named drive that cannot be read is named as such, not as an invalid
    // drive.
    s = namedDrivesReadable(ctrl, cmd);
    if (s != 0)
        return s;
    if (!DriveDataManager::getInstance(ctrl)->GivenPdsValid(kv))
        return returnStatus(CLI_INVALID_PDS_SPECIFIED, "");

    // A refusal in here has already gone through returnStatus, so the status is passed up
    // unchanged. Recording it again with an empty text would lose the caller's wording, such as
    // the one for invalid name characters.
    s = getPropertiesFromKeyval(cmd, controller);
    if (s != 0)
        return s;

    // A size is taken only in the unit family the controller presents: 1 admits KB to TB, 0 admits
    // KiB to TiB. With 1, a size given under TOKEN_SZ_GIB is refused while TOKEN_SZ_GB passes. A
    // command without a size passes both tests.
    U8 baseUnits = 1;
    if (CtrlDataManager* cdm = CtrlDataManager::getInstance(ctrl))
        cdm->getSupportedSizeBaseUnits(&baseUnits);
    if (hasAny(kv, {TOKEN_SZ_KB, TOKEN_SZ_MB, TOKEN_SZ_GB, TOKEN_SZ_TB}) && baseUnits != 1)
        return handleOutput(-1, cliMessageText(CLI_CTRL_NO_SIZE_BASE10_UNITS_PRESENTATION));
    if (hasAny(kv, {TOKEN_SZ_KIB, TOKEN_SZ_MIB, TOKEN_SZ_GIB, TOKEN_SZ_TIB}) && baseUnits != 0)
        return handleOutput(-1, cliMessageText(CLI_CTRL_NO_SIZE_BASE2_UNITS_PRESENTATION));

    s = createUserPdList(controller, cmd);
    if (s != 0)
        return returnStatus(s, "");
    // The each form handles its drives one by one, so the rule that the drives must be all
    // configured or all unconfigured is applied only to the ordinary form.
    const bool each = has(kv, TOKEN_EACH);
    if (!each && !validateCreatedUserPdList())
        return returnStatus(CLI_MIX_CONFIGURED_UNCONFIGURED_PDS_PROVIDED, "");

    s = setDefaultPolicies(cmd, controller);
    if (s != 0)
        return returnStatus(s, CtMessage(MSGID_ADD_VD_NO_DEFAULT_POLICY).getMessageString());

    if (each) {
        // When the each form fails without having put anything in the response, one failure row is
        // built here so that the output still explains it. Rows already present are left as they
        // are. The error type falls back to "CLI" for -1, an empty type or "-", and the text to
        // the general add failure message.
        s = processR0each(controller, cmd);
        if (s != 0 && objObj.Empty()) {
            std::string d, e;
            getfwerrordescription(s, d, e);
            json::Object row;
            failureFields(row, s, (s == -1 || e.empty() || e == "-") ? std::string("CLI") : e,
                          d.empty() ? cliMessageText(CLI_ADD_VD_FAIL) : d, "Msg");
            json::Array rows;
            rows.Insert(row);
            objObj[tokenAttr] = rows;
        }
        DEBUG_LOG(3, "AddVDCp::process Exiting each:%d", s);
        return s;
    }
    s = createVds(controller, cmd, tokenAttr, baseUnits);
    DEBUG_LOG(3, "AddVDCp::process Exiting %d", s);
    return s;
}

// Starts each setting from a fixed value, overrides it from the command, and stops at the first
// refusal. Members set before a refusal keep their new values, so they must not be used after a
// nonzero status.
int AddVDCp::getPropertiesFromKeyval(CmdObject* cmd, CpController* ctrl)
{
    KeyValueAdapter kv(cmd->getAttributeList());
    Controller* controller = ctrl ? ctrl->getController() : nullptr;

    // Each TOKEN_DG entry carries the number of drives in one group, so groups of 3 and 3 give
    // pd_cnt 6. The spare drives are numbered after these, hence the same sum as their start
    // index.
    pd_cnt = 0;
    for (unsigned i = 0; i < kv.count(TOKEN_DG); ++i)
        pd_cnt += kv.get(TOKEN_DG, i)->getIntValue();
    hsp_start_index = pd_cnt;

    for (unsigned i = 0; i < kv.count(TOKEN_NAME); ++i) {
        const std::string& name = kv.get(TOKEN_NAME, i)->getstringref();
        if (name.size() > kMaxNameLength)
            return returnStatus(CLI_VD_NAME_CANNOT_EXCEED_15_CHARACTERS, "");
        // The length was refused first, so a name that gets here fits the 16 bytes passed, its
        // terminating null included.
        if (!isValidCharArrayRange(name.c_str(), kMaxNameLength + 1, 1))
            return returnStatus(-1, cliMessageText(CLI_INVALID_CHARACTERS_PRESENT_VD_NAME));
    }

    // A value of 0 is treated as not given: the groups are then the ones typed, and the first one
    // sets the drives per array. Otherwise the drives are divided evenly, so 6 drives with 3 per
    // array make 2 groups and 7 drives are refused.
    pd_perarray = has(kv, TOKEN_PD_PER_ARRAY) ? kv.get(TOKEN_PD_PER_ARRAY, 0)->getIntValue() : 0;
    if (pd_perarray == 0) {
        dg_cnt = static_cast<int>(kv.count(TOKEN_DG));
        if (dg_cnt != 0)
            pd_perarray = kv.get(TOKEN_DG, 0)->getIntValue();
    } else {
        if (pd_cnt % pd_perarray != 0)
            return returnStatus(CLI_PD_PER_ARRAY_DOES_NOT_MATCH, "");
        dg_cnt = pd_cnt / pd_perarray;
    }

    userRl_ = has(kv, TOKEN_CLI_TYPE) ? addVdRaidLevelCode(kv.get(TOKEN_CLI_TYPE, 0)->getstringref())
                                      : kRaidLevelInvalid;
    if (has(kv, TOKEN_EACH) && userRl_ != 0)
        return returnStatus(CLI_INVALID_ATTRIBUTES_SPECIFIED_OPTION_EACH, "");

    CtrlDataManager* cdm = CtrlDataManager::getInstance(controller);
    bool supported = false;
    // The level counts as unsupported when there is no data manager, when the query fails or when
    // it answers no. The drive count rules below therefore see only levels the controller accepts.
    if (!cdm || cdm->isSupportedRAIDLevel(userRl_, &supported) != 0 || !supported)
        return returnStatus(CLI_INVALID_RAID_LEVEL, "");
    if (has(kv, TOKEN_PD_PER_ARRAY) && (userRl_ == kRaid10 || userRl_ == kRaid00))
        return returnStatus(CLI_INVALID_PDPERARRAY_OPTION_RAID_LEVEL, "");
    if (userRl_ == kRaid1 && pd_cnt > 2)
        return returnStatus(CLI_CANNOT_CREATE_RAID1_MORE_THAN_2, "");
    if (userRl_ == kRaid10 && pd_cnt < 3)
        return returnStatus(CLI_INVALID_PD_COUNT, "");
    if (userRl_ == kRaidLevelInvalid)
        return returnStatus(CLI_INVALID_RAID_LEVEL, "");

    strpSize_retCode = 0;
    strpSz_ = 9;
    if (has(kv, TOKEN_STRPSZ)) {
        const U16 v = static_cast<U16>(kv.get(TOKEN_STRPSZ, 0)->getIntValue());
        // Zero must be refused before the loop below, which shifts until it meets a set bit and
        // would never end.
        if (v == 0 || v == 0xFFFF)
            return returnStatus(CLI_UNSUPPORTED_STRIP_SIZE, "");
        // The code is one more than the number of trailing zero bits: 64 is shifted six times and
        // gives 7, 128 gives 8 and 256 gives 9, the accepted range. 32 gives 6 and is refused.
        U8 code = 1;
        for (U16 bits = v; (bits & 1) == 0; bits >>= 1)
            ++code;
        if ((v & (v - 1)) != 0)
            strpSize_retCode = -1;
        if (code < 7 || code > 9)
            return returnStatus(CLI_UNSUPPORTED_STRIP_SIZE, "");
        strpSz_ = code;
    }

    // Write and read policies and the drive cache: the table's rows in order,
    // a later row present overriding an earlier one.
    wPolicy_ = kWritePolicyDefault;
    for (const AddVdPolicyRow& row : kWritePolicyRows)
        if (has(kv, row.token))
            wPolicy_ = row.code;
    rPolicy_ = kReadPolicyDefault;
    // The loop stops at the first row present, so here an earlier row wins over a later one.
    for (const AddVdPolicyRow& row : kReadPolicyRows)
        if (has(kv, row.token)) {
            rPolicy_ = row.code;
            break;
        }
    pdCache_ = 0;
    if (has(kv, TOKEN_PDCACHE)) {
        const int v = kv.get(TOKEN_PDCACHE, 0)->getIntValue();
        // The option's value is itself a token number and is matched against the rows. A value
        // that matches none leaves 0.
        for (const AddVdPolicyRow& row : kPdCacheRows)
            if (v == row.token)
                pdCache_ = row.code;
    }
    DSType_ = 2;
    if (has(kv, TOKEN_PS) && kv.get(TOKEN_PS, 0)->getIntValue() == TOKEN_NONE)
        DSType_ = 1;

    if (has(kv, TOKEN_CACHEBYPASS)) {
        // Starts false, so a support query that sets nothing counts as no support.
        bool cb = false;
        if (cdm)
            cdm->isCbsupported(&cb);
        if (!cb)
            return returnStatus(CLI_CTRL_NO_CACHEBYPASS_VD, "");
        // Looked up in upper case, so the case typed by the user does not matter. One row supplies
        // both the mode and the size.
        const AddVdCacheBypassRow* row = findCacheBypassRow(upper(kv.get(TOKEN_CACHEBYPASS, 0)->getstringref()));
        if (!row)
            return returnStatus(CLI_INVALID_CACHEBYPASS_VALUE, "");
        cbmodevalue_ = row->mode;
        cbsizevalue_ = row->size;
    }

    initState_ = 0;
    if (has(kv, TOKEN_INIT)) {
        const int v = kv.get(TOKEN_INIT, 0)->getIntValue();
        if (v < 0 || v > 2)
            return returnStatus(CLI_INVALID_VD_INIT_STATE, "");
        initState_ = static_cast<U8>(v);
    }
    noAutoBgi_ = has(kv, TOKEN_NO_AUTOBGI) ? 1 : 0;
    if (has(kv, TOKEN_CRYPTOERASE))
        optCryptoErase = 1;
    return 0;
}

// Asks the controller only for options missing from the command, so a value the user gave is never
// overwritten. The first failing query ends the method and leaves the later settings at their
// starting values.
int AddVDCp::setDefaultPolicies(CmdObject* cmd, CpController* ctrl)
{
    KeyValueAdapter kv(cmd->getAttributeList());
    // Mixed kinds take the first that applies in the order HDD, SSD, NVMe: an HDD together with an
    // SSD uses type 0. With no flag set the type is also 0.
    const U8 type = anyHDD ? 0 : anySSD ? 1 : anyNVMe ? 2 : 0;
    CtrlDataManager* cdm = CtrlDataManager::getInstance(ctrl ? ctrl->getController() : nullptr);
    if (!cdm)
        return -1;
    int s = 0;
    if (!has(kv, TOKEN_STRPSZ) && (s = cdm->getDefaultStripSize(type, strpSz_)) != 0)
        return s;
    if (!has(kv, TOKEN_PDCACHE) && (s = cdm->getDefaultPDCache(type, pdCache_)) != 0)
        return s;
    if (!hasAny(kv, {TOKEN_WB, TOKEN_WT, TOKEN_AWB}) && (s = cdm->getDefaultWriteCachePol(type, wPolicy_)) != 0)
        return s;
    if (!hasAny(kv, {TOKEN_RA, TOKEN_RAN}) && (s = cdm->getDefaultReadCachePol(type, rPolicy_)) != 0)
        return s;
    bool cb = false;
    // This status is also the method's result: a failed support query skips the block and is
    // returned at the end, while a controller without cache bypass returns 0.
    s = cdm->isCbsupported(&cb);
    if (s == 0 && cb && !has(kv, TOKEN_CACHEBYPASS)) {
        int t = cdm->getDefaultCacheBypassSize(type, cbsizevalue_);
        if (t != 0)
            return t;
        t = cdm->getDefaultCacheBypassMode(type, cbmodevalue_);
        if (t != 0)
            return t;
    }
    return s;
}
