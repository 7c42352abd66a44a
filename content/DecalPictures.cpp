/*
 * Generates the decal pictures from formulas instead of image files. A picture is a function from
 * a point in a square to a colour; Paint samples it into a texture of the wanted size. Catalogue
 * builds, on first use, the editor's categories together with the shape and size behind each file
 * name, and keeps them for the rest of the run. RegisterDecalPictures then gives the resource
 * registry one painting function per file, so names in the categories and registered assets come
 * from the same list.
 */
#include "content/DecalPictures.h"

#include <array>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/Color.h"
#include "engine/Resources.h"
#include "engine/render/Texture2D.h"

namespace content {
namespace decal_pictures {

using engine::Color;

constexpr int kSize = 128;
// A string object set up at program start, so registration must not run from another file's static
// initialiser, where it may not exist yet.
const std::string kFolder = "theme1/HD/";

// A picture as a colour per point; x and y run from -1 to 1, y up. Alpha 0 is outside.
using Shape = std::function<Color(float x, float y)>;

// Points outside stay white and differ only in alpha, so blending at the edge brings in no dark
// fringe. The white inside takes a tint unchanged.
Color Ink(bool inside) { return inside ? Color(1, 1, 1, 1) : Color(1, 1, 1, 0); }

// Both axes run from -1 to 1 whatever the size, so a picture that is not square stretches its
// shape. Row 0 is the lowest y.
std::shared_ptr<engine::Asset> Paint(const Shape& shape, int width = kSize, int height = kSize) {
    std::vector<Color> pixels(static_cast<std::size_t>(width * height));
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            // Samples at the pixel's centre: at width 128 the first is at about -0.996 and the
            // last at 0.996, so the picture is symmetrical.
            const float x = (static_cast<float>(px) + 0.5f) / static_cast<float>(width) * 2.0f - 1.0f;
            const float y = (static_cast<float>(py) + 0.5f) / static_cast<float>(height) * 2.0f - 1.0f;
            pixels[static_cast<std::size_t>(py * width + px)] = shape(x, y);
        }
    auto texture = std::make_shared<engine::Texture2D>(width, height);
    texture->SetPixels(pixels);
    return texture;
}

// ---- shapes

bool Star(float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    const float a = std::atan2(y, x) + 1.5707963f;
    // The cosine's magnitude peaks every 72 degrees, which gives five tips, and the cube makes
    // them narrow. The edge swings between 0.42 and 0.92, and the factor 0.95 below brings the
    // tips to about 0.87, inside the square.
    const float edge = 0.42f + 0.5f * std::pow(std::fabs(std::cos(a * 2.5f)), 3.0f);
    return r < edge * 0.95f;
}

// The position in the list becomes the file name, starting at 1, so new shapes belong at the end;
// inserting one would change what the later names show.
const std::vector<Shape>& Shapes() {
    static const std::vector<Shape> shapes = {
        [](float x, float y) { return Ink(x * x + y * y < 0.9f); },
        [](float x, float y) { const float r = x * x + y * y; return Ink(r < 0.9f && r > 0.45f); },
        [](float x, float y) { return Ink(Star(x, y)); },
        [](float x, float y) { return Ink(y > -0.8f && std::fabs(x) < (0.9f - y) * 0.5f); },
        [](float x, float y) { return Ink(std::fabs(x) + std::fabs(y) < 0.9f); },
        [](float x, float y) { return Ink(std::fabs(x) < 0.8f && std::fabs(y) < 0.8f); },
    };
    return shapes;
}

// ---- stripes (wide pictures: a long strip along x)

const std::vector<Shape>& Stripes() {
    // Numbered by position like Shapes. In the third one, adding the height's magnitude bends the
    // bars into chevrons, and the 4 keeps the argument of fmod positive, since x * 3 goes down to
    // almost -3.
    static const std::vector<Shape> stripes = {
        [](float, float y) { return Ink(std::fabs(y) < 0.5f); },
        [](float, float y) { return Ink(std::fabs(y) > 0.2f && std::fabs(y) < 0.7f); },
        [](float x, float y) { return Ink(std::fabs(std::fmod(x * 3.0f + std::fabs(y) + 4.0f, 1.0f) - 0.5f) < 0.22f); },
        [](float x, float y) {
            // Sixteen columns by four rows. On the 256 by 64 strip each field is 16 pixels square,
            // and fields with an even sum are filled.
            const int cx = static_cast<int>(std::floor((x + 1.0f) * 8.0f)), cy = static_cast<int>(std::floor((y + 1.0f) * 2.0f));
            return Ink(((cx + cy) & 1) == 0);
        },
    };
    return stripes;
}

// ---- numbers and letters: a 5 x 7 dot font, rows from the top, bit 4 the left column

using Glyph = std::array<unsigned char, 7>;

const Glyph& GlyphOf(char c) {
    static const Glyph kDigits[10] = {
        {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
        {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
        {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
        {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
        {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
    };
    static const Glyph kLetters[26] = {
        {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}, {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E},
        {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}, {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C},
        {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}, {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10},
        {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}, {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},
        {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}, {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C},
        {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}, {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F},
        {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}, {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11},
        {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10},
        {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}, {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},
        {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}, {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},
        {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04},
        {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}, {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11},
        {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F},
    };
    if (c >= '0' && c <= '9') return kDigits[c - '0'];
    // Only digits and capitals have glyphs; any other character, lower case included, gets the A.
    return kLetters[(c >= 'A' && c <= 'Z') ? c - 'A' : 0];
}

Shape Character(char c) {
    const Glyph glyph = GlyphOf(c);
    return [glyph](float x, float y) {
        // The glyph fills 5 x 7 cells of the square's middle.
        const float cell = 2.0f / 8.0f;
        // Cells are 0.25 wide, so the glyph spans -0.625 to 0.625 in x. At x = 0 this gives 2.5,
        // the middle column 2. The floor matters left of the glyph: x = -0.7 gives -0.3, which a
        // plain cast would turn into column 0 instead of -1.
        const int col = static_cast<int>(std::floor((x + 2.5f * cell) / cell));
        // Counts down from the top edge at y = 0.875, because row 0 is the glyph's top; y = 0
        // falls in row 3.
        const int row = static_cast<int>(std::floor((3.5f * cell - y) / cell));
        if (col < 0 || col > 4 || row < 0 || row > 6) return Ink(false);
        // Column 0 tests bit 4 and column 4 tests bit 0.
        return Ink(((glyph[static_cast<std::size_t>(row)] >> (4 - col)) & 1) != 0);
    };
}

// ---- flags: three bands, across (horizontal) or along (vertical)

struct FlagSpec {
    // Becomes the last part of the file name, as in decals/flags_de.
    const char* code;
    bool vertical;
    Color a, b, c;
};

const FlagSpec kFlags[] = {
    {"de", false, {0.05f, 0.05f, 0.05f, 1}, {0.87f, 0.0f, 0.0f, 1}, {1.0f, 0.81f, 0.0f, 1}},
    {"fr", true, {0.0f, 0.14f, 0.58f, 1}, {1, 1, 1, 1}, {0.93f, 0.16f, 0.22f, 1}},
    {"it", true, {0.0f, 0.57f, 0.27f, 1}, {1, 1, 1, 1}, {0.81f, 0.17f, 0.22f, 1}},
    {"nl", false, {0.68f, 0.11f, 0.16f, 1}, {1, 1, 1, 1}, {0.13f, 0.27f, 0.55f, 1}},
    {"ru", false, {1, 1, 1, 1}, {0.0f, 0.22f, 0.65f, 1}, {0.84f, 0.17f, 0.12f, 1}},
    {"ie", true, {0.09f, 0.61f, 0.38f, 1}, {1, 1, 1, 1}, {1.0f, 0.53f, 0.24f, 1}},
};

Shape Flag(const FlagSpec& f) {
    return [f](float x, float y) {
        const float t = f.vertical ? x : -y;   // first band at the left or the top
        // Splits the range into equal thirds. For a horizontal flag y = 0.5 gives t = -0.5, which
        // is the first band.
        return t < -1.0f / 3.0f ? f.a : t < 1.0f / 3.0f ? f.b : f.c;
    };
}

// The lists shapes and sizes run in parallel: entry i of both describes the same file. They grow
// together in Catalogue's add and are read by index in RegisterDecalPictures.
struct Built {
    std::vector<DecalCategory> categories;
    std::vector<std::pair<std::string, Shape>> shapes;
    std::vector<std::pair<int, int>> sizes;
};

const Built& Catalogue() {
    static const Built built = [] {
        Built b;
        // Enters a picture in its category and in both parallel lists at once. Pictures added any
        // other way would put the indices out of step.
        auto add = [&b](DecalCategory& category, const std::string& stem, const Shape& shape, int w, int h) {
            const std::string file = "decals/" + category.name + "_" + stem;
            category.files.push_back(file);
            b.shapes.emplace_back(file, shape);
            b.sizes.emplace_back(w, h);
        };
        DecalCategory shapes{"shapes", "", false, false, {}};
        for (std::size_t i = 0; i < Shapes().size(); ++i) add(shapes, std::to_string(i + 1), Shapes()[i], kSize, kSize);
        DecalCategory stripes{"stripes", "jqs_decal_stripes", false, false, {}};
        for (std::size_t i = 0; i < Stripes().size(); ++i) add(stripes, std::to_string(i + 1), Stripes()[i], kSize * 2, kSize / 2);
        DecalCategory numbers{"numbers", "jqs_decal_numbers", true, false, {}};
        for (char c = '0'; c <= '9'; ++c) add(numbers, std::string(1, c), Character(c), kSize, kSize);
        DecalCategory letters{"alphabets", "jqs_decal_alphabets", true, false, {}};
        for (char c = 'A'; c <= 'Z'; ++c) add(letters, std::string(1, c), Character(c), kSize, kSize);
        DecalCategory flags{"flags", "jqs_decal_flags", false, true, {}};
        // The height is a whole-number division, 256 / 3, so flags are 128 by 85.
        for (const FlagSpec& f : kFlags) add(flags, f.code, Flag(f), kSize, kSize * 2 / 3);
        // Copies the categories, so it has to come after the last add. The order here is the order
        // callers of DecalCategories see.
        b.categories = {shapes, stripes, numbers, letters, flags};
        return b;
    }();
    return built;
}

} // namespace decal_pictures

const std::vector<DecalCategory>& DecalCategories() { return decal_pictures::Catalogue().categories; }

void RegisterDecalPictures() {
    using namespace decal_pictures;
    const Built& b = Catalogue();
    for (std::size_t i = 0; i < b.shapes.size(); ++i) {
        const Shape shape = b.shapes[i].second;
        const auto [w, h] = b.sizes[i];
        // The function keeps its own copies of shape and size. The size names are captured as w =
        // w and h = h because they are structured bindings.
        engine::Resources::RegisterAsset(kFolder + b.shapes[i].first, [shape, w = w, h = h] { return Paint(shape, w, h); });
    }
}

std::shared_ptr<engine::Asset> BandFlagPicture(bool vertical, engine::Color a, engine::Color b, engine::Color c,
                                               int width, int height) {
    using namespace decal_pictures;
    // The code is left empty because Flag reads only the direction and the colours.
    return Paint(Flag(FlagSpec{"", vertical, a, b, c}), width, height);
}

} // namespace content
