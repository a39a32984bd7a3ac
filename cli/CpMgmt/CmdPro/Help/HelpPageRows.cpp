// The authored parts of the help description pages, one row per usage line
// (by its position): the page title, the description and, where the command
// has them, its option and note lines. The syntax lines and the convention
// block of a page are made from its usage line when the database is built.
#include "cli/CpMgmt/CmdPro/Help/HelpTables.h"

namespace help_db {

namespace {

// Holds the hand-written text of the help pages in one constant table and hands it out through a
// single accessor. A row joins a usage line's position with a title, a description and an optional
// block of option and note lines. The table has internal linkage, so other code reaches it only
// through pageRows, which gives the first row and the row count together. Nothing is computed or
// expanded here: bracketed names such as [STR_DRV_JBOD] stay in the strings exactly as written,
// and a reader of the rows receives them in that form.
const HelpPageRow kRows[] = {
    // ---- system ----
    {2, "show", "Displays the system summary: the tool, the operating system and each controller found.", nullptr},
    {3, "show all", "Displays the system summary with the details of each controller found.", nullptr},
    {4, "show controller count", "Displays the number of controllers found in the system.", nullptr},
    {5, "show file", "Lists the component images of a controller firmware package file: each component's name, version and "
        "security version number, and the package version when the package carries a manifest. No controller is "
        "touched.",
     "OPTIONS:\n     file - path of the firmware package file\n"},
    {6, "verify file", "Verifies the integrity of a firmware package file, with the key file when one is given.",
     "OPTIONS:\n     file - path of the firmware package file\n     key - path of the key file used to verify the package\n"
     "Notes:\n     This command is answered \"Un-supported command\".\n"},
    {7, "get rttdump", "Collects the run-time trace dump of the system.",
     "Notes:\n     This command is answered \"Un-supported command\"; the snapdump commands of a controller\n"
     "     collect its dumps.\n"},

    // ---- controller ----
    {8, "show controller summary", "Displays the basic information of the controller and its configuration.", nullptr},
    {9, "show controller all", "Displays all the information of the controller: its basics, versions, capabilities, defaults, "
        "properties and topology.",
     "OPTIONS:\n     noforeign - leaves out the foreign configuration information\n"},
    {10, "compare factory defaults", "Compares the current controller properties with their factory defaults and lists "
         "the properties that differ.", nullptr},
    {11, "show rebuild rate", "Displays the rebuild rate of the controller.", nullptr},
    {12, "set rebuild rate", "Sets the rebuild rate of the controller.",
     "OPTIONS:\n     rebuildrate - the rate as a percentage of controller resources, 1 to 100\n"},
    {13, "show patrol read rate", "Displays the patrol read rate of the controller.", nullptr},
    {14, "set patrol read rate", "Sets the patrol read rate of the controller.",
     "OPTIONS:\n     prrate - the rate as a percentage of controller resources, 1 to 100\n"},
    {15, "show consistency check rate", "Displays the consistency check rate of the controller.", nullptr},
    {16, "set consistency check rate", "Sets the consistency check rate of the controller.",
     "OPTIONS:\n     ccrate - the rate as a percentage of controller resources, 1 to 100\n"},
    {17, "show background initialization rate", "Displays the background initialization rate of the controller.", nullptr},
    {18, "set background initialization rate", "Sets the background initialization rate of the controller.",
     "OPTIONS:\n     bgirate - the rate as a percentage of controller resources, 1 to 100\n"},
    {19, "show online capacity expansion rate", "Displays the online capacity expansion rate of the controller.", nullptr},
    {20, "set online capacity expansion rate", "Sets the online capacity expansion rate of the controller.",
     "OPTIONS:\n     ocerate - the rate as a percentage of controller resources, 1 to 100\n"},
    {21, "show expose enclosure devices", "Displays whether the enclosure devices are exposed to the host.", nullptr},
    {22, "set expose enclosure devices", "Turns the exposure of enclosure devices to the host on or off.", nullptr},
    {23, "show SSD patrol read support", "Displays whether patrol read runs on SSDs.", nullptr},
    {24, "set SSD patrol read support", "Turns patrol read on SSDs on or off.", nullptr},
    {25, "show emergency spare", "Displays the emergency spare setting of the controller.", nullptr},
    {26, "set emergency spare", "Turns the emergency spare on or off for global hot spares or unconfigured good drives.",
     "OPTIONS:\n     ghs - global hot spares are used as emergency spares\n"
     "     ug - unconfigured good drives are used as emergency spares\n"},
    {27, "show emergency spare for SMART errors", "Displays whether emergency spares replace drives with SMART errors.",
     nullptr},
    {28, "set emergency spare for SMART errors", "Turns the use of emergency spares for drives with SMART errors on or off.",
     nullptr},
    {29, "show spin-up drive count", "Displays the number of drives the controller spins up at a time.", nullptr},
    {30, "set spin-up drive count", "Sets the number of drives the controller spins up at a time.",
     "OPTIONS:\n     spinupdrivecount - the number of drives, from 0 to the most drives the controller supports\n"},
    {31, "show spin-up delay", "Displays the delay in seconds between the spin-up of drive groups.", nullptr},
    {32, "set spin-up delay", "Sets the delay in seconds between the spin-up of drive groups.",
     "OPTIONS:\n     spinupdelay - the delay in seconds, 0 to 255\n"},
    {33, "show coercion mode", "Displays the drive capacity coercion mode of the controller.", nullptr},
    {34, "set coercion mode", "Sets the drive capacity coercion mode of the controller.",
     "OPTIONS:\n     coercionmode - 0: 32 MiB, 1: 128 MiB, 2: 1 GiB\n"},
    {35, "show SMART poll interval", "Displays the interval in seconds at which drives are polled for SMART errors.", nullptr},
    {36, "set SMART poll interval", "Sets the interval in seconds at which internal or external drives are polled for "
         "SMART errors.",
     "OPTIONS:\n     smartpollinterval - the interval in seconds\n     pdtype - Internal or External drives\n"},
    {37, "show ECC bucket size", "Displays the size of the ECC single-bit error bucket.", nullptr},
    {38, "set ECC bucket size", "Sets the size of the ECC single-bit error bucket.",
     "OPTIONS:\n     eccbucketsize - the number of entries, 0 to 255\n"},
    {39, "show ECC bucket leak rate", "Displays the leak rate of the ECC single-bit error bucket in minutes.", nullptr},
    {40, "set ECC bucket leak rate", "Sets the leak rate of the ECC single-bit error bucket in minutes.",
     "OPTIONS:\n     eccbucketleakrate - the leak rate in minutes, 0 to 65535\n"},
    {41, "set fail on SMART error", "Turns the failing of drives on a SMART error on or off for RAID or [STR_DRV_JBOD] drives.",
     "OPTIONS:\n     pdtype - the drives the setting applies to\n"},
    {42, "show fail on SMART error", "Displays whether RAID and [STR_DRV_JBOD] drives are failed on a SMART error.", nullptr},
    {43, "show online controller reset", "Displays the online controller reset setting.", nullptr},
    {44, "set online controller reset", "Turns the online controller reset on or off.",
     "OPTIONS:\n     type - all: every online reset, auto: the automatic online reset only\n"},
    {45, "show SES VPD association", "Displays the SES VPD association type used in a multipath configuration.", nullptr},
    {46, "set SES VPD association", "Sets the SES VPD association type used in a multipath configuration.",
     "OPTIONS:\n     lun - association by logical unit\n     targetport - association by target port\n"},
    {47, "show boot with preserved cache", "Displays whether the controller boots while it holds preserved cache.", nullptr},
    {48, "set boot with preserved cache", "Turns the boot with preserved cache on or off.", nullptr},
    {49, "show replace drive", "Displays the copyback (replace drive) settings of the controller.", nullptr},
    {50, "set replace drive", "Turns copyback (replace drive) on or off for the controller or for drives with SMART errors.",
     "OPTIONS:\n     type - ctrl: the controller, smartssd: SSDs with SMART errors, smarthdd: HDDs with SMART errors, "
     "all: each of them\n"},
    {51, "show auto rebuild", "Displays whether a rebuild starts by itself when a drive is replaced.", nullptr},
    {52, "set auto rebuild", "Turns the automatic rebuild on or off.", nullptr},
    {53, "show abort consistency check on error", "Displays whether a consistency check stops at its first error.", nullptr},
    {54, "set abort consistency check on error", "Turns the stop of a consistency check at its first error on or off.",
     nullptr},
    {55, "show patrol read correction of unconfigured areas",
     "Displays whether patrol read corrects media errors in unconfigured areas.", nullptr},
    {56, "set patrol read correction of unconfigured areas",
     "Turns the correction of media errors in unconfigured areas by patrol read on or off.", nullptr},
    {57, "show energy pack warning", "Displays whether a warning is given when the energy pack is missing at boot.", nullptr},
    {58, "set energy pack warning", "Turns the warning for a missing energy pack at boot on or off.", nullptr},
    {59, "show data loss warning", "Displays whether a warning is given at boot when cached data may be lost.", nullptr},
    {60, "set data loss warning", "Turns the data loss warning at boot on or off.", nullptr},
    {61, "show maintain drive fail history", "Displays whether the controller keeps the fail history of drives.", nullptr},
    {62, "set maintain drive fail history", "Turns the fail history of drives on or off.", nullptr},
    // 63: authored in full with its placeholders.
    {64, "Set factory repurpose on controller", "Restores the controller to its factory state: its configuration, "
         "properties and security are erased.", nullptr},
    {65, "show boot mode", "Displays the mode in which the controller boots when it finds an error.", nullptr},
    {66, "set boot mode", "Sets the mode in which the controller boots when it finds an error.",
     "OPTIONS:\n     COE - continue on error: no user interaction; the firmware may halt on hardware faults\n     SMOE - safe mode on error: on critical messages the controller boots to safe mode\n"},
    {67, "show maintain JBOD fail history", "Displays whether the controller keeps the fail history of JBOD drives.",
     nullptr},
    {68, "set maintain JBOD fail history", "Turns the fail history of JBOD drives on or off.", nullptr},
    {69, "show JBOD SES management", "Displays whether the controller manages the SES indicators of JBOD drives.", nullptr},
    {70, "set JBOD SES management", "Turns the management of SES indicators of JBOD drives on or off.", nullptr},
    {71, "show base enclosure level", "Displays the level from which the enclosure numbers are counted.", nullptr},
    {72, "set base enclosure level", "Sets the level from which the enclosure numbers are counted.",
     "OPTIONS:\n     BaseEnclLevel - 0: enclosures are numbered from zero, 1: from one\n"},
    {73, "show cache offload encryption type", "Displays the encryption type of the cache offload.", nullptr},
    {74, "set cache offload encryption type", "Sets the encryption type of the cache offload.",
     "OPTIONS:\n     CacheOffloadEncType - 0: none, 1: 256-bit\n"},
    {75, "show controller name", "Displays the name of the controller.", nullptr},
    {76, "set controller name", "Sets the name of the controller.",
     "OPTIONS:\n     name - the new name of the controller\n"},
    {77, "show drive write cache for rebuild", "Displays whether the drive write cache is enabled during a rebuild.",
     nullptr},
    {78, "set drive write cache for rebuild", "Turns the drive write cache during a rebuild on or off.", nullptr},
    {79, "show drive temperature polling", "Displays whether the controller polls the temperature of drives.", nullptr},
    {80, "set drive temperature polling", "Turns the temperature polling of drives on or off.", nullptr},
    {81, "set drive temperature polling by drive type",
     "Turns the temperature polling on or off for RAID or [STR_DRV_JBOD] drives.",
     "OPTIONS:\n     state - on or off\n     pdtype - the drives the setting applies to\n"},
    {82, "show firmware JBOD security", "Displays whether the firmware manages security on JBOD drives.", nullptr},
    {83, "set firmware JBOD security", "Turns the firmware security management of JBOD drives on or off.", nullptr},
    {84, "show unconfigured good drive security", "Displays whether security can be enabled on unconfigured good drives.",
     nullptr},
    {85, "show host JBOD security", "Displays whether the host manages security on JBOD drives.", nullptr},
    {86, "set host JBOD security", "Turns the host security management of JBOD drives on or off.", nullptr},
    {87, "show SMART polling", "Displays whether the controller polls RAID and [STR_DRV_JBOD] drives for SMART errors.",
     nullptr},
    {88, "set SMART polling", "Turns the SMART polling on or off for RAID or [STR_DRV_JBOD] drives.",
     "OPTIONS:\n     pdtype - the drives the setting applies to\n"},
    {89, "show snapdump", "Displays the snapdump properties of the controller and the snapdumps it holds.", nullptr},
    {90, "set snapdump fault code", "Sets the enhanced debug parameters: the fault code for which the controller collects fault specific debug data, and its debug settings.",
     "OPTIONS:\n     faultcode - the fault code as a hexadecimal value\n"
     "     debugfile - the file that holds the debug settings\n"},
    {91, "get snapdump", "Writes all the snapdumps the controller holds, or the one with the given id, into zip files in the working directory.",
     "OPTIONS:\n     all - every snapdump\n     id - the id of one snapdump\n"
     "     norttdump - leaves out the run-time trace dump\n"},
    {92, "get on-demand snapdump with debug file",
     "Takes an on-demand snapdump with the debug settings of a file and writes it into a zip file in the working directory.",
     "OPTIONS:\n     debugfile - the file that holds the debug settings\n"
     "     norttdump - leaves out the run-time trace dump\n"},
    {93, "get on-demand snapdump", "Takes an on-demand snapdump of the controller and writes it into a zip file in the working directory.",
     "OPTIONS:\n[STR_ONDEMAND_OPTS_DET]     force - takes the snapdump even when the controller has one pending\n"
     "     norttdump - leaves out the run-time trace dump\n"},
    {94, "delete snapdump", "Deletes the snapdumps the controller holds.",
     "OPTIONS:\n     force - deletes without asking for confirmation\n"},
    {95, "delete enhanced snapdump", "Clears the enhanced debug (fault code) parameters of the controller.", nullptr},
    {96, "show drive fail event options", "Displays the detection type, corrective action and error threshold used for "
         "degraded media.", nullptr},
    {97, "show drive spin-down at shutdown", "Displays whether configured drives are spun down at shutdown, per drive type.",
     nullptr},
    {99, "set drive fail event options", "Sets how the controller handles degraded media.",
     "OPTIONS:\n     detectionType - 0 disabled, 1 enabled with high latency accepted, 2 enabled with high\n"
     "       latency not accepted, 3 enabled with the NVDATA value\n"
     "     correctiveaction - 0 only log events, 1 take corrective action\n"
     "     errorThreshold - 0 every 8 hours, 1 every hour, 2 every 15 minutes, 3 every 5 minutes\n"},
    {100, "set drive spin-down at shutdown",
     "Turns the spin-down at shutdown on or off for directly attached or expander attached SAS and SATA drives.",
     "OPTIONS:\n     type - direct or expander attached drives\n"
     "     sashdd, sasssd, satahdd, satassd - the drive type and its setting\n"},
    {101, "set NVMe drive spin-down at shutdown",
     "Turns the spin-down at shutdown on or off for directly attached or switch attached NVMe drives.",
     "OPTIONS:\n     type - direct or switch attached drives\n     nvmessd - the setting of NVMe SSDs\n"},
    {102, "set EID retention time", "Sets the EID retention time in seconds for the i2c or the PCIe transport.",
     "OPTIONS:\n     eidretentiontime - the time in seconds, 0 to 255\n     transport - i2c or pcie\n"},
    {103, "show personality", "Displays the personalities of the controller, the current one and the requested one.",
     nullptr},
    {104, "set personality", "Changes the personality of the controller.",
     "OPTIONS:\n     id - the id of the personality\n     force - changes it even when the change is not safe\n"
     "Notes:\n     The new personality takes effect after a reboot.\n"},
    {105, "show autoconfig", "Displays the automatic configuration of the controller.", nullptr},
    {106, "set autoconfig factory", "Restores the automatic configuration of the controller to its factory defaults.",
     nullptr},
    // 107: authored in full with its placeholders.
    {108, "Set autoconfig ", "Sets secondary autoconfiguration of the controller.",
     "      UGood     - Autoconfig for single PD as UGood\n"
     "[STR_ACFG_JBOD_DET][STR_ACFG_SECJBOD_DET][STR_ACFG_R0_DET][STR_ACFG_SECR0_DET][STR_ACFG_R0WB_DET]"
     "[STR_ACFG_SECR0WB_DET]"},
    {109, "Set autoconfig immediate", "Configures the given drives at once in the given mode.",
     "[STR_ACFG_JBOD_DET][STR_ACFG_SECJBOD_DET][STR_ACFG_R0_DET][STR_ACFG_SECR0_DET][STR_ACFG_R0WB_DET]"
     "[STR_ACFG_SECR0WB_DET]OPTIONS:\n     drives - all drives or the given drives\n"},
    {110, "show power save", "Displays the power save settings of unconfigured drives and hot spares.", nullptr},
    {111, "set power save", "Sets the power save of unconfigured good drives, hot spares or both.",
     "OPTIONS:\n     type - UG: unconfigured good drives, HS: hot spares, all: both\n"
     "     properties - the power save properties\n"},
    {112, "show controller time", "Displays the date and time of the controller.", nullptr},
    {113, "set controller time", "Sets the date and time of the controller to the system time.", nullptr},
    {114, "show consistency check schedule", "Displays the consistency check schedule of the controller.", nullptr},
    {115, "set consistency check schedule",
     "Turns the scheduled consistency check off or on, or changes its start time, frequency, number of virtual drives "
     "and excluded virtual drives.",
     "OPTIONS:\n     starttime - the start time as yyyy/mm/dd hh\n"
     "     execfrequency - the interval in hours, days or weeks\n"
     "     maxvd - the number of virtual drives checked at once\n"
     "     excludevd - the virtual drives left out, or none\n"},
    {116, "turn on consistency check schedule", "Turns the scheduled consistency check on.", nullptr},
    {117, "set consistency check schedule factory", "Restores the consistency check schedule to its factory defaults.",
     nullptr},
    {118, "show patrol read schedule", "Displays the patrol read schedule and state of the controller.", nullptr},
    {119, "set patrol read schedule",
     "Turns the scheduled patrol read off or on, or changes its start time, frequency, concurrency, SSD inclusion and "
     "excluded virtual drives.",
     "OPTIONS:\n     starttime - the start time as yyyy/mm/dd hh\n"
     "     execfrequency - the interval in hours, days or weeks\n"
     "     maxconcurrentpd - the number of drives read at once\n"
     "     includessds - whether SSDs are read\n"
     "     excludevd - the virtual drives left out, or none\n"},
    {120, "turn on patrol read schedule", "Turns the scheduled patrol read on.", nullptr},
    {121, "set patrol read schedule factory", "Restores the patrol read schedule to its factory defaults.", nullptr},
    {122, "show device reporting order", "Displays the order in which devices are reported to the host.", nullptr},
    {123, "show controller VPD", "Displays the vital product data of the controller.", nullptr},
    {124, "set device reporting order", "Sets the order in which devices are reported to the host.",
     "OPTIONS:\n     deviceReportingOrder - 0: virtual drives are reported after the drives, 1: before them\n"},
    {125, "show first device id", "Displays the first persistent id given to devices.", nullptr},
    {126, "set first device id", "Sets the first persistent id given to devices.",
     "OPTIONS:\n     firstDeviceId - the persistent id, 0 to 65535\n"},
    {127, "set security key", "Creates the controller security key from the given key or from a file.",
     "OPTIONS:\n     securitykey - the security key\n     passphrase - the pass phrase\n     keyid - the key id\n"
     "     file - a file that holds the options\n"},
    {128, "rekey security key", "Replaces the controller security key, given the old key.",
     "OPTIONS:\n     oldsecuritykey - the current security key\n     securitykey - the new security key\n"
     "     passphrase - the pass phrase\n     keyid - the key id\n     file - a file that holds the options\n"},
    {129, "rekey from external to local key management",
     "Moves the controller from external to local key management with a new security key.",
     "OPTIONS:\n     securitykey - the new security key\n     passphrase - the pass phrase\n     keyid - the key id\n"
     "     file - a file that holds the options\n"},
    {130, "rekey from local to external key management",
     "Moves the controller from local to external key management, given the old key.",
     "OPTIONS:\n     oldsecuritykey - the current security key\n     file - a file that holds the option\n"},
    {131, "use external key management", "Turns on external key management for the controller.", nullptr},
    {132, "rekey with external key management", "Rekeys the controller through external key management.", nullptr},
    {133, "set pass phrase", "Sets the pass phrase of the controller security.",
     "OPTIONS:\n     passphrase - the pass phrase\n     file - a file that holds the option\n"},
    {134, "show security key id", "Displays the key id of the controller security key.", nullptr},
    {135, "delete security key", "Deletes the controller security key.", nullptr},
    {136, "delete escrow key", "Deletes the escrow key of the controller.", nullptr},
    {137, "start NV cache erase", "Erases the non-volatile cache of the controller.", nullptr},
    {138, "set NV cache rekey", "Replaces the key of the non-volatile cache.", nullptr},
    {139, "start self diagnostics", "Runs the self diagnostic tests of the controller and shows their results.",
     "OPTIONS:\n     duration - the time of the test in seconds\n"},
    {140, "start patrol read", "Starts a patrol read on the controller.", nullptr},
    {141, "start drive performance monitoring", "Starts drive performance monitoring on the given drives.",
     "OPTIONS:\n     delay - Delay in seconds before the start.\n"
     "     maxconcurrentpd - Number of PDs to run concurrently (0 for max).\n     drives - the drives monitored\n"},
    {142, "stop patrol read", "Stops the patrol read in progress.", nullptr},
    {143, "stop drive performance monitoring", "Stops drive performance monitoring.", nullptr},
    {144, "suspend patrol read", "Suspends the patrol read in progress.", nullptr},
    {145, "resume patrol read", "Resumes a suspended patrol read.", nullptr},
    {146, "reset controller", "Restarts the controller when online controller reset is allowed.", nullptr},
    {147, "delete events", "Deletes the event log of the controller.", nullptr},
    {148, "acknowledge events", "Acknowledges a blocking boot event by its sequence number.",
     "OPTIONS:\n     seqnum - the sequence number\n"},
    {149, "show events", "Displays the events of the controller, of a type and at or above a level, on the screen or in a "
          "file.",
     "OPTIONS:\n     type - the kind of events shown\n     filter - the lowest level shown\n"
     "     file - the file the events are written to\n"},
    {150, "show event sequence information", "Displays the sequence numbers of the event log.", nullptr},
    {151, "download controller firmware", "Flashes a controller firmware package file onto the controller.",
     "OPTIONS:\n     file - the firmware package file\n     activationtype - online or offline activation\n"
     "     noverchk - flashes without checking the version\n"},
    {152, "get component image", "Writes a firmware component image of the controller to a file.",
     "OPTIONS:\n     type - the component type\n     location - the location of the component\n"
     "     file - the file written\n"},
    {153, "get activation status", "Displays the status of the firmware activation.", nullptr},
    {154, "delete offline activation", "Cancels a pending offline activation of the firmware.", nullptr},
    {155, "show PCI information", "Displays the PCI information of the controller.", nullptr},
    {156, "show preserved cache", "Displays the virtual drives whose cache is preserved.", nullptr},
    {157, "show SPDM security", "Displays the platform security information of the controller.", nullptr},
    {158, "show SPDM slot", "Displays the status of one certificate slot.",
     "OPTIONS:\n     slotgroup - the slot group\n     slot - the slot\n"},
    {159, "export SPDM certificate signing request",
     "Writes a certificate signing request for a slot, made with the subject of a file, to a file.",
     "OPTIONS:\n     slotgroup - the slot group\n     slot - the slot\n     subject - the file that holds the subject\n"
     "     file - the file written\n"},
    {160, "import SPDM certificate chain", "Stores the certificate chain of a file in a slot.",
     "OPTIONS:\n     slotgroup - the slot group\n     slot - the slot\n     file - the file read\n"},
    {161, "invalidate SPDM slot", "Empties a certificate slot.",
     "OPTIONS:\n     slotgroup - the slot group\n     slot - the slot\n     force - empties it without confirmation\n"},
    {162, "get SPDM certificate chain", "Writes the certificate chain of a slot to a file.",
     "OPTIONS:\n     slotgroup - the slot group\n     slot - the slot\n     file - the file written\n"},
    {163, "add VD", "Creates virtual drives of the given RAID level on the given drives.",
     "OPTIONS:\n     Size - the sizes of the virtual drives, remaining or all. [STR_SIZE_UNIT]"
     "     name - the names of the virtual drives\n     drives - the drives of the virtual drives\n"
     "     PDperArray - the number of drives per span\n"
     "[STR_SED_DET][STR_PDCACHE_DET]     ps - the power save policy\n"
     "[STR_WRCACHE_DET][STR_RDCACHE_DET][STR_UNMAP_DET][STR_WSUNMAP_DET]"
     "     Strip - the strip size in KB\n     AfterVd - creates the virtual drive after the given one\n"
     "     hotspare - dedicated hot spares of the virtual drive\n"
     "[STR_CBSIZE_DET]     init - 0 no, 1 fast, 2 full initialization\n"
     "     NoAutoBGI - no background initialization\n[STR_REUSEPERSITENTID_DET]"},
    {164, "add VD each", "Creates one RAID 0 virtual drive on each of the given drives.",
     "OPTIONS:\n     name - the names of the virtual drives\n     drives - the drives\n"
     "[STR_SED_DET][STR_PDCACHE_DET]     ps - the power save policy\n"
     "[STR_WRCACHE_DET][STR_RDCACHE_DET][STR_UNMAP_DET][STR_WSUNMAP_DET]"
     "     Strip - the strip size in KB\n"
     "[STR_CBSIZE_DET]     init - 0 no, 1 fast, 2 full initialization\n"
     "     NoAutoBGI - no background initialization\n[STR_REUSEPERSITENTID_DET]"},
    {165, "delete configuration", "Deletes every virtual drive and hot spare of the controller.",
     "OPTIONS:\n     force - deletes also virtual drives in use by the host\n"},
    {166, "show free space", "Displays the free space of each drive group.", nullptr},
    {167, "Show Unusable Drive Details", "Displays the drives the controller cannot use and why.", nullptr},
    {168, "Spinup the requested drives", "This command spins up the requested drive.",
     "OPTIONS:\n     drives - the drives\n"},
    {169, "show secure boot information", "Displays the secure boot information of the controller.", nullptr},
    {170, "register diagnostic buffer", "Registers a host diagnostic buffer of the given type.",
     "OPTIONS:\n     type - trace or fw\n"},
    {171, "query diagnostic buffers", "Displays the host diagnostic buffers and their state.", nullptr},
    {172, "get diagnostic buffer", "Writes part of a host diagnostic buffer to a file.",
     "OPTIONS:\n     type - trace or fw\n     offset - the start offset as a hexadecimal value\n"
     "     size - the number of bytes\n     file - the file written\n"},
    {173, "manage diagnostic buffer", "Releases, pauses or resumes a host diagnostic buffer.",
     "OPTIONS:\n     type - trace or fw\n     action - release, pause or resume\n"},
    {174, "refresh diagnostic triggers", "Reloads the diagnostic triggers from the given region.",
     "OPTIONS:\n     region - Current, Default or NVSRAM\n"},
    {175, "get diagnostic triggers", "Displays the diagnostic triggers of the given types.",
     "OPTIONS:\n     type - global, event, mpi, scsi or all\n"},
    {176, "delete diagnostic triggers", "Deletes the diagnostic triggers of the given types.",
     "OPTIONS:\n     type - global, event, mpi, scsi or all\n"},
    {177, "set global diagnostic trigger", "Sets the global diagnostic trigger.",
     "OPTIONS:\n     global - the trigger value as a hexadecimal value\n"},
    {178, "set event diagnostic trigger", "Adds a diagnostic trigger for an event.",
     "OPTIONS:\n     EventValue - the event as a hexadecimal value\n"},
    {179, "set MPI diagnostic trigger", "Adds a diagnostic trigger for an MPI status.",
     "OPTIONS:\n     iocloginfo - the IOC log information as a hexadecimal value\n"
     "     iocstatus - the IOC status as a hexadecimal value\n"},
    {180, "set SCSI diagnostic trigger", "Adds a diagnostic trigger for a SCSI sense.",
     "OPTIONS:\n     sensekey, asc, ascq - the sense key and codes as hexadecimal values\n"},

    // ---- foreign configurations ----
    {181, "show foreign configuration", "Displays the foreign configurations found on the drives.",
     "OPTIONS:\n     all - shows every detail\n     securityKey - the key that unlocks locked foreign drives\n"
     "     keyid - the key id\n     file - a file that holds the options\n"},
    {182, "delete foreign configuration", "Deletes the foreign configurations found on the drives.",
     "OPTIONS:\n     securityKey - the key that unlocks locked foreign drives\n     keyid - the key id\n"
     "     file - a file that holds the options\n"},
    {183, "import foreign configuration", "Imports the foreign configurations, or previews what an import would give.",
     "OPTIONS:\n     preview - shows the result without importing\n"
     "     securityKey - the key that unlocks locked foreign drives\n     keyid - the key id\n"
     "     file - a file that holds the options\n"},

    // ---- virtual drives ----
    {184, "delete VD", "Deletes the virtual drive.",
     "OPTIONS:\n     discardcache - discards the preserved cache of the virtual drive\n"
     "     force - deletes also a virtual drive in use by the host\n"},
    {185, "show VD", "Displays the summary of the virtual drive.", nullptr},
    {186, "show VD all", "Displays all the information of the virtual drive and its drives.",
     "OPTIONS:\n     noosdrivename - leaves out the operating system drive name\n"},
    {187, "show VD background initialization", "Displays the progress of the background initialization.", nullptr},
    {188, "stop VD background initialization", "Stops the background initialization.", nullptr},
    {189, "suspend VD background initialization", "Suspends the background initialization.", nullptr},
    {190, "resume VD background initialization", "Resumes the background initialization.", nullptr},
    {191, "show VD initialization", "Displays the progress of the initialization.", nullptr},
    {192, "start VD initialization", "Starts a fast or a full initialization of the virtual drive.",
     "OPTIONS:\n     Full - full initialization\n     Force - initializes also a virtual drive in use\n"},
    {193, "stop VD initialization", "Stops the initialization.", nullptr},
    {194, "suspend VD initialization", "Suspends the initialization.", nullptr},
    {195, "resume VD initialization", "Resumes the initialization.", nullptr},
    {196, "show VD consistency check", "Displays the progress of the consistency check.", nullptr},
    {197, "start VD consistency check", "Starts a consistency check of the virtual drive.",
     "OPTIONS:\n     force - checks also a virtual drive that is not initialized\n"},
    {198, "stop VD consistency check", "Stops the consistency check.", nullptr},
    {199, "suspend VD consistency check", "Suspends the consistency check.", nullptr},
    {200, "resume VD consistency check", "Resumes the consistency check.", nullptr},
    {201, "start VD locate", "Blinks the locate indicators of the drives of the virtual drive.", nullptr},
    {202, "stop VD locate", "Stops the blinking of the locate indicators.", nullptr},
    {203, "suspend VD current operation", "Suspends the operation running on the virtual drive.", nullptr},
    {204, "resume VD current operation", "Resumes the suspended operation of the virtual drive.", nullptr},
    {205, "show VD expansion progress", "Displays the progress of the online capacity expansion.", nullptr},
    {206, "start VD erase", "Overwrites the data of the virtual drive with the controller's secure erase.",
     "OPTIONS:\n     type - simple: one pass with one pattern, normal: three passes with three patterns,\n"
     "       thorough: nine passes\n     patternA, patternB - the 8-bit patterns the controller writes\n"
     "     deletevd - deletes the virtual drive after the erase\n     force - erases without confirmation\n"},
    {207, "stop VD erase", "Stops the erase.", nullptr},
    {208, "show VD erase", "Displays the progress of the erase.", nullptr},
    {209, "show bad block table", "Displays the bad block table of the virtual drive.", nullptr},
    {210, "delete bad block table", "Clears the bad block table of the virtual drive.", nullptr},
    {211, "set VD unmap", "Turns unmap, and with it write-same unmap, on or off for the virtual drive.", nullptr},
    {212, "set VD write-same unmap", "Turns write-same unmap on or off for the virtual drive.", nullptr},
    {213, "set VD cache bypass", "Sets the size of IOs that bypass the cache.",
     "OPTIONS:\n     cachebypass - None, All or an IO size in KB\n"},
    {214, "set VD write cache policy", "Sets the write cache policy of the virtual drive.",
     "OPTIONS:\n     WT - write through\n     WB - write back\n     AWB - always write back\n"},
    {215, "set VD read cache policy", "Sets the read ahead policy of the virtual drive.",
     "OPTIONS:\n     RA - read ahead\n     NoRA - no read ahead\n"},
    {216, "set VD drive cache policy", "Sets the cache policy of the drives of the virtual drive.",
     "OPTIONS:\n     pdcache - On, Off or Default\n"},
    {217, "set VD name", "Sets the name of the virtual drive.", nullptr},
    {218, "set VD power save", "Sets the power save policy of the virtual drive.",
     "OPTIONS:\n     ps - Default or None\n"},
    {219, "set VD auto background initialization", "Turns the automatic background initialization on or off.", nullptr},
    {220, "delete preserved cache", "Discards the preserved cache of the virtual drive.",
     "OPTIONS:\n     force - discards it without confirmation\n"},
    {221, "show VD expansion", "Displays by how much the virtual drive can be expanded.", nullptr},
    {222, "show OCE drive information", "Displays the drives an online capacity expansion can use.", nullptr},
    {223, "expand VD", "Expands the virtual drive into the free space of its array.",
     "OPTIONS:\n     percent - the part of the free space used\n"
     "     expandVdAndArray - expands the array first, then the virtual drive\n"},
    {224, "expand VD with drives", "Expands the virtual drive onto the given drives.",
     "OPTIONS:\n     drives - the drives added\n"},

    // ---- drive groups ----
    {225, "show drive group", "Displays the summary of the drive group.", nullptr},
    {226, "show drive group all", "Displays all the information of the drive group.", nullptr},
    {227, "set drive group security", "Enables security on the drive group.", nullptr},
    {228, "expand drive group", "Expands the drive group into the capacity of its drives.", nullptr},

    // ---- enclosures ----
    {229, "show enclosure", "Displays the summary of the enclosure.", nullptr},
    {230, "show enclosure all", "Displays all the information of the enclosure.", nullptr},
    {231, "show enclosure status", "Displays the status of the enclosure and of its elements.", nullptr},
    {232, "show enclosure phy error counters", "Displays the phy error counters of the enclosure.", nullptr},
    {233, "download enclosure firmware", "Downloads a firmware file to the enclosure.",
     "OPTIONS:\n     file - the firmware file\n     mode - the download mode\n"
     "     activatenow - activates the firmware at once\n     chunksize - the size of each chunk\n"
     "     bufferid - the buffer id\n"},
    {234, "set enclosure time", "Sets the time of the enclosure to the system time.", nullptr},

    // ---- drives ----
    {235, "show drive", "Displays the summary of the drive.", nullptr},
    {236, "show drive all", "Displays all the information of the drive.",
     "OPTIONS:\n     noosdrivename - leaves out the operating system drive name\n"},
    {237, "show drive rebuild", "Displays the progress of the rebuild.", nullptr},
    {238, "start drive rebuild", "Starts a rebuild of the drive.", nullptr},
    {239, "stop drive rebuild", "Stops the rebuild.", nullptr},
    {240, "suspend drive rebuild", "Suspends the rebuild.", nullptr},
    {241, "resume drive rebuild", "Resumes the rebuild.", nullptr},
    {242, "suspend drive current operation", "Suspends the operation running on the drive.", nullptr},
    {243, "resume drive current operation", "Resumes the suspended operation of the drive.", nullptr},
    {244, "start drive clear", "Clears the data of the drive.", nullptr},
    {245, "stop drive clear", "Stops the clear.", nullptr},
    {246, "show drive clear", "Displays the progress of the clear.", nullptr},
    {247, "start drive locate", "Blinks the locate indicator of the drive.", nullptr},
    {248, "stop drive locate", "Stops the blinking of the locate indicator.", nullptr},
    {249, "start replace drive", "Copies the drive to the target drive, which then takes its place.",
     "OPTIONS:\n     target - the target drive\n"},
    {250, "stop replace drive", "Stops the replace drive operation.", nullptr},
    {251, "suspend replace drive", "Suspends the replace drive operation.", nullptr},
    {252, "resume replace drive", "Resumes the replace drive operation.", nullptr},
    {253, "show replace drive", "Displays the progress of the replace drive operation.", nullptr},
    {254, "start drive erase", "Erases the drive with a simple, normal, thorough or cryptographic erase.",
     "OPTIONS:\n     type - simple, normal or thorough secure erase, or crypto: cryptographic erase\n"
     "     aue - 1 allows an uninterrupted erase, 0 does not\n"
     "     patternA, patternB - the erase patterns\n     force - confirms that the data of the drive is lost\n"},
    {255, "start drive sanitize", "Sanitizes the drive in the given mode.",
     "OPTIONS:\n     mode - 1 overwrite, 2 block erase, 3 freeze lock, 4 anti-freeze lock\n"
     "     aue - 1 allows an uninterrupted erase, 0 does not\n"
     "     patternA, patternB - the overwrite patterns\n"
     "     overwritecount - the number of overwrite passes, 0 to 31 (overwrite mode only)\n"
     "     invert - 1 inverts the pattern between passes, 0 does not (overwrite mode only)\n"
     "     force - confirms that the data of the drive is lost\n"},
    {256, "start drive reprovision", "Reprovisions the drive with its PSID.",
     "OPTIONS:\n     PSID - the physical secure id of the drive: a cryptographic erase with PSID revert\n"
     "     force - confirms that the data of the drive is lost\n"},
    {257, "stop drive erase", "Stops the erase.", nullptr},
    {258, "show drive erase", "Displays the progress of the erase.", nullptr},
    {259, "show drive patrol read", "Displays the patrol read progress of the drive.", nullptr},
    {260, "set drive online", "Brings the drive online.",
     "OPTIONS:\n     force - brings it online even when that may lose data\n"},
    {261, "set drive offline", "Takes the drive offline.", nullptr},
    {262, "set drive failed", "Marks the drive failed.", nullptr},
    {263, "set drive missing", "Marks the drive missing.", nullptr},
    {264, "insert drive", "Puts the drive into a missing row of a drive group.",
     "OPTIONS:\n     dg - the drive group\n     span - the span\n     row - the row\n"},
    {265, "set drive security", "Enables security on the RAID or [STR_DRV_JBOD] drive.", nullptr},
    {266, "show drive security key id", "Displays the key id of the drive.", nullptr},
    {267, "set drive good", "Makes the drive unconfigured good.",
     "OPTIONS:\n     force - changes the state even when the drive holds data\n"},
    {268, "set drive bad", "Makes the drive unconfigured bad.",
     "OPTIONS:\n     force - changes the state even when the drive holds data\n"},
    {269, "set drive unconfigured", "Makes the drive unconfigured.",
     "OPTIONS:\n     force - changes the state even when the drive holds data\n"},
    {270, "set drive JBOD", "Makes the drive a [STR_DRV_JBOD] drive.",
     "OPTIONS:\n[STR_PD_SECURE_UNCONF_DET]    force - changes the state even when the drive holds data\n"},
    {271, "add hot spare", "Makes the drive a global hot spare, or a dedicated one for the given drive groups.",
     "OPTIONS:\n     DGs - the drive groups\n     enclaffinity - prefers drives of the same enclosure\n"},
    {272, "delete hot spare", "Makes the hot spare an unconfigured good drive again.", nullptr},
    {273, "show drive phy error counters", "Displays the phy error counters of the drive.", nullptr},
    {274, "show drive SMART information", "Displays the SMART information of the drive.", nullptr},
    {275, "set drive SMART state", "Turns SMART on or off on the drive.", nullptr},
    {276, "start drive SMART self test", "Starts an extended or a short SMART self test of the drive.",
     "OPTIONS:\n     short - the short self test\n"},
    {277, "stop drive SMART self test", "Stops the SMART self test.", nullptr},
    {278, "reset drive phy error counters", "Resets the phy error counters of the drive.", nullptr},
    {279, "start prepare for removal", "Spins down the drive so that it can be removed.", nullptr},
    {280, "undo prepare for removal", "Spins up a drive prepared for removal.", nullptr},
    {281, "show drive SMART data", "Displays the raw SMART data of the drive.", nullptr},
    {282, "show drive power-on hours", "Displays the power-on hours of the drive.",
     "OPTIONS:\n     ignoreselftest - leaves out the self test log\n"},
    {283, "Start Drive Recovery", "Starts the recovery of the NVMe drive.",
     "OPTIONS:\n     force - recovers without confirmation\n"},
    {284, "Stop Drive Recovery", "Stops the recovery of the NVMe drive.", nullptr},
    {285, "Show DPM data", "This command shows the requested DPM data of the respective drive.",
     "OPTIONS:\n     type - HIST: Histogram of Response Time.\n            LCT: Long Time commands.\n"
     "            RA: Running Average drive Statistics.\n            EXT: Extended DPM Information.\n"},
    {286, "show drive reconfiguration information", "Displays the namespace options for reconfiguring the NVMe drive as "
          "RAID or [STR_DRV_JBOD].", nullptr},
    {287, "show drive reconfiguration", "Displays the progress of the reconfiguration of the NVMe drive.", nullptr},
    {288, "start drive reconfiguration", "Reconfigures the namespaces of the NVMe drive.",
     "OPTIONS:\n     ns - the namespace\n     option - the reconfiguration option\n"
     "     metaDataType - the metadata type\n"},

    // ---- controller: drive performance monitoring ----
    {289, "delete drive performance monitoring", "Deletes the drive performance monitoring data.", nullptr},
    {290, "get drive performance monitoring status", "Displays the state of drive performance monitoring.", nullptr},
    {291, "get drive performance monitoring configuration", "Displays the drive performance monitoring settings.",
     nullptr},
    {292, "set drive performance monitoring", "Sets the duration and the running average factor of drive performance "
          "monitoring.",
     "OPTIONS:\n     duration - Total duration for which the whole PD list will be running DPM (in seconds).\n"
     "     raFactor - Divisor to use when calculating running average.\n"},

    // ---- drives: firmware ----
    {293, "download drive firmware", "Downloads a firmware file to the drive.",
     "OPTIONS:\n     file - the firmware file\n     mode - the download mode\n"
     "     activatenow - activates the firmware at once\n     chunksize - the size of each chunk\n"
     "     parallel - downloads to the drives at the same time\n     noprepare - skips the preparation\n"},

    // ---- energy pack ----
    {294, "show energy pack", "Displays the status of the energy pack, with all its details when asked.", nullptr},
    {295, "start energy pack learn", "Starts a learn cycle of the energy pack.", nullptr},
    {296, "set energy pack auto learn mode", "Sets the auto learn mode of the energy pack.",
     "OPTIONS:\n     autolearnmode - the mode\n"},

    // ---- phys ----
    {297, "show phy", "Displays the SAS phys or the PCIe lanes of the controller.",
     "OPTIONS:\n     phytype - sas or pcie\n"},
    {298, "show phy all", "Displays the SAS phys or the PCIe lanes with their settings and error counters.",
     "OPTIONS:\n     phytype - sas or pcie\n"},
    {299, "set SAS link speed", "Sets the link speed of the SAS phy in Gb/s.", nullptr},
    {300, "set PCIe link speed", "Sets the link speed of the PCIe lane in GT/s.", nullptr},
    {301, "set phy state", "Turns the SAS phy or PCIe lane on or off.", "OPTIONS:\n     phytype - sas or pcie\n"},

    // ---- controller ----
    {302, "show ALI log", "Displays detailed information of important components of the controller", nullptr},
    {303, "show rebuild operating mode", "Displays the rebuild operating mode of the controller.", nullptr},
    {304, "set rebuild operating mode", "Sets the rebuild operating mode of the controller.",
     "OPTIONS:\n     rebuildoperatingmode - 1: rebuild first, 2: host I/O first\n"},
    {305, "show PCIe reference clock override", "Displays the PCIe reference clock override.", nullptr},
    {306, "set PCIe reference clock override", "Sets the PCIe reference clock override.",
     "OPTIONS:\n     refClk - 0 to 3\n"},
    {307, "show PCIe PERST override", "Displays the PCIe PERST override.", nullptr},
    {308, "set PCIe PERST override", "Sets the PCIe PERST override.", "OPTIONS:\n     perst - 0 to 3\n"},
    {309, "show terminal log", "Appends the terminal log of the controller to a file.",
     "OPTIONS:\n     file - the file written\n"},

    // ---- controller functions ----
    {310, "show controller function", "Displays the controller function, with all its details when asked.", nullptr},
    {311, "show controller function map", "Displays the drives and virtual drives mapped to the controller function.",
     nullptr},
    {312, "set controller function state", "Turns the controller function on or off.", nullptr},
    {313, "set controller function first device id", "Sets the first persistent id of the controller function.", nullptr},
    {314, "set controller function property", "Sets the name or the IO capability of the controller function.",
     "OPTIONS:\n     name - the name\n     iocapable - on or off\n"},
    {315, "map drives to controller function", "Adds drives to, or removes them from, the controller function map.",
     "OPTIONS:\n     drives - all or the given drives\n"},
    {316, "map VDs to controller function",
     "Adds virtual drives to, or removes them from, the controller function map.",
     "OPTIONS:\n     vd - all or the given virtual drives\n"},

    // ---- controller ----
    {317, "show function profile", "Displays the function profiles of the controller.", nullptr},
    {318, "set function profile", "Selects the function profile of the controller.",
     "OPTIONS:\n     profileid - the profile id\n     force - selects it even when that is not safe\n"},
    {319, "show KEK information", "Displays the key encryption key and HMAC slots of the controller.", nullptr},
    {320, "show debug information", "Displays the debug state and ports of the controller.", nullptr},
    {321, "set KEK rekey", "Replaces the key encryption key of the controller.", nullptr},
    {322, "show capture SOD PL logs", "Displays whether the controller captures start-of-day PL logs.", nullptr},
    {323, "set capture SOD PL logs", "Turns the capture of start-of-day PL logs on or off.", nullptr},
};

} // namespace

// Returns the first row and stores the number of rows in *count, which is written unconditionally,
// so count must point to a valid size_t. The number comes from dividing the size of the whole
// array by the size of one row, so it follows the table when rows are added or removed. This works
// only where kRows is visible as an array; on the returned pointer the same division would give a
// wrong result, which is why the count is passed out alongside it.
const HelpPageRow* pageRows(size_t* count)
{
    *count = sizeof(kRows) / sizeof(kRows[0]);
    // The array decays to a pointer to its first row. The table has static storage, so the pointer
    // stays valid for the rest of the program and must not be freed, and the rows are read-only.
    // Valid indexes run from 0 to *count - 1, as no sentinel row marks the end. To find the page
    // of a usage line, compare the position stored in each row; indexing by position would land on
    // another row, since index 2 holds position 4.
    return kRows;
}

} // namespace help_db
