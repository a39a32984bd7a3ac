// The SPDM platform-security commands.
#include "cli/CpMgmt/CmdPro/Security/SpdmSecurityCp.h"

#include <cstring>
#include <string>
#include <vector>

#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/UserFileMessage.h"
#include "cli/Parser/PrsdObj/CmdObject.h"
#include "cli/Parser/PrsdObj/KeyValueAdapter.h"
#include "libmods/DataManager/Controller/CtrlDataManager.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"
#include "libmods/KelUtil/FileIO/UserFileReader.h"

namespace {

// The subject travels in a DER string of at most 65,535 bytes.
constexpr U64 kMaxSubjectFileBytes = 65535;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The option's value as a slot number: false for a value above 255 or a
// negative one.
bool slotNumber(const KeyValue& v, U8* out)
{
    const unsigned long long n = static_cast<unsigned long long>(v);
    *out = static_cast<U8>(n & 0xFF);
    return n <= 0xFF;
}

} // namespace

char* SpdmSecurityCp::trim_nl(char* s)
{
    if (!s || s[0] == '\0')
        return s;
    for (size_t i = std::strlen(s) - 1; i >= 1; --i)
        if (s[i] == '\r' || s[i] == '\n')
            s[i] = '\0';
    return s;
}

char* SpdmSecurityCp::ltrim(char* s)
{
    if (!s)
        return s;
    size_t n = 0;
    while (s[n] != '\0' && isBlank(s[n]))
        ++n;
    if (n > 0)
        std::memmove(s, s + n, std::strlen(s + n) + 1);
    return s;
}

char* SpdmSecurityCp::rtrim(char* s)
{
    if (!s)
        return s;
    for (size_t len = std::strlen(s); len > 0 && isBlank(s[len - 1]); --len)
        s[len - 1] = '\0';
    return s;
}

char* SpdmSecurityCp::trim(char* s)
{
    if (!s || s[0] == '\0')
        return s;
    return rtrim(ltrim(trim_nl(s)));
}

int SpdmSecurityCp::validateAndReadSubject()
{
    DEBUG_LOG(4, "Entering SpdmSecurityCp::validateAndReadSubject-%s-", subjectFile.c_str());
    std::string text;
    const UserFileStatus st = readUserFile(subjectFile, kMaxSubjectFileBytes, text);
    if (st.error == UserFileError::NotFound)
        return handleOutput(-1, CtMessage(MSGID_PSEC_NO_SUBJECT_FILE).getMessageString());
    if (!st.ok())
        return handleOutput(-1, userFileMessage(st));
    // Only the first line counts: the text ends at the first zero byte, as
    // the line reader of a text file ends it.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    trim(buffer.data());
    subjectName = buffer.data();
    DEBUG_LOG(4, "Exiting SpdmSecurityCp::validateAndReadSubject %ld subject=%s",
              static_cast<long>(subjectName.size()), subjectName.c_str());
    return 0;
}

int SpdmSecurityCp::process(CpController* controller, ParsedObject* command)
{
    DEBUG_LOG(3, "Entering SpdmSecurityCp::process");
    CmdObject* cmd = dynamic_cast<CmdObject*>(command);
    CtrlDataManager* dm = ctrlDataManagerOf(controller);
    if (!dm || !cmd || !cmd->getAttributeList())
        return handleOutput(-1, "");
    KeyValueAdapter kv(cmd->getAttributeList());

    U8 spdmSupported = 0;
    if (dm->isSPDMSupported(&spdmSupported) != 0 || spdmSupported == 0)
        return handleOutput(-1, cliMessageText(CLI_PLATFORM_SECURITY_UNSUPPORTED));
    operation = command->getTokenId();
    const KeyValue* group = kv.get(TOKEN_SLOTGROUP, 0);
    if (group && !slotNumber(*group, &slotGroup))
        return handleOutput(-1, CtMessage(MSGID_PSEC_INVALID_SLOTGROUP).getMessageString());
    if (const KeyValue* s = kv.get(TOKEN_SLOT, 0)) {
        if (!slotNumber(*s, &slot))
            return handleOutput(-1, CtMessage(MSGID_PSEC_INVALID_SLOT).getMessageString());
    }
    const bool optInvalidate = kv.count(TOKEN_INVALIDATE) > 0;
    const bool optForce = kv.count(TOKEN_FORCE) > 0;
    DEBUG_LOG(3, "SpdmSecurityCp::process slotgroup=%d slot=%d optInavlidate=%d, optForce=%d", slotGroup, slot,
              optInvalidate ? 1 : 0, optForce ? 1 : 0);
    if (optInvalidate && !optForce)
        return handleOutput(-1, CtMessage(MSGID_PSEC_INVALIDATE_FORCE).getMessageString());
    if (const KeyValue* file = kv.get(TOKEN_FILEPATH, 0)) {
        DEBUG_LOG(3, "SpdmSecurityCp::process - Filepath token provided.");
        fileName = file->getValue();
        if (fileName.empty())
            return handleOutput(-1, cliMessageText(CLI_STAT_FILE_NOT_GIVEN));
    }
    if (const KeyValue* subject = kv.get(TOKEN_SUBJECT, 0)) {
        DEBUG_LOG(3, "SpdmSecurityCp::process - Subject token provided.");
        subjectFile = subject->getValue();
        if (subjectFile.empty())
            return handleOutput(-1, cliMessageText(CLI_SUBJECT_FILE_MISSING));
        if (validateAndReadSubject() != 0)
            return -1;
    }

    int status = 0;
    json::Object details;
    json::Array slots;
    switch (operation) {
    case TOKEN_EXPORT:
        opStat = "Export Certificate Signing Request";
        status = dm->exportPlatfrmSecCSR(slotGroup, slot, subjectName, fileName, opStat);
        break;
    case TOKEN_IMPORT:
        opStat = "Import Certificate Chain";
        status = dm->importPlatfrmSecCSR(slotGroup, slot, fileName, opStat);
        break;
    case TOKEN_GET:
        opStat = "Get Certificate Chain";
        status = dm->getPlatformSecSlotCSR(slotGroup, slot, fileName, opStat);
        break;
    case TOKEN_SHOW:
        if (!group) {
            status = dm->getPlatformSecurityInfo(details, true);
            if (status == 0)
                objObj["Security Protocol Details"] = details;
        } else {
            status = dm->getPSecSlotStaus(slots, slotGroup, slot, opStat);
            if (status == 0)
                objObj["Slot Status Details"] = slots;
        }
        break;
    case TOKEN_SET:
        opStat = "Invalidate Slot Certificate Chain";
        status = dm->invalidatePlatfrmSecSlot(slotGroup, slot, opStat);
        break;
    default:
        break;
    }
    if (status != 0 && status != -1)
        getfwerrordescription(status, opStat, errTypeStr);
    DEBUG_LOG(3, "Exiting SpdmSecurityCp::process retCode=%d->%s<-", status, opStat.c_str());
    return handleOutput(status, opStat);
}

void registerSpdmSecurityCp() { registerCtrlCp<SpdmSecurityCp>(); }
