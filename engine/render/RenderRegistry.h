#pragma once
// The live render components, kept in lists as they are enabled and disabled, so the
// renderer never scans the whole scene.
#include <algorithm>
#include <vector>

namespace sky {

template <class T>
class LiveList {
public:
    void add(T* item) {
        if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
    }
    void remove(T* item) {
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it != items_.end()) items_.erase(it);  // keeps the order: first enabled stays first
    }
    const std::vector<T*>& items() const { return items_; }

private:
    std::vector<T*> items_;
};

}  // namespace sky
