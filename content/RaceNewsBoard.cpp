#include "content/RaceNewsBoard.h"

#include "content/HudContent.h"
#include "content/TestLevelLooks.h"
#include "content/ui/Theme.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"
#include "engine/ui/UILabel.h"
#include "menus/UILabelInGameNews.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
namespace looks = level_looks;

constexpr float kAhead = 34.0f;    // metres down the straight from the start
constexpr float kAside = 11.0f;    // beyond the right-hand barrier
constexpr float kBoardWidth = 16.0f, kBoardHeight = 2.4f, kBoardLift = 3.4f;
constexpr float kTextScale = 0.05f;   // metres per text unit

} // namespace

GameObject* AddRaceNewsBoard(GameObject* root, const Vector3& start, const engine::Quaternion& heading) {
    auto* board = GameObject::Create("NewsBoard");
    if (root) board->transform()->SetParent(root->transform(), false);
    const Vector3 forward = heading * Vector3(0.0f, 0.0f, 1.0f);
    const Vector3 right = heading * Vector3(1.0f, 0.0f, 0.0f);
    board->transform()->SetPosition(Vector3(start.x, 0.0f, start.z) + forward * kAhead + right * kAside);
    // The board faces the cars coming down the straight.
    board->transform()->SetRotation(heading * engine::Quaternion::Euler(0.0f, 180.0f - 25.0f, 0.0f));
    const auto frame = looks::Lit(Color(0.12f, 0.13f, 0.16f, 1.0f));
    looks::Shape(board, "Face", Vector3(0.0f, kBoardLift, 0.0f), looks::Box(Vector3(kBoardWidth, kBoardHeight, 0.2f)), frame);
    for (float x : {-kBoardWidth * 0.4f, kBoardWidth * 0.4f})
        looks::Shape(board, "Post", Vector3(x, kBoardLift * 0.5f - 0.6f, 0.15f), looks::Box(Vector3(0.25f, kBoardLift, 0.25f)),
                     frame);
    auto* textHolder = GameObject::Create("NewsText");
    textHolder->transform()->SetParent(board->transform(), false);
    textHolder->transform()->SetLocalPosition(Vector3(0.0f, kBoardLift, -0.15f));
    textHolder->transform()->SetLocalScale(Vector3(kTextScale, kTextScale, kTextScale));
    // The label faces out of the board, towards the cars.
    textHolder->transform()->SetLocalRotation(engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
    auto* label = theme::Literal(textHolder, "RaceNewsLabel", "", {}, theme::TextSize::kBody, Color(1.0f, 0.85f, 0.2f, 1.0f), 1);
    auto* ticker = label->gameObject()->AddComponent<UILabelInGameNews>();
    ticker->Range = 2.0f;
    ticker->ScrollSpeed = 120.0f;   // text units a second: a line crosses the board in a few seconds
    SetLayerBelow(board, 0);   // drawn by the chase camera with the world
    return board;
}

} // namespace content
