// The texture maker run as a program: a scene's six cube faces, an atlas with its JSON, and
// the one-line errors of bad input.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/AtomicFile.h"
#include "engine/ImageCodec.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "tools/texturemaker/TextureMaker.h"

namespace {

namespace fs = std::filesystem;

// Runs the built tool as a child process and looks at its exit status, its output and the files it
// leaves. Each test gets its own fixture and so its own folder.
class TextureMakerTest : public ::testing::Test {
protected:
    struct Result {
        int status = -1;
        std::vector<std::string> lines;
    };
    // Takes the arguments by value, because the program's path is put in front of them. Error
    // output is captured too, so the tool's complaints end up among the lines. A failed start is
    // recorded as a test failure, but the function still returns a result.
    Result Run(std::vector<std::string> args) {
        ChildProcess child;
        child.withStderr = true;
        args.insert(args.begin(), ChildProcess::BuiltTool("texturemaker"));
        EXPECT_TRUE(child.Start(args));
        Result r;
        r.status = child.Wait(120.0);
        r.lines = child.Lines();
        return r;
    }
    // The last line serves as the failure message and as the error line to check; no output gives
    // an empty string.
    static std::string Last(const Result& r) { return r.lines.empty() ? "" : r.lines.back(); }
    // A picture of one colour as a PNG file.
    std::string Png(const std::string& name, int w, int h, std::uint8_t red) {
        engine::Picture p{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 255)};
        // Only the first of every four bytes changes, so green, blue and alpha stay at 255 and the
        // red value alone tells one picture from another.
        for (std::size_t i = 0; i < p.rgba.size(); i += 4) p.rgba[i] = red;
        const std::string path = dir.File(name);
        EXPECT_TRUE(engine::AtomicFile::Write(path, engine::ImageCodec::EncodePNG(p)));
        return path;
    }
    // Empty when the file cannot be read, so a missing file fails the caller's assertion instead
    // of crashing the test.
    static std::optional<engine::Picture> ReadPng(const std::string& path) {
        std::string bytes;
        if (!engine::AtomicFile::ReadAll(path, bytes)) return std::nullopt;
        return engine::ImageCodec::Decode(std::string_view(bytes), engine::ImageCodec::kDefaultMaxPixels);
    }
    TempDir dir;
};

TEST_F(TextureMakerTest, ACubemapOfTheTestTrackWritesSixFaces) {
    const std::string out = dir.File("faces");
    const Result r = Run({"cubemap", "--scene", "TestTrack", "--at", "0,3,0", "--size", "32", "--out", out});
    ASSERT_EQ(r.status, 0) << Last(r);
    // Counts the faces that differ from the first, so it can reach 5. More than 2 is enough to
    // show that the camera turned, and leaves room for views that happen to look alike.
    int differing = 0;
    std::optional<engine::Picture> first;
    for (const char* name : {"px.png", "nx.png", "py.png", "ny.png", "pz.png", "nz.png"}) {
        const auto face = ReadPng((fs::path(out) / name).string());
        ASSERT_TRUE(face) << name;
        EXPECT_EQ(face->width, 32);
        EXPECT_EQ(face->height, 32);
        if (!first) first = face;
        else if (face->rgba != first->rgba) ++differing;
    }
    EXPECT_GT(differing, 2) << "the faces look different ways";
    // Counts all entries in the folder, so a stray extra file fails the test.
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 6) << "nothing else is written";
}

TEST_F(TextureMakerTest, AnAtlasOfThreePicturesWithItsPlaces) {
    // Sizes and red values all differ, so a swapped place or a wrong name shows up below.
    const std::string a = Png("a.png", 40, 20, 10), b = Png("b.png", 16, 16, 120), c = Png("c.png", 30, 50, 250);
    const std::string atlas = dir.File("atlas.png");
    const Result r = Run({"atlas", "--out", atlas, a, b, c});
    ASSERT_EQ(r.status, 0) << Last(r);
    const auto picture = ReadPng(atlas);
    ASSERT_TRUE(picture);
    std::string text;
    ASSERT_TRUE(engine::AtomicFile::ReadAll(dir.File("atlas.json"), text));
    // With exceptions turned off, bad text gives a discarded value, which the next line can assert
    // on.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    ASSERT_FALSE(json.is_discarded());
    EXPECT_EQ(json["width"], picture->width);
    EXPECT_EQ(json["height"], picture->height);
    ASSERT_EQ(json["rects"].size(), 3u);
    // The places are expected in the order of the arguments, wherever the packing put them.
    const std::pair<const char*, std::uint8_t> expected[] = {{"a.png", 10}, {"b.png", 120}, {"c.png", 250}};
    const int sizes[3][2] = {{40, 20}, {16, 16}, {30, 50}};
    for (int i = 0; i < 3; ++i) {
        const auto& rect = json["rects"][i];
        EXPECT_EQ(rect["name"], expected[i].first);
        EXPECT_EQ(rect["width"], sizes[i][0]);
        EXPECT_EQ(rect["height"], sizes[i][1]);
        // The middle of each place holds its picture (y from the PNG's top).
        const int x = rect["x"].get<int>() + sizes[i][0] / 2, y = rect["y"].get<int>() + sizes[i][1] / 2;
        // Reads the red byte of that pixel. For a.png at 32,43 the middle is 52,53, which in an
        // atlas 128 wide is byte (53 * 128 + 52) * 4 = 27344, and it should hold 10.
        EXPECT_EQ(picture->rgba[(static_cast<std::size_t>(y) * picture->width + x) * 4], expected[i].second) << i;
    }
    // The layout as it was first written: a change of packing shows here.
    EXPECT_EQ(nlohmann::json::parse(text).dump(),
              R"({"height":64,"rects":[{"height":20,"name":"a.png","width":40,"x":32,"y":43},)"
              R"({"height":16,"name":"b.png","width":16,"x":73,"y":47},{"height":50,"name":"c.png","width":30,"x":1,"y":13}],"width":128})");
    // The same input gives the same atlas.
    const Result again = Run({"atlas", "--out", dir.File("again.png"), a, b, c});
    ASSERT_EQ(again.status, 0);
    std::string first, second;
    engine::AtomicFile::ReadAll(atlas, first);
    engine::AtomicFile::ReadAll(dir.File("again.png"), second);
    // Compares the files byte for byte, so the PNG encoding has to repeat as well as the layout.
    EXPECT_EQ(first, second);
}

TEST_F(TextureMakerTest, BadInputExitsTwoWithOneLine) {
    const std::string good = Png("good.png", 8, 8, 1);
    std::string bytes;
    engine::AtomicFile::ReadAll(good, bytes);
    // Half of a real PNG still begins with the right signature, so it fails later in decoding than
    // plain text does.
    engine::AtomicFile::Write(dir.File("cut.png"), std::string_view(bytes).substr(0, bytes.size() / 2));
    engine::AtomicFile::Write(dir.File("text.png"), std::string_view("not a picture"));
    // One failing command line, with a piece of text its error must contain, such as the file or
    // option at fault.
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const std::vector<Case> cases = {
        {{"atlas", "--out", dir.File("x.png"), dir.File("text.png")}, "text.png"},
        {{"atlas", "--out", dir.File("x.png"), dir.File("cut.png")}, "cut.png"},
        {{"atlas", "--out", dir.File("x.png"), dir.File("missing.png")}, "missing.png"},
        {{"atlas", "--out", dir.File("no/such/folder/x.png"), good}, "cannot write"},
        {{"cubemap", "--scene", "NoSuchScene", "--at", "0,0,0", "--size", "8", "--out", dir.File("f")}, "no scene NoSuchScene"},
        {{"cubemap", "--scene", "TestTrack", "--at", "0,0,0", "--size", "0", "--out", dir.File("f")}, "--size"},
        {{"cubemap", "--scene", "TestTrack", "--at", "0,zero", "--size", "8", "--out", dir.File("f")}, "--at"},
        {{"polish"}, "unknown job"},
    };
    // Each case gets its own process, so one failure cannot affect the next.
    for (const Case& c : cases) {
        const Result r = Run(c.args);
        EXPECT_EQ(r.status, 2) << c.says;
        const std::string line = Last(r);
        // Searching backwards from position 0 can only match at the start, so this checks the
        // line's prefix.
        EXPECT_EQ(line.rfind("texturemaker: ", 0), 0u) << line;
        EXPECT_NE(line.find(c.says), std::string::npos) << line;
    }
    // The first three cases named this file as output; a run that fails on its input must not
    // leave one behind.
    EXPECT_FALSE(fs::exists(dir.File("x.png")));
}

// Calls the tool's functions directly, without a child process.
TEST_F(TextureMakerTest, TheJsonNamesItsCompanionAndKeepsItsOrder) {
    EXPECT_EQ(texturemaker::JsonPathFor("out/atlas.png"), "out/atlas.json");
    // A name without an extension gets .json added; otherwise the extension is replaced.
    EXPECT_EQ(texturemaker::JsonPathFor("atlas"), "atlas.json");
    const std::string json = texturemaker::AtlasJson(64, 32, {{"a.png", 1, 2, 3, 4}});
    // ordered_json keeps keys as they were written, while the plain json type sorts them, so only
    // this parse can show the order. The four numbers differ, so swapped fields would show as
    // well.
    EXPECT_EQ(nlohmann::ordered_json::parse(json).dump(), R"({"width":64,"height":32,"rects":[{"name":"a.png","x":1,"y":2,"width":3,"height":4}]})");
}

} // namespace
