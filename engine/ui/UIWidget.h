#pragma once
// Base of everything the toolkit draws. A widget's local geometry spans x 0..1 and y 0..-1
// before its pivot moves it (Center spans -0.5..0.5); its local scale is its size in
// pixels. Widgets fill their geometry when marked as changed; the panel above them decides
// clipping and a shared alpha. Final alpha = colour alpha x secondary factor x panel alpha.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Matrix4x4.h"

namespace engine {

class Material;
class Texture;
class Transform;
class UIPanel;

class UIWidget : public Behaviour {
public:
    enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

    UIWidget();
    UIWidget(const UIWidget& other);
    ~UIWidget() override;

    Color color() const { return color_; }
    void SetColor(Color c);
    float alpha() const { return color_.a; }
    void SetAlpha(float a);
    // The second alpha factor that multiplies the colour's alpha.
    float alphaFactor() const { return alphaFactor_; }
    void SetAlphaFactor(float f);
    float finalAlpha() const;
    Pivot pivot() const { return pivot_; }
    void SetPivot(Pivot p);
    int depth() const { return depth_; }
    void SetDepth(int d);

    virtual std::shared_ptr<Material> material() const { return material_; }
    virtual void SetMaterial(std::shared_ptr<Material> m);
    virtual std::shared_ptr<Texture> mainTexture() const;

    // Size of the geometry in local units before scaling (labels: their printed size).
    virtual Vector2 relativeSize() const { return {1.0f, 1.0f}; }
    Vector2 pivotOffset() const;
    // Pixels: relative size times local scale.
    Vector2 localSize() const;
    virtual void MakePixelPerfect();
    // The picture's size in pixels; (0, 0) without a picture.
    virtual Vector2 pictureSize() const;
    // Height from width (width from height) by the picture's aspect; without a picture the
    // size stays.
    void ChangeHeightToAspectRatio();
    void ChangeWidthToAspectRatio();
    void MarkAsChanged() {
        changed_ = true;
        if (asleep_) Wake();
    }
    bool changed() const { return changed_; }

    // The panel that draws it (the nearest above; made on the root when none).
    UIPanel* panel();
    bool isVisible() const;

    // Filled in local units (x 0..1, y 0..-1) in quads ordered top-right, bottom-right,
    // bottom-left, top-left; colours already include the widget's colour.
    virtual void OnFill(std::vector<Vector3>& verts, std::vector<Vector2>& uvs, std::vector<Color32>& cols) {}

    // The toolkit's side.
    void UpdateFrame();
    const std::vector<Vector3>& geometryVerts() const { return verts_; }
    const std::vector<Vector2>& geometryUVs() const { return uvs_; }
    const std::vector<Color32>& geometryColors() const { return cols_; }
    // Corners of the widget's rectangle in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 out[4]) const;
    // The same rectangle in the widget's local space (before scale), min and max.
    void GetLocalRect(Vector2& min, Vector2& max) const;
    int registrationOrder() const { return order_; }
    static const std::vector<UIWidget*>& All();
    // How many times a widget has left the registry (destroyed or deactivated).
    static std::uint64_t Removals();

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
    void OnTransformParentChanged() override {
        panel_ = nullptr;
        if (asleep_) Wake();
    }
    // Each frame before the geometry is rebuilt; widgets mark themselves changed here.
    virtual void OnUpdate() { MayRest(); }
    // Called from OnUpdate when the widget needs no further visits until it is marked as
    // changed, its scale or panel changes, or a font atlas is rebuilt; the toolkit then leaves
    // it out of the frame's updates, which would have done nothing.
    void MayRest() { mayRest_ = true; }

    Color color_ = Color::white();
    float alphaFactor_ = 1.0f;
    Pivot pivot_ = Pivot::Center;
    int depth_ = 0;
    std::shared_ptr<Material> material_;
    bool changed_ = true;

private:
    friend class UISystem;
    friend class UIPanel;
    // The frame's visits: every awake widget in registration order (see MayRest).
    static void UpdateAwake();
    static void WakeAll();
    static void WakeChanged();
    void Register();
    void Unregister();
    void Wake();
    bool CanRest() const;
    std::vector<Vector3> verts_;
    std::vector<Vector2> uvs_;
    std::vector<Color32> cols_;
    Ref<UIPanel> panel_;
    Vector3 lastScale_;
    int order_ = 0;
    bool registered_ = false;
    bool asleep_ = false;
    bool mayRest_ = false;
    Ref<Transform> watched_;   // the transform whose scale changes wake it
    Transform* watchedKey_ = nullptr;   // the same, as the key it was filed under
};

} // namespace engine
