// "/cx add vd rN [size=...] [name=...] drives=... [options]" and
// "/cx add vd each r0 drives=... [options]": creates virtual drives on new
// drives or on the free space of the drive group the drives form, with
// dedicated hot spares, or one RAID 0 virtual drive on each given drive.
#pragma once

#include <string>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "cli/CpMgmt/CmdPro/CmdPro.h"
#include "libmods/KelUtil/ArList.h"
#include "libmods/KelUtil/Types.h"
#include "libmods/KelUtil/json/elements.h"

class ArraySpaceInfo;
class CmdObject;
class CpController;
class DiskGroup;
class ParsedObject;
class PhysicalDevice;
class UnCfgdVdOnFreeSpOnPd;
class UnCfgdVdOnFreshPd;
class VdId;
struct ZR8_REF_ARRAY;

class AddVDCp : public CommandProcessor, public CLIHelper {
public:
    explicit AddVDCp(U16 controllerType);
    // Deletes the drive groups (not their drives).
    ~AddVDCp() override;

    // A new processor for RAID controllers (17), else null.
    static AddVDCp* create(U16 controllerType);
    // A new list holding processor id 4.
    static TokenIdList* getSupportedTokenId();

    // The command's status: 0, a message id, or a firmware or library status.
    int process(CpController* controller, ParsedObject* command) override;

    // Reads and checks the options into the members; 0 or the refusal's status
    // (its message recorded).
    int getPropertiesFromKeyval(CmdObject* cmd, CpController* ctrl);
    // The controller's defaults for the options not given, for the kind of
    // drive named; 0 or the failing query's status.
    int setDefaultPolicies(CmdObject* cmd, CpController* ctrl);
    // Records the status and its text for the command status block (the text
    // of a message id, the firmware's description before a given text, or the
    // success text); answers status unchanged.
    int returnStatus(int status, std::string opStat);

    // The drive groups of the command, one drive list per group; 0 or a
    // failure status.
    int createUserPdList(CpController* ctrl, CmdObject* cmd);
    // True when the drives of all groups are all configured or all unconfigured.
    bool validateCreatedUserPdList();

    // One virtual drive on new drives; its id in *newVdId, its size in KiB in
    // *createdVdSize. 0 or the refusal's status.
    int cfgOnNewArray(CpController* ctrl, VdId** newVdId, CmdObject* cmd, U64* createdVdSize);
    // One virtual drive on a free extent of the group's first array: the first
    // free one, or the one behind afterLd (0xFFFF: none). 0 or a status.
    int cfgOnFreeSpace(CpController* ctrl, DiskGroup* dg, VdId** newVdId, U8 sizeIndex, U16 afterLd,
                       CmdObject* cmd, U64* createdVdSize);
    // Deletes every extent of the list, then the list; a null list is ignored. 0.
    static int deleteArrSpInfoList(ArrayList<ArraySpaceInfo*>* list);

    // 0 when the size (512-byte blocks, or KiB when calculated is 1) and the
    // drive count suit the level, else the refusal's status.
    int validateUserGivenSize(CpController* ctrl, ParsedObject* cmd, U64 size, U16 numDrives, U8 calculated);
    // Makes each hot-spare drive of the command a dedicated spare of the
    // virtual drive's arrays, one row per drive in rows. 0, or the status of
    // the last drive that failed, or the refusal's status.
    int setHSP(CpController* ctrl, VdId* vdId, CmdObject* cmd, const std::string& sizeStr, json::Array& rows);

    // One RAID 0 virtual drive on each usable drive, in one commit. 0, 8250
    // when a drive was left out, or the failure's status.
    int processR0each(CpController* ctrl, CmdObject* cmd);
    // Plans and commits the each-drive configuration; *refs the answer.
    int cfgR0each(CpController* ctrl, CmdObject* cmd, ZR8_REF_ARRAY** refs);

private:
    // The creation sequence of the ordinary shape.
    int createVds(CpController* ctrl, CmdObject* cmd, const std::string& tokenAttr, U8 baseUnits);
    // The result row of one virtual drive (of the new one when vdId is set).
    void vdRow(int status, VdId* vdId, U64 createdVdSize, U64 givenSize, bool hasSize, U8 baseUnits,
               std::string* sizeText, json::Array& rows);
    // The free space of the drive group in KiB for "REMAINING"; 0 or the
    // status of the first drive's checks.
    int remainingKiB(DiskGroup* dg, U64* kib);
    // Reads drive number k of the attribute list: the drive or null (its
    // text recorded); *status the enclosure check's status.
    PhysicalDevice* readDrive(CpController* ctrl, CmdObject* cmd, int k, int* status);
    // Records that drive number k of the command cannot be used: "Failed to
    // access the drive %d:%d" and, for a failed read (readStatus not 0), the
    // drive's failure row with the read's reason. Returns -1.
    int driveUnreachable(CmdObject* cmd, int k, int readStatus = 0);
    // Whether every drive the command names that the controller holds can be
    // read: 0, or -1 with the first that cannot recorded unreachable.
    int namedDrivesReadable(Controller* ctrl, CmdObject* cmd);
    // Reads drive number k's media and interface type; 0, or -1 with the
    // drive recorded unreachable.
    int readDriveKind(CmdObject* cmd, int k, PhysicalDevice* pd, U8* media, U8* iface);
    void freeUserPdList();

    ArrayList<ArrayList<PhysicalDevice*>*>* userPdListListPtr_ = nullptr;
    bool anyHDD = false;
    bool anySSD = false;
    bool anyNVMe = false;
    U8 userRl_ = 0;
    U8 strpSz_ = 0;
    U8 wPolicy_ = 0;
    U8 rPolicy_ = 0;
    U8 pdCache_ = 0;
    U8 DSType_ = 0;
    U8 initState_ = 0;
    U8 noAutoBgi_ = 0;
    U8 cbsizevalue_ = 0;
    U8 cbmodevalue_ = 0;
    int strpSize_retCode = 0;
    int hsp_start_index = 0;
    int pd_cnt = 0;
    int dg_cnt = 0;
    int pd_perarray = 0;
    U8 fresh_vd_cnt = 0;
    U8 optCryptoErase = 0;
    UnCfgdVdOnFreeSpOnPd* vdOnFs = nullptr;
    UnCfgdVdOnFreshPd* vdOnFrshPd = nullptr;
    ArrayList<char*> vdNames;
};
