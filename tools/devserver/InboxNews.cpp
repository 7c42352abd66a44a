/*
 * Builds the default news list and its two pictures, and completes relative addresses in news
 * items. The JSON names the pictures by the same path constants under which the HTTP pages serve
 * them, so text and pictures stay matched. Those paths are relative; WithWebBase puts the server's
 * base in front when an item is sent, so the stored file does not depend on a port.
 */
#include "tools/devserver/InboxNews.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/ImageCodec.h"
#include "social/IMRecords.h"

namespace devserver {
namespace {

constexpr const char* kWelcomeBody =
    "Welcome to Brimhalt! This inbox brings you the news of the game, your private messages, your friends and the "
    "friend requests other drivers send you. Open the Requests tab to find a driver by name and ask them to be your "
    "friend; once they accept, their name shows on the Friends tab with a light that tells whether they are online. "
    "Press Chat on a row to talk in private: your messages arrive even while the other driver is racing, and the "
    "badge on the garage's Inbox button counts what waits for you. The global chat is one tab away for everyone at "
    "once. In the settings you choose which notifications reach you and the sound the badge plays. Drift clean, keep "
    "your tyres warm and see you on the track, driver.";

// A vertical gradient with a light disc: enough to tell the picture on screen.
std::string GradientPng(int w, int h, std::uint8_t r0, std::uint8_t g0, std::uint8_t b0) {
    engine::Picture p;
    p.width = w;
    p.height = h;
    p.rgba.resize(static_cast<std::size_t>(w * h * 4));
    // For 360 x 240 the disc has its centre at (120, 120) and a radius of 80; the test below
    // compares squares, so no root is needed.
    const int cx = w / 3, cy = h / 2, radius = h / 3;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* px = &p.rgba[static_cast<std::size_t>((y * w + x) * 4)];
            const bool disc = (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
            const float t = static_cast<float>(y) / static_cast<float>(h);
            // Fades from the full colour at the top to about half at the bottom: with r0 = 200,
            // halfway down t is 0.5 and the value is 200 * 0.75 = 150.
            px[0] = disc ? 250 : static_cast<std::uint8_t>(static_cast<float>(r0) * (1.0f - 0.5f * t));
            px[1] = disc ? 235 : static_cast<std::uint8_t>(static_cast<float>(g0) * (1.0f - 0.5f * t));
            px[2] = disc ? 120 : static_cast<std::uint8_t>(static_cast<float>(b0) * (1.0f - 0.5f * t));
            px[3] = 255;
        }
    const std::vector<std::uint8_t> png = engine::ImageCodec::EncodePNG(p);
    return std::string(png.begin(), png.end());
}

} // namespace

std::string DefaultNewsFile() {
    nlohmann::ordered_json item;
    // Milliseconds as text. The inbox also uses this value as the item's id for read marks.
    item["createTime"] = "1735689600000";   // January 01, 2025
    item["updateTime"] = "1735689600000";
    item["header"] = "Welcome to your inbox";
    item["icon"] = kWelcomeIconPath;
    item["detail"] = kWelcomeBody;
    item["image"] = kWelcomeImagePath;
    item["link"] = "https://example.org/brimhalt";
    item["linkLabel"] = "Read more";
    nlohmann::ordered_json file;
    file["news"] = nlohmann::ordered_json::array({item});
    return file.dump(2) + "\n";
}

const std::string& WelcomeIconPng() {
    // Drawn on the first call and kept until the program ends, so callers may hold on to the
    // reference or its address.
    static const std::string png = GradientPng(64, 64, 40, 200, 90);
    return png;
}

const std::string& WelcomeImagePng() {
    static const std::string png = GradientPng(360, 240, 230, 120, 30);
    return png;
}

std::string WithWebBase(const std::string& address, const std::string& base) {
    if (address.empty() || base.empty() || address.find("://") != std::string::npos) return address;
    std::string path = address;
    while (!path.empty() && path.front() == '/') path.erase(path.begin());
    return base + path;
}

void WithWebBase(IMNews& news, const std::string& base) {
    for (Text* field : {&news.icon, &news.image, &news.link})
        if (field->has_value()) *field = WithWebBase(**field, base);
}

} // namespace devserver
