#pragma once
// The decode step of downloaded pictures, kept apart from the download queue.
#include <memory>
#include <string>

namespace engine { class Texture2D; }

// True for bytes that start like a PNG or a JPEG file.
bool IsPictureData(const std::string& bytes);
// The picture as a texture, or null (the reason logged) when it is too large or does not decode.
std::shared_ptr<engine::Texture2D> DecodeDownloadedPicture(const std::string& bytes);
