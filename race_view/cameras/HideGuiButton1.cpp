/*
 * Hides or restores the garage icon and the photo screen through the shared click steps, passes
 * the new state to DirectorGarage and arms the screenshot after a hide.
 */
#include "race_view/cameras/HideGuiButton1.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "garage/DirectorGarage.h"

void HideGuiButton1::OnStart() {
    guiObject = engine::GameObject::Find("GarageIcon");
    if (DirectorGarage* photo = DirectorGarage::instance.get()) directorObject = photo->gameObject();
    oldTime = engine::Time::realtimeSinceStartup();
}

void HideGuiButton1::OnClick() {
    toggle(guiObject.get());
    toggle(directorObject.get());
    // Belongs between the two: toggle needs the old hideToggled, snapShotMode the new one.
    FinishClick();
    if (DirectorGarage* photo = DirectorGarage::instance.get()) photo->snapShotMode = hideToggled;
    if (hideToggled) {
        Debug::Log("------------Take snapshot--------------1");
        takeSnapShotAfter = 0.1f;
    }
}

void HideGuiButton1::OnDestroyed() {
    if (hideToggled) OnClick();
}
