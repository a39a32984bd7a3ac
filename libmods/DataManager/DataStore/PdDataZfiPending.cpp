// Drive operations whose firmware commands and reports are not built yet:
// each answers as a drive the command cannot reach would (-1, false, an
// empty text, 255 for a placement that is not known).
#include "libmods/DataManager/DataStore/PdDataZfi.h"

int PdDataZfi::PdInfoDetail(json::Object & PdDataDetail, char* ctrlID, bool osDriveName)
{ (void)PdDataDetail; (void)ctrlID; (void)osDriveName; return -1; }

U8 PdDataZfi::getDedicatedDGList(Controller * controller, ArrayList<U8> * dgNumListPtr)
{ (void)controller; (void)dgNumListPtr; return 255; }

int PdDataZfi::getSpecificLunInfo(ZR8_PD_AU_REF pdAURef, U16 driveState, json::Object & objLun)
{ (void)pdAURef; (void)driveState; (void)objLun; return -1; }

int PdDataZfi::getAllLunInfo(json::Array & arrLunObj)
{ (void)arrLunObj; return -1; }

int PdDataZfi::getATASmartReadValues(U8 * buffer)
{ (void)buffer; return -1; }

int PdDataZfi::getSmartDataInfo(U8 * buffer, U8 pagecode)
{ (void)buffer; (void)pagecode; return -1; }

int PdDataZfi::getnvmeSmartStateInfo(U8 * buffer)
{ (void)buffer; return -1; }

int PdDataZfi::startstopSmartSelftest(U8 selftestcode)
{ (void)selftestcode; return -1; }

int PdDataZfi::getSmartTemperature(U8 * buffer)
{ (void)buffer; return -1; }

int PdDataZfi::getSmartAccumulatePower(U8 * buffer)
{ (void)buffer; return -1; }

int PdDataZfi::getSmartStartStopCycleCounterLog(U8 * buffer)
{ (void)buffer; return -1; }

int PdDataZfi::getSmartSelfTestLogInfo(U8 * buffer, U8 ll_code)
{ (void)buffer; (void)ll_code; return -1; }

int PdDataZfi::getSmartErrorCounterLog(U8 * buffer, U8 pageCode, U8 respLen, U16 dataLength)
{ (void)buffer; (void)pageCode; (void)respLen; (void)dataLength; return -1; }

int PdDataZfi::setSmartState(U8 * buffer, U8 stateStatus)
{ (void)buffer; (void)stateStatus; return -1; }

int PdDataZfi::getSmartParamsCompliance(U8 * buffer)
{ (void)buffer; return -1; }

int PdDataZfi::getSmartFormFactor(U8 * buffer)
{ (void)buffer; return -1; }

int PdDataZfi::getSmartTransportProtocol(U8 * buffer)
{ (void)buffer; return -1; }

int PdDataZfi::getPDPowerOnHours(U64 * poh, std::string & errorMsg, bool ignore)
{ (void)poh; (void)errorMsg; (void)ignore; return -1; }

int PdDataZfi::showDriveReconfigInfo(U8 pdType, json::Array & arrReconInfo, json::Array & arrCurrFmtInfo, json::Array & arrSuppFmtInfo)
{ (void)pdType; (void)arrReconInfo; (void)arrCurrFmtInfo; (void)arrSuppFmtInfo; return -1; }

U8 PdDataZfi::getPdConfigInfo(U8* dskGrp, U8* span, U8* arm, bool* displayData)
{ (void)dskGrp; (void)span; (void)arm; (void)displayData; return 255; }
