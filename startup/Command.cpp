/*
 * Turns triggers into commands handed to the menu manager. Each trigger method compares its own
 * kind with the trigger field and calls Do, which makes a copy and passes that copy, not the
 * original, to the stack, the history and the manager. OnDone and OnUndoDone then run the chained
 * commands. Without a manager, Do logs an error and stops.
 */
#include "startup/Command.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "startup/CommandsRoot.h"
#include "startup/Manager.h"
#include "ui/UILabelDynamic.h"

engine::Ref<Command> Command::Empty;

namespace {

const char* const kNoManager = "Please run game from splash";

void RunAll(const std::shared_ptr<Command::CommandList>& list) {
    if (!list) return;
    // Indexing with a fresh size each round keeps the walk valid if a command adds to the list
    // while it runs.
    for (std::size_t i = 0; i < list->size(); ++i)
        if (Command* c = (*list)[i].get()) c->Do();
}

} // namespace

Command::Command() {
    RegisterMessage("OnPress", &Command::OnPress);
    RegisterMessage("OnClick", &Command::OnClick);
}

Manager* Command::manager() const { return manager_.get(); }

void Command::SetManager(Manager* manager) { manager_ = manager; }

void Command::BindToManager() {
    // An existing binding is kept; otherwise the instance field is preferred to a call of
    // Instance().
    if (!manager_) manager_ = Manager::instance ? Manager::instance.get() : Manager::Instance();
}

void Command::OnCreate() {
    BindToManager();
    if (!Manager::Instance()) {
        Debug::LogError(kNoManager);
        return;
    }
    if (trigger == TriggerType::OnCreate) Do();
}

void Command::OnStart() {
    if (!Manager::Instance()) {
        Debug::LogError(kNoManager);
        return;
    }
    if (trigger == TriggerType::OnStart) Do();
}

void Command::Do() {
    if (isEmpty) return;
    // Set before Clone, so a copy filled by CloneBaseFrom takes over the Do state.
    state = CommandState::Do;
    if (!Manager::Instance()) {
        Debug::LogError(kNoManager);
        return;
    }
    BindToManager();
    Manager* m = manager();
    if (!m) return;
    // Making the copy runs other code, so the manager is held through a Ref and tested afterwards,
    // before the raw pointer is used again.
    engine::Ref<Manager> bound(m);
    Command* copy = Clone();
    if (!copy || !bound) return;
    if (addToStack) m->AddCommandToStack(copy);
    if (addToHistory) m->AddCommandToHistory(copy);
    m->DoingCommand(copy);
}

void Command::UnDo() {
    state = CommandState::UnDo;
    if (Manager* m = manager()) m->UnDoingCommand(this);
}

void Command::OnDone() {
    RunAll(onDoneCommands);
    if (!Unlocalized) return;
    // This changes every UILabelDynamic that is found, not just those of this command.
    for (auto* label : engine::FindObjectsOfType<UILabelDynamic>()) label->type = UILabelDynamic::Type::None;
}

void Command::OnUndoDone() {
    state = CommandState::UnDoDone;
    RunAll(onUnDoneCommands);
}

engine::GameObject* Command::NewCloneObject() {
    auto* root = CommandsRoot::FindOrCreate();
    auto* go = engine::GameObject::Create("commandClone");
    go->transform()->SetParent(root->transform(), false);
    return go;
}

// A fallback for types without their own version: it logs an error and returns a plain Command
// that carries only the manager binding. Overrides can copy the common fields with CloneBaseFrom.
Command* Command::Clone() {
    Debug::LogError("you should override this");
    auto* copy = NewCommandObject<Command>();
    if (copy) copy->manager_ = manager_;
    return copy;
}

void Command::CloneBaseFrom(const Command& source) {
    manager_ = source.manager_;
    trigger = source.trigger;
    state = source.state;
    addToStack = source.addToStack;
    addToHistory = source.addToHistory;
    undoOnEscape = source.undoOnEscape;
    doAudio = source.doAudio;
    undoAudio = source.undoAudio;
    onDoneCommands = source.onDoneCommands;
    onUnDoneCommands = source.onUnDoneCommands;
}

void Command::Init() {
    Manager* found = engine::FindObjectOfType<Manager>();
    if (!found) {
        if (engine::GameObject* templ = engine::Resources::LoadTemplate("manager")) {
            if (engine::GameObject* made = engine::Instantiate(templ)) found = made->GetComponent<Manager>();
        } else {
            Debug::LogError("Can not load manager");
        }
    }
    // Unlike BindToManager, this replaces an existing binding, and with null if no manager was
    // found or made.
    manager_ = found;
}

void Command::OnPress(bool isPressed) {
    // The message comes with false as well, and that case is ignored, so one press runs the
    // command once.
    if (trigger == TriggerType::OnPress && isPressed) Do();
}

void Command::OnClick() {
    if (trigger == TriggerType::OnClick) Do();
}
