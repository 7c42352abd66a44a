#pragma once
// Sound files (WAV, Ogg Vorbis, FLAC) decoded into clips of float samples.
#include <memory>
#include <string>

namespace engine {

class AudioClip;

// The whole file as one clip; null when it is missing, unreadable or implausibly large.
std::shared_ptr<AudioClip> DecodeAudioFile(const std::string& path, const std::string& clipName);
// The same from the file's bytes (a download); null when they do not decode.
std::shared_ptr<AudioClip> DecodeAudioBytes(const std::string& bytes, const std::string& clipName);

} // namespace engine
