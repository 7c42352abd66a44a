/*
 * Polls the connection on a timer and passes the result to two objects and a collider. Activation
 * and the timer both end in Apply, which sets the whole state again from one fresh test.
 */
#include "ui/EnableWhenOnline.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UIBoxCollider.h"
#include "startup/NetworkChecker.h"

void EnableWhenOnline::OnStart() {
    if (!enable || !disable)
        Debug::LogError("enable or disable objects must be assigned gameobject : " + gameObject()->name());
}

void EnableWhenOnline::OnActivated() {
    // Testing on activation avoids showing a stale state for up to pingTime seconds.
    elapsed_ = 0.0f;
    Apply();
}

void EnableWhenOnline::OnFrame() {
    elapsed_ += engine::Time::deltaTime();
    if (elapsed_ <= pingTime) return;
    elapsed_ = 0.0f;
    Apply();
}

void EnableWhenOnline::Apply() {
    const bool online = NetworkChecker::CheckInternetConnection();
    // A missing object is skipped; the other still follows.
    if (enable && enable->activeSelf() != online) enable->SetActive(online);
    // The activeSelf comparisons limit SetActive to real changes of state.
    if (disable && disable->activeSelf() == online) disable->SetActive(!online);
    if (auto* box = GetComponent<engine::UIBoxCollider>()) box->SetEnabled(online);
}

void EnableWhenOnline::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(enable);
    map.Remap(disable);
}
