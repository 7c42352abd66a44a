#pragma once
// Spoken clips of text keys, shipped as audio resources under
// voice model name / language code / key (a key over 100 UTF-16 units by its SHA-256).
#include <functional>
#include <memory>
#include <string>

#include "engine/Routine.h"

namespace engine {
class AudioClip;
}

namespace QVStandardExt {

class TextToSpeech {
public:
    // A hosted speech service's request; nothing builds or sends it at run time.
    struct VoiceSettings {
        float stability = 0.0f;
        float similarity_boost = 0.0f;
        float style = 0.0f;
        float speed = 0.0f;
        bool use_speaker_boost = false;
    };
    struct RequestBody {
        std::string text;
        std::string model_id = "eleven_multilingual_v2";
        VoiceSettings voice_settings;
    };

    using ClipCallback = std::function<void(std::shared_ptr<engine::AudioClip>)>;

    static constexpr std::size_t kMaxKeyUnits = 100;

    // 64 lower-case hex digits of the UTF-8 bytes.
    static std::string SHA256(const std::string& input);
    // Standard Base64 of the MD5 of the UTF-8 bytes.
    static std::string GetMd5Hash(const std::string& input);
    static std::string GetKeyWLang(const std::string& key);

    // Starts the load on the in-house timer's object; the path is fixed before this returns.
    // The callback gets the clip, or null when there is none.
    static engine::RoutineHandle GetAudioClip(const std::string& text, ClipCallback getClip);
    static engine::RoutineHandle GetAudioClip(const std::string& text, const std::string& filter, ClipCallback getClip);

private:
    static engine::Routine getAudioClip(std::string textKey, std::string filter, ClipCallback getClip);
};

} // namespace QVStandardExt
