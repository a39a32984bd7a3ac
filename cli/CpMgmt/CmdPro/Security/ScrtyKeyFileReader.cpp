// Reading a security key file named by "file=".
#include "cli/CpMgmt/CmdPro/Security/ScrtyKeyFileReader.h"

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/Security/ScrtyKeyFile.h"
#include "cli/CtUtil/CtMesg/CtMsgIds.h"
#include "cli/CtUtil/CtMesg/UserFileMessage.h"
#include "libmods/KelUtil/FileIO/UserFileReader.h"

namespace scrty {

int readKeyFile(const std::string& fileName, std::string& text, std::string& errText)
{
    const UserFileStatus st = readUserFile(fileName, kMaxKeyFileBytes, text);
    if (!st.ok()) {
        errText =
            st.error == UserFileError::NotFound ? cliMessageText(CLI_STAT_KEY_FILE_NOT_FOUND) : userFileMessage(st);
        return -1;
    }
    // A file without a byte sets no key: the command would run on empty
    // texts and fail without saying why.
    if (text.empty()) {
        errText = cliMessageText(CLI_STAT_EMPTY_FILE);
        return -1;
    }
    return 0;
}

} // namespace scrty
