#include "content/LanguageContent.h"

#include <string>

#include "content/DialogTemplates.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGrid.h"
#include "menus/CheckLanguage.h"
#include "menus/LanguageButton.h"
#include "menus/SelectLanguageGui.h"
#include "ui/UIGridSelected.h"
#include "ui/UITextureDynamic.h"

namespace content {
namespace {

constexpr int kUiLayer = 5;

engine::GameObject* Node(engine::GameObject* parent, const std::string& name) {
    auto* go = engine::GameObject::Create(name);
    go->SetLayer(kUiLayer);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    return go;
}

struct Offered {
    LanguageCode code;
    const char* flag;
};

// English, Arabic and Spanish: the languages whose texts ship.
constexpr Offered kOffered[] = {{LanguageCode::EN, "flag_en"}, {LanguageCode::AR, "flag_ar"}, {LanguageCode::ES, "flag_es"}};

engine::GameObject* BuildChooser() {
    auto* root = Node(nullptr, CheckLanguage::kChooser);
    auto* gui = root->AddComponent<SelectLanguageGui>();
    auto* list = Node(root, "languages");
    list->AddComponent<engine::UIGrid>();
    list->AddComponent<UIGridSelected>()->name = "language";
    int index = 0;
    LanguageButton* previous = nullptr;
    for (const auto& offered : kOffered) {
        auto* item = Node(list, LanguageName(offered.code));
        item->transform()->SetLocalPosition(engine::Vector3(200.0f * static_cast<float>(index), 0.0f, 0.0f));
        auto* flag = Node(item, "flag")->AddComponent<UITextureDynamic>();
        flag->defaultFile = offered.flag;
        flag->file = offered.flag;
        auto* marker = Node(item, "selected");
        auto* markerPicture = marker->AddComponent<UITextureDynamic>();
        markerPicture->defaultFile = "language_selected";
        marker->SetActive(false);
        auto* button = item->AddComponent<LanguageButton>();
        button->language = offered.code;
        button->index = index++;
        button->selected = markerPicture;
        if (previous) {
            previous->right = button;
            button->left = previous;
        }
        previous = button;
        gui->buttons.push_back(button);
    }
    auto* continueGo = Node(root, "continue");
    auto* message = continueGo->AddComponent<engine::UIButtonMessage>();
    message->target = root;
    message->functionName = "OnContinueClicked";
    gui->continueButton = continueGo;
    return root;
}

} // namespace

void RegisterLanguageContent() {
    engine::Resources::RegisterTemplate(CheckLanguage::kChooser, &BuildChooser);
    engine::SceneRegistry::Add(SelectLanguageGui::kFirstStartScene, [] {
        BuildSceneGuiManager();
        engine::GameObject::Create("CheckLanguage")->AddComponent<CheckLanguage>();
    });
}

} // namespace content
