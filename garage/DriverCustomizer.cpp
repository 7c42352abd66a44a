/*
 * Picks one of two drivers by the active scene's name and dresses it from stored preferences.
 * OnCreate settles driverIndex first and stores it as the selected driver, because the choice of
 * anchors, combinations and body texture key depends on it. Reset then applies helmet, body and
 * animation, at start and whenever user data changes. Change moves through the combinations by
 * storing a body texture and letting ChangeBody read it back.
 */
#include "garage/DriverCustomizer.h"

#include <memory>

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/QVStandardExtUtiles.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "garage/BallAnimation.h"
#include "garage/ToggleUnlockButton.h"
#include "garage/scrollerNextButton.h"
#include "menus/TexturesReplacerListData.h"
#include "world/GhutraAnimation.h"
#include "world/HeaddressSway.h"

namespace {

constexpr const char* kSelectedDriver = "SelectedDriver";
constexpr const char* kRacingBodyKey = "driver_body_texture";
constexpr const char* kSoccerBodyKey = "soccer_driver_body_texture";
constexpr const char* kComboKey = "driver_color_combo";
constexpr const char* kHelmetKey = "driver_helmet_texture";
constexpr const char* kIdle = "idleStanding";
constexpr const char* kBallPlay = "BallPlay";

bool HasClip(engine::Animation* animation, const std::string& name) { return animation && animation->GetState(name); }

void SetShown(engine::Transform* t, bool shown) {
    if (t) t->gameObject()->SetActive(shown);
}

} // namespace

DriverCustomizer::DriverCustomizer() {
    RegisterMessage("Change", &DriverCustomizer::Change);
    RegisterMessage("Reset", &DriverCustomizer::Reset);
    RegisterMessage("ChangeHelmet", &DriverCustomizer::ChangeHelmet);
    RegisterMessage("ChangeBody", &DriverCustomizer::ChangeBody);
    RegisterMessage("OnUserDataChanged", &DriverCustomizer::OnUserDataChanged);
    RegisterMessage("playLookAtAnimation", &DriverCustomizer::playLookAtAnimation);
}

// Being static, this cannot see driverIndex and relies on the stored selection that OnCreate
// writes. Each driver has its own key, so a new suit for one leaves the other's choice alone.
std::string DriverCustomizer::DriverBodyTexture() {
    if (PlayerPrefsWrapper::GetInt(kSelectedDriver, 0) != 0) return PlayerPrefsWrapper::GetString(kSoccerBodyKey, kSoccerBodyDefault);
    return PlayerPrefsWrapper::GetString(kRacingBodyKey, kRacingBodyDefault);
}

void DriverCustomizer::SetDriverBodyTexture(const std::string& value) {
    PlayerPrefsWrapper::SetString(PlayerPrefsWrapper::GetInt(kSelectedDriver, 0) != 0 ? kSoccerBodyKey : kRacingBodyKey, value);
    PlayerPrefsWrapper::Save();
}

// With a count of 3 the order is 0, 1, 2, 0. An index left over from a longer list, such as 7,
// also goes back to 0, and so does an empty list.
int DriverCustomizer::NextCombination(int current, int count) {
    if (count <= 0) return 0;
    const int next = current + 1;
    return next >= count || next < 0 ? 0 : next;
}

void DriverCustomizer::OnCreate() {
    const bool soccer = IsSoccerGarage(engine::SceneManager::GetActiveScene().name());
    SetShown(soccer ? driver1.get() : driver2.get(), false);
    SetShown(soccer ? driver2.get() : driver1.get(), true);
    driverIndex = soccer ? 1 : 0;
    PlayerPrefsWrapper::SetInt(kSelectedDriver, driverIndex);
    defaultHelmet = "standardhelmet";
    engine::Transform* driver = soccer ? driver2.get() : driver1.get();
    // References that are already set are kept; only empty ones are looked up.
    if (driver && !racerAnimation) racerAnimation = driver->gameObject()->GetComponent<engine::Animation>();
    if (driver2 && !ballAnim) ballAnim = driver2->gameObject()->GetComponentInChildren<BallAnimation>(true);
}

void DriverCustomizer::OnStart() { Reset(); }

void DriverCustomizer::OnActivated() {
    // The handler holds a Ref and tests it instead of using a bare this, so a call that comes
    // after the object is gone does nothing. The token is reset in OnDeactivated, which pairs the
    // subscription with activation.
    engine::Ref<DriverCustomizer> self(this);
    refreshed_ = ToggleUnlockButton::UnlocksRefreshed.Subscribe([self] {
        if (self) self->ChangeHelmet();
    });
}

void DriverCustomizer::OnDeactivated() { refreshed_.Reset(); }

void DriverCustomizer::OnUserDataChanged() { Reset(); }

// Helmet and body are both read from the preferences again, so choices saved elsewhere are picked
// up here.
void DriverCustomizer::Reset() {
    ChangeHelmet();
    ChangeBody();
    playAnimation();
}

engine::Transform* DriverCustomizer::ActiveHelmet() const { return driverIndex == 1 ? helmet2.get() : helmet.get(); }
engine::Transform* DriverCustomizer::ActiveBody() const { return driverIndex == 1 ? body2.get() : body.get(); }
const std::vector<DriverCustomizer::Combination>& DriverCustomizer::ActiveCombinations() const {
    return driverIndex == 1 ? colorCombinations2 : colorCombinations;
}

// The anchor is emptied before the template is looked up, so helmets don't pile up, and a name
// that cannot be loaded leaves the driver bareheaded instead of in the old helmet.
void DriverCustomizer::ChangeHelmet() {
    current_helmet_texture = PlayerPrefsWrapper::GetString(kHelmetKey, defaultHelmet);
    engine::Transform* anchor = ActiveHelmet();
    if (anchor) QVStandardExt::UTILES::ClearChildren(anchor);
    const engine::GameObject* templ =
        engine::Resources::IsSafeName(current_helmet_texture) ? engine::Resources::LoadTemplate(current_helmet_texture) : nullptr;
    if (!templ) {
        Debug::LogError("helmet not found: " + current_helmet_texture, this);
        return;
    }
    engine::GameObject* copy = engine::Instantiate(templ);
    // A worn helmet keeps still: no race cloth (it needs a car) and no showroom sway.
    if (auto* cloth = copy->GetComponent<GhutraAnimation>()) engine::DestroyImmediate(cloth);
    if (auto* sway = copy->GetComponent<HeaddressSway>()) engine::DestroyImmediate(sway);
    copy->SetName(current_helmet_texture);
    // With no anchor to hang on, the copy would be left loose in the scene, so it is destroyed.
    if (!anchor) {
        engine::Destroy(copy);
        return;
    }
    // The local pose is set after parenting, since it is relative to the anchor: position at the
    // anchor's origin, scale and rotation as in the template.
    copy->transform()->SetParent(anchor, false);
    copy->transform()->SetLocalPosition(engine::Vector3::zero());
    copy->transform()->SetLocalScale(templ->transform()->localScale());
    copy->transform()->SetLocalRotation(templ->transform()->localRotation());
}

void DriverCustomizer::ChangeBody() {
    // Looked up once and then kept, so the mesh belongs to the driver that was active at the first
    // call.
    if (!bodyMesh) {
        engine::Transform* active = ActiveBody();
        if (active) bodyMesh = active->gameObject()->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    }
    if (!bodyMesh) return;
    std::shared_ptr<engine::Material> current = bodyMesh->sharedMaterial();
    // The texture goes into a copy of the material, because other meshes may share the original
    // and would change with it. A mesh without a material gets a new unlit one.
    auto material = current ? std::make_shared<engine::Material>(*current)
                            : std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Texture"));
    const std::string name = TexturesReplacerListData::GetAlternativeTextureName(DriverBodyTexture());
    // A name that IsSafeName refuses clears the texture; the copied one does not stay.
    material->SetMainTexture(engine::Resources::IsSafeName(name) ? engine::Resources::Load<engine::Texture2D>(name) : nullptr);
    bodyMesh->SetSharedMaterial(material);
}

// An index outside the active list changes nothing. The texture has to be stored before
// ChangeBody, which takes no argument and reads it through DriverBodyTexture.
void DriverCustomizer::applyColorCombo(int index) {
    const auto& list = ActiveCombinations();
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    SetDriverBodyTexture(list[static_cast<std::size_t>(index)].body_texture);
    ChangeBody();
    PlayerPrefsWrapper::SetInt(kComboKey, index);
}

// The driver reacts even when the selected car is locked; only the colour change is held back. If
// no scrollerNextButton is found, nothing counts as locked.
void DriverCustomizer::Change() {
    playSelectAnimation();
    if (!snb) snb = engine::FindObjectOfType<scrollerNextButton>(true);
    if (snb && snb->IsSelectedCarLocked()) return;
    currentCombination = NextCombination(currentCombination, static_cast<int>(ActiveCombinations().size()));
    applyColorCombo(currentCombination);
}

void DriverCustomizer::playAnimation() {
    if (!racerAnimation) return;
    // The clip's presence decides, not driverIndex. Driver and ball fade over the same 0.5 s, so
    // their movements begin together.
    if (HasClip(racerAnimation.get(), kBallPlay)) {
        racerAnimation->CrossFade(kBallPlay, 0.5f);
        engine::Animation* ball = ballAnim ? ballAnim->ballAnimation.get() : nullptr;
        if (HasClip(ball, kBallPlay)) ball->CrossFade(kBallPlay, 0.5f);
        return;
    }
    racerAnimation->CrossFade(kIdle, 0.5f);
}

// Brings the ball to rest once. The flag is set only when the ball really starts fading to "Idle",
// and from then on playSelectAnimation returns at once. A driver without the ball clip leaves it
// false and so can react to each Change.
void DriverCustomizer::BallStep() {
    if (playedSelectAnimation || !HasClip(racerAnimation.get(), kBallPlay)) return;
    engine::Animation* ball = ballAnim ? ballAnim->ballAnimation.get() : nullptr;
    if (!HasClip(ball, "Idle") || ball->IsPlaying("Idle")) return;
    ball->CrossFade("Idle", 0.5f);
    playedSelectAnimation = true;
}

void DriverCustomizer::playSelectAnimation() {
    if (playedSelectAnimation || !racerAnimation) return;
    racerAnimation->CrossFade(kIdle, 0.5f);
    BallStep();
}

void DriverCustomizer::playLookAtAnimation() {
    if (!racerAnimation) return;
    if (HasClip(racerAnimation.get(), "LookAtCar")) {
        racerAnimation->CrossFade("LookAtCar", 0.3f);
        // Queued behind "LookAtCar", so the driver returns to idle when the look has finished.
        racerAnimation->CrossFadeQueued(kIdle, 0.3f, engine::QueueMode::CompleteOthers);
    }
    BallStep();
}

void DriverCustomizer::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(driver1);
    map.Remap(helmet);
    map.Remap(body);
    map.Remap(driver2);
    map.Remap(helmet2);
    map.Remap(body2);
    map.Remap(bodyMesh);
    map.Remap(helmetMesh);
    map.Remap(snb);
    map.Remap(ballAnim);
    map.Remap(racerAnimation);
}

void SuitButton::OnStart() { engine::Destroy(gameObject()); }

void SuitButton::RemapReferences(const engine::ReferenceMap& map) { map.Remap(customizer); }
