/*
 * Searches object trees by name, climbs to their roots, and converts colours and ids to and from
 * compact forms. The searches recurse one level per call, either returning the first hit or
 * appending to the caller's vector. Serialize and DeserializeColor share one byte layout through
 * PutFloat and GetFloat, so a change to one side must be mirrored in the other. ToLower underlies
 * all case-insensitive matching here.
 */
#include "core/ZDUtiles.h"

#include <cstring>

#include "core/Base64Bytes.h"
#include "core/Debug.h"
#include "core/QVStandardExtUtiles.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/MeshRenderer.h"
#include "world/OnlyShadowMesh.h"

namespace {

constexpr const char* kBundleSeparator = "_#$_";

// Copies the bit pattern and emits it by shifts, so the output is the same on hosts of either byte
// order. 1.0f is 0x3F800000 and is written as 00 00 80 3F.
void PutFloat(std::uint8_t* out, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

float GetFloat(const std::uint8_t* in) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

// Folds ASCII letters only, independent of the locale. Bytes of multi-byte UTF-8 characters stay
// as they are, so accented letters still compare by case.
std::string ZDUtiles::ToLower(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

engine::GameObject* ZDUtiles::findChildByName(const engine::GameObject* object, const std::string& name,
                                              bool ignoreCase) {
    if (!object) return nullptr;
    for (const engine::Transform* child : object->transform()->children()) {
        if (NamesEqual(child->gameObject()->name(), name, ignoreCase)) return child->gameObject();
        if (engine::GameObject* found = findChildByName(child->gameObject(), name, false)) return found;
    }
    return nullptr;
}

void ZDUtiles::findChildsContainsName(const engine::Transform* transform, const std::string& text,
                                      std::vector<engine::GameObject*>& results, bool ignoreCase) {
    if (!transform) return;
    for (const engine::Transform* child : transform->children()) {
        // Appends without clearing, so one vector can gather several searches. A match does not
        // stop the descent, and its own descendants are tested too.
        if (NameContains(child->gameObject()->name(), text, ignoreCase)) results.push_back(child->gameObject());
        findChildsContainsName(child, text, results, ignoreCase);
    }
}

// The child's name is the text searched for, not the other way round: name "LeftArmUpper" matches
// a child called "Arm". An empty child name therefore matches whenever shouldHas is empty.
engine::GameObject* ZDUtiles::findChildByNameIsPartOf(const engine::GameObject* object, const std::string& name,
                                                      bool ignoreCase, const std::string& shouldHas) {
    if (!object) return nullptr;
    for (const engine::Transform* child : object->transform()->children()) {
        const std::string& childName = child->gameObject()->name();
        bool match;
        if (ignoreCase) {
            const std::string lowered = ToLower(childName);
            // shouldHas is compared as given against the lowered name, so callers must pass it in
            // lower case.
            match = ToLower(name).find(lowered) != std::string::npos &&
                    (shouldHas.empty() || lowered.find(shouldHas) != std::string::npos);
        } else {
            match = name.find(childName) != std::string::npos &&
                    (shouldHas.empty() || childName.find(shouldHas) != std::string::npos);
        }
        if (match) return child->gameObject();
        // The filter is dropped below the first level, so a deeper object can be returned without
        // containing shouldHas.
        if (engine::GameObject* found = findChildByNameIsPartOf(child->gameObject(), name, false, "")) return found;
    }
    return nullptr;
}

// A transform without a parent is its own root and is returned unchanged.
engine::Transform* ZDUtiles::getMainParent(engine::Transform* transform) {
    if (!transform) return nullptr;
    while (transform->parent()) transform = transform->parent();
    return transform;
}

engine::GameObject* ZDUtiles::getMainParent(engine::GameObject* object) {
    return object ? getMainParent(object->transform())->gameObject() : nullptr;
}

engine::Transform* ZDUtiles::getMainParent(engine::Component* component) {
    return component ? getMainParent(component->transform()) : nullptr;
}

engine::Transform* ZDUtiles::Find(const std::string& fullPathName) { return QVStandardExt::UTILES::Find(fullPathName); }

std::string ZDUtiles::ToBase64(const std::string& text) {
    return Base64Bytes::Encode(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// "ab_#$_com.x" gives "ab", and an id without the separator comes back whole. With two or more
// separators the split is ambiguous, so the id is logged and returned uncut.
std::string ZDUtiles::GetFirstPartId(const std::string& profileId) {
    if (profileId.empty()) return "";
    const std::size_t at = profileId.find(kBundleSeparator);
    if (at == std::string::npos) return profileId;
    if (profileId.find(kBundleSeparator, at + std::strlen(kBundleSeparator)) == std::string::npos)
        return profileId.substr(0, at);
    Debug::Log("??? = " + profileId);
    return profileId;
}

// Null gives no value, while an empty vector gives two zero bytes, so the two stay
// distinguishable.
std::optional<std::vector<std::uint8_t>> ZDUtiles::Serialize(const std::vector<engine::Color>* colours) {
    if (!colours) return std::nullopt;
    std::size_t n = colours->size();
    if (n > kMaxColours) {
        Debug::LogError("ZDUtiles : " + std::to_string(n) + " colours, only the first " + std::to_string(kMaxColours) +
                        " are written");
        // The count must fit the two-byte header; a larger one would wrap and no longer agree with
        // the data behind it.
        n = kMaxColours;
    }
    // Two header bytes plus four floats per colour: 3 colours take 50 bytes.
    std::vector<std::uint8_t> bytes(2 + 16 * n);
    bytes[0] = static_cast<std::uint8_t>(n & 0xFF);
    // High byte second: 300 is 0x012C, stored as 2C 01.
    bytes[1] = static_cast<std::uint8_t>(n >> 8);
    for (std::size_t i = 0; i < n; ++i) {
        const engine::Color& c = (*colours)[i];
        std::uint8_t* at = bytes.data() + 2 + 16 * i;
        PutFloat(at, c.r);
        PutFloat(at + 4, c.g);
        PutFloat(at + 8, c.b);
        PutFloat(at + 12, c.a);
    }
    return bytes;
}

std::optional<std::vector<engine::Color>> ZDUtiles::DeserializeColor(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 2) return std::nullopt;
    const std::size_t n = static_cast<std::size_t>(bytes[0]) | static_cast<std::size_t>(bytes[1]) << 8;
    // Sized by the stored count and zeroed up front, so entries the data does not reach are
    // already transparent black.
    std::vector<engine::Color> colours(n, engine::Color(0, 0, 0, 0));
    // Counts complete colours only. With a count of 3 and 40 bytes, (40 - 2) / 16 gives 2, and the
    // 6 left-over bytes are ignored. Bytes beyond the stated count are ignored too.
    const std::size_t whole = (bytes.size() - 2) / 16;
    const std::size_t read = whole < n ? whole : n;
    for (std::size_t i = 0; i < read; ++i) {
        const std::uint8_t* at = bytes.data() + 2 + 16 * i;
        colours[i] = engine::Color(GetFloat(at), GetFloat(at + 4), GetFloat(at + 8), GetFloat(at + 12));
    }
    if (read < n) {
        Debug::LogException("ZDUtiles : colour data ends after " + std::to_string(read) + " of " + std::to_string(n) +
                            " colours");
    }
    return colours;
}

void ZDUtiles::ExecludeFromBlur(engine::GameObject* root) {
    if (!root) return;
    // Collected once before the loops, since the same effects apply to every renderer.
    const auto effects = engine::FindObjectsOfType<engine::MotionBlur>(true);
    for (OnlyShadowMesh* mesh : QVStandardExt::UTILES::getAllComponents<OnlyShadowMesh>(root))
        for (engine::Renderer* renderer : mesh->gameObject()->GetComponents<engine::Renderer>())
            for (engine::MotionBlur* blur : effects) blur->RegisterObject(renderer);
}
