/*
 * Keeps a decal's placement in its owner's local space and turns it into the matrices the
 * projector draws with. The world accessors convert through the owner's transform, and without an
 * owner local and world values are the same. calculateNormalPV and calculateMirrorPV feed one
 * shared routine and have to run again after a move, since the setters do not refresh the
 * matrices. Pictures load on first need, and snapshots carry placement and look but no image,
 * owner or matrices.
 */
#include "paint/TextureDecal.h"

#include <cmath>

#include "core/Debug.h"
#include "core/MathUtiles.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/TransformMatrix.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "paint/TextureProjector.h"
#include "paint/TextureProjectorSnapshot.h"

namespace {

const engine::Vector3 kMirrorNormal{1.0f, 0.0f, 0.0f};

float Length(const engine::Vector4& c) { return std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z); }

} // namespace

engine::Vector3 TextureDecal::position() const {
    if (!owner) return localPosition;
    return owner->transform()->TransformPoint(localPosition);
}

void TextureDecal::SetPosition(engine::Vector3 world) {
    localPosition = owner ? owner->transform()->InverseTransformPoint(world) : world;
}

engine::Quaternion TextureDecal::rotation() const {
    if (!owner) return localRotation;
    return owner->transform()->rotation() * localRotation;
}

// World rotation is owner * local, so the owner's inverse must stand on the left; quaternion
// products do not commute.
void TextureDecal::SetRotation(engine::Quaternion world) {
    localRotation = owner ? engine::Quaternion::Inverse(owner->transform()->rotation()) * world : world;
}

// The lengths of the first three matrix columns are the box's sides after the owner's scaling: a
// local width of 2 under an owner scaled by 3 gives 6.
engine::Vector3 TextureDecal::scale() const {
    engine::Matrix4x4 m = engine::Matrix4x4::TRS(localPosition, localRotation, localScale);
    if (owner) m = engine::LocalToWorldMatrix(*owner->transform()) * m;
    return {Length(m.GetColumn(0)), Length(m.GetColumn(1)), Length(m.GetColumn(2))};
}

void TextureDecal::LoadImage() {
    image = engine::Resources::Load<engine::Texture2D>(std::string(kImageFolder) + imageFile);
}

void TextureDecal::SetImageChanged(bool value) {
    if (value) {
        // Loading comes first, because ForceFixAspect would otherwise measure the picture still
        // held for the previous imageFile.
        LoadImage();
        ForceFixAspect();
    }
    imageChanged = value;
    if (owner) owner->materials.clear();
}

engine::Texture2D* TextureDecal::GetImage() {
    if (!image) LoadImage();
    if (!image) Debug::LogError("Unable to load " + imageFile);
    return image.get();
}

void TextureDecal::ForceFixAspect() {
    if (!image) LoadImage();
    if (!image || image->width() <= 0) {
        Debug::LogError(std::string("Unable to load : ") + kImageFolder + imageFile);
        return;
    }
    // Width leads and height follows: a 512 by 256 picture at width 2 gets height 1.
    localScale.y = localScale.x * static_cast<float>(image->height()) / static_cast<float>(image->width());
}

std::shared_ptr<TextureDecal> TextureDecal::Clone() const {
    auto c = std::make_shared<TextureDecal>();
    c->index = index;
    c->owner = owner;
    c->enabled = enabled;
    c->mirror = mirror;
    c->flipX = flipX;
    c->flipY = flipY;
    c->imageFile = imageFile;
    c->color = color;
    c->isText = isText;
    c->minScale = minScale;
    c->maxScale = maxScale;
    // The loaded picture is shared with the copy, not loaded again.
    c->image = image;
    c->imageChanged = imageChanged;
    c->localPosition = localPosition;
    c->localRotation = localRotation;
    c->localScale = localScale;
    c->paintThrough = paintThrough;
    c->colored = colored;
    c->pv = pv;
    c->mirror_pv = mirror_pv;
    return c;
}

void TextureDecal::calculatePV(engine::Matrix4x4& view, engine::Matrix4x4& viewProjection, engine::Vector3 p,
                               engine::Quaternion r, engine::Vector3 s) const {
    const engine::Transform* t = owner ? owner->transform() : nullptr;
    const engine::Vector3 w = t ? t->TransformPoint(p) : p;
    engine::Matrix4x4 m = engine::Matrix4x4::TRS(p, r, s);
    if (t) m = engine::LocalToWorldMatrix(*t) * m;
    const engine::Quaternion q = engine::Quaternion::Normalize(t ? t->rotation() * r : r);

    // A camera at the box's centre looking along its forward axis (cameras look down -z).
    view = engine::Matrix4x4::TRS(w, q, engine::Vector3::one()).inverse();
    // Negating the third row makes a point 1 unit ahead come out at z = -1 instead of +1.
    for (int column = 0; column < 4; ++column) view(2, column) = -view(2, column);

    const float width = Length(m.GetColumn(0));
    const float height = Length(m.GetColumn(1));
    const float depth = Length(m.GetColumn(2));
    // The near plane lies at the box's centre and the far plane one full depth ahead, so a world
    // size of 2 x 1 x 3 covers x -1..1, y -0.5..0.5 and distances 0..3.
    const engine::Matrix4x4 projection = engine::RenderTexture::ProjectionIntoTexture(
        engine::Matrix4x4::Ortho(-width / 2, width / 2, -height / 2, height / 2, 0.0f, depth));
    viewProjection = projection * view;
}

void TextureDecal::calculateNormalPV() { calculatePV(v, pv, localPosition, localRotation, localScale); }

// A reflection is not a rotation, so only the forward and up axes are reflected and LookRotation
// builds a true rotation from them. The picture itself therefore stays unreflected;
// DrawDecalPasses flips it where that is wanted.
void TextureDecal::calculateMirrorPV() {
    const engine::Vector3 p = QVStandardExt::MATHUTILES::MirrorPos(localPosition, kMirrorNormal);
    const engine::Vector3 f = QVStandardExt::MATHUTILES::MirrorVector(localRotation * engine::Vector3::forward(), kMirrorNormal);
    const engine::Vector3 u = QVStandardExt::MATHUTILES::MirrorVector(localRotation * engine::Vector3::up(), kMirrorNormal);
    calculatePV(mirror_v, mirror_pv, p, engine::Quaternion::LookRotation(f, u), localScale);
}

TextureDecalSnapshot TextureDecal::Snapshot() const {
    TextureDecalSnapshot s;
    s.Enabled = enabled;
    s.Image = imageFile;
    s.Color = color;
    s.IsText = isText;
    s.PaintThrough = paintThrough;
    s.Mirror = mirror;
    s.FlipX = flipX;
    s.FlipY = flipY;
    s.Position = localPosition;
    s.Rotation = localRotation;
    s.Scale = localScale;
    s.MinScale = minScale;
    s.MaxScale = maxScale;
    s.Colored = colored;
    s.groupId = groupId;
    return s;
}

void TextureDecal::SetSnapshot(const TextureDecalSnapshot& s) {
    enabled = s.Enabled;
    imageFile = s.Image;
    color = s.Color;
    isText = s.IsText;
    paintThrough = s.PaintThrough;
    mirror = s.Mirror;
    flipX = s.FlipX;
    flipY = s.FlipY;
    localPosition = s.Position;
    localRotation = s.Rotation;
    localScale = s.Scale;
    minScale = s.MinScale;
    maxScale = s.MaxScale;
    colored = s.Colored;
    groupId = s.groupId;
}
