/*
 * Keeps one item of a carousel selected and drives a spring that brings it into place. Changes of
 * selection pass through SetSelected, which tells the new item, then the old one, and starts a
 * scroll. While a scroll runs, OnFrame steers the spring until the item is lined up; otherwise it
 * selects the active item nearest to this object. SortedChilds gives the order behind the stored
 * index, GoNext and GoBack, so it has to be listed again when the children change.
 */
#include "ui/UIGridSelected.h"

#include <exception>
#include <limits>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/ui/SpringPosition.h"
#include "engine/ui/Tweens.h"
#include "engine/ui/UIDraggableCamera.h"
#include "engine/ui/UIGrid.h"

using engine::GameObject;
using engine::SendMessageOptions;
using engine::Transform;
using engine::Vector3;

UIGridSelected::UIGridSelected() {
    RegisterMessage("GoNext", &UIGridSelected::GoNext);
    RegisterMessage("OnUserDataChanged", &UIGridSelected::OnUserDataChanged);
}

void UIGridSelected::OnCreate() { draggableCam = GetComponent<engine::UIDraggableCamera>(); }

void UIGridSelected::OnStart() { StartUp(); }

void UIGridSelected::StartUp() {
    if (inited) return;
    // Set before the checks, so a failed setup is not tried again. Activation and start both call
    // this, and only the first call does the work.
    inited = true;
    if (!transform()->parent()) {
        Debug::LogError("no parent for UIGridSelected", gameObject());
        SetEnabled(false);
        return;
    }
    uigrid = GetComponent<engine::UIGrid>();
    if (!uigrid && !camera()) {
        Debug::LogError("no UIGrid for UIGridSelected", gameObject());
        SetEnabled(false);
        return;
    }
    spring = GetComponent<engine::SpringPosition>();
    if (!spring) {
        spring = gameObject()->AddComponent<engine::SpringPosition>();
        if (spring) spring->ignoreTimeScale = true;
    }
    if (spring) {
        // With a UIGrid the spring target is a local position; DoScrollToSelected switches to
        // world space for the camera case.
        spring->worldSpace = false;
        spring->strength = scrollStrength;
        spring->SetEnabled(false);
    }
    if (!readSelected) {
        doScroll = false;
        SetSelected(getNearest());
    }
    // SetSelected only tells the items that change, so the others are put into their unselected
    // state here once.
    if (Transform* parent = ItemsParent()) {
        const std::vector<Transform*> children = parent->children();
        for (Transform* child : children) {
            if (child && child->gameObject() != selected.get())
                child->gameObject()->SendMessage("OnUnSelectItem", SendMessageOptions::DontRequireReceiver);
        }
    }
    CalculatedSorted();
}

void UIGridSelected::OnActivated() {
    StartUp();
    // StartUp may just have disabled the component because of a missing parent or grid.
    if (!enabled()) return;
    if (unfreezOnEnable) freez = false;
    if (!readSelected) return;
    const int i = StoredIndex();
    if (i < 0) return;
    if (!SortedChilds[static_cast<std::size_t>(i)]) {
        // A destroyed entry: list again and restore on the next activation.
        CalculatedSorted();
        return;
    }
    // Forced, so that the item is told again even if it was already the selected one.
    ForceSelected(ItemAt(i));
}

Transform* UIGridSelected::ItemsParent() const { return nodesParent ? nodesParent->transform() : transform(); }

GameObject* UIGridSelected::ItemAt(int index) const {
    if (index < 0 || index >= static_cast<int>(SortedChilds.size())) return nullptr;
    Transform* t = SortedChilds[static_cast<std::size_t>(index)].get();
    return t ? t->gameObject() : nullptr;
}

engine::Camera* UIGridSelected::camera() {
    // A found camera is kept; while there is none, each call looks again.
    if (!_camera) _camera = GetComponent<engine::Camera>();
    return _camera.get();
}

void UIGridSelected::CalculatedSorted() {
    SortedChilds.clear();
    if (Transform* parent = ItemsParent())
        for (Transform* child : parent->children()) SortedChilds.emplace_back(child);
    sort();
}

void UIGridSelected::sort() {
    if (sortType != SortType::x) return;
    const std::size_t n = SortedChilds.size();
    // Orders by world x in place; destroyed entries are not compared and keep their slots. For x
    // values 30, 10, 20 the first pass gives 10, 30, 20 and the second 10, 20, 30.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            Transform* a = SortedChilds[i].get();
            Transform* b = SortedChilds[j].get();
            if (a && b && a->position().x > b->position().x) std::swap(SortedChilds[i], SortedChilds[j]);
        }
    }
}

GameObject* UIGridSelected::getNearest() const {
    const Vector3 centre = transform()->position();
    float best = std::numeric_limits<float>::max();
    GameObject* nearest = nullptr;
    for (const auto& ref : SortedChilds) {
        Transform* t = ref.get();
        if (!t || !t->gameObject()->activeSelf()) continue;
        // Squared distances order the same way as real ones. On a tie the earlier entry wins, and
        // with no active item the result is null.
        const float d = (t->position() - centre).sqrMagnitude();
        if (d < best) {
            best = d;
            nearest = t->gameObject();
        }
    }
    return nearest;
}

void UIGridSelected::SelectNearest() { SetSelected(getNearest()); }

int UIGridSelected::GetSelectedIndex(const GameObject* obj) const {
    if (!obj) return -1;
    for (std::size_t i = 0; i < SortedChilds.size(); ++i) {
        Transform* t = SortedChilds[i].get();
        if (t && t->gameObject() == obj) return static_cast<int>(i);
    }
    return -1;
}

void UIGridSelected::SetSelected(GameObject* value) {
    // Puts the counter past the one-second limit of FixGapStep, so the bounds are refreshed on its
    // next run instead of after a wait.
    calculateBoundsElapsed = 2.0f;
    // Freezing holds an existing selection; the first one still gets through.
    if (freez && oldSelected) return;
    // Set before the equality test, so choosing the selected item again still scrolls back to it.
    doScroll = value != nullptr;
    if (value == oldSelected.get()) return;
    selected = value;
    // A throwing receiver must not keep oldSelected from being updated below, or the same change
    // would be announced again on the next call. If the select step throws, the unselect step is
    // skipped.
    try {
        if (selected) SelectStep();
        if (oldSelected) UnselectStep();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("exeption ") + e.what(), gameObject());
    } catch (...) {
        Debug::LogError("exeption unknown", gameObject());
    }
    oldSelected = selected;
}

void UIGridSelected::SelectStep() {
    if (saveSelected) {
        // The position in SortedChilds is what gets stored; an item that is not listed leaves the
        // stored value alone.
        const int index = GetSelectedIndex(selected.get());
        if (index >= 0) engine::PlayerPrefs::SetInt(PrefKey(), index);
    }
    if (selected && selected->activeSelf())
        selected->SendMessage("OnSelectItem", SendMessageOptions::DontRequireReceiver);
    // Works on a copy, and tests selected before each send, because a receiver may change the list
    // or remove the item.
    const std::vector<engine::Ref<GameObject>> receivers = forwardOnSelect;
    for (const auto& receiver : receivers) {
        if (receiver && selected)
            receiver->SendMessage("OnSelectItem", engine::Value(selected.get()), SendMessageOptions::DontRequireReceiver);
    }
    if (enableSelectedScale && selected) engine::TweenScale::Begin(selected.get(), 1.0f, selectedScale);
}

void UIGridSelected::UnselectStep() {
    if (!oldSelected) return;
    oldSelected->SendMessage("OnUnSelectItem", SendMessageOptions::DontRequireReceiver);
    if (enableSelectedScale && oldSelected) engine::TweenScale::Begin(oldSelected.get(), 1.0f, resetScale);
}

void UIGridSelected::ForceSelected(GameObject* obj) {
    const bool wasFrozen = freez;
    // Clearing oldSelected gets past both the freeze and the equality test in SetSelected. It also
    // means that no item receives OnUnSelectItem from this call.
    oldSelected = nullptr;
    freez = false;
    SetSelected(obj);
    doScroll = true;
    freez = wasFrozen;
}

void UIGridSelected::OnFrame() {
    // During a scroll the nearest item is ignored; otherwise the items passed on the way would
    // take over the selection.
    if (!doScroll) SetSelected(getNearest());
    if (selected) DoScrollToSelected();
}

void UIGridSelected::DoScrollToSelected() {
    Transform* item = selected->transform();
    if (uigrid) {
        // Moves this object against the item's offset, so that an item directly under it lands on
        // the parent's origin: local x 300 at scale 0.5 gives a target of -150.
        temp = Vector3::Scale(-item->localPosition(), transform()->localScale());
    } else {
        if (spring) spring->worldSpace = true;
        temp = transform()->position();
        const Vector3 target = item->position();
        // In the camera case this object travels to the item, and the axis that does not scroll
        // keeps its present value.
        if (alighn != Alighnment::Vertical) temp.x = target.x;
        if (alighn != Alighnment::Horizental) temp.y = target.y;
    }
    if (spring) {
        if (fixScrollGap && !uigrid && camera()) FixGapStep();
        else TargetSpring();
    }
    GameObject* n = getNearest();
    // A selected item that was switched off gives way to the nearest active one, unless the
    // selection is frozen.
    if (selected && !selected->activeSelf()) SetSelected(n);
    if (!selected || !n) return;
    bool linedUp = false;
    // For a single axis, another item with exactly the same coordinate as the selected one also
    // ends the scroll; Both needs the selected item itself to be nearest.
    switch (alighn) {
    case Alighnment::Horizental: linedUp = n->transform()->position().x == selected->transform()->position().x; break;
    case Alighnment::Vertical: linedUp = n->transform()->position().y == selected->transform()->position().y; break;
    case Alighnment::Both: linedUp = n == selected.get(); break;
    }
    if (linedUp) doScroll = false;
}

void UIGridSelected::TargetSpring() {
    spring->target = temp;
    spring->strength = scrollStrength;
    spring->SetEnabled(true);
}

void UIGridSelected::FixGapStep() {
    const Vector3 view = camera()->WorldToViewportPoint(temp);
    // A target point already inside the view, strictly between 0 and 1 on both axes, needs no
    // scroll.
    if (view.x > 0.0f && view.x < 1.0f && view.y > 0.0f && view.y < 1.0f) doScroll = false;
    else TargetSpring();
    calculateBoundsElapsed += engine::Time::deltaTime();
    if (calculateBoundsElapsed >= 1.0f) {
        if (draggableCam) draggableCam->UpdateBounds();
        calculateBoundsElapsed = 0.0f;
    }
    // Has to come last: a true answer to the zero drag switches off the spring that TargetSpring
    // may have just enabled.
    if (draggableCam && draggableCam->Drag(engine::Vector2(0.0f, 0.0f)) && spring) spring->SetEnabled(false);
}

void UIGridSelected::GoNext(bool wrap) {
    const int count = static_cast<int>(SortedChilds.size());
    if (count == 0) return;
    // With nothing selected the index is -1, so this starts at item 0. With 4 items, going on from
    // 3 gives 4, which becomes 0 when wrapping and stays at 3 otherwise.
    int i = GetSelectedIndex(selected.get()) + 1;
    if (i >= count) i = wrap ? 0 : count - 1;
    SetSelected(ItemAt(i));
}

void UIGridSelected::GoBack(bool wrap) {
    const int count = static_cast<int>(SortedChilds.size());
    if (count == 0) return;
    int i = GetSelectedIndex(selected.get()) - 1;
    // With 4 items, going back from 0 gives -1, which becomes 3 when wrapping and 0 otherwise.
    // With nothing selected it is -2 and ends the same way.
    if (i < 0) i = wrap ? count - 1 : 0;
    SetSelected(ItemAt(i));
}

void UIGridSelected::Clear() {
    if (Transform* parent = ItemsParent()) {
        const std::vector<Transform*> children = parent->children();
        for (Transform* child : children) engine::Destroy(child->gameObject());
    }
    // Emptied at once, so that index lookups and getNearest no longer reach the items being
    // destroyed.
    SortedChilds.clear();
}

void UIGridSelected::OnUserDataChanged() {
    const std::vector<engine::Ref<Transform>> items = SortedChilds;
    for (const auto& ref : items) {
        if (ref && ref->gameObject() != selected.get())
            ref->gameObject()->SendMessage("OnUnSelectItem", SendMessageOptions::RequireReceiver);
    }
    if (!readSelected) return;
    const int i = StoredIndex();
    // Selects the stored item again by force, so that it and the forward receivers hear
    // OnSelectItem after the data change.
    if (i >= 0) ForceSelected(ItemAt(i));
}

int UIGridSelected::StoredIndex() const {
    const int i = engine::PlayerPrefs::GetInt(PrefKey(), firstTimeSelected);
    // firstTimeSelected stands in when nothing is stored, and it is range-checked too. A stored 7
    // with only 5 items gives -1, as does any index for an empty list.
    return i >= 0 && i < static_cast<int>(SortedChilds.size()) ? i : -1;
}

void UIGridSelected::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(SortedChilds);
    map.Remap(forwardOnSelect);
    map.Remap(oldSelected);
    map.Remap(selected);
    map.Remap(_camera);
    map.Remap(uigrid);
    map.Remap(draggableCam);
    map.Remap(nodesParent);
    map.Remap(spring);
}
