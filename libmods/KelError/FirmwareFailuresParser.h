// Translation of the controller's own answer: the IOC status, the firmware
// direct-command status with its extended status, the SCSI, NVMe, event-log
// and image-download statuses.
#pragma once

#include <string>

#include "libmods/KelError/ResponseHandler.h"
#include "wire/ZrStatus.h"

// Finds the enclosure id and slot number of the drive with `persistentId` on
// the controller with library id `ctrlId`; answers 0 when it was found. The
// look-up may issue library commands of its own.
typedef int (*DriveSlotLocatorFn)(U32 ctrlId, U16 persistentId, U16* enclId, U16* slotNumber);

// Installs the drive look-up that the firmware translator uses to show a
// drive by enclosure and slot (controller dispatch installs it); null
// removes it, and drives are then shown by persistent id.
void setDriveSlotLocator(DriveSlotLocatorFn locator);
DriveSlotLocatorFn getDriveSlotLocator();

class FirmwareFailuresParser;
typedef int (FirmwareFailuresParser::*FwDcmdStatHandler)(__RESP_PARAMS*, RespMessageList&);

struct __FW_ZR8_DCMD_STAT_MAPS {
    int enumValue;
    FwDcmdStatHandler ptrFuncHandle;
};
typedef __FW_ZR8_DCMD_STAT_MAPS FW_ZR8_DCMD_STAT_MAPS;

// The handler of each firmware command status; ends with code 0 and no handler.
extern const FW_ZR8_DCMD_STAT_MAPS fw_zr8_dcmd_stat_maps[];

// Where an invalid parameter lies, decoded from the extended status.
struct InvParamPos {
    U32 offset;        // reported offset (bytes or bits)
    U16 length;
    U8 unit;           // 0 bytes, 1 bits
    U8 location;       // 0-31 mailbox location, 32 + n buffer n
    bool inMbox;
    U32 index;         // mailbox location or buffer number
    U32 nearest;       // nearest named offset (see GetNearestOffset)
    U16 bitOffset;     // bit offset from `nearest`
    const ZL8_DCMD_PASSTHRU_T* frame;
    const ZL8_LIB_CMD_PARAM_T* packet;
};

class FirmwareFailuresParser : public ResponseParser {
public:
    int GetErrorStrings(__RESP_PARAMS* resp, RespMessageList& messages) override;

    // By extended-status kind.
    int IgnoreStatusParser(__RESP_PARAMS* resp, RespMessageList& messages);
    int NoTaskStatusParser(__RESP_PARAMS* resp, RespMessageList& messages);
    int ConfigPageInfoParser(__RESP_PARAMS* resp, RespMessageList& messages);
    int DcmdStatusParser(__RESP_PARAMS* resp, RespMessageList& messages);
    int ScsiStatusParser(__RESP_PARAMS* resp, RespMessageList& messages);
    int NvmeStatusParser(__RESP_PARAMS* resp, RespMessageList& messages);
    int PelStatusParser(__RESP_PARAMS* resp, RespMessageList& messages);
    int DownloadCIStatusParser(__RESP_PARAMS* resp, RespMessageList& messages);

    // IOC parts and SCSI status lines.
    int HandleIOCStatus(__RESP_PARAMS* resp, RespMessageList& messages);
    int HandleIOCInfo(__RESP_PARAMS* resp, RespMessageList& messages);
    void setSCSIStatusErrorMsg(U16 scsiStatus, U16 scsiState, RespMessageList& messages);

    // Firmware command status handlers.
    int GetFunctionHandle(__RESP_PARAMS* resp, RespMessageList& messages, FwDcmdStatHandler& handler);
    int HandleStatRaidStatusExt(__RESP_PARAMS* resp, RespMessageList& messages);
    int HandleStatGeneric(__RESP_PARAMS* resp, RespMessageList& messages);
    int HandleStatOkWithInfo(__RESP_PARAMS* resp, RespMessageList& messages);
    int HandleStatHwError(__RESP_PARAMS* resp, RespMessageList& messages);
    int HandleStatFwError(__RESP_PARAMS* resp, RespMessageList& messages);
    int HandleInsufficientMemory(__RESP_PARAMS* resp, RespMessageList& messages);
    int HandleUnknownCmd(__RESP_PARAMS* resp, RespMessageList& messages);
    int HandleStatInvalidId(__RESP_PARAMS* resp, RespMessageList& messages);
    int HandleStatDeviceNotFound(__RESP_PARAMS* resp, RespMessageList& messages);
    int HandleStatInvalidSeqNum(__RESP_PARAMS* resp, RespMessageList& messages);
    int HandleStatInvalidParameter(__RESP_PARAMS* resp, RespMessageList& messages);
    int HandleStatPdUnsupportedCmd(__RESP_PARAMS* resp, RespMessageList& messages);
    int HandleStatLdUnsupportedCmd(__RESP_PARAMS* resp, RespMessageList& messages);
    int HandleStatCtrlUnsupportedCmd(__RESP_PARAMS* resp, RespMessageList& messages);
    int HandleStatDgUnsupportedCmd(__RESP_PARAMS* resp, RespMessageList& messages);
    int HandleStatFwInitNotComplete(__RESP_PARAMS* resp, RespMessageList& messages);
    int HandleStatMaxLimitExceeded(__RESP_PARAMS* resp, RespMessageList& messages);
    int HandleStatPdMixNotAllowed(__RESP_PARAMS* resp, RespMessageList& messages);
    int HandleStatForeignConfigIncomplete(__RESP_PARAMS* resp, RespMessageList& messages);
    int HandleStatLockKeyAlreadyPresent(__RESP_PARAMS* resp, RespMessageList& messages);
    int HandleStatLockKeyNotPresent(__RESP_PARAMS* resp, RespMessageList& messages);
    int HandleStatInvalidLockKey(__RESP_PARAMS* resp, RespMessageList& messages);
    int HandleStatInvalidSecretKey(__RESP_PARAMS* resp, RespMessageList& messages);
    int HandleStatPsecExportError(__RESP_PARAMS* resp, RespMessageList& messages);
    int HandleStatPsecImportError(__RESP_PARAMS* resp, RespMessageList& messages);
    int HandleStatPsecInvldCertError(__RESP_PARAMS* resp, RespMessageList& messages);
    int HandleStatPsecSlotSealedError(__RESP_PARAMS* resp, RespMessageList& messages);

    // Descriptions.
    int GetOperationDescription(__RESP_PARAMS* resp, RespMessageList& messages);
    int GetMaxLimitTypeDescription(__RESP_PARAMS* resp, RespMessageList& messages);
    int GetPdMixTypeDescription(__RESP_PARAMS* resp, RespMessageList& messages);
    int GetReasonCodeDescription(__RESP_PARAMS* resp, RespMessageList& messages);
    int GetScsiFailReasonCodeDesc(__RESP_PARAMS* resp);

    // Invalid-parameter naming.
    void GetUnitLocationString(__RESP_PARAMS* resp, U32& index, std::string& unitText, std::string& locationText);
    static int GetElementDescription(const OFFSET_VARNAME_MAPS* table, U32 offset, std::string& name);
    static void GetNearestOffset(__RESP_PARAMS* resp, const OFFSET_VARNAME_MAPS* table, U32 offset, U32& nearest,
                                 U16& bitOffset);
    static void GetElementNameForHeader(__RESP_PARAMS* resp, const OFFSET_VARNAME_MAPS* table, std::string& name);

private:
    int fixedSentence(__RESP_PARAMS* resp, RespMessageList& messages, const char* sentence);
    int unsupportedCmdCommon(__RESP_PARAMS* resp, RespMessageList& messages, const std::string& sentence,
                             bool functionIdRule);
    int incorrectKey(__RESP_PARAMS* resp, RespMessageList& messages, const char* sentence);
    bool lookUpDrive(__RESP_PARAMS* resp, RespMessageList& messages, U16 persistentId, U16& enclId, U16& slot);
    std::string ioclogInfoPart(__RESP_PARAMS* resp);
};

// The name of the field at `pos` for the firmware command with `opcode`
// (empty when no rule names it); `oneBlank` tells that the result line puts
// one blank, not two, before the name.
std::string invalidParameterFieldName(U32 opcode, const InvParamPos& pos, bool& oneBlank);
