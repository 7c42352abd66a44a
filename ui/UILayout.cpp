/*
 * Gives an element a local position, rotation and scale that suit the screen's shape. Start, later
 * activations and a timed check all lead to fix, which sets the collider and then applies either
 * the stored placement or an entry of layouts. Stored text must pass ParseCustomData and then Fits
 * before it reaches the transform, and setCustomData follows the same path. SaveCustomLayout
 * writes the current transform in the format that ParseCustomData reads, then runs fix.
 */
#include "ui/UILayout.h"

#include <cfloat>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/UIBoxCollider.h"

namespace {

// Aspects closer than this count as equal: 1.78 matches a layout of 1.7778, while 1.6 does not
// match 1.5.
constexpr float kMatch = 0.05f;
constexpr float kWatchSeconds = 1.0f;
constexpr float kStandardAspects[] = {1.5f, 4.0f / 3.0f, 16.0f / 9.0f};

bool Finite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool ReadNumber(const nlohmann::json& value, float& out) {
    if (!value.is_number()) return false;
    const double d = value.get<double>();
    // The range is checked before narrowing, because converting a double beyond the float range is
    // undefined.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) return false;
    out = static_cast<float>(d);
    return true;
}

} // namespace

UILayout::UILayout() { RegisterMessage("OnLayoutChanged", &UILayout::OnLayoutChanged); }

// The initialized flag is copied with the original collider and scale, so a copy of an initialized
// element keeps the source's originals instead of capturing its own. The set of warned keys starts
// empty in the copy.
UILayout::UILayout(const UILayout& o)
    : Behaviour(o), layouts(o.layouts), currentAspect(o.currentAspect), useCustomCollider(o.useCustomCollider),
      ColliderCenter(o.ColliderCenter), ColliderSize(o.ColliderSize), orginalColliderCenter(o.orginalColliderCenter),
      orginalColliderSize(o.orginalColliderSize), orginalScale(o.orginalScale), initialized(o.initialized),
      elapsed(o.elapsed), customLayoutKey(o.customLayoutKey) {}

void UILayout::OnCreate() { Initialize(); }
void UILayout::OnStart() { fix(); }

void UILayout::OnActivated() {
    Initialize();
    // Before the start step has run, placement is left to OnStart.
    if (started()) fix();
}

void UILayout::OnFrame() {
    // Unscaled, so a screen change during a pause is seen too.
    elapsed += engine::Time::unscaledDeltaTime();
    if (elapsed < kWatchSeconds) return;
    elapsed = 0.0f;
    const float aspect = ScreenAspect();
    // An exact comparison is enough: fix stores the same quotient, so an unchanged screen size
    // gives an equal value.
    if (aspect != currentAspect) fix();
}

engine::UIBoxCollider* UILayout::Box() const { return GetComponent<engine::UIBoxCollider>(); }

void UILayout::Initialize() {
    // The originals are captured once, before fix changes the collider or transform. A second
    // capture would record an applied placement as the original.
    if (initialized) return;
    if (auto* box = Box()) {
        orginalColliderCenter = box->center;
        orginalColliderSize = box->size;
    }
    orginalScale = transform()->localScale();
    initialized = true;
}

float UILayout::ScreenAspect() {
    const int h = engine::Screen::height();
    return h > 0 ? static_cast<float>(engine::Screen::width()) / static_cast<float>(h) : 0.0f;
}

void UILayout::fix() {
    Initialize();
    currentAspect = ScreenAspect();
    const std::optional<Placement> custom = StoredPlacement();
    if (auto* box = Box()) {
        // A stored placement brings the custom collider with it, even when useCustomCollider is
        // off.
        const bool customBox = useCustomCollider || custom;
        box->center = customBox ? ColliderCenter : orginalColliderCenter;
        box->size = customBox ? ColliderSize : orginalColliderSize;
    }
    // This comes before SetToLayout, so the original scale remains if no layout is applied, and a
    // chosen layout replaces it.
    if (!useCustomCollider && !custom) transform()->SetLocalScale(orginalScale);
    if (custom) Apply(*custom);
    else SetToLayout(currentAspect);
}

std::optional<UILayout::Placement> UILayout::StoredPlacement() {
    if (customLayoutKey.empty()) return std::nullopt;
    const std::string text = engine::PlayerPrefs::GetString(customLayoutKey, "");
    if (text.empty()) return std::nullopt;
    std::optional<Placement> placement = ParseCustomData(text);
    if (placement && !Fits(*placement)) placement.reset();
    // The insert succeeds only the first time for a key, so repeated calls of fix warn once per
    // key on this element.
    if (!placement && loggedBadKeys_.insert(customLayoutKey).second) {
        Debug::LogWarning("UILayout: the stored layout \"" + customLayoutKey + "\" is not a placement; the authored one is used",
                          gameObject());
    }
    return placement;
}

// The element's place and bounds under that placement stay finite in the world.
bool UILayout::Fits(const Placement& p) const {
    // Finite local numbers can still overflow once the parent's transform is applied, so the
    // results are tested in world space. Without a parent, local values are already world values.
    const engine::Transform* parent = transform()->parent();
    const auto point = [&](engine::Vector3 local) { return parent ? parent->TransformPoint(local) : local; };
    const auto vector = [&](engine::Vector3 local) { return parent ? parent->TransformVector(local) : local; };
    // Scale, then rotation, then position: with position x 10, no rotation, scale 2 and a collider
    // centre at x 1, the centre lands at x 12.
    const engine::Vector3 center = p.position + p.rotation * engine::Vector3::Scale(p.scale, ColliderCenter);
    const engine::Vector3 extents = p.rotation * engine::Vector3::Scale(p.scale, ColliderSize * 0.5f);
    return Finite(point(p.position)) && Finite(vector(p.rotation * p.scale)) && Finite(point(center)) &&
           Finite(vector(extents));
}

void UILayout::Apply(const Placement& p) {
    engine::Transform* t = transform();
    t->SetLocalPosition(p.position);
    t->SetLocalRotation(p.rotation);
    t->SetLocalScale(p.scale);
}

void UILayout::SetToLayout(float aspect) {
    if (layouts.empty()) return;
    // The first pass takes the first layout within the tolerance, in list order, even if a later
    // one is closer. This path raises the event, while the nearest-layout path below sends the
    // message instead.
    for (const Layout& layout : layouts) {
        if (std::fabs(layout.aspect - aspect) >= kMatch) continue;
        Apply({layout.position, layout.rotation, layout.scale});
        onLayoutChanged.Raise(layout.aspect);
        return;
    }
    const Layout* best = nullptr;
    // For a screen of 1.6 and layouts of 1.5 and 1.7778, the distances are 0.1 and 0.1778, so 1.5
    // is chosen. A layout 1000 or more away is not considered.
    float bestDistance = 1000.0f;
    for (const Layout& layout : layouts) {
        const float distance = std::fabs(layout.aspect - aspect);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &layout;
        }
    }
    if (!best) return;
    const float chosen = best->aspect;
    Apply({best->position, best->rotation, best->scale});
    if (gameObject()->activeInHierarchy()) gameObject()->SendMessage("OnLayoutChanged", engine::Value(chosen));
}

void UILayout::SaveCustomLayout() {
    if (customLayoutKey.empty()) return;
    engine::PlayerPrefs::SetString(customLayoutKey, getCustomData());
    // Reading the saved text back through fix also switches the collider to the custom box.
    fix();
}

void UILayout::ClearCustomLayout() {
    if (customLayoutKey.empty()) return;
    // Only the stored text goes; the element stays where it is until fix runs again.
    engine::PlayerPrefs::DeleteKey(customLayoutKey);
}

void UILayout::FillCustomCollider() {
    if (auto* box = Box()) {
        ColliderCenter = box->center;
        ColliderSize = box->size;
    }
}

void UILayout::SaveLayout(float sizeX, float sizeY) {
    const float aspect = sizeX / sizeY;
    const engine::Transform* t = transform();
    for (Layout& layout : layouts) {
        // Exact equality decides between overwriting and adding: 1920 by 1080 and 1280 by 720 give
        // the same quotient and share one entry.
        if (layout.aspect != aspect) continue;
        layout.position = t->localPosition();
        layout.rotation = t->localRotation();
        layout.scale = t->localScale();
        return;
    }
    layouts.push_back({aspect, t->localPosition(), t->localRotation(), t->localScale()});
}

std::string UILayout::getCustomData() const {
    const engine::Transform* t = transform();
    return FormatCustomData({t->localPosition(), t->localRotation(), t->localScale()});
}

bool UILayout::setCustomData(const std::string& text) {
    const std::optional<Placement> placement = ParseCustomData(text);
    if (!placement || !Fits(*placement)) return false;
    Apply(*placement);
    return true;
}

engine::Bounds UILayout::bounds() const {
    const engine::Transform* t = transform();
    engine::Bounds b;
    // Uses the custom collider fields, not the live box; FillCustomCollider copies the box into
    // them.
    b.center = t->TransformPoint(ColliderCenter);
    b.extents = t->TransformVector(ColliderSize * 0.5f);
    return b;
}

float UILayout::GetNearestAspect(float aspect) {
    float best = kStandardAspects[0];
    // The strict comparison keeps the earlier entry on a tie. An aspect of 1.6 gives 1.5, at
    // distance 0.1.
    for (float standard : kStandardAspects)
        if (std::fabs(standard - aspect) < std::fabs(best - aspect)) best = standard;
    return best;
}

float UILayout::GetNearestAspect() { return GetNearestAspect(ScreenAspect()); }

std::optional<UILayout::Placement> UILayout::ParseCustomData(const std::string& text) {
    // With exceptions turned off, malformed text yields a discarded value, which the next line
    // rejects.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    const auto it = doc.find("transform");
    if (it == doc.end() || !it->is_array() || it->size() != 10) return std::nullopt;
    // The order matches FormatCustomData: 0 to 2 position, 3 to 6 rotation as x, y, z, w, and 7 to
    // 9 scale.
    float v[10];
    for (std::size_t i = 0; i < 10; ++i)
        if (!ReadNumber((*it)[i], v[i])) return std::nullopt;
    engine::Quaternion rotation(v[3], v[4], v[5], v[6]);
    // Squares of large floats can overflow a float but fit in a double. A rotation of (0, 0, 0, 2)
    // has length 2 and becomes (0, 0, 0, 1).
    const double length = std::sqrt(static_cast<double>(v[3]) * v[3] + static_cast<double>(v[4]) * v[4] +
                                    static_cast<double>(v[5]) * v[5] + static_cast<double>(v[6]) * v[6]);
    if (!(length > 0.0) || !std::isfinite(length)) return std::nullopt;
    rotation = engine::Quaternion(static_cast<float>(v[3] / length), static_cast<float>(v[4] / length),
                                  static_cast<float>(v[5] / length), static_cast<float>(v[6] / length));
    return Placement{{v[0], v[1], v[2]}, rotation, {v[7], v[8], v[9]}};
}

std::string UILayout::FormatCustomData(const Placement& p) {
    // A float widens to double without loss, so the written number reads back as the same float. A
    // non-finite value is written as null, which ParseCustomData refuses.
    auto d = [](float f) { return static_cast<double>(f); };
    nlohmann::json doc;
    doc["transform"] = {d(p.position.x), d(p.position.y), d(p.position.z), d(p.rotation.x), d(p.rotation.y),
                        d(p.rotation.z), d(p.rotation.w), d(p.scale.x),    d(p.scale.y),    d(p.scale.z)};
    return doc.dump();
}
