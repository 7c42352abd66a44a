#pragma once
// An in-process wheel library for tests and --fake-wheel: scripted devices whose state the
// caller sets, every call recorded, and fault switches (an entry point missing or throwing,
// a chosen result for every play and stop call, the library absent).
#include <array>
#include <initializer_list>
#include <string_view>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/WheelLibrary.h"

namespace platform {

class FakeWheelLibrary {
public:
    struct Device {
        std::string name = "Virtual Wheel";
        std::uint32_t productId = 1234;
        bool gamepad = false;
        bool forceFeedback = true;
        std::array<std::uint8_t, WheelRecords::kJoystickStateSize> state{};

        void SetInt(std::size_t offset, std::int32_t value);
        std::int32_t Int(std::size_t offset) const;
        void SetButton(int button, bool pressed);
        void SetX(std::int32_t value) { SetInt(WheelRecords::kXOffset, value); }
    };

    struct Call {
        std::string name;
        std::int32_t index = -1;
        std::vector<std::int32_t> args;
    };

    FakeWheelLibrary();
    ~FakeWheelLibrary();   // uninstalls itself when in use
    FakeWheelLibrary(const FakeWheelLibrary&) = delete;
    FakeWheelLibrary& operator=(const FakeWheelLibrary&) = delete;

    std::vector<Device> devices;
    std::vector<Call> calls;
    bool initResult = true;
    bool record = true;             // off: calls are not kept (benchmarks)
    int creates = 0;
    int unloads = 0;
    int liveObjects = 0;            // made by UWheelCreate and not yet unloaded

    // Faults: the named entry point is left out of the table, or throws when called; every
    // play and stop call answers this value.
    std::string missing;
    std::string throwing;
    std::optional<std::uint32_t> result;

    // Puts this library in use (its table rebuilt from the fault switches), or none.
    void Install();
    void Uninstall();
    const WheelLibrary& Table();

    // Calls of that entry point so far; the last one's first argument (0 when none).
    int CountOf(const std::string& name) const;
    std::int32_t LastArg(const std::string& name, std::size_t arg = 0) const;
    void ClearCalls() { calls.clear(); }

    // Used by the entry points.
    static FakeWheelLibrary* From(WheelHandle handle);
    void Enter(std::string_view name, std::int32_t index, std::initializer_list<std::int32_t> args = {});
    std::uint32_t EffectResult() const { return result.value_or(1u); }
    Device* At(std::int32_t index);

private:
    WheelLibrary table_;
};

} // namespace platform
