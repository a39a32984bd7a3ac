// Row labels and value texts of the controller properties, shared by the
// property show and the property set commands (vocabulary placeholders are
// expanded by the caller).
#pragma once

#include <cstdio>
#include <string>

#include "libmods/KelUtil/Types.h"

namespace ctrlproptext {

// ---- labels ----
constexpr const char* kRebuildRate = "Rebuild Rate(%)";
constexpr const char* kPatrolReadRate = "Patrol Read Rate(%)";
constexpr const char* kCCRate = "Consistency Check Rate(%)";
constexpr const char* kBGIRate = "BGI Rate(%)";
constexpr const char* kOCERate = "OCE Rate(%)";
constexpr const char* kAutoRebuild = "Auto Rebuild";
constexpr const char* kRebuildOperatingMode = "Rebuild Operating Mode Priority";
constexpr const char* kPdTempPoll = "[STR_PD_OBJ] Temperature Poll";
constexpr const char* kPdTempPollRaid = "[STR_PD_OBJ] Temperature Poll - RAID";
constexpr const char* kPdTempPollJbod = "[STR_PD_OBJ] Temperature Poll - [STR_JBOD_OBJ]";
constexpr const char* kFailOnSmartErrorRaid = "Fail On Smart Error-RAID [STR_PD_OBJ]s";
constexpr const char* kSmartPollRaid = "SmartPoll-RAID [STR_PD_OBJ]s";
constexpr const char* kEmergencySmarter = "Emergency SMARTer";
constexpr const char* kPollIntervalInternal = "SMART/Temperature Poll Interval-For Internal [STR_PD_OBJ]s only(second(s))";
constexpr const char* kPollIntervalExternal = "SMART/Temperature Poll Interval-For External [STR_PD_OBJ]s only(second(s))";
constexpr const char* kDetectionType = "Drive Detection Type";
constexpr const char* kCorrectiveAction = "Drive Corrective Action";
constexpr const char* kErrorThreshold = "Drive Error Threshold";
constexpr const char* kFailEventOptions = "Drive Failure Event Options";
constexpr const char* kReplaceDrive = "Replace Drive";
constexpr const char* kSsdSmarter = "SSD SMARTer Enabled";
constexpr const char* kHddSmarter = "HDD SMARTer Enabled";
constexpr const char* kEmergency = "Emergency";
constexpr const char* kEmergencyGhs = "Emergency GHS";
constexpr const char* kEmergencyUg = "Emergency UG";
constexpr const char* kMaintainPdFailHistory = "Maintain Drive Fail History";
constexpr const char* kPrCorrectUncfgdAreas = "Patrol Read Correct UnConfigured Areas";
constexpr const char* kSsdPatrolRead = "Support SSD Patrol Read";
constexpr const char* kAbortCCOnError = "Abort CC On Error";
constexpr const char* kDriveWCEForRebuild = "Drive WCE For Rebuild";
constexpr const char* kEccBucketSize = "Ecc Bucket Size(Entries)";
constexpr const char* kEccBucketLeakRate = "Ecc Bucket Leak Rate(minute(s))";
constexpr const char* kSpinupDriveCount = "Spinup Drive Count";
constexpr const char* kSpinupDelay = "Spinup Delay(second(s))";
constexpr const char* kCoercionMode = "Drive Coercion Mode";
constexpr const char* kSpinDownAtShutdown = "Spin Down PDs At Shutdown";
constexpr const char* kExposeEnclDevice = "Expose Enclosure Device";
constexpr const char* kSesVpdAssociation = "SES VPD Association";
constexpr const char* kBaseEnclLevel = "Base Enclosure Level";
constexpr const char* kDeviceReportingOrder = "Device Reporting Order";
constexpr const char* kFirstDeviceId = "First Reporting Device Persistent Id";
constexpr const char* kBootWithPreservedCache = "Boot With Preserved Cache";
constexpr const char* kBootMode = "Boot Mode";
constexpr const char* kCacheOffloadEncType = "Cache Offload Encryption Type";
constexpr const char* kDataLossWarning = "Data Loss Warning";
constexpr const char* kEnergyPackWarning = "Energy Pack Warning";
constexpr const char* kName = "Name";
constexpr const char* kControllerTime = "Controller Time(Local Time yyyy/mm/dd hh:mm:sec)";
constexpr const char* kSystemTime = "System Time(Local Time yyyy/mm/dd hh:mm:sec)";
constexpr const char* kAutoOcr = "Auto Online Controller Reset";
constexpr const char* kAllOcr = "All Online Controller Reset";
constexpr const char* kCaptureSodPlLogs = "Capture start of the day PL logs";
constexpr const char* kRefClk = "PCIe Reference Clock";
constexpr const char* kPerst = "PERST";
constexpr const char* kEidRetention = "EID retention time(second(s))";
constexpr const char* kPcieTransport = "PCIe Transport";

// ---- value texts, indexed by the field's value ----
constexpr const char* kBootModeTexts[] = {"COE", "SMOE"};
constexpr const char* kBaseEnclTexts[] = {"Enclosure level enumeration start with Zero",
                                          "Enclosure level enumeration start with One"};
// Indexed by the record's code of the cache-offload encryption type: 1
// none, 2 AES-XTS-256.
constexpr const char* kCacheOffloadTexts[] = {"None", "None", "256-bit"};
// The record's code of each encryption type the user names (0 none, 1
// 256-bit).
constexpr U8 kCacheOffloadCodes[] = {1, 2};
constexpr const char* kReportOrderTexts[] = {"Logical drives are reported after [STR_JBOD_OBJ] devices",
                                             "Logical drives are reported prior to [STR_JBOD_OBJ] devices."};
constexpr const char* kRebuildModeTexts[] = {"Unknown", "Rebuild", "Host I/O"};
constexpr const char* kRefClkTexts[] = {"Default (No Override)", "Enable", "Disable", "Enabled upon Backplane Failure"};
constexpr const char* kPerstTexts[] = {"Default (No Override)", "Deasserted", "Asserted",
                                       "Deasserted upon Backplane Failure."};
constexpr const char* kDetectionTexts[] = {"Disabled", "Enabled, High latency is OK", "Enabled, High latency is Not OK",
                                           "Enabled, Use NVDATA value"};
constexpr const char* kCorrectiveTexts[] = {"Only Log Events", "Take Corrective Action"};
constexpr const char* kThresholdTexts[] = {"Every 8 Hours", "Every 1 Hours", "Every 15 minutes", "Every 5 minutes"};
constexpr const char* kCoercionTexts[] = {"%d (32 MiB)", "%d (128 MiB)", "%d (1 GiB)"};

// The text of an endpoint-id retention time in seconds.
inline std::string eidRetentionText(U8 seconds)
{
    char buf[128];
    if (seconds == 0)
        std::snprintf(buf, sizeof(buf), "%d (No EID Retention across MPI soft reset)", seconds);
    else if (seconds == 255)
        std::snprintf(buf, sizeof(buf), "%d (Always retain EID across MPI soft reset)", seconds);
    else
        std::snprintf(buf, sizeof(buf), "%d (EID retention upon a MPI soft reset for %d seconds)", seconds, seconds);
    return buf;
}

} // namespace ctrlproptext
