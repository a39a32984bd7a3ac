// The simulator's state file: where it lives, the exclusive lock that
// serialises runs, and loading and saving with an atomic replace.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sim/core/SimJson.h"

namespace qvsim {

// The state file path: $QUORVEX2_SIM_STATE, else
// $XDG_STATE_HOME/quorvex2/sim-state.json, else
// $HOME/.local/state/quorvex2/sim-state.json. Empty when none can be formed.
std::string stateFilePath();

// Outcome of a store operation.
enum class StoreStatus {
  Ok,
  Created,     // the file did not exist and was created from the default system
  ParseError,  // the file exists but is not a valid state; it is left untouched
  IoError,     // a directory, the lock, a read or a write failed
};

// The largest state file a run reads; a larger one is refused unread.
constexpr size_t kMaxStateFileBytes = size_t(512) << 20;

// Called after the new state is written to its temporary file and synced,
// just before the rename that makes it the state; tmpPath names that
// temporary file. Tests install one to stop a run at that point.
typedef void (*BeforeReplaceHook)(const std::string& tmpPath);
void setBeforeReplaceHook(BeforeReplaceHook hook);

// One open state file. A state path that is a symbolic link stands for its
// target: the target is read, locked and replaced, and the link stays. A
// path that exists and is not a regular file is refused before any lock is
// created. The exclusive lock on "<target>.lock" is held from open() until
// close() (or destruction); the state file itself is only ever replaced
// whole (temporary file, fsync, rename, fsync of the directory), so readers
// never see a torn file.
class StateStore {
 public:
  StateStore();
  ~StateStore();
  StateStore(const StateStore&) = delete;
  StateStore& operator=(const StateStore&) = delete;

  // Takes the lock (waiting for other runs) and reads the file. A missing
  // file is created from the default system when createIfMissing is set.
  // On ParseError or IoError, error() tells what and names the file.
  StoreStatus open(const std::string& path, bool createIfMissing = true);
  // Takes the lock without reading the file (for a reset).
  StoreStatus lockOnly(const std::string& path);
  // Writes state atomically. Returns Ok or IoError.
  StoreStatus save(const Json& state);
  // Writes state atomically unless its text equals the text last read or
  // written (then nothing is touched and *written is false).
  StoreStatus saveIfChanged(const Json& state, bool* written);
  // Releases the lock. Idempotent.
  void close();

  bool isOpen() const { return lockFd_ >= 0; }
  // The whole model: controllers not read yet are read first.
  Json& state();
  // The model as read so far: a controller not read yet stands as its view
  // (isControllerView) until loadController() or findController() reads it.
  Json& lazyState() { return state_; }
  // Reads the controller that stands at position `at` of the controllers
  // list as a view, or the drive list of one read but for it (see
  // loadBody); returns it, or null when it is neither.
  Json* loadController(size_t at);
  // Reads the controller that stands at position `at` as a view but for its
  // drive list, which stays as the view holds it (isControllerBody) until
  // loadController() reads it: the answer to requests that never read a
  // controller's drives. Returns it (or the controller, when it was read
  // already), or null.
  Json* loadBody(size_t at);
  // True when the model holds controllers not read yet (or not whole).
  bool hasViews() const { return views_ + bodyCount_ > 0; }
  // Microseconds spent reading controllers since the last call (and resets).
  uint64_t takeLoadMicros() {
    const uint64_t us = loadMicros_;
    loadMicros_ = 0;
    return us;
  }
  // Bytes of the state file read since open() (the head, each controller's
  // line as it is reached, and lines read to be copied into a new file).
  uint64_t bytesRead() const { return bytesRead_; }
  // The path given to open(), and the file it stands for (the link target).
  const std::string& path() const { return path_; }
  const std::string& filePath() const { return file_; }
  const std::string& error() const { return error_; }

 private:
  StoreStatus takeLock(const std::string& path);
  // What a write puts in the file, in order: runs of text composed here, and
  // runs of the file as it stands (lines of controllers kept as they were),
  // copied by the system without passing through this process.
  struct Composed {
    struct Run {
      bool fromFile = false;
      size_t at = 0, length = 0;  // in text, or in the file
    };
    std::string text;
    std::vector<Run> runs;
    size_t size = 0;
    size_t linesAt = 0;  // where the first controller's line begins
    void add(const char* data, size_t length);
    void add(const std::string& s) { add(s.data(), s.size()); }
    void add(char c) { add(&c, 1); }
    void addFromFile(size_t at, size_t length);
    bool allText() const;
  };
  StoreStatus writeText(const Composed& out);
  std::string changedInPlace() const;
  // Read whole, every controller line is checked against its checksum here;
  // read by its head, each line is checked when segmentText() reads it.
  bool readLayout(const std::string& text, size_t fileSize, bool whole);
  // The text of segment k as read (null when it cannot be read).
  const char* segmentText(size_t k);
  // A controller's line, and where its drive list lies in it when known.
  struct Line {
    std::string text;
    size_t drivesAt = std::string::npos, drivesLength = 0;
  };
  // The line of each controller dumped during one write, by controller, so
  // that telling whether it changed and writing it dump it once.
  typedef std::map<const Json*, Line> Dumps;
  bool unchanged(const Json& state, Dumps* dumps);
  void closeData();
  std::string keptStamp() const;
  void keepStamp(const std::string& stamp);
  // A controller's lines in text_ as read: its index entry and its
  // segment, with the segment's length and checksum.
  struct Segment {
    size_t entryAt = 0, entryLength = 0;
    size_t at = 0, length = 0;
    uint64_t crc = 0;
    size_t drivesAt = 0, drivesLength = 0;  // the drive list in the line, as its entry says
  };
  // The file of state; keptAt[k] is where segment k (with its entry) stands
  // in it, length 0 when it is not kept.
  Composed compose(const Json& state, std::vector<Segment>* keptAt, bool* readFailed, Dumps* dumps) const;
  // True when the lines of dataFd_ are as the open found them, known from
  // its stamp alone (see settled_).
  bool dataUnchanged() const;
  StoreStatus write(const Json& state, bool always, bool* written);
  std::vector<Segment> segments_;
  size_t views_ = 0;
  // Of each segment read but for its drives: its line as read, and where in
  // it the drive list's text lies.
  struct Body {
    std::string line;
    size_t drivesAt = 0, drivesLength = 0;
  };
  std::vector<Body> bodies_;
  size_t bodyCount_ = 0;
  Line bodyLine(const Json& body) const;
  // The line a controller of the model is written as.
  Line lineOf(const Json& ctrl) const;
  uint64_t loadMicros_ = 0;  // spent reading controllers (see takeLoadMicros)
  void countLoad(std::chrono::steady_clock::time_point since);

  int lockFd_ = -1;
  std::string path_;
  std::string file_;
  // The file's text as last read or written: the whole of it (whole_), or
  // its head up to the system line, the controllers' lines read from dataFd_
  // into read_ as they are reached.
  std::string text_;
  bool whole_ = false;
  std::vector<std::string> read_;
  int dataFd_ = -1;
  // The stamp of dataFd_ when it was opened, and whether that version was
  // old enough then that any later change to it moves its stamp: file times
  // step by the system's clock tick, so a change within the tick of the last
  // one may leave them as they were.
  std::string dataStamp_;
  bool settled_ = false;
  size_t systemAt_ = 0, systemLength_ = 0;
  size_t linesAt_ = 0;  // where the first controller's line begins in the file
  // segments_ and the system line's place describe every line of text_ as
  // read (not after a write, which keeps only the places of lines it copied).
  bool placesRead_ = false;
  mutable uint64_t bytesRead_ = 0;  // counted by compose() too
  std::string error_;
  Json state_;
};

// The state file's layout. The file is one JSON object written as lines:
// the layout number and the opening of the controller index; one index
// entry per controller; the index's end with every member of the system but
// the controllers, and the opening of the controllers list; one line per
// controller; the list's and the object's ends. An index entry gives its
// controller line's length, the CRC-32 of that line and the controller's
// view: what discovery reads of a controller it does not address (see
// controllerView). A run parses the index and the system line, and a
// controller's line when it first reaches that controller; the lines of a
// controller never parsed are written back byte for byte. A file whose lines
// do not match their index (or a file in the older layout, one object) is
// read whole, and rewritten in this layout by the next save.
constexpr int kStateLayout = 2;

// A controller's view: the controller with its lists reduced to what
// discovery reads of them: of a drive its persistent id, its state when
// failed, its predictive-failure count when not 0, and state, interface and
// address when the host sees it (a drive with none of these stands as its
// bare persistent id, a number); of a virtual drive its
// target id, state and preserved cache; of an enclosure its SES device's
// persistent id; of the phys and arrays their number (empty objects); the
// PCIe lanes not at all; of the capability profile the entries that differ
// from its personality's default (the whole profile when it reports only
// what it lists). Marked so that isControllerView() tells it from a
// controller.
Json controllerView(const Json& ctrl);
bool isControllerView(const Json& ctrl);
// A controller read but for its drive list (StateStore::loadBody), marked so.
bool isControllerBody(const Json& ctrl);
// Reads the view at position `at` of the controllers of state, a model held
// by an open store, but for its drive list; the controller so read, or null.
Json* loadBodyOf(Json& state, size_t at);
// Reads the view at position `at` of the controllers of state, a model held
// by an open store; the controller read, or null.
Json* loadControllerOf(Json& state, size_t at);

// Creates the directories of path's parent (mode 0700 for new ones).
// Returns true when the parent directory exists afterwards.
bool makeParentDirs(const std::string& path);

}  // namespace qvsim
