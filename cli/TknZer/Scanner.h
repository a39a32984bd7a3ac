// Command scanner: cuts the normalised command string into tokens for the
// command grammar, one token per call, and records every token it hands on
// in the run's token list.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class Token;
template <class T> class ArrayList;
// Tokens of one parse, in input order (a Token list; see cli/TknZer/Token.h).
typedef ArrayList<Token*> TokenList;

// Token list of the parse under way. initializeLex() replaces it with a new,
// empty list; the scanner appends every token it records. Whoever takes the
// list after the parse owns it and its tokens. Defined by the scanner.
extern TokenList* gLexTokenListPtr;

// Set when the command goes through the command grammar; the grammar's
// tokenizer() sets it before every parse, dispatch reads it. Defined by the
// scanner.
extern bool _gbIsMWCli;

// Start conditions of the scanner.
enum QvScanState : int {
    QV_SCAN_FIRST_WORD = 0, // the first word of a command is awaited
    QV_SCAN_NORMAL = 1,     // later words, numbers and punctuation
    QV_SCAN_VALUE = 2       // the next item is taken whole as a value
};

// Installs `text` as the scanner's input (the caller keeps it alive until the
// parse ends), rewinds the read position and makes a new empty token list the
// current one. It frees no earlier list (that belongs to whoever took it).
// The keyword context and the flags start afresh, so a parse never depends
// on an earlier one. Answers 0.
int initializeLex(const char* text);

// Creates a scanner instance in the first-word state; answers 0, or 1 when
// `scanner` is null. The program ends with status 1 when no memory is left.
int yylex_init(void** scanner);

// Frees a scanner instance (null is ignored); answers 0.
int yylex_destroy(void* scanner);

// Scans the next token and answers its token number, 0 at the end of input
// (in every state). `*text` receives a new heap string (release with free())
// holding the token's text as delivered to the grammar; at the end of input
// it receives null. `text` may be null when the caller wants no text.
int qvScanNext(void* scanner, char** text);

// Text of the last match exactly as matched, trailing blanks included;
// valid until the next call on the same instance.
const char* yyget_text(void* scanner);

// Start condition of a scanner instance, and a way to force one (for grammar
// actions that need to switch the scanner's context).
int qvScanGetState(void* scanner);
void qvScanSetState(void* scanner, int state);

// Process-wide scanner values (keyword context and the three flags).
// initializeLex() resets them; qvScanResetGlobals() does the same alone.
struct QvScanGlobals {
    int commandContext;      // 0 while the first word is awaited
    int specialHandling;     // next value is looked up in the keyword table
    int namesAfterEqual;     // next "=" or ":" switches to the value state
    int afterEqualString;    // the value state was entered by "=" or ":"
};
QvScanGlobals qvScanGetGlobals();
void qvScanResetGlobals();

// True when the current parse met more tokens than its token list holds
// (65,535): from then on every token is answered as TOKEN_UNKNOWN, so the
// grammar refuses the command. initializeLex() clears it.
bool qvScanTokenListFull();

// One token of qvScanAll: its number, the start condition it was scanned in,
// its place in the text (blanks after it left out) and its text as the
// grammar would receive it.
struct QvScannedToken {
    int id;
    int stateBefore;
    size_t begin;
    size_t end;
    std::string text;
};

// Scans `text` alone, as a parse would, and answers its tokens in order.
// Nothing is recorded, and the input, token list, keyword context and flags
// of a parse under way are left as they were.
std::vector<QvScannedToken> qvScanAll(const std::string& text);

// Input source of the scanner: copies up to `maxSize` characters from the read
// position into `buffer`, advances, and answers the number copied (0 when the
// command string is used up).
int parser_input(char* buffer, int maxSize);

// End of the command string is the end of input: always 1.
int yywrap();

// Keyword lookup. Sets *ptoken_id to the token of the first table entry whose
// context fits `command_context` (or is "any position") and whose word equals
// `reserve_word` without regard to case; TOKEN_UNKNOWN when none fits.
// `ptoken_id_text` (may be null) is set to the empty text. `pnew_command_context`
// (may be null) receives the entry's next context, and is left alone when no
// entry fits.
void validate_reserve_word(int command_context, const char* reserve_word, int* ptoken_id,
                           char* ptoken_id_text, int* pnew_command_context);

