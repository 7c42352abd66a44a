/*
 * Walks the object tree around a chooser item: up to its carousel or root, and down from the root
 * to the cameras. A true result from SelectFirst tells the caller to stop, because this tap only
 * moved the selection.
 */
#include "menus/CarouselItem.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "startup/Manager.h"
#include "ui/PageInfo.h"
#include "ui/UIGridSelected.h"

namespace carousel_item {

UIGridSelected* FindCarousel(engine::GameObject* item) {
    // The walk begins at the parent, so a carousel on the item itself is not found.
    for (auto* t = item ? item->transform()->parent() : nullptr; t; t = t->parent())
        if (auto* grid = t->gameObject()->GetComponent<UIGridSelected>()) return grid;
    return nullptr;
}

bool SelectFirst(UIGridSelected* carousel, engine::GameObject* item) {
    // A missing carousel counts as already selected, so the item acts on the first tap.
    if (!carousel || carousel->Selected() == item) return false;
    carousel->SetSelected(item);
    return true;
}

void SetPageTitle(engine::GameObject* item, const std::string& title) {
    auto* info = item->GetComponent<PageInfo>();
    if (!info) info = item->AddComponent<PageInfo>();
    info->title = title;
}

engine::GameObject* Root(engine::GameObject* item) { return item->transform()->root()->gameObject(); }

void DisableCamerasUnderRoot(engine::GameObject* item) {
    for (auto* camera : Root(item)->GetComponentsInChildren<engine::Camera>())
        if (camera->isActiveAndEnabled()) camera->SetEnabled(false);
}

void HidePingLoading() {
    if (Manager::instance) Manager::instance->HideLoading(kPingLoading);
}

} // namespace carousel_item
