#pragma once
// Stand-in for the device's gallery picker: a pick copies the newest PNG or JPEG of the data
// folder's "gallery" folder (or the answer a test set) into a named file of the data folder,
// decoded within 4096 x 4096 and written whole; then the picture tools on that file.
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Texture2D;
}

namespace platform {

class GalleryPicker {
public:
    // The picked picture stored as fileName (a PNG) in the data folder; its path, or "" when
    // nothing was picked or the picture cannot be read (logged).
    static std::string Pick(const std::string& fileName);
    // The picture's size in pixels; false when the file cannot be read.
    static bool PixelSize(const std::string& path, int& width, int& height);
    // Scales the picture file in place by factor each way, at least one pixel a side.
    static bool Scale(const std::string& path, float factor);
    // The file as a picture; none when it cannot be read.
    static std::shared_ptr<engine::Texture2D> Load(const std::string& path);

    // Tests: the file the next picks copy ("" answers a cancelled pick); none: the gallery.
    static void SetAnswer(std::optional<std::string> source);
    static void ResetForTests();
};

} // namespace platform
