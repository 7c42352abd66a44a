#include "core/QVStandardExtUtiles.h"

#include <algorithm>

#include "core/Base64Bytes.h"
#include "core/IconPicture.h"
#include "core/QVStandardArabicUtiles.h"
#include "core/Utf16.h"
#include "engine/Bounds.h"
#include "engine/Log.h"
#include "engine/canvas/RectTransform.h"
#include "engine/Mathf.h"

namespace QVStandardExt {
namespace {

constexpr char16_t kVowelSignI = 0x093F;

bool IsWhiteSpace(char16_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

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
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) latin = true;
    }
    return latin;
}

std::string UTILES::ToHindi(const std::string& text) { return fixHindiGlyph(text); }

std::string UTILES::fixHindiGlyph(const std::string& text) {
    if (text.empty()) return text;
    std::vector<std::u16string> pieces = SplitAtSpaces(Utf16::FromUtf8(text));
    for (std::u16string& piece : pieces) {
        if (piece.find(kVowelSignI) == std::u16string::npos) continue;
        // The last character is never examined.
        for (std::size_t pos = 1; pos + 1 < piece.size(); ++pos) {
            if (piece[pos] == kVowelSignI) std::swap(piece[pos], piece[pos - 1]);
        }
    }
    return Utf16::ToUtf8(JoinWithSpaces(pieces));
}

std::string UTILES::FlipWords(const std::string& text) {
    const std::u16string units = Utf16::FromUtf8(text);
    std::size_t first = 0;
    std::size_t last = units.size();
    while (first < last && IsWhiteSpace(units[first])) ++first;
    while (last > first && IsWhiteSpace(units[last - 1])) --last;
    std::vector<std::u16string> pieces = SplitAtSpaces(units.substr(first, last - first));
    std::reverse(pieces.begin(), pieces.end());
    return Utf16::ToUtf8(JoinWithSpaces(pieces));
}

std::string UTILES::getStringData(const IconPicture& texture) {
    return std::to_string(texture.width()) + "imageW" + std::to_string(texture.height()) + "imageH" +
           Base64Bytes::Encode(texture.EncodeToPNG());
}

bool UTILES::setFromStringData(IconPicture& texture, const std::string& text) {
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
    const std::size_t heightStart = widthAt + 6;
    if (heightAt < heightStart || !engine::NumberText::TryParse(std::string_view(text).substr(0, widthAt), width) ||
        !engine::NumberText::TryParse(std::string_view(text).substr(heightStart, heightAt - heightStart), height)) {
        engine::Logger::LogError("bad image size in data");
        return false;
    }
    if (width < 1 || height < 1 || width > IconPicture::kMaxSide || height > IconPicture::kMaxSide) {
        engine::Logger::LogError("image size " + std::to_string(width) + "x" + std::to_string(height) +
                                 " in data is outside 1.." + std::to_string(IconPicture::kMaxSide));
        return false;
    }
    const auto png = Base64Bytes::Decode(std::string_view(text).substr(heightAt + 6));
    if (!png) {
        engine::Logger::LogError("bad Base64 image data");
        return false;
    }
    std::string error;
    if (!texture.LoadImage(*png, IconPicture::Format::RGB24, error)) {
        engine::Logger::LogError("image data does not decode : " + error);
        return false;
    }
    return true;
}

void UTILES::enableChildrenByName(engine::Transform* root, bool active, const std::string& name) {
    if (!root) return;
    const std::vector<engine::Transform*> children = root->children();
    for (engine::Transform* child : children) {
        if (child->gameObject()->name() == name) child->gameObject()->SetActive(active);
        else enableChildrenByName(child, active, name);
    }
}

std::string UTILES::GetPath(const engine::Transform* transform) {
    if (!transform) return "";
    const std::string& name = transform->gameObject()->name();
    if (!transform->parent()) return "/" + name;
    return GetPath(transform->parent()) + "/" + name;
}

std::string UTILES::GetPath(const engine::GameObject* object) { return object ? GetPath(object->transform()) : ""; }

engine::Transform* UTILES::Find(const std::string& fullPath) {
    const std::vector<engine::GameObject*> all = engine::AllGameObjectsIncludingTemplates();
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
    std::vector<engine::Ref<engine::GameObject>> children;
    for (engine::Transform* child : transform->children()) children.emplace_back(child->gameObject());
    for (auto& child : children)
        if (child) engine::DestroyImmediate(child.get());
}

std::int32_t UTILES::ToInt(float value) { return engine::Mathf::RoundToInt(value); }

} // namespace QVStandardExt
