#pragma once
// A computer driver's behaviour stack: only the top behaviour is stepped, once a frame; a
// behaviour that needs a sub-behaviour pushes it and is suspended until it has ended.
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "ai/AIRoutine.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Value.h"

// One stack entry. Owned by its component; nodes are reused from a free list.
struct AIBehaviourNode {
    AIRoutine Method;
    std::string_view MethodName;        // static text: the table's name or the routine's own
    std::vector<engine::Value> Args;    // an empty value is a null argument
    bool HasArgs = false;               // false: Args is null (pushed as a routine)
    AIBehaviourNode* Next = nullptr;

    // "(" + each argument's text ("null" for a null one), ", " between, + ")"; "" without Args.
    std::string GetArgsString() const;
};

class AIBehaviour : public engine::Behaviour {
public:
    // Behaviours by name: a table per class, searched from the most derived class up.
    using Factory = AIRoutine (*)(AIBehaviour& self, std::span<const engine::Value> args);
    struct Method {
        std::string_view name;
        std::vector<std::type_index> params;
        Factory make = nullptr;
    };
    struct MethodTable {
        const MethodTable* base = nullptr;
        std::vector<Method> methods;
    };

    AIBehaviour() = default;
    // A copy starts with an empty stack.
    AIBehaviour(const AIBehaviour& other);
    AIBehaviour& operator=(const AIBehaviour&) = delete;
    ~AIBehaviour() override;

    static std::vector<engine::Ref<AIBehaviour>> all;

    AIBehaviourNode* Head = nullptr;

    bool HasJob() const { return Head != nullptr; }
    // By name: the created routine on top, or null (nothing pushed).
    AIRoutine* Push(std::string_view name, std::span<const engine::Value> args);
    AIRoutine* Push(AIRoutine routine);
    void Pop();
    AIRoutine* Replace(std::string_view name, std::span<const engine::Value> args);
    AIRoutine* ReplaceAll(std::string_view name, std::span<const engine::Value> args);
    AIRoutine* ReplaceAll(AIRoutine routine);
    // Pushes "wait" by name with the one float.
    AIRoutine* Wait(float seconds);
    // Waits real time since start-up scaled by the session's time scale.
    AIRoutine wait(float time);

    // The stack step: advance the top routine once, pop it when it has ended.
    void StepStack();
    int Depth() const;

    static const MethodTable& Methods();
    // Idle nodes kept for reuse.
    static std::size_t FreeNodes();

protected:
    virtual const MethodTable& ClassMethods() const { return Methods(); }
    void OnCreate() override;
    void OnDestroyed() override;
    void OnFrame() override { StepStack(); }

private:
    AIBehaviourNode* PushNode(AIRoutine routine, std::string_view name);
    void Drop(AIBehaviourNode* node);
    void Clear();
    AIBehaviourNode* running_ = nullptr;
    bool runningDropped_ = false;
};
