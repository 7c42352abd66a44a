#pragma once
// A state machine of clips: states by name, parameters (float, int, bool, trigger) and
// transitions on conditions over them, optionally after an exit time. The current state's
// clip is applied each frame; Play and CrossFade jump to a state by name.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Behaviour.h"

namespace engine {

class AnimationClip;

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };
enum class AnimatorUpdateMode { Normal, UnscaledTime };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    std::string from;                 // "" (any state)
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;            // normalised time of the source state
    float duration = 0.0f;            // seconds of blending (the new state starts at once)
};

struct AnimatorStateDesc {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1.0f;
    bool loop = false;
};

struct AnimatorParameterDesc {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultValue = 0.0f;
};

class RuntimeAnimatorController : public Asset {
public:
    std::vector<AnimatorStateDesc> states;
    std::vector<AnimatorParameterDesc> parameters;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;         // the first state when empty
    const AnimatorStateDesc* FindState(const std::string& name) const;
};

struct AnimatorStateInfo {
    std::string name;
    int nameHash = 0;
    float normalizedTime = 0.0f;      // whole loops count up
    float length = 0.0f;
    float speed = 1.0f;
    bool loop = false;
    bool IsName(const std::string& n) const { return n == name; }
};

class Animator : public Behaviour {
public:
    Animator() = default;
    Animator(const Animator& other) = default;

    std::shared_ptr<RuntimeAnimatorController> runtimeAnimatorController;
    float speed = 1.0f;
    bool applyRootMotion = false;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    static int StringToHash(const std::string& name);

    void SetFloat(const std::string& name, float v);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int v);
    int GetInteger(const std::string& name) const;
    void SetBool(const std::string& name, bool v);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool HasParameter(const std::string& name) const;

    // Jumps to a state; normalizedTime below 0 keeps the state's time when it is the current
    // one, else starts it from the beginning. Unknown states are logged.
    void Play(const std::string& state, int layer = -1, float normalizedTime = -1.0f);
    void CrossFade(const std::string& state, float duration, int layer = -1, float normalizedTime = -1.0f);
    bool HasState(int layer, const std::string& state) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    bool IsInTransition(int layer = 0) const { return false; }
    // Advances by deltaTime seconds now.
    void Update(float deltaTime);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

private:
    void HoldControllerParameters();
    void Enter(const AnimatorStateDesc& state, float normalizedTime);
    void Apply();
    bool Passes(const AnimatorTransition& t) const;
    float Param(const std::string& name) const;
    const AnimatorStateDesc* current_ = nullptr;
    float time_ = 0.0f;
    std::map<std::string, float> params_;
    bool started_ = false;
};

} // namespace engine
