/*
 * Loads the audio clip for a text key and hands it to a callback. GetAudioClip gives the
 * getAudioClip coroutine to the timer utility; the coroutine takes its resource path from
 * GetKeyWLang, waits for the load and calls back. SHA256 and GetMd5Hash share Digest, which
 * returns raw bytes for each to encode in its own way.
 */
#include "inhouse/TextToSpeech.h"

#include <openssl/evp.h>

#include <cstdint>
#include <cstdio>
#include <span>

#include "core/Base64Bytes.h"
#include "core/TextUtf8.h"
#include "engine/Resources.h"
#include "engine/audio/AudioClip.h"
#include "inhouse/ApplicationConfig.h"
#include "inhouse/InhouseTimerUtil.h"
#include "inhouse/Localization.h"

namespace QVStandardExt {
namespace {

// The digest of the text's UTF-8 bytes; empty when the digest fails.
std::string Digest(const std::string& input, const EVP_MD* kind) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(input.data(), input.size(), digest, &length, kind, nullptr) != 1) return {};
    // Built with an explicit length, as a digest may contain zero bytes.
    return std::string(reinterpret_cast<const char*>(digest), length);
}

} // namespace

std::string TextToSpeech::SHA256(const std::string& input) {
    const std::string digest = Digest(TextUtf8::Sanitize(input), EVP_sha256());
    std::string hex;
    char pair[3];
    // As unsigned char each byte prints as exactly two digits, 10 as "0a", and fits the buffer
    // with its terminator. A negative char would widen to eight digits.
    for (unsigned char byte : digest) {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        hex += pair;
    }
    return hex;
}

std::string TextToSpeech::GetMd5Hash(const std::string& input) {
    const std::string digest = Digest(TextUtf8::Sanitize(input), EVP_md5());
    return Base64Bytes::Encode(std::span(reinterpret_cast<const std::uint8_t*>(digest.data()), digest.size()));
}

std::string TextToSpeech::GetKeyWLang(const std::string& key) {
    // The limit counts UTF-16 units, not bytes: 60 two-byte letters are 120 bytes but 60 units and
    // stay readable, while 101 units are hashed.
    const std::string name = TextUtf8::Utf16Length(key) <= kMaxKeyUnits ? key : SHA256(key);
    const Localize::LanguageCode language = Localize::Localization::Instance()->CurrentLanguage();
    return ApplicationConfig::VoiceModelName() + "/" + Localize::LanguageName(language) + "/" + name;
}

engine::RoutineHandle TextToSpeech::GetAudioClip(const std::string& text, ClipCallback getClip) {
    return GetAudioClip(text, std::string(), std::move(getClip));
}

engine::RoutineHandle TextToSpeech::GetAudioClip(const std::string& text, const std::string& filter,
                                                 ClipCallback getClip) {
    return Utiles::TimerUtil::CallCoroutine(getAudioClip(text, filter, std::move(getClip)));
}

// Takes its strings by value because it outlives the caller's arguments; references could dangle
// after the first wait.
engine::Routine TextToSpeech::getAudioClip(std::string textKey, std::string filter, ClipCallback getClip) {
    (void)filter.empty();   // tested, otherwise unused
    auto request = engine::Resources::LoadAsync(GetKeyWLang(textKey));
    co_await engine::WaitFor(request);
    // A missing asset or one of another type both give null, and the callback still runs.
    auto clip = std::dynamic_pointer_cast<engine::AudioClip>(request->asset);
    if (getClip) getClip(std::move(clip));
}

} // namespace QVStandardExt
