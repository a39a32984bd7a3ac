// What the simulator's store takes of the model above it.
#include "sim/SimControl.h"
#include "sim/core/StateStore.h"
#include "sim/model/ControllerView.h"
#include "sim/fixtures/Systems.h"

namespace qvsim {

const StoreModel& simStoreModel() {
  static const StoreModel model{buildDefaultSystem, controllerView};
  return model;
}

}  // namespace qvsim
