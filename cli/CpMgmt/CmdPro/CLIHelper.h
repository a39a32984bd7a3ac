// The shared output of every command: one process-wide set of accumulators
// (description, operation name, error type, extra description, "Detailed
// Status" rows, "Response Data") and the context of the controller being
// served, turned into one document per command and controller.
#pragma once

#include <string>

#include "libmods/KelUtil/Types.h"
#include "libmods/KelUtil/json/elements.h"
#include "wire/Records.h"

class ControllerId;
class Controller;

// Pending-change states of `resetStatus`.
constexpr U8 RESET_STATUS_NONE = 0;
constexpr U8 RESET_STATUS_REBOOT = 2;
constexpr U8 RESET_STATUS_CTRL_RESET = 3;

// A device id that names no device.
constexpr U16 CLI_NO_PID = 65535;

class CLIHelper {
public:
    CLIHelper();
    virtual ~CLIHelper();

    static CLIHelper* getInstance();

    // ---- command status and controller context ----
    void setError(int code, std::string text);
    void setctrlId(ControllerId* id);
    U8 getctrlId() const { return ctrlId; }
    void setController(Controller* c) { controllerPtr_ = c; }
    Controller* getController() const { return controllerPtr_; }
    void setCtrlSasAddr(const char* sasText);
    char* getSasAddr() { return strSasAddr_; }
    char* getCtrlIDorSasAddr() { return strCtrlIDOrSasAddr_; }
    void setCtrlSafeModeStatus(U8 v) { inSafeMode = v != 0; }
    // The live safe-mode state of the current controller (false without one
    // or when it cannot be read).
    bool getSafeModeStatus();
    void setCtrlStatus(U32 s) { adapterStatus_ = s; }
    U32 getCtrlStatus() const { return adapterStatus_; }
    void setCtrlCompatibilityWarningCondition(U8 v) { compatibilityWarning = v != 0; }
    bool getCompatibilityWarningCondition() const { return compatibilityWarning; }

    // Builds and prints the document of the current command; returns status,
    // or -1 when the document could not be written to its output file.
    int handleOutput(int status, std::string opStat);
    // The status of the last answer that handleOutput failed because the
    // controller sent a record the tool could not believe (0 when none since
    // the last call); the call forgets it. The command driver fails a
    // command with it whose processor went on to return success.
    static int takeUnreadableAnswerStatus();
    // Whether a document of the command could not be written to its output
    // file since the last call (the console then said so); the call forgets
    // it. The command driver fails a command with it whose processor
    // printed its own document and went on to return success.
    static bool takeOutputFileFailure();
    // Prints a ready-made document; 0, or -1 when it could not be written.
    int buildnPrintObj(json::Object& commandStatus, json::Object& responseData);
    // Writes one document and closes the output file after it; 0, or -1 when
    // the output file could not be written.
    int write(json::Object& doc);
    int BuildJsonResponse(int status, char* text, json::Object& objectInfo, json::Object& statusObj);
    int BuildnPrntJsonResponse(int status, char* text, json::Object& objectInfo, json::Object& statusObj);

    // Empties the shared output between the reports of one collection run.
    void PrintOtcObj();

    // ---- detailed status rows ----
    void formOpStat(int status, std::string prop, std::string text, json::Object& row, std::string errType,
                    std::string eidSlt, U16 pid);
    void buildDrvCmdStatus(char* position, U16 pid, char* errMsg, std::string errType, int status);
    // A row of one object's outcome: its id under `idKey`, "Status", and
    // "ErrType" (errType, or "-"), "ErrCd", "ErrMsg" on failure, "-" in all
    // three on success.
    static void formIdStatusRow(const char* idKey, U16 id, int status, const std::string& errMsg,
                                const std::string& errType, json::Object& row);
    void crtDtldStatusForLdOp(U16 vdId, std::string operation, int status, std::string errMsg, json::Object& row,
                              std::string errType);
    void getfwerrordescription(int status, std::string& msg, std::string& errType);
    // What a failure row shows where the answer gives no text: `text`, with
    // the error type `type` (empty: the type the answer gave).
    struct FailureFallback {
        std::string text;
        std::string type;
    };
    // The failure fields every failure row ends with, after the members that
    // name its object: `statusKey` ("Status") "Failed", "ErrType" `type` as
    // given, "ErrCd" the status in hexadecimal, `msgKey` ("ErrMsg") `msg`.
    static void failureFields(json::Object& row, int status, const std::string& type, const std::string& msg,
                              const char* msgKey = "ErrMsg", const char* statusKey = "Status");
    // `type`, or "-" when it is empty.
    static std::string dashIfEmpty(const std::string& type) { return type.empty() ? std::string("-") : type; }
    // The failure row of prop for status: the text and type
    // getfwerrordescription gives (the fallback's where it gives no text and
    // a fallback is named), "EID:Slt" and "PID" when named. `text`, when
    // given, receives the row's text.
    json::Object failureRow(int status, const std::string& prop, const std::string& eidSlt = "",
                            U16 pid = CLI_NO_PID, std::string* text = nullptr,
                            const FailureFallback& fallback = FailureFallback());
    // Appends that row to arrStat; returns its text.
    std::string addFailureRow(int status, const std::string& prop, const std::string& eidSlt = "",
                              U16 pid = CLI_NO_PID);
    // Appends the failure row of prop to `target`, with `fallback` for an
    // answer without text; returns its text.
    std::string addFailureRow(json::Array& target, int status, const std::string& prop,
                              const FailureFallback& fallback = FailureFallback());
    // After a failed configuration read (status readStatus): the failure row
    // of prop, then the answer "configuration read failed" with exit status
    // `answer`. Returns what handleOutput returns.
    int configReadFailed(int readStatus, const std::string& prop, int answer);
    void getFWErrorMsg(U32 status, char* msgBuf, size_t msgBufSize, std::string& errType);

    // ---- objects the controller holds that could not be read ----
    // The kinds of object a report lists.
    enum class HeldObject { Drive, DriveGroup, VirtualDrive, Enclosure };
    // The name a failure row gives such an object: "Drive 252:1" (id the
    // enclosure, then the slot; "Drive :1" without an enclosure), "DG 0",
    // "VD 2", "Enclosure 252".
    static std::string heldObjectName(HeldObject kind, U16 id, U16 slot = 0);
    // The "Detailed Status" row of an object that could not be read:
    // "Object" (its name), "Status" "Failed", and the reason the last answer
    // gave for status ("ErrType", "ErrCd", "ErrMsg"; where the answer gave no
    // text, "Failed to get ... information." of the object's kind). Built
    // right after the failed read, while its answer is the last one kept.
    json::Object unreadObjectRow(int status, HeldObject kind, U16 id, U16 slot = 0);
    // The same failure for a drive the drive commands named, shaped as their
    // other rows: "EID:Slt" ("%d:%d" of enclosure and slot), "PID" (the
    // drive's device id), "Status" "Failed", and the reason as above.
    json::Object unreadDriveRow(int status, U16 encl, U16 slot, U16 pid);
    // The "Status", "ErrType", "ErrCd" and "ErrMsg" of both (object names
    // the object in the debug log).
    void addUnreadReason(json::Object& row, int status, HeldObject kind, const std::string& object);
    // Appends that row to the shared "Detailed Status" rows; returns status.
    int addUnreadObjectRow(int status, HeldObject kind, U16 id, U16 slot = 0);
    // A drive selection that failed because the named drives that exist
    // could not be read (status the last read's, not the -1 of names that
    // were not found, and rows holding their unread-drive rows): answers
    // true and gives the reason the last such row shows as description. Such
    // drives were found: the command fails with that read, not "No PD found".
    static bool unreadSelection(int status, const json::Array& rows, std::string* description);
    // The answer of a drive command whose selection failed so: those rows
    // as its detailed status, the read's status and reason; false (nothing
    // answered) for any other failed selection.
    bool answerUnreadSelection(int status, const json::Array& rows, int* result);
    // The row of the same form for a controller answer that could not be
    // believed: "Object" "Controller answer", and `text` (which names the
    // firmware command and the buffer) as "ErrMsg" of type "CLI".
    static json::Object unreadAnswerRow(int status, const std::string& text);
    void getReasonCodeMsg(char* buf, size_t bufSize);
    bool isValidCharArrayRange(const char* text, U32 maxBytes, U8 charType);
    static char* ltrim(char* s);
    static char* rtrim(char* s);
    static char* trim(char* s);
    // rtrim that never removes the first character (a text of blanks keeps
    // one blank).
    static char* rtrimKeepFirst(char* s);

    // ---- phy, link and lane rows ----
    // The phy number as requested (numbers of 256 and more name no phy).
    void formPhyShowOpStat(int status, U16 phy, std::string errMsg, json::Object& row, std::string errType);
    void formLinkStateOpStat(int status, U8 link, U16 phy, std::string state, std::string errMsg, json::Object& row,
                             std::string errType);
    void formPhyStateOpStat(int status, U8 phy, std::string state, std::string errMsg, json::Object& row,
                            std::string errType);
    void formPhySpeedShowOpStat(int status, U8 phy, std::string speed, std::string errMsg, json::Object& row,
                                std::string errType);
    void formPCIePhySpeedShowOpStat(int status, U8 link, std::string speed, std::string errMsg, json::Object& row,
                                    std::string errType);
    void formPhySetOpStat(int status, U8 port, U16 phy, std::string state, std::string errMsg, json::Object& row,
                          std::string errType);

    // ---- snapdump, personality, comparison, enclosure and auto-configuration ----
    void formSnapdumpInfoOpStat(const char* snapdumpTime, U32 snapDumpSizeInBytes, U8 snapDumpId,
                                U8 snapDumpTriggerType, json::Object& objStat, bool isMsAfterBoot);
    void formPersonalityInfoOpStat(int personalityId, std::string personalityName, bool isCurrent, bool isRequested,
                                   bool isMutable, bool isMutableWithForce, json::Object& objStat);
    void formSnapdumpOpStat(U8 snapDumpId, U32 errCode, std::string errMsg, json::Object& objStat,
                            std::string errType);
    void formCompareOpStat(bool isNumric, json::Object& objStat, std::string key, U32 currVal, U32 defVal,
                           std::string currValStr, std::string defValStr, bool israte);
    void enclDetailedErrStatus(U16 EncNumber, int retCode, std::string partialErrStat, json::Object& objStat,
                               std::string errType);
    void formAutoCfgStat(std::string key, std::string msg, json::Object& objStat);

    // ---- diagnostic buffers ----
    void formDiagBufferQueryObj(json::Object& objStat, U8 bufType, U8 bufStatus, U8 bufTriggerType, U16 bufSize,
                                U8 trigFormat, ZL8_HOST_DIAG_BUFFER_TRIGGER_DATA trigData);
    void formDiagEventObj(json::Object& objStat, int index, U8 flags, U8 event);
    void formDiagScsiObj(json::Object& objStat, int index, U8 flags, U8 senseKey, U8 asc, U8 ascq);
    void formDiagMpiObj(json::Object& objStat, int index, U8 flags, U32 iocLogInfo, U16 iocstatus);
    // Appends a driver-trace row to the shared status array: "CtrlID",
    // "Status", "ErrType", "ErrCd" (hexadecimal), "ErrMsg" (all "-" on
    // success; the message as given, also empty, on failure).
    void buildDriverRTTCmdStatus(int ctrlId, int statusCode, std::string errMsg, std::string errType);

    // ---- controller functions and profiles ----
    void formFuncInfoOpStat(json::Object& objStat, const ZR8_CTRL_FUNC_INFO* currInfo,
                            const ZR8_CTRL_FUNC_INFO* popInfo);
    void formFuncDetInfoOpStat(json::Object& objStat, const ZR8_CTRL_FUNC_INFO* currInfo,
                               const ZR8_CTRL_FUNC_INFO* popInfo, ZR8_CTRL_FUNC_PROPERTIES funcProp,
                               ZR8_CTRL_FUNC_PROPERTIES popFuncProp, ZR8_CTRL_FUNC_PROPERTIES modFuncProp);
    void formLDFuncMapOpStat(json::Object& objStat, U8 funcId, bool state, U16 ldid, std::string ldstate, bool mgmt);
    void formPDFuncMapOpStat(json::Object& objStat, U8 funcId, bool state, std::string drv, U16 pdid,
                             std::string pdstate, bool mgmt);
    void formVDFuncRefOpStat(json::Object& objStat, U16 ldid, std::string ldstate);
    void formPDFuncRefOpStat(json::Object& objStat, std::string drv, U16 pdid, std::string pdstate);
    void formFuncStat(U16 ctrlFuncID, int retCode, std::string key, std::string msg, json::Object& objStat,
                      std::string errType);
    void formFuncMapStat(int retCode, std::string key, std::string msg, json::Object& objStat, std::string errType,
                         std::string driveStr, U16 pid);
    void formProfInfoOpStat(U16 profId, bool isCurrent, bool isReq, bool isSelect, bool isSelectFrc, U8 dmhi,
                            U8 funcType, U8 minFunc, U8 maxFunc, U16 queue, U8 strtFuncID, json::Object& objStat);
    static const char* getEncAlgorithmName(U8 encAlgo, int* keySize);

    // Resets the shared output before a command on a controller.
    static void resetSharedOutput();
    // Puts the shared output and every flag of the run above back as a new
    // process has them, for the next command of a process that runs several.
    static void resetRunState();

    // ---- shared state ----
    std::string& errorDesc;
    std::string& OprStr;
    std::string& errTypeStr;
    std::string& cmdDescription;
    char msgStr[200];
    json::Array& arrStat;
    json::Array& arrObjObj;
    json::Object& objObj;

    static int errorCode;
    static bool errorHandled;
    static bool SplFlag;
    static bool AliLogCmd;
    static U8 resetStatus;
    static U8 ctrlId;
    static bool NoCtrlCase;
    static char strSasAddr_[20];
    static char strCtrlIDOrSasAddr_[30];
    static Controller* controllerPtr_;
    static U32 adapterStatus_;
    static bool inSafeMode;
    static bool compatibilityWarning;
};

// Comparators for ascending sorts of ArrayList<U16> and ArrayList<U8>.
int sortU16ListFunc(const void* a, const void* b);
int sortU8ListFunc(const void* a, const void* b);

// The catalogue text of a message id (empty when it has none).
std::string cliMessageText(int id);
// A text with the vocabulary placeholders replaced, of any length.
std::string expandVocabulary(const std::string& text);
