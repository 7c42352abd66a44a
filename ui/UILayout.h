#pragma once
// Places an interface element for the screen's aspect: the authored layout nearest to the
// screen's aspect, or the player's own placement stored device-wide under
// `customLayoutKey`; re-checks the aspect once a second.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Bounds.h"
#include "engine/Event.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

namespace engine { class UIBoxCollider; }

class UILayout : public engine::Behaviour {
public:
    struct Layout {
        float aspect = 0.0f;   // width / height
        engine::Vector3 position;
        engine::Quaternion rotation = engine::Quaternion::identity();
        engine::Vector3 scale = engine::Vector3::one();
    };

    // A custom placement read from its stored text.
    struct Placement {
        engine::Vector3 position;
        engine::Quaternion rotation;
        engine::Vector3 scale;
    };

    UILayout();
    // A copy keeps the placements, not the source's listeners.
    UILayout(const UILayout& o);

    std::vector<Layout> layouts;
    float currentAspect = 0.0f;
    bool useCustomCollider = false;
    engine::Vector3 ColliderCenter, ColliderSize;
    engine::Vector3 orginalColliderCenter, orginalColliderSize;
    engine::Vector3 orginalScale = engine::Vector3::one();
    // Told the aspect of the authored layout that matched the screen.
    engine::Event<float> onLayoutChanged;
    bool initialized = false;
    float elapsed = 0.0f;
    std::string customLayoutKey;   // empty: the element cannot be customised

    void fix();
    void SetToLayout(float aspect);
    void SaveCustomLayout();
    void ClearCustomLayout();
    void FillCustomCollider();
    void SaveLayout(float sizeX, float sizeY);
    std::string getCustomData() const;
    // Applies a custom layout text; false (nothing changed) when it is not one or would put
    // the element or its bounds out of the finite range.
    bool setCustomData(const std::string& text);
    engine::Bounds bounds() const;

    static float GetNearestAspect(float aspect);
    static float GetNearestAspect();
    static float ScreenAspect();
    // The placement a custom layout text holds: an object whose "transform" is ten finite
    // single-range numbers with a rotation of non-zero length (normalised); else none.
    static std::optional<Placement> ParseCustomData(const std::string& text);
    static std::string FormatCustomData(const Placement& placement);

    // Receiver of the message of the same name, so that message always has one here.
    void OnLayoutChanged(float) {}

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnActivated() override;
    void OnFrame() override;

private:
    void Initialize();
    engine::UIBoxCollider* Box() const;
    std::optional<Placement> StoredPlacement();
    bool Fits(const Placement& placement) const;
    void Apply(const Placement& placement);
    std::set<std::string> loggedBadKeys_;   // bad stored layouts already warned about
};
