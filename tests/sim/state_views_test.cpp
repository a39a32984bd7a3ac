// A run reads a controller's row only once it reaches that controller:
// discovery of a controller it does not address is answered from the
// controller's view, and those answers are the controller's own; a
// controller read but for its drives keeps them as they were.
#include "SimHarness.h"

#include <array>
#include <deque>
#include <functional>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "sim/core/Session.h"
#include "sim/model/CapabilityFields.h"
#include "sim/model/CapabilityProfile.h"
#include "sim/model/Model.h"
#include "platform/vmkstorage.h"
#include "wire/Opcodes.h"

using namespace simtest;

namespace {

typedef std::vector<uint8_t> Bytes;

template <class T>
Bytes bytesOf(const T& v) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(&v);
  return Bytes(p, p + sizeof v);
}

class StateViews : public SimTest {
 protected:
  // The line of controller position i of the file (the first line is the
  // index and the system part).
  std::string controllerLine(const std::string& text, size_t i) {
    std::istringstream in(text);
    std::string line;
    for (size_t n = 0; n <= i + 1 && std::getline(in, line); ++n) {
    }
    return line;
  }
  // Sends a firmware command (mailbox byte 0 mbox0 unless it is -1, buffers
  // of these lengths to read) to controller n and adds all of its answer.
  void firmwareAnswer(vmk_MgmtUserHandle h, uint32_t n, uint32_t opcode, int mbox0,
                      const std::vector<uint32_t>& reads, std::vector<Bytes>* out) {
    uint8_t mbox[32] = {};
    if (mbox0 >= 0) mbox[0] = static_cast<uint8_t>(mbox0);
    std::vector<Buf> bufs;
    for (uint32_t len : reads) bufs.emplace_back(Buf::Read, len);
    std::vector<Buf*> ptrs;
    for (Buf& b : bufs) ptrs.push_back(&b);
    DcmdResult r = sendDcmd(h, opcode, mbox, ptrs, n);
    out->push_back(Bytes{static_cast<uint8_t>(r.invoke), r.replyType});
    out->push_back(bytesOf(r.fwStatus));
    out->push_back(bytesOf(r.ext));
    for (uint32_t k : r.transferred) out->push_back(bytesOf(k));
    for (Buf& b : bufs) out->push_back(b.bytes);
  }

  // Sends discovery's requests to controller n and returns every answer.
  std::vector<Bytes> discover(vmk_MgmtUserHandle h, uint32_t n) {
    std::vector<Bytes> out;
    DRV_ADAPTER_INFO a;
    std::memset(&a, 0, sizeof a);
    a.ret_val = DRV_STATUS_NOT_FILLED;
    out.push_back(Bytes{static_cast<uint8_t>(vmk_MgmtUserCallbackInvokeInt(h, 0, DRV_CB_ADAPTER_INFO, 1, &a))});
    out.push_back(bytesOf(a));
    DRV_PCI_CONFIG pci;
    std::memset(&pci, 0, sizeof pci);
    vmk_MgmtUserCallbackInvokeInt(h, 0, DRV_CB_PCI_CONFIG, 1, &pci);
    out.push_back(bytesOf(pci));
    DRV_LOG_DATA_ENABLE le;
    std::memset(&le, 0, sizeof le);
    vmk_MgmtUserCallbackInvokeInt(h, 0, DRV_CB_LOG_DATA_ENABLE, 1, &le);
    out.push_back(bytesOf(le));
    DRV_CHANGE_COUNT cc;
    std::memset(&cc, 0, sizeof cc);
    vmk_MgmtUserCallbackInvokeInt(h, 0, DRV_CB_CHANGE_COUNT, 1, &cc);
    out.push_back(bytesOf(cc));
    std::vector<DRV_TARGET_ENTRY> targets(1024);
    DRV_TARGET_INFO t;
    std::memset(&t, 0, sizeof t);
    t.buf = reinterpret_cast<uintptr_t>(targets.data());
    t.buf_length = static_cast<uint32_t>(targets.size() * sizeof(DRV_TARGET_ENTRY));
    vmk_MgmtUserCallbackInvokeInt(h, 0, DRV_CB_TARGET_INFO, 1, &t);
    t.buf = 0;
    out.push_back(bytesOf(t));
    out.push_back(Bytes(reinterpret_cast<uint8_t*>(targets.data()),
                        reinterpret_cast<uint8_t*>(targets.data() + targets.size())));

    MPI3_REQUEST_HEADER facts;
    std::memset(&facts, 0, sizeof facts);
    facts.Function = MPI3_FUNCTION_IOC_FACTS;
    Bytes factsData(sizeof(MPI3_IOC_FACTS_DATA)), factsReply(MPI3_DCMD_REPLY_BUFFER_BYTES);
    uint32_t st = 0;
    sendMpt(h, &facts, sizeof facts / 4,
            {bufEntry(DRV_BUF_MPI_REPLY, static_cast<uint32_t>(factsReply.size()), factsReply.data()),
             bufEntry(DRV_BUF_DATA_IN, static_cast<uint32_t>(factsData.size()), factsData.data())},
            &st);
    out.push_back(factsData);
    out.push_back(factsReply);
    out.push_back(bytesOf(st));

    // The storage stack's view: the adapter at the controller's PCI
    // location, its device names and each device's path.
    const Json* c = qvsim::findController(static_cast<const Json&>(qvsim::Session::instance().lazyState()), n);
    const Json& loc = qvsim::getO(*c, "pci");
    char adapter[32] = {};
    out.push_back(Bytes{static_cast<uint8_t>(VmkuserStorage_MapBusSlotFuncToVmkernelAdapterIdentifier(
        static_cast<int>(qvsim::getU(loc, "bus")), static_cast<int>(qvsim::getU(loc, "device")),
        static_cast<int>(qvsim::getU(loc, "function")), adapter, sizeof adapter))});
    out.push_back(Bytes(adapter, adapter + sizeof adapter));
    char* uids[512];
    int count = 0;
    VmkuserStorage_GetActiveDeviceUIDsFromVmkernelAdapterIdentifier(adapter, uids, 512, &count);
    for (int i = 0; i < count; ++i) {
      out.push_back(Bytes(uids[i], uids[i] + std::strlen(uids[i])));
      char* paths[1] = {nullptr};
      uint32_t ch = 0, tg = 0, lun = 0;
      int np = 0;
      VmkuserStorage_GetAllChannelsTargetsLunsForVmkernelDeviceUID(uids[i], paths, &ch, &tg, &lun, 1, &np);
      out.push_back(Bytes{static_cast<uint8_t>(np), static_cast<uint8_t>(ch), static_cast<uint8_t>(tg),
                          static_cast<uint8_t>(tg >> 8), static_cast<uint8_t>(lun)});
      if (np > 0) {
        out.push_back(Bytes(paths[0], paths[0] + std::strlen(paths[0])));
        std::free(paths[0]);
      }
      std::free(uids[i]);
    }

    struct Fw {
      uint32_t opcode;
      int mbox0;
      std::vector<uint32_t> reads;
    };
    const Fw fws[] = {
        {ZR8_OPC_CTRL_INFO, -1, {336}},
        {ZR8_OPC_CTRL_INFO, -1, {336, 216, 1024, 48, 336, 216}},
        {ZR8_OPC_QUERY_LIST, 0, {1024}},
        {ZR8_OPC_QUERY_LIST, 1, {1024}},
        {ZR8_OPC_QUERY_LIST, 2, {1024}},
        {ZR8_OPC_CMD_TIMEOUT_INFO, -1, {24, 24, 24}},
    };
    for (const Fw& f : fws) firmwareAnswer(h, n, f.opcode, f.mbox0, f.reads, &out);
    return out;
  }

  // What a controller stands as in the run's model.
  const char* standsAs(uint32_t n) {
    const Json* c = qvsim::findController(static_cast<const Json&>(qvsim::Session::instance().lazyState()), n);
    return !c ? "none" : std::array<const char*, 3>{"view", "body", "whole"}[static_cast<size_t>(qvsim::readLevelOf(*c))];
  }

  typedef std::function<std::vector<Bytes>(vmk_MgmtUserHandle, uint32_t)> Ask;
  // Asks each controller of every fixture and of a generated system, first
  // in a run that has read none of them and then with every controller read
  // whole, and expects the same answers. `first` is called after the first
  // asking of each controller that stood as its view on a system without
  // injected faults, background operations or a fault for the run; returns
  // how many did.
  size_t askEveryController(const Ask& ask, const std::function<void(vmk_MgmtUserHandle, uint32_t)>& first) {
    std::vector<std::string> systems = qvsim::fixtureNames();
    systems.push_back("generated");
    size_t answered = 0;
    for (const std::string& name : systems) {
      SCOPED_TRACE(name);
      Json s;
      if (name == "generated")
        EXPECT_TRUE(qvsim::generateSystem(3, 24, &s));
      else
        EXPECT_TRUE(qvsim::buildFixture(name, &s));
      writeState(s);
      for (const Json& c : qvsim::getA(s, "controllers")) {
        const uint32_t n = static_cast<uint32_t>(qvsim::getU(c, "instance"));
        SCOPED_TRACE("controller " + std::to_string(n));
        vmk_MgmtUserHandle h = connect(n);
        if (!h) continue;  // a controller the channel does not serve
        const bool viewed = std::string(standsAs(n)) == "view";
        const std::vector<Bytes> fromPart = ask(h, n);
        if (viewed && qvsim::getA(s, "faults").empty() && qvsim::getA(c, "operations").empty() &&
            !c.contains(qvsim::kRunFaultKey)) {
          first(h, n);
          ++answered;
        }
        qvsim::simEndRun();
        h = connect(n);
        EXPECT_NE(h, 0u);
        qvsim::Session::instance().state();  // every controller read
        EXPECT_STREQ(standsAs(n), "whole");
        const std::vector<Bytes> fromController = ask(h, n);
        qvsim::simEndRun();
        EXPECT_EQ(fromPart.size(), fromController.size());
        for (size_t i = 0; i < fromPart.size() && i < fromController.size(); ++i)
          EXPECT_EQ(fromPart[i], fromController[i]) << "answer " << i;
      }
    }
    EXPECT_GT(answered, systems.size());
    return answered;
  }
};

TEST_F(StateViews, DiscoveryFromAViewAnswersAsTheController) {
  askEveryController([&](vmk_MgmtUserHandle h, uint32_t n) { return discover(h, n); },
                     [&](vmk_MgmtUserHandle, uint32_t n) {
                       EXPECT_STREQ(standsAs(n), "view") << "discovery alone leaves the controller unread";
                     });
}

// The requests that never read a controller's drives (its properties, its
// phys and lanes, the configuration pages of its manufacturing data, phys
// and links) are answered from the controller read but for its drive list,
// as the whole controller answers them; a request that may read the drives
// reads them first.
TEST_F(StateViews, AControllerReadButForItsDrivesAnswersAsTheWholeOne) {
  auto ask = [&](vmk_MgmtUserHandle h, uint32_t n) {
    std::vector<Bytes> out;
    const std::pair<uint32_t, std::vector<uint32_t>> dcmds[] = {
        {ZR8_OPC_CTRL_PROPS, {144, 144, 144, 144}},
        {ZR8_OPC_SAS_PHY_CONNECTIONS, {4096}},
        {ZR8_OPC_PCIE_LANE_CONNECTIONS, {4096}}};
    for (const auto& d : dcmds) firmwareAnswer(h, n, d.first, -1, d.second, &out);
    const std::pair<uint8_t, uint8_t> pages[] = {
        {MPI3_CONFIG_PAGETYPE_MANUFACTURING, 0}, {MPI3_CONFIG_PAGETYPE_MANUFACTURING, 1},
        {MPI3_CONFIG_PAGETYPE_MANUFACTURING, 2}, {MPI3_CONFIG_PAGETYPE_MANUFACTURING, 5},
        {MPI3_CONFIG_PAGETYPE_SAS_PHY, 0},       {MPI3_CONFIG_PAGETYPE_SAS_PHY, 1},
        {MPI3_CONFIG_PAGETYPE_PCIE_LINK, 0}};
    for (const auto& pg : pages) {
      MPI3_CONFIG_REQUEST req;
      std::memset(&req, 0, sizeof req);
      req.Header.Function = MPI3_FUNCTION_CONFIG;
      req.PageType = pg.first;
      req.PageNumber = pg.second;
      req.Action = MPI3_CONFIG_ACTION_READ_CURRENT;
      Bytes data(1024), reply(MPI3_DCMD_REPLY_BUFFER_BYTES);
      req.PageLength = static_cast<uint16_t>(data.size() / 4);
      uint32_t st = 0;
      out.push_back(Bytes{static_cast<uint8_t>(sendMpt(
          h, &req, MPI3_CONFIG_REQUEST_WORDS,
          {bufEntry(DRV_BUF_MPI_REPLY, static_cast<uint32_t>(reply.size()), reply.data()),
           bufEntry(DRV_BUF_DATA_IN, static_cast<uint32_t>(data.size()), data.data())},
          &st))});
      out.push_back(bytesOf(st));
      out.push_back(reply);
      out.push_back(data);
    }
    return out;
  };
  askEveryController(ask, [&](vmk_MgmtUserHandle h, uint32_t n) {
    EXPECT_STREQ(standsAs(n), "body");
    // A request that may read the drives has them read first.
    std::vector<Buf> bufs;
    bufs.emplace_back(Buf::Read, 4096);
    std::vector<Buf*> ptrs{&bufs[0]};
    sendDcmd(h, ZR8_OPC_PD_INFO, nullptr, ptrs, n);
    EXPECT_STREQ(standsAs(n), "whole");
  });
}

// A controller read but for its drives and changed is committed with its
// drive list as it stood, and reads back whole as the controller changed.
TEST_F(StateViews, AControllerReadButForItsDrivesIsCommittedWithThemAsTheyWere) {
  Json s;
  ASSERT_TRUE(qvsim::generateSystem(3, 240, &s));
  writeState(s);
  qvsim::StateStore st;
  ASSERT_EQ(st.open(statePath_, qvsim::simStoreModel(), false), qvsim::StoreStatus::Ok) << st.error();
  Json* body = st.load(1, false);
  ASSERT_NE(body, nullptr);
  ASSERT_TRUE(qvsim::readLevelOf(*body) == qvsim::Reads::Body);
  EXPECT_EQ(qvsim::getA(*body, "drives"), qvsim::getA(qvsim::controllerView(s["controllers"][1]), "drives"))
      << "its drives as its view holds them";
  bool wrote = true;
  ASSERT_EQ(st.commit(&wrote), qvsim::StoreStatus::Ok) << st.error();
  EXPECT_FALSE(wrote) << "unchanged, nothing is written";
  (*body)["properties"]["rebuildRate"] = 55;
  s["controllers"][1]["properties"]["rebuildRate"] = 55;
  ASSERT_EQ(st.commit(&wrote), qvsim::StoreStatus::Ok) << st.error();
  EXPECT_TRUE(wrote);
  st.close();
  EXPECT_EQ(readState()["controllers"], s["controllers"]);
}

// A controller whose view lends no drive list is read whole where its body
// is asked for.
TEST_F(StateViews, AControllerWithoutADriveListIsReadWholeForItsBody) {
  Json s;
  ASSERT_TRUE(qvsim::generateSystem(3, 12, &s));
  s["controllers"][1].erase("drives");
  writeState(s);
  qvsim::StateStore st;
  ASSERT_EQ(st.open(statePath_, qvsim::simStoreModel(), false), qvsim::StoreStatus::Ok) << st.error();
  const Json* c = st.load(1, false);
  ASSERT_NE(c, nullptr) << st.error();
  EXPECT_FALSE(qvsim::readLevelOf(*c) == qvsim::Reads::Body);
  EXPECT_EQ(qvsim::getU(*c, "instance", 99), qvsim::getU(s["controllers"][1], "instance", 98));
}

// A controller read but for its drives and then read whole is read whole as
// it stands committed: another run's change to it since this run's last
// commit is not hidden by the body read before.
TEST_F(StateViews, AControllerReadWholeAfterItsBodyHasAnotherRunsChange) {
  Json s;
  ASSERT_TRUE(qvsim::generateSystem(2, 12, &s));
  writeState(s);
  qvsim::StateStore st;
  ASSERT_EQ(st.open(statePath_, qvsim::simStoreModel(), false), qvsim::StoreStatus::Ok) << st.error();
  Json* body = st.load(1, false);
  ASSERT_NE(body, nullptr);
  (*body)["properties"]["rebuildRate"] = 55;
  ASSERT_EQ(st.commit(), qvsim::StoreStatus::Ok) << st.error();
  {
    qvsim::StateStore other;
    ASSERT_EQ(other.open(statePath_, qvsim::simStoreModel(), false), qvsim::StoreStatus::Ok) << other.error();
    Json* c = other.load(1);
    ASSERT_NE(c, nullptr);
    (*c)["properties"]["rebuildRate"] = 66;
    ASSERT_EQ(other.commit(), qvsim::StoreStatus::Ok) << other.error();
  }
  const Json* whole = st.load(1);
  ASSERT_NE(whole, nullptr);
  EXPECT_FALSE(qvsim::readLevelOf(*whole) == qvsim::Reads::Body);
  EXPECT_EQ((*whole)["properties"]["rebuildRate"], 66);
  EXPECT_EQ(qvsim::getA(*whole, "drives"), s["controllers"][1]["drives"]);
}

// A view keeps of the capability profile what differs from the
// personality's default; the controller information made from it is the
// controller's own, whichever entry differs, and with a profile that
// reports only what it lists.
TEST_F(StateViews, AViewReportsTheCapabilitiesOfItsController) {
  std::deque<Json> kept;  // the profiles' learnt writes are kept by address
  auto record = [&](const Json& c) {
    ZR8_CTRL_STATIC_INFO st, pop;
    std::memset(&st, 0, sizeof st);
    std::memset(&pop, 0, sizeof pop);
    kept.push_back(c);
    qvsim::applyCapabilityProfile(kept.back(), st, pop);
    Bytes out = bytesOf(st);
    const Bytes p = bytesOf(pop);
    out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  for (int personality : {2, 0}) {
    const Json defaults = qvsim::defaultCapabilityProfile(personality);
    std::vector<Json> profiles{defaults, Json::object(), Json{{"reportOnlyListed", true}, {"supportOCE", 1}}};
    Json withOther = defaults;
    withOther["supportNVMeRecover"] = 1;
    profiles.push_back(withOther);
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
      Json p = defaults;
      p[it.key()] = it->is_number() ? Json(it->get<int64_t>() == 0 ? 1 : 0) : Json(qvsim::kNotReported);
      profiles.push_back(p);
      p[it.key()] = qvsim::kNotReported;
      profiles.push_back(p);
    }
    for (const Json& profile : profiles) {
      SCOPED_TRACE(std::to_string(personality) + " " + profile.dump());
      const Json c{{"personality", personality}, {"capabilityProfile", profile}};
      const Json view = qvsim::controllerView(c);
      EXPECT_EQ(record(view), record(c));
      if (profile == defaults) {
        EXPECT_TRUE(qvsim::getO(view, "capabilityProfile").empty());
      }
    }
  }
}

// The writes learnt from a profile are kept for the process by the
// profile's content: one changed in place is learnt afresh, and a value of
// another kind that compares equal (1.0 beside 1) is not taken for it.
TEST_F(StateViews, ACapabilityProfileIsLearntByItsContent) {
  Json c{{"personality", 2}, {"capabilityProfile", {{"supportOCE", 1}}}};
  EXPECT_EQ(qvsim::controllerCapability(c, "supportOCE"), 1u);
  c["capabilityProfile"]["supportOCE"] = 0;
  EXPECT_EQ(qvsim::controllerCapability(c, "supportOCE"), 0u);
  // Not a number: the entry is left out, the default (2) holds.
  const Json asFloat{{"personality", 2}, {"capabilityProfile", {{"supportOCE", 1.0}}}};
  EXPECT_EQ(qvsim::controllerCapability(asFloat, "supportOCE"), 2u);
  const Json unsignedOne{{"personality", 2}, {"capabilityProfile", {{"supportOCE", 1u}}}};
  EXPECT_EQ(qvsim::controllerCapability(unsignedOne, "supportOCE"), 1u);
  const Json hba{{"personality", 0}, {"capabilityProfile", {{"supportOCE", 1}}}};
  EXPECT_EQ(qvsim::controllerCapability(hba, "supportPatrolRead"), 0u);
  EXPECT_EQ(qvsim::controllerCapability(hba, "supportOCE"), 1u);
}

}  // namespace
