/*
 * Passes a component's transform, tag and message calls on to its game object. Unattached, it
 * answers with null, an empty tag or false, and messages are dropped silently.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/Value.h"

namespace engine {

// Only the cloner is taken over; the owner and lifecycle flags keep their defaults, so a copy
// starts unattached and not yet created.
Component::Component(const Component& other) : Object(other), cloner_(other.cloner_) {}

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::tag() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    return gameObject_ ? gameObject_->tag() : none;
}

bool Component::CompareTag(const std::string& t) const { return gameObject_ && gameObject_->CompareTag(t); }

std::unique_ptr<Component> Component::Clone() const {
    // The base class cannot know the concrete type to copy, so it relies on the function given to
    // SetCloner. Callers must handle the null result.
    if (!cloner_) {
        Logger::LogError("component '" + name() + "' cannot be copied", this);
        return nullptr;
    }
    return cloner_(*this);
}

void Component::SendMessage(const std::string& n, const Value& arg, SendMessageOptions options) const {
    if (gameObject_) gameObject_->SendMessage(n, arg, options);
}

void Component::SendMessage(const std::string& n, SendMessageOptions options) const {
    if (gameObject_) gameObject_->SendMessage(n, Value{}, options);
}

void Component::BroadcastMessage(const std::string& n, const Value& arg, SendMessageOptions options) const {
    if (gameObject_) gameObject_->BroadcastMessage(n, arg, options);
}

void Component::SendMessageUpwards(const std::string& n, const Value& arg, SendMessageOptions options) const {
    if (gameObject_) gameObject_->SendMessageUpwards(n, arg, options);
}

} // namespace engine
