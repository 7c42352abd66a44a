#pragma once
// Captures the scene around its object into a cube map when F12 goes down, only while the game
// runs inside the development editor. The cube map stays on the component (cubemap); nothing
// is saved.
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Quaternion.h"
#include "engine/render/Cubemap.h"
#include "engine/render/Texture2D.h"
#include "menus/CameraOptions.h"

class CubemapMaker : public engine::Behaviour {
public:
    static constexpr const char* kPortraitWarning = "Ensure that your Game View is more wide than tall!";

    CubemapMaker();

    std::string path = "CubemapMaker/CreatedCubemap";
    std::string filename = "CreatedCubemap";
    int size = 256;
    bool mipmap = false;
    CameraOptions cameraOptions;
    engine::TextureFormat textureFormat = engine::TextureFormat::ARGB32;
    std::shared_ptr<engine::Cubemap> cubemap;   // the last capture
    bool capturing() const { return capturing_; }

    // The closest power of two (ties go up), at least 1.
    static int ClosestPowerOfTwo(int value);
    // Bilinear resampling sampled at each target pixel's lower-left corner.
    static std::shared_ptr<engine::Texture2D> Scale(const engine::Texture2D& source, int targetWidth, int targetHeight);
    // The capture camera's turn for a face.
    static engine::Quaternion FaceRotation(engine::CubemapFace face);

    void OnFrame() override;
    engine::Routine CreateCubemap();

private:
    engine::Routine Snapshot(engine::GameObject* camera, engine::CubemapFace face);
    bool capturing_ = false;
};
