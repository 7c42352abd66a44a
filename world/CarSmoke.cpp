/*
 * Plays a colour show on the tyre smoke by moving smokeTime up to totalTime and back, and writing
 * the blended palette colour to CarVisuals each frame. Online, ApplySmoke sends the length and the
 * owner's palette as a room call, which the handler set up by Listen passes to ApplySmokeRPC;
 * offline, ApplySmoke calls it directly. ApplySmokeRPC stores the palette and raises process,
 * which gates OnFrame until the countdown ends and oldColor is put back.
 */
#include "world/CarSmoke.h"

#include <cmath>
#include <string>

#include "car/vehicle/CarVisuals.h"
#include "core/Base64Bytes.h"
#include "core/Debug.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/ZDUtiles.h"
#include "engine/Time.h"
#include "multiplayer/CallRules.h"
#include "platform/NetworkView.h"
#include "platform/RoomClient.h"

using engine::Color;

namespace {

bool Finite(const Color& c) {
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

// An empty palette passes; ColorAt then answers with its fallback.
bool AllFinite(const std::vector<Color>& palette) {
    for (const Color& c : palette)
        if (!Finite(c)) return false;
    return true;
}

} // namespace

std::vector<Color> CarSmoke::DefaultColors() {
    auto c = [](int r, int g, int b, int a) { return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); };
    return {c(77, 210, 0, 192), c(152, 233, 137, 185), c(255, 255, 255, 173), c(255, 53, 53, 125), c(255, 0, 0, 100)};
}

// Text that is not Base64 and colours that are not finite both give nullopt, so a damaged
// preference is not replaced by the default palette.
std::optional<std::vector<Color>> CarSmoke::LoadColors() {
    const std::string text = EncryptedPlayerPrefs::GetString(kPrefKey, "");
    if (text.empty()) return DefaultColors();
    const auto bytes = Base64Bytes::Decode(text);
    if (!bytes) {
        Debug::LogException(std::string("FormatException: \"") + kPrefKey + "\" is not Base64 text");
        return std::nullopt;
    }
    auto palette = ZDUtiles::DeserializeColor(*bytes);
    if (palette && !AllFinite(*palette)) {
        Debug::LogError(std::string("Stored \"") + kPrefKey + "\" holds a colour that is not finite; not used");
        return std::nullopt;
    }
    return palette;
}

// Splits the show into equal segments between neighbouring colours and blends linearly inside one.
// With five colours and a total of 5, each segment lasts 1.25; time 2 falls in the second one with
// f = (2 - 1.25) / 1.25 = 0.6, so the result is 60% of the way from the second colour to the
// third.
Color CarSmoke::ColorAt(const std::vector<Color>& palette, float total, float time, Color fallback) {
    if (palette.size() < 2) return fallback;
    const int n = static_cast<int>(palette.size()) - 1;
    const float s = total / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        // The negated test also skips a NaN time, which then ends at the fallback.
        if (!(time <= s * static_cast<float>(i + 1))) continue;
        const Color& a = palette[static_cast<std::size_t>(i)];
        const Color& b = palette[static_cast<std::size_t>(i) + 1];
        // A segment too short to divide by shows its first colour.
        if (!(s > 0.0f)) return a;
        const float f = (time - s * static_cast<float>(i)) / s;
        // An infinite total makes s * 0 NaN, and f with it; the segment's first colour is used
        // instead.
        if (!std::isfinite(f)) return a;
        return Color(a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f);
    }
    return fallback;
}

void CarSmoke::OnStart() {
    init();
    Listen();
}

void CarSmoke::OnDestroyed() {
    // The view's handler holds this behaviour; a destroyed car hears nothing more.
    listening_ = nullptr;
}

void CarSmoke::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(visual);
    // Forgetting the old view lets the next Listen register a handler on this object's own view.
    listening_ = nullptr;
}

void CarSmoke::init() {
    if (visual) return;
    visual = GetComponent<CarVisuals>();
    if (CarVisuals* v = visual.get()) oldColor = v->smokeColor;
}

platform::RoomClient* CarSmoke::Client() const { return roomClient ? roomClient : platform::RoomClient::Game(); }

bool CarSmoke::IsOnline() const {
    const platform::RoomClient* client = Client();
    return client && client->IsConnected();
}

void CarSmoke::Listen() {
    auto* view = GetComponent<platform::NetworkView>();
    // Registers once per view, so repeated calls from OnStart and ApplySmoke do not add a second
    // handler.
    if (!view || view == listening_) return;
    listening_ = view;
    engine::Ref<CarSmoke> self(this);
    CallRules::Apply(view->view, CallRules::ViewKind::Car);   // the view's owner only
    view->view.On(kCall, {platform::KindOf<float>(), platform::KindOf<std::vector<std::uint8_t>>()},
                  [self](const platform::CallInfo&, const platform::RoomArray& args) {
                      CarSmoke* smoke = self.get();
                      if (!smoke) return;
                      const float* t = args.size() > 0 ? args[0].Get<float>() : nullptr;
                      const auto* data = args.size() > 1 ? args[1].Get<std::vector<std::uint8_t>>() : nullptr;
                      if (!t) return;
                      std::optional<std::span<const std::uint8_t>> bytes;
                      if (data) bytes = std::span<const std::uint8_t>(*data);
                      smoke->ApplySmokeRPC(*t, bytes);
                  });
}

void CarSmoke::ApplySmoke(float t) {
    if (!IsOnline()) {
        ApplySmokeRPC(t, std::nullopt);
        return;
    }
    auto* view = GetComponent<platform::NetworkView>();
    if (!view || !view->IsMine()) return;
    Listen();
    if (!colors) colors = LoadColors();
    auto bytes = ZDUtiles::Serialize(colors ? &*colors : nullptr);
    platform::RoomArray args;
    args.emplace_back(t);
    if (bytes) args.emplace_back(std::move(*bytes));
    else args.emplace_back(std::vector<std::uint8_t>{});
    Client()->Call(view->view, kCall, platform::RoomClient::Target::All, std::move(args));
}

// The palette is taken over before the process check, so a call during a running show changes its
// colours but not its timing.
void CarSmoke::ApplySmokeRPC(float t, std::optional<std::span<const std::uint8_t>> data) {
    bool received = false;
    if (data) {
        auto palette = ZDUtiles::DeserializeColor(*data);
        if (palette && !AllFinite(*palette)) {
            // Dropped whole: the show keeps the palette it had.
            Debug::LogError("Smoke palette holds a colour that is not finite; dropped", this);
        } else {
            // Data that yields no palette still counts as received: colors becomes empty, the
            // local preference is not loaded, and the show stays on oldColor.
            colors = std::move(palette);
            received = true;
        }
    }
    if (!received && !colors) colors = LoadColors();
    init();
    CarVisuals* v = visual.get();
    if (!v) {
        Debug::LogError("CarVisual is null", this);
        return;
    }
    if (process) return;
    if (!std::isfinite(t) || !(t > 0.0f)) {
        Debug::LogError("Smoke show length " + std::to_string(t) + " is not a positive finite time; ignored", this);
        return;
    }
    process = true;
    fadeIn = true;
    totalTime = t;
    smokeTime = 0.0f;
    // Read only once no show is running; during one, smokeColor holds a blended colour that must
    // not become the car's own.
    oldColor = v->smokeColor;
}

// Counts up for totalTime and down again, so a length of 5 gives a show of about 10 seconds.
void CarSmoke::OnFrame() {
    if (!process) return;
    CarVisuals* v = visual.get();
    const float dt = engine::Time::deltaTime();
    if (fadeIn) {
        smokeTime += dt;
        if (smokeTime > totalTime) {
            fadeIn = false;
            // Clamping the overshoot makes the way back start exactly at the last colour.
            smokeTime = totalTime;
            return;
        }
    } else {
        smokeTime -= dt;
        if (smokeTime < 0.0f) {
            process = false;
            if (v) v->smokeColor = oldColor;
            return;
        }
    }
    static const std::vector<Color> kNone;
    if (v) v->smokeColor = ColorAt(colors ? *colors : kNone, totalTime, smokeTime, oldColor);
}
