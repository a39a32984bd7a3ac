// DriveDataManager: the per-controller drive and enclosure data manager;
// one instance per controller.
//
// Every operation returns an int status: 0, a library or firmware status of
// the controller-access adapter passed through unchanged, or -1 for a
// failure the manager finds itself. The class is declared in blocks, one per
// family of members, each defined in its own source file.
#pragma once

#include <string>

#include "cli/CpMgmt/CmdPro/CLIHelper.h"
#include "libmods/DataManager/SesPages.h"
#include "libmods/KelUtil/ArList.h"
#include "libmods/KelUtil/Types.h"
#include "libmods/KelUtil/json/elements.h"
#include "wire/Records.h"

class Controller;
class PhysicalDevice;

class DriveDataManager : public CLIHelper {
public:
    ~DriveDataManager() override;
    DriveDataManager(const DriveDataManager&) = delete;
    DriveDataManager& operator=(const DriveDataManager&) = delete;

    // The manager of `ctrl` (not null), created on first use; null for a
    // 65th controller or a null controller.
    static DriveDataManager* getInstance(Controller* ctrl);
    // Destroys every instance (end of a run; tests).
    static void releaseInstances();

    Controller* getController() const { return controllerPtr_; }
    // The library controller id of the manager's controller (0 without an
    // identity).
    int getQuellonCtrlId() const;
    // The controller's OEM code (0 without an identity).
    U8 getCtrlOEM() const;

    // ---- SES enclosure status pages (DriveDataManagerSes.cpp) ----

    // One RECEIVE DIAGNOSTIC RESULTS of page `pageCode` from the SES device
    // `enclDevId`; on 0 copies buffLen bytes into pBuffer. The pass-through
    // status otherwise.
    int getEnclosurePages(U16 enclDevId, U8 pageCode, U16 buffLen, void* pBuffer);
    // Reads and holds the Configuration page; the record is zero on failure.
    int issueEnclConfig(U16 enclDeviceId, _ENCL_CONFIG_T* pEnclConfig);
    // Byte offset in the Enclosure Status page of individual element
    // `elemNum` of `elemType` in the primary subenclosure; 0 when it is not
    // found (not a Configuration page, no such type, past the held page or
    // past 16 bits).
    static U16 SESEnclGetElemOffset(const _ENCL_CONFIG_T* pEnclConfig, U8 elemType, U8 elemNum);
    // Reads both pages of the SES device enclPID, fills the summary and
    // writes the element tables into objEnclStatus; the pass-through status
    // of a failed read (summary and output untouched).
    int getEnclStatus(U16 enclPID, _ENCL_STATUS_EX_T* pEnclStatus, json::Object& objEnclStatus);
    // Fills the summary's entries from the status page in pBuffer
    // (bufferLength bytes); an element whose offset is missing or lies past
    // the buffer keeps a zero entry. Always 0.
    int fillEnclStatus(const _ENCL_CONFIG_T* pEnclConfig, _ENCL_STATUS_EX_T* pEnclStatus, const void* pBuffer,
                       U32 bufferLength);

    // ---- enclosure element status output (DriveDataManagerSesOutput.cpp) ----

    // Adds one table per element type present, in the fixed order. 0.
    int populateEnclStatus(const _ENCL_STATUS_EX_T* enclStatus, json::Object& objEnclStatus);
    // Sets "Status" of the row to the text of the element status code.
    static void populateEnclElementStatus(int status, json::Object& objEnclStatus);

    // ---- drive and enclosure firmware download (DriveDataManagerDownload.cpp) ----

    // The file's length; -1 when it cannot be opened or measured.
    int getFileLength(const char* fileName, U64* length);
    // Removes trailing white space in place; white space only leaves " ".
    static void trimEndSpaces(char* text);
    // One download control command (type 0 prepare, 1 complete) for a drive
    // or, with 0xFFFFFFFF, every drive of refs (may be null).
    int issueDriveFWDownloadCommand(U8 downloadType, U32 drivePid, int timeout, ZR8_REF_ARRAY* refs);
    int issue_Mode5_PDFWDownload(const char* fileName, U16 devicePid, U8 interfaceType, std::string& errMsg,
                                 U8 bufferId);
    int issue_Mode7_PDFWDownload(const char* fileName, U16 devicePid, U8 interfaceType, std::string& errMsg,
                                 U32 deviceRef, U16 timeout, bool doPrepare, U8 bufferId, U32 chunkSize);
    int issue_ModeE_PDFWDownload(const char* fileName, U16 drivePid, std::string& errMsg, U8 bufferId,
                                 U32 chunkSize);
    int issue_ModeF_PDFWDownload(U16 drivePid, U8 bufferId);
    int issue_Mode5_Parallel_Download(bool doPrepare, const char* fileName, ZR8_REF_ARRAY* pdRef, std::string& errMsg,
                                      ZR8_PD_IO_STATUS_ARRAY** stat);
    // Chunks to every drive of *pdRef; *pdRef is replaced by the drives
    // still succeeding (the caller frees the final array with delete[] on
    // its bytes) and failures are copied into *pdStat.
    int issue_Mode_7_E_Parallel_Download(const char* fileName, U8 mode, bool doPrepare, ZR8_REF_ARRAY** pdRef,
                                         std::string& errMsg, ZR8_PD_IO_STATUS_ARRAY** pdStat, U32 chunkSize);
    // Keeps in *pdRef the drives whose record of *mirrorStat succeeded and
    // copies the failures into *pdStatBkp; does nothing unless the status
    // array is valid (header status 7).
    void repopulatePdRefAndStat(ZR8_REF_ARRAY** pdRef, ZR8_PD_IO_STATUS_ARRAY** pdStatBkp,
                                ZR8_PD_IO_STATUS_ARRAY** mirrorStat);
    int issue_ModeF_Parallel_Download(bool doPrepare, ZR8_REF_ARRAY* pdRef, ZR8_PD_IO_STATUS_ARRAY** stat);

    // ---- drive and enclosure service operations (DriveDataManagerService.cpp) ----

    // The bitmap of drives in the Unusable state (query 17, value 6), which
    // the caller frees with ZorLIBFacade::releaseAnswer.
    int getUnusableDriveList(ZR8_BITMAP** bitMap);
    // One row of the expander phy error-counter table.
    static void ShwPhyErrorCount(U16 enclId, int phyCnt, U32 invalidDwordCount, U32 runningDisparityErrorCount,
                                 U32 lossDwordSyncCount, U32 phyResetProblemCount, json::Object& objPhyErCnt);
    // The legend printed under the enclosure table.
    std::string getEnclLegends() const;
    // The drive legend in the wording of the controller's OEM code.
    std::string getLegends() const;
    // isExposed becomes true when the firmware lists the drive of that
    // persistent id as exposed to the host (query 18, read once per manager);
    // a failed query returns its status with isExposed false.
    int isPDExposedToHost(U16 persistentId, bool& isExposed);
    int getPDExposedToHostList();
    // dest[i] = src[len - 1 - i].
    static void swapBytes(const void* src, void* dest, U32 len);
    // Element counts of the enclosure's SES Configuration page; slotCount is
    // added to, the others take the last header of their type.
    int getFaultyEnclosureStatus(U16 enclPID, U16& slotCount, U16& psCnt, U16& fanCnt, U16& tsCnt, U16& almCnt,
                                 U16& simCnt);
    // Starts drive performance monitoring on the drives of pdList.
    int startDPM(ArrayList<PhysicalDevice*>* pdList, int delay, int maxconcupd);
    // Sets the SES device's clock to the host's time (SET TIMESTAMP).
    int setEnclosureTime(U16 deviceId);

    // The host clock of setEnclosureTime, seconds since the epoch (tests
    // give a fixed one; null restores the system clock).
    typedef long long (*HostClock)();
    static void setHostClock(HostClock clock);

private:
    explicit DriveDataManager(Controller* ctrl) : CLIHelper(), controllerPtr_(ctrl) {}

    Controller* controllerPtr_;
    ArrayList<U16>* pdExposedToHostDevices = nullptr;
};
