#pragma once
// A menu command: triggered by its object's creation, first frame, press or click; its copy
// goes on the menu manager's stack so the back button can undo it.
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "startup/CommandsPool.h"

namespace engine {
class AudioClip;
}
class Manager;

class Command : public engine::Behaviour {
public:
    enum class TriggerType { None = 0, OnCreate = 1, OnStart = 2, OnPress = 3, OnClick = 4, OnActivated = 5 };
    enum class CommandState { None = 0, Do = 1, IsDoing = 2, Done = 3, UnDo = 4, IsUndoing = 5, UnDoDone = 6 };
    using CommandList = std::vector<engine::Ref<Command>>;

    Command();

    TriggerType trigger = TriggerType::None;
    CommandState state = CommandState::None;
    bool isEmpty = false;
    bool Unlocalized = false;
    // Shared with copies: a copy chains the same lists.
    std::shared_ptr<CommandList> onDoneCommands = std::make_shared<CommandList>();
    std::shared_ptr<CommandList> onUnDoneCommands = std::make_shared<CommandList>();
    std::shared_ptr<engine::AudioClip> doAudio;
    std::shared_ptr<engine::AudioClip> undoAudio;
    bool addToStack = true;
    bool addToHistory = true;
    bool undoOnEscape = true;
    AddToPoolProperty addToPoolProperty;

    static engine::Ref<Command> Empty;

    Manager* manager() const;
    void SetManager(Manager* manager);

    void OnCreate() override;
    void OnStart() override;
    virtual void Stop() {}
    virtual void Pause() {}
    virtual void Resume() {}
    virtual void Do();
    virtual void Active() {}
    virtual void Cancel() {}
    virtual void UnDo();
    virtual void _OnSceneReady() {}
    virtual void OnDone();
    virtual void OnUndoDone();
    virtual Command* Clone();

    void CloneBaseFrom(const Command& source);
    // Binds to the manager of the loaded scenes, making one from "manager" when there is none.
    void Init();
    virtual void OnPress(bool isPressed);
    void OnClick();

protected:
    // Binds to the registered manager when unbound; never makes one.
    void BindToManager();
    // A new "commandClone" object under "commandsRoot" carrying a T.
    template <class T>
    static T* NewCommandObject();
    static engine::GameObject* NewCloneObject();

    engine::Ref<Manager> manager_;
};

template <class T>
T* Command::NewCommandObject() {
    return NewCloneObject()->AddComponent<T>();
}
