#pragma once
// Stand-in for the device's advertising-identifier service: answers on a later frame with an
// identifier made once per installation (kept in the data folder), tracking enabled. Tests
// switch in the platform's other answers.
#include <functional>
#include <string>

namespace platform {

class AdvertisingId {
public:
    using Callback = std::function<void(const std::string& advertisingId, bool trackingEnabled, const std::string& error)>;

    // False when the platform refuses the request at once (the callback is then never called).
    static bool Request(Callback callback);
    // The installation's identifier, made on first use.
    static std::string InstallationId();

    struct Script {
        bool refuse = false;          // refused at once
        bool emptyId = false;         // answers with an empty identifier
        std::string error;            // answers with this error text too
        bool limitTracking = false;   // the user limited ad tracking
    };
    static void SetScript(const Script& script);
    static void ResetForTests();
};

} // namespace platform
