// Arbitrary bytes typed into a text field, as the window's typing (desktop) or as the phone's
// on-screen keyboard text, into single- and multi-line fields with and without a validator and
// a length limit. Input: a flag byte (bit 0 multi-line, bit 1 validator, bit 2 keyboard path,
// bits 3-5 the limit in characters, 0 none), then the bytes, cut into frames at every 0x00.
// The field's text must stay valid UTF-8 within its limit, free of other controls.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/TouchScreenKeyboard.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UILabel.h"
#include "ui/TypedText.h"
#include "ui/UIInputDynamic.h"
#include "ui/UILabelDynamic.h"

namespace {

std::shared_ptr<engine::ManualClock> Clock() {
    static std::shared_ptr<engine::ManualClock> clock = [] {
        auto c = std::make_shared<engine::ManualClock>();
        engine::Engine::Init(c);
        engine::RenderSystem::SetEnabled(false);
        std::atexit([] { engine::Engine::Shutdown(); });
        return c;
    }();
    return clock;
}

void Step() {
    Clock()->Advance(1.0 / 60.0);
    engine::Engine::Step();
}

char32_t Validator(const std::string& text, char32_t c) {
    if (c == 'x') return 0;                          // rejected
    if (c == 'a') return U'\u00E9';                  // mapped to a two-byte character
    return text.size() > 64 && c == ' ' ? 0 : c;
}

void Check(const UIInputDynamic& field, bool multiLine, int limit) {
    const std::string& text = field.text();
    const std::u32string chars = TypedText::Decode(text);
    std::string again;
    for (char32_t c : chars) again += TypedText::Encode(c);
    if (again != text) __builtin_trap();             // not valid UTF-8
    if (limit > 0 && chars.size() > static_cast<std::size_t>(limit)) __builtin_trap();
    for (char32_t c : chars) {
        const bool lineBreak = multiLine && (c == '\n' || c == '\r');
        if (TypedText::IsControl(c) && !lineBreak) __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    Clock();
    const bool multiLine = (data[0] & 1) != 0;
    const bool validate = (data[0] & 2) != 0;
    const bool keyboard = (data[0] & 4) != 0;
    const int limit = (data[0] >> 3) & 7;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    engine::Application::SetPlatform(keyboard ? engine::RuntimePlatform::Android : engine::RuntimePlatform::LinuxPlayer);
    auto* go = engine::GameObject::Create("Field");
    go->SetActive(false);
    auto* labelGo = engine::GameObject::Create("Label");
    labelGo->transform()->SetParent(go->transform(), false);
    labelGo->transform()->SetLocalScale(engine::Vector3(12, 12, 1));
    auto* label = labelGo->AddComponent<engine::UILabel>();
    label->SetFont(engine::UIFont::BuiltIn());
    label->SetLineWidth(120);
    if (!multiLine) label->SetMaxLineCount(1);
    labelGo->AddComponent<UILabelDynamic>();
    auto* field = go->AddComponent<UIInputDynamic>();
    field->isMultiLine = multiLine;
    field->maxChars = limit;
    if (validate) field->validator = Validator;
    go->SetActive(true);
    const engine::Ref<UIInputDynamic> alive(field);
    engine::UICamera::SetSelectedObject(go);

    std::string typed;
    std::size_t start = 0;
    while (start <= bytes.size() && alive) {
        std::size_t end = bytes.find('\0', start);
        if (end == std::string_view::npos) end = bytes.size();
        const std::string_view frame = bytes.substr(start, end - start);
        if (keyboard) {
            if (!field->mKeyboard) engine::UICamera::SetSelectedObject(go);
            typed += frame;
            if (field->mKeyboard) field->mKeyboard->SetText(typed);
            if (field->mKeyboard && frame.find('\n') != std::string_view::npos) field->mKeyboard->Finish();
        } else {
            if (!field->selected()) engine::UICamera::SetSelectedObject(go);
            field->OnInput(std::string(frame));
        }
        Step();
        if (alive) Check(*field, multiLine, limit);
        start = end + 1;
    }
    engine::UICamera::SetSelectedObject(nullptr);
    engine::DestroyImmediate(go);
    return 0;
}
