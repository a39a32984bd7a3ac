// qvbench: the cost of quorvex2 commands on generated simulated systems,
// measured against the process floor (a program that prints one line),
// with the simulator's request counts and the repeated-request report per
// command. Prints a table and writes it as JSON for later comparison.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/Measure.h"
#include "bench/Repeats.h"

using Json = nlohmann::json;
using namespace qvbench;

namespace {

struct System {
  std::string name;     // "default" or "CxD"
  std::vector<std::string> init;  // qvsim arguments that create it
};

// Each string serves three purposes: split at blanks it gives the arguments, whole it is the row
// label, and with the system name it forms the key that --compare looks up. Rewording one
// therefore loses its match in earlier results. The changing command stands last, so within a
// system the reading commands before it run before its writes.
const char* const kCommands[] = {
    "/call show", "show", "/c0 show", "/c0 show all", "/c0/vall show all", "/c0/vall show all J",
    "/c0/eall/sall show all J",
    "/c0/eall show all", "/c0/pall show",
    // A change: each run sets the other value, so each one writes the state.
    "/c0 set rebuildrate=31|32",
};

// The answer of a command processor that is not built yet.
const char kNotBuilt[] = "Un-supported command.";

// The defaults stand wherever an option is not given; parseOptions overwrites single fields and
// checks the result at its end. The sizes are measured in the order listed.
struct Options {
  std::string bin = QV_BINARY_DIR;
  int runs = 5;
  std::vector<std::string> sizes = {"default", "1x12", "1x60", "1x120", "1x240", "8x240", "64x240"};
  std::string jsonPath = "bench-results.json";
  std::string comparePath;
  std::string instructions = "auto";  // on, off, or auto: on where valgrind is found
};

int usage() {
  std::fprintf(stderr,
               "usage: qvbench [--bin DIR] [--runs N] [--sizes default,CxD,...] [--json FILE] [--compare FILE]\n"
               "               [--instructions auto|on|off]\n"
               "  --bin      build directory holding quorvex2, qvsim and bench/qvbench-floor (default %s)\n"
               "  --runs     timed runs per command after one warm-up (default 5)\n"
               "  --sizes    systems to generate: default, or C controllers x D drives (default\n"
               "             default,1x12,1x60,1x120,1x240,8x240,64x240)\n"
               "  --json     where the results are written (default bench-results.json)\n"
               "  --compare  results of an earlier run, shown beside this one\n"
               "  --instructions  count each command's instructions once under valgrind's callgrind\n"
               "             (auto: where valgrind is on PATH; default auto)\n",
               QV_BINARY_DIR);
  return 2;
}

// Empty parts are dropped, so "a,,b" gives two parts and an empty string gives none. Callers rely
// on this: doubled blanks in a command add no empty argument, and an empty --sizes list is refused
// by parseOptions.
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::stringstream in(s);
  std::string part;
  while (std::getline(in, part, sep))
    if (!part.empty()) out.push_back(part);
  return out;
}

// Every option takes a value, so the loop consumes the arguments in pairs. An unknown name, or a
// value that --instructions does not list, returns false and main prints the usage text.
bool parseOptions(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // This test must come before argv is advanced: a last word without a value ends parsing here
    // instead of reading past the arguments.
    if (i + 1 >= argc) return false;
    std::string v = argv[++i];
    if (a == "--bin")
      o->bin = std::filesystem::absolute(v).string();  // the programs run in another directory
    else if (a == "--runs")
      o->runs = std::atoi(v.c_str());
    else if (a == "--sizes")
      o->sizes = split(v, ',');
    else if (a == "--json")
      o->jsonPath = v;
    else if (a == "--compare")
      o->comparePath = v;
    else if (a == "--instructions" && (v == "auto" || v == "on" || v == "off"))
      o->instructions = v;
    else
      return false;
  }
  // atoi gives 0 for text that is no number, so "--runs abc" is refused here together with zero
  // and negative counts. At least one timed run is needed for the medians.
  return o->runs >= 1 && !o->sizes.empty();
}

// Turns a size name into the qvsim arguments: "8x240" becomes init --generate 8:240, while
// "default" passes init alone. False means the name has no 'x' or its numbers are out of range.
bool systemOf(const std::string& name, System* s) {
  s->name = name;
  if (name == "default") {
    s->init = {"init"};
    return true;
  }
  size_t x = name.find('x');
  if (x == std::string::npos) return false;
  // A side without leading digits reads as 0. That refuses "x12", because at least one controller
  // is needed, but "1x0" passes as a controller without drives.
  int c = std::atoi(name.substr(0, x).c_str()), d = std::atoi(name.substr(x + 1).c_str());
  if (c < 1 || d < 0) return false;
  s->init = {"init", "--generate", std::to_string(c) + ":" + std::to_string(d)};
  return true;
}

std::vector<std::string> words(const std::string& command) { return split(command, ' '); }

// The arguments of run n of a command: a word "name=a|b" is "name=a" in
// even runs and "name=b" in odd ones.
std::vector<std::string> argsFor(const std::string& tool, const std::string& command, int n) {
  std::vector<std::string> args = {tool};
  for (const std::string& w : words(command)) {
    // Only a word with '=' before its first '|' has alternatives; any other word is passed on as
    // it stands.
    const size_t bar = w.find('|'), eq = w.find('=');
    if (bar == std::string::npos || eq == std::string::npos || eq > bar) {
      args.push_back(w);
      continue;
    }
    // The value is picked by n modulo the number of values. For "rebuildrate=31|32", run 0 passes
    // rebuildrate=31, run 1 rebuildrate=32 and run 2 rebuildrate=31 again. At least one nonempty
    // value must follow the '=', or the modulo would divide by zero.
    const std::vector<std::string> values = split(w.substr(eq + 1), '|');
    args.push_back(w.substr(0, eq + 1) + values[static_cast<size_t>(n) % values.size()]);
  }
  return args;
}

bool changes(const std::string& command) { return command.find('|') != std::string::npos; }

// Runs of a command that changes the state start a little after the run
// before, as commands someone types do: the simulator copies the lines it
// did not change without reading them only from a file older than the
// system clock's step (see docs/simulator.md).
void pauseBefore(const std::string& command) {
  if (changes(command)) usleep(20 * 1000);
}

// Sums the statistics lines of one run: counts and the ordered requests.
struct RunCounts {
  uint64_t driverCalls = 0, mpiRequests = 0, firmwareCommands = 0;
  // The simulator's own share: reading its state file and writing it back.
  uint64_t stateLoadUs = 0, stateSaveUs = 0;
  // True as soon as one line of the run reports a write, while the numbers beside it are sums over
  // the lines.
  bool stateWritten = false;
  std::vector<std::string> requests;
};

// Reads one JSON object per line and adds them up, keeping the requests in file order for
// findRepeats. A file that does not exist yields no lines, so all counts stay zero.
RunCounts readStats(const std::string& path) {
  RunCounts c;
  std::ifstream f(path);
  std::string line;
  while (std::getline(f, line)) {
    // With exceptions switched off, a line that does not parse comes back as a discarded value and
    // is skipped; the lines after it still count.
    Json j = Json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) continue;
    // The 0ull default also sets the type that value() returns, so a large count is not narrowed
    // to int.
    c.driverCalls += j.value("driverCalls", 0ull);
    c.mpiRequests += j.value("mpiRequests", 0ull);
    c.firmwareCommands += j.value("firmwareCommands", 0ull);
    if (j.contains("simState") && j["simState"].is_object()) {
      const Json& st = j["simState"];
      c.stateLoadUs += st.value("loadUs", 0ull);
      c.stateSaveUs += st.value("saveUs", 0ull);
      c.stateWritten = c.stateWritten || st.value("written", false);
    }
    if (j.contains("requests") && j["requests"].is_array())
      for (const Json& r : j["requests"])
        if (r.is_string()) c.requests.push_back(r.get<std::string>());
  }
  return c;
}

// The earlier results are stored and looked up through this one function, so both sides keep the
// same form, such as "1x12 | show".
std::string key(const std::string& size, const std::string& command) { return size + " | " + command; }

// The machine's load averages (1, 5 and 15 minutes), as the kernel gives them.
std::string loadAverages() {
  std::ifstream f("/proc/loadavg");
  double a = 0, b = 0, c = 0;
  if (!(f >> a >> b >> c)) return "unknown";
  char text[64];
  std::snprintf(text, sizeof text, "%.2f %.2f %.2f", a, b, c);
  return text;
}

}  // namespace

// Checks the programs, loads earlier results, then for each size creates the system and measures
// every command on it: warm-up, timed runs paired with the floor, one counting run and one
// instruction run. Returns 2 when the setup or a needed program fails, 1 when the results cannot
// be written, and 0 otherwise.
int main(int argc, char** argv) {
  Options o;
  if (!parseOptions(argc, argv, &o)) return usage();
  const std::string tool = o.bin + "/quorvex2", sim = o.bin + "/qvsim", floorProg = o.bin + "/bench/qvbench-floor",
                    spawner = o.bin + "/bench/qvbench-spawn";
  for (const std::string& p : {tool, sim, floorProg, spawner}) {
    if (access(p.c_str(), X_OK) != 0) {
      std::fprintf(stderr, "qvbench: %s is missing; build first (cmake --build %s)\n", p.c_str(), o.bin.c_str());
      return 2;
    }
  }
  std::map<std::string, Json> previous;
  if (!o.comparePath.empty()) {
    std::ifstream f(o.comparePath);
    // A file that could not be opened also ends as a discarded value, so the one message below
    // covers a missing file and a malformed one.
    Json old = Json::parse(f, nullptr, false);
    if (old.is_discarded() || !old.contains("results")) {
      std::fprintf(stderr, "qvbench: cannot read earlier results from %s\n", o.comparePath.c_str());
      return 2;
    }
    for (const Json& r : old["results"]) previous[key(r.value("system", ""), r.value("command", ""))] = r;
  }

  // mkdtemp writes the chosen name over the six X characters, so this must be a writable array and
  // not a pointer to a literal.
  char tmpl[] = "/tmp/qvbenchXXXXXX";
  if (!mkdtemp(tmpl)) {
    std::perror("qvbench: mkdtemp");
    return 2;
  }
  // The programs run in this directory too: the tool's log files stay there.
  const std::string dir = tmpl, state = dir + "/state.json", stats = dir + "/stats.jsonl";
  // Every program measured runs as a child of the small spawn helper, so that
  // its peak resident size and CPU time are its own, not this runner's.
  useSpawnHelper(spawner, dir + "/spawn.txt");
  // The timed runs send no statistics; the counting run sends them alone.
  const std::vector<std::pair<std::string, std::string>> timedEnv = {
      {"QUORVEX2_SIM_STATE", state}, {"QUORVEX2_SIM_STATS", ""}, {"QUORVEX2_SIM_TRACE", ""}};
  std::vector<std::pair<std::string, std::string>> statsEnv = timedEnv;
  // Index 1 is the QUORVEX2_SIM_STATS entry of timedEnv; reordering that list would send the path
  // to another variable.
  statsEnv[1].second = stats;

  std::string valgrind = o.instructions == "off" ? std::string() : findValgrind();
  // Only "on" insists on valgrind. With "auto" an empty path is accepted and the run goes on.
  if (o.instructions == "on" && valgrind.empty()) {
    std::fprintf(stderr, "qvbench: --instructions on needs valgrind on PATH\n");
    return 2;
  }
  const std::string scratch = dir + "/callgrind.txt";
  const std::string loadBefore = loadAverages();
  Json results = Json::array();
  // The repeated-request report, one line per command, request (without its
  // controller), count and verdict, with the systems and controllers seen.
  struct ReportLine {
    std::vector<std::string> systems;
    std::vector<std::string> controllers;
  };
  // The map sorts its lines by text, so this list keeps the order in which they were first seen
  // for printing.
  std::vector<std::string> reportOrder;
  std::map<std::string, ReportLine> report;
  std::printf("quorvex2 benchmarks: %d timed runs per command after one warm-up; medians;\n"
              "x wall, x cpu = the command's wall and CPU time over the floor's (a C program printing one line, linked\n"
              "as the tool is), whose own CPU time is floor ms; each program runs as the child of a small helper, so\n"
              "peak MB and cpu ms are the command's own; Minstr = millions of instructions of one run under callgrind\n"
              "(- without valgrind); sim %% = the simulated platform's share of them counted whole (every call into\n"
              "it with all it does, and its end of run); sim ms = the simulator reading (and, marked w, writing back)\n"
              "its state file in one run\n"
              "load average at the start: %s\n",
              o.runs, loadBefore.c_str());
  for (const std::string& size : o.sizes) {
    System s;
    if (!systemOf(size, &s)) {
      std::fprintf(stderr, "qvbench: unknown size '%s' (default or CxD)\n", size.c_str());
      return 2;
    }
    std::vector<std::string> initArgs = {sim};
    initArgs.insert(initArgs.end(), s.init.begin(), s.init.end());
    RunResult init = runProgram(initArgs, timedEnv, dir, false);
    if (!init.started || init.exitCode != 0) {
      std::fprintf(stderr, "qvbench: qvsim %s failed (%d)\n", size.c_str(), init.exitCode);
      return 2;
    }
    std::printf("\nsystem %s\n", size.c_str());
    std::printf("%-26s %-13s %8s %8s %8s %7s %7s %9s %6s %8s %8s %7s %7s %7s %s\n", "command", "state", "wall ms",
                "cpu ms", "floor ms", "x wall", "x cpu", "Minstr", "sim %", "peak MB", "sim ms", "driver", "MPI", "FW",
                "repeats");
    for (const char* command : kCommands) {
      // Counts every run of this command, so a changing one alternates its value without a gap.
      // With 5 timed runs the warm-up is run 0 (31), the timed runs are 1 to 5 (32, 31, 32, 31,
      // 32), the counting run is 6 (31) and the instruction run is 7 (32).
      int n = 0;
      RunResult warm = runProgram(argsFor(tool, command, n++), timedEnv, dir, true);
      if (!warm.started) {
        std::fprintf(stderr, "qvbench: cannot run %s\n", tool.c_str());
        return 2;
      }
      bool built = warm.output.find(kNotBuilt) == std::string::npos;
      // The floor program gets its own warm-up, whose result is dropped.
      runProgram({floorProg}, timedEnv, dir, false);
      // Paired runs: the floor just before each run of the command.
      std::vector<double> wall, cpu, floorWall, floorCpu;
      // The peak is the largest of the timed runs, not their median; it is kept in KB and printed
      // divided by 1024.
      long peak = 0;
      for (int i = 0; i < o.runs; ++i) {
        RunResult f = runProgram({floorProg}, timedEnv, dir, false);
        floorWall.push_back(f.wallMs);
        floorCpu.push_back(f.cpuMs);
        pauseBefore(command);
        RunResult r = runProgram(argsFor(tool, command, n++), timedEnv, dir, false);
        wall.push_back(r.wallMs);
        cpu.push_back(r.cpuMs);
        if (r.peakKB > peak) peak = r.peakKB;
      }
      // readStats adds up every line it finds, so the lines of the command before must be gone
      // before the counting run starts.
      std::remove(stats.c_str());
      pauseBefore(command);
      runProgram(argsFor(tool, command, n++), statsEnv, dir, false);
      RunCounts c = readStats(stats);
      std::vector<Repeat> reps = findRepeats(c.requests);
      // These count distinct repeated requests, not how often each was sent: one request sent five
      // times adds one.
      unsigned expected = 0, unexplained = 0;
      for (const Repeat& r : reps) (r.expected ? expected : unexplained)++;

      // A floor median of zero gives ratio 0 instead of a division by zero. A 12 ms command over a
      // 2 ms floor shows 6.00.
      double w = median(wall), fw = median(floorWall), ratio = fw > 0 ? w / fw : 0;
      double cm = median(cpu), fc = median(floorCpu), cpuRatio = fc > 0 ? cm / fc : 0;
      pauseBefore(command);
      const InstructionCount ic = countInstructions(valgrind, argsFor(tool, command, n++), timedEnv, dir, scratch);
      const unsigned long long instr = ic.total;
      char instrText[32], simShareText[32];
      // A zero total means there is no count: both columns show "-" and the share is not divided
      // by zero. With 12,000,000 instructions, 3,000,000 of them the simulator's, the texts are
      // "12.0" and "25.0".
      if (instr) {
        std::snprintf(instrText, sizeof instrText, "%.1f", instr / 1e6);
        std::snprintf(simShareText, sizeof simShareText, "%.1f", 100.0 * static_cast<double>(ic.simulator) / instr);
      } else {
        std::snprintf(instrText, sizeof instrText, "-");
        std::snprintf(simShareText, sizeof simShareText, "-");
      }
      // Two expected repeats and one other give "2 expected, 1 UNEXPLAINED"; with only the other
      // it reads "0 expected, 1 UNEXPLAINED".
      std::string repText = reps.empty() ? "none" : std::to_string(expected) + " expected";
      if (unexplained) repText += ", " + std::to_string(unexplained) + " UNEXPLAINED";
      std::string stateText = built ? "built" : "not built yet";
      // The simulator's state file work of the counting run; "w" when the
      // run wrote the file back.
      char simText[32];
      // The sums are in microseconds: 1200 for loading and 300 for saving print as "1.50w" when
      // the file was written.
      std::snprintf(simText, sizeof simText, "%.2f%s", (c.stateLoadUs + c.stateSaveUs) / 1000.0,
                    c.stateWritten ? "w" : "");
      std::printf("%-26s %-13s %8.2f %8.2f %8.2f %7.2f %7.2f %9s %6s %8.1f %8s %7llu %7llu %7llu %s", command,
                  stateText.c_str(), w, cm, fc, ratio, cpuRatio, instrText, simShareText, peak / 1024.0, simText, static_cast<unsigned long long>(c.driverCalls),
                  static_cast<unsigned long long>(c.mpiRequests), static_cast<unsigned long long>(c.firmwareCommands),
                  repText.c_str());
      auto was = previous.find(key(size, command));
      if (was != previous.end()) std::printf("  (was %.2f ms)", was->second.value("wallMs", 0.0));
      std::printf("\n");

      Json reps_ = Json::array();
      for (const Repeat& r : reps) {
        reps_.push_back({{"request", r.request}, {"count", r.count}, {"expected", r.expected}, {"reason", r.reason}});
        // The first word of a request is its controller and the rest says what was asked. Without
        // a blank the whole text counts as the controller and the rest is empty.
        size_t sp = r.request.find(' ');
        std::string ctrl = r.request.substr(0, sp), what = sp == std::string::npos ? "" : r.request.substr(sp + 1);
        // The line is also the map key. It leaves the controller out, so the same repeat on eight
        // controllers becomes one line, while a different count or verdict starts a new one.
        std::string line = std::string(command) + ": " + std::to_string(r.count) + "x " + what + "  [" +
                           (r.expected ? "expected: " + r.reason
                                       : "UNEXPLAINED" + (r.reason.empty() ? "" : ": " + r.reason)) +
                           "]";
        auto it = report.find(line);
        if (it == report.end()) {
          reportOrder.push_back(line);
          it = report.emplace(line, ReportLine{}).first;
        }
        // Comparing with the last entry is enough for systems, since all commands of one size are
        // measured before the next size begins.
        auto addOnce = [](std::vector<std::string>& v, const std::string& x) {
          if (v.empty() || v.back() != x) v.push_back(x);
        };
        addOnce(it->second.systems, size);
        // Controllers come round again with each size, so here the whole list is searched.
        if (std::find(it->second.controllers.begin(), it->second.controllers.end(), ctrl) == it->second.controllers.end())
          it->second.controllers.push_back(ctrl);
      }
      // The --compare option reads back "system", "command" and "wallMs"; renaming one of them
      // would cut off comparison with files already written.
      results.push_back({{"system", size},
                         {"command", command},
                         {"built", built},
                         {"wallMs", w},
                         {"cpuMs", median(cpu)},
                         {"floorWallMs", fw},
                         {"ratioToFloor", ratio},
                         {"floorCpuMs", fc},
                         {"cpuRatioToFloor", cpuRatio},
                         {"instructions", instr},
                         {"simulatorInstructions", ic.simulator},
                         {"peakKB", peak},
                         {"driverCalls", c.driverCalls},
                         {"mpiRequests", c.mpiRequests},
                         {"firmwareCommands", c.firmwareCommands},
                         {"simStateLoadUs", c.stateLoadUs},
                         {"simStateSaveUs", c.stateSaveUs},
                         {"simStateWritten", c.stateWritten},
                         {"repeats", reps_}});
    }
  }

  std::printf("\nrepeated requests (identical contents within one run)\n");
  if (reportOrder.empty()) std::printf("  none\n");
  for (const std::string& l : reportOrder) {
    const ReportLine& r = report[l];
    std::string systems;
    for (const std::string& x : r.systems) systems += (systems.empty() ? "" : ",") + x;
    std::printf("  %s\n      on %s, %zu controller(s)\n", l.c_str(), systems.c_str(), r.controllers.size());
  }

  char host[256] = "?";
  // The initializer fills the rest of the array with zeros and the last byte is withheld from the
  // call, so a cut host name still ends in a null.
  gethostname(host, sizeof host - 1);
  time_t now = time(nullptr);
  char when[32];
  strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%SZ", gmtime(&now));
  const std::string loadAfter = loadAverages();
  std::printf("\nload average at the end: %s\n", loadAfter.c_str());
  Json doc = {{"host", host},       {"date", when},           {"runs", o.runs},
              {"loadBefore", loadBefore}, {"loadAfter", loadAfter}, {"results", results}};
  std::ofstream out(o.jsonPath);
  out << doc.dump(2) << "\n";
  if (!out) std::fprintf(stderr, "qvbench: cannot write %s\n", o.jsonPath.c_str());
  else std::printf("\nresults written to %s\n", o.jsonPath.c_str());

  // The error_code form does not throw, and a directory that cannot be removed does not change the
  // exit code.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return out ? 0 : 1;
}
