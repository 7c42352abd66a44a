#pragma once
// Reading the finished screen: a copy of it as a texture (valid at the end of a frame, as
// from a routine after WaitForEndOfFrame), or a PNG file written at the end of this frame.
#include <memory>
#include <string>

namespace engine {

class Texture2D;

class ScreenCapture {
public:
    static std::shared_ptr<Texture2D> CaptureScreenshotAsTexture();
    static void CaptureScreenshot(const std::string& path);
    // Writes the screen as PNG now; false (logged) when the file cannot be written.
    static bool WriteScreenPng(const std::string& path);
    // The frame loop's side.
    static void ServeEndOfFrame();
};

} // namespace engine
