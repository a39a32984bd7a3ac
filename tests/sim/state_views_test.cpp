// A run reads a controller's part of the state file only once it reaches
// that controller: discovery of a controller it does not address is answered
// from the controller's view in the file's index, and those answers are the
// controller's own. Controllers never read are written back as they were.
#include "SimHarness.h"

#include <deque>
#include <functional>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "sim/core/Session.h"
#include "sim/fw/CapabilityFields.h"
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
    return !c ? "none" : qvsim::isControllerView(*c) ? "view" : qvsim::isControllerBody(*c) ? "body" : "whole";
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

// A controller read but for its drives is written with its drive list as
// it was read, and reads back whole as the controller changed; unchanged,
// it is not written at all.
TEST_F(StateViews, AControllerReadButForItsDrivesIsWrittenWithThemAsTheyWere) {
  Json s;
  ASSERT_TRUE(qvsim::generateSystem(3, 240, &s));
  writeState(s);
  const std::string text = fileText();
  const std::string line1 = controllerLine(text, 5);  // after the opening, the index and the system line, c0
  // Its index entry says where its drive list lies.
  std::string entry = controllerLine(text, 1);
  const Json span = Json::parse(entry.substr(entry[0] == ',' ? 1 : 0))["drives"];
  ASSERT_EQ(span.size(), 2u) << entry.substr(0, 80);
  const std::string segment1 = line1.substr(line1[0] == ',' ? 1 : 0);
  EXPECT_TRUE(segment1.compare(span[0].get<size_t>(), span[1].get<size_t>(), s["controllers"][1]["drives"].dump()) == 0)
      << segment1.substr(span[0].get<size_t>(), 20);
  {
    qvsim::StateStore st;
    ASSERT_EQ(st.open(statePath_, false), qvsim::StoreStatus::Ok) << st.error();
    Json* body = st.loadBody(1);
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(qvsim::isControllerBody(*body));
    EXPECT_EQ(qvsim::getA(*body, "drives"), qvsim::getA(qvsim::controllerView(s["controllers"][1]), "drives"))
        << "its drives as its view holds them";
    bool written = true;
    ASSERT_EQ(st.saveIfChanged(st.lazyState(), &written), qvsim::StoreStatus::Ok) << st.error();
    EXPECT_FALSE(written);
    EXPECT_EQ(fileText(), text);
    (*body)["properties"]["rebuildRate"] = 55;
    s["controllers"][1]["properties"]["rebuildRate"] = 55;
    ASSERT_EQ(st.saveIfChanged(st.lazyState(), &written), qvsim::StoreStatus::Ok) << st.error();
    EXPECT_TRUE(written);
    EXPECT_EQ(Json::parse(fileText())["controllers"], s["controllers"]);
    const std::string drives = "\"drives\":" + s["controllers"][1]["drives"].dump();
    EXPECT_NE(line1.find(drives), std::string::npos);
    EXPECT_NE(fileText().find(drives), std::string::npos);
    // Its drives, read after the write, are the ones it was read with.
    Json* whole = st.loadController(1);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(*whole, s["controllers"][1]);
  }
  qvsim::StateStore again;
  ASSERT_EQ(again.open(statePath_, false), qvsim::StoreStatus::Ok) << again.error();
  const Json& view = again.lazyState()["controllers"][1];
  ASSERT_TRUE(qvsim::isControllerView(view));
  const Json expected = qvsim::controllerView(s["controllers"][1]);
  EXPECT_EQ(view.size(), expected.size() + 1);  // and the marker
  for (auto it = expected.begin(); it != expected.end(); ++it) EXPECT_EQ(view.value(it.key(), Json()), *it) << it.key();
  EXPECT_EQ(again.state(), s);
}

TEST_F(StateViews, ControllersNeverReadAreWrittenBackByteForByte) {
  Json s;
  ASSERT_TRUE(qvsim::generateSystem(4, 12, &s));
  writeState(s);
  const std::string before = fileText();
  {
    qvsim::StateStore st;
    ASSERT_EQ(st.open(statePath_, false), qvsim::StoreStatus::Ok) << st.error();
    Json& lazy = st.lazyState();
    EXPECT_TRUE(st.hasViews());
    Json* c2 = qvsim::findController(lazy, 2);
    ASSERT_NE(c2, nullptr);
    EXPECT_FALSE(qvsim::isControllerView(*c2));
    EXPECT_EQ(qvsim::getA(*c2, "drives").size(), 12u) << "the controller read whole";
    (*c2)["mark"] = "changed";
    lazy["systemMark"] = 1;
    ASSERT_EQ(st.save(lazy), qvsim::StoreStatus::Ok) << st.error();
  }
  const std::string after = fileText();
  for (size_t i : {0u, 1u, 3u}) EXPECT_EQ(controllerLine(after, i), controllerLine(before, i)) << i;
  EXPECT_NE(controllerLine(after, 2), controllerLine(before, 2));
  Json whole;
  ASSERT_TRUE(qvsim::parseJson(after, &whole, nullptr)) << "the file stays one JSON document";
  EXPECT_EQ(qvsim::getS(whole["controllers"][2], "mark"), "changed");
  EXPECT_EQ(qvsim::getU(whole, "systemMark"), 1u);
  EXPECT_EQ(whole["controllers"][3]["drives"].size(), 12u);
  Json back = readState();
  EXPECT_EQ(qvsim::getS(back["controllers"][2], "mark"), "changed");
  EXPECT_FALSE(back.contains("controllerIndex")) << "the index is the file's, not the model's";
}

TEST_F(StateViews, AFileInTheOlderLayoutOrEditedByHandIsReadWhole) {
  Json s;
  ASSERT_TRUE(qvsim::generateSystem(2, 12, &s));
  // The older layout: one JSON object.
  ASSERT_TRUE(qvsim::makeParentDirs(statePath_));
  {
    std::ofstream f(statePath_);
    f << s.dump() << "\n";
  }
  {
    qvsim::StateStore st;
    ASSERT_EQ(st.open(statePath_, false), qvsim::StoreStatus::Ok) << st.error();
    EXPECT_FALSE(st.hasViews());
    EXPECT_EQ(st.lazyState()["controllers"][1]["drives"].size(), 12u);
    ASSERT_EQ(st.save(st.lazyState()), qvsim::StoreStatus::Ok);
  }
  std::string text = fileText();
  EXPECT_EQ(text.compare(0, 15, "{\"stateLayout\":"), 0) << "rewritten in the layout by controller";
  // A drive's serial number edited in place, same length: the line no
  // longer matches its checksum, so the file is read whole and the edit holds.
  const size_t firstController = text.find("\n{\"", text.find("\n],"));
  ASSERT_NE(firstController, std::string::npos);
  const size_t at = text.find("\"serial\":\"", firstController);
  ASSERT_NE(at, std::string::npos);
  text[at + 10] = 'Z';
  {
    std::ofstream f(statePath_);
    f << text;
  }
  qvsim::StateStore st;
  ASSERT_EQ(st.open(statePath_, false), qvsim::StoreStatus::Ok) << st.error();
  EXPECT_FALSE(st.hasViews());
  EXPECT_EQ(qvsim::getS(st.lazyState()["controllers"][0]["drives"][0], "serial").substr(0, 1), "Z");
}

// The views of a file's index are read member by member, a member whose
// text repeats the one before copied from it: a value that only begins like
// the one before (4 and 45, a member last in its view), a member that differs
// and an entry written by hand with spaces each read as the view itself.
TEST_F(StateViews, ViewsReadAsTheirControllersWhetherAlikeOrNot) {
  Json s;
  ASSERT_TRUE(qvsim::generateSystem(4, 12, &s));
  Json& list = s["controllers"];
  const uint64_t temps[] = {4, 45, 4, 4};
  for (size_t i = 0; i < list.size(); ++i) {
    list[i]["temperatureC"] = temps[i];
    list[i]["zzLast"] = temps[i] * 10;
  }
  list[2]["properties"]["name"] = "Other";
  writeState(s);
  // Controller 3's entry as a hand would write it.
  std::string text = fileText();
  size_t at = 0;
  for (int line = 0; line < 4; ++line) at = text.find('\n', at) + 1;
  const size_t end = text.find('\n', at);
  for (size_t p = text.find("\":", at); p < end && p != std::string::npos; p = text.find("\":", p + 3)) text.insert(p + 2, " ");
  {
    std::ofstream f(statePath_);
    f << text;
  }
  qvsim::StateStore st;
  ASSERT_EQ(st.open(statePath_, false), qvsim::StoreStatus::Ok) << st.error();
  ASSERT_TRUE(st.hasViews());
  for (size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE("controller " + std::to_string(i));
    const Json& view = st.lazyState()["controllers"][i];
    ASSERT_TRUE(qvsim::isControllerView(view));
    const Json expected = qvsim::controllerView(list[i]);
    EXPECT_EQ(view.size(), expected.size() + 1);  // and the marker
    for (auto it = expected.begin(); it != expected.end(); ++it) EXPECT_EQ(view.value(it.key(), Json()), *it) << it.key();
  }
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

// A run reads the file's index and system line, and a controller's line
// only when it reaches that controller; a run that changes nothing writes
// nothing, even with a controller read.
TEST_F(StateViews, ARunReadsTheIndexAndOnlyTheLinesOfTheControllersItReaches) {
  Json s;
  ASSERT_TRUE(qvsim::generateSystem(8, 240, &s));
  writeState(s);
  const std::string text = fileText();
  std::vector<std::string> lines;
  {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 1u + 8 + 1 + 8 + 1);  // opening, index, system, controllers, end
  size_t head = 0;
  for (size_t i = 0; i < 10; ++i) head += lines[i].size() + 1;
  struct stat before;
  ASSERT_EQ(stat(statePath_.c_str(), &before), 0);

  qvsim::StateStore st;
  ASSERT_EQ(st.open(statePath_, false), qvsim::StoreStatus::Ok) << st.error();
  ASSERT_TRUE(st.hasViews());
  EXPECT_GE(st.bytesRead(), head);
  EXPECT_LT(st.bytesRead(), head + (64u << 10)) << "read in pieces up to the system line";
  EXPECT_LT(st.bytesRead() * 4, text.size());
  for (size_t k : {5u, 0u}) {
    SCOPED_TRACE("controller " + std::to_string(k));
    const uint64_t was = st.bytesRead();
    Json* c = st.loadController(k);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(st.bytesRead() - was, lines[10 + k].size() + 1) << "its line, with the comma before it and the newline";
    EXPECT_EQ(*c, s["controllers"][k]);
    EXPECT_EQ(st.loadController(k), nullptr) << "read once";
    EXPECT_EQ(st.bytesRead() - was, lines[10 + k].size() + 1);
  }
  bool written = true;
  ASSERT_EQ(st.saveIfChanged(st.lazyState(), &written), qvsim::StoreStatus::Ok) << st.error();
  EXPECT_FALSE(written);
  st.close();
  struct stat after;
  ASSERT_EQ(stat(statePath_.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(fileText(), text);
}

// A write of a file that is still the version the open found (and old
// enough for its stamp to tell any change since) has the lines of the
// controllers it did not change copied by the system: not one of them is
// read. A second write in the run copies them from the file just written.
TEST_F(StateViews, TheLinesOfControllersNotChangedAreCopiedUnread) {
  Json s;
  ASSERT_TRUE(qvsim::generateSystem(8, 240, &s));
  writeState(s);
  usleep(120 * 1000);
  qvsim::StateStore st;
  ASSERT_EQ(st.open(statePath_, false), qvsim::StoreStatus::Ok) << st.error();
  Json* c2 = st.loadController(2);
  ASSERT_NE(c2, nullptr);
  const uint64_t read = st.bytesRead();
  for (uint64_t mark : {1u, 2u}) {
    SCOPED_TRACE("write " + std::to_string(mark));
    (*c2)["mark"] = mark;
    s["controllers"][2]["mark"] = mark;
    ASSERT_EQ(st.save(st.lazyState()), qvsim::StoreStatus::Ok) << st.error();
    if (mark == 1) {
      EXPECT_EQ(st.bytesRead(), read) << "no line read to copy it";
    }
    const Json written = Json::parse(fileText());
    EXPECT_EQ(written["controllers"], s["controllers"]);
  }
  EXPECT_GT(st.bytesRead(), read + 6 * 100000) << "the second write read the lines it copied";
  Json* c7 = st.loadController(7);
  ASSERT_NE(c7, nullptr) << st.error();
  EXPECT_EQ(*c7, s["controllers"][7]);
  st.close();
  qvsim::StateStore again;
  ASSERT_EQ(again.open(statePath_, false), qvsim::StoreStatus::Ok) << again.error();
  EXPECT_TRUE(again.hasViews()) << "read by its index";
  EXPECT_EQ(again.state(), s);
}

// A controller line changed in place after the run opened the file (by
// something that ignored the lock) is not read as if it were the line the
// index describes, whether the file was written just before or long ago.
TEST_F(StateViews, ALineChangedInPlaceAfterTheOpenIsNotRead) {
  for (bool settled : {false, true}) {
  SCOPED_TRACE(settled ? "an older file" : "a file just written");
  Json s;
  ASSERT_TRUE(qvsim::generateSystem(3, 12, &s));
  writeState(s);
  if (settled) usleep(120 * 1000);
  qvsim::StateStore st;
  ASSERT_EQ(st.open(statePath_, false), qvsim::StoreStatus::Ok) << st.error();
  std::string text = fileText();
  const size_t at = text.find("\"serial\":\"", text.find(",{", text.find("\n,{\"", text.find("\"controllers\":[\n"))));
  ASSERT_NE(at, std::string::npos);
  {
    std::fstream f(statePath_, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(at + 10));
    f.put('X');  // the same length, the same inode
  }
  EXPECT_EQ(st.loadController(1), nullptr);
  EXPECT_NE(st.error().find("no longer matches its checksum"), std::string::npos) << st.error();
  Json* c0 = st.loadController(0);
  ASSERT_NE(c0, nullptr) << "the other lines read as they were";
  // Nor is it copied into the next file under its old entry: the write
  // fails and leaves the file as it found it.
  (*c0)["mark"] = 1;
  const std::string changed = fileText();
  EXPECT_EQ(st.save(st.lazyState()), qvsim::StoreStatus::IoError);
  EXPECT_NE(st.error().find("changed in place"), std::string::npos) << st.error();
  EXPECT_EQ(fileText(), changed);
  }
}

// Stops the process between writing the temporary file and the rename.
void killBeforeReplace(const std::string&) { raise(SIGKILL); }

// One run that changes controllers 0 and 1 through the lazily read model.
void markBoth(const std::string& path, uint64_t value, bool killAtReplace) {
  if (killAtReplace) qvsim::setBeforeReplaceHook(&killBeforeReplace);
  qvsim::StateStore st;
  if (st.open(path, false) != qvsim::StoreStatus::Ok) _exit(2);
  Json& lazy = st.lazyState();
  Json* c0 = qvsim::findController(lazy, 0);
  Json* c1 = qvsim::findController(lazy, 1);
  if (!c0 || !c1) _exit(4);
  (*c0)["mark"] = value;
  (*c1)["mark"] = value;
  if (st.save(lazy) != qvsim::StoreStatus::Ok) _exit(3);
  qvsim::setBeforeReplaceHook(nullptr);
}

TEST_F(StateViews, AChangeToTwoControllersIsWrittenWholeOrNotAtAll) {
  Json s;
  ASSERT_TRUE(qvsim::generateSystem(4, 24, &s));
  for (auto& c : s["controllers"]) c["mark"] = 0;
  writeState(s);
  const std::string old = fileText();

  // Killed at the replace: both controllers old, byte for byte.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    markBoth(statePath_, 1, true);
    _exit(5);  // the hook never returns
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(fileText(), old);

  // Killed at any moment while runs change both: never one without the other.
  std::vector<pid_t> kids;
  for (int p = 0; p < 3; ++p) {
    pid_t k = fork();
    ASSERT_GE(k, 0);
    if (k == 0) {
      for (uint64_t i = 1;; ++i) markBoth(statePath_, static_cast<uint64_t>(getpid()) * 100000 + i, false);
    }
    kids.push_back(k);
  }
  usleep(150000);
  for (pid_t k : kids) kill(k, SIGKILL);
  for (pid_t k : kids) waitpid(k, &status, 0);
  Json mid = readState();
  EXPECT_NE(qvsim::getU(mid["controllers"][0], "mark"), 0u) << "some run completed";
  EXPECT_EQ(qvsim::getU(mid["controllers"][0], "mark"), qvsim::getU(mid["controllers"][1], "mark"));
  EXPECT_EQ(mid["controllers"][3]["drives"].size(), 24u);

  // Completed: both new.
  pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    markBoth(statePath_, 7, false);
    _exit(0);
  }
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  Json after = readState();
  EXPECT_EQ(qvsim::getU(after["controllers"][0], "mark"), 7u);
  EXPECT_EQ(qvsim::getU(after["controllers"][1], "mark"), 7u);
  EXPECT_EQ(qvsim::getU(after["controllers"][2], "mark"), 0u);
}

}  // namespace
