/*
 * Pairs a raw pointer with the object's shared link, and every read goes through get(), which
 * checks the link first.
 */
#pragma once
// Weak handle to an engine object: reads null once the object's destruction has taken effect.
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : link_(object ? object->link() : nullptr), ptr_(object) {}
    // Converts through get(), so a handle to a dead object becomes an empty one.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return (link_ && link_->object) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    // Test the handle first: a dead one dereferences null.
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    void Reset() { link_.reset(); ptr_ = nullptr; }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    // Two handles to different dead objects compare equal, since both read null.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    std::shared_ptr<ObjectLink> link_;
    T* ptr_ = nullptr;
};

} // namespace engine
