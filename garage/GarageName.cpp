/*
 * Keeps the name label current by reading the stored name again at start, on a timer and after
 * sign-in.
 */
#include "garage/GarageName.h"

#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UILabel.h"
#include "startup/NetworkChecker.h"

engine::Ref<GarageName> GarageName::registered_;

GarageName::GarageName() { RegisterMessage("Refresh", &GarageName::Refresh); }

GarageName* GarageName::instance() {
    if (!registered_) registered_ = engine::FindObjectOfType<GarageName>();
    return registered_.get();
}

void GarageName::OnCreate() { registered_ = this; }

void GarageName::OnActivated() {
    // The handler captures a bare this, so the subscription must end when the label is
    // deactivated.
    signIn_ = NetworkChecker::SignInCallBack.Subscribe([this] { RefresNameAfter(); });
}

void GarageName::OnDeactivated() { signIn_ = {}; }

void GarageName::OnDestroyed() {
    // A label created later may have registered itself instead, and must stay registered.
    if (registered_.get() == this) registered_ = nullptr;
}

void GarageName::OnStart() { Refresh(); }

void GarageName::OnFrame() {
    elapsed += engine::Time::deltaTime();
    if (elapsed <= static_cast<float>(interval)) return;
    // Reset before the connection test, so an offline device waits a full interval for its next
    // try.
    elapsed = 0.0f;
    if (NetworkChecker::CheckInternetConnection()) Refresh();
}

void GarageName::Refresh() {
    if (!garageName) garageName = GetComponent<engine::UILabel>();
    shown = PlayerPrefsWrapper::GetString("playerName", "<No Name>");
    if (garageName) garageName->SetText(shown);
}

// Runs by name, so the string must match the message registered in the constructor.
void GarageName::RefresNameAfter() { Invoke("Refresh", 2.0f); }

void GarageName::RemapReferences(const engine::ReferenceMap& map) { map.Remap(garageName); }
