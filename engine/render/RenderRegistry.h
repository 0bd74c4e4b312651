#pragma once
// The live render components, kept in lists as they are enabled and disabled, so the
// renderer never scans the whole scene. Adding and removing cost the same however many
// there are (a level may hold thousands of renderers); the order of enabling is kept.
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace sky {

template <class T>
class LiveList {
public:
    void add(T* item) {
        if (!item || slots_.count(item)) return;
        slots_.emplace(item, slotted_.size());
        slotted_.push_back(item);
        dirty_ = true;
    }
    void remove(T* item) {
        auto it = slots_.find(item);
        if (it == slots_.end()) return;
        slotted_[it->second] = nullptr;  // a hole, closed at the next read
        slots_.erase(it);
        dirty_ = true;
    }
    // In enabling order: the first enabled stays first.
    const std::vector<T*>& items() const {
        if (dirty_) compact();
        return items_;
    }

private:
    void compact() const {
        items_.clear();
        size_t kept = 0;
        for (T* item : slotted_) {
            if (!item) continue;
            slotted_[kept] = item;
            slots_[item] = kept++;
            items_.push_back(item);
        }
        slotted_.resize(kept);
        dirty_ = false;
    }

    mutable std::vector<T*> slotted_;  // with holes where items were removed
    mutable std::unordered_map<T*, size_t> slots_;
    mutable std::vector<T*> items_;
    mutable bool dirty_ = false;
};

}  // namespace sky
