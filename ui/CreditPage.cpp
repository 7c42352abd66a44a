/*
 * Hides the top menu while a credits page is open by disabling components and leaving the objects
 * active. Both page types hide it on start. On destruction each asks whether a page of the other
 * type is still live, and shows the menu again only if none is and DoShow allows it.
 */
#include "ui/CreditPage.h"

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "rankings/LoadAd.h"
#include "ui/UITextureDynamic.h"

namespace {

template <class T>
void SetAll(engine::GameObject* root, bool enabled) {
    for (auto* c : root->GetComponentsInChildren<T>(true)) c->SetEnabled(enabled);
}

// Live pages other than the one going away.
template <class T>
bool AnyOther(const engine::Behaviour* leaving) {
    // A page already waiting for destruction does not count as open, so it cannot keep the menu
    // hidden.
    for (auto* page : engine::FindObjectsOfType<T>(true))
        if (page != leaving && !page->gameObject()->destroyPending()) return true;
    return false;
}

} // namespace

namespace TopMenu {

void Show(bool shown) {
    // The menu hidden here may sit in an interface that was faded out meanwhile (Find sees
    // active objects only): the one hidden last is shown again.
    static engine::Ref<engine::GameObject> hidden;
    engine::GameObject* menu = engine::GameObject::Find(kName);
    if (!menu && shown) menu = hidden.get();
    if (!menu) return;
    // Remembered only while hidden, as the fallback for the next Show(true).
    hidden = shown ? nullptr : menu;
    std::vector<engine::GameObject*> all;
    menu->CollectHierarchy(all, true);
    for (auto* g : all) {
        // Advert buttons keep their colliders and so stay clickable, and the menu's own colliders
        // are left alone too. The SetAll calls below make no such exception.
        if (g == menu || g->GetComponent<LoadAd>()) continue;
        for (auto* c : g->GetComponents<engine::UIBoxCollider>()) c->SetEnabled(shown);
        for (auto* c : g->GetComponents<engine::Collider>()) c->SetEnabled(shown);
    }
    SetAll<UITextureDynamic>(menu, shown);
    SetAll<engine::UITexture>(menu, shown);
    SetAll<engine::UILabel>(menu, shown);
    SetAll<engine::UISprite>(menu, shown);
    SetAll<engine::MeshRenderer>(menu, shown);
}

} // namespace TopMenu

void CreditPage::OnStart() { TopMenu::Show(false); }

void CreditPage::OnDestroyed() {
    if (DoShow && !AnyOther<PlayersCreditPage>(this)) TopMenu::Show(true);
}

void PlayersCreditPage::OnStart() { TopMenu::Show(false); }

void PlayersCreditPage::OnDestroyed() {
    if (CreditPage::DoShow && !AnyOther<CreditPage>(this)) TopMenu::Show(true);
}
