// The foreign configuration command ("/cx/fall show [all]", "import
// [preview]", "del"): configurations found on drives that came from another
// controller, shown, previewed, imported or cleared, after locked foreign
// drives are unlocked with a security key (typed or from a key file). Its
// basic show is also the foreign section of the controller summary.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"
#include "libmods/DataManager/RaidElem/RaidElement.h"
#include "libmods/KelUtil/Types.h"
#include "libmods/KelUtil/json/elements.h"
#include "wire/Records.h"

class Controller;
class CpController;
class KeyValueAdapter;
class ParsedObject;

// One locked foreign drive and its key id (empty when it cannot be read).
struct LockedPDKeyIdInfo {
    PhysicalDevice* pdPtr = nullptr;  // null when the key id cannot be read
    std::string keyId;                // at most 509 characters
};

class ForeignCp : public CommandProcessor, public CLIHelper {
public:
    explicit ForeignCp(U16 controllerType);
    ~ForeignCp() override;

    // A new processor for RAID (17) and HBA (18) controllers, else null.
    static ForeignCp* create(U16 controllerType);
    // A new list holding processor id 30.
    static TokenIdList* getSupportedTokenId();

    // Reads the configuration, verifies and unlocks, then runs the variant
    // the command names; the command's status (-1 after any failure row).
    int process(CpController* cpControllerPtr, ParsedObject* parsedObjectPtr) override;

    // The show: the topology variant with "all", else the basic one. With
    // `show` true it runs embedded in another command's output: it reads
    // and scans by itself, adds no failure row and prints nothing, and
    // returns 0 or the status of a failed drive listing.
    int process_show(Controller* ctrlPtr, KeyValueAdapter& KeyValues, bool show);

    // Scans the controller for foreign drives into the reference and count
    // members; 0, 4 (locked ones present) or the scan's failure status (5,
    // nothing foreign, counts as 0).
    int scanForeignConfiguration(Controller* controllerPtr);

    // Records the command's status and description (an empty text becomes
    // 12288 for 0, 12289 otherwise); returns retCode.
    int returnStatus(int retCode, std::string opStat);

    // ---- verification and unlocking ----
    // Checks the key options and the controller's capabilities, scans, and
    // unlocks the locked foreign drives the key opens. 0 (also after an
    // "Unlock drive status" row), -1, or a failed scan's status.
    int verifySettings(Controller* controllerPtr, KeyValueAdapter& KeyValues);
    // Builds the locked-drive lists and their key ids from the locked
    // references; sets the flag when the controller-key-locked drives do not
    // all share one key id.
    void getLockedDriveRefList(PdList* pdlist, ZR8_REF_ARRAY* lockedForeignDriveList, bool& multipleDiffKeyIdPresent,
                               U8 lockKeyBinding);
    // Reads the key file into the key and key id of this command; 0, or -1
    // after printing its message (12320, 12321, 12322).
    int processTokenFile(const std::string& fileName);

    // ---- the variants ----
    int showBasicForeignConfig(Controller* ctrlPtr, KeyValueAdapter& KeyValues);
    int process_show_all(Controller* ctrlPtr, KeyValueAdapter& KeyValues);
    // Appends the topology rows of the global spares that carry foreign
    // configuration; the status of the last foreign-metadata query.
    int getForeignGHSList(Controller* controllerPtr, bool isForeign, json::Array* foreignGHSList);
    int process_import(Controller* ctrlPtr, KeyValueAdapter& KeyValues);
    int process_del(Controller* ctrlPtr, KeyValueAdapter& KeyValues);
    int process_preview(Controller* ctrlPtr, KeyValueAdapter& KeyValues);

    // Elements of a reference array that its own header vouches for: the
    // smaller of the available and the delivered counts, none for a stride
    // shorter than a device id.
    static U16 refElementCount(const ZR8_REF_ARRAY* refs);
    // The device id of element i (the first two bytes, elements a stride
    // apart).
    static U16 refElementId(const ZR8_REF_ARRAY* refs, U16 i);

    // ---- state of one command ----
    bool isForeignImportSupported = false;
    bool isForeignClearSupported = false;
    bool suportSecurity = false;
    bool lockKeyFailed = false;
    bool lockKeyPresent = false;
    bool foreignCfgPresent = false;
    bool lockedForeignCfgPresent = false;
    bool foreignShow = false;
    bool drivesUnlocked = false;
    bool partialErr = false;
    U8 supportedCtrlPI = 0;
    PdList* lockedDriveRefList = nullptr;
    PdList* lkmLockedDriveRefList = nullptr;
    bool updatedLockedDrives = false;
    ZR8_REF_ARRAY* unlockedDriveRef = nullptr;
    ZR8_REF_ARRAY* lockedDriveRef = nullptr;
    ZR8_REF_ARRAY* matchingDriveRef = nullptr;
    U16 lockedForeignDriveCount = 0;
    U16 unlockedForeignDriveCount = 0;
    std::vector<LockedPDKeyIdInfo> pdKeyIdVal;

    // The key id and the security key of this command (typed or from the
    // key file); overwritten once sent and when the command ends. Never
    // logged.
    std::string keyId;
    std::string passPhrase;

private:
    // One drive-group row per foreign drive group (with its topology rows
    // after it when `topology` is given); the foreign read's status.
    int buildForeignDgRows(Controller* ctrlPtr, U8 sizeUnits, json::Array& dgTable, json::Array* topology,
                           std::string* legend);
    // Adds the "Foreign Configuration" members (count, table, legend text).
    void addDgMembers(const char* countName, json::Array& dgTable, const std::string& legend);
    // The "Unlock drive status" row; sets partialErr.
    void reportUnlockRow(int status, const std::string& msg, const std::string& errType);
    // The unlock itself (the drives collected, the firmware call, the rows).
    int unlockDrives(Controller* controllerPtr, bool showTable, bool keyIdGiven);
    // The "Total remaining foreign PDs" member after a final scan; the scan's
    // status, -1 when drives remain.
    int addRemaining(Controller* ctrlPtr);
    void releaseScan();
    void releaseLockedLists();
    void wipeSecrets();
};
