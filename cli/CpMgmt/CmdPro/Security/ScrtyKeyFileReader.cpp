// Reading a security key file named by "file=".
#include "cli/CpMgmt/CmdPro/Security/ScrtyKeyFileReader.h"

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/Security/ScrtyKeyFile.h"
#include "cli/CtUtil/CtMesg/UserFileMessage.h"
#include "libmods/KelUtil/FileIO/UserFileReader.h"

namespace scrty {

int readKeyFile(const std::string& fileName, std::string& text, std::string& errText)
{
    const UserFileStatus st = readUserFile(fileName, kMaxKeyFileBytes, text);
    if (st.ok())
        return 0;
    errText = st.error == UserFileError::NotFound ? cliMessageText(CLI_SCRTY_FILE_NOT_FOUND) : userFileMessage(st);
    return -1;
}

} // namespace scrty
