#pragma once
// What the online menu's pages and the older lobby's share: the carousel of tracks that have a
// level and its items' press, the switches, the hidden password panel the private switch
// shows, and the garage's camera given back when a menu closes.
#include <string>

#include "engine/Vector2.h"

class PhotonTrackButton;
class UICheckboxDynamic;
struct TrackData;
namespace engine {
class GameObject;
class UIButton;
class UIInput;
class UISprite;
}

namespace content {

// A switch at pos (its left edge): a box with its tick and a caption; a change goes to
// target's message.
UICheckboxDynamic* OnlineSwitch(engine::GameObject* parent, const std::string& name, const std::string& key,
                                engine::Vector2 pos, engine::GameObject* target, const std::string& message, bool checked,
                                int order, int depth);

// Builds an item under list for each track of the catalogue that has a level, each linked to
// its neighbours for the keys.
using TrackItemBuilder = PhotonTrackButton* (*)(engine::GameObject* list, const TrackData& data, int index, int place);
void FillTrackCarousel(engine::GameObject* list, TrackItemBuilder item);

// A carousel item's hidden "Selected" frame (at frameDepth) and its press: a collider of size,
// place 20 + place in the keys, the tints on background.
engine::UIButton* CarouselItemPress(engine::GameObject* item, engine::UISprite* background, engine::Vector2 size, int place,
                                    int frameDepth);

// The hidden "PasswordPanel" at pos: its field, its hint ending at hintX and the check box
// inside that tells the panel apart.
struct PasswordPanel {
    engine::GameObject* panel = nullptr;
    engine::UIInput* password = nullptr;
    UICheckboxDynamic* checkBox = nullptr;
};
PasswordPanel BuildPasswordPanel(engine::GameObject* root, engine::Vector2 pos, float hintX, int depth);

// Gives the garage's camera its interface and its turning back, unless it is going.
void GiveGarageCameraBack();

} // namespace content
