/*
 * Builds a cube map by turning one temporary camera in six directions and copying the screen after
 * each turn. F12 starts CreateCubemap, which switches the main camera off and waits for one
 * Snapshot per face. Snapshot turns the camera, waits for the frame to end, reads a centred
 * square, rescales it and writes it into the shared cubemap field. capturing_ stays set for the
 * whole run, so a second key press starts no overlapping capture. Both exits destroy the temporary
 * camera and switch the main one back on, if they still exist.
 */
#include "menus/CubemapMaker.h"

#include <cmath>

#include "core/Debug.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Rect.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"

using engine::CubemapFace;

CubemapMaker::CubemapMaker() { RegisterRoutine("CreateCubemap", &CubemapMaker::CreateCubemap); }

int CubemapMaker::ClosestPowerOfTwo(int value) {
    if (value <= 1) return 1;
    int below = 1;
    while (below * 2 <= value) below *= 2;
    const int above = below * 2;
    // For 100 the neighbours 64 and 128 lie 36 and 28 away, so 128 wins; 96 is 32 from both, and
    // the strict comparison sends it up.
    return value - below < above - value ? below : above;
}

std::shared_ptr<engine::Texture2D> CubemapMaker::Scale(const engine::Texture2D& source, int targetWidth, int targetHeight) {
    targetWidth = std::max(targetWidth, 1);
    targetHeight = std::max(targetHeight, 1);
    auto result = std::make_shared<engine::Texture2D>(targetWidth, targetHeight, source.format(), true);
    std::vector<engine::Color32> pixels(static_cast<std::size_t>(targetWidth) * targetHeight);
    // The step is one over the target size: a width of 4 samples u at 0, 0.25, 0.5 and 0.75, never
    // at 1.
    const float du = 1.0f / static_cast<float>(targetWidth), dv = 1.0f / static_cast<float>(targetHeight);
    for (int y = 0; y < targetHeight; ++y)
        for (int x = 0; x < targetWidth; ++x)
            pixels[static_cast<std::size_t>(y) * targetWidth + x] = source.GetPixelBilinear(x * du, y * dv);
    result->SetPixels32(pixels);
    result->Apply();
    return result;
}

engine::Quaternion CubemapMaker::FaceRotation(CubemapFace face) {
    switch (face) {
    case CubemapFace::PositiveX: return engine::Quaternion::Euler(0.0f, 90.0f, 0.0f);
    case CubemapFace::NegativeX: return engine::Quaternion::Euler(0.0f, -90.0f, 0.0f);
    case CubemapFace::PositiveY: return engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f);
    case CubemapFace::NegativeY: return engine::Quaternion::Euler(90.0f, 0.0f, 0.0f);
    case CubemapFace::NegativeZ: return engine::Quaternion::Euler(0.0f, 180.0f, 0.0f);
    case CubemapFace::PositiveZ: break;
    }
    return engine::Quaternion::identity();
}

void CubemapMaker::OnFrame() {
    if (!engine::Application::isEditor() || capturing_) return;
    if (engine::Input::GetKeyDown(engine::KeyCode::F12)) StartRoutine(CreateCubemap());
}

engine::Routine CubemapMaker::CreateCubemap() {
    capturing_ = true;
    const int faceSize = ClosestPowerOfTwo(size);
    engine::GameObject* cameraGo = engine::GameObject::Create("CubemapCamera");
    // The camera hangs at this object's origin, so the object's own rotation turns all six faces
    // with it.
    cameraGo->transform()->SetParent(transform(), false);
    cameraGo->transform()->SetLocalPosition(engine::Vector3());
    auto* camera = cameraGo->AddComponent<engine::Camera>();
    camera->fieldOfView = 90.0f;
    camera->depth = -10.0f;
    camera->nearClipPlane = 0.001f;
    if (cameraOptions.useBackground) camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = cameraOptions.background;
    camera->farClipPlane = cameraOptions.farClipping;
    camera->fieldOfView = cameraOptions.fov;
    engine::Camera* main = engine::Camera::main();
    if (main) main->SetEnabled(false);
    // The routine spans several frames in which either object may be destroyed, so later steps
    // test these Refs instead of the raw pointers.
    engine::Ref<engine::Camera> mainRef(main);
    engine::Ref<engine::GameObject> cameraRef(cameraGo);

    // A screen narrower than tall cannot hold the square of screen height that Snapshot reads.
    // This exit undoes the setup itself, because co_return skips the steps at the end.
    if (camera->aspect() < 1.0f) {
        Debug::LogWarning(kPortraitWarning);
        engine::Destroy(cameraGo);
        if (mainRef) mainRef->SetEnabled(true);
        capturing_ = false;
        co_return;
    }
    auto cube = std::make_shared<engine::Cubemap>(faceSize, textureFormat, mipmap);
    // Set before the first Snapshot, which writes through the member.
    cubemap = cube;
    for (CubemapFace face : {CubemapFace::PositiveZ, CubemapFace::PositiveX, CubemapFace::NegativeX, CubemapFace::NegativeZ,
                             CubemapFace::PositiveY, CubemapFace::NegativeY}) {
        if (!cameraRef) break;
        // One camera faces one way per frame, so each face must finish before the next turn.
        co_await StartRoutine(Snapshot(cameraRef.get(), face));
    }
    cube->Apply(mipmap);
    if (cameraRef) engine::Destroy(cameraRef.get());
    if (mainRef) mainRef->SetEnabled(true);
    capturing_ = false;
}

engine::Routine CubemapMaker::Snapshot(engine::GameObject* camera, CubemapFace face) {
    const int width = engine::Screen::width(), height = engine::Screen::height();
    engine::Texture2D shot(height, height, textureFormat, mipmap);
    engine::Ref<engine::GameObject> cameraRef(camera);
    // The turn comes before the wait, so that the frame read below was drawn facing this way.
    camera->transform()->SetLocalRotation(FaceRotation(face));
    co_await engine::WaitForEndOfFrame();
    if (!cameraRef || !cubemap) co_return;
    // The left margin centres the square: at 1920 by 1080 it is (1920 - 1080) / 2 = 420, so
    // columns 420 to 1499 are read.
    shot.ReadPixels(engine::Rect(static_cast<float>((width - height) / 2), 0.0f, static_cast<float>(height), static_cast<float>(height)),
                    0, 0);
    shot.Apply();
    const int n = cubemap->width();
    const auto scaled = Scale(shot, n, n);
    // Rows are flipped: with n at 256, face row 0 takes row 255 of the scaled shot.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) cubemap->SetPixel(face, x, y, scaled->GetPixel(x, n - 1 - y));
}
