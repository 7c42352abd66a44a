/*
 * Compares the carousel each frame with what was last built and lit: another target rebuilds the
 * strip, and another selection or a fresh build redraws the highlight. A build clears the strip,
 * places an unlit and a lit dot on the same spot for each item and then shifts the whole strip
 * back by half its length. Items added to or removed from the same target are not noticed here;
 * that takes a BuildPages message.
 */
#include "ui/UIGridPaging.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "garage/CarInformations.h"
#include "menus/LevelInformation.h"
#include "ui/PageInfo.h"
#include "ui/PaggingButtonClick.h"
#include "ui/UIGridSelected.h"
#include "ui/UILabelDynamic.h"
#include "ui/UITextureDynamic.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

// Either component can lock the item; an item with neither counts as unlocked.
bool IsLocked(const GameObject* item) {
    const auto* car = item->GetComponent<CarInformations>();
    const auto* level = item->GetComponent<LevelInformation>();
    return (car && car->isLocked) || (level && level->isLocked);
}

template <class T>
void Switch(const engine::Ref<T>& widget, bool on) {
    // Null widgets are skipped, since a dot may lack a picture or a caption, and a widget already
    // in the wanted state is not written again.
    if (widget && widget->enabled() != on) widget->SetEnabled(on);
}

} // namespace

UIGridPaging::UIGridPaging() { RegisterMessage("BuildPages", &UIGridPaging::BuildPages); }

void UIGridPaging::OnActivated() {
    // Forgetting the old target makes the next frame rebuild the strip, provided a target is set.
    selected = nullptr;
    oldTarget = nullptr;
}

void UIGridPaging::OnFrame() {
    if (target.get() != oldTarget.get()) {
        oldTarget = target;
        Build();
    }
    if (!target) return;
    GameObject* current = target->Selected();
    // After a rebuild the selection may well be the same, but the new dots have not been lit yet,
    // so rebuilt_ forces one pass.
    if (current == selected.get() && !rebuilt_) return;
    rebuilt_ = false;
    selected = current;
    ShowSelection();
}

void UIGridPaging::ShowSelection() {
    for (const Page& page : pages) {
        if (!page.item) continue;   // the item went: its dot stays as it is
        const bool lit = page.item.get() == selected.get();
        Switch(page.icon, !lit);
        Switch(page.caption, !lit);
        Switch(page.selected, lit);
        Switch(page.selected_caption, lit);
    }
}

void UIGridPaging::DestroyDots() {
    pages.clear();
    // Copied first, because detaching a child changes the list being walked.
    const std::vector<Transform*> children = transform()->children();
    for (Transform* child : children) {
        child->SetParent(nullptr, false);   // gone from the strip at once, destroyed at the frame's end
        engine::Destroy(child->gameObject());
    }
}

void UIGridPaging::Build() {
    if (!target || target->SortedChilds.empty()) {
        if (!transform()->children().empty()) DestroyDots();
        return;
    }
    DestroyDots();
    rebuilt_ = true;
    // The place is recorded only on the first build. Recording it again later would take in the
    // shift made below, and the strip would wander with each rebuild.
    if (!oldPositionInitialized) {
        oldPosition = transform()->localPosition();
        oldPositionInitialized = true;
    } else {
        transform()->SetLocalPosition(oldPosition);
    }
    Vector2 p;
    const std::vector<engine::Ref<Transform>> items = target->SortedChilds;
    for (const auto& ref : items) {
        if (ref) AddPage(ref->gameObject(), p);
        // The step is taken for a destroyed entry too, which leaves a gap in its place.
        p = p + offset;
    }
    // The dots lie in the strip's own units, so the scale turns their length into the parent's
    // units. With 5 items, offset.x 20 and scale.x 0.5, p.x ends at 100 and the strip moves 25 to
    // the left.
    const Vector3 scale = transform()->localScale();
    temp = oldPosition;
    temp.x -= p.x * 0.5f * scale.x;
    temp.y -= p.y * 0.5f * scale.y;
    transform()->SetLocalPosition(temp);
}

void UIGridPaging::AddPage(GameObject* item, Vector2 at) {
    Page page;
    page.item = item;
    // Without icons the page still records its item, but has no widgets to light.
    if (createIcons) {
        const bool locked = IsLocked(item);
        p1 = MakeDot(locked ? page_icon_locked : page_icon, at);
        p2 = MakeDot(locked ? page_selected_locked : page_selected, at);
        // A locked item's dots get no click target, grid or title from here.
        if (!locked) {
            ApplyItem(p1.get(), item);
            ApplyItem(p2.get(), item);
        }
        if (p1) {
            page.icon = p1->GetComponentInChildren<UITextureDynamic>(true);
            page.caption = p1->GetComponentInChildren<UILabelDynamic>(true);
        }
        if (p2) {
            page.selected = p2->GetComponentInChildren<UITextureDynamic>(true);
            page.selected_caption = p2->GetComponentInChildren<UILabelDynamic>(true);
        }
    }
    pages.push_back(page);
}

GameObject* UIGridPaging::MakeDot(const engine::Ref<GameObject>& prefab, Vector2 at) {
    if (!prefab) return nullptr;
    GameObject* dot = engine::Instantiate(prefab.get(), transform(), false);
    if (!dot) return nullptr;
    dot->transform()->SetLocalPosition(Vector3(at.x, at.y, 0.0f));
    dot->transform()->SetLocalScale(prefab->transform()->localScale());
    return dot;
}

void UIGridPaging::ApplyItem(GameObject* button, GameObject* item) {
    if (!button) return;
    if (auto* click = button->GetComponentInChildren<PaggingButtonClick>(true)) {
        click->targetObject = item;
        click->grid = target;
    }
    auto* caption = button->GetComponentInChildren<UILabelDynamic>(true);
    auto* info = item->GetComponent<PageInfo>();
    // The click target is already set by now; only the title needs both a caption and a PageInfo.
    if (!caption || !info) return;
    caption->SetTextKey(info->Title());
    if (engine::UILabel* label = caption->Label()) label->SetText(info->Title());
}

void UIGridPaging::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(target);
    map.Remap(page_icon);
    map.Remap(page_selected);
    map.Remap(page_icon_locked);
    map.Remap(page_selected_locked);
    map.Remap(oldTarget);
    map.Remap(selected);
    map.Remap(p1);
    map.Remap(p2);
    // The pages hold references of their own, so a new Ref in Page needs a line here as well.
    for (Page& page : pages) {
        map.Remap(page.icon);
        map.Remap(page.selected);
        map.Remap(page.caption);
        map.Remap(page.selected_caption);
        map.Remap(page.item);
    }
}
