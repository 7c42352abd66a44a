/*
 * Renders a small top-down image of a track in software and puts it on the track's menu item. A
 * name is looked up among the known tracks, its meshes are gathered from a short-lived scene root,
 * and they are rasterised through an orthographic camera fitted to the centre line. Finished
 * textures stay in a static map, so this costly path runs once per track name.
 */
#include "content/tracks/TrackPicture.h"

#include <algorithm>
#include <map>
#include <vector>

#include "ai/RacingLine.h"
#include "content/TestTrack.h"
#include "content/tracks/CatalogueTracks.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Rect.h"
#include "engine/Transform.h"
#include "engine/TransformMatrix.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRasterizer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "ui/UITextureDynamic.h"

using engine::Matrix4x4;
using engine::Vector3;

namespace content::tracks {
namespace picture {

struct Drawn {
    std::shared_ptr<engine::Mesh> mesh;
    Matrix4x4 model;
};

// `out` is written only on success. The test track gets an empty scenery function, which Geometry
// checks for before calling.
bool Find(const std::string& track, CatalogueTrack& out) {
    if (track == "TestTrack") {
        out = {TestTrackSpec(), {}};
        return true;
    }
    for (CatalogueTrack& t : CatalogueTracks())
        if (t.spec.name == track) {
            out = std::move(t);
            return true;
        }
    return false;
}

// The road, its sides and the scenery's meshes; the scenery is built under a root of its own
// and taken away again at once.
std::vector<Drawn> Geometry(const CatalogueTrack& track) {
    engine::GameObject* root = engine::GameObject::Create("TrackPictureScenery");
    // The roadside mesh takes its walls from this line, so the line is built first; it hangs under
    // the temporary root and goes with it.
    RacingLine* line = BuildTrackLine(track.spec, root);
    std::vector<Drawn> drawn{{BuildRoadsideMesh(track.spec, *line), Matrix4x4::identity()},
                             {BuildRoadMesh(track.spec), Matrix4x4::identity()}};
    if (track.scenery) track.scenery(track.spec, root);
    for (auto* filter : root->GetComponentsInChildren<engine::MeshFilter>(true))
        // The falling snow follows the camera: from above it would only speck the picture.
        if (filter->sharedMesh && filter->gameObject()->name() != "Snowfall")
            drawn.push_back({filter->sharedMesh, engine::LocalToWorldMatrix(*filter->transform())});
    // Safe for the result: each entry shares ownership of its mesh and holds its matrix by value,
    // so nothing in the list refers to the destroyed objects.
    engine::DestroyImmediate(root);
    return drawn;
}

std::shared_ptr<engine::Texture2D> Draw(const CatalogueTrack& track) {
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (const TrackPoint& p : track.spec.centre) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
    // The bounds cover only the centre line, so the walls and a strip beyond them are added on
    // each side.
    const float margin = track.spec.wallDistance + 6.0f;
    const float aspect = static_cast<float>(kTrackPictureWidth) / static_cast<float>(kTrackPictureHeight);
    // Seen from above with the track's long side across the picture.
    const bool across = (maxZ - minZ) > (maxX - minX);
    const float wide = (across ? maxZ - minZ : maxX - minX) * 0.5f + margin;
    const float high = (across ? maxX - minX : maxZ - minZ) * 0.5f + margin;
    // Half the view's height, large enough for both directions. A 300 by 100 m track with a margin
    // of 16 has wide 166 and high 66; at 220 by 150 pixels, 166 / 1.467 = 113 wins and the full
    // length just fits.
    const float half = std::max(high, wide / aspect);
    const Vector3 centre((minX + maxX) * 0.5f, 400.0f, (minZ + maxZ) * 0.5f);
    const engine::Quaternion look = engine::Quaternion::Euler(90.0f, across ? 90.0f : 0.0f, 0.0f);
    // The camera looks along its own +z while the projection expects depth along -z, hence the
    // flipped axis.
    const Matrix4x4 view = Matrix4x4::Scale(Vector3(1.0f, 1.0f, -1.0f)) * Matrix4x4::TRS(centre, look, Vector3::one()).inverse();
    // From a height of 400, the range 1 to 1000 takes in everything between 399 and -600.
    const Matrix4x4 projection = Matrix4x4::Ortho(-half * aspect, half * aspect, -half, half, 1.0f, 1000.0f);

    auto texture = std::make_shared<engine::Texture2D>(kTrackPictureWidth, kTrackPictureHeight);
    // Pixels that no mesh covers keep the ground colour.
    std::vector<engine::Color> clear(static_cast<std::size_t>(kTrackPictureWidth * kTrackPictureHeight), track.spec.palette.ground);
    texture->SetPixels(clear);
    // Starts at the farthest depth, so the drawing order of the meshes does not decide what is on
    // top.
    std::vector<float> depth(clear.size(), 1.0f);
    const engine::Rect viewport(0.0f, 0.0f, static_cast<float>(kTrackPictureWidth), static_cast<float>(kTrackPictureHeight));
    engine::Material material(engine::Shader::Find("Unlit/Color"));
    for (const Drawn& d : Geometry(track))
        engine::MeshRasterizer::DrawMesh(*texture, &depth, viewport, projection * view * d.model, *d.mesh, 0, material, 0);
    texture->Touch();
    return texture;
}

} // namespace picture

std::shared_ptr<engine::Texture2D> TrackPicture(const std::string& track) {
    static std::map<std::string, std::shared_ptr<engine::Texture2D>> kept;
    auto it = kept.find(track);
    if (it != kept.end()) return it->second;
    CatalogueTrack found;
    // An unknown name is not stored, so it is searched for again on the next call.
    if (!picture::Find(track, found)) return nullptr;
    return kept[track] = picture::Draw(found);
}

void ShowTrackPicture(engine::GameObject* item, const std::string& track) {
    if (!item) return;
    std::shared_ptr<engine::Texture2D> picture = TrackPicture(track);
    engine::Transform* art = item->transform()->Find("Art");
    auto* shown = art ? art->gameObject()->GetComponent<UITextureDynamic>() : nullptr;
    // Leaves before anything is changed, so an item without a picture or art keeps its icon.
    if (!picture || !shown) return;
    // A material of its own: the plain art's is shared by every item.
    shown->SetMaterial(std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent Colored")));
    shown->SetTexture(picture);
    // White leaves the picture's colours as drawn, whatever tint the plain art had.
    shown->SetTextureColor(engine::Color::white());
    if (engine::Transform* icon = item->transform()->Find("Icon")) icon->gameObject()->SetActive(false);
}

} // namespace content::tracks
