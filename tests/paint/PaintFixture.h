#pragma once
// A small paintable car for the projector's tests: flat body panels with their own UV
// rectangles, body textures, decal pictures registered under "theme1/HD/", and references
// computed from the geometry.
#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/render/Texture2D.h"
#include "paint/TextureProjector.h"
#include "support/EngineFixture.h"

namespace engine {
class Camera;
class Mesh;
class UILabel;
} // namespace engine
class CameraRotate;
class CarInformations;
class CreatedDecalButtonNGUI;
class ProjectorNGUI;
class ToggleUnlockButton;
class UIToggle;

class PaintFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A panel: the rectangle spanned by corner + s*side + t*upward (s, t in 0..1), shown at
    // the UV rectangle uvMin..uvMax (s along u, t along v).
    struct Panel {
        engine::Vector3 corner, side, upward;
        engine::Vector2 uvMin{0, 0}, uvMax{1, 1};
    };
    static std::shared_ptr<engine::Mesh> PanelMesh(const std::vector<Panel>& panels);
    static std::shared_ptr<engine::Texture2D> Solid(int width, int height, engine::Color colour);
    // Four opaque blocks: bottom-left, bottom-right, top-left, top-right.
    static std::shared_ptr<engine::Texture2D> Blocks(int size, const engine::Color (&colours)[4]);
    void Picture(const std::string& name, std::shared_ptr<engine::Texture2D> picture);

    // A car object with a projector; a body object under it shows mesh with texture.
    TextureProjector* MakeCar(const std::string& name = "Car");
    engine::GameObject* AddBody(TextureProjector* car, const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                                std::shared_ptr<engine::Texture> texture, bool paintThrough = false);
    engine::GameObject* AddBlocker(TextureProjector* car, std::shared_ptr<engine::Mesh> mesh);
    std::shared_ptr<TextureDecal> Decal(TextureProjector* car, const std::string& image, engine::Vector3 position,
                                        engine::Quaternion rotation, engine::Vector3 scale = {1, 1, 1});

    static engine::Color32 TexelOf(const engine::Texture& t, engine::Vector2 uv);
    static int MaxDifference(engine::Color32 a, engine::Color32 b);

    // The garage editor over a car whose body panel (x -1.5..1.5, y 0..2, z 0, facing -z) is
    // seen by the main camera of a garage rig; its hit volume sits on the layer "ghost".
    struct EditorScene {
        TextureProjector* car = nullptr;
        engine::GameObject* hitVolume = nullptr;
        CameraRotate* rig = nullptr;
        engine::Camera* mainCamera = nullptr;
        engine::GameObject* guiCamera = nullptr;
        engine::Camera* otherCamera = nullptr;   // a scene camera the editor switches off
        engine::Camera* tipsCamera = nullptr;
        CarInformations* entry = nullptr;
        ToggleUnlockButton* lock = nullptr;
        ProjectorNGUI* editor = nullptr;
        engine::GameObject* customize = nullptr;
        CreatedDecalButtonNGUI* buttonTemplate = nullptr;
        engine::UILabel* count = nullptr;
        UIToggle* decalTab = nullptr;
        UIToggle* bodyTab = nullptr;
        UIToggle* rimTab = nullptr;
        UIToggle* propsTab = nullptr;
    };
    // Builds the scene (pictures "dot" and "bar" registered) and runs its first frame.
    EditorScene& MakeEditorScene(bool withCar = true);
    // The customise entry, then frames until editing has begun.
    void EnterEditor();
    EditorScene scene;
    std::vector<std::string> toasts;   // "Messages/" templates registered by the scene

    DebugLogCapture debugLog;
    std::shared_ptr<engine::Texture2D> grey = Solid(512, 512, engine::Color(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1));
    engine::Color body{1.0f, 0.5f, 0.25f, 1.0f};
    std::vector<std::string> pictures;
};
