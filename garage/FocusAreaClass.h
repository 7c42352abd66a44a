#pragma once
// A hot-spot of the garage set that the focus overlay frames when the camera comes close.
// Its frame shrinks from maxSize to minSize each time it becomes visible.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class DrawFocuseArea;

class FocusAreaClass : public engine::Behaviour {
public:
    enum class HintAlign { Top = 0, Center = 1, bottom = 2 };

    engine::Ref<engine::Transform> minObject;
    engine::Ref<engine::Transform> maxObject;
    std::string hintText;
    float maxSize = 100.0f;
    float minSize = 20.0f;
    float Speed = 300.0f;
    float Size = 20.0f;
    HintAlign hintAlign = HintAlign::Center;
    float hintOffset = 0.0f;
    static std::vector<FocusAreaClass*> FocusAreas;
    bool mVisible = true;
    static engine::Ref<DrawFocuseArea> dfa;

    bool Visible() const { return mVisible; }
    void SetVisible(bool visible);

    static void ResetForTests();
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
    void OnActivated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void Activate();
};
