// Event callback registration through the library entry: ids, the limit of
// 64 registrations, refused inputs and unregistration; the driver's event
// notice with a registration that has nothing unread starts no worker.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "libcore_support.h"
#include "source/common/inc/zlaen.h"

using namespace libcore;

namespace {

std::atomic<U32> gPosted{0};
U32 onEvents(ZL8_AEN_CALLBACK_INFO ci) {
  gPosted += ci.eventCount;
  return 0;
}

// A callback that holds its worker until the test lets it go: it says
// when it is held, and waits to be released, on one condition.
std::mutex gHoldMutex;
std::condition_variable gHoldChanged;
bool gHeld = false, gRelease = false;
U32 holdEvents(ZL8_AEN_CALLBACK_INFO) {
  std::unique_lock<std::mutex> lock(gHoldMutex);
  gHeld = true;
  gHoldChanged.notify_all();
  gHoldChanged.wait(lock, [] { return gRelease; });
  return 0;
}

class Aen : public SimFixture {
 protected:
  void SetUp() override {
    SimFixture::SetUp();
    writeState(qvsim::buildDefaultSystem());
    std::vector<U8> list;
    ASSERT_EQ(init(list), 0u);
    info.assign(64, 0);
  }
  U32 reg(U8 type, U16 cls, U32* id, bool callback = true, ZL8_AEN_CALLBACK fn = &onEvents) {
    ZL8_AEN_REG_INPUT in;
    memset(&in, 0, sizeof in);
    zlSetHdr(&in, ZL8_API_HEADER_TYPE_REGULAR, 0);
    in.header.availableSizeInBytes = sizeof in;
    in.ptrFunc = callback ? reinterpret_cast<uintptr_t>(fn) : 0;
    in.ctrlId = 0;
    in.eventLocale = 0xFFFF;
    in.eventClass = cls;
    U8 cb[64] = {};
    U64 a = reinterpret_cast<uintptr_t>(info.data());
    U32 len = static_cast<U32>(info.size());
    memcpy(cb, &a, 8);
    memcpy(cb + 8, &len, 4);
    ZL8_AEN_REG_OUTPUT out;
    memset(&out, 0, sizeof out);
    Packet pk(ZL8_LIB_CMD_TYPE, ZL8_REGISTER_AEN, 3);
    pk.p()->cmdParam0.cmdParam_1b[0] = type;
    pk.setBuf(0, &out, sizeof out, ZL8_DIR_READ);
    pk.setBuf(1, &in, sizeof in, ZL8_DIR_WRITE);
    pk.setBuf(2, cb, sizeof cb, ZL8_DIR_READ);
    U32 r = pk.run();
    if (id) *id = out.registrationId;
    return r;
  }
  U32 unreg(U32 id) {
    Packet pk(ZL8_LIB_CMD_TYPE, ZL8_UNREGISTER_AEN, 0);
    pk.p()->cmdParam0.cmdParam_4b[0] = id;
    return pk.run();
  }
  std::vector<U8> info;
};

TEST_F(Aen, IdsAreReusedOnlyAfterTheNextRegistration) {
  U32 a = 99, b = 99, c = 99, d = 99;
  ASSERT_EQ(reg(2, 0, &a), 0u);
  ASSERT_EQ(reg(2, 0, &b), 0u);
  EXPECT_EQ(a, 0u);
  EXPECT_EQ(b, 1u);
  ASSERT_EQ(unreg(0), 0u);
  ASSERT_EQ(reg(2, 0, &c), 0u);
  EXPECT_EQ(c, 2u);
  ASSERT_EQ(reg(1, 0, &d), 0u);  // library events: stored, nothing posts them
  EXPECT_EQ(d, 0u);
  EXPECT_EQ(unreg(77), ZL8_STATUS_AEN_NOT_FOUND);
}

TEST_F(Aen, DriverNoticePostsTheNewestEventOnceAndThenNothing) {
  U32 id = 99;
  gPosted = 0;
  gQuitAEN = 0;  // an earlier library end in this process stopped the event machinery
  ASSERT_EQ(reg(2, 0, &id), 0u);
  AEN_REGISTER* r = gZL8Aen.first;
  ASSERT_NE(r, nullptr);
  const U32 newest = r->currentSeqNum;
  // The registration starts at the newest event, which counts as unread.
  notifyEventsHost();
  for (int i = 0; i < 500 && r->workerThreadInProg; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(r->workerThreadInProg.load(), 0);
  EXPECT_EQ(gPosted.load(), 1u);
  EXPECT_EQ(r->currentSeqNum, newest + 1);
  // Nothing unread now: no worker, nothing posted.
  notifyEventsHost();
  EXPECT_EQ(r->workerThreadInProg.load(), 0);
  EXPECT_EQ(gPosted.load(), 1u);
  EXPECT_EQ(unreg(id), 0u);
}

TEST_F(Aen, LibraryEndStopsARunningWorker) {
  gQuitAEN = 0;
  {
    std::lock_guard<std::mutex> lock(gHoldMutex);
    gHeld = false;
    gRelease = false;
  }
  ASSERT_EQ(reg(2, 0, nullptr, true, &holdEvents), 0u);
  AEN_REGISTER* r = gZL8Aen.first;
  ASSERT_NE(r, nullptr);
  notifyEventsHost();
  {
    std::unique_lock<std::mutex> lock(gHoldMutex);
    ASSERT_TRUE(gHoldChanged.wait_for(lock, std::chrono::seconds(60), [] { return gHeld; }))
        << "the worker reached the callback";
  }
  EXPECT_EQ(runningEventWorkers(), 1u);
  // Library end asks the worker to stop and waits for it; the callback
  // returns once the unregistration is under way.
  std::thread end([this] { exit(); });
  for (int i = 0; i < 500 && !r->unregisterFlag; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  {
    std::lock_guard<std::mutex> lock(gHoldMutex);
    gRelease = true;
  }
  gHoldChanged.notify_all();
  end.join();
  EXPECT_EQ(gZL8Aen.regCount, 0);
  EXPECT_EQ(gZL8Aen.first, nullptr);
  EXPECT_EQ(runningEventWorkers(), 0u) << "no worker outlives library end";
  EXPECT_EQ(gQuitAEN.load(), 1);
}

TEST_F(Aen, RefusedRegistrations) {
  EXPECT_EQ(reg(2, 7, nullptr), ZL8_STATUS_INVALID_INPUT_PARAMETER);
  EXPECT_EQ(reg(3, 0, nullptr), ZL8_STATUS_INVALID_INPUT_PARAMETER);
  EXPECT_EQ(reg(2, 0, nullptr, false), ZL8_STATUS_AEN_NO_CALLBACK);
  info.resize(16);
  EXPECT_EQ(reg(2, 0, nullptr), ZL8_STATUS_INVALID_DATA_BUF_LENGTH);
  info.resize(64);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(reg(2, 0, nullptr), 0u) << i;
  EXPECT_EQ(reg(2, 0, nullptr), ZL8_STATUS_AEN_MAX_REGISTRATIONS);
  EXPECT_EQ(gZL8Aen.regCount, 64);
  exit();  // library end unregisters every registration
  EXPECT_EQ(gZL8Aen.regCount, 0);
}

}  // namespace
