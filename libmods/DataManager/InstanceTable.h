// The per-controller instances of a data manager: one object per controller
// object (pointer identity), created on first use, at most 64 in a process;
// the controller's identity is taken again on every look-up.
#pragma once

#include <memory>
#include <vector>

class Controller;

template <class T>
class InstanceTable {
public:
    static constexpr size_t kMaxInstances = 64;

    // The object of `ctrl`, made by `make()` on first use; null for a null
    // controller or for a 65th one.
    template <class Make>
    T* get(Controller* ctrl, Make make)
    {
        return get(ctrl, make, [](T&) {});
    }
    // As above; `refresh(object)` runs on every look-up that answers an
    // object, found or new, so that identity members follow the controller.
    template <class Make, class Refresh>
    T* get(Controller* ctrl, Make make, Refresh refresh)
    {
        if (!ctrl)
            return nullptr;
        for (auto& e : entries_) {
            if (e.first == ctrl) {
                refresh(*e.second);
                return e.second.get();
            }
        }
        if (entries_.size() >= kMaxInstances)
            return nullptr;
        entries_.emplace_back(ctrl, std::unique_ptr<T>(make()));
        refresh(*entries_.back().second);
        return entries_.back().second.get();
    }

    // Number of registered objects.
    size_t size() const { return entries_.size(); }
    // Calls f(object) for each registered object in registration order.
    template <class F>
    void forEach(F f)
    {
        for (auto& e : entries_)
            f(*e.second);
    }

    // Destroys every object (end of a run; tests).
    void clear() { entries_.clear(); }
    // Destroys the object of `ctrl`, if there is one; a later get makes a new one.
    void erase(Controller* ctrl)
    {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->first == ctrl) {
                entries_.erase(it);
                return;
            }
        }
    }

private:
    std::vector<std::pair<Controller*, std::unique_ptr<T>>> entries_;
};
