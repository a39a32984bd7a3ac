// Command grammar: the parse entry, the parser context and the helpers that
// the grammar's semantic actions are built from (attributes, verb and
// processor, object lists with their range checks, drive lists, sizes).
// One parse runs at a time; all of this is process-wide state.
#pragma once

#include "cli/Parser/PrsdObj/KeyValue.h"

class CmdObject;
class Token;
template <class T> class ArrayList;
typedef ArrayList<Token*> TokenList;

// ---------------------------------------------------------------------------
// Parse entry
// ---------------------------------------------------------------------------

// The file the logfile option writes when it names none.
extern const char* const DEFAULT_LOG_FILE_NAME;

// Parses `text` into `cmd` and answers the token list of the parse, or null
// when the parse failed; then *errorText (when errorText is given) receives
// the parser's message (a heap string the caller may free()). The command
// object is not reset: attributes added before a failure stay on it.
TokenList* tokenizer(const char* text, CmdObject* cmd, char** errorText);

// Generated parser: 0 accepted, 1 syntax error or refused value, 2 out of
// stack or memory.
int mwparse(void* scanner);

// The scanner's heap text of one token; kept until the parse ends.
void qvKeepTokenText(char* text);

// Records `message` as the text of the last error (a new heap copy; the
// earlier text is left alone, its holder releases it).
void mwerror(void* scanner, const char* message);

// ---------------------------------------------------------------------------
// Parser context
// ---------------------------------------------------------------------------

extern CmdObject* cmdObjectP;                       // object being filled
extern KeyValuePairList* g_yacc_attributeListPtr;   // its attribute list
extern char* yyerror_string;                        // last error text

// Drive-list state: remembered enclosure (65535: none yet), drive count of
// the current list, and the value chosen by a power-state option.
extern int g_yacc_enclosure;
extern int g_yacc_DGCount;
extern int g_yacc_intval;

// ---------------------------------------------------------------------------
// Value conversions
// ---------------------------------------------------------------------------

// Decimal text of n in a static 64-byte buffer that the next call overwrites.
char* tostr(int n);
// The same into `buffer` (at least 12 bytes); answers `buffer`.
char* tostr(int n, char* buffer);
// Size given by a number text ("2", "1.5") and a unit token (TOKEN_SZ_KB ...
// TOKEN_SZ_TIB) as a count of 512-byte blocks, decimal text in a static
// 64-byte buffer that the next call overwrites.
char* sizeConvert(const char* number, int unitToken);

// ---------------------------------------------------------------------------
// Semantic-action helpers. Checks answer null when the value is fine and the
// error message otherwise; the action then reports it and fails the parse.
// ---------------------------------------------------------------------------

// "Invalid object range or count " (single numbers, lists) and the same
// without the trailing blank (range elements).
extern const char* const QV_E1;
extern const char* const QV_E2;
extern const char* const QV_E_SAS;        // "Invalid sasaddress"
extern const char* const QV_E_SYNTAX;     // "Invalid Syntax"
extern const char* const QV_E_NEGRANGE;   // a range with a second "-"
extern const char* const QV_E_TYPE;       // "Invalid type"
extern const char* const QV_E_OPTION;     // "Invalid command option "

// Command start: binds the attribute list and sets the grammar mark.
void qvCommandStart();
// Appends the attribute (key, text); a null text is stored as empty.
void qvAttr(int key, const char* text);
// Appends (key, decimal text of n).
void qvAttrNum(int key, long long n);
// Number of attributes with `key` collected so far.
int qvAttrCount(int key);
void qvVerb(int verbToken);
void qvCpid(int processorId);
// Verb TOKEN_HELP_MWCLI and processor TOKEN_CPID_HELP of every help command.
void qvHelpCmd();
void qvObjType(int type);
void qvJson();
// "page" (null: 20 lines) or "page = n".
void qvPage(const char* lines);

// A size of a size list: the unit's attribute (empty), then TOKEN_SIZE =
// the block count.
void qvSizeAttr(const char* number, int unitToken);
// A power-state value of the add-vd command: TOKEN_PS = the value's token
// number; the value is remembered in g_yacc_intval.
void qvPowerState(int valueToken);

// The typed value of a NUMBER or DEC_NUMBER token read as a decimal number.
long long qvNum(const char* text);

// Object number lists. Each adds the attributes of one list item (a number
// as typed, or every element of a range in increasing order) and checks them.
const char* qvCtrlItem(const char* text, bool isRange);
const char* qvCtrlClose();
const char* qvEnclItem(const char* text, bool isRange);
const char* qvEnclClose();
const char* qvSlotItem(const char* text, bool isRange);
const char* qvVdItem(const char* text, bool isRange);
const char* qvDgItem(const char* text, bool isRange);
const char* qvPhyItem(const char* text, bool isRange);
const char* qvFuncItem(const char* text, bool isRange);
// Drive-group numbers of the hot-spare command (TOKEN_ARRAYS).
const char* qvArraysItem(const char* text, bool isRange);
// SAS addresses: the text split at ",", each piece 0x and 16 hex digits.
const char* qvSasList(const char* text);

// Drive lists: qvDriveListStart resets the drive count and the remembered
// enclosure; the items add TOKEN_OBJ_PD / TOKEN_OBJ_ENCLOSURE pairs.
void qvDriveListStart();
// "e:s" or "e:a-b" (enclosure text null: the word d, enclosure 65535).
const char* qvDriveEncItem(const char* encl, const char* slot, bool isRange);
// "s" or "a-b" with the remembered enclosure.
const char* qvDriveItem(const char* slot, bool isRange);

// Names: the text split at ",", one TOKEN_NAME per piece.
void qvNames(const char* text);
// One help tag: TOKEN_HELP_TAG = decimal text of the tag number.
void qvTag(int tag);
