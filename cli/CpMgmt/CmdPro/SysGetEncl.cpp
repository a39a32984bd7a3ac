// The enclosure part of the data collection: one folder per supported
// enclosure behind a controller (an enclosure seen over several paths once)
// with the expander's files, written by the drive and enclosure data
// manager's printers in the family's order.
//
// The expander support check and the printers of the SES-based files are
// not part of this build yet: until they are, every enclosure counts as not
// supported and the loop collects none.
#include <memory>
#include <string>
#include <vector>

#include "cli/CpMgmt/CmdPro/SysGetCp.h"
#include "cli/CpMgmt/CpCtMgmt/CpCtrl.h"
#include "cli/CtUtil/CtMesg/CtMessage.h"
#include "libmods/DataManager/DriveDataManager.h"
#include "libmods/DataManager/EnclosureInfo.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

namespace {

constexpr U32 kMsgText = 1;

// The answer of the expander support check: supported, the family (1 for
// the expander family with UBM support) and the generation (2: not in the
// supported list).
struct EnclSupport {
    int result = -1;
    U8 family = 0;
    U8 generation = 2;
};

EnclSupport enclosureSupport(DriveDataManager& /*ddm*/, const CLI_ENCL_INFO& /*encl*/)
{
    return EnclSupport();
}

} // namespace

void SystemGetCp::processEnclosures(CpController* controller, int index, const std::string& root)
{
    Controller* ctrl = controller ? controller->getController() : nullptr;
    DriveDataManager* ddm = ctrl ? DriveDataManager::getInstance(ctrl) : nullptr;
    if (!ddm)
        return;
    ArrayList<CLI_ENCL_INFO*> list(16);
    if (ddm->getAllEnclosureList(&list) != 0) {
        for (U16 i = 0; i < list.getCount(); ++i)
            delete list.get(i);
        return;
    }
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
        bool listed = true;
        std::string partners = "-";
        ddm->checkEnclPartnerPersistentIdTable(encl.deviceId, &listed, partners);
        if (!listed)
            continue;
        const EnclSupport support = enclosureSupport(*ddm, encl);
        if (support.result != 0) {
            DEBUG_LOG(4, "SystemGetCp::collectOtc - enclPid:%d is NOT SUPPORTED", encl.deviceId);
            continue;
        }
        if (support.generation == 2) {
            DEBUG_LOG(4, "SystemGetCp::collectOtc - enclPid:%d is NOT in  SUPPORTED List", encl.deviceId);
            continue;
        }
        if (++collected == 1)
            PRINT_MESSAGE(kMsgText, "7. Capturing the Enclosure Information..\n");
        PRINT_MESSAGE(kMsgText, ("   " + std::to_string(encl.deviceId) + "-Enclosure:\n").c_str());
        createFolderWithIndexPrefix(index, root, true, encl.deviceId);
    }
    for (U16 i = 0; i < list.getCount(); ++i)
        delete list.get(i);
}
