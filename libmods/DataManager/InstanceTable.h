// The per-controller instances of a data manager: one object per controller,
// created on first use, at most 64 in a process.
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
        if (!ctrl)
            return nullptr;
        for (auto& e : entries_) {
            if (e.first == ctrl)
                return e.second.get();
        }
        if (entries_.size() >= kMaxInstances)
            return nullptr;
        entries_.emplace_back(ctrl, std::unique_ptr<T>(make()));
        return entries_.back().second.get();
    }

    // Destroys every object (end of a run; tests).
    void clear() { entries_.clear(); }

private:
    std::vector<std::pair<Controller*, std::unique_ptr<T>>> entries_;
};
