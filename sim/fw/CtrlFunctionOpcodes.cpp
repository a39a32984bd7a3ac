// Controller functions (group 06) of the simulated firmware: the list of
// PCI functions the controller presents; one MPI function unless the model
// lists more ("functions").
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "wire/ZrEvent.h"
#include "sim/fw/Registry.h"
#include "wire/Opcodes.h"

namespace qvsim {

namespace {

void fill(const Json& ctrl, const Json& f, U8 id, ZR8_CTRL_FUNC_INFO& e, ZR8_CTRL_FUNC_INFO& p) {
  std::memset(&e, 0, sizeof e);
  std::memset(&p, 0, sizeof p);
  const Json& pci = getO(ctrl, "pci");
  const Json& identity = getO(ctrl, "identity");
  for (ZR8_CTRL_FUNC_INFO* r : {&e, &p}) {
    r->header.info.setType(ZR8_API_HEADER_TYPE_REGULAR);
    r->header.info.setStatus(ZR8_API_BUFFER_STATUS_SUCCESS);
    r->header.availableSizeInBytes = sizeof *r;
  }
  e.ref.zrCtrlFuncRef.ctrlFuncId = id;
  e.ref.zrCtrlFuncRef.seqNum = static_cast<U16>(getU(f, "seqNum", 1));
  e.pciSegment = static_cast<U16>(getU(pci, "segment"));
  e.bdf.setBus(static_cast<U16>(getU(pci, "bus")));
  e.bdf.setDevice(static_cast<U16>(getU(pci, "device")));
  e.bdf.setFunction(static_cast<U16>(getU(f, "function", getU(pci, "function"))));
  e.classCode.baseClassCode = 0x01;
  e.classCode.subClassCode = getU(ctrl, "personality", 2) == 2 ? 0x04 : 0x07;
  e.ctrlFuncType = static_cast<U8>(getU(f, "type", 1));  // 1 MPI, 2 NVMe
  e.status.setIsCurrentCtrlFunc(getB(f, "current", id == 0));
  e.status.setIsSupervisor(getB(f, "supervisor", id == 0));
  e.status.setIsEnabled(getB(f, "enabled", true));
  e.status.setIsIOCapable(getB(f, "ioCapable", true));
  e.maxQueues = 128;
  e.maxMsixVectors = 128;
  std::string name = getS(f, "name", "Function " + std::to_string(id));
  std::memcpy(e.name, name.data(), std::min(name.size(), sizeof e.name - 1));
  std::string serial = getS(f, "serialNumber", getS(identity, "serialNumber"));
  std::memcpy(e.serialNumber, serial.data(), std::min(serial.size(), sizeof e.serialNumber));
  std::memset(&p.ref, 0xFF, sizeof p.ref);
  std::memset(&p.pciSegment, 0xFF, sizeof p.pciSegment);
  std::memset(&p.bdf, 0xFF, sizeof p.bdf);
  std::memset(&p.classCode, 0xFF, sizeof p.classCode);
  p.ctrlFuncType = 0xFF;
  p.status.raw = 0x1F;
  p.maxQueues = 0xFFFF;
  p.maxMsixVectors = 0xFFFF;
  std::memset(p.name, 0xFF, sizeof p.name);
  std::memset(p.serialNumber, 0xFF, sizeof p.serialNumber);
}

// 0x06010000: 2 the function array, 3 its populated companion.
void functionList(FwCommand& c) {
  const Json& ctrl = c.ctrl();
  Json list = getA(ctrl, "functions");
  if (list.empty()) list = Json::array({Json::object()});
  std::vector<ZR8_CTRL_FUNC_INFO> values, populated;
  U8 id = 0;
  for (const auto& f : list) {
    ZR8_CTRL_FUNC_INFO e, p;
    fill(ctrl, f, static_cast<U8>(getU(f, "id", id)), e, p);
    values.push_back(e);
    populated.push_back(p);
    ++id;
  }
  U16 n = static_cast<U16>(values.size());
  c.putArray(2, values.data(), n, sizeof(ZR8_CTRL_FUNC_INFO));
  c.putArray(3, populated.data(), n, sizeof(ZR8_CTRL_FUNC_INFO));
}

}  // namespace

void registerControllerFunctionOpcodes(Registry& r) { r.add(ZR8_OPC_FUNC_LIST, functionList, "controller functions"); }

}  // namespace qvsim
