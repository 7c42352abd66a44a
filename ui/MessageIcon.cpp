#include "ui/MessageIcon.h"

#include "engine/GameObject.h"
#include "engine/ui/UITexture.h"

GuiPicture* MessageIcon::Icon() {
    if (!icon) icon = GetComponent<GuiPicture>();
    return icon.get();
}

std::string MessageIcon::File() { return GuiDynamicWidgets::File(Icon()); }

void MessageIcon::SetFile(const std::string& file) { GuiDynamicWidgets::SetFile(Icon(), file); }

void MessageIcon::RemapReferences(const engine::ReferenceMap& map) { map.Remap(icon); }
