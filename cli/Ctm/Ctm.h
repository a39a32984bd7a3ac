// The command driver: runs one normalised command string from the parse to its status.
#pragma once

#include <string>
#include <vector>

#include "cli/CpMgmt/CpCtMgmt/RunFlags.h"
#include "libmods/KelUtil/Types.h"

template <class T>
class ArrayList;
class Token;
class CmdObject;

// The run's process-wide flags (isSASObjController, token_C_All, _gmwcliHelp,
// helpCtrlID, _strSASaddr) are declared with dispatch.

// The XML envelope around every answer: the three head lines (each ending in a
// newline) and the tail (no newline).
extern const char* const ENVELOPE_HEAD;
extern const char* const ENVELOPE_TAIL;

// The command driver singleton.
class CmdToolManager {
public:
    // The process-wide driver, created on first use.
    static CmdToolManager* getInstance();

    virtual ~CmdToolManager() {}

    // Turns the joined command words into the string the scanner reads: blanks
    // around the path separators before the first "=", and in help mode the
    // generic form of every object word. Always returns 0.
    int createCmdString(char* inputStr, std::string& outputStr);

    // Runs the command string: prints the envelope, parses, applies the output
    // options, fans the command out per controller and dispatches it. Returns
    // the command's status (-1 when the text failed to parse).
    int process(const std::string& cliOption, CmdObject* cmdObjPtr);

    // Applies the global-option words (page, logfile, nolog) of the token list.
    // Returns 0, or -1 when an option word is followed by a token of the wrong kind.
    int handleTokens(ArrayList<Token*>* tokenListPtr);

    // Puts every object and flag a run leaves behind back as a new process
    // has them: the library shut down, the controllers and their data
    // managers released, the shared output, the output options, the run's
    // flags and the adapter's answer table emptied. For a process that runs
    // several commands (the fuzz targets); the program runs one.
    void resetRun();

    // True once the command string has been parsed into a grammar command.
    bool isMWCLI() const { return isMWCLI_; }

    // Prints a complete "Command Status" document for an outcome no processor
    // reports (a failed parse, a controller dispatch rejects). Returns retCode.
    int handleOutput(int retCode, std::string opStat, U8 adpDisplayId, char* strSAS, bool inSafeMode);

private:
    CmdToolManager() : isMWCLI_(false) {}
    // The body of process, which may throw.
    int processCommand(const std::string& cliOption, CmdObject* cmdObjPtr);
    // Logs `what`, answers the run with a failure in a closed envelope and
    // returns 255.
    int abortRun(const char* what);
    CmdToolManager(const CmdToolManager&) = delete;
    CmdToolManager& operator=(const CmdToolManager&) = delete;

    bool isMWCLI_;
};

// What the help-mode rewrite learns from the object words it replaces.
struct HelpRewriteState {
    bool sasObj = false;        // a word sas0x... or sasall was seen
    bool allCtrl = false;       // the word call or sasall was seen
    int ctrlId = -1;            // controller number of a word c<n>; -1 when none
    bool sasSeen = false;       // a word sas0x... was seen
    std::string sasAddr;        // the text after sas0x (at most 49 characters)
};

// The normalisation itself, without touching process-wide state: the
// pass-through of " -f " commands, the separator spacing, and in help mode the
// rewrite of object words, whose findings go to `state` when it is not null.
std::string normaliseCommandString(const std::string& input, bool helpMode, HelpRewriteState* state);

// The command words with the value of every secret-bearing option
// (securitykey, passphrase, keyid, psid and the like) replaced by a mask, for
// the debug log. A value is what the scanner takes for the option, whatever
// stands between name and value (blanks, tabs, empty words, vertical tabs,
// form feeds, "=" or ":"), and also what follows a name and its sign in
// text the scanner cannot read; a quoted value runs to its closing quote,
// and a value runs to the end of the word it ends in. A name counts only as
// a whole word. `secrets`, when not null, receives every value masked (as
// typed, without its quotes, and as the scanner delivers it).
std::vector<std::string> maskSecretWords(const std::vector<std::string>& words,
                                         std::vector<std::string>* secrets = nullptr);

// The text that stands in the debug log in place of a secret value.
extern const char* const SECRET_MASK;

// The process exit status of a run: 0 for success, 1 when the command text
// failed to parse, otherwise the low 8 bits of the status, except that a
// failure whose low 8 bits are 0 (4096, 8192, a firmware status that is a
// multiple of 256) exits with 255, so that a failure never exits 0.
int exitStatusFor(int status, bool parsed);

// The command words after the program name joined with one blank after each,
// with "-?" read as "??".
std::string joinCommandWords(int argc, char** argv);

// True when a word after the first is a help word (help, h or ?, any case) and
// no word is legacy.
bool isHelpRequest(int argc, char** argv);

// The normalised command string as it may be written to the debug log: every
// secret option value masked. `secrets` receives the values that were masked.
std::string commandStringForLog(int argc, char** argv, bool helpMode, std::vector<std::string>* secrets);
