// qvsim: the controller simulator's command-line tool. Resets, shows and
// changes the simulated system, manages injected faults, moves the
// simulated clock and summarises run statistics.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include <unistd.h>

#include "libmods/KelUtil/FileIO/ChangeLock.h"
#include "platform/vmksystem.h"
#include "sim/core/Faults.h"
#include "sim/core/SimClock.h"
#include "sim/core/StateStore.h"
#include "sim/model/ModelPath.h"
#include "sim/fixtures/Systems.h"
#include "sim/tool/ToolCommands.h"

using namespace qvsim;

namespace {

const char kUsage[] =
    "usage: qvsim <command> [arguments]\n"
    "\n"
    "The simulator stands in for the controller driver, firmware and drives that\n"
    "quorvex2 manages. Its state is a database file: $QUORVEX2_SIM_STATE, else\n"
    "$XDG_STATE_HOME/quorvex2/sim-state.json, else ~/.local/state/quorvex2/sim-state.json;\n"
    "a JSON state put there is imported on first use.\n"
    "\n"
    "commands:\n"
    "  init                       reset the state to the default system\n"
    "  init --fixture NAME        reset the state to a named fixture (see 'init --list')\n"
    "  init --generate C:D        reset to C controllers (1-64) with D drives each (0-240)\n"
    "  init --list                list the fixtures\n"
    "  show [PATH]                print the model, or the part at PATH, as JSON\n"
    "  export FILE                write the whole state to FILE as JSON\n"
    "  import FILE                replace the state with the JSON state in FILE\n"
    "  set PATH VALUE [--new] [--text] [--retype]\n"
    "                             change one field; VALUE is JSON or a plain word;\n"
    "                             a VALUE that begins with {, [ or \" must be valid JSON;\n"
    "                             --text stores VALUE as text as it stands;\n"
    "                             --new lets PATH name a member not yet present;\n"
    "                             a VALUE of another kind than the member holds\n"
    "                             (number, text, boolean, array, object) is refused\n"
    "                             unless --retype is given\n"
    "  fault add OPTIONS          add a fault rule (see 'fault --help')\n"
    "  fault list                 list the fault rules\n"
    "  fault clear [ID]           remove one fault rule, or all\n"
    "  clock show                 print the simulated time\n"
    "  clock advance DURATION     move the simulated clock forward (500ms, 90s, 5m, 2h, 1d)\n"
    "  stats [--clear]            summarise the statistics file ($QUORVEX2_SIM_STATS)\n"
    "  path                       print the state file path\n"
    "\n"
    "PATH is a JSON pointer (/controllers/0/drives/3/state) or a short form:\n"
    "  c0, c0/e252/s3 (drive in enclosure 252, slot 3), c0/v1 (virtual drive 1),\n"
    "  c0/ep (energy pack), each optionally followed by /member...\n"
    "examples:\n"
    "  qvsim set c0/e252/s3/state offline\n"
    "  qvsim set c0/adapterState fault\n";

}  // namespace

namespace {

// Whether the command changes the state: such a command holds the host's
// change lock from before it opens the state to its end, as a changing run
// of quorvex2 does, so that neither makes its change over the other's.
bool changesState(const std::string& cmd, const std::vector<std::string>& rest) {
  if (cmd == "set" || cmd == "import") return true;
  if (cmd == "init") return !(rest.size() == 1 && rest[0] == "--list");
  if (cmd == "clock") return !rest.empty() && rest[0] == "advance";
  if (cmd == "fault") return !rest.empty() && (rest[0] == "add" || rest[0] == "clear");
  return false;
}

// The wait for the lock: QUORVEX2_CHANGE_WAIT_MS milliseconds, 60000 when
// unset or not a number up to an hour, as the tool waits.
unsigned changeWaitMs() {
  const char* text = std::getenv("QUORVEX2_CHANGE_WAIT_MS");
  uint64_t v = 0;
  if (!text || !parseNumber(text, &v) || v > 3600000) return 60000;
  return static_cast<unsigned>(v);
}

// Takes the host's change lock in the simulated host's run-time folder (the
// state file's); 0, or the exit status of a command that may not go on.
// A state whose folder cannot be named, or may not be written (where the
// store refuses every change), is left to the command to report.
int holdChangeLock(ChangeLock& lock) {
  char folder[4096] = "";
  if (VmkuserSystem_RunFolder(folder, sizeof folder) != 0) return 0;
  switch (lock.take(folder, changeWaitMs())) {
    case ChangeLock::Held:
      return 0;
    case ChangeLock::Busy:
      std::fprintf(stderr,
                   "qvsim: a run of the tool is changing this simulated system; nothing was changed: try again once "
                   "it has ended\n");
      return 2;
    case ChangeLock::Unusable:
      if (access(folder, W_OK) != 0) return 0;
      break;
  }
  std::fprintf(stderr, "qvsim: the change lock '%s' cannot be used (%s); nothing was changed\n", lock.file().c_str(),
               lock.error().c_str());
  return 2;
}

int run(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  const std::string cmd = args[0];
  std::vector<std::string> rest(args.begin() + 1, args.end());
  if (cmd == "-h" || cmd == "--help" || cmd == "help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  ChangeLock lock;  // held to the command's end
  if (changesState(cmd, rest))
    if (const int rc = holdChangeLock(lock)) return rc;
  if (cmd == "init") return cmdInit(rest);
  if (cmd == "show") return cmdShow(rest);
  if (cmd == "export") return cmdExport(rest);
  if (cmd == "import") return cmdImport(rest);
  if (cmd == "set") return cmdSet(rest);
  if (cmd == "fault") return cmdFault(rest);
  if (cmd == "clock") return cmdClock(rest);
  if (cmd == "stats") return cmdStats(rest);
  if (cmd == "path") {
    if (!rest.empty()) return usageError("'path' takes no arguments");
    std::string p = stateFilePath();
    if (p.empty()) return usageError("no state file path: set QUORVEX2_SIM_STATE or HOME");
    std::printf("%s\n", p.c_str());
    return 0;
  }
  return usageError("unknown command '" + cmd + "'");
}

}  // namespace

// Nothing that escapes a command ends the tool unanswered.
int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qvsim: the command ended by an unexpected failure: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "qvsim: the command ended by an unexpected failure\n");
  }
  return 255;
}
