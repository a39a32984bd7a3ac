// The layout of the description pages in the help database: the order of
// the pages (by their usage lines), the pages that differ from their usage
// lines, the pages that hold placeholders, the pages given whole and the
// notes entry.
#include "cli/CpMgmt/CmdPro/Help/HelpTables.h"

namespace help_db {

namespace {

// Position 324 is the page of usage line 2; usage line 1 has no page.
const U16 kPageOrder[] = {
    2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17,
    18, 19, 20, 21, 22, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35,
    36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51,
    52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67,
    68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83,
    85, 86, 84, 87, 88, 89, 90, 91, 93, 92, 94, 95, 96, 99, 100, 101,
    97, 98, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115,
    116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131,
    132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147,
    148, 149, 150, 151, 152, 153, 154, 155, 156, 23, 24, 157, 158, 159, 160, 161,
    162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175, 176, 177,
    178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193,
    194, 195, 196, 197, 198, 199, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209,
    210, 211, 212, 213, 214, 215, 216, 217, 218, 219, 220, 221, 222, 223, 224, 225,
    226, 227, 228, 229, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239, 240, 241,
    242, 243, 244, 245, 246, 249, 250, 251, 252, 253, 247, 248, 254, 255, 256, 257,
    258, 259, 260, 261, 262, 263, 264, 265, 266, 267, 268, 269, 270, 271, 272, 273,
    274, 275, 276, 277, 278, 280, 279, 281, 293, 282, 283, 284, 285, 286, 287, 288,
    289, 290, 291, 292, 294, 295, 296, 297, 298, 299, 300, 302, 301, 303, 304, 305,
    306, 307, 308, 309, 310, 311, 312, 313, 314, 315, 316, 317, 318, 319, 320, 321,
    322, 323,
};

const HelpPageDifference kDifferences[] = {
    {28, 26, -1, 0},   // set esSMARTer: the settings processor
    {153, 0, -1, 0},   // get activation status
    {154, 0, -1, 0},   // delete activation offline
    {167, -1, 144, 0}, // show unusabledriveinfo: the NVMe recovery filter
    {231, -1, -1, 640},
    {232, -1, -1, 640},
    {259, 73, -1, 0},  // show patrolread of a drive: the schedule processor
    {272, 31, -1, 0},  // delete hotspare: the drive-state processor
    {281, 16, -1, 0},  // show smart: the drive show processor
    {295, 28, -1, 0},  // energy pack learn: the energy-pack show processor
    {296, 28, -1, 0},
    {301, -1, 149, 0}, // set phy state: kept with the PCIe link-speed filter as given
    {305, -1, 0, 0},
    {306, -1, 0, 0},
    {307, -1, 0, 0},
    {308, -1, 0, 0},
};

const U16 kPagesWithPlaceholders[] = {41, 42, 63, 81, 87, 88, 90, 93, 107, 108, 109, 163, 164, 265, 267, 268, 269, 270, 286};

const HelpWholePage kWholePages[] = {
    {63,
     "NAME: Set factory defaults on controller\n"
     "\n"
     "SYNTAX: %s /cx set factory defaults[STR_RESET_PROFILE] \n"
     "        %s /sasx set factory defaults[STR_RESET_PROFILE] \n"
     "\n"
     "DESCRIPTION: Sets the factory defaults on the selected controller(s)\n"
     "[STR_RESET_PROFILE_DET]CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/sasx - specifies the controller where X is the SasAddress of the controller\n"},
    {98,
     "NAME: show EID retention time in seconds\n"
     "\n"
     "SYNTAX: %s /cx show eidretentiontime\n"
     "        %s /sasx show eidretentiontime\n"
     "\n"
     "DESCRIPTION: Displays EID Retention time information.\n"
     "CONVENTION:\n"
     "/cx - specifies the controller where X is the controller index\n"
     "/sasx - specifies the controller where X is the SasAddress of the controller\n"},
    {107,
     "NAME: Set autoconfig \n"
     "\n"
     "SYNTAX: %s /cx set autoconfig primary option=UGood[STR_ACFG_JBOD][STR_ACFG_SECJBOD][STR_ACFG_R0][STR_ACFG_SECR0][STR_ACFG_R0WB][STR_ACFG_SECR0WB]\n"
     "\n"
     "        %s /sasx set autoconfig primary option=UGood[STR_ACFG_JBOD][STR_ACFG_SECJBOD][STR_ACFG_R0][STR_ACFG_SECR0][STR_ACFG_R0WB][STR_ACFG_SECR0WB]\n"
     "\n"
     "DESCRIPTION: Sets primary autoconfiguration of the controller.\n"
     "      UGood     - Autoconfig for single PD as UGood\n"
     "[STR_ACFG_JBOD_DET][STR_ACFG_SECJBOD_DET][STR_ACFG_R0_DET][STR_ACFG_SECR0_DET][STR_ACFG_R0WB_DET][STR_ACFG_SECR0WB_DET]CONVENTION: \n"
     "/cx - specifies the controller where X is the controller index\n"
     "/sasx - specifies the controller where X is the SasAddress of the controller\n"},
};

const char* const kNotes =
    "\n"
    "\n"
    "Notes:\n"
    "1. Use 'page[=x]'as the last option in all the commands to set the page break.\n"
    "\tX=lines per page. Eg: '%s help page=10'\n"
    "2. Commands can be addressed both via controller index and SAS Address.\n"
    "\tEg: Controller Index addressing - /cx , x = controller index\n"
    "\t    SAS Address addressing - /sas0xABC, ABC = SAS Address of the controller\n"
    "\n";

} // namespace

const U16* pageOrder(size_t* count)
{
    *count = sizeof(kPageOrder) / sizeof(kPageOrder[0]);
    return kPageOrder;
}

const HelpPageDifference* pageDifferences(size_t* count)
{
    *count = sizeof(kDifferences) / sizeof(kDifferences[0]);
    return kDifferences;
}

bool pageHasPlaceholders(U16 usage)
{
    for (U16 u : kPagesWithPlaceholders)
        if (u == usage)
            return true;
    return false;
}

const HelpWholePage* wholePages(size_t* count)
{
    *count = sizeof(kWholePages) / sizeof(kWholePages[0]);
    return kWholePages;
}

const char* notesText()
{
    return kNotes;
}

} // namespace help_db
