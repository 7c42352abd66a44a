/*
 * Passes a picture's file name to and from a UITextureDynamic, looked up on demand. Without one,
 * reads return empty and writes are dropped.
 */
#include "ui/MessageIcon.h"

#include "engine/GameObject.h"
#include "ui/UITextureDynamic.h"

UITextureDynamic* MessageIcon::Icon() {
    if (!icon) icon = GetComponent<UITextureDynamic>();
    return icon.get();
}

std::string MessageIcon::File() {
    auto* i = Icon();
    return i ? i->File() : std::string();
}

void MessageIcon::SetFile(const std::string& file) {
    if (auto* i = Icon()) i->SetFile(file);
}

void MessageIcon::RemapReferences(const engine::ReferenceMap& map) { map.Remap(icon); }
