#pragma once
// Base of every engine object (game objects, components, assets): an id and a name.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

// Shared by an object and every Ref to it; cleared when the object's destruction takes effect.
struct ObjectLink {
    Object* object = nullptr;
};

class Object {
public:
    Object();
    Object(const Object& other);             // a copy is a new object with the same name
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    std::uint64_t GetInstanceID() const { return id_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const std::shared_ptr<ObjectLink>& link() const { return link_; }

protected:
    void ClearLink();                         // Refs read null from now on

private:
    std::uint64_t id_;
    std::string name_;
    std::shared_ptr<ObjectLink> link_;
};

} // namespace engine
