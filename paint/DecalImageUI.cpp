/*
 * Sends the tile's sprite name and decal settings to the classic editor on a click; without an
 * editor, image component or sprite nothing is sent.
 */
#include "paint/DecalImageUI.h"

#include "engine/GameObject.h"
#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/Sprite.h"
#include "paint/ProjectorUI.h"

void DecalImageUI::OnClicked() {
    ProjectorUI* editor = ProjectorUI::Instance.get();
    auto* picture = GetComponent<engine::CanvasImage>();
    if (!editor || !picture || !picture->sprite) return;
    editor->AddDecal(picture->sprite->name(), isText, minSclae, maxScale, colored);
}
