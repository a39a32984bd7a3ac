// The host's kernel message log: the records of the model's "kernelLog"
// ([{"time": seconds since the epoch, "text": "..."}], oldest first). A
// model whose "kernelLog" is not a list ("unreadable") answers that the log
// cannot be read.
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/vmksystem.h"
#include "sim/SimControl.h"
#include "sim/core/Session.h"
#include "sim/model/Model.h"

using namespace qvsim;

extern "C" {

int VmkuserSystem_ReadKernelLog(VmkKernelLogRecord** records, int* count) {
  if (!records || !count) return -1;
  *records = nullptr;
  *count = 0;
  Session& s = Session::instance();
  std::lock_guard<std::recursive_mutex> g(s.mutex());
  if (!s.begin(simStoreModel())) return -1;
  const Json& state = s.lazyState();  // a member of the system part
  if (state.contains("kernelLog") && !state["kernelLog"].is_array()) return -1;
  const Json& log = getA(state, "kernelLog");
  if (log.empty()) return 0;
  VmkKernelLogRecord* out = static_cast<VmkKernelLogRecord*>(std::calloc(log.size(), sizeof(VmkKernelLogRecord)));
  if (!out) return -1;
  int n = 0;
  for (const auto& r : log) {
    out[n].timeSec = static_cast<int64_t>(getU(r, "time"));
    const std::string text = getS(r, "text");
    std::strncpy(out[n].text, text.c_str(), sizeof(out[n].text) - 1);
    ++n;
  }
  *records = out;
  *count = n;
  return 0;
}

}  // extern "C"
