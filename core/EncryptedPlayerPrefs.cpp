/*
 * Stores preferences in the engine store together with a digest, and checks that digest on
 * reading. A setter writes the plain value, then SaveEncryption picks a key index and writes the
 * digest and the index under two companion names. A getter reads the value back, and
 * CheckEncryption rebuilds the digest from the same type, text and stored index. Both sides depend
 * on Material, which loads the keys lazily into one shared state, and on Md5, which remembers
 * digests.
 */
#include "core/EncryptedPlayerPrefs.h"

#include <openssl/evp.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/Debug.h"
#include "engine/NumberText.h"
#include "core/LruCache.h"
#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"

namespace {

// The companions are named after the key: "gold" gets "gold_encryption_check" for the digest and
// "gold_used_key" for the index.
constexpr const char* kCheckSuffix = "_encryption_check";
constexpr const char* kIndexSuffix = "_used_key";

struct KeyMaterial {
    std::string privateKey;
    std::array<std::string, EncryptedPlayerPrefs::kKeyCount> keys;
};

// loaded is kept apart from material so that a failed read is remembered too: the file is not
// opened again and the error is logged once.
struct State {
    bool loaded = false;
    std::optional<KeyMaterial> material;
    LruCache<std::string, std::string> digests{EncryptedPlayerPrefs::kDigestCacheCapacity};
    std::function<float()> random;
};

State& S() {
    static State state;
    return state;
}

// All or nothing: the file must hold a non-empty privateKey and exactly kKeyCount non-empty
// strings in keys. Parsing runs with exceptions off, so malformed JSON arrives as a discarded
// value.
std::optional<KeyMaterial> ReadKeyFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    const auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    const auto privateKey = json.find("privateKey");
    const auto keys = json.find("keys");
    if (privateKey == json.end() || !privateKey->is_string() || privateKey->get_ref<const std::string&>().empty())
        return std::nullopt;
    if (keys == json.end() || !keys->is_array() || keys->size() != EncryptedPlayerPrefs::kKeyCount)
        return std::nullopt;
    KeyMaterial material;
    material.privateKey = privateKey->get<std::string>();
    for (std::size_t i = 0; i < EncryptedPlayerPrefs::kKeyCount; ++i) {
        const auto& entry = (*keys)[i];
        if (!entry.is_string() || entry.get_ref<const std::string&>().empty()) return std::nullopt;
        material.keys[i] = entry.get<std::string>();
    }
    return material;
}

// The key material, read from the settings file on first use; a missing or bad file is
// logged once.
std::uint64_t g_keysRevision = 1;

// Returns null without usable keys. The pointer leads into the shared state, so do not keep it
// across SetKeys or ResetForTests.
const KeyMaterial* Material() {
    State& s = S();
    if (!s.loaded) {
        s.loaded = true;
        ++g_keysRevision;
        const std::string path = engine::Application::dataPath() + "/" + EncryptedPlayerPrefs::kKeysFile;
        s.material = ReadKeyFile(path);
        if (!s.material)
            Debug::LogError("EncryptedPlayerPrefs : key settings missing or invalid in " + path +
                            ", checked values read as their defaults");
    }
    return s.material ? &*s.material : nullptr;
}

float RandomValue() {
    State& s = S();
    if (s.random) return s.random();
    return engine::Random::value();   // both ends included
}

// The int 50 with index 2 gives "int_", the private key, "_", keys[2], "_50". Changing this layout
// makes every stored check fail. The type is included so that the int 5 and the string "5" have
// different checks.
std::string CheckText(const KeyMaterial& m, const std::string& type, int index, const std::string& valueText) {
    return type + "_" + m.privateKey + "_" + m.keys[static_cast<std::size_t>(index)] + "_" + valueText;
}

} // namespace

// Saving and checking both go through this step, so their texts agree. 1.2345 becomes 1234, while
// -1.2345 becomes -1235, because floor rounds towards minus infinity.
std::string EncryptedPlayerPrefs::FloatCheckText(float value) {
    return engine::NumberText::Format(std::floor(value * 1000.0f));
}

int EncryptedPlayerPrefs::KeyIndex(float u) {
    const float scaled = std::floor(u * static_cast<float>(kKeyCount - 1));
    // Written as a negated test so that NaN lands here as well as negatives. Both limits come
    // before the cast, as converting an out-of-range float to int is undefined. For u = 0.5, 0.5 ×
    // 5 = 2.5 gives index 2.
    if (!(scaled >= 0)) return 0;
    if (scaled > static_cast<float>(kKeyCount - 1)) return static_cast<int>(kKeyCount - 1);
    return static_cast<int>(scaled);
}

std::string EncryptedPlayerPrefs::Md5(const std::string& text) {
    State& s = S();
    if (const std::string* cached = s.digests.Find(text)) return *cached;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // EVP_Digest returns 1 on success. A failure returns before Put, so it is not cached and the
    // next call tries again.
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        Debug::LogError("EncryptedPlayerPrefs : MD5 failed");
        return "";
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * length);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0x3A becomes "3a".
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0x0F];
    }
    return s.digests.Put(text, hex);
}

// The index is drawn anew on each save, so saving the same value twice may store different
// digests. Without keys nothing is written here, though the setter has already stored the value.
void EncryptedPlayerPrefs::SaveEncryption(const std::string& key, const std::string& type, const std::string& valueText) {
    const KeyMaterial* m = Material();
    if (!m) return;
    const int index = KeyIndex(RandomValue());
    engine::PlayerPrefs::SetString(key + kCheckSuffix, Md5(CheckText(*m, type, index, valueText)));
    engine::PlayerPrefs::SetInt(key + kIndexSuffix, index);
}

bool EncryptedPlayerPrefs::CheckEncryption(const std::string& key, const std::string& type, const std::string& valueText) {
    const KeyMaterial* m = Material();
    if (!m) return false;
    const int index = engine::PlayerPrefs::GetInt(key + kIndexSuffix, 0);
    // The index comes from the store, so it is checked before CheckText uses it to index the key
    // array.
    if (index < 0 || index >= static_cast<int>(kKeyCount)) return false;
    const std::string expected = Md5(CheckText(*m, type, index, valueText));
    if (!engine::PlayerPrefs::HasKey(key + kCheckSuffix)) return false;
    return engine::PlayerPrefs::GetString(key + kCheckSuffix, "") == expected;
}

void EncryptedPlayerPrefs::SetInt(const std::string& key, int value) {
    engine::PlayerPrefs::SetInt(key, value);
    SaveEncryption(key, "int", std::to_string(value));
}

void EncryptedPlayerPrefs::SetFloat(const std::string& key, float value) {
    engine::PlayerPrefs::SetFloat(key, value);
    SaveEncryption(key, "float", FloatCheckText(value));
}

void EncryptedPlayerPrefs::SetString(const std::string& key, const std::string& value) {
    engine::PlayerPrefs::SetString(key, value);
    SaveEncryption(key, "string", value);
}

int EncryptedPlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    const int value = engine::PlayerPrefs::GetInt(key, 0);
    return CheckEncryption(key, "int", std::to_string(value)) ? value : defaultValue;
}

float EncryptedPlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    const float value = engine::PlayerPrefs::GetFloat(key, 0.0f);
    return CheckEncryption(key, "float", FloatCheckText(value)) ? value : defaultValue;
}

std::string EncryptedPlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    std::string value = engine::PlayerPrefs::GetString(key, "");
    return CheckEncryption(key, "string", value) ? value : defaultValue;
}

// Looks at the value alone, so it can be true for a key whose getter returns the default.
bool EncryptedPlayerPrefs::HasKey(const std::string& key) { return engine::PlayerPrefs::HasKey(key); }

void EncryptedPlayerPrefs::DeleteKey(const std::string& key) {
    engine::PlayerPrefs::DeleteKey(key);
    engine::PlayerPrefs::DeleteKey(key + kCheckSuffix);
    engine::PlayerPrefs::DeleteKey(key + kIndexSuffix);
}

void EncryptedPlayerPrefs::DeleteAll() { engine::PlayerPrefs::DeleteAll(); }

void EncryptedPlayerPrefs::Save() { engine::PlayerPrefs::Save(); }

void EncryptedPlayerPrefs::SetKeys(const std::string& privateKey, const std::array<std::string, kKeyCount>& keys) {
    State& s = S();
    // Marking the state as loaded keeps Material from replacing these keys with the file's.
    s.loaded = true;
    s.material = KeyMaterial{privateKey, keys};
    s.digests.Clear();
    ++g_keysRevision;
}

void EncryptedPlayerPrefs::SetRandomSource(std::function<float()> source) { S().random = std::move(source); }

void EncryptedPlayerPrefs::ResetForTests() {
    State& s = S();
    s.loaded = false;
    s.material.reset();
    s.digests.Clear();
    s.random = nullptr;
    ++g_keysRevision;
}

std::uint64_t EncryptedPlayerPrefs::KeysRevision() { return g_keysRevision; }

std::size_t EncryptedPlayerPrefs::CachedDigestCount() { return S().digests.size(); }
