/*
 * Copies the screen into a texture or a PNG file; CaptureScreenshot just queues a path, and
 * ServeEndOfFrame writes the queue out.
 */
#include "engine/render/ScreenCapture.h"

#include <vector>

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenBuffer.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {
std::vector<std::string>& Pending() {
    static std::vector<std::string> p;
    return p;
}
} // namespace

std::shared_ptr<Texture2D> ScreenCapture::CaptureScreenshotAsTexture() {
    RenderTexture& screen = ScreenBuffer::Get();
    auto tex = std::make_shared<Texture2D>(screen.width(), screen.height(), TextureFormat::RGB24);
    std::vector<Color32> px = screen.pixels();
    // Blending can leave other alpha values in the buffer, so the copy is made opaque.
    for (auto& p : px) p.a = 255;
    tex->SetPixels32(px);
    tex->Apply();
    return tex;
}

void ScreenCapture::CaptureScreenshot(const std::string& path) { Pending().push_back(path); }

bool ScreenCapture::WriteScreenPng(const std::string& path) {
    auto bytes = CaptureScreenshotAsTexture()->EncodeToPNG();
    if (bytes.empty() || !AtomicFile::Write(path, std::span<const std::uint8_t>(bytes))) {
        Logger::LogError("ScreenCapture: cannot write " + path);
        return false;
    }
    return true;
}

void ScreenCapture::ServeEndOfFrame() {
    // Taken out first, so a request made while writing waits for the next call. The clear gives
    // the moved-from vector a known state.
    auto pending = std::move(Pending());
    Pending().clear();
    for (auto& path : pending) WriteScreenPng(path);
}

} // namespace engine
