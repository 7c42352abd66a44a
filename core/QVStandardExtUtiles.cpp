/*
 * Works on text as UTF-16 units, turns textures into text and back, and walks or edits the scene
 * tree. Word handling splits at single spaces and joins again, so the spacing survives. A texture
 * goes out as its size plus a Base64 PNG; on the way back the checks all come before the texture
 * is touched. The tree methods that take a pointer return early on null, and nothing here keeps
 * state between calls.
 */
#include "core/QVStandardExtUtiles.h"

#include <algorithm>

#include "core/Base64Bytes.h"
#include "core/QVStandardArabicUtiles.h"
#include "core/Utf16.h"
#include "engine/Bounds.h"
#include "engine/ImageCodec.h"
#include "engine/Log.h"
#include "engine/canvas/RectTransform.h"
#include "engine/Mathf.h"
#include "engine/render/Texture2D.h"

namespace QVStandardExt {
namespace {

constexpr char16_t kVowelSignI = 0x093F;

// Tests a single UTF-16 unit, which is enough because Unicode has no white space above U+FFFF.
bool IsWhiteSpace(char16_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Keeps empty pieces, so joining restores the text exactly: two spaces between a and b give a, an
// empty piece and b. Empty text gives one empty piece, never an empty list.
std::vector<std::u16string> SplitAtSpaces(const std::u16string& text) {
    std::vector<std::u16string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(u' ', start);
        pieces.push_back(text.substr(start, at == std::u16string::npos ? std::u16string::npos : at - start));
        if (at == std::u16string::npos) break;
        start = at + 1;
    }
    return pieces;
}

std::u16string JoinWithSpaces(const std::vector<std::u16string>& pieces) {
    std::u16string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) out += u' ';
        out += pieces[i];
    }
    return out;
}

} // namespace

bool UTILES::IsArabic(const std::string& text) { return QVStandardArabic::UTILES::IsArabic(text); }

std::string UTILES::ToArabic(const std::string& text) { return QVStandardArabic::UTILES::ToArabic(text); }

bool UTILES::IsLocalizable(const std::string& text) {
    if (text.empty()) return false;
    bool latin = false;
    for (char16_t c : Utf16::FromUtf8(text)) {
        if (c >= 0x0627 && c <= 0x0649) return false;
        // Only noted, since an Arabic letter further on still makes the answer false.
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) latin = true;
    }
    return latin;
}

std::string UTILES::ToHindi(const std::string& text) { return fixHindiGlyph(text); }

std::string UTILES::fixHindiGlyph(const std::string& text) {
    if (text.empty()) return text;
    // Done word by word, so a sign that starts a word is never swapped with the space before it.
    std::vector<std::u16string> pieces = SplitAtSpaces(Utf16::FromUtf8(text));
    for (std::u16string& piece : pieces) {
        if (piece.find(kVowelSignI) == std::u16string::npos) continue;
        // The last character is never examined.
        for (std::size_t pos = 1; pos + 1 < piece.size(); ++pos) {
            // The swapped sign now lies behind pos and is not moved again: KA, sign, TA becomes
            // sign, KA, TA.
            if (piece[pos] == kVowelSignI) std::swap(piece[pos], piece[pos - 1]);
        }
    }
    return Utf16::ToUtf8(JoinWithSpaces(pieces));
}

std::string UTILES::Trim(const std::string& text) {
    const std::u16string units = Utf16::FromUtf8(text);
    std::size_t first = 0;
    std::size_t last = units.size();
    while (first < last && IsWhiteSpace(units[first])) ++first;
    while (last > first && IsWhiteSpace(units[last - 1])) --last;
    // Nothing to cut, so the input is returned without a conversion back to UTF-8.
    if (first == 0 && last == units.size()) return text;
    return Utf16::ToUtf8(std::u16string_view(units).substr(first, last - first));
}

std::string UTILES::FlipWords(const std::string& text) {
    const std::u16string units = Utf16::FromUtf8(text);
    std::size_t first = 0;
    std::size_t last = units.size();
    while (first < last && IsWhiteSpace(units[first])) ++first;
    while (last > first && IsWhiteSpace(units[last - 1])) --last;
    // Runs of spaces survive the reversal as empty pieces.
    std::vector<std::u16string> pieces = SplitAtSpaces(units.substr(first, last - first));
    std::reverse(pieces.begin(), pieces.end());
    return Utf16::ToUtf8(JoinWithSpaces(pieces));
}

// A 64x32 texture gives 64imageW32imageH and then the Base64 text, which comes last and so needs
// no end marker.
std::string UTILES::getStringData(const engine::Texture2D& texture) {
    return std::to_string(texture.width()) + "imageW" + std::to_string(texture.height()) + "imageH" +
           Base64Bytes::Encode(texture.EncodeToPNG());
}

namespace {

bool SideAllowed(int side) { return side >= 1 && side <= UTILES::kMaxTextureSide; }

// The decoded rows run top to bottom; the texture's run bottom to top.
void FillRgb(engine::Texture2D& texture, const engine::Picture& picture) {
    // Resized first, so that the pixel count passed to SetPixels32 matches the texture.
    texture.Resize(picture.width, picture.height, engine::TextureFormat::RGB24, false);
    std::vector<engine::Color32> pixels;
    pixels.reserve(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
    for (int y = picture.height - 1; y >= 0; --y) {
        const std::uint8_t* p = picture.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) * 4;
        for (int x = 0; x < picture.width; ++x, p += 4) pixels.emplace_back(p[0], p[1], p[2], p[3]);
    }
    texture.SetPixels32(pixels);
    texture.Apply();
}

} // namespace

// Runs from cheap checks to costly ones: markers, digits and size limits are tested before the
// Base64 text or the picture is decoded.
bool UTILES::setFromStringData(engine::Texture2D& texture, const std::string& text) {
    if (text.empty()) {
        engine::Logger::LogError("empty data");
        return false;
    }
    const std::size_t widthAt = text.find("imageW");
    if (widthAt == std::string::npos) {
        engine::Logger::LogError("no image width in data");
        return false;
    }
    const std::size_t heightAt = text.find("imageH");
    if (heightAt == std::string::npos) {
        engine::Logger::LogError("no image height in data");
        return false;
    }
    int width = 0;
    int height = 0;
    // Skips the six characters of imageW. heightAt is tested against this first, because heightAt
    // - heightStart would wrap if imageH came earlier.
    const std::size_t heightStart = widthAt + 6;
    if (heightAt < heightStart || !engine::NumberText::TryParse(std::string_view(text).substr(0, widthAt), width) ||
        !engine::NumberText::TryParse(std::string_view(text).substr(heightStart, heightAt - heightStart), height)) {
        engine::Logger::LogError("bad image size in data");
        return false;
    }
    if (!SideAllowed(width) || !SideAllowed(height)) {
        engine::Logger::LogError("image size " + std::to_string(width) + "x" + std::to_string(height) +
                                 " in data is outside 1.." + std::to_string(kMaxTextureSide));
        return false;
    }
    const auto png = Base64Bytes::Decode(std::string_view(text).substr(heightAt + 6));
    if (!png) {
        engine::Logger::LogError("bad Base64 image data");
        return false;
    }
    // Bounds the pixel count to 4096 * 4096 = 16777216 but not the shape: 8192x1024 has only
    // 8388608 pixels, so each side is tested again after decoding.
    constexpr std::size_t kMaxPixels = static_cast<std::size_t>(kMaxTextureSide) * kMaxTextureSide;
    const auto picture = engine::ImageCodec::Decode(*png, kMaxPixels);   // logs why it failed
    if (!picture) {
        engine::Logger::LogError("image data does not decode");
        return false;
    }
    if (!SideAllowed(picture->width) || !SideAllowed(picture->height)) {
        engine::Logger::LogError("image data does not decode : picture of " + std::to_string(picture->width) + "x" +
                                 std::to_string(picture->height) + " is outside 1.." + std::to_string(kMaxTextureSide));
        return false;
    }
    FillRgb(texture, *picture);
    return true;
}

void UTILES::enableChildrenByName(engine::Transform* root, bool active, const std::string& name) {
    if (!root) return;
    // A copy of the child list, so the loop stays valid if SetActive leads to children being added
    // or removed.
    const std::vector<engine::Transform*> children = root->children();
    for (engine::Transform* child : children) {
        if (child->gameObject()->name() == name) child->gameObject()->SetActive(active);
        else enableChildrenByName(child, active, name);
    }
}

// Recurses up to the root and builds the path on the way back: Button under Canvas gives
// /Canvas/Button. Siblings with the same name get the same path.
std::string UTILES::GetPath(const engine::Transform* transform) {
    if (!transform) return "";
    const std::string& name = transform->gameObject()->name();
    if (!transform->parent()) return "/" + name;
    return GetPath(transform->parent()) + "/" + name;
}

std::string UTILES::GetPath(const engine::GameObject* object) { return object ? GetPath(object->transform()) : ""; }

// Builds the path of one object after another until one matches, so the cost grows with the number
// of objects and their depth. Where several share a path, the first in the engine's list wins.
engine::Transform* UTILES::Find(const std::string& fullPath) {
    const std::vector<engine::GameObject*> all = engine::AllGameObjectsIncludingTemplates();
    // /Canvas/Button is tried as /_inst_Canvas/Button, so the marker lands in the root's name.
    // Empty text is kept out because substr(1) would throw on it.
    if (!fullPath.empty()) {
        const std::string instanced = fullPath.substr(0, 1) + "_inst_" + fullPath.substr(1);
        for (engine::GameObject* g : all)
            if (GetPath(g) == instanced) return g->transform();
    }
    for (engine::GameObject* g : all)
        if (GetPath(g) == fullPath) return g->transform();
    return nullptr;
}

void UTILES::AddAsRoot(engine::GameObject* child, engine::GameObject* parent) {
    if (!child || !parent) return;
    engine::Transform* t = child->transform();
    // Parented before the pose is set, since local values are relative to the parent; whatever
    // pose SetParent leaves is overwritten.
    t->SetParent(parent->transform());
    t->SetLocalPosition(engine::Vector3::zero());
    t->SetLocalRotation(engine::Quaternion::identity());
    t->SetLocalScale(engine::Vector3::one());
}

engine::RectTransform* UTILES::GetRect(const engine::GameObject* object) {
    return object ? object->GetComponent<engine::RectTransform>() : nullptr;
}

engine::Bounds UTILES::GetBounds(const engine::RectTransform* rect) {
    engine::Bounds box;
    if (!rect) return box;
    const auto corners = rect->GetWorldCorners();
    // Seeds both ends with a real corner; starting from zero would stretch the box to the origin.
    engine::Vector3 lo = rect->transform()->InverseTransformPoint(corners[0]);
    engine::Vector3 hi = lo;
    for (const auto& corner : corners) {
        const engine::Vector3 local = rect->transform()->InverseTransformPoint(corner);
        lo = engine::Vector3::Min(lo, local);
        hi = engine::Vector3::Max(hi, local);
    }
    box.SetMinMax(lo, hi);
    return box;
}

void UTILES::ClearChildren(engine::Transform* transform) {
    if (!transform) return;
    // Collected before the first destroy, as destroying a child changes the list being walked.
    // Each reference is tested again in case an earlier destroy took that child too.
    std::vector<engine::Ref<engine::GameObject>> children;
    for (engine::Transform* child : transform->children()) children.emplace_back(child->gameObject());
    for (auto& child : children)
        if (child) engine::DestroyImmediate(child.get());
}

std::int32_t UTILES::ToInt(float value) { return engine::Mathf::RoundToInt(value); }

} // namespace QVStandardExt
