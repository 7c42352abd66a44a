/*
 * Builds a table of entry points that act on one installed fake instead of real hardware. The
 * fake's own address serves as the wheel handle; each entry point turns it back into the object
 * with From, reports the call through Enter, then answers from the scripted device at the index.
 * Install has to come before UWheelCreate, which otherwise gives a null handle. Tests set the
 * devices and fault switches and read the recorded calls afterwards.
 */
#include "platform/FakeWheelLibrary.h"

#include <cstring>
#include <stdexcept>

namespace platform {

namespace fake_wheel {

// The one fake in use, not owned. From accepts no other handle, so a handle stops working as soon
// as its fake is uninstalled or replaced.
FakeWheelLibrary* g_installed = nullptr;

using H = WheelHandle;
using I = std::int32_t;
using U = std::uint32_t;

// Enter runs before the index is looked up, so a call for a device that does not exist is still
// recorded. A call with a foreign or null handle leaves no record.
FakeWheelLibrary::Device* DeviceOf(H h, const char* name, I index, std::initializer_list<I> args = {}) {
    FakeWheelLibrary* fake = FakeWheelLibrary::From(h);
    if (!fake) return nullptr;
    fake->Enter(name, index, args);
    return fake->At(index);
}

// Play and stop calls answer 0 without a device, otherwise the chosen result, or 1 when none is
// set.
U Effect(H h, const char* name, I index, std::initializer_list<I> args = {}) {
    FakeWheelLibrary* fake = FakeWheelLibrary::From(h);
    if (!fake) return 0;
    fake->Enter(name, index, args);
    return fake->At(index) ? fake->EffectResult() : 0u;
}

// #NAME records a call under the same text as its table field, which is what CountOf, LastArg and
// the fault switches compare with. FAKE_PLAY is for entry points with one value after the index,
// FAKE_STOP for those with none, so PlayCarAirborne uses FAKE_STOP.
#define FAKE_PLAY(NAME) table.NAME = [](H h, I index, I x) -> U { return Effect(h, #NAME, index, {x}); };
#define FAKE_STOP(NAME) table.NAME = [](H h, I index) -> U { return Effect(h, #NAME, index); };

WheelLibrary FullTable() {
    WheelLibrary table;
    table.UWheelCreate = []() -> H {
        if (!g_installed) return nullptr;
        // Enter may throw, so it comes before the counters: a create that throws leaves both
        // unchanged.
        g_installed->Enter("UWheelCreate", -1, {});
        ++g_installed->creates;
        ++g_installed->liveObjects;
        return g_installed;
    };
    table.InitWheel = [](H h, WindowHandle window) -> I {
        FakeWheelLibrary* fake = FakeWheelLibrary::From(h);
        if (!fake) return 0;
        fake->Enter("InitWheel", -1, {static_cast<I>(window)});
        return fake->initResult ? 1 : 0;
    };
    table.UnloadWheel = [](H h) -> I {
        FakeWheelLibrary* fake = FakeWheelLibrary::From(h);
        if (!fake) return 0;
        fake->Enter("UnloadWheel", -1, {});
        ++fake->unloads;
        // Only the count drops. The fake itself lives on, and its handle still works while it is
        // installed.
        --fake->liveObjects;
        return 1;
    };
    table.IsConnected = [](H h, I index) -> I { return DeviceOf(h, "IsConnected", index) ? 1 : 0; };
    table.IsGamepad = [](H h, I index) -> I {
        auto* d = DeviceOf(h, "IsGamepad", index);
        return d && d->gamepad ? 1 : 0;
    };
    table.HasForceFeedback = [](H h, I index) -> I {
        auto* d = DeviceOf(h, "HasForceFeedback", index);
        return d && d->forceFeedback ? 1 : 0;
    };
    // Success is 0 and a missing device -1, unlike the neighbours that answer 1 and 0. The buffer
    // must hold the whole state record; a null buffer skips the copy and still gives 0.
    table.GetJoystickState = [](H h, I index, void* raw) -> I {
        auto* d = DeviceOf(h, "GetJoystickState", index);
        if (d && raw) std::memcpy(raw, d->state.data(), d->state.size());
        return d ? 0 : -1;
    };
    table.GetFriendlyProductName = [](H h, I index) -> WheelString {
        auto* d = DeviceOf(h, "GetFriendlyProductName", index);
        if (!d) return nullptr;
        std::u16string wide(d->name.begin(), d->name.end());   // the fake's names are ASCII
        return AllocWheelString(wide.data(), wide.size());
    };
    table.GetPID = [](H h, I index) -> U {
        auto* d = DeviceOf(h, "GetPID", index);
        return d ? d->productId : 0u;
    };
    table.SetRumble = [](H h, I index, I left, I right) -> I { return DeviceOf(h, "SetRumble", index, {left, right}) ? 1 : 0; };
    FAKE_PLAY(PlayConstantForce)
    FAKE_STOP(StopConstantForce)
    table.PlayConstant2DForce = [](H h, I index, I x, I y) -> U { return Effect(h, "PlayConstant2DForce", index, {x, y}); };
    FAKE_STOP(StopConstant2DForce)
    FAKE_PLAY(PlayDamperForce)
    FAKE_STOP(StopDamperForce)
    FAKE_PLAY(PlayBumpyRoadEffect)
    FAKE_STOP(StopBumpyRoadEffect)
    FAKE_PLAY(PlayDirtRoadEffect)
    FAKE_STOP(StopDirtRoadEffect)
    FAKE_PLAY(PlaySlipperyRoadEffect)
    FAKE_STOP(StopSlipperyRoadEffect)
    FAKE_PLAY(PlaySoftstopForce)
    FAKE_STOP(StopSoftstopForce)
    table.PlaySurfaceEffect = [](H h, I index, I nr, I magnitude, I period) -> U {
        return Effect(h, "PlaySurfaceEffect", index, {nr, magnitude, period});
    };
    FAKE_STOP(StopSurfaceEffect)
    FAKE_STOP(PlayCarAirborne)
    FAKE_STOP(StopCarAirborne)
    FAKE_PLAY(PlaySideCollisionForce)
    FAKE_PLAY(PlayFrontalCollisionForce)
    table.PlaySpringForce = [](H h, I index, I offset, I saturation, I coefficient) -> U {
        return Effect(h, "PlaySpringForce", index, {offset, saturation, coefficient});
    };
    FAKE_STOP(StopSpringForce)
    table.SetLeds = [](H h, I index, float rpm, float first, float red) -> U {
        // Recorded arguments are integers, so the fractions are cut off: an rpm of 6500.9 is kept
        // as 6500.
        return Effect(h, "SetLeds", index, {static_cast<I>(rpm), static_cast<I>(first), static_cast<I>(red)});
    };
    table.GetCurrentControllerProperties = [](H h, I index, void* raw) -> I {
        auto* d = DeviceOf(h, "GetCurrentControllerProperties", index);
        if (!d || !raw) return 0;
        // Only the first value follows the device. The copy writes all ten 32-bit integers, so the
        // caller's buffer must have at least 40 bytes.
        const I values[10] = {d->forceFeedback ? 1 : 0, 100, 100, 100, 0, 100, 0, 900, 0, 1};
        std::memcpy(raw, values, sizeof values);
        return 1;
    };
    // This entry point has no index, so it is recorded under device 0 and answers 0 when the
    // device list is empty. The properties passed in are not read.
    table.SetPreferredControllerProperties = [](H h, const void*) -> U { return Effect(h, "SetPreferredControllerProperties", 0); };
    // Plays and stops are not tracked: any force number counts as playing on a device that exists.
    table.IsPlaying = [](H h, I index, I forceNr) -> I { return DeviceOf(h, "IsPlaying", index, {forceNr}) ? 1 : 0; };
    return table;
}

#undef FAKE_PLAY
#undef FAKE_STOP

// Leaves the named entry point out.
void Drop(WheelLibrary& t, const std::string& name) {
// Each field is compared by its own name, so a name that matches none leaves the table whole.
#define FAKE_DROP(NAME) if (name == #NAME) t.NAME = nullptr;
    FAKE_DROP(UWheelCreate) FAKE_DROP(InitWheel) FAKE_DROP(UnloadWheel) FAKE_DROP(IsConnected) FAKE_DROP(IsGamepad)
    FAKE_DROP(HasForceFeedback) FAKE_DROP(GetJoystickState) FAKE_DROP(GetFriendlyProductName) FAKE_DROP(GetPID)
    FAKE_DROP(SetRumble) FAKE_DROP(PlayConstantForce) FAKE_DROP(StopConstantForce) FAKE_DROP(PlayConstant2DForce)
    FAKE_DROP(StopConstant2DForce) FAKE_DROP(PlayDamperForce) FAKE_DROP(StopDamperForce) FAKE_DROP(PlayBumpyRoadEffect)
    FAKE_DROP(StopBumpyRoadEffect) FAKE_DROP(PlayDirtRoadEffect) FAKE_DROP(StopDirtRoadEffect)
    FAKE_DROP(PlaySlipperyRoadEffect) FAKE_DROP(StopSlipperyRoadEffect) FAKE_DROP(PlaySoftstopForce)
    FAKE_DROP(StopSoftstopForce) FAKE_DROP(PlaySurfaceEffect) FAKE_DROP(StopSurfaceEffect) FAKE_DROP(PlayCarAirborne)
    FAKE_DROP(StopCarAirborne) FAKE_DROP(PlaySideCollisionForce) FAKE_DROP(PlayFrontalCollisionForce)
    FAKE_DROP(PlaySpringForce) FAKE_DROP(StopSpringForce) FAKE_DROP(SetLeds) FAKE_DROP(GetCurrentControllerProperties)
    FAKE_DROP(SetPreferredControllerProperties) FAKE_DROP(IsPlaying)
#undef FAKE_DROP
}

} // namespace fake_wheel

// A value that would not fit wholly inside the state is ignored. Copying the bytes lets the offset
// be unaligned.
void FakeWheelLibrary::Device::SetInt(std::size_t offset, std::int32_t value) {
    if (offset + 4 <= state.size()) std::memcpy(state.data() + offset, &value, 4);
}

// Gives 0 when the four bytes do not lie wholly inside the state.
std::int32_t FakeWheelLibrary::Device::Int(std::size_t offset) const {
    std::int32_t value = 0;
    if (offset + 4 <= state.size()) std::memcpy(&value, state.data() + offset, 4);
    return value;
}

void FakeWheelLibrary::Device::SetButton(int button, bool pressed) {
    if (button >= 0 && button < static_cast<int>(WheelRecords::kButtonCount))
        state[WheelRecords::kButtonsOffset + static_cast<std::size_t>(button)] = pressed ? 0x80 : 0;
}

FakeWheelLibrary::FakeWheelLibrary() = default;

// The installed table is a member of this object, so it has to be out of use before the object
// goes.
FakeWheelLibrary::~FakeWheelLibrary() { Uninstall(); }

void FakeWheelLibrary::Install() {
    fake_wheel::g_installed = this;
    WheelLibrary::Install(&Table());
}

void FakeWheelLibrary::Uninstall() {
    // When another fake has been installed since, this one must leave that fake's table in place.
    if (fake_wheel::g_installed != this) return;
    fake_wheel::g_installed = nullptr;
    WheelLibrary::Install(nullptr);
}

const WheelLibrary& FakeWheelLibrary::Table() {
    // Starting from the full table brings back an entry point dropped earlier. A change to
    // `missing` therefore needs a new Table or Install call, while `throwing` is read at each call
    // and works at once.
    table_ = fake_wheel::FullTable();
    if (!missing.empty()) fake_wheel::Drop(table_, missing);
    return table_;
}

FakeWheelLibrary* FakeWheelLibrary::From(WheelHandle handle) {
    return handle && handle == fake_wheel::g_installed ? fake_wheel::g_installed : nullptr;
}

void FakeWheelLibrary::Enter(std::string_view name, std::int32_t index, std::initializer_list<std::int32_t> args) {
    // Thrown before recording, so a call that fails this way does not appear in `calls`.
    if (!throwing.empty() && name == throwing) throw std::runtime_error("fake wheel: " + throwing);
    if (record) calls.push_back(Call{std::string(name), index, std::vector<std::int32_t>(args)});
}

// The pointer goes into the device vector and holds only until that vector grows or shrinks.
FakeWheelLibrary::Device* FakeWheelLibrary::At(std::int32_t index) {
    if (index < 0 || index >= static_cast<std::int32_t>(devices.size())) return nullptr;
    return &devices[static_cast<std::size_t>(index)];
}

int FakeWheelLibrary::CountOf(const std::string& name) const {
    int n = 0;
    for (const Call& c : calls) n += c.name == name ? 1 : 0;
    return n;
}

std::int32_t FakeWheelLibrary::LastArg(const std::string& name, std::size_t arg) const {
    // Searched from the end, and the newest match decides. After PlaySpringForce with {5, 50, 70},
    // arg 1 gives 50 and arg 3 gives 0, even if an older call had more.
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
        if (it->name == name) return arg < it->args.size() ? it->args[arg] : 0;
    }
    return 0;
}

} // namespace platform
