#pragma once
// A picture slot of a dialog, set by file name.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class UITextureDynamic;

class MessageIcon : public engine::Behaviour {
public:
    engine::Ref<UITextureDynamic> icon;       // the picture on the same object, found on first use

    std::string File();
    void SetFile(const std::string& file);

protected:
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    UITextureDynamic* Icon();
};
