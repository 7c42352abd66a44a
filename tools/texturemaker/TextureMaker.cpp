/*
 * Does one of two jobs chosen by the first argument: packs pictures into an atlas PNG with a JSON
 * list of their places, or captures a scene around a point into six PNG faces. Run picks the job
 * and turns a thrown Failure into a message and exit status 2, so the helpers throw instead of
 * returning errors. Atlas decodes the files, flips them into textures, packs them and flips the
 * result back. Cubemap steps a headless engine by hand and triggers CubemapMaker through a
 * simulated F12 press. The engine is shut down on return and on a throw in both jobs.
 */
#include "tools/texturemaker/TextureMaker.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>

#include "content/Content.h"
#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ImageCodec.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "menus/CubemapMaker.h"
#include "menus/atlasmaker.h"

namespace texturemaker {
namespace {

namespace fs = std::filesystem;

// An error meant for the user: Run catches this type alone and prints its text after
// "texturemaker: ", so other exceptions pass through it.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

int ParseInt(const std::string& text, const std::string& what) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "12x" leaves *end set and is refused.
    // Numbers too large for a long saturate and then fail the range check, which also makes the
    // cast to int lossless.
    if (text.empty() || *end || v < -1000000 || v > 1000000) throw Failure(what + " takes a whole number, not \"" + text + "\"");
    return static_cast<int>(v);
}

float ParseFloat(const std::string& text, const std::string& what) {
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // strtof itself accepts "inf" and "nan" and returns infinity on overflow; the isfinite test
    // turns all of these away.
    if (text.empty() || *end || !std::isfinite(v)) throw Failure(what + " takes numbers, not \"" + text + "\"");
    return v;
}

engine::Vector3 ParsePoint(const std::string& text) {
    // For "1,2,3" a is 1 and b is 3, giving the parts "1", "2" and "3". Without a first comma the
    // second search starts at npos and finds nothing. A fourth number, as in "1,2,3,4", leaves
    // "3,4" as the last part, which ParseFloat refuses.
    const auto a = text.find(','), b = text.find(',', a == std::string::npos ? a : a + 1);
    if (a == std::string::npos || b == std::string::npos) throw Failure("--at takes X,Y,Z");
    return {ParseFloat(text.substr(0, a), "--at"), ParseFloat(text.substr(a + 1, b - a - 1), "--at"), ParseFloat(text.substr(b + 1), "--at")};
}

void WriteFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    if (!engine::AtomicFile::Write(path, bytes)) throw Failure("cannot write " + path);
}

// Rows from the top (a PNG) into a texture's rows from the bottom, and back.
std::shared_ptr<engine::Texture2D> ToTexture(const engine::Picture& p) {
    auto t = std::make_shared<engine::Texture2D>(p.width, p.height);
    // The size is widened to size_t before the multiplication so that large pictures do not
    // overflow an int.
    std::vector<engine::Color32> pixels(static_cast<std::size_t>(p.width) * p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const std::uint8_t* s = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
            // In a picture 4 rows high, row 0 goes to texture row 3 and row 3 to row 0.
            pixels[static_cast<std::size_t>(p.height - 1 - y) * p.width + x] = engine::Color32(s[0], s[1], s[2], s[3]);
        }
    t->SetPixels32(pixels);
    return t;
}

engine::Picture ToPicture(const engine::Texture2D& t) {
    engine::Picture p{t.width(), t.height(), std::vector<std::uint8_t>(static_cast<std::size_t>(t.width()) * t.height() * 4)};
    const auto& pixels = t.pixels();
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            // The same mirroring as in ToTexture, so a picture taken through both comes back with
            // its rows in their first order.
            const engine::Color32 c = pixels[static_cast<std::size_t>(t.height() - 1 - y) * t.width() + x];
            std::uint8_t* d = &p.rgba[(static_cast<std::size_t>(y) * t.width() + x) * 4];
            d[0] = c.r, d[1] = c.g, d[2] = c.b, d[3] = c.a;
        }
    return p;
}

// Checks all options before reading a picture, and writes nothing until every input has been
// decoded and packed.
int Atlas(const std::vector<std::string>& args, std::ostream& out) {
    std::string output;
    int padding = atlasmaker::kPadding, maxSize = atlasmaker::kMaxSize;
    std::vector<std::string> inputs;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Moves i on to the value, so the loop's own ++i then continues with the next option. The
        // bound is tested first, while args[i] still names the option for the message.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw Failure(args[i] + " needs a value");
            return args[++i];
        };
        if (args[i] == "--out") output = value();
        else if (args[i] == "--padding") padding = ParseInt(value(), "--padding");
        else if (args[i] == "--max") maxSize = ParseInt(value(), "--max");
        else if (args[i].rfind("--", 0) == 0) throw Failure("unknown option " + args[i]);
        else inputs.push_back(args[i]);
    }
    if (output.empty()) throw Failure("atlas needs --out FILE.png");
    if (inputs.empty()) throw Failure("atlas needs at least one picture");
    if (padding < 0) throw Failure("--padding must not be negative");
    if (maxSize <= 0) throw Failure("--max must be above 0");
    std::vector<std::shared_ptr<engine::Texture2D>> textures;
    for (const std::string& input : inputs) {
        std::string bytes;
        if (!engine::AtomicFile::ReadAll(input, bytes)) throw Failure("cannot read " + input);
        const auto picture = engine::ImageCodec::Decode(std::string_view(bytes), engine::ImageCodec::kDefaultMaxPixels);
        if (!picture) throw Failure(input + " is not a picture this tool reads");
        textures.push_back(ToTexture(*picture));
    }
    // The start size is only provisional: the sizes used below are read from the atlas after
    // packing.
    engine::Texture2D atlas(atlasmaker::kStartSize, atlasmaker::kStartSize);
    const auto rects = atlas.PackTextures(textures, padding, maxSize);
    std::vector<AtlasRect> placed;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        AtlasRect r;
        // rects[i] belongs to inputs[i], since the textures were added in the order of the inputs.
        // The folder part of the path is dropped.
        r.name = fs::path(inputs[i]).filename().string();
        // The packed rectangles are fractions of the atlas, so they are scaled to pixels; rounding
        // rather than truncating keeps a result such as 127.9999 from becoming 127.
        r.x = static_cast<int>(std::lround(rects[i].x * atlas.width()));
        r.width = static_cast<int>(std::lround(rects[i].width * atlas.width()));
        r.height = static_cast<int>(std::lround(rects[i].height * atlas.height()));
        // Turns a bottom edge counted from below into a top edge counted from above, to match the
        // PNG. In an atlas 1024 high, y 0.25 and height 0.125 give 1024 - 256 - 128 = 640.
        r.y = atlas.height() - static_cast<int>(std::lround(rects[i].y * atlas.height())) - r.height;
        placed.push_back(r);
    }
    WriteFile(output, engine::ImageCodec::EncodePNG(ToPicture(atlas)));
    const std::string json = AtlasJson(atlas.width(), atlas.height(), placed);
    const std::string jsonPath = JsonPathFor(output);
    if (!engine::AtomicFile::Write(jsonPath, json)) throw Failure("cannot write " + jsonPath);
    out << "atlas " << atlas.width() << " x " << atlas.height() << ", " << placed.size() << " pictures\n";
    return 0;
}

// Runs the engine headless on the CPU rasteriser as the editor, in a scratch data folder.
class HeadlessEngine {
public:
    // The process id in the folder name keeps runs going on at the same time apart. The content is
    // registered here, so scenes can be looked up only once this object exists.
    HeadlessEngine() : scratch_(fs::temp_directory_path() / ("texturemaker-" + std::to_string(::getpid()))) {
        fs::create_directories(scratch_);
        clock_ = std::make_shared<engine::ManualClock>();
        engine::Engine::Init(clock_);
        engine::Application::SetPersistentDataPath(scratch_.string());
        engine::Application::SetPlatform(engine::RuntimePlatform::LinuxEditor);
        content::RegisterAll();
    }
    ~HeadlessEngine() {
        // The engine goes down before its data folder is removed; a failed removal is ignored, as
        // a destructor must not throw.
        engine::Engine::Shutdown();
        std::error_code ec;
        fs::remove_all(scratch_, ec);
    }
    // Time moves only through this call, 1/30 s per step, so a run does not depend on how fast the
    // machine renders.
    void Step() {
        clock_->Advance(1.0 / 30.0);
        engine::Engine::Step();
    }

private:
    fs::path scratch_;
    std::shared_ptr<engine::ManualClock> clock_;
};

// Options and output folder are checked before the engine starts, so a plain usage mistake costs
// no scene load.
int Cubemap(const std::vector<std::string>& args, std::ostream& out) {
    std::string scene, dir;
    engine::Vector3 at;
    int size = 256;
    bool sized = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Works as in Atlas: it advances i past the value it returns.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw Failure(args[i] + " needs a value");
            return args[++i];
        };
        if (args[i] == "--scene") scene = value();
        else if (args[i] == "--at") at = ParsePoint(value());
        else if (args[i] == "--size") size = ParseInt(value(), "--size"), sized = true;
        else if (args[i] == "--out") dir = value();
        else throw Failure("unknown option " + args[i]);
    }
    if (scene.empty() || dir.empty()) throw Failure("cubemap needs --scene NAME and --out DIR");
    if (sized && size <= 0) throw Failure("--size must be above 0");
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The result of create_directories is not consulted; what counts is whether a folder is there
    // now, be it new or old.
    if (!fs::is_directory(dir)) throw Failure("cannot write into " + dir);

    // A local object, so each throw below still shuts the engine down and removes the scratch
    // folder.
    HeadlessEngine engineRun;
    if (!engine::SceneRegistry::Has(scene)) throw Failure("no scene " + scene);
    engine::SceneManager::LoadScene(scene);
    // Gives the scene a third of a second of simulated time before the capture is set up.
    for (int i = 0; i < 10; ++i) engineRun.Step();
    engine::GameObject* holder = engine::GameObject::Create("TextureMakerCubemap");
    holder->transform()->SetPosition(at);
    auto* maker = holder->AddComponent<CubemapMaker>();
    // Set before the next engine step, so the component's updates see the requested size.
    maker->size = size;
    // The scene's own views (the race camera, the interface) would draw over the capture.
    for (engine::Camera* camera : engine::Camera::allCameras()) camera->SetEnabled(false);
    engineRun.Step();
    // The key is down for exactly one step and released before the waiting loop.
    engine::Input::SetKey(engine::KeyCode::F12, true);
    engineRun.Step();
    engine::Input::SetKey(engine::KeyCode::F12, false);
    // Waits at most 60 steps, 2 s of simulated time, and leaves as soon as the capture ends.
    for (int i = 0; i < 60 && maker->capturing(); ++i) engineRun.Step();
    // Still capturing means the steps ran out; no cubemap means there is no result to read even
    // though nothing is running.
    if (maker->capturing() || !maker->cubemap) throw Failure("the capture did not finish (the view must be wider than tall)");
    const engine::Cubemap& cube = *maker->cubemap;
    const std::pair<engine::CubemapFace, const char*> faces[] = {
        {engine::CubemapFace::PositiveX, "px.png"}, {engine::CubemapFace::NegativeX, "nx.png"},
        {engine::CubemapFace::PositiveY, "py.png"}, {engine::CubemapFace::NegativeY, "ny.png"},
        {engine::CubemapFace::PositiveZ, "pz.png"}, {engine::CubemapFace::NegativeZ, "nz.png"}};
    // The face size comes from the finished cubemap, not from the option, so the pictures fit what
    // was captured.
    const int n = cube.width();
    for (const auto& [face, name] : faces) {
        // Face rows run from the top as seen, as a PNG's do.
        engine::Picture p{n, n, std::vector<std::uint8_t>(static_cast<std::size_t>(n) * n * 4)};
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const engine::Color32 c(cube.GetPixel(face, x, y));
                std::uint8_t* d = &p.rgba[(static_cast<std::size_t>(y) * n + x) * 4];
                // Alpha is written as 255 whatever the capture holds, so the faces are opaque.
                d[0] = c.r, d[1] = c.g, d[2] = c.b, d[3] = 255;
            }
        WriteFile((fs::path(dir) / name).string(), engine::ImageCodec::EncodePNG(p));
    }
    out << "cubemap " << n << " x " << n << " of " << scene << " into " << dir << "\n";
    return 0;
}

} // namespace

const char* Usage() {
    return "usage: texturemaker cubemap --scene NAME --at X,Y,Z --size N --out DIR\n"
           "       texturemaker atlas --out FILE.png [--padding P] [--max M] IN.png...\n";
}

// "out/a.png" gives "out/a.json", while another ending is kept and extended: "a.tga" gives
// "a.tga.json". The JSON path therefore never equals the PNG path.
std::string JsonPathFor(const std::string& pngPath) {
    fs::path p(pngPath);
    if (p.extension() == ".png" || p.extension() == ".PNG") p.replace_extension(".json");
    else p += ".json";
    return p.string();
}

std::string AtlasJson(int width, int height, const std::vector<AtlasRect>& rects) {
    // The ordered variant keeps the keys in the order they are added, which makes the output
    // stable and easy to compare.
    nlohmann::ordered_json doc;
    doc["width"] = width;
    doc["height"] = height;
    // Created as an array explicitly, so that an empty list is written as [] and not as null.
    doc["rects"] = nlohmann::ordered_json::array();
    for (const AtlasRect& r : rects)
        doc["rects"].push_back({{"name", r.name}, {"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}});
    return doc.dump(2) + "\n";
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        (args.empty() ? err : out) << Usage();
        return args.empty() ? 2 : 0;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    try {
        if (args[0] == "atlas") {
            engine::Engine::Init();
            int code = 2;
            // Atlas has no object that closes the engine, so it is shut down here on both ways
            // out. By then the textures are gone, as they are locals of Atlas.
            try {
                code = Atlas(rest, out);
            } catch (...) {
                engine::Engine::Shutdown();
                throw;
            }
            engine::Engine::Shutdown();
            return code;
        }
        // Needs no such guard, because HeadlessEngine shuts the engine down in its destructor.
        if (args[0] == "cubemap") return Cubemap(rest, out);
        throw Failure("unknown job " + args[0] + " (cubemap or atlas)");
    } catch (const Failure& e) {
        err << "texturemaker: " << e.what() << "\n";
        return 2;
    }
}

} // namespace texturemaker
