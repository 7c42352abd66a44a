#pragma once
// The tree of open screens. Each root keeps a stack of child screens; the open path runs
// through the top root and each top child. A covered screen keeps only its entry and is made
// again from its name when it comes back on top.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {
class GameObject;
}

struct GuiElement {
    std::weak_ptr<GuiElement> parent;       // none for a root screen
    std::string name;                       // the name the screen is made again from
    engine::Ref<engine::GameObject> guiObj;
    std::vector<std::shared_ptr<GuiElement>> childs;
};

class GuiScreenTree {
public:
    using Maker = std::function<engine::GameObject*(const std::string&)>;

    explicit GuiScreenTree(Maker maker) : maker_(std::move(maker)) {}

    // A screen on the open path by name; the deepest open screen for "".
    std::shared_ptr<GuiElement> Peek(const std::string& name) const;
    // The new root covers (destroys) the current root's object.
    void PushRoot(engine::GameObject* screen);
    void AddRoot(engine::GameObject* screen);
    // False when the parent is not on the open path (nothing changes then).
    bool SetChild(const std::string& parent, engine::GameObject* screen);
    bool PushChild(const std::string& parent, engine::GameObject* screen);
    // Closes a screen, and its parent too while the closed one is "select_mode_gui".
    void Close(std::shared_ptr<GuiElement> element);
    // Drops the entry of a screen its owner closes (a finished progress indicator), so that it
    // is not made again when the screens above it close. Its descendants go with it.
    void Forget(const engine::GameObject* screen);
    // Pops every root, destroying all objects.
    void DestroyAll();
    // Pops top roots of that name; objects stay, nothing is made again.
    void DropRoots(const std::string& name);
    int RootCount() const { return static_cast<int>(roots_.size()); }
    // Whether any entry still has its object (a screen closed by destroying it keeps its entry).
    bool AnyShown() const;
    void Reset() { roots_.clear(); }

private:
    void CloseOne(const std::shared_ptr<GuiElement>& element);
    void MakeAgainIfGone(GuiElement& element);
    static void DestroyWithDescendants(GuiElement& element);
    static std::shared_ptr<GuiElement> NewElement(const std::shared_ptr<GuiElement>& parent, engine::GameObject* screen);

    Maker maker_;
    std::vector<std::shared_ptr<GuiElement>> roots_;
};
