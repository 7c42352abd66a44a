/*
 * Gives every object a fresh id and a link shared with its Refs; copying takes only the name, and
 * destruction nulls the link.
 */
#include "engine/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<std::uint64_t> g_nextId{1};
}

Object::Object() : id_(g_nextId.fetch_add(1)), link_(std::make_shared<ObjectLink>()) {
    link_->object = this;
}

Object::Object(const Object& other) : Object() { name_ = other.name_; }

Object::~Object() { ClearLink(); }

void Object::ClearLink() {
    if (link_) link_->object = nullptr;
}

} // namespace engine
