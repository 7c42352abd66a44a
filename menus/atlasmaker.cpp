/*
 * Builds the atlas at start, or in the first GUI pass that finds none, so the drawing code always
 * has one to read. It is drawn into a fixed 400 by 400 area whatever its real size.
 */
#include "menus/atlasmaker.h"

#include "core/Debug.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/GUI.h"

std::string atlasmaker::SizeText(int width, int height) { return std::to_string(width) + "  " + std::to_string(height); }

void atlasmaker::Make() {
    texture = std::make_shared<engine::Texture2D>(kStartSize, kStartSize);
    Debug::Log(texture->name());
    rects = texture->PackTextures(textures, kPadding, kMaxSize);
}

void atlasmaker::OnStart() { Make(); }

void atlasmaker::OnImmediateGui() {
    if (!texture) Make();
    const engine::Rect area(0.0f, 0.0f, 400.0f, 400.0f);
    engine::GUI::DrawTexture(area, texture.get());
    engine::GUI::Box(area, engine::GUIContent(SizeText(texture->width(), texture->height())));
}
