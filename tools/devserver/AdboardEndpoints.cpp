// The ad boards' picture server at the host's root: "random_file.php" names a random picture
// of the one served folder, and the six pictures themselves (a coloured board with its
// number), made in memory as the server starts. Nothing is read from or written to disk.
#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/ImageCodec.h"
#include "tools/devserver/Endpoints.h"
#include "tools/devserver/Router.h"

namespace devserver {

namespace {

// Serves both as the folder value a request must send and as the start of each picture's path, so
// the name handed out matches a registered route once a slash is put before it.
constexpr const char* kAdFolder = "adboard_images/";
constexpr int kAdCount = 6;
constexpr int kAdWidth = 256, kAdHeight = 128;

// The boards' colours, one per picture (ad_1 … ad_6).
constexpr std::array<std::array<std::uint8_t, 3>, kAdCount> kAdColours = {{
    {230, 40, 40}, {40, 170, 60}, {40, 90, 220}, {240, 160, 20}, {150, 50, 200}, {20, 180, 190},
}};

// Digits 0-9 as 3 x 5 cells, rows from the top, bit 2 the left column.
constexpr std::array<std::array<std::uint8_t, 5>, 10> kDigitCells = {{
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
}};

// The number must lie in 1 to kAdCount, as it indexes the colours at number - 1. Only its last
// digit is drawn.
std::string AdPng(int number) {
    engine::Picture p;
    p.width = kAdWidth;
    p.height = kAdHeight;
    p.rgba.resize(static_cast<std::size_t>(kAdWidth * kAdHeight * 4));
    const auto& c = kAdColours[static_cast<std::size_t>(number - 1)];
    // Centres a grid of 3 x 5 cells: kLeft is 128 - 24 = 104 and kTop is 64 - 40 = 24, so the
    // digit covers x 104 to 151 and y 24 to 103.
    constexpr int kCell = 16, kLeft = kAdWidth / 2 - 3 * kCell / 2, kTop = kAdHeight / 2 - 5 * kCell / 2;
    const auto& digit = kDigitCells[static_cast<std::size_t>(number % 10)];
    for (int y = 0; y < kAdHeight; ++y)
        for (int x = 0; x < kAdWidth; ++x) {
            const bool frame = x < 6 || y < 6 || x >= kAdWidth - 6 || y >= kAdHeight - 6;
            const int cx = (x - kLeft) / kCell, cy = (y - kTop) / kCell;
            // Division truncates towards zero, so x = 100 also gives cx 0; the tests against kLeft
            // and kTop keep such pixels out. The bounds come before the table lookup, which must
            // not see a row past 4. Row 1 of the digit 1 is 6, binary 110, and inks the left and
            // middle columns.
            const bool ink = x >= kLeft && y >= kTop && cx < 3 && cy < 5 && (digit[static_cast<std::size_t>(cy)] >> (2 - cx) & 1);
            std::uint8_t* px = &p.rgba[static_cast<std::size_t>((y * kAdWidth + x) * 4)];
            const bool white = frame || ink;
            px[0] = white ? 250 : c[0];
            px[1] = white ? 250 : c[1];
            px[2] = white ? 250 : c[2];
            px[3] = 255;
        }
    const std::vector<std::uint8_t> png = engine::ImageCodec::EncodePNG(p);
    return std::string(png.begin(), png.end());
}

// "jpg|png", "png": each listed extension is one of the two.
bool KnownExtensions(const std::string& list) {
    if (list.empty()) return false;
    std::size_t start = 0;
    // The comparison includes the size, so an empty last entry is still looked at: "jpg|" moves
    // start to 4, equal to the size, and the empty extension found there is refused.
    while (start <= list.size()) {
        const std::size_t bar = list.find('|', start);
        const std::string ext = list.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (ext != "jpg" && ext != "png") return false;
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return true;
}

bool IsBoardNumber(const std::string& text) {
    // Eleven characters are just enough for -2147483648, and the cap keeps the sum below far
    // inside a long long until the range is tested.
    if (text.empty() || text.size() > 11) return false;
    std::size_t i = text[0] == '-' ? 1 : 0;
    // A lone minus sign has no digits and is refused.
    if (i == text.size()) return false;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    if (text[0] == '-') value = -value;
    return value >= INT32_MIN && value <= INT32_MAX;
}

} // namespace

void RegisterAdboardEndpoints(Router& router, ServerState&) {
    // Shared with the handler below, which outlives this function. The picture routes hold their
    // own copies of the bytes instead.
    auto pictures = std::make_shared<std::map<std::string, std::string>>();
    for (int i = 1; i <= kAdCount; ++i) (*pictures)[std::string(kAdFolder) + "ad_" + std::to_string(i) + ".png"] = AdPng(i);
    router.Add("/random_file.php", [pictures](const DevRequest& request) {
        if (request.form.Get("folder") != kAdFolder) return DevResponse::Status(404, "no such picture folder\n");
        if (!KnownExtensions(request.form.Get("extensions")))
            return DevResponse::Status(400, "extensions must list only jpg and png\n");
        if (!IsBoardNumber(request.form.Get("board_id"))) return DevResponse::Status(400, "board_id must be a 32-bit number\n");
        // Static, so the generator is seeded once and moves on from request to request.
        static std::mt19937 pick{std::random_device{}()};
        auto it = pictures->begin();
        // The distribution includes both ends, so steps of 0 to 5 reach each of the six entries.
        std::advance(it, static_cast<long>(std::uniform_int_distribution<int>(0, kAdCount - 1)(pick)));
        return DevResponse::Text(it->first);
    });
    for (const auto& [path, png] : *pictures) {
        const std::string body = png;
        router.Add("/" + path, [body](const DevRequest&) {
            DevResponse r;
            r.body = body;
            r.contentType = "image/png";
            return r;
        });
    }
}

} // namespace devserver
