/*
 * Keeps the entries of open screens in step with their engine objects. Pushing a screen destroys
 * the object it covers but leaves that entry in place, while closing pops an entry and has maker_
 * rebuild the one uncovered if its object is gone. SetChild and PushChild find their parent
 * through Peek, so they act on the open path alone. DestroyAll and DropRoots pop without
 * rebuilding anything.
 */
#include "ui/GuiScreenTree.h"

#include "core/Debug.h"
#include "engine/GameObject.h"

std::shared_ptr<GuiElement> GuiScreenTree::NewElement(const std::shared_ptr<GuiElement>& parent,
                                                     engine::GameObject* screen) {
    auto element = std::make_shared<GuiElement>();
    // The link upwards is weak, since the parent owns its children through childs; a strong one
    // would form a cycle that is never freed.
    element->parent = parent;
    element->name = screen->name();
    element->guiObj = screen;
    return element;
}

std::shared_ptr<GuiElement> GuiScreenTree::Peek(const std::string& name) const {
    if (roots_.empty()) return nullptr;
    std::shared_ptr<GuiElement> current = roots_.back();
    if (name.empty()) {
        while (!current->childs.empty()) current = current->childs.back();
        return current;
    }
    // The walk follows the last child at each level, so a name held by a covered sibling or a
    // lower root is not found and gives null.
    while (current->name != name) {
        if (current->childs.empty()) return nullptr;
        current = current->childs.back();
    }
    return current;
}

void GuiScreenTree::PushRoot(engine::GameObject* screen) {
    if (!roots_.empty() && roots_.back()->guiObj) engine::DestroyImmediate(roots_.back()->guiObj.get());
    AddRoot(screen);
}

void GuiScreenTree::AddRoot(engine::GameObject* screen) { roots_.push_back(NewElement(nullptr, screen)); }

bool GuiScreenTree::SetChild(const std::string& parent, engine::GameObject* screen) {
    auto found = Peek(parent);
    if (!found) return false;
    while (!found->childs.empty()) {
        // The local pointer keeps the entry alive once it has left the list.
        auto child = found->childs.back();
        found->childs.pop_back();
        DestroyWithDescendants(*child);
    }
    found->childs.push_back(NewElement(found, screen));
    return true;
}

bool GuiScreenTree::PushChild(const std::string& parent, engine::GameObject* screen) {
    auto found = Peek(parent);
    if (!found) return false;
    if (!found->childs.empty()) {
        // With children A and B, pushing C gives A, B, C with B's object destroyed; pushing
        // another B gives A and the new B.
        auto top = found->childs.back();
        if (top->guiObj) engine::DestroyImmediate(top->guiObj.get());
        // A screen replaces an open namesake instead of stacking on it.
        if (top->name == screen->name()) found->childs.pop_back();
    }
    found->childs.push_back(NewElement(found, screen));
    return true;
}

void GuiScreenTree::Close(std::shared_ptr<GuiElement> element) {
    while (element) {
        CloseOne(element);
        // CloseOne may have dropped the list's pointer, but the by-value parameter still holds the
        // element, so its parent and name stay readable.
        auto parent = element->parent.lock();
        if (element->name != "select_mode_gui" || !parent) break;
        element = parent;
    }
}

void GuiScreenTree::CloseOne(const std::shared_ptr<GuiElement>& element) {
    Debug::Log("handle_gui_escape : " + element->name);
    if (element->guiObj) engine::DestroyImmediate(element->guiObj.get());
    else Debug::LogError("Can not find " + element->name);

    if (auto parent = element->parent.lock()) {
        if (parent->childs.empty()) return;
        auto popped = parent->childs.back();
        parent->childs.pop_back();
        if (popped != element) Debug::LogError("Poped gui and last gui are not same ");
        // When no sibling is left nothing is rebuilt here, because PushChild destroys the covered
        // sibling's object and not the parent's.
        if (!parent->childs.empty()) MakeAgainIfGone(*parent->childs.back());
        return;
    }
    if (roots_.empty()) return;
    roots_.pop_back();
    if (!roots_.empty()) MakeAgainIfGone(*roots_.back());
}

void GuiScreenTree::MakeAgainIfGone(GuiElement& element) {
    if (!element.guiObj) element.guiObj = maker_(element.name);
}

void GuiScreenTree::DestroyWithDescendants(GuiElement& element) {
    // A covered entry has no object of its own, yet its descendants must still be visited.
    if (element.guiObj) engine::DestroyImmediate(element.guiObj.get());
    while (!element.childs.empty()) {
        auto child = element.childs.back();
        element.childs.pop_back();
        DestroyWithDescendants(*child);
    }
}

namespace {

bool ForgetIn(std::vector<std::shared_ptr<GuiElement>>& list, const engine::GameObject* screen) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->guiObj.get() == screen) {
            // Erasing invalidates the iterator, so the search ends at once; the entry's childs are
            // released along with it.
            list.erase(it);
            return true;
        }
        if (ForgetIn((*it)->childs, screen)) return true;
    }
    return false;
}

} // namespace

void GuiScreenTree::Forget(const engine::GameObject* screen) {
    // A null screen would compare equal to an entry that has no object and remove it by mistake.
    if (screen) ForgetIn(roots_, screen);
}

void GuiScreenTree::DestroyAll() {
    while (!roots_.empty()) {
        auto root = roots_.back();
        roots_.pop_back();
        DestroyWithDescendants(*root);
    }
}

void GuiScreenTree::DropRoots(const std::string& name) {
    while (!roots_.empty() && roots_.back()->name == name) roots_.pop_back();
}

namespace {

bool Shown(const GuiElement& element) {
    if (element.guiObj) return true;
    // An entry without an object can still have a visible descendant, so the search goes on below
    // it.
    for (const auto& child : element.childs)
        if (child && Shown(*child)) return true;
    return false;
}

} // namespace

bool GuiScreenTree::AnyShown() const {
    for (const auto& root : roots_)
        if (root && Shown(*root)) return true;
    return false;
}
