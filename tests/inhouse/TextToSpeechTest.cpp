/*
 * Checks how a text becomes the path of a spoken clip and how that clip is fetched. The path joins
 * the configured voice model, the current language and the text; the clip is then looked up among
 * the registered assets or as a WAV file in the resource folder. The result reaches the callback
 * in a later frame, as null when no clip is found. The fixture sets the voice "V" and English, so
 * paths begin with V/EN/ until a test changes the language.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "engine/audio/AudioClip.h"
#include "inhouse/Localization.h"
#include "inhouse/TextToSpeech.h"
#include "MarkingFixture.h"

using QVStandardExt::TextToSpeech;
using QVStandardExt::Localize::LanguageCode;
using QVStandardExt::Localize::Localization;

namespace {

class TextToSpeechTest : public MarkingFixture {
protected:
    void SetUp() override {
        MarkingFixture::SetUp();
        Register("ApplicationConfig", R"({"voiceModelName":"V"})");
        Localization::Instance()->SetCurrentLanguage(LanguageCode::EN);
    }
    // Resources keeps the folder and the loaders in static state that outlives the test, so both
    // are overwritten here.
    void TearDown() override {
        engine::Resources::SetFolder("");
        for (const auto& name : clips_) engine::Resources::RegisterAsset(name, nullptr);
        MarkingFixture::TearDown();
    }
    // The loader hands out this same shared pointer, which lets tests tell by identity which
    // registered clip arrived.
    std::shared_ptr<engine::AudioClip> RegisterClip(const std::string& path) {
        auto clip = engine::AudioClip::Create(path, 100, 1, 22050);
        clips_.push_back(path);
        engine::Resources::RegisterAsset(path, [clip] { return clip; });
        return clip;
    }
    // A 16-bit mono WAV file of frames samples.
    static void WriteWav(const std::string& path, int frames, int rate) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary);
        // The value's bytes are written as they lie in memory, which relies on a little-endian
        // machine, as WAV numbers are little-endian.
        auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        const std::uint32_t bytes = static_cast<std::uint32_t>(frames) * 2;
        // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and
        // 8 for the data header make 36. For 2205 frames that is 36 + 4410 = 4446.
        out.write("RIFF", 4); u32(36 + bytes); out.write("WAVE", 4);
        out.write("fmt ", 4); u32(16); u16(1); u16(1); u32(static_cast<std::uint32_t>(rate));
        u32(static_cast<std::uint32_t>(rate) * 2); u16(2); u16(16);
        out.write("data", 4); u32(bytes);
        // Sample i holds i * 100 cut to 16 bits, so from sample 328 on the values wrap.
        for (int i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>(i * 100));
    }
    // The callback writes to locals by reference, so the frames must run before this returns. The
    // count tells a callback given null from one that was not called.
    std::shared_ptr<engine::AudioClip> Fetch(const std::string& key, int* calls = nullptr) {
        std::shared_ptr<engine::AudioClip> got;
        int count = 0;
        TextToSpeech::GetAudioClip(key, [&](std::shared_ptr<engine::AudioClip> clip) {
            got = std::move(clip);
            ++count;
        });
        RunFrames(3);
        if (calls) *calls = count;
        return got;
    }

    std::vector<std::string> clips_;
};

TEST_F(TextToSpeechTest, PathsAndDigests) {
    EXPECT_EQ(TextToSpeech::GetKeyWLang("hello"), "V/EN/hello");
    Localization::Instance()->SetCurrentLanguage(LanguageCode::AR);
    EXPECT_EQ(TextToSpeech::GetKeyWLang("hello"), "V/AR/hello");

    std::string arabic;
    // The limit is 100 UTF-16 units, not bytes: this text has 200 bytes and is still used as it
    // stands. One letter more and the SHA-256 digest, 64 hex digits, takes its place.
    for (int i = 0; i < 100; ++i) arabic += "\xD8\xA8";   // U+0628, two bytes, one unit
    EXPECT_EQ(TextToSpeech::GetKeyWLang(arabic), "V/AR/" + arabic);
    const std::string longer = arabic + "\xD8\xA8";
    EXPECT_EQ(TextToSpeech::GetKeyWLang(longer), "V/AR/" + TextToSpeech::SHA256(longer));
    EXPECT_EQ(TextToSpeech::SHA256(longer).size(), 64u);

    EXPECT_EQ(TextToSpeech::SHA256("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(TextToSpeech::GetMd5Hash("abc"), "kAFQmDzST7DWlj99KOF/cg==");
}

TEST_F(TextToSpeechTest, RegisteredClipReachesTheCallbackOnce) {
    auto clip = RegisterClip("V/EN/hello");
    int calls = 0;
    EXPECT_EQ(Fetch("hello", &calls), clip);
    EXPECT_EQ(calls, 1);
}

TEST_F(TextToSpeechTest, MissingClipOrTextAssetGivesNullSilently) {
    Register("V/EN/text", R"({"not":"a clip"})");
    // Drops what registering may have logged, so the total at the end counts the fetches alone.
    log.Clear();
    int calls = 0;
    EXPECT_EQ(Fetch("missing", &calls), nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Fetch("text", &calls), nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.Total(), 0);
}

TEST_F(TextToSpeechTest, NullCallbackIsHarmlessAndLanguageIsFixedAtTheCall) {
    RegisterClip("V/EN/hello");
    TextToSpeech::GetAudioClip("hello", nullptr);
    RunFrames(2);

    auto english = RegisterClip("V/EN/bye");
    RegisterClip("V/AR/bye");
    std::shared_ptr<engine::AudioClip> got;
    TextToSpeech::GetAudioClip("bye", [&](std::shared_ptr<engine::AudioClip> clip) { got = std::move(clip); });
    // The switch comes before a frame has run, so a path built only when the clip loads would pick
    // the Arabic clip.
    Localization::Instance()->SetCurrentLanguage(LanguageCode::AR);
    RunFrames(2);
    EXPECT_EQ(got, english);
}

TEST_F(TextToSpeechTest, WavFilesLoadAsClipsAndNamesStayInsideTheFolder) {
    engine::Resources::SetFolder(data->path());
    WriteWav(data->File("V/EN/hello.wav"), 2205, 22050);
    WriteWav(data->File("V/EN/Loading....wav"), 441, 44100);
    WriteWav(data->File("outside.wav"), 10, 8000);

    auto clip = Fetch("hello");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), 2205);
    EXPECT_EQ(clip->frequency(), 22050);
    // 2205 samples at 22050 a second last 0.1 seconds.
    EXPECT_FLOAT_EQ(clip->length(), 0.1f);
    std::vector<float> first(2);
    ASSERT_TRUE(clip->GetData(first, 0));
    EXPECT_FLOAT_EQ(first[1], 100.0f / 32768.0f);

    auto loading = Fetch("Loading...");
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->frequency(), 44100);

    // Several of these would reach a real file if the system resolved them, such as outside.wav by
    // way of the two "..", so null means the name was refused. Dots within a longer segment, as in
    // "Loading...", are allowed.
    for (const char* name : {"..", "V/EN/../../outside", "/x", "", "V//EN/hello", "V/./EN/hello"})
        EXPECT_EQ(engine::Resources::LoadAsset(name), nullptr) << name;
    EXPECT_EQ(Fetch(""), nullptr);   // "V/EN/" has an empty segment
}

} // namespace
