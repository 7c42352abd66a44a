#pragma once
// Stand-in for the device's photo gallery: albums are folders under the data folder's
// "gallery/"; a saved picture is copied in under a new numbered name. Main thread only.
#include <string>

namespace platform {

class Gallery {
public:
    // The folder of the gallery ("gallery/" in the data folder).
    static std::string Folder();
    // Copies the file into the album's folder as the next "NNNN.png"; false (logged) when the
    // file cannot be read or written, or while failing is switched on.
    static bool SaveImageToAlbum(const std::string& path, const std::string& album);
    // Pictures saved so far in this run.
    static int SavedCount();

    // Fault switch: every save fails.
    static void SetFailing(bool failing);
    static void ResetForTests();
};

} // namespace platform
