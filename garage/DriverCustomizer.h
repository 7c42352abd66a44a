#pragma once
// The garage's driver stand: shows the racing driver (or, in the soccer garage, the soccer
// driver with a ball), dresses it with the stored helmet and body texture, cycles the
// body's colour combinations and plays the stand's animations.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"

namespace engine {
class Animation;
class SkinnedMeshRenderer;
class Transform;
} // namespace engine
class BallAnimation;
class scrollerNextButton;

class DriverCustomizer : public engine::Behaviour {
public:
    struct Combination {
        std::string name = "Combo";
        std::string body_texture;      // resource name of a body texture
        std::string face_texture;      // not read
        std::string helmet_texture;    // not read
    };

    static constexpr const char* kSoccerGarage = "MainmenuSoccer";
    static constexpr const char* kRacingBodyDefault = "Body/racerDiff1";
    static constexpr const char* kSoccerBodyDefault = "Body/Driver_France";

    DriverCustomizer();

    engine::Ref<engine::Transform> driver1, helmet, body;
    std::vector<Combination> colorCombinations;
    engine::Ref<engine::Transform> driver2, helmet2, body2;
    std::vector<Combination> colorCombinations2;
    int currentCombination = 0;
    std::string current_body_texture;
    std::string current_helmet_texture;
    engine::Ref<engine::SkinnedMeshRenderer> bodyMesh;
    engine::Ref<engine::SkinnedMeshRenderer> helmetMesh;
    std::string defaultHelmet = "standardhelmet";
    engine::Ref<scrollerNextButton> snb;
    int driverIndex = 0;
    engine::Ref<BallAnimation> ballAnim;
    engine::Ref<engine::Animation> racerAnimation;
    bool playedSelectAnimation = false;

    // The body texture of the driver the last garage showed ("SelectedDriver").
    static std::string DriverBodyTexture();
    static void SetDriverBodyTexture(const std::string& value);
    // Only this exact scene name shows the soccer driver.
    static bool IsSoccerGarage(const std::string& sceneName) { return sceneName == kSoccerGarage; }
    // The index after current in a list of count, 0 after the last.
    static int NextCombination(int current, int count);

    void Reset();
    void ChangeHelmet();
    void ChangeBody();
    void applyColorCombo(int index);
    void Change();
    void playAnimation();
    void playSelectAnimation();
    void playLookAtAnimation();
    void OnUserDataChanged();

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    engine::Transform* ActiveHelmet() const;
    engine::Transform* ActiveBody() const;
    const std::vector<Combination>& ActiveCombinations() const;
    void BallStep();
    engine::EventToken refreshed_;
};

// A retired outfit button: removes its object when it starts.
class SuitButton : public engine::Behaviour {
public:
    engine::Ref<DriverCustomizer> customizer;
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
};
