/*
 * Paints a car's decals into the textures its materials show. Init groups the projectable meshes
 * by source texture and gives each group a pooled render target, so it has to run before
 * calculateTextures, which projects the decals into those targets. Load and SetSnapshot turn a
 * stored customisation into decals and car settings. StartEditMode and EndEditMode bracket
 * interactive painting, and doBake swaps the targets for plain textures. The functions at the end
 * choose which stored look a car model gets.
 */
#include "paint/TextureProjector.h"

#include <algorithm>
#include <cmath>

#include "core/BinaryIO.h"
#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/NumberText.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/TransformMatrix.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "garage/CarInformations.h"
#include "garage/Livery.h"
#include "garage/LiveryManager.h"
#include "paint/DecalableMesh.h"
#include "paint/DontPaintThrough.h"
#include "paint/TextureDecal.h"
#include "replay/ObjectActions.h"
#include "startup/NetworkChecker.h"

// Both textures are shared by all projectors. PaintThroughDB is filled once and stands in as the
// depth of paint-through decals; db is the single depth target of the useOneDepth mode and is
// overwritten for each decal, so its content is valid only for the decal drawn last.
std::shared_ptr<engine::RenderTexture> TextureProjector::PaintThroughDB;
std::shared_ptr<engine::RenderTexture> TextureProjector::db;

namespace {

const engine::Matrix4x4 kIdentity = engine::Matrix4x4::identity();

// A material slot may show a pooled texture the projector does not own.
std::shared_ptr<engine::Texture> Showing(engine::Texture* texture) {
    // The aliasing constructor with an empty owner yields a pointer without a reference count:
    // dropping it never deletes the texture, and holding it does not keep the texture alive. A
    // material must be pointed elsewhere before its pooled target goes away.
    return std::shared_ptr<engine::Texture>(std::shared_ptr<engine::Texture>(), texture);
}

void SetTarget(engine::RenderTexture* target) { engine::RenderTexture::SetActive(target); }

// The model matrix is identity because the materials already carry MV and MVP with the renderer's
// own placement multiplied in.
void Draw(const engine::Mesh& mesh, const engine::Material& m, int pass) {
    engine::Graphics::DrawMeshNow(mesh, kIdentity, m, pass, &kIdentity);
}

// The depth and the decal drawing share this test, so a hidden part neither receives paint nor
// hides another part from it.
bool ShowsMesh(const TextureProjector::ProjectableMesh& pm) {
    engine::Renderer* r = pm.renderer.get();
    return pm.enabled && r && r->enabled() && r->gameObject()->activeInHierarchy();
}

// 512 becomes 1024 and 1024 becomes 2048, while anything from 2048 up gives 2048, so a 4096 source
// is painted at a smaller size.
int Doubled(int size) { return size >= 2048 ? 2048 : size * 2; }

} // namespace

int TextureProjector::DecalableTexture::TextureWidth() const { return Doubled(old ? old->width() : 0); }
int TextureProjector::DecalableTexture::TextureHeight() const { return Doubled(old ? old->height() : 0); }

void TextureProjector::OnCreate() {
    Instance = this;
    depthShader = engine::Shader::Find("TTT/TextureProjectorD");
    decalShader = engine::Shader::Find("TTT/TextureProjector");
    depthValue = 16;
    using engine::RenderTextureFormat;
    const RenderTextureFormat probed = engine::RenderTexture::SupportsFormat(RenderTextureFormat::Depth) ? RenderTextureFormat::Depth
                                       : engine::RenderTexture::SupportsFormat(RenderTextureFormat::R8) ? RenderTextureFormat::R8
                                                                                                        : RenderTextureFormat::Default;
    auto supported = [](const std::shared_ptr<engine::Shader>& s) { return s && s->isSupported() ? "True" : "False"; };
    Debug::Log("Supported format = ==================== depth_format == " + engine::RenderTextureFormatName(probed) +
               " , depth value == " + std::to_string(depthValue) + " depthShader supported == " + supported(depthShader) +
               " decalShader supported == " + supported(decalShader));
    // The probed format above goes into the log only; depth and colour targets both use Default.
    depth_format = RenderTextureFormat::Default;
    color_format = RenderTextureFormat::Default;
    if (!PaintThroughDB) {
        // The active target is global state, so it is put back once the shared texture has been
        // cleared.
        engine::RenderTexture* previous = engine::RenderTexture::active();
        PaintThroughDB = std::make_shared<engine::RenderTexture>(4, 4, 16, RenderTextureFormat::Default);
        PaintThroughDB->SetName("texture_projector_paintThroughDB");
        SetTarget(PaintThroughDB.get());
        PaintThroughDB->Clear(paintThroughColor, true, 0.99f);
        SetTarget(previous);
    }
}

void TextureProjector::OnDestroyed() {
    if (releaseOnDestroy) Release();
}

void TextureProjector::RemapReferences(const engine::ReferenceMap& map) {
    // A copy gets slots of its own that point at its own renderers; the meshes stay shared.
    for (auto& pm : ProjectableMeshes) {
        pm = std::make_shared<ProjectableMesh>(*pm);
        // dt is a raw pointer into the texture groups of the car copied from; Init sets it again
        // for this one.
        pm->dt = nullptr;
        map.Remap(pm->renderer);
    }
    for (auto& b : blockers) map.Remap(b.renderer);
    map.Remap(decalableMeshes);
    map.Remap(FL_Wheel);
    map.Remap(FR_Wheel);
    map.Remap(BL_Wheel);
    map.Remap(BR_Wheel);
    map.Remap(lastPropObject);
    // The copied lists still name the other car's texture groups and materials. Dropping them and
    // resetting initialized makes the next Init build new ones, so that the two cars do not paint
    // into the same targets.
    decalableTextures.clear();
    ownMaterials_.clear();
    initialized = false;
}

// Gives a material that can be changed without repainting other users of the shared one. Slot 0 is
// left to renderer.material(); any other slot is cloned on the first request, and the clone is
// written back into the renderer through the reference m. ownMaterials_ remembers the clones, so a
// second request returns the same object. A slot out of range or without a material gives null.
std::shared_ptr<engine::Material> TextureProjector::OwnMaterial(engine::Renderer& renderer, int slot) {
    if (slot < 0 || slot >= static_cast<int>(renderer.sharedMaterials.size())) return nullptr;
    auto& m = renderer.sharedMaterials[slot];
    if (!m) return nullptr;
    if (slot == 0) return renderer.material();
    for (const auto& own : ownMaterials_)
        if (own == m) return m;
    m = std::make_shared<engine::Material>(*m);
    ownMaterials_.push_back(m);
    return m;
}

// Compares with the source texture, not with the painted one. After Init the materials show the
// painted target, so callers have to pass a texture they kept from before.
TextureProjector::DecalableTexture* TextureProjector::FindTexture(const engine::Texture* texture) const {
    if (!texture) return nullptr;
    for (const auto& t : decalableTextures)
        if (t->old.get() == texture) return t.get();
    return nullptr;
}

engine::RenderTexture* TextureProjector::PooledTarget(const DecalableTexture& t) const {
    return rt_pool.Get(t.finalWidth, t.finalHeight, 0, color_format);
}

void TextureProjector::Init() {
    if (initialized) return;
    initialized = true;
    // A car made before the paint shaders were registered finds them now.
    if (!depthShader) depthShader = engine::Shader::Find("TTT/TextureProjectorD");
    if (!decalShader) decalShader = engine::Shader::Find("TTT/TextureProjector");
    auto make = [](std::shared_ptr<engine::Material>& m, const char* shader) {
        if (!m) m = std::make_shared<engine::Material>(engine::Shader::Find(shader));
    };
    make(blitMaterial, "Tolmek/BlitColor");
    make(blitMaterial2, "Tolmek/BlitColor2");
    make(clearAlpha1, "Tolmek/BlitColor_Alpha1");
    make(clearAlpha0, "Tolmek/BlitColor_Alpha0");

    // The source textures are collected before the loop below redirects the materials; afterwards
    // mainTexture() would return the pooled targets and EndEditMode could not match them to a
    // group.
    decalableMeshes.clear();
    for (DecalableMesh* d : gameObject()->GetComponentsInChildren<DecalableMesh>(false)) {
        decalableMeshes.emplace_back(d);
        d->textures.clear();
        engine::Renderer* r = d->renderer();
        if (!r) continue;
        for (int slot = 0; slot < static_cast<int>(r->sharedMaterials.size()); ++slot) {
            // An empty materials list accepts every slot; otherwise only the listed slots count.
            if (!d->materials.empty() && std::find(d->materials.begin(), d->materials.end(), slot) == d->materials.end())
                continue;
            const auto& m = r->sharedMaterials[slot];
            if (m && m->mainTexture()) d->textures.push_back(m->mainTexture());
        }
    }

    for (const auto& pm : ProjectableMeshes) {
        if (!pm->ownerMesh) {
            Debug::LogError("Owner mesh is null for " + std::to_string(pm->materialIndex));
            continue;
        }
        const engine::Mesh& owner = *pm->ownerMesh;
        // Each entry gets a mesh with the owner's full vertex data but only the triangles of its
        // own material slot, so that one slot can be drawn alone. An index outside the owner's
        // submeshes leaves it without triangles.
        pm->subMesh = std::make_shared<engine::Mesh>();
        pm->subMesh->vertices = owner.vertices;
        if (pm->materialIndex >= 0 && pm->materialIndex < owner.subMeshCount())
            pm->subMesh->SetTriangles(owner.GetTriangles(pm->materialIndex));
        pm->subMesh->uv = owner.uv;
        pm->subMesh->normals = owner.normals;
        engine::Renderer* r = pm->renderer.get();
        if (!r) continue;
        pm->defaultMaterial = pm->material = OwnMaterial(*r, pm->materialIndex);
        if (!pm->material || !pm->material->mainTexture()) continue;
        const auto source = pm->material->mainTexture();
        // Meshes whose materials show the same source texture join one group and are painted into
        // one target.
        DecalableTexture* t = FindTexture(source.get());
        if (!t) {
            auto created = std::make_shared<DecalableTexture>();
            created->old = source;
            // With a 1024 source and resolutionFactor 0.5, TextureWidth() is 2048 and finalWidth
            // 1024. pixelSize stays at 1/2048, as it ignores the factor. The sizes are stored
            // here, so a later change of resolutionFactor does not resize an existing group.
            created->finalWidth = static_cast<int>(resolutionFactor * created->TextureWidth());
            created->finalHeight = static_cast<int>(resolutionFactor * created->TextureHeight());
            created->final = PooledTarget(*created);
            created->pixelSize = engine::Vector4(1.0f / created->TextureWidth(), 1.0f / created->TextureHeight(), 0.0f, 0.0f);
            created->mat = pm->material;
            decalableTextures.push_back(created);
            t = created.get();
        }
        t->meshes.push_back(pm);
        pm->dt = t;
        // From here on the material shows the painted target; the source lives on in the group's
        // old.
        pm->material->SetMainTexture(Showing(t->final));
    }

    // Blockers need both a mesh and a renderer. They are drawn into the depth view only, where
    // they shield what lies behind them, and do not become paint targets.
    blockers.clear();
    for (DontPaintThrough* d : gameObject()->GetComponentsInChildren<DontPaintThrough>(false)) {
        engine::Renderer* r = d->renderer();
        auto* filter = d->gameObject()->GetComponent<engine::MeshFilter>();
        if (r && filter && filter->sharedMesh) blockers.push_back({filter->sharedMesh, r});
    }
}

// The factor has to be stored before Init, which sizes the targets from it. Load then fills the
// decals, calculateTextures paints them, and EndEditMode frees what only the painting needed,
// leaving the finished targets on the materials.
void TextureProjector::Set(const std::string& text, float factorGiven) {
    Debug::Log("TextureProjector.Set resolutionFactor is " + engine::NumberText::Format(factorGiven));
    resolutionFactor = factorGiven;
    factor = factorGiven;
    customization = text;
    Init();
    Load(text);
    calculateTextures();
    EndEditMode();
}

// Text that cannot be parsed leaves the car and lastSaved as they were. Empty text is a valid
// request for a car without decals: the snapshot takes over the current colour, wheels, material
// and prefabs, but its decal list stays empty, so SetSnapshot removes the present decals.
void TextureProjector::Load(const std::string& text) {
    TextureProjectorSnapshot s;
    if (!text.empty()) {
        if (!s.SetFromString(text)) return;
    } else {
        s.BodyColor = bodyColor;
        s.WheelTypeFront = wheelTypeFront;
        s.WheelTypeRear = wheelTypeRear;
        s.Material = material;
        s.KeepMaterialTexture = keepMaterialTexture;
        s.Prefab = prefab;
        s.WheelPrefab = wheelPrefab;
        s.WheelRearPrefab = wheelRearPrefab;
        s.PropId = propId;
    }
    SetSnapshot(s);
    // The snapshot is moved from only after SetSnapshot has read it.
    lastSaved = std::move(s);
}

// Follows the same rules as the text form: unreadable bytes change nothing, and an empty span
// clears the decals while keeping the current settings, here including disable and enable.
void TextureProjector::Load(std::span<const std::uint8_t> bytes) {
    TextureProjectorSnapshot s;
    if (!bytes.empty()) {
        BinaryReader reader(bytes.data(), bytes.size());
        if (!s.Read(reader)) {
            Debug::LogError("TextureProjector.Load: the customisation could not be read");
            return;
        }
    } else {
        s.BodyColor = bodyColor;
        s.WheelTypeFront = wheelTypeFront;
        s.WheelTypeRear = wheelTypeRear;
        s.Material = material;
        s.KeepMaterialTexture = keepMaterialTexture;
        s.Prefab = prefab;
        s.WheelPrefab = wheelPrefab;
        s.WheelRearPrefab = wheelRearPrefab;
        s.PropId = propId;
        s.Disable = disable;
        s.Enable = enable;
    }
    SetSnapshot(s);
    lastSaved = std::move(s);
}

TextureProjectorSnapshot TextureProjector::Snapshot() const {
    TextureProjectorSnapshot s;
    s.BodyColor = bodyColor;
    // The list order is the layer order, index 0 on top, so it has to survive saving and loading.
    for (const auto& d : Decals) s.Decals.push_back(d->Snapshot());
    s.BodyType = static_cast<std::int32_t>(bodyType);
    s.WheelTypeFront = wheelTypeFront;
    s.WheelTypeRear = wheelTypeRear;
    s.Material = material;
    s.KeepMaterialTexture = keepMaterialTexture;
    s.Prefab = prefab;
    s.WheelPrefab = wheelPrefab;
    s.WheelRearPrefab = wheelRearPrefab;
    s.PropId = propId;
    s.Disable = disable;
    s.Enable = enable;
    return s;
}

// The fields are stored first and then applied through the setters. Decals are rebuilt as new
// objects with this projector as owner, so an Active decal from before matches none of them.
// Nothing is painted here; calculateTextures has to follow for the new decals to show.
void TextureProjector::SetSnapshot(const TextureProjectorSnapshot& s) {
    bodyColor = s.BodyColor;
    Decals.clear();
    for (const auto& ds : s.Decals) {
        auto d = std::make_shared<TextureDecal>();
        d->SetSnapshot(ds);
        d->owner = this;
        Decals.push_back(std::move(d));
    }
    bodyType = static_cast<BodyType>(s.BodyType);
    wheelTypeFront = s.WheelTypeFront;
    wheelTypeRear = s.WheelTypeRear;
    material = s.Material;
    keepMaterialTexture = s.KeepMaterialTexture;
    prefab = s.Prefab;
    wheelPrefab = s.WheelPrefab;
    wheelRearPrefab = s.WheelRearPrefab;
    propId = s.PropId;
    disable = s.Disable;
    enable = s.Enable;
    SetCubeMap(s.BodyType);
    const bool g = NetworkChecker::IsGarage(engine::SceneManager::GetActiveScene().name());
    SetWheel(wheelTypeFront, wheelTypeRear, false, g);
    // A missing prop is passed on as an empty name.
    SetProps(propId.value_or(""), false, g);
    SetMaterial(material, keepMaterialTexture);
    SetPrefab(prefab);
    SetWheelPrefab(wheelPrefab, wheelRearPrefab);
    Disable(disable);
    Enable(enable);
}

// calculateTextures and StartEditMode call this before they use final, which is null after doBake.
// With a target present it does nothing.
void TextureProjector::EnsureFinal(DecalableTexture& t) {
    if (t.final) return;
    // doBake gave the painted texture back: paint a fresh one and show it again.
    t.final = PooledTarget(t);
    t.baked.reset();
    for (const auto& pm : t.meshes)
        if (pm->material) pm->material->SetMainTexture(Showing(t.final));
}

// Paints every group in two stages: first a depth view for each decal that still needs one, then
// the decals themselves from the last index down to 0, so index 0 ends up on top. With useOneDepth
// the first stage is skipped and each depth view is drawn just before its decal. With caching only
// the layers affected by the change are redrawn and then composed.
void TextureProjector::calculateTextures() {
    old = engine::RenderTexture::active();
    for (auto* m : {blitMaterial.get(), clearAlpha0.get(), clearAlpha1.get()})
        if (m) m->SetColor(bodyColor);
    // a is the active decal's index, or -1 when Active is not in the list.
    int a = -1;
    for (int i = 0; i < static_cast<int>(Decals.size()); ++i)
        if (Decals[i] == Active) a = i;
    const bool caching = enableCaching();
    const int count = static_cast<int>(Decals.size());

    if (!useOneDepth) {
        for (int i = 0; i < count; ++i) {
            TextureDecal& d = *Decals[i];
            d.index = i;
            // drawDepth sets isDepthCalculated, so a decal's depth is drawn once and reused until
            // the flag is cleared, as StartEditMode does.
            if (!d.enabled || d.isDepthCalculated) continue;
            d.calculateNormalPV();
            d.calculateMirrorPV();
            if (!d.db) {
                d.db = engine::RenderTexture::GetTemporary(256, 256, depthValue, depth_format);
                d.db->SetName("texture_projector_decal");
            }
            SetTarget(d.db.get());
            drawDepth(d);
        }
    }

    for (int ti = 0; ti < static_cast<int>(decalableTextures.size()); ++ti) {
        DecalableTexture& t = *decalableTextures[ti];
        EnsureFinal(t);
        if (caching) {
            // The three layers split the decals around the active one. With five decals and a = 2,
            // decals 4 and 3 go into rt_before, 2 into rt, and 1 and 0 into rt_after. While the
            // same decal stays active, only rt has to be redrawn.
            for (auto* slot : {&t.rt_before, &t.rt_after, &t.rt})
                if (!*slot) *slot = PooledTarget(t);
            if (a != t.lastActiveRenderer) {
                // A layer that would hold no decal is not cleared; ComposeCaches skips it under
                // the same condition.
                if (a < count - 1) {
                    tempColor = Decals[a + 1]->color;
                    tempColor.a = 0.0f;
                    t.rt_before->Clear(tempColor, true);
                }
                if (a > 0) {
                    tempColor = Decals[0]->color;
                    tempColor.a = 0.0f;
                    t.rt_after->Clear(tempColor, true);
                }
            }
            // Caching relies on Active being set. Alpha 0 marks the texels no decal covers, while
            // the rgb part is already the decal's own colour. Unlike the other two layers, this
            // one is cleared on each run.
            tempColor = Active->color;
            tempColor.a = 0.0f;
            t.rt->Clear(tempColor, true);
        } else {
            // Without caching the target starts again from the source texture, drawn with
            // blitMaterial, which was given the body colour above; the decals then go directly on
            // top.
            t.final->Clear(clearColor, true);
            if (t.old) engine::Graphics::Blit(t.old.get(), t.final, *blitMaterial, 0);
        }
        t.index = ti;
        if (t.enabled) {
            for (int i = count - 1; i >= 0; --i) {
                TextureDecal& d = *Decals[i];
                d.index = i;
                if (!d.enabled) continue;
                engine::RenderTexture* target = t.final;
                if (caching) {
                    if (i > a) {
                        // The layer still holds this decal from the run that last composed it.
                        if (a == t.lastActiveRenderer) continue;
                        target = t.rt_before;
                    } else if (i == a) {
                        target = t.rt;
                    } else {
                        if (a == t.lastActiveRenderer) continue;
                        target = t.rt_after;
                    }
                }
                // The shared depth target is overwritten by each decal, so it must be redrawn here
                // for every decal and every texture, before the target is switched back to the
                // painted layer.
                if (useOneDepth) {
                    d.calculateNormalPV();
                    d.calculateMirrorPV();
                    if (!db) {
                        db = std::make_shared<engine::RenderTexture>(512, 512, depthValue, depth_format);
                        db->SetName("texture_projector_depth");
                    }
                    SetTarget(db.get());
                    drawDepth(d);
                }
                SetTarget(target);
                d.ForceFixAspect();
                // A paint-through decal reads the constant texture, so nothing on the car can hide
                // it; drawDepth draws no depth for such a decal.
                engine::Texture* depthTexture = d.paintThrough ? static_cast<engine::Texture*>(PaintThroughDB.get())
                                                : useOneDepth  ? static_cast<engine::Texture*>(db.get())
                                                               : static_cast<engine::Texture*>(d.db.get());
                DrawDecalPasses(t, i, d, depthTexture);
            }
        }
        if (caching && t.enabled) ComposeCaches(t, a);
    }
    SetTarget(old);
}

// The shader gets the inverse of the local depth, 0.25 for a depth of 4, so localScale.z must not
// be 0.
void TextureProjector::DrawDecalPasses(DecalableTexture& t, int i, TextureDecal& d, engine::Texture* depthTexture) {
    const float farInv = 1.0f / d.localScale.z;
    drawDecal(t, i, d, d.v, d.pv, depthTexture, d.flipX, d.color, farInv, d.flipY, false, d.colored);
    if (d.mirror) {
        // calculateMirrorPV keeps the picture unreflected. A picture is therefore flipped, flipX
        // false becoming true, to make the far side a mirror image, while text keeps its flipX and
        // stays readable.
        const bool flipX = d.isText ? d.flipX : !d.flipX;
        drawDecal(t, i, d, d.mirror_v, d.mirror_pv, depthTexture, flipX, d.color, farInv, d.flipY, true, d.colored);
    }
}

// Stacks the layers from the bottom up: tinted source, decals under the active one, the active
// one, decals over it. The result is built in a temporary texture and reaches the shown target in
// a single copy. Storing a in lastActiveRenderer declares both outer layers valid for this active
// decal, which lets the next run skip them.
void TextureProjector::ComposeCaches(DecalableTexture& t, int a) {
    const int count = static_cast<int>(Decals.size());
    engine::RenderTexture* cash =
        engine::RenderTexture::GetTemporary(t.rt->width(), t.rt->height(), 0, color_format);
    cash->SetName("texture_projector_cash");
    cash->Clear(clearColor, true);
    if (t.old) engine::Graphics::Blit(t.old.get(), cash, *blitMaterial, 0);
    if (a < count - 1) engine::Graphics::Blit(t.rt_before, cash, *blitMaterial2, 0);
    engine::Graphics::Blit(t.rt, cash, *blitMaterial2, 0);
    if (a > 0) engine::Graphics::Blit(t.rt_after, cash, *blitMaterial2, 0);
    engine::Graphics::Blit(cash, t.final, *blitMaterial2, 0);
    engine::RenderTexture::ReleaseTemporary(cash);
    t.lastActiveRenderer = a;
}

// Each key keeps its own material, made on first use and kept until EndEditMode or Clear empties
// the map.
std::shared_ptr<engine::Material> TextureProjector::DepthMaterial(const std::string& key) {
    auto& m = materialD[key];
    if (!m) m = std::make_shared<engine::Material>(depthShader);
    return m;
}

// Draws what the decal's projector sees into the active target, so the caller must have set that
// target and run calculateNormalPV. The mirrored drawing reuses this view; none is rendered from
// the other side. The flag is set before the early return, so that paint-through decals are not
// tried again.
void TextureProjector::drawDepth(TextureDecal& d) {
    d.isDepthCalculated = true;
    if (d.paintThrough || !depthShader) return;
    // Depth 1 is the far plane, so the first surface drawn at a texel replaces the cleared value.
    if (engine::RenderTexture* target = engine::RenderTexture::active())
        target->Clear(engine::Color(1.0f, 0.0f, 0.0f, 1.0f), true, 1.0f);
    const float farInv = 1.0f / d.localScale.z;
    auto fill = [&](engine::Material& m, const engine::Renderer& r, int paintThrough) {
        const engine::Matrix4x4 l2w = engine::LocalToWorldMatrix(*r.transform());
        m.SetFloat("far_inv", farInv);
        m.SetMatrix("MV", d.v * l2w);
        m.SetMatrix("MVP", d.pv * l2w);
        m.SetInt("_paintThrought", paintThrough);
    };
    if (drawBlockers) {
        for (const auto& b : blockers) {
            if (!b.renderer || !b.mesh) continue;
            // All blockers of a decal share one material. That works because it is filled again
            // before each draw and the draw is issued at once.
            auto m = DepthMaterial("blocker_" + std::to_string(d.index));
            fill(*m, *b.renderer, 0);
            Draw(*b.mesh, *m, 0);
        }
    }
    if (!d.GetImage()) return;
    for (int i = 0; i < static_cast<int>(ProjectableMeshes.size()); ++i) {
        const ProjectableMesh& pm = *ProjectableMeshes[i];
        if (!ShowsMesh(pm) || !pm.material || !pm.material->mainTexture() || !pm.subMesh) continue;
        auto m = DepthMaterial(d.imageFile + "_" + std::to_string(i) + "_" + std::to_string(d.index));
        fill(*m, *pm.renderer, pm.paintThrough ? 1 : 0);
        Draw(*pm.subMesh, *m, 0);
    }
}

// Draws one decal onto each visible mesh of a group, into the target the caller has set. Materials
// are cached by picture, texture, mesh and decal index: picture "star" on texture 0, mesh 2 as
// decal 5 has the key "star_0_2_5", with "mirror_" in front for the mirrored side, so the two
// sides do not overwrite each other's matrices.
void TextureProjector::drawDecal(DecalableTexture& t, int decalIndex, TextureDecal& decal, const engine::Matrix4x4& view,
                                 const engine::Matrix4x4& viewProjection, engine::Texture* depthTexture, bool flipX,
                                 engine::Color colour, float far_inv, bool flipY, bool mirrored, bool colored) {
    cachedRendered.clear();
    engine::Texture2D* image = decal.GetImage();
    if (!image || !decalShader) return;
    image->wrapMode = engine::TextureWrapMode::Clamp;
    for (int i = 0; i < static_cast<int>(t.meshes.size()); ++i) {
        const ProjectableMesh& pm = *t.meshes[i];
        if (!ShowsMesh(pm)) continue;
        std::string key = decal.imageFile + "_" + std::to_string(t.index) + "_" + std::to_string(i) + "_" +
                          std::to_string(decalIndex);
        if (mirrored) key = "mirror_" + key;
        auto& m = materials[key];
        if (!m) m = std::make_shared<engine::Material>(decalShader);
        // The picture is set only once per material; a different imageFile leads to another key
        // and so to another material.
        if (!m->mainTexture()) m->SetMainTexture(decal.image);
        const engine::Matrix4x4 l2w = engine::LocalToWorldMatrix(*pm.renderer->transform());
        m->SetTexture("_OrginalText", t.old);
        m->SetFloat("far_inv", far_inv);
        m->SetMatrix("MV", view * l2w);
        m->SetMatrix("MVP", viewProjection * l2w);
        m->SetTexture("_DBTex", Showing(depthTexture));
        m->SetFloat("_Outline", outline);
        m->SetVector("_PixelSize", t.pixelSize);
        m->SetColor(colour);
        // A flip is a negative scale on that texture axis.
        m->SetVector("_UVScale", engine::Vector4(flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f, 0.0f, 0.0f));
        m->SetInt("_IsMirror", mirrored ? 1 : 0);
        const int pass = colored ? 1 : 0;
        // Several entries can come from the same ownerMesh, one for each material slot.
        // cachedRendered lets only the first of them draw its seemsMesh in this call, so a blended
        // decal is not laid over itself.
        if (drawSeems && pm.seemsMesh && pm.ownerMesh &&
            std::find(cachedRendered.begin(), cachedRendered.end(), pm.ownerMesh.get()) == cachedRendered.end()) {
            Draw(*pm.seemsMesh, *m, pass);
            cachedRendered.push_back(pm.ownerMesh.get());
        }
        if (drawMesh && pm.subMesh) Draw(*pm.subMesh, *m, pass);
    }
}

// Brings painted targets back onto the materials, also after doBake, and discards cached results:
// -1 makes any active decal count as changed, and the cleared flags force new depth views, since
// EndEditMode gave the old ones back.
void TextureProjector::StartEditMode() {
    for (const auto& t : decalableTextures) {
        EnsureFinal(*t);
        t->baked.reset();
        for (const auto& pm : t->meshes)
            if (pm->material) pm->material->SetMainTexture(Showing(t->final));
        t->lastActiveRenderer = -1;
    }
    for (const auto& d : Decals) d->isDepthCalculated = false;
    editMode = true;
    calculateTextures();
    SetEnabled(true);
}

// Frees the layers, depth views and draw materials but leaves final and the decals alone, so the
// car keeps its painted look without further work. The texture pass at the end also serves Set,
// which calls this after its first painting.
void TextureProjector::EndEditMode() {
    engine::RenderTexture* current = engine::RenderTexture::active();
    for (const auto& t : decalableTextures) {
        for (auto* slot : {&t->rt_before, &t->rt, &t->rt_after}) {
            rt_pool.Destroy(*slot);
            *slot = nullptr;
        }
    }
    for (const auto& d : Decals) {
        // The depth view came from GetTemporary, so it has to be handed back before the reference
        // is dropped.
        if (d->db) engine::RenderTexture::ReleaseTemporary(d->db.get());
        d->db = nullptr;
    }
    materialD.clear();
    materials.clear();
    SetTarget(current);
    editMode = false;
    SetEnabled(false);

    for (const auto& ref : decalableMeshes) {
        DecalableMesh* dm = ref.get();
        if (!dm) continue;
        for (const auto& texture : dm->textures) {
            DecalableTexture* t = FindTexture(texture.get());
            if (!t) {
                Debug::LogError("Can not find dt for " + (texture ? texture->name() : std::string()));
                continue;
            }
            // Init redirected only the ProjectableMeshes. Other children of the DecalableMesh that
            // still show the source texture are switched to the painted one here, through
            // materials of their own.
            for (engine::Transform* child : dm->transform()->children()) {
                auto* r = child->GetComponent<engine::Renderer>();
                if (!r) continue;
                for (int slot = 0; slot < static_cast<int>(r->sharedMaterials.size()); ++slot) {
                    const auto& m = r->sharedMaterials[slot];
                    if (m && m->mainTexture() == texture)
                        if (auto own = OwnMaterial(*r, slot)) own->SetMainTexture(Showing(t->final));
                }
            }
        }
    }
}

// The new decal goes to index 0 and thus on top of the others, and becomes the active one.
// ForceFixAspect loads the picture at once to set the height.
std::shared_ptr<TextureDecal> TextureProjector::AddDecal(const std::string& image, bool isText, float minScale,
                                                         float maxScale, bool colored, std::int32_t groupId) {
    auto d = std::make_shared<TextureDecal>();
    d->owner = this;
    d->enabled = true;
    d->imageFile = image;
    d->isText = isText;
    d->minScale = minScale;
    d->maxScale = maxScale;
    d->colored = colored;
    d->groupId = groupId;
    d->ForceFixAspect();
    Decals.insert(Decals.begin(), d);
    Active = d;
    return d;
}

// The index is clamped: with three decals, 7 becomes 3 and places the decal at the bottom, and -1
// becomes 0, the top. A null decal is ignored, and the owner stays as the caller set it.
void TextureProjector::AddDecal(std::shared_ptr<TextureDecal> decal, std::int32_t index) {
    if (!decal) return;
    index = std::clamp<std::int32_t>(index, 0, static_cast<std::int32_t>(Decals.size()));
    Decals.insert(Decals.begin() + index, decal);
    Active = std::move(decal);
}

// The painted textures keep showing the removed decals until calculateTextures runs.
void TextureProjector::Clear() {
    Decals.clear();
    materialD.clear();
    materials.clear();
    Active.reset();
}

// Hands the painted targets and layers back to the pool, where EndEditMode destroys the layers
// instead.
void TextureProjector::Release() {
    for (const auto& t : decalableTextures) {
        rt_pool.Release(t->final);
        for (auto* slot : {t->rt, t->rt_before, t->rt_after})
            if (slot) rt_pool.Release(slot);
        t->final = t->rt = t->rt_before = t->rt_after = nullptr;
    }
    decalableTextures.clear();
}

// Drops the source textures only. The target sizes were stored by Init and stay valid, but a later
// painting has no base picture to start from, and FindTexture no longer finds these groups.
void TextureProjector::ReleaseOld() {
    for (const auto& t : decalableTextures) t->old.reset();
}

// Copies each painted target into a plain texture, shows that on the materials and returns the
// target to the pool. EnsureFinal undoes this when painting starts again.
void TextureProjector::doBake() {
    engine::RenderTexture* previous = engine::RenderTexture::active();
    for (const auto& t : decalableTextures) {
        if (!t->final) continue;
        // Read at the painted texture's own size (at factor 0.5 it is smaller than TextureWidth).
        const int w = t->final->width(), h = t->final->height();
        auto* source2d = dynamic_cast<engine::Texture2D*>(t->old.get());
        // The baked texture gets mipmaps only when the source was a Texture2D that had them.
        const bool mips = source2d && source2d->mipmapCount() > 1;
        SetTarget(t->final);
        auto baked = std::make_shared<engine::Texture2D>(w, h, engine::TextureFormat::RGBA32, mips);
        baked->ReadPixels(engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), 0, 0);
        baked->Apply();
        t->baked = baked;
        for (const auto& pm : t->meshes)
            if (pm->material) pm->material->SetMainTexture(baked);
    }
    // The previous target is restored before any painted one is released, so none of these is
    // still active when it goes back to the pool.
    SetTarget(previous);
    for (const auto& t : decalableTextures) {
        if (!t->final) continue;
        rt_pool.Release(t->final);
        t->final = nullptr;
    }
}

engine::Quaternion TextureProjector::Normalize(engine::Quaternion q) { return engine::Quaternion::Normalize(q); }

// A model named "x" is stored under "x_projector", the key GetLocalTexture reads.
void TextureProjector::Save(const std::string& text) {
    const std::string model = PlayerPrefsWrapper::GetString("car_body_model", CreateCarAction::defaultCar);
    PlayerPrefsWrapper::SetString(model + "_projector", text);
    PlayerPrefsWrapper::Save();
}

namespace {

// The catalogue entry of the car shown last in the garage.
CarInformations* CurrentCarEntry() {
    if (!CarInformations::currentCarId) return nullptr;
    for (CarInformations* car : CarInformations::all)
        if (car && car->carID == *CarInformations::currentCarId) return car;
    return nullptr;
}

// The model name of the car the garage shows: its entry's, else the one the garage left.
std::optional<std::string> CurrentCarModel() {
    if (CarInformations* car = CurrentCarEntry()) return car->GetCarName();
    return CarInformations::garageCarId;
}

bool InGarage() { return NetworkChecker::IsGarage(engine::SceneManager::GetActiveScene().name()); }

// The livery the current car races in for the model key: a non-basic selected livery, only
// when key is that car, and outside garages only when it is owned.
Livery* LiveryFor(LiveryManager& manager, const std::string& key) {
    if (!CarInformations::currentCarId) return nullptr;
    Livery* livery = manager.GetSelectedCarLivery(*CarInformations::currentCarId);
    if (!livery || livery->Basic()) return nullptr;
    // An empty optional differs from every key, so an unknown current model gives no livery.
    if (CurrentCarModel() != key) return nullptr;
    if (!InGarage() && !livery->Purchased()) return nullptr;
    return livery;
}

// The livery's text with the prop of the player's own customisation.
std::string WithOwnProp(const Livery& livery, const std::string& stored) {
    TextureProjectorSnapshot own;
    TextureProjectorSnapshot look;
    // If either text cannot be parsed, the livery's text is returned unchanged.
    if (!own.SetFromString(stored) || !look.SetFromString(livery.decalData())) return livery.decalData();
    look.PropId = own.PropId;
    return look.GetString();
}

} // namespace

// The selected livery comes first, carrying the player's own prop when something is stored. Next
// comes the stored customisation, then the basic livery, which applies only when key is the
// current car. If none fits the result is empty, and without a LiveryManager only the stored text
// counts.
std::string TextureProjector::GetLocalTexture(const std::string& key) {
    const std::string stored = PlayerPrefsWrapper::GetString(key + "_projector", "");
    LiveryManager* manager = LiveryManager::Instance.get();
    if (!manager) return stored;
    if (Livery* livery = LiveryFor(*manager, key)) return stored.empty() ? livery->decalData() : WithOwnProp(*livery, stored);
    if (!stored.empty()) return stored;
    if (!CarInformations::currentCarId || CurrentCarModel() != key) return stored;
    Livery* basic = manager->GetBasicCarLivery(*CarInformations::currentCarId);
    return basic ? basic->decalData() : stored;
}

// Asks for one fixed car id, whatever car is current, and gives empty text when there is no
// manager or no such livery.
std::string TextureProjector::GetBasic() {
    LiveryManager* manager = LiveryManager::Instance.get();
    Livery* basic = manager ? manager->GetBasicCarLivery("BruteForce") : nullptr;
    return basic ? basic->decalData() : "";
}

// Empty and unparsable text both give nullopt, so a returned snapshot has been parsed
// successfully.
std::optional<TextureProjectorSnapshot> TextureProjector::GetBasicSnap() {
    const std::string basic = GetBasic();
    if (basic.empty()) return std::nullopt;
    TextureProjectorSnapshot s;
    if (!s.SetFromString(basic)) return std::nullopt;
    return s;
}
