// A controller's view: what discovery reads of a controller it does not address.
#include "sim/model/ControllerView.h"

#include "sim/model/CapabilityProfile.h"
#include "sim/model/DriveFacts.h"
#include "sim/model/Model.h"

namespace qvsim {

Json controllerView(const Json& ctrl, bool drivesAsViewed) {
  Json view = Json::object();
  if (!ctrl.is_object()) return view;
  for (auto it = ctrl.begin(); it != ctrl.end(); ++it) {
    const std::string& key = it.key();
    if (!key.empty() && key[0] == '\1') continue;  // kept by the run for itself
    if (key == "drives" && it->is_array() && !drivesAsViewed) {
      Json& list = view["drives"] = Json::array();
      for (const Json& d : *it) {
        // Discovery counts the failed drives; a state other than failed
        // reads as any other there. A count of 0 reads as the count absent.
        // A drive that is neither stands as its bare persistent id; one the
        // host sees is listed with the names its device name is made of.
        const DriveStateName& st = driveStateRow(d);
        const bool failed = st.state == DriveState::Failed;
        const uint64_t predictive = getU(getO(d, "errors"), "predictiveFailure");
        const bool hostDrive = hostOwned(st.state);
        if (!failed && !predictive && !hostDrive && d.contains("pid")) {
          list.push_back(d["pid"]);
          continue;
        }
        Json p = Json::object();
        if (d.contains("pid")) p["pid"] = d["pid"];
        if (failed) storeDriveState(p, DriveState::Failed);
        if (hostDrive)
          for (const char* k : {"state", "interface", "sasAddress", "wwn", "paths"})
            if (d.contains(k)) p[k] = d[k];
        if (predictive) p["errors"] = {{"predictiveFailure", predictive}};
        list.push_back(std::move(p));
      }
    } else if (key == "enclosures" && it->is_array()) {
      // Counted, and their SES devices listed as targets.
      Json& list = view["enclosures"] = Json::array();
      for (const Json& e : *it) {
        const Json& ses = getO(e, "ses");
        list.push_back(ses.contains("pid") ? Json{{"ses", {{"pid", ses["pid"]}}}} : Json::object());
      }
    } else if ((key == "phys" || key == "arrays") && it->is_array()) {
      view[key] = Json::array();  // counted, not read
      for (size_t i = 0; i < it->size(); ++i) view[key].push_back(Json::object());
    } else if (key == "capabilityProfile" && it->is_object() && !getB(*it, "reportOnlyListed", false)) {
      // Discovery reads the profile as the controller information made of
      // it: the personality's default with the profile's entries over it.
      const Json& defaults = defaultCapabilityProfile(static_cast<int>(getU(ctrl, "personality", 2)));
      Json& own = view["capabilityProfile"] = Json::object();
      for (auto m = it->begin(); m != it->end(); ++m) {
        auto d = defaults.find(m.key());
        if (d == defaults.end() || *d != *m) own[m.key()] = *m;
      }
    } else if (key == "virtualDrives" && it->is_array()) {
      Json& list = view["virtualDrives"] = Json::array();
      for (const Json& v : *it) {
        Json p = Json::object();
        for (const char* k : {"targetId", "state", "preservedCache"})
          if (v.contains(k)) p[k] = v[k];
        list.push_back(std::move(p));
      }
    } else if (key != "lanes") {  // not read by discovery
      view[key] = *it;
    }
  }
  return view;
}

}  // namespace qvsim
