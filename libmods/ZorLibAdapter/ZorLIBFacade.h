// The controller-access adapters. ZorLIBFacade turns each controller-wide
// operation (information, settings, pass-through, images, maintenance) into
// one library command packet; ZorLIBFacadeZR does the same for the RAID side
// (configuration, virtual drives, drives, keys, patrol read). Both are
// stateless singletons that share one issue path.
//
// Conventions of every operation: the library controller id comes first; the
// result is 0 or the failure status of the issue path; an answer that the
// operation allocates is handed to the caller through a pointer-to-pointer and
// belongs to the caller from then on (on failure the operation releases it and
// stores null, unless the operation's comment says otherwise) and is given
// back with ZorLIBFacade::releaseAnswer; a buffer the caller passes stays the
// caller's.
#pragma once

#include "libmods/KelUtil/ArList.h"
#include "wire/Records.h"

class ZorLIBFacade {
public:
    static ZorLIBFacade* getInstance();
    // Releases an answer that an operation allocated and handed over.
    static void releaseAnswer(void* answer);
    // Drops the drive answers and the target list the library keeps for the
    // run of controller ctrlId (its part of a command is done).
    static void forgetKeptAnswers(U32 ctrlId);

    // ---- issue path ----
    int issueZorlibCmd(U32 ctrlId, U32 numDataBufElements, U64 cmdType, U64 cmd, ZL8_RSP_STATUS_T& zlResponse,
                       ArrayList<ZL8_DATA_BUF_T>* dataBufList, CMD_PARAM_0 cmdParam0);
    U32 fireZorlibCommand(ZL8_LIB_CMD_PARAM_T& packet);
    ZL8_DATA_BUF_T fillZLDataBuf(U64 address, U32 length, U32 flags);
    bool isSCSIRetryNeeded(ZL8_RSP_STATUS_T respStat);
    bool isAllocatedBufferLengthEnough(ArrayList<ZL8_DATA_BUF_T>* dataBufList);

    // ---- controller information and settings ----
    U32 getControllerInfo(U32 ctrlId, ZR8_CTRL_STATIC_INFO** staticCtrlInfo, ZR8_CTRL_DYNAMIC_INFO** dynamicCtrlInfo,
                          ZR8_CTRL_RECEPTACLE_INFO_ARRAY** receptacleInfoArray, ZR8_CTRL_OEM_INFO** oemCtrlInfo,
                          ZR8_CTRL_STATIC_INFO** populatedStaticCtrlInfo,
                          ZR8_CTRL_DYNAMIC_INFO** populatedDynamicCtrlInfo);
    int getUpdatedCtrlRef(int ctrlId, U32* ctrlRef);
    U32 getCtrlProperties(U32 ctrlId, ZR8_CTRL_PROPERTIES** ctrlProp, ZR8_CTRL_PROPERTIES** populatedCtrlProp,
                          ZR8_CTRL_PROPERTIES** modifiableCtrlProp, ZR8_CTRL_PROPERTIES** factoryDefaultsCtrlProp);
    int setControllerProperties(int ctrlId, ZR8_CTRL_PROPERTIES* zrCtrlProperties);
    int getPrProperties(int ctrlId, ZR8_PR_PROPERTIES** prProperties, ZR8_BITMAP** excludedLdMap, ZR8_BITMAP** curPdMap,
                        ZR8_BITMAP** lastPdMap, ZR8_PR_PROPERTIES** populatedPrProperties,
                        ZR8_PR_PROPERTIES** modifiablePrProperties, ZR8_PR_PROPERTIES** defaultPrProperties);
    U32 setFactoryDefaultSettings(U32 ctrlId, bool resetProfile);
    U32 getSPDMPsecInfo(U32 ctrlId, ZR8_CTRL_PSEC_INFO* psecInfo, ZR8_CTRL_PSEC_SLOT_STATUS_ARRAY** psecSlotArr,
                        ZR8_CTRL_PSEC_VERSION_ARRAY** psecVerArr, ZR8_CTRL_PSEC_CERTIFICATE_ALGO_ARRAY** psecCertAlgoArr,
                        ZR8_CTRL_PSEC_MEASUREMENT_HASH_ALGO_ARRAY** psecHashAlgoArr);
    U32 getNVCacheInfo(U32 ctrlId, ZR8_NVCACHE_INFO* ptrCacInfo);
    U32 getControllerPersonality(U32 ctrlId, ZR8_CTRL_PERSONALITY_INFO_ARRAY** personalityInfoArray);
    int setControllerPersonality(int ctrlId, DCMD_MBOX mbox);
    U32 getHostInformation(U32 ctrlId, ZR8_HOST_INFO** hostInfo, ZR8_GENERIC_DATA** genericData);
    int getPCIInfo(int ctrlId, ZL8_PCI_INFORMATION** pciInfo);
    // deviceKind: ZL8_BOOT_DEVICE_DRIVE or ZL8_BOOT_DEVICE_VOLUME, the kind the
    // persistent id names (0: the library tells it from the firmware's lists).
    U32 getBootDeviceInfo(U32 ctrlId, ZL8_BOOT_DEVICE_INFO_INPUT** bootInfo, ZL8_BOOT_DEVICE_INFO_LIST_T** bootDevList,
                          U8 deviceKind = 0);
    int getControllerList(ZL8_CTRL_LIST_T** zlCtrlList);

    // ---- query lists, drives and enclosures ----
    U32 getQueryList(U32 ctrlId, DCMD_MBOX mbox, ZR8_BITMAP** zrBitmap);
    U32 getDriveInfo(U32 ctrlId, DCMD_MBOX mbox, ZR8_PD_STATIC_INFO** pdStaticInfo, ZR8_PD_DDF_TYPE** pdDdfType,
                     ZR8_PD_DYNAMIC_INFO** pdDynamicInfo, ZR8_PD_OEM_INFO** pdOemInfo, ZR8_PD_PATH_INFO_ARRAY** pdPathInfo,
                     ZR8_PD_STATIC_INFO** pdStaticPopulatedInfo, ZR8_PD_DYNAMIC_INFO** pdDynamicPopulatedInfo,
                     ZR8_PD_FIPS_COMPLIANCE_DESCRIPTORS** zrPdFipsCompInfo);
    U32 getDriveAUInfo(U32 ctrlId, DCMD_MBOX mbox, ZR8_PD_AU_REF_ARRAY** pdAURefArray, ZR8_PD_AU_INFO_ARRAY** pdAUInfoArray,
                       ZR8_GENERIC_NUMBER_ARRAY* genNumArray, ZR8_GENERIC_DATA_ARRAY** pdAUSCSIBuffer,
                       ZR8_GENERIC_DATA_ARRAY** pdAUInquiryBuffer, ZR8_GENERIC_DATA_ARRAY** pdAUVPDBuffer,
                       ZR8_PD_AU_INFO_ARRAY** pdAUInfoPopulatedArray, bool getAUInfo, bool getAUInquiryBuffers);
    // The drive's progress record; *answerBytes (when given) the length of
    // the answer handed over.
    U32 getDriveProgress(U32 ctrlId, U16 drivePersistentId, ZR8_PD_AU_PROGRESS_ARRAY** pdAUProgressArray,
                         U32* answerBytes = nullptr);
    U32 getEnclInfo(U32 ctrlId, DCMD_MBOX mbox, ZR8_ENCL_INFO_ARRAY** enclInfo, ZR8_ENCL_SLOT_MAP_ARRAY** enclSlotMapInfo,
                    ZR8_ENCL_PARTNER_LIST_ARRAY** enclPartnerListInfo,
                    ZR8_ENCL_RECEPTACLE_MAP_ARRAY** enclReceptacleMapInfo, ZR8_ENCL_OEM_INFO_ARRAY** enclOEMInfoArray);
    int getOSDeviceNameList(U32 ctrlId, U16 persistentId, ZL8_OS_DEVICE_NAME_LIST_T** osDeviceNameList);
    int sendDriveFWDownloadCommand(int ctrlId, U32 opcode, DCMD_MBOX mbox, ZR8_REF_ARRAY* pdRefArr);

    // ---- component images, pass-through and topology ----
    int downloadComponentImage(int ctrlId, U8 action, U8* imageBuf, U32 totalImageSize, U8 writeCacheFlushRate,
                               ZL8_RSP_STATUS_T& zlResp);
    int readFlashComponentVersionInfo(int ctrlId, ZL8_CI_MANIFEST_DETAILS_T** flashComponentInfoList,
                                      ZL8_DRIVER_VERSION_T** driverVersion, ZL8_LIBRARY_VER_T** libVersion,
                                      bool noCtrlCase);
    int readFileComponentImageDetails(U8* fileBufferPtr, U64 fileLength,
                                      ZL8_FLASH_COMPONENT_INFO_LIST_T** flashComponentInfoList,
                                      ZL8_CI_MANIFEST_DETAILS_T** componentPackageManifest);
    // toVolume: the request's persistent id is a virtual drive's target id
    // (a drive may have the same number).
    int issueSCSIPassthru(int ctrlId, ZL8_SCSI_PASSTHRU_T* scsiPassthru, CLI_PT_DATA_BUF_T* dataBuf,
                          bool toVolume = false);
    int issueNVMEPassthru(int ctrlId, ZL8_NVME_ENCAPSULATION_T* nvmePassthru, CLI_PT_DATA_BUF_T* dataBuf);
    int issueMPIMessagePassthru(int ctrlId, U8* mpiRequestBuffer, U8* mpiReplyBuffer, U16 mpiFunction, U8 direction,
                                U8* dataBuffer, U32 dataBufSize);
    int issueMPIMessagePassthruDiagBufferUpload(int ctrlId, U8* mpiRequestBuffer, U8* mpiReplyBuffer,
                                                U8* mpi3StatusReply, U8* dataBuffer, U32 dataBufSize);
    // One driver real-time-trace request (library command 266): parameter
    // byte 0 the RTT command, one data buffer of bufferSize bytes, towards
    // the driver for command 2 (set parameters) and read back otherwise.
    int issueRTTDumpRequest(int ctrlId, unsigned char rttCommandType, unsigned char** bufferData,
                            unsigned int bufferSize);
    int issueMPIConfigPagePassthru(int ctrlId, ZL8_CONFIG_PAGE_INFO* configPageInfo, ZL8_CONFIG_PAGE* configPage,
                                   U16 requestLength, U8 direction);
    int issueSMPPassthru(int ctrlId, ZL8_SMP_PASSTHRU_T* smpPassthru, U8* requestBuf, U32 requestLength,
                         U8* responseBuf, U32 responseLength);
    int getTopology(int ctrlId, U8** topologyControllerDevice);

    // ---- snapdump, energy pack, phy and lane connections ----
    U32 getSnapdumPropInfo(U32 ctrlId, ZR8_SNAPDUMP_PROPERTIES** snapdumpProp, ZR8_SNAPDUMP_PROPERTIES** snapdumpBitmap,
                           ZR8_SNAPDUMP_PROPERTIES** snapdumpModify);
    U32 getSnapdumpInfo(U32 ctrlId, ZR8_SNAPDUMP_INFO_ARRAY** snapdumpInfoArr);
    U32 getSnapdumpData(U32 ctrlId, ZR8_SNAPDUMP_DATA_REQUEST* snapdumpDataRequest, ZR8_GENERIC_DATA** data);
    U32 getEnergyPackStatus(U32 ctrlId, ZR8_ENERGY_PACK_STATUS** ePackStatus,
                            ZR8_ENERGY_PACK_DETAILED_STATUS** ePackDetailedStatus,
                            ZR8_ENERGY_PACK_DETAILED_STATUS** ePackPopulatedDetailedStatus);
    U32 getEnergyPackVPDInfo(U32 ctrlId, ZR8_ENERGY_PACK_VPD_INFO** ePackVpdInfo,
                             ZR8_ENERGY_PACK_VPD_INFO** ePackPopulatedVpdInfo);
    U32 getEnergyPackProperties(U32 ctrlId, ZR8_ENERGY_PACK_PROPERTIES** ePackProps,
                                ZR8_ENERGY_PACK_PROPERTIES** ePackPopulatedProps,
                                ZR8_ENERGY_PACK_PROPERTIES** ePackModifiableProps);
    int getSASPhyConnectionsInfo(int ctrlId, ZR8_SAS_PHY_CONNECTION_ARRAY** sasPhyConnectionsArray);
    int getPCIeLaneConnectionsInfo(int ctrlId, ZR8_PCIE_LANE_CONNECTION_ARRAY** pcieLaneConnectionsArray);

    // ---- controller functions ----
    U32 getControllerFunctionInfo(U32 ctrlId, ZR8_CTRL_FUNC_INFO_ARRAY** functionInfoArray,
                                  ZR8_CTRL_FUNC_INFO_ARRAY** functionPopInfoArray);
    U32 getControllerFuncProperties(U32 ctrlId, DCMD_MBOX mbox, ZR8_CTRL_FUNC_PROPERTIES** funcProp,
                                    ZR8_CTRL_FUNC_PROPERTIES** populatedFuncProp,
                                    ZR8_CTRL_FUNC_PROPERTIES** modifiableFuncProp);
    U32 setControllerFuncProperties(U32 ctrlId, DCMD_MBOX mbox, ZR8_CTRL_FUNC_PROPERTIES* zrCtrlFuncProperties);
    U32 getControllerFuncPDMapInfo(U32 ctrlId, U8 ctrlFuncID, ZR8_CTRL_FUNC_PD_AU_MAP_ARRAY** pdFuncMapArray,
                                   ZR8_PD_AU_REF_ARRAY** auRefArray);
    U32 setControllerFuncPDMap(U32 ctrlId, DCMD_MBOX mbox, ZR8_PD_AU_REF_ARRAY* zrPdFuncRefArr);
    U32 getControllerFuncLDMapInfo(U32 ctrlId, U8 ctrlFuncID, ZR8_CTRL_FUNC_LD_MAP_ARRAY** ldFuncMapArray,
                                   ZR8_REF_ARRAY** auRefArray);
    U32 setControllerFuncLDMap(U32 ctrlId, DCMD_MBOX mbox, ZR8_REF_ARRAY* zrLdRefArr);
    U32 getControllerFuncProfileInfo(U32 ctrlId, ZR8_CTRL_FUNC_PROFILE_INFO_ARRAY** zrProfileArr);
    U32 setControllerFuncProfileInfo(U32 ctrlId, U8 profileID, bool optForce);

    // ---- drive performance monitoring ----
    U32 getDPMStatus(U32 ctrlId, ZR8_DPM_STATUS** dpmStatus, ZR8_BITMAP** ongoingDpmPdMap, ZR8_BITMAP** completedDpmPdMap,
                     ZR8_BITMAP** pendingDpmPdMap, ZR8_BITMAP** failedDpmPdMap);
    U32 getDPMProperties(U32 ctrlId, ZR8_DPM_PROPERTIES** dpmProp, ZR8_DPM_PROPERTIES** populatedDpmProp,
                         ZR8_DPM_PROPERTIES** modifiableDpmProp, ZR8_DPM_HISTOGRAM_BIN_ARRAY** histBinArray);
    U32 setDPMProperties(U32 ctrlId, ZR8_DPM_PROPERTIES* dpmProperties);
    U32 getDpmData(U32 ctrlId, DCMD_MBOX mbox, ZR8_DPM_DATA_ARRAY** dpmDataArr, ZR8_GENERIC_DATA_ARRAY** genDataArr,
                   ZR8_GENERIC_BIGNUMBER_ARRAY** histGenArr, ZR8_DPM_RUNAVG** runAvg, ZR8_DPM_TOTALS** dpmTotal);
    U32 startDPM(U32 ctrlId, DCMD_MBOX mbox, ZR8_REF_ARRAY* zrArrRef);
    U32 stopDPM(U32 ctrlId);
    U32 deleteDPM(U32 ctrlId);

    // ---- drive mirror I/O, NVMe reconfiguration, drive power states ----
    int sendDriveMirrorIO(U32 ctrlId, DCMD_MBOX mbox, ZR8_REF_ARRAY* pdRefArr, ZR8_GENERIC_DATA* scsiIOReq,
                          ZR8_PD_IO_STATUS_ARRAY** drvIOStat, U8* imageData, U32 totalImageSize);
    U32 getReconfigurInfo(U32 ctrlId, DCMD_MBOX mbox, ZR8_PD_NVME_RECONFIGURE_INFO* reconfInfo,
                          ZR8_PD_NVME_RECONFIGURE_FORMAT_INFO_ARRAY** reconfFmtInfoArr,
                          ZR8_PD_NVME_FORMAT_INFO_ARRAY** fmtInfoArr, ZR8_PD_NVME_RECONFIGURE_INFO* reconfPopInfo);
    U32 issueDriveReconfigure(U32 ctrlId, DCMD_MBOX mbox, ZR8_PD_NVME_FORMAT_INFO_ARRAY* fmtInfo);
    U32 setDrivePowerState(U32 ctrlId, U32 powerStateType, ZR8_BITMAP* requestedDrives, ZR8_BITMAP** succDrives,
                           int bitmapSize);

    // ---- events, host diagnostic buffers, image upload, restart ----
    int getEventSeqInfo(U32 ctrlId, ZL8_EVENT_SEQ_NUM* eventSeqNum);
    int getEventCount(U32 ctrlId, ZL8_EVENT_IN* eventIn, ZL8_EVENT_COUNT* eventCountInfo);
    int getEventLog(U32 ctrlId, ZL8_EVENT_IN* eventIn, ZL8_EVENT_INFO_LIST* eventInfoList,
                    ZL8_EVENT_DESCRIPTION_LIST* eventDescriptionList, ZL8_EVENT_ARG_DETAIL_LIST* eventDetailList,
                    ZL8_EVENT_FORMAT_STRING_LIST* eventFormatStringList);
    int clearEventLog(U32 ctrlId);
    int ackEventSeqNum(U32 ctrlId, ZL8_BOOT_EVENT_IN* eventInfo);
    // The image buffer (the caller's, released with releaseAnswer) holds the
    // ImageSize bytes of the first header read; *imgBytes receives that size.
    int uploadComponentImage(U32 ctrlId, ZL8_COMPONENT_IMAGE_UPLOAD_INFO_T* componentImageUpload, U8** imgBuffer,
                             U32* imgBytes = nullptr);
    int issueCtrlRestart(U32 ctrlId);
    int issueDiagBufferRegister(U32 ctrlId, U8 buffType);
    int getDiagBufferQuery(U32 ctrlId, ZL8_HOST_DIAG_BUFFER_STATUS** buffStatInfo);
    int issueDiagBufferRefresh(U32 ctrlId, U8 region);
    int getDiagBufferRead(U32 ctrlId, ZL8_HOST_DIAG_BUFFER_UPLOAD_INPUT** diagInBuf, ZL8_GENERIC_DATA_T** diagOutBuf);

    // ---- snapdump, energy pack, cache flash erase, auto-configuration ----
    U32 clearSnapdump(U32 ctrlId);
    U32 setSnapdumpProp(U32 ctrlId, ZR8_SNAPDUMP_PROPERTIES* snapdumpProp);
    U32 setEnhancedSnapdumpInfo(U32 ctrlId, DCMD_MBOX mbox, ZR8_GENERIC_DATA* data);
    U32 issueSnapdumpPrepare(U32 ctrlId);
    U32 getOndemandSnapdumpInfo(U32 ctrlId, DCMD_MBOX mbox, ZR8_SNAPDUMP_INFO** snapdumpInfo, ZR8_GENERIC_DATA* data,
                                ZR8_GENERIC_NUMBER_ARRAY* pfReq, ZR8_GENERIC_NUMBER_ARRAY** pfRes);
    U32 clearEnhancedDebugSnapdump(U32 ctrlId, DCMD_MBOX mbox);
    U32 startEPackLearn(U32 ctrlId, DCMD_MBOX mbox);
    U32 setEnergyPackProperties(U32 ctrlId, ZR8_ENERGY_PACK_PROPERTIES* ePackProperties);
    U32 issueFlashEraseOperation(U32 ctrlId, ZR8_NVCACHE_INFO* ptrCacInfo);
    // NV cache rekey (opcode 0x01070200, the reference in w[0], no data).
    U32 setNVCacheRekey(U32 ctrlId);
    U32 getAutoConfigurationInfo(U32 ctrlId, ZR8_AUTOCFG_PROPERTIES* autoCfg_, ZR8_AUTOCFG_PROPERTIES* autoCfgPop_,
                                 ZR8_AUTOCFG_PROPERTIES* autoCfgMod_, ZR8_AUTOCFG_SUPPORT_ARRAY** suppAutoCfg,
                                 ZR8_AUTOCFG_SUPPORT_ARRAY** suppAutoCfgImm, ZR8_AUTOCFG_PROPERTIES* autoCfgDefault_);
    U32 setAutoConfigurationInfo(U32 ctrlId, bool isDefaults, bool isImmediate, ZR8_AUTOCFG_PROPERTIES* cfgParams,
                                 ZR8_BITMAP* m_immDrives, ZR8_BITMAP** m_succDrives, int bitmapSize);

    // ---- platform security, key-encryption keys, debug port, repurpose, link speeds ----
    U32 exportPsecCSR(U32 ctrlId, DCMD_MBOX mbox, ZR8_GENERIC_DATA* subData, ZR8_GENERIC_DATA** csrData);
    U32 importPsecCSR(U32 ctrlId, DCMD_MBOX mbox, ZR8_GENERIC_DATA* csrData);
    U32 readSlotPsecCSR(U32 ctrlId, DCMD_MBOX mbox, ZR8_GENERIC_DATA** csrData);
    U32 invalidateSlotPsecCSR(U32 ctrlId, DCMD_MBOX mbox);
    U32 getCtrlKekHmacKeyInformation(U32 ctrlId, ZR8_KEK_HMAC_KEY_INFO** keyInfo);
    U32 setKekHmacRekey(U32 ctrlId);
    U32 getCtrlDebugPortInformation(U32 ctrlId, ZR8_DEBUG_STATE_INFO** debugState, ZR8_HW_DEBUG_PORT_INFO** debugPort,
                                    ZR8_DEBUG_STATE_INFO** debugStatePop, ZR8_HW_DEBUG_PORT_INFO** debugPortPop);
    U32 setFactoryRepurpose(U32 ctrlId);
    int setSASPhyLinkspeedControl(int ctrlId, DCMD_MBOX mbox, ZR8_SAS_LINK_SPEED_CONTROL_ARRAY* sasLinkspeedControlArr);
    int setPCIeLanespeedControl(int ctrlId, DCMD_MBOX mbox, ZR8_PCIE_LINK_SPEED_CONTROL_ARRAY* pcieLinkspeedControlArr);

    ZorLIBFacade() {}
    ~ZorLIBFacade() {}
    ZorLIBFacade(const ZorLIBFacade&) = delete;
    ZorLIBFacade& operator=(const ZorLIBFacade&) = delete;
};

// The RAID-side adapter: configuration, virtual drives, drives, security keys,
// patrol read, consistency check and self-diagnostics.
class ZorLIBFacadeZR : public ZorLIBFacade {
public:
    static ZorLIBFacadeZR* getInstance();

    // ---- configuration and virtual-drive reads ----
    U32 getConfigInfo(U32 ctrlId, ZR8_ZRARRAY_ARRAY** arrays, ZR8_ZRARRAY_PD_MAP_ARRAY** arrayPdMap,
                      ZR8_LD_INFO_ARRAY** ldInfo, ZR8_LD_PROPERTIES_ARRAY** ldProps, ZR8_LD_PARAMETERS_ARRAY** ldParams,
                      ZR8_SPAN_ARRAY** spans, ZR8_SPARE_ARRAY** spares, ZR8_SPARE_ZRARRAY_MAP_ARRAY** spareArrayMap,
                      ZR8_ZRARRAY_PD_AU_MAP_ARRAY** arrayPdAuMap, ZR8_SPARE_AU_ZRARRAY_MAP_ARRAY** spareAuArrayMap,
                      ZR8_GENERIC_DATA_ARRAY** ldVpd, ZR8_BITMAP_BUFFER** nonImportablePds, bool isForeign);
    U32 getVDConfigInfo(U32 ctrlId, ZR8_LD_INFO_ARRAY** ldInfo, ZR8_LD_PROPERTIES_ARRAY** ldProps,
                        ZR8_LD_PARAMETERS_ARRAY** ldParams, bool isForeign);
    U32 getVolumeInfo(U32 ctrlId, U16 persistentId, ZR8_LD_INFO** ldInfo, ZR8_LD_PROPERTIES** ldProps,
                      ZR8_LD_PARAMETERS** ldParams, ZR8_SPAN_ARRAY** spans, ZR8_ZRARRAY_PD_AU_MAP_ARRAY** pdAuMap,
                      ZR8_GENERIC_DATA** vpd);
    U32 getZrLdProperties(U32 ctrlId, DCMD_MBOX mbox, ZR8_LD_PROPERTIES** ldProps, ZR8_LD_PROPERTIES** populatedLdProps,
                          ZR8_LD_PROPERTIES** modifiableLdProps);
    U32 getZRLdProgress(U32 ctrlId, U32 persistentId, ZR8_LD_PROGRESS_ARRAY** ldProgress);
    U32 getLDSpanList(U32 ctrlId, DCMD_MBOX mbox, ZR8_CONFIG_SPAN** configSpan);
    U32 getOCEInformation(U32 ctrlId, DCMD_MBOX mbox, ZR8_OCE* oce, ZR8_REF_ARRAY** pdRefs);
    U32 getLdBBMLog(U32 ctrlId, DCMD_MBOX mbox, ZR8_LD_BBM_LOG** bbmLog);
    U32 getLdBBMLogAll(U32 ctrlId, ZR8_LD_BBM_LOG_ARRAY** bbmLogArray);

    // ---- configuration changes ----
    U32 createVirtualDisk(U32 ctrlId, ZR8_ZRARRAY_ARRAY* arrays, ZR8_ZRARRAY_PD_MAP_ARRAY* arrayPdMap,
                          ZR8_LD_INFO_ARRAY* ldInfo, ZR8_LD_PROPERTIES_ARRAY* ldProps, ZR8_LD_PARAMETERS_ARRAY* ldParams,
                          ZR8_SPAN_ARRAY* spans, ZR8_REF_ARRAY** newLdRefs, DCMD_MBOX mbox);
    U32 deleteLD(U32 ctrlId, DCMD_MBOX mbox);
    U32 clearConfiguration(U32 ctrlId, DCMD_MBOX mbox);
    U32 createHotSpare(U32 ctrlId, ZR8_SPARE* spare, ZR8_SPARE_ZRARRAY_MAP_ARRAY* spareArrayMap);
    U32 removeHotSpare(U32 ctrlId, U32 pdRef);
    // 0, or ZR8_DCMD_STAT_EXT_LOCKED_FOREIGN_CONFIG (4) when the firmware's
    // extended status says locked foreign configurations are present: both
    // lists are handed over in these two cases only. After any other result
    // (a firmware failure may itself translate to 4) both lists are null.
    U32 scanForeignConfig(U32 ctrlId, ZR8_REF_ARRAY** unlockedPds, ZR8_REF_ARRAY** lockedPds);
    U32 importForeignConfig(U32 ctrlId);
    U32 clearForeignConfig(U32 ctrlId);
    // Sends the reference list as it is (an empty one as its header alone)
    // and answers the firmware's status; a missing list sends nothing and
    // answers -1.
    U32 clearPinnedCache(U32 ctrlId, ZR8_REF_ARRAY* ldRefs);
    U32 reSizeArray(U32 ctrlId, DCMD_MBOX mbox, ZR8_ZRARRAY* zrArray);
    U32 issueReplaceMissingDrive(U32 ctrlId, DCMD_MBOX mbox);
    U32 issueStartOCE(U32 ctrlId, ZR8_OCE* oce, ZR8_REF_ARRAY* pdRefs);

    // ---- drive operations ----
    U32 issueDriveOperation(U32 ctrlId, U32 opcode, DCMD_MBOX mbox, ZR8_SECURITY_STR* psid);
    U32 suspendResumePdOps(U32 ctrlId, U32 opcode, DCMD_MBOX mbox);
    U32 setDriveState(U32 ctrlId, DCMD_MBOX mbox);
    U32 getPDAllowedOps(U32 ctrlId, DCMD_MBOX mbox, ZR8_PD_ALLOWED_OPS** allowedOps);
    U32 startDriveSecureErase(U32 ctrlId, ZR8_SECURE_ERASE_INFO* eraseInfo);
    U32 getDriveSecureEraseInfo(U32 ctrlId, U16 persistentId, ZR8_SECURE_ERASE_INFO_ARRAY** eraseInfoArray);
    U32 abortDriveSecureErase(U32 ctrlId, DCMD_MBOX mbox);

    // ---- virtual-drive operations ----
    U32 issueVirtualDiskOperation(U32 ctrlId, U32 opcode, DCMD_MBOX mbox);
    U32 getLDAllowedOps(U32 ctrlId, DCMD_MBOX mbox, ZR8_LD_ALLOWED_OPS** allowedOps);
    U32 setLDProperties(U32 ctrlId, ZR8_LD_PROPERTIES* ldProps);
    U32 clearLdBBMT(U32 ctrlId, DCMD_MBOX mbox);
    U32 startLDSecureErase(U32 ctrlId, ZR8_SECURE_ERASE_INFO* eraseInfo);
    U32 getVDSecureEraseInfo(U32 ctrlId, U16 persistentId, ZR8_SECURE_ERASE_INFO_ARRAY** eraseInfoArray);
    U32 abortLDSecureErase(U32 ctrlId, DCMD_MBOX mbox);

    // ---- controller and drive security keys ----
    U32 createCtrlLockKey(U32 ctrlId, ZR8_CTRL_LOCK_KEY* lockKey);
    U32 rekeyController(U32 ctrlId, ZR8_LOCK_KEY* currentKey, ZR8_CTRL_LOCK_KEY* newKey);
    U32 setControllerSecretKey(U32 ctrlId, DCMD_MBOX mbox, ZR8_SECURITY_STR* unlockKey);
    U32 destroyCtrlLockKey(U32 ctrlId, DCMD_MBOX mbox);
    U32 clearCtrlEscrowKey(U32 ctrlId, DCMD_MBOX mbox);
    U32 getControllerKeyID(U32 ctrlId, ZR8_SECURITY_STR** keyId);
    U32 getDriveKeyID(U32 ctrlId, DCMD_MBOX mbox, ZR8_SECURITY_STR** keyId, ZR8_REF_ARRAY** pdRefs);
    U32 setDriveLockKey(U32 ctrlId, ZR8_REF_ARRAY* pdRefs, ZR8_PD_LOCK_KEY* currentKey, ZR8_PD_LOCK_KEY* newKey,
                        ZR8_BITMAP** result, U32 resultSize);

    // ---- patrol read, consistency check, self-diagnostics ----
    U32 issuePROperation(U32 ctrlId, U32 opcode, DCMD_MBOX mbox);
    U32 getPrStatus(U32 ctrlId, ZR8_PR_STATUS** prStatus);
    U32 setPrProperties(U32 ctrlId, ZR8_PR_PROPERTIES* prProps, ZR8_BITMAP* excludedLds);
    U32 getCcProperties(U32 ctrlId, ZR8_CC_SCHEDULE_PROPERTIES** ccProps, ZR8_BITMAP** excludedLdMap,
                        ZR8_BITMAP** curPdMap, ZR8_BITMAP** lastPdMap, ZR8_CC_SCHEDULE_PROPERTIES** populatedCcProps,
                        ZR8_CC_SCHEDULE_PROPERTIES** modifiableCcProps, ZR8_CC_SCHEDULE_PROPERTIES** defaultCcProps);
    U32 setCcProperties(U32 ctrlId, ZR8_CC_SCHEDULE_PROPERTIES* ccProps, ZR8_BITMAP* excludedLds);
    U32 getCcStatus(U32 ctrlId, ZR8_CC_SCHEDULE_STATUS** ccStatus);
    U32 startAdapterDiag(U32 ctrlId, DCMD_MBOX mbox, ZR8_DIAG_INFO_ARRAY** diagResults, ZR8_GENERIC_DATA_ARRAY** diagNames);

    ZorLIBFacadeZR() {}
    ~ZorLIBFacadeZR() {}
};
