#pragma once
// Ref<T>: a weak handle to a game object, component or asset. It reads as empty once
// its target is destroyed, so a reference kept across frames never dangles.
// Dereferencing an empty Ref throws NullRefError, which the loop logs and survives.
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Object.h"

namespace sky {

class NullRefError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? target->handle() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return handle_ && handle_->target ? static_cast<T*>(handle_->target) : nullptr; }
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }
    explicit operator bool() const { return get() != nullptr; }
    bool empty() const { return get() == nullptr; }
    void reset() { handle_.reset(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T& deref() const {
        T* t = get();
        if (!t) throw NullRefError("a reference was used after its object was destroyed or while unset");
        return *t;
    }
    std::shared_ptr<ObjectHandle> handle_;
};

}  // namespace sky
