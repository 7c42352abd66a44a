#pragma once
// Asks for the storage permission when it starts and reports the answer on the main thread to
// a waiting receiver, if one is registered.
#include <functional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"

class PermissionsManager : public engine::Behaviour {
public:
    static inline const std::vector<std::string> PERMISSIONS{"android.permission.WRITE_EXTERNAL_STORAGE"};
    // Main thread only: set by a waiting screen, called once with the answer, then cleared.
    static inline std::function<void(bool)> _callback;

    // The platform's answers; any thread.
    static void OnPermissionGranted(const std::string& permission);
    static void OnPermissionDenied(const std::string& permission);
    static void OnPermissionDeniedDontAskAgain(const std::string& permission);

protected:
    void OnStart() override;

private:
    static void Deliver(bool granted);
};
