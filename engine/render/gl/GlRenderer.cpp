/*
 * Draws meshes, UI lists and image effects with OpenGL into textures whose pixels also live in CPU
 * memory, and keeps the two copies in step. Begin binds a target's framebuffer and uploads its
 * pixels if they changed, Clear and DrawMesh work on it, and End reads the changed rectangle back.
 * Version numbers tell which copies agree: a target whose versions match is sampled or copied
 * without an upload. Image effects leave their result on the GPU until ReadBack fetches it. Init
 * comes first, and effects, read-backs and region copies are refused between Begin and End.
 * Meshes, textures and targets are cached by instance id and dropped when idle.
 */
#include "engine/render/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlImageEffects.h"
#include "engine/render/gl/GlPrograms.h"
#include "engine/ui/UIDrawList.h"

namespace engine::gl {
namespace {

static_assert(sizeof(Color32) == 4, "pictures are uploaded as RGBA bytes");

constexpr int kFloatsPerVertex = 12;   // position 3, normal 3, uv 2, colour 4
constexpr int kEvictFrames = 120;

// Continues the hash h over a block of memory, so several arrays can be chained into one value.
std::uint64_t Mix(std::uint64_t h, const void* data, std::size_t bytes) {
    // Word-wise FNV-style hash: cheap enough to run on every draw.
    const auto* p = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        std::uint64_t w;
        // memcpy allows the word to start at an address that is not aligned for 8 bytes.
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x100000001b3ull;
        // Multiplication carries changes only towards the high bits; this brings them back down.
        h ^= h >> 29;
    }
    // The bytes left after whole words: 20 bytes make two words and four single steps.
    for (; i < bytes; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    // Mixing in the length makes even an empty array change the hash, so bytes that move from one
    // array to the next do not go unnoticed.
    return (h ^ bytes) * 0x100000001b3ull;
}

// Hashes raw memory, so T has to be plain data without padding; padding bytes could differ between
// equal values.
template <class T>
std::uint64_t MixVector(std::uint64_t h, const std::vector<T>& v) {
    return Mix(h, v.data(), v.size() * sizeof(T));
}

// Reads the whole mesh at every draw, so edits made straight to its public arrays are noticed
// without a version number. The triangles are mixed in per submesh, so a different split changes
// the hash too.
std::uint64_t HashMesh(const Mesh& mesh) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    h = MixVector(h, mesh.vertices);
    h = MixVector(h, mesh.normals);
    h = MixVector(h, mesh.uv);
    h = MixVector(h, mesh.colors);
    for (int s = 0; s < mesh.subMeshCount(); ++s) h = MixVector(h, mesh.GetTriangles(s));
    return h;
}

// One mesh on the GPU: a single vertex and index buffer for its submeshes, and the hash of the
// contents they were built from.
struct MeshEntry {
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::uint64_t hash = 0;
    std::vector<std::pair<std::size_t, GLsizei>> subMeshes;   // byte offset, index count
    int lastUsed = 0;
};

struct TextureEntry {
    GLuint id = 0;
    // The texture's version at the last upload; a different one triggers the next.
    std::uint64_t version = 0;
    int lastUsed = 0;
};

// The GPU side of a texture that is drawn into. color is an ordinary texture attached to fbo, so
// TextureFor can sample it directly; depth stays 0 until a pass asks for it.
struct TargetEntry {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    std::uint64_t syncedVersion = 0;   // the target's version when its pixels matched the GPU's
    // The GPU's picture is newer than the pixels (an image effect's result left on the GPU);
    // only while syncedVersion holds.
    bool pixelsBehind = false;
    int lastUsed = 0;
};

// No mipmaps are made, so modes other than Point get plain linear filtering.
GLenum Filter(FilterMode m) { return m == FilterMode::Point ? GL_NEAREST : GL_LINEAR; }
GLenum Wrap(TextureWrapMode m) { return m == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT; }

// Applies to the texture bound on the active unit. TextureFor calls it at each use, so a changed
// mode takes effect without an upload.
void SetSampling(const Texture& t) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(Filter(t.filterMode)));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(Filter(t.filterMode)));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(Wrap(t.wrapMode)));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(Wrap(t.wrapMode)));
}

// One texel of one colour; the caller owns the texture.
GLuint SolidTexture(Color32 c) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &c);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return id;
}

} // namespace

struct GlRenderer::Impl {
    bool ready = false;
    Program programs[static_cast<int>(ProgramKind::Count)];
    // white replaces a missing texture, since multiplying by it leaves the colour as it is; clear
    // replaces one without valid pixels.
    GLuint white = 0, clear = 0;
    GLuint quadVao = 0, quadVbo = 0;
    GLuint presentTexture = 0;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    std::vector<float> uiStaging;
    std::vector<GLuint> uiIndices;
    std::unordered_map<std::uint64_t, MeshEntry> meshes;
    std::unordered_map<std::uint64_t, TextureEntry> textures;
    std::unordered_map<std::uint64_t, TargetEntry> targets;
    // Messages already given, so a fault met on every draw is logged once.
    std::set<std::string> logged;
    Stats stats;
    GlImageEffects effects;
    bool effectsReady = false;   // effects without their passes run on the CPU

    // The target being drawn between Begin and End.
    Texture* target = nullptr;
    std::vector<float>* depth = nullptr;
    TargetEntry* entry = nullptr;
    // The drawn rectangle clipped to the target; x1 and y1 are exclusive.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Tell End what has to be brought back: colours, a depth picture that was just cleared, or one
    // that was drawn on.
    bool colourChanged = false, depthCleared = false, drew = false;
    bool wholeMatches = false;   // at Begin the GPU's picture equalled the target's pixels everywhere
    std::vector<float> vertexStaging;
    std::vector<GLuint> indexStaging;
    std::vector<Color32> pixelStaging;
    std::vector<float> depthStaging;

    void LogOnce(const std::string& message) {
        if (logged.insert(message).second) Logger::LogWarning(message);
    }
    TargetEntry& TargetFor(const Texture& t, bool withDepth);
    MeshEntry* MeshFor(const Mesh& mesh);
    GLuint TextureFor(const Texture* t);
    void Evict();
    void DeleteAll();
};

// Finds or makes the framebuffer for a texture. It allocates again when the size changes or when
// depth is wanted for the first time, and then leaves the new framebuffer bound.
TargetEntry& GlRenderer::Impl::TargetFor(const Texture& t, bool withDepth) {
    TargetEntry& e = targets[t.GetInstanceID()];
    const bool sizeChanged = e.width != t.width() || e.height != t.height();
    // A target keeps its depth picture while passes without depth draw on it.
    if (e.fbo && !sizeChanged && (e.depth != 0 || !withDepth)) return e;
    // When the size changes, an existing depth picture is remade as well, so both attachments keep
    // the same size.
    withDepth = withDepth || e.depth != 0;
    if (!e.fbo) glGenFramebuffers(1, &e.fbo);
    if (!e.color) glGenTextures(1, &e.color);
    glBindTexture(GL_TEXTURE_2D, e.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, e.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, e.color, 0);
    if (withDepth) {
        if (!e.depth) glGenTextures(1, &e.depth);
        glBindTexture(GL_TEXTURE_2D, e.depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, t.width(), t.height(), 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, e.depth, 0);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        LogOnce("GL: framebuffer for '" + t.name() + "' is incomplete");
    e.width = t.width();
    e.height = t.height();
    // The fresh colour storage holds no picture yet, so the match is given up and a Begin that
    // keeps colours uploads again.
    e.syncedVersion = 0;
    e.pixelsBehind = false;
    return e;
}

// Returns the mesh's buffers, rebuilt if its contents changed. The pointer stays valid while other
// meshes are added, because unordered_map does not move its elements; Evict may end it.
MeshEntry* GlRenderer::Impl::MeshFor(const Mesh& mesh) {
    const std::uint64_t hash = HashMesh(mesh);
    MeshEntry& e = meshes[mesh.GetInstanceID()];
    e.lastUsed = Time::frameCount();
    if (e.vao && e.hash == hash) return &e;
    if (!e.vao) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ibo);
    }
    const int n = mesh.vertexCount();
    // Zeros stand in for normals and texture coordinates the mesh lacks. Each array may be shorter
    // than the vertices, hence the size tests in the loop; a missing colour becomes white.
    vertexStaging.assign(static_cast<std::size_t>(n) * kFloatsPerVertex, 0.0f);
    for (int i = 0; i < n; ++i) {
        float* v = vertexStaging.data() + static_cast<std::size_t>(i) * kFloatsPerVertex;
        const Vector3 p = mesh.vertices[static_cast<std::size_t>(i)];
        v[0] = p.x; v[1] = p.y; v[2] = p.z;
        if (i < static_cast<int>(mesh.normals.size())) {
            const Vector3 nn = mesh.normals[static_cast<std::size_t>(i)];
            v[3] = nn.x; v[4] = nn.y; v[5] = nn.z;
        }
        if (i < static_cast<int>(mesh.uv.size())) {
            v[6] = mesh.uv[static_cast<std::size_t>(i)].x;
            v[7] = mesh.uv[static_cast<std::size_t>(i)].y;
        }
        const Color c = i < static_cast<int>(mesh.colors.size()) ? mesh.colors[static_cast<std::size_t>(i)] : Color::white();
        v[8] = c.r; v[9] = c.g; v[10] = c.b; v[11] = c.a;
    }
    // Triangles with an index past the vertices are dropped, as the CPU rasteriser skips them.
    indexStaging.clear();
    e.subMeshes.clear();
    bool bad = false;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& tris = mesh.GetTriangles(s);
        const std::size_t start = indexStaging.size();
        // An incomplete triangle at the end is left out: 7 indices give two triangles.
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
            if (std::any_of(tris.begin() + static_cast<std::ptrdiff_t>(t), tris.begin() + static_cast<std::ptrdiff_t>(t + 3),
                            [n](int i) { return i < 0 || i >= n; })) {
                bad = true;
                continue;
            }
            for (int k = 0; k < 3; ++k) indexStaging.push_back(static_cast<GLuint>(tris[t + static_cast<std::size_t>(k)]));
        }
        // glDrawElements takes an offset in bytes. If the first submesh has two triangles, the
        // second starts at 6 * 4 = 24. A submesh with nothing left still gets an entry, so the
        // numbering stays that of the mesh.
        e.subMeshes.emplace_back(start * sizeof(GLuint), static_cast<GLsizei>(indexStaging.size() - start));
    }
    if (bad) LogOnce("GL: mesh '" + mesh.name() + "' has indices past its vertices; those triangles are skipped");
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexStaging.size() * sizeof(float)), vertexStaging.data(), GL_STATIC_DRAW);
    // The element buffer binding is stored in the bound vertex array, so the array has to be bound
    // first; DrawMesh later binds just that array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexStaging.size() * sizeof(GLuint)), indexStaging.data(), GL_STATIC_DRAW);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    const int sizes[4] = {3, 3, 2, 4};
    std::size_t offset = 0;
    // The attribute numbers match the layout locations in the shaders. The offsets come to 0, 12,
    // 24 and 32 within a vertex of 48 bytes.
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        offset += static_cast<std::size_t>(sizes[a]) * sizeof(float);
    }
    e.hash = hash;
    ++stats.meshUploads;
    return &e;
}

// Gives a texture to sample for t. It binds on the active unit whatever it looks up or uploads,
// but not white or clear, so callers bind the result themselves.
GLuint GlRenderer::Impl::TextureFor(const Texture* t) {
    if (!t) return white;
    // The count has to be exact, as glTexImage2D would read past a shorter array.
    if (t->width() <= 0 || t->height() <= 0 || t->pixels().size() != static_cast<std::size_t>(t->width()) * t->height()) {
        LogOnce("GL: texture '" + t->name() + "' has no pixels; drawn as clear");
        return clear;
    }
    // A target whose pixels still match the GPU's: sample its framebuffer picture directly.
    if (auto it = targets.find(t->GetInstanceID()); it != targets.end() && it->second.syncedVersion == t->version() &&
                                                     it->second.width == t->width() && it->second.height == t->height()) {
        // No upload is needed here, and for an effect's result still waiting on the GPU this is
        // the only up-to-date picture.
        glBindTexture(GL_TEXTURE_2D, it->second.color);
        SetSampling(*t);
        return it->second.color;
    }
    TextureEntry& e = textures[t->GetInstanceID()];
    e.lastUsed = Time::frameCount();
    if (!e.id) glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    // Unchanged pixels stay as uploaded; the sampling below is set either way.
    if (e.version != t->version()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels().data());
        e.version = t->version();
        ++stats.textureUploads;
    }
    SetSampling(*t);
    return e.id;
}

// Frees what has been idle for more than kEvictFrames frames. It has to run before an entry is
// looked up for use, as erasing would leave a pointer such as m.entry dangling.
void GlRenderer::Impl::Evict() {
    const int now = Time::frameCount();
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (now - it->second.lastUsed <= kEvictFrames) { ++it; continue; }
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        it = meshes.erase(it);
    }
    for (auto it = textures.begin(); it != textures.end();) {
        if (now - it->second.lastUsed <= kEvictFrames) { ++it; continue; }
        glDeleteTextures(1, &it->second.id);
        it = textures.erase(it);
    }
    for (auto it = targets.begin(); it != targets.end();) {
        if (now - it->second.lastUsed <= kEvictFrames) { ++it; continue; }
        glDeleteFramebuffers(1, &it->second.fbo);
        glDeleteTextures(1, &it->second.color);
        if (it->second.depth) glDeleteTextures(1, &it->second.depth);
        it = targets.erase(it);
    }
}

// Releases everything Init and drawing made, with the context current. The handles are zeroed so
// that a later Init can build them again.
void GlRenderer::Impl::DeleteAll() {
    for (auto& [id, e] : meshes) {
        glDeleteVertexArrays(1, &e.vao);
        glDeleteBuffers(1, &e.vbo);
        glDeleteBuffers(1, &e.ibo);
    }
    for (auto& [id, e] : textures) glDeleteTextures(1, &e.id);
    for (auto& [id, e] : targets) {
        glDeleteFramebuffers(1, &e.fbo);
        glDeleteTextures(1, &e.color);
        if (e.depth) glDeleteTextures(1, &e.depth);
    }
    meshes.clear();
    textures.clear();
    targets.clear();
    if (white) glDeleteTextures(1, &white);
    if (clear) glDeleteTextures(1, &clear);
    if (presentTexture) glDeleteTextures(1, &presentTexture);
    if (quadVao) glDeleteVertexArrays(1, &quadVao);
    if (quadVbo) glDeleteBuffers(1, &quadVbo);
    if (uiVao) glDeleteVertexArrays(1, &uiVao);
    if (uiVbo) glDeleteBuffers(1, &uiVbo);
    if (uiIbo) glDeleteBuffers(1, &uiIbo);
    white = clear = presentTexture = quadVao = quadVbo = uiVao = uiVbo = uiIbo = 0;
    DeletePrograms(programs);
    effects.Shutdown();
    effectsReady = false;
}

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

// Releases no GL objects; Shutdown does that while the context still exists.
GlRenderer::~GlRenderer() = default;

// Repeated calls return true at once. ready is set at the very end, and the other methods that
// draw refuse to work without it.
bool GlRenderer::Init() {
    if (impl_->ready) return true;
    // epoxy reports the version as major * 10 + minor, so 33 means 3.3.
    if (epoxy_gl_version() < 33) {
        Logger::LogWarning("GL: OpenGL 3.3 is not available");
        return false;
    }
    if (!CompilePrograms(impl_->programs)) return false;
    // A failure here is not fatal: RunImageEffect returns false from then on, while meshes and UI
    // still draw.
    impl_->effectsReady = impl_->effects.Init();
    if (!impl_->effectsReady) Logger::LogWarning("GL: the image-effect passes do not build; image effects run on the CPU");
    impl_->white = SolidTexture(Color32(255, 255, 255, 255));
    impl_->clear = SolidTexture(Color32(0, 0, 0, 0));
    // A full-target quad in clip space (xy) with its texture coordinates.
    const float quad[] = {-1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  1, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0,
                          1,  1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0,  -1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
    glGenVertexArrays(1, &impl_->quadVao);
    glGenBuffers(1, &impl_->quadVbo);
    glBindVertexArray(impl_->quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, impl_->quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    // Just attributes 0 and 2 are enabled, the two that the blit vertex shader reads. The corners
    // use the mesh layout, so the texture coordinates start at float 6.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kFloatsPerVertex * sizeof(float), nullptr);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kFloatsPerVertex * sizeof(float), reinterpret_cast<const void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    // OpenGL's default is counter-clockwise, which would make DrawMesh cull the wrong side. It is
    // context state, set once here.
    glFrontFace(GL_CW);   // meshes wind their fronts clockwise on screen
    impl_->ready = true;
    return true;
}

void GlRenderer::Shutdown() {
    if (!impl_->ready) return;
    impl_->DeleteAll();
    impl_->ready = false;
}

const GlRenderer::Stats& GlRenderer::stats() const { return impl_->stats; }
void GlRenderer::ResetStats() { impl_->stats = Stats{}; }

// Starts drawing into target within px. If it refuses, m.target stays null and Clear, DrawMesh and
// End do nothing. keepColour and keepDepth say whether what the target held before still matters.
void GlRenderer::Begin(Texture& target, std::vector<float>* depth, const Rect& px, bool keepColour, bool keepDepth) {
    Impl& m = *impl_;
    m.target = nullptr;
    if (!m.ready || target.width() <= 0 || target.height() <= 0) return;
    const std::size_t count = static_cast<std::size_t>(target.width()) * target.height();
    if (target.pixels().size() != count) return;
    // A depth array of the wrong size is ignored, and the pass runs without a depth test.
    if (depth && depth->size() != count) depth = nullptr;
    m.Evict();
    m.entry = &m.TargetFor(target, depth != nullptr);
    m.entry->lastUsed = Time::frameCount();
    m.target = &target;
    m.depth = depth;
    m.colourChanged = m.depthCleared = m.drew = false;
    // For px.x = -10 and a width of 110 on a target 64 wide, this gives columns 0 to 64.
    m.x0 = std::max(0, static_cast<int>(px.x));
    m.y0 = std::max(0, static_cast<int>(px.y));
    m.x1 = std::min(target.width(), static_cast<int>(px.xMax()));
    m.y1 = std::min(target.height(), static_cast<int>(px.yMax()));
    glBindFramebuffer(GL_FRAMEBUFFER, m.entry->fbo);
    // The upload is skipped when the GPU already has this version, as after an End that left both
    // sides equal.
    if (keepColour && m.entry->syncedVersion != target.version()) {
        glBindTexture(GL_TEXTURE_2D, m.entry->color);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, target.width(), target.height(), GL_RGBA, GL_UNSIGNED_BYTE, target.pixels().data());
        m.entry->syncedVersion = target.version();
        ++m.stats.targetUploads;
    }
    // Tested after the upload, and needed in End to judge the part outside the rectangle.
    m.wholeMatches = m.entry->syncedVersion == target.version();
    if (!m.wholeMatches) m.entry->pixelsBehind = false;
    // Depth has no version number, so a kept depth picture is sent each time.
    if (keepDepth && depth) {
        glBindTexture(GL_TEXTURE_2D, m.entry->depth);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, target.width(), target.height(), GL_DEPTH_COMPONENT, GL_FLOAT, depth->data());
        ++m.stats.targetUploads;
    }
    // The viewport is not clipped to the target, because shrinking it would squeeze the picture;
    // the scissor below does the clipping.
    glViewport(static_cast<GLint>(std::lround(px.x)), static_cast<GLint>(std::lround(px.y)),
               static_cast<GLsizei>(std::lround(px.width)), static_cast<GLsizei>(std::lround(px.height)));
    glEnable(GL_SCISSOR_TEST);
    // GL rejects negative sizes, which a rectangle wholly off the target would give.
    glScissor(m.x0, m.y0, std::max(0, m.x1 - m.x0), std::max(0, m.y1 - m.y0));
}

// glClear obeys the scissor set in Begin, so only the target's drawn rectangle is cleared.
void GlRenderer::Clear(bool colour, Color background, bool depth) {
    Impl& m = *impl_;
    if (!m.target) return;
    GLbitfield bits = 0;
    if (colour) {
        // Going through bytes first makes the GPU store the same rounded values.
        const Color32 c = background;   // as the CPU clear stores it
        glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
        m.colourChanged = true;
        // Write masks apply to glClear too, so colour writes are switched on first.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depth && m.depth) {
        // The last mesh may have left depth writes off, and the clear would then do nothing.
        glDepthMask(GL_TRUE);
        // 1.0 is the far end; End writes the same value into the CPU array if nothing is drawn
        // after the clear.
        glClearDepth(1.0);
        m.depthCleared = true;
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (bits) glClear(bits);
}

// Draws one submesh: it picks a program, takes buffers from MeshFor, sets blending, culling and
// depth from the shader's description, then the uniforms and the texture. It needs a Begin that
// succeeded.
void GlRenderer::DrawMesh(const Matrix4x4& mvp, const Matrix4x4& model, int layer, const Mesh& mesh, int subMesh,
                          const Material& material, int pass) {
    Impl& m = *impl_;
    if (!m.target || mesh.vertexCount() == 0) return;
    const Shader* shader = material.shader().get();
    ShaderDesc fallback;
    const ShaderDesc& desc = shader ? shader->desc() : fallback;
    ProgramKind kind = ProgramKind::Unlit;
    // An unknown name leaves kind at Unlit. The warning is kept to shaders that describe passes.
    if (shader && !TwinOf(shader->name(), kind) && !desc.passes.empty())
        m.LogOnce("GL: shader '" + shader->name() + "' has no GLSL twin; drawn unlit");
    // The blit vertex shader ignores uMvp, so it could not place a mesh.
    if (kind == ProgramKind::Blit) kind = ProgramKind::Unlit;
    // The lit program lights what the shader's description says is lit.
    if (kind == ProgramKind::Diffuse && !desc.lit) kind = ProgramKind::Unlit;
    // Also covers names without a twin: an unknown shader described as lit gets the Diffuse
    // program.
    if (desc.lit) kind = ProgramKind::Diffuse;
    MeshEntry* e = m.MeshFor(mesh);
    if (subMesh < 0 || subMesh >= static_cast<int>(e->subMeshes.size())) return;
    const auto [offset, count] = e->subMeshes[static_cast<std::size_t>(subMesh)];
    // An empty submesh, or one whose triangles were all dropped, has nothing to draw.
    if (count == 0) return;

    switch (desc.blend) {
        case BlendMode::Opaque: glDisable(GL_BLEND); break;
        case BlendMode::AlphaBlend:
            glEnable(GL_BLEND);
            // Alpha is blended with the same factors as colour: 0.5 over 1 leaves 0.25 + 0.5 =
            // 0.75. The Over case below leaves 0.5 + 0.5 = 1.
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // The source alpha scales the colour being added, and the target's own alpha stays as
            // it was.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
        case BlendMode::Multiply:
            glEnable(GL_BLEND);
            glBlendFunc(GL_DST_COLOR, GL_ZERO);
            break;
        case BlendMode::Over:
            // Fixed-function blending cannot reweight the colour by the result's alpha; this is
            // exact over opaque targets and close over translucent ones.
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
    }
    if (desc.cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(desc.cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
    if (m.depth) {
        glEnable(GL_DEPTH_TEST);
        // Equal depth passes, so a surface can be drawn again over itself.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(desc.depthWrite ? GL_TRUE : GL_FALSE);
    } else {
        // With the test off GL writes no depth either.
        glDisable(GL_DEPTH_TEST);
    }
    const Program& p = m.programs[static_cast<int>(kind)];
    glUseProgram(p.id);
    // Passed without transposing, so the 16 floats from m00 on have to be stored column after
    // column. The other matrices below follow the same rule.
    glUniformMatrix4fv(p.mvp, 1, GL_FALSE, &mvp.m00);
    const Color c = material.color();
    glUniform4f(p.color, c.r, c.g, c.b, c.a);
    if (kind == ProgramKind::Progressive) glUniform1f(p.pixelIndex, material.GetFloat("_PixelIndex"));
    if (kind == ProgramKind::Diffuse) {
        const LightSet lights = GatherLights(layer);
        const Matrix4x4 normals = NormalMatrix(model);
        glUniformMatrix4fv(p.model, 1, GL_FALSE, &model.m00);
        glUniformMatrix4fv(p.normalMatrix, 1, GL_FALSE, &normals.m00);
        // The shader reads only this many of the slots sent below; with 0 it leaves the vertex
        // colour unlit.
        glUniform1i(p.lightCount, lights.count);
        glUniform4fv(p.lightPosition, LightSet::kMaxLights, &lights.position[0].x);
        glUniform4fv(p.lightColor, LightSet::kMaxLights, &lights.color[0].r);
        glUniform1fv(p.lightRange, LightSet::kMaxLights, lights.range);
        glUniform1f(p.ambient, LightSet::kAmbient);
    }
    glActiveTexture(GL_TEXTURE0);
    // MeshFor ran earlier and does not touch texture bindings, but this call does, hence unit 0 is
    // made active before it.
    const GLuint tex = m.TextureFor(material.mainTexture().get());
    glBindTexture(GL_TEXTURE_2D, tex);
    glUniform1i(p.tex, 0);
    glBindVertexArray(e->vao);
    // With an element buffer bound, the last argument is a byte offset into it, not an address.
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(offset));
    ++m.stats.draws;
    // End reads colours back, and depth too if the pass has it, even if no pixel passed the tests.
    m.drew = m.colourChanged = true;
    (void)pass;
}

// Ends the pass begun by Begin: copies the changed colours and depth to the CPU, records whether
// both sides agree and unbinds the target.
void GlRenderer::End() {
    Impl& m = *impl_;
    if (!m.target) return;
    glBindVertexArray(0);
    const int w = m.x1 - m.x0, h = m.y1 - m.y0;
    const int tw = m.target->width();
    // Only what changed comes back: a camera that drew nothing over kept colours reads none.
    if (w > 0 && h > 0 && m.colourChanged) {
        // GL returns tight rows of w pixels, which are then placed in rows of tw. On a target 100
        // wide with the rectangle at (10, 5), the first row goes to index 5 * 100 + 10 = 510.
        m.pixelStaging.resize(static_cast<std::size_t>(w) * h);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(m.x0, m.y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, m.pixelStaging.data());
        auto& px = m.target->mutablePixels();
        for (int y = 0; y < h; ++y)
            std::copy_n(m.pixelStaging.begin() + static_cast<std::ptrdiff_t>(y) * w, w,
                        px.begin() + static_cast<std::ptrdiff_t>(m.y0 + y) * tw + m.x0);
    }
    // After a clear with no draws the result is known, so the array is filled without a slow read
    // from the GPU.
    if (w > 0 && h > 0 && m.depth && !m.drew && m.depthCleared) {
        for (int y = 0; y < h; ++y)
            std::fill_n(m.depth->begin() + static_cast<std::ptrdiff_t>(m.y0 + y) * tw + m.x0, w, 1.0f);
    } else if (w > 0 && h > 0 && m.depth && m.drew) {
        m.depthStaging.resize(static_cast<std::size_t>(w) * h);
        glReadPixels(m.x0, m.y0, w, h, GL_DEPTH_COMPONENT, GL_FLOAT, m.depthStaging.data());
        for (int y = 0; y < h; ++y)
            std::copy_n(m.depthStaging.begin() + static_cast<std::ptrdiff_t>(y) * w, w,
                        m.depth->begin() + static_cast<std::ptrdiff_t>(m.y0 + y) * tw + m.x0);
    }
    if (m.colourChanged) {
        // The GPU's picture equals the pixels everywhere only if it did outside the rectangle.
        const bool all = m.x0 == 0 && m.y0 == 0 && m.x1 == tw && m.y1 == m.target->height();
        // Comes before the version is stored, so that the stored one already includes this change.
        m.target->Touch();
        // After a partial draw over a picture that did not match, the outside may still differ, so
        // 0 is stored to give up the match.
        m.entry->syncedVersion = (m.wholeMatches || all) ? m.target->version() : 0;
    }
    // Left on, the scissor would also cut later clears and blits.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m.target = nullptr;
    m.depth = nullptr;
    m.entry = nullptr;
}

// Runs an effect on the GPU, or returns false without having touched the destination's version, so
// that the caller can use another way. Both textures need the same size and pixel arrays that fit
// it. They must also be different, since a pass cannot sample the picture it draws into.
bool GlRenderer::RunImageEffect(ImageEffect& effect, RenderTexture& source, RenderTexture& destination) {
    Impl& m = *impl_;
    const int w = source.width(), h = source.height();
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    if (!m.ready || !m.effectsReady || m.target || !GlImageEffects::Has(effect) || &source == &destination || w <= 0 ||
        h <= 0 || destination.width() != w || destination.height() != h || source.pixels().size() != count ||
        destination.pixels().size() != count)
        return false;
    m.Evict();
    // Also tells the effects the current frame, which their entries are stamped with during Run.
    m.effects.Evict(Time::frameCount());
    // The source is sampled from its framebuffer when that still holds its pixels.
    glActiveTexture(GL_TEXTURE0);
    // Just the texture name is kept, so adding the destination to the map next does not disturb
    // it.
    const GLuint from = m.TextureFor(&source);
    TargetEntry& out = m.TargetFor(destination, false);
    out.lastUsed = Time::frameCount();
    const int passes = m.effects.Run(effect, from, out.fbo, w, h);
    if (passes == 0) return false;
    m.stats.effectPasses += passes;
    // The result stays on the GPU until someone asks for its pixels (ReadBack).
    destination.Touch();
    // The pixel array is now out of date although the versions agree; pixelsBehind records that.
    out.syncedVersion = destination.version();
    out.pixelsBehind = true;
    return true;
}

// Fetches a picture an effect left on the GPU. It does nothing if the pixels are up to date, or if
// the texture changed since and its own pixels count instead.
void GlRenderer::ReadBack(Texture& target) {
    Impl& m = *impl_;
    auto it = m.targets.find(target.GetInstanceID());
    if (!m.ready || m.target || it == m.targets.end()) return;
    TargetEntry& e = it->second;
    const std::size_t count = static_cast<std::size_t>(e.width) * static_cast<std::size_t>(e.height);
    if (!e.pixelsBehind || e.syncedVersion != target.version() || e.width != target.width() ||
        e.height != target.height() || target.pixels().size() != count)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, e.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, e.width, e.height, GL_RGBA, GL_UNSIGNED_BYTE, target.mutablePixels().data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Read after mutablePixels, so a version change made by that call is covered and the next use
    // needs no upload.
    e.syncedVersion = target.version();
    e.pixelsBehind = false;
    ++m.stats.readBacks;
}

// Copies a rectangle on the GPU and reads it back, leaving both sides of the destination equal.
// False means nothing was copied and the caller has to do it another way.
bool GlRenderer::CopyRegion(const Texture& source, const Rect& region, Texture& destination, int destX, int destY) {
    Impl& m = *impl_;
    if (!m.ready || m.target || &source == &destination) return false;
    // From a picture the GPU holds as it is, into one it holds as it is or that the copy
    // covers whole; otherwise the CPU copy is cheaper than sending pictures up.
    auto current = [&m](const Texture& t) -> TargetEntry* {
        auto it = m.targets.find(t.GetInstanceID());
        if (it == m.targets.end() || it->second.syncedVersion != t.version() || it->second.width != t.width() ||
            it->second.height != t.height() ||
            t.pixels().size() != static_cast<std::size_t>(t.width()) * static_cast<std::size_t>(t.height()))
            return nullptr;
        // Stamped so that the next Evict does not take a target that is still in use.
        it->second.lastUsed = Time::frameCount();
        return &it->second;
    };
    TargetEntry* from = current(source);
    if (!from) return false;
    // Clipped to both pictures as Graphics::CopyRegion clips.
    const int sx = static_cast<int>(region.x), sy = static_cast<int>(region.y);
    const int w = static_cast<int>(region.width), h = static_cast<int>(region.height);
    // x0 and x1 count from the region's left edge. For a region at x = -5, 20 wide, from a source
    // 100 wide to column 0 of a destination 12 wide, x0 = 5 and x1 = 12: source columns 0 to 6
    // land in columns 5 to 11.
    const int x0 = std::max({0, -sx, -destX}), x1 = std::min({w, source.width() - sx, destination.width() - destX});
    const int y0 = std::max({0, -sy, -destY}), y1 = std::min({h, source.height() - sy, destination.height() - destY});
    if (x0 >= x1 || y0 >= y1) return false;
    TargetEntry* to = current(destination);
    // If the copy covers the whole destination, none of its old pixels survive and the GPU need
    // not hold them.
    const bool whole = destX + x0 == 0 && destY + y0 == 0 && destX + x1 == destination.width() &&
                       destY + y1 == destination.height();
    if (!to && whole && destination.pixels().size() == static_cast<std::size_t>(destination.width()) * destination.height()) {
        // This may add to the map, yet from stays valid because unordered_map keeps its elements
        // in place.
        to = &m.TargetFor(destination, false);
        to->lastUsed = Time::frameCount();
    }
    if (!to) return false;
    // Blits obey the scissor.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from->fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to->fbo);
    // Both rectangles have the same size, so pixels are copied one to one without scaling.
    glBlitFramebuffer(sx + x0, sy + y0, sx + x1, sy + y1, destX + x0, destY + y0, destX + x1, destY + y1,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The destination's pixels follow; the rest of them already matched.
    const int cw = x1 - x0, ch = y1 - y0, tw = destination.width();
    m.pixelStaging.resize(static_cast<std::size_t>(cw) * static_cast<std::size_t>(ch));
    glBindFramebuffer(GL_FRAMEBUFFER, to->fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(destX + x0, destY + y0, cw, ch, GL_RGBA, GL_UNSIGNED_BYTE, m.pixelStaging.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Rows go from the tight staging copy to their place in the wider destination.
    auto& px = destination.mutablePixels();
    for (int y = 0; y < ch; ++y)
        std::copy_n(m.pixelStaging.begin() + static_cast<std::ptrdiff_t>(y) * cw, cw,
                    px.begin() + static_cast<std::ptrdiff_t>(destY + y0 + y) * tw + destX + x0);
    to->syncedVersion = destination.version();
    ++m.stats.readBacks;
    return true;
}

namespace {

// Pixels whose centres are inside [minX, maxX) x [minY, maxY), as the CPU UI renderer counts.
void Covered(const Rect& r, int& x0, int& y0, int& x1, int& y1) {
    // A pixel's centre lies at its index plus 0.5. An edge at 10.5 gives 10, so pixel 10 is inside
    // as a left edge and outside as a right edge; neighbouring rectangles therefore share no
    // pixel.
    x0 = static_cast<int>(std::ceil(r.x - 0.5f));
    y0 = static_cast<int>(std::ceil(r.y - 0.5f));
    x1 = static_cast<int>(std::ceil(r.xMax() - 0.5f));
    y1 = static_cast<int>(std::ceil(r.yMax() - 0.5f));
}

// Blending stays enabled for Opaque too, with factors that replace the target. Additive and
// Multiply leave the target's alpha alone.
void UiBlend(BlendMode mode) {
    glEnable(GL_BLEND);
    switch (mode) {
        case BlendMode::Opaque: glBlendFuncSeparate(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO); break;
        case BlendMode::AlphaBlend: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
        case BlendMode::Additive: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE); break;
        case BlendMode::Multiply: glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE); break;
        case BlendMode::Over:   // UI targets are opaque: the same as AlphaBlend
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
    }
}

} // namespace

// Draws a UI list over what target already shows, as one Begin and End pass without depth.
// Vertices are uploaded once, then each batch draws its share with its own scissor, blending and
// texture.
bool GlRenderer::DrawUiList(const UIDrawList& list, Texture& target, const Rect& viewport) {
    Impl& m = *impl_;
    if (!m.ready) return false;
    const Rect full(0, 0, static_cast<float>(target.width()), static_cast<float>(target.height()));
    // A viewport without area means the whole target.
    const Rect area = viewport.width > 0.0f && viewport.height > 0.0f ? viewport : full;
    Begin(target, nullptr, area, true, false);
    if (!m.target) return false;
    int vx0, vy0, vx1, vy1;
    Covered(area, vx0, vy0, vx1, vy1);
    vx0 = std::max(vx0, 0);
    vy0 = std::max(vy0, 0);
    vx1 = std::min(vx1, target.width());
    vy1 = std::min(vy1, target.height());

    // Quads TR, BR, BL, TL as two triangles; vertices in the mesh layout (colour as floats).
    m.uiStaging.assign(list.vertices.size() * kFloatsPerVertex, 0.0f);
    for (std::size_t i = 0; i < list.vertices.size(); ++i) {
        const UIVertex& v = list.vertices[i];
        float* o = m.uiStaging.data() + i * kFloatsPerVertex;
        o[0] = v.position.x; o[1] = v.position.y; o[2] = v.position.z;
        o[6] = v.uv.x; o[7] = v.uv.y;
        o[8] = v.color.r / 255.0f; o[9] = v.color.g / 255.0f; o[10] = v.color.b / 255.0f; o[11] = v.color.a / 255.0f;
    }
    m.uiIndices.clear();
    // Quad 1 yields 4, 5, 6, 6, 7, 4. Vertices at the end that do not fill a quad get no indices.
    for (GLuint q = 0; q + 3 < list.vertices.size(); q += 4)
        for (GLuint k : {0u, 1u, 2u, 2u, 3u, 0u}) m.uiIndices.push_back(q + k);
    // The attribute setup is needed once: it refers to the buffers by name, so refilling them
    // below keeps it valid.
    if (!m.uiVao) {
        glGenVertexArrays(1, &m.uiVao);
        glGenBuffers(1, &m.uiVbo);
        glGenBuffers(1, &m.uiIbo);
        glBindVertexArray(m.uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, m.uiVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.uiIbo);
        const GLsizei stride = kFloatsPerVertex * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(8 * sizeof(float)));
    }
    // Has to precede the index upload, which would otherwise go into the element buffer of
    // whichever vertex array was bound.
    glBindVertexArray(m.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.uiStaging.size() * sizeof(float)), m.uiStaging.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.uiIndices.size() * sizeof(GLuint)), m.uiIndices.data(), GL_STREAM_DRAW);

    // Replaces the viewport Begin set from area, because positions are relative to the whole
    // target; the scissor alone limits drawing to area.
    glViewport(0, 0, target.width(), target.height());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    const Program& p = m.programs[static_cast<int>(ProgramKind::Ui)];
    glUseProgram(p.id);
    glUniform2f(p.targetSize, static_cast<float>(target.width()), static_cast<float>(target.height()));
    glUniform1i(p.tex, 0);
    glActiveTexture(GL_TEXTURE0);
    for (const UIDrawBatch& batch : list.batches) {
        int x0 = vx0, y0 = vy0, x1 = vx1, y1 = vy1;
        if (batch.clipped) {
            int cx0, cy0, cx1, cy1;
            Covered(batch.clipRect, cx0, cy0, cx1, cy1);
            x0 = std::max(x0, cx0); y0 = std::max(y0, cy0); x1 = std::min(x1, cx1); y1 = std::min(y1, cy1);
        }
        // Four vertices make six indices: a batch of 8 vertices from vertex 8 covers indices 12 to
        // 24. The integer division comes first, which cuts to whole quads.
        const int first = std::max(0, batch.firstVertex) / 4 * 6;
        const int end = std::min<int>(batch.firstVertex + batch.vertexCount, static_cast<int>(list.vertices.size())) / 4 * 6;
        // Batches clipped away or without a whole quad are skipped, and do not set colourChanged.
        if (x0 >= x1 || y0 >= y1 || end <= first) continue;
        glScissor(x0, y0, x1 - x0, y1 - y0);
        UiBlend(batch.blend);
        const bool soft = batch.clipped && (batch.clipSoftness.x > 0.0f || batch.clipSoftness.y > 0.0f);
        glUniform4f(p.clipRect, batch.clipRect.x, batch.clipRect.y, batch.clipRect.xMax(), batch.clipRect.yMax());
        // Zero softness turns the fade off in the shader, leaving the scissor's hard edge.
        glUniform2f(p.clipSoftness, soft ? batch.clipSoftness.x : 0.0f, soft ? batch.clipSoftness.y : 0.0f);
        glUniform1i(p.opaque, batch.blend == BlendMode::Opaque ? 1 : 0);
        const Texture* tex = batch.texture;
        // Without a texture the quad shows its plain vertex colours.
        glBindTexture(GL_TEXTURE_2D, tex && tex->width() > 0 && tex->height() > 0 ? m.TextureFor(tex) : m.white);
        glDrawElements(GL_TRIANGLES, end - first, GL_UNSIGNED_INT, reinterpret_cast<const void*>(static_cast<std::size_t>(first) * sizeof(GLuint)));
        ++m.stats.draws;
        // If no batch gets this far, End reads nothing back and the target's version stays the
        // same.
        m.colourChanged = true;
    }
    End();
    return true;
}

// Shows a picture on the window's framebuffer, stretched to width x height. It uploads the CPU
// pixels at each call, so a result still waiting on the GPU needs ReadBack first.
void GlRenderer::DrawToDefaultFramebuffer(const Texture& picture, int width, int height) {
    Impl& m = *impl_;
    if (!m.ready || picture.width() <= 0 || picture.height() <= 0) return;
    if (!m.presentTexture) glGenTextures(1, &m.presentTexture);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    // Turns off states that earlier passes may have left on and that would cut or blend the
    // picture.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m.presentTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width(), picture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // With the default repeat, linear filtering would mix the opposite edge into the border
    // pixels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const Program& p = m.programs[static_cast<int>(ProgramKind::Blit)];
    glUseProgram(p.id);
    glUniform1i(p.tex, 0);
    glBindVertexArray(m.quadVao);
    // The four corners are stored in order around the quad, as a fan needs.
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glBindVertexArray(0);
}

} // namespace engine::gl
