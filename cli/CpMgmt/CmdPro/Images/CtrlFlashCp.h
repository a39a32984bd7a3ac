// "/cx download file=<pkg> [activationtype=online|offline] [noverchk]": the
// controller firmware flash. The package is read whole, parsed by the
// library, checked against a downgrade, downloaded in one operation and
// activated; the result names what the controller runs after activation.
#pragma once

#include <string>

#include "cli/CpMgmt/CmdPro/CtrlCpPattern.h"
#include "cli/CpMgmt/CmdPro/Images/ImageHandler.h"
#include "cli/TknZer/TokenNumbers.h"
#include "wire/ZlLibrary.h"

class CtrlFlashCp : public RaidHbaCp<CtrlFlashCp, TOKEN_CPID_CTRL_FWFLASH> {
public:
    explicit CtrlFlashCp(U16 controllerType);
    ~CtrlFlashCp() override;

    // 0 (or the partial-download status), -1 for a refusal before or after
    // the download, or the download's or activation's status.
    int process(CpController* controller, ParsedObject* command) override;
    // True when the package's version is lower than the running one (a
    // package without version never is).
    bool checkFWDowngrade();
    // 0 with the file's length, -1 when it cannot be opened or sought.
    int getFileLength(std::string path, U64* length);
    // One component row of the result table.
    void formOpStat(std::string name, std::string version, std::string securityVersion, std::string status,
                    U32 errorCode, json::Object& row);

private:
    // Ends the command with a refusal text (status -1).
    int fail(const std::string& text);
    // The rows of "Expected Flash Details Post Activation".
    void buildTable(bool partial, json::Array& rows);
    // The success text, with the two package versions after a downgrade.
    std::string doneText(bool downgrade) const;

    ZL8_FLASH_COMPONENT_INFO_LIST_T* m_fileFlashComponentInfoListPtr_;
    ZL8_CI_MANIFEST_DETAILS_T* m_filePackageManifestDetailsPtr_;
    ZL8_CI_MANIFEST_DETAILS_T* m_ctrPackageManifestDetailsPtr_;  // the data manager's
    ImageHandler imgHandler;
    U8* file_buffer;  // imgHandler's
    UserFileStatus fileStatus_;  // the outcome of getFileLength
};
