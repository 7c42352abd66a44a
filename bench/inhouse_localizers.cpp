// The in-house text pieces: one universal-text mesh build of a 300-character Arabic
// paragraph in a 400-pixel rect, reshaped and from its cache (bundled font), and one engine
// frame over 500 idle text localizers, with heap allocations counted per frame after warm-up.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasMesh.h"
#include "engine/canvas/CanvasText.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Font.h"
#include "inhouse/Localization.h"
#include "inhouse/UITextLocalizer.h"
#include "inhouse/UniversalText.h"
#include "support/AllocationProbe.h"

namespace {

using namespace engine;

// About 300 characters of Arabic words.
std::string Paragraph() {
    const std::string words[] = {"\u0643\u062a\u0628", "\u0627\u0644\u0645\u062f\u0631\u0633\u0629",
                                 "\u0633\u064a\u0627\u0631\u0629", "\u0633\u0631\u064a\u0639\u0629",
                                 "\u0641\u064a", "\u0627\u0644\u0637\u0631\u064a\u0642"};
    std::string text;
    int characters = 0;
    // Stops at the first whole word that reaches 300. One round of the six words with their spaces
    // is 34 characters, so nine rounds end the text at 305, the first one having no leading space.
    for (int i = 0; characters < 300; ++i) {
        if (!text.empty()) { text += ' '; ++characters; }
        const std::string& w = words[i % 6];
        text += w;
        // These Arabic letters take two bytes each in UTF-8, so half the byte size is the number
        // of letters.
        characters += static_cast<int>(w.size() / 2);
    }
    return text;
}

struct Screen800 {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Canvas* canvas = nullptr;
    Screen800() {
        Screen::SetSize(800, 600);
        Engine::Init(clock);
        RenderSystem::SetEnabled(false);
        canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    }
    ~Screen800() { Engine::Shutdown(); }
    // Makes an object under the canvas and gives it a RectTransform of the wanted size. The caller
    // adds the text component to the returned object, so the rectangle is there first.
    GameObject* Child(const std::string& name, Vector2 size) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetParent(canvas->transform(), false);
        g->AddComponent<RectTransform>()->sizeDelta = size;
        return g;
    }
    void Frame() {
        clock->Advance(1.0 / 60.0);
        Engine::Step();
    }
};

QVStandardExt::Arabize::UniversalText* Paragraph400(Screen800& screen) {
    // The 400-pixel width is what the lines are split to.
    auto* t = screen.Child("Paragraph", {400, 600})->AddComponent<QVStandardExt::Arabize::UniversalText>();
    t->fontSize = 18;
    t->text = Paragraph();
    return t;
}

void BM_UniversalTextReshaped(benchmark::State& state) {
    Screen800 screen;
    auto* t = Paragraph400(screen);
    CanvasMesh mesh;
    // An untimed first build, so that one-time costs such as the first use of the font stay out of
    // the loop.
    t->PopulateMesh(mesh);
    for (auto _ : state) {
        t->_lastText.clear();   // forces the shaping and line split
        t->PopulateMesh(mesh);
        benchmark::DoNotOptimize(mesh.verts().data());
    }
    // Read after the loop, this is the size of the last mesh built and shows how much geometry the
    // timing stands for.
    state.counters["quads"] = mesh.quadCount();
}
BENCHMARK(BM_UniversalTextReshaped)->Unit(benchmark::kMicrosecond);

void BM_UniversalTextCached(benchmark::State& state) {
    Screen800 screen;
    auto* t = Paragraph400(screen);
    CanvasMesh mesh;
    // Fills the cache the loop relies on. The text, size and rectangle don't change afterwards, so
    // the timed calls have nothing to reshape.
    t->PopulateMesh(mesh);
    for (auto _ : state) {
        t->PopulateMesh(mesh);
        benchmark::DoNotOptimize(mesh.verts().data());
    }
}
BENCHMARK(BM_UniversalTextCached)->Unit(benchmark::kMicrosecond);

void BM_IdleTextLocalizers500(benchmark::State& state) {
    Screen800 screen;
    // Set explicitly, so the result doesn't depend on whichever language was current before.
    QVStandardExt::Localize::Localization::Instance()->SetCurrentLanguage(QVStandardExt::Localize::LanguageCode::EN);
    for (int i = 0; i < 500; ++i) {
        auto* t = screen.Child("Label" + std::to_string(i), {120, 20})->AddComponent<CanvasText>();
        // The last letter cycles through the alphabet: label 0 ends in "a", label 27 in "b". The
        // 500 labels thus share 26 different texts.
        t->text = "Play now " + std::string(1, static_cast<char>('a' + i % 26));
        // Added after the text is set, so the localizer joins an object whose label is already
        // filled.
        t->gameObject()->AddComponent<QVStandardExt::Localize::UITextLocalizer>();
    }
    // The localizers' first frames run here, so the count below starts once they are idle.
    for (int i = 0; i < 5; ++i) screen.Frame();
    AllocationProbe probe;
    const long long before = AllocationProbe::TotalAllocations();
    for (auto _ : state) screen.Frame();
    state.counters["allocs/frame"] =
        static_cast<double>(AllocationProbe::TotalAllocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_IdleTextLocalizers500)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
