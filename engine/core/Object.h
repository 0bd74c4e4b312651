#pragma once
// The base of everything a Ref<T> can point at: game objects, components and assets.
// Each object owns a small handle block; destroying the object empties the handle so
// that every Ref to it reads as empty from then on.
#include <cstdint>
#include <memory>
#include <string>

namespace sky {

class Object;
class TypeInfo;

struct ObjectHandle {
    Object* target = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    uint64_t instanceId() const { return id_; }
    const std::shared_ptr<ObjectHandle>& handle() const { return handle_; }
    bool alive() const { return handle_->target != nullptr; }

    static const TypeInfo& staticType();
    virtual const TypeInfo& type() const { return staticType(); }

protected:
    // Called once when the object is destroyed: every Ref to it is empty afterwards.
    void releaseHandle() { handle_->target = nullptr; }

private:
    std::string name_;
    uint64_t id_;
    std::shared_ptr<ObjectHandle> handle_;
};

}  // namespace sky
