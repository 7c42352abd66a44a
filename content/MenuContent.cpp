#include "content/MenuContent.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/UIGrid.h"
#include "menus/ModeButton.h"
#include "menus/ModeListData.h"
#include "menus/SinglePlayerButton.h"
#include "menus/TrackButton.h"
#include "menus/TrackListData.h"
#include "ui/UIGridPaging.h"
#include "ui/UIGridSelected.h"
#include "ui/SinglePlayerGUI.h"

namespace content {
namespace {

constexpr int kUiLayer = 5;
constexpr float kItemSpacing = 300.0f;

engine::GameObject* Node(engine::GameObject* parent, const std::string& name) {
    auto* go = engine::GameObject::Create(name);
    go->SetLayer(kUiLayer);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    return go;
}

engine::GameObject* Carousel(engine::GameObject* page, const std::string& name) {
    auto* list = Node(page, "items");
    list->AddComponent<engine::UIGrid>();
    list->AddComponent<UIGridSelected>()->name = name;
    Node(page, "paging")->AddComponent<UIGridPaging>();
    return list;
}

engine::GameObject* Item(engine::GameObject* list, const std::string& name, int index) {
    auto* item = Node(list, name);
    item->transform()->SetLocalPosition(engine::Vector3(kItemSpacing * static_cast<float>(index), 0.0f, 0.0f));
    return item;
}

engine::GameObject* BuildSinglePlayerScreen() {
    auto* root = Node(nullptr, SinglePlayerButton::kScreen);
    auto* gui = root->AddComponent<SinglePlayerGUI>();
    gui->modeSelection = Node(root, "modeSelection");
    gui->arenaSelection = Node(root, "arenaSelection");
    gui->arenaSelection->SetActive(false);
    return root;
}

engine::GameObject* BuildModePage() {
    auto* root = Node(nullptr, SinglePlayerButton::kModePage);
    auto* list = Carousel(root, "mode");
    const auto modes = ModeListData::Get();
    const int count = modes ? static_cast<int>(modes->modes.size()) : 0;
    ModeButton* previous = nullptr;
    for (int i = 0; i < count; ++i) {
        auto* button = Item(list, modes->modes[static_cast<std::size_t>(i)].name, i)->AddComponent<ModeButton>();
        button->index = i;
        if (previous) {
            previous->right = button;
            button->left = previous;
        }
        previous = button;
    }
    return root;
}

engine::GameObject* BuildTrackPage() {
    auto* root = Node(nullptr, SinglePlayerButton::kTrackPage);
    auto* list = Carousel(root, "track");
    auto* tracks = TrackListData::Instance();
    const int count = tracks ? static_cast<int>(tracks->tracks.size()) : 0;
    TrackButton* previous = nullptr;
    for (int i = 0; i < count; ++i) {
        auto* button = Item(list, tracks->tracks[static_cast<std::size_t>(i)].name, i)->AddComponent<TrackButton>();
        button->index = i;
        button->guiIndex = i;
        if (previous) {
            previous->right = button;
            button->left = previous;
        }
        previous = button;
    }
    return root;
}

} // namespace

void RegisterMenuContent() {
    engine::Resources::RegisterTemplate(SinglePlayerButton::kScreen, &BuildSinglePlayerScreen);
    engine::Resources::RegisterTemplate(SinglePlayerButton::kModePage, &BuildModePage);
    engine::Resources::RegisterTemplate(SinglePlayerButton::kTrackPage, &BuildTrackPage);
}

engine::GameObject* BuildSinglePlayerEntry() {
    auto* go = Node(nullptr, "SinglePlayerButton");
    go->AddComponent<SinglePlayerButton>();
    return go;
}

} // namespace content
