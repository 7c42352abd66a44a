/*
 * Runs a stack of coroutine behaviours, linked through Next from Head, of which StepStack advances
 * the top one. A push by name looks for a method with the same name and argument types in the
 * class tables and puts the routine it makes on a node from a shared pool; a pop gives the node
 * back. A behaviour may pop or replace itself while it is being stepped, so running_ and
 * runningDropped_ postpone the release of its node until the step has returned.
 */
#include "ai/AIBehaviour.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>

#include "core/Debug.h"
#include "engine/NumberText.h"
#include "engine/Time.h"
#include "session/GameSession.h"

std::vector<engine::Ref<AIBehaviour>> AIBehaviour::all;

namespace {

// Idle nodes; main thread only. Nodes keep their argument capacity.
std::vector<std::unique_ptr<AIBehaviourNode>>& NodePool() {
    // Never destroyed: nodes released during exit still find it.
    static auto* pool = new std::vector<std::unique_ptr<AIBehaviourNode>>();
    return *pool;
}

constexpr std::size_t kNodeArgs = 4;

AIBehaviourNode* TakeNode() {
    auto& pool = NodePool();
    if (pool.empty()) {
        // Room for the arguments of any behaviour, so a pooled node takes them without allocating.
        auto* node = new AIBehaviourNode();
        node->Args.reserve(kNodeArgs);
        return node;
    }
    AIBehaviourNode* node = pool.back().release();
    pool.pop_back();
    return node;
}

// Empties the node before pooling it, so its next user finds no old routine, arguments or link;
// clear() keeps the vector's capacity.
void ReleaseNode(AIBehaviourNode* node) {
    node->Method.Reset();
    node->Args.clear();
    node->HasArgs = false;
    node->MethodName = {};
    node->Next = nullptr;
    NodePool().emplace_back(node);
}

std::string ValueText(const engine::Value& v) {
    if (v.empty()) return "null";
    if (auto* f = v.As<float>()) return engine::NumberText::Format(*f);
    if (auto* d = v.As<double>()) return engine::NumberText::Format(*d);
    if (auto* i = v.As<int>()) return engine::NumberText::Format(*i);
    if (auto* l = v.As<long long>()) return engine::NumberText::Format(*l);
    if (auto* b = v.As<bool>()) return *b ? "True" : "False";
    if (auto* s = v.As<std::string>()) return *s;
    // Other types print their typeid name, whose text depends on the implementation.
    return v.type().name();
}

} // namespace

std::string AIBehaviourNode::GetArgsString() const {
    if (!HasArgs) return "";
    std::string text = "(";
    for (std::size_t i = 0; i < Args.size(); ++i) {
        if (i) text += ", ";
        text += ValueText(Args[i]);
    }
    return text + ")";
}

AIBehaviour::AIBehaviour(const AIBehaviour& other) : engine::Behaviour(other) {}

AIBehaviour::~AIBehaviour() {
    Clear();
    if (running_) {
        // Destroyed from inside its own step: the running entry goes with the component.
        running_ = nullptr;
    }
}

const AIBehaviour::MethodTable& AIBehaviour::Methods() {
    static const MethodTable table{nullptr,
                                   {{"wait", {typeid(float)}, [](AIBehaviour& self, std::span<const engine::Value> a) {
                                         return self.wait(*a[0].As<float>());
                                     }}}};
    return table;
}

std::size_t AIBehaviour::FreeNodes() { return NodePool().size(); }

void AIBehaviour::OnCreate() {
    all.emplace_back(this);
}

void AIBehaviour::OnDestroyed() {
    // Sweeps out references that have gone null along with this one.
    std::erase_if(all, [this](const engine::Ref<AIBehaviour>& r) { return !r || r.get() == this; });
}

AIBehaviourNode* AIBehaviour::PushNode(AIRoutine routine, std::string_view name) {
    AIBehaviourNode* node = TakeNode();
    node->Method = std::move(routine);
    node->MethodName = name;
    node->Next = Head;
    Head = node;
    return node;
}

// Types must match exactly: an int argument does not find the float version of "wait", and the
// call returns null without a log. A null argument skips the search and is logged as an error, as
// is an exception from the factory. A node is pushed only once a routine exists.
AIRoutine* AIBehaviour::Push(std::string_view name, std::span<const engine::Value> args) {
    const Method* found = nullptr;
    bool untyped = false;
    for (const auto& a : args) untyped = untyped || a.empty();
    if (!untyped) {
        for (const MethodTable* t = &ClassMethods(); t && !found; t = t->base) {
            for (const Method& m : t->methods) {
                if (m.name != name || m.params.size() != args.size()) continue;
                bool match = true;
                for (std::size_t i = 0; i < args.size() && match; ++i) match = m.params[i] == std::type_index(args[i].type());
                if (match) { found = &m; break; }
            }
        }
        if (!found) return nullptr;
    }
    AIRoutine routine;
    try {
        if (untyped) throw std::invalid_argument("a null argument has no type");
        routine = found->make(*this, args);
    } catch (const std::exception& e) {
        Debug::LogException(e, this);
        Debug::LogError("behaviour = " + std::string(name) + " args Count = " + std::to_string(args.size()), this);
        return nullptr;
    }
    if (!routine) return nullptr;
    AIBehaviourNode* node = PushNode(std::move(routine), found->name);
    node->Args.assign(args.begin(), args.end());
    node->HasArgs = true;
    return &node->Method;
}

AIRoutine* AIBehaviour::Push(AIRoutine routine) {
    if (!routine) return nullptr;
    // Read before the move below, since the order in which call arguments are evaluated is not
    // fixed.
    const std::string_view name = routine.name();
    return &PushNode(std::move(routine), name)->Method;
}

// A routine must not be destroyed while it executes, so the node being stepped is only marked
// here.
void AIBehaviour::Drop(AIBehaviourNode* node) {
    if (node == running_) {
        runningDropped_ = true;   // released after its step
        node->Next = nullptr;
        return;
    }
    ReleaseNode(node);
}

void AIBehaviour::Pop() {
    if (!Head) return;
    AIBehaviourNode* top = Head;
    // Head moves on first, because Drop clears the node's Next on both of its paths.
    Head = top->Next;
    Drop(top);
}

void AIBehaviour::Clear() {
    while (Head) Pop();
}

// The pop comes before the lookup, so a failed push leaves the stack one entry shorter. args must
// not view the popped node's own Args, which are cleared by then.
AIRoutine* AIBehaviour::Replace(std::string_view name, std::span<const engine::Value> args) {
    if (!Head) return nullptr;
    Pop();
    return Push(name, args);
}

AIRoutine* AIBehaviour::ReplaceAll(std::string_view name, std::span<const engine::Value> args) {
    Clear();
    return Push(name, args);
}

AIRoutine* AIBehaviour::ReplaceAll(AIRoutine routine) {
    Clear();
    return Push(std::move(routine));
}

AIRoutine* AIBehaviour::Wait(float seconds) {
    const engine::Value args[1] = {seconds};
    return Push("wait", args);
}

// Adds up scaled slices of real time: at scale 0.5 a wait of 2 takes about 4 real seconds, and at
// scale 0 it makes no progress. A time of zero or less skips the loop.
AIRoutine AIBehaviour::wait(float time) {
    co_await AIRoutine::Named{"wait"};
    float prevTime = engine::Time::realtimeSinceStartup();
    float elapsedTime = 0.0f;
    while (elapsedTime < time) {
        const float now = engine::Time::realtimeSinceStartup();
        elapsedTime += (now - prevTime) * GameSession::timeScale();
        prevTime = now;
        co_yield 0;
    }
}

void AIBehaviour::StepStack() {
    // A step called from within a step does nothing, so a routine is not resumed while it runs.
    if (!Head || running_) return;
    AIBehaviourNode* node = Head;
    running_ = node;
    runningDropped_ = false;
    const bool more = node->Method.MoveNext();
    running_ = nullptr;
    if (runningDropped_) {
        ReleaseNode(node);
        return;
    }
    if (!more) Pop();
}

int AIBehaviour::Depth() const {
    int n = 0;
    for (const AIBehaviourNode* p = Head; p; p = p->Next) ++n;
    return n;
}
