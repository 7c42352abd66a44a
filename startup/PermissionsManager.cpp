#include "startup/PermissionsManager.h"

#include "core/Debug.h"
#include "core/TimerUtil.h"
#include "platform/RuntimePermissions.h"

void PermissionsManager::OnStart() {
    TimerUtil::Init();
    const std::string& permission = PERMISSIONS.front();
    if (platform::RuntimePermissions::HasPermission(permission)) return;
    platform::RuntimePermissions::Request(permission, {&OnPermissionGranted, &OnPermissionDenied, &OnPermissionDeniedDontAskAgain});
}

// The receiver is tested, called and cleared on the main thread only, so an answer arriving
// on the platform's thread never races a screen setting it.
void PermissionsManager::Deliver(bool granted) {
    TimerUtil::RunOnGameThread([granted] {
        if (!_callback) return;
        auto callback = std::move(_callback);
        _callback = nullptr;
        callback(granted);
    });
}

void PermissionsManager::OnPermissionGranted(const std::string& permission) {
    Debug::Log("User has granted the permission: " + permission);
    Deliver(true);
}

void PermissionsManager::OnPermissionDenied(const std::string& permission) {
    Debug::Log("User has denied the permission: " + permission);
    Deliver(false);
}

void PermissionsManager::OnPermissionDeniedDontAskAgain(const std::string& permission) {
    Debug::Log("User has denied the permission: " + permission + " and does not want to be asked again");
    Deliver(false);
}
