// Whole runs through the platform calls, several processes at once against
// one state file: each run holds the lock from its first driver call to its
// last, so no run's change is lost.
#include "SimHarness.h"

#include <sys/wait.h>

using namespace simtest;

namespace {

class ConcurrentRuns : public SimTest {};

TEST_F(ConcurrentRuns, EveryRunsResetIsKept) {
  useFixture("default");
  const int kProcs = 5, kRuns = 4;
  std::vector<pid_t> kids;
  for (int p = 0; p < kProcs; ++p) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (int i = 0; i < kRuns; ++i) {
        vmk_MgmtUserHandle h = connect(0);
        if (!h) _exit(2);
        DRV_RESET rs{1, DRV_STATUS_NOT_FILLED};
        if (vmk_MgmtUserCallbackInvokeInt(h, 0, DRV_CB_RESET, 1, &rs) != VMK_OK || rs.ret_val != 0) _exit(3);
        if (vmk_MgmtUserDestroy(h) != VMK_OK) _exit(4);  // the run ends and releases the lock
      }
      _exit(0);
    }
    kids.push_back(pid);
  }
  for (pid_t k : kids) {
    int status = 0;
    ASSERT_EQ(waitpid(k, &status, 0), k);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  Json s = readState();
  EXPECT_EQ(qvsim::getU(s["controllers"][0], "resetCount"), static_cast<uint64_t>(kProcs * kRuns));
  EXPECT_EQ(qvsim::getU(s["controllers"][0], "seqNum"), static_cast<uint64_t>(1 + kProcs * kRuns));
}

}  // namespace
