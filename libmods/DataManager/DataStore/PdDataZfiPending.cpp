// Drive operations whose firmware commands and reports are not built yet:
// each answers as a drive the command cannot reach would (-1, false, an
// empty text, 255 for a placement that is not known).
#include "libmods/DataManager/DataStore/PdDataZfi.h"

U8 PdDataZfi::getDedicatedDGList(Controller * controller, ArrayList<U8> * dgNumListPtr)
{ (void)controller; (void)dgNumListPtr; return 255; }

U8 PdDataZfi::getPdConfigInfo(U8* dskGrp, U8* span, U8* arm, bool* displayData)
{ (void)dskGrp; (void)span; (void)arm; (void)displayData; return 255; }
