// Security state of the simulated controller: the KEK/HMAC key store
// (0x01100100, the model's "kekHmac": slotCount, usedSlotCount) and the
// debug state and hardware debug ports (0x010F0200, the model's
// "debugState": debugState, dbgMethod, hwDebugPort and the populated twins
// populatedDebugState, populatedDbgMethod, populatedHwDebugPort).
#include <cstring>

#include "wire/Opcodes.h"
#include "wire/ZrController.h"
#include "sim/fw/Registry.h"
#include "sim/model/Model.h"

namespace qvsim {

namespace {

// 0x01100100: 2 the key information.
void kekHmacInfo(FwCommand& c) {
  const Json& m = getO(c.ctrl(), "kekHmac");
  ZR8_KEK_HMAC_KEY_INFO k;
  std::memset(&k, 0, sizeof k);
  k.ref.ref = ctrlReference(c.ctrl());
  k.capabilities.setRekey(1);
  k.slotCount = static_cast<U8>(getU(m, "slotCount", 16));
  k.usedSlotCount = static_cast<U8>(getU(m, "usedSlotCount", 2));
  c.putRecord(2, &k, sizeof k);
}

// 0x010F0200: 2 debug state, 3 debug ports, 4 and 5 their populated twins.
void debugPortInfo(FwCommand& c) {
  const Json& m = getO(c.ctrl(), "debugState");
  ZR8_DEBUG_STATE_INFO st, stPop;
  ZR8_HW_DEBUG_PORT_INFO port, portPop;
  std::memset(&st, 0, sizeof st);
  std::memset(&stPop, 0, sizeof stPop);
  std::memset(&port, 0, sizeof port);
  std::memset(&portPop, 0, sizeof portPop);
  st.ref.ref = ctrlReference(c.ctrl());
  st.debugState.raw = static_cast<U16>(getU(m, "debugState", 0));
  st.dbgMethod = static_cast<U16>(getU(m, "dbgMethod", 0x4));
  stPop.debugState.raw = static_cast<U16>(getU(m, "populatedDebugState", 0x3));
  stPop.dbgMethod = static_cast<U16>(getU(m, "populatedDbgMethod", 0x3F));
  port.ref.ref = st.ref.ref;
  port.hwDebugPort.flags.raw = static_cast<U32>(getU(m, "hwDebugPort", 0x1));
  portPop.hwDebugPort.flags.raw = static_cast<U32>(getU(m, "populatedHwDebugPort", 0x7FFF));
  c.putRecord(2, &st, sizeof st);
  c.putRecord(3, &port, sizeof port);
  c.putRecord(4, &stPop, sizeof stPop);
  c.putRecord(5, &portPop, sizeof portPop);
}

}  // namespace

void registerSecurityStateOpcodes(Registry& r) {
  r.add(ZR8_OPC_CTRL_KEK_HMAC_INFO, kekHmacInfo, "KEK/HMAC key information");
  r.add(ZR8_OPC_CTRL_DEBUG_PORT_INFO, debugPortInfo, "debug state and ports");
}

}  // namespace qvsim
