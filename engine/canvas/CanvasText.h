#pragma once
// A text of the canvas model: wrapped at word breaks to its rect's width, aligned by one
// of nine anchors; lines that do not fit its height are left out, and nothing inks
// outside the rect. The text builds a mesh when its look changed (text, font, size,
// style, alignment, colour, rect size, or a font atlas rebuilt since) and draws that
// mesh; a subclass may fill the mesh itself.
#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/Vector2.h"
#include "engine/canvas/CanvasMesh.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/TextAnchor.h"
#include "engine/canvas/TextGenerator.h"
#include "engine/ui/GlyphProvider.h"

namespace engine {

class Font;

class CanvasText : public Graphic {
public:
    std::string text;
    std::shared_ptr<Font> font;      // the bundled font when none is set
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;

    // Pixels per canvas unit: the canvas model draws in pixels.
    float pixelsPerUnit() const { return 1.0f; }
    TextGenerationSettings GetGenerationSettings(Vector2 extents) const;
    TextGenerator& cachedTextGenerator() { return generator_; }
    // Fills mesh as a draw would (the hook), whatever changed.
    void PopulateMesh(CanvasMesh& mesh) { OnPopulateMesh(mesh); }
    // The next draw rebuilds the mesh.
    void SetVerticesDirty() { meshDirty_ = true; }
    const CanvasMesh& currentMesh() const { return mesh_; }

    void Draw(UIDrawList& list, const Matrix4x4& toScreen, float alpha) override;

protected:
    void OnCreate() override;
    // Builds the mesh from text.
    virtual void OnPopulateMesh(CanvasMesh& mesh);
    // Lays s out with the generator and fills mesh from its vertices, offset so that the
    // alignment's reference corner sits on a whole pixel.
    void FillMeshFrom(const std::string& s, CanvasMesh& mesh);

private:
    bool MeshStale() const;

    TextGenerator generator_;
    CanvasMesh mesh_;
    bool meshDirty_ = true;
    struct Built {
        std::string text;
        const Font* font = nullptr;
        int fontSize = 0, atlas = -1;
        FontStyle style = FontStyle::Normal;
        float lineSpacing = 0.0f;
        TextAnchor alignment = TextAnchor::UpperLeft;
        Color color;
        Vector2 size, position;
    } built_;
};

} // namespace engine
