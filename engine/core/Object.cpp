/*
 * Gives each object an id and a shared handle pointing back at it, and clears that pointer on
 * destruction.
 */
#include "engine/core/Object.h"

#include "engine/core/TypeInfo.h"

namespace sky {
namespace {
uint64_t gNextId = 1;
}

Object::Object() : id_(gNextId++), handle_(std::make_shared<ObjectHandle>()) { handle_->target = this; }

const TypeInfo& Object::staticType() {
    static const TypeInfo& info = TypeRegistry::add("Object", nullptr);
    return info;
}

Object::~Object() { handle_->target = nullptr; }

}  // namespace sky
