/*
 * Stores typed preferences per profile in EncryptedPlayerPrefs and keeps an index of keys and
 * types for each profile, which Dump and DeleteAll(profile) walk. Setters write the value at once
 * and then have AddKey list the key in memory; Save and deleteKey write the index text back. Dump
 * turns a profile into text, and Set and Merge parse such text completely before applying it.
 * While locked, the current-profile setters also write to an in-memory DataChunk, which is merged
 * on unlock. The shared state is one static object reached through S().
 */
#include "core/PlayerPrefsWrapper.h"

#include <memory>

#include "core/DataChunk.h"
#include "core/Debug.h"
#include "core/TextSplit.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/QVStandardExtUtiles.h"
#include "engine/NumberText.h"
#include "engine/render/Texture2D.h"

namespace {

constexpr std::string_view kKeys = PlayerPrefsWrapper::typedKeysSeperator;
constexpr std::string_view kType = PlayerPrefsWrapper::keyTypeSeperator;
constexpr std::string_view kValue = PlayerPrefsWrapper::keyValueSeperator;
constexpr const char* kCommon = "Common";
constexpr const char* kCurrentProfileKey = "CurrentProfile";
constexpr const char* kDefaultProfile = "Profile1";
constexpr const char* kAllKeys = "_AllKeys";
constexpr const char* kLockedWarning = "you tring to write on locked state ... please do unlock ";

using ProfileIndex = std::optional<std::vector<PlayerPrefsWrapper::KeyType>>;

struct State {
    std::vector<std::pair<std::string, ProfileIndex>> allTypedKeyes;   // in the order profiles became known
    bool locked = false;
    std::string lastError;
    std::unique_ptr<DataChunk> onLockedData;

    State() { Reset(); }
    void Reset() {
        allTypedKeyes.clear();
        // These four names are known from the start, with their indexes unread, so they work
        // without a SelectProfile call.
        for (const char* p : {"Profile1", "Profile2", "Profile3", kCommon}) allTypedKeyes.emplace_back(p, std::nullopt);
        locked = false;
        lastError.clear();
        // A fresh chunk drops writes buffered before the reset.
        onLockedData = std::make_unique<DataChunk>("onLockedData", DataChunk::SaveType::SaveMemory);
    }
    // The result points into the vector. Adding a profile can reallocate it, so look the profile
    // up again after a call that may add one.
    ProfileIndex* Find(const std::string& profile) {
        for (auto& [name, index] : allTypedKeyes)
            if (name == profile) return &index;
        return nullptr;
    }
};

// Built on first use, so callers do not depend on the initialisation order of statics in other
// files.
State& S() {
    static State state;
    return state;
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += separator;
        out += parts[i];
    }
    return out;
}

// Numbers go through NumberText, whose TryParse reads them back in ReadDump and SetValue.
std::string TextOf(const std::variant<int, float, std::string>& value) {
    if (const int* i = std::get_if<int>(&value)) return engine::NumberText::Format(*i);
    if (const float* f = std::get_if<float>(&value)) return engine::NumberText::Format(*f);
    return std::get<std::string>(value);
}

// Builds the index text that is stored under the profile. Separators stand only between entries,
// so an empty index gives empty text, which fillAllKeysFromPref reads back as no keys.
std::string IndexText(const std::vector<PlayerPrefsWrapper::KeyType>& index) {
    std::string text;
    for (std::size_t i = 0; i < index.size(); ++i) {
        if (i > 0) text += kKeys;
        text += index[i].ToString();
    }
    return text;
}

// One parsed dump entry. The value stays text here, and SetValue converts it when the entry is
// applied.
struct Piece {
    std::string key;
    int type = 0;
    std::string valueText;
};

// Reads the whole dump before anything is applied. Set's grammar refuses the chunk form's
// empty last piece; Merge's accepts it. A broken piece is logged and gives none.
std::optional<std::vector<Piece>> ReadDump(const std::string& data, const std::vector<std::string>& parts,
                                           bool acceptTrailingSeparator) {
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        // Only the last part may be empty, which is what a separator at the very end leaves
        // behind; an empty part in the middle still fails the search below.
        if (acceptTrailingSeparator && part.empty() && i + 1 == parts.size()) break;
        // The first value separator ends the typed key, so later ones belong to the value. That
        // works because AddKey refuses keys containing it.
        const std::size_t at = part.find(kValue);
        if (at == std::string::npos) {
            Debug::LogError("pair key is not correct : data is " + data);
            return std::nullopt;
        }
        const std::string typedKey = part.substr(0, at);
        const std::vector<std::string> keyAndType = SplitText(typedKey, kType);
        // Exactly two pieces are needed: a missing type, or a second type separator, refuses the
        // whole dump.
        if (keyAndType.size() != 2) {
            Debug::LogError("incorrect typed key " + typedKey);
            return std::nullopt;
        }
        Piece piece{keyAndType[0], 0, part.substr(at + kValue.size())};
        if (!engine::NumberText::TryParse(keyAndType[1], piece.type)) {
            Debug::LogError("type of " + piece.key + " is not a number : " + keyAndType[1]);
            return std::nullopt;
        }
        // Trial conversions whose results are dropped. Testing numbers here means a bad one is
        // found before Set has cleared the profile.
        int asInt = 0;
        float asFloat = 0;
        if (piece.type == PlayerPrefsWrapper::IntType && !engine::NumberText::TryParse(piece.valueText, asInt)) {
            Debug::LogError("value of " + piece.key + " is not an int : " + piece.valueText);
            return std::nullopt;
        }
        if (piece.type == PlayerPrefsWrapper::FloatType && !engine::NumberText::TryParse(piece.valueText, asFloat)) {
            Debug::LogError("value of " + piece.key + " is not a float : " + piece.valueText);
            return std::nullopt;
        }
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

} // namespace

// The form of an entry in both the index and the dump: key, separator, then the type as a decimal
// number.
std::string PlayerPrefsWrapper::KeyType::ToString() const { return key + std::string(kType) + std::to_string(type); }

std::string PlayerPrefsWrapper::TypeName(int type) {
    switch (type) {
    case Unknow: return "Unknow";
    case StringType: return "StringType";
    case IntType: return "IntType";
    case FloatType: return "FloatType";
    case TextureType: return "TextureType";
    // A type number read from text can lie outside the known ones, so it is shown as digits.
    default: return std::to_string(type);
    }
}

// --- current profile

std::string PlayerPrefsWrapper::GetString(const std::string& key, const std::string& defaultValue) {
    // The profile name is looked up again on each call, so SelectProfile takes effect from the
    // next access.
    return GetStringFromProfile(GetCurrentProfile(), key, defaultValue);
}

int PlayerPrefsWrapper::GetInt(const std::string& key, int defaultValue) {
    return GetIntFromProfile(GetCurrentProfile(), key, defaultValue);
}

float PlayerPrefsWrapper::GetFloat(const std::string& key, float defaultValue) {
    return GetFloatFromProfile(GetCurrentProfile(), key, defaultValue);
}

void PlayerPrefsWrapper::SetString(const std::string& key, const std::string& value) {
    // While locked, the value goes to the buffer as well as to the preferences. The buffered copy
    // is applied again on unlock, so it wins over a change made to the same key in between by a
    // named-profile call.
    if (S().locked) S().onLockedData->SetString(key, value);
    SetStringToProfile(GetCurrentProfile(), key, value);
}

void PlayerPrefsWrapper::SetInt(const std::string& key, int value) {
    if (S().locked) S().onLockedData->SetInt(key, value);
    SetIntToProfile(GetCurrentProfile(), key, value);
}

void PlayerPrefsWrapper::SetFloat(const std::string& key, float value) {
    if (S().locked) {
        Debug::LogWarning(kLockedWarning);
        S().onLockedData->SetFloat(key, value);
    }
    SetFloatToProfile(GetCurrentProfile(), key, value);
}

std::shared_ptr<engine::Texture2D> PlayerPrefsWrapper::GetIcon(const std::string& key) {
    auto picture = std::make_shared<engine::Texture2D>(1, 1);
    QVStandardExt::UTILES::setFromStringData(*picture, GetString(key));
    return picture;
}

std::shared_ptr<engine::Texture2D> PlayerPrefsWrapper::GetIcon(const std::string& key, std::shared_ptr<engine::Texture2D> defaultValue) {
    auto picture = GetIcon(key);
    // GetIcon starts from a 1x1 picture, so that size is taken to mean nothing was loaded. A
    // stored icon that really is 1x1 gives defaultValue too.
    return picture->width() == 1 && picture->height() == 1 ? defaultValue : picture;
}

void PlayerPrefsWrapper::SetIcon(const std::string& key, const std::shared_ptr<engine::Texture2D>& picture) {
    // Tested before the lock branch, so neither the buffer nor the conversion to text receives a
    // null picture.
    if (!picture) {
        Debug::LogError("no picture for " + key);
        return;
    }
    if (S().locked) {
        Debug::LogWarning(kLockedWarning);
        S().onLockedData->SetIcon(key, picture);
    }
    // The picture is kept as text under its own type. SetValue also lists the key, so no AddKey
    // call follows.
    SetValue(GetCurrentProfile(), key, TextureType, QVStandardExt::UTILES::getStringData(*picture));
}

bool PlayerPrefsWrapper::HasKey(const std::string& key) { return HasKeyInProfile(GetCurrentProfile(), key); }

void PlayerPrefsWrapper::DeleteKey(const std::string& key) { deleteKey(key, GetCurrentProfile()); }

// --- named profiles

std::string PlayerPrefsWrapper::GetStringFromProfile(const std::string& profile, const std::string& key,
                                                     const std::string& defaultValue) {
    // The storage key is a plain join: profile "Profile1" and key "Gold" give "Profile1Gold".
    return EncryptedPlayerPrefs::GetString(profile + key, defaultValue);
}

int PlayerPrefsWrapper::GetIntFromProfile(const std::string& profile, const std::string& key, int defaultValue) {
    return EncryptedPlayerPrefs::GetInt(profile + key, defaultValue);
}

float PlayerPrefsWrapper::GetFloatFromProfile(const std::string& profile, const std::string& key, float defaultValue) {
    return EncryptedPlayerPrefs::GetFloat(profile + key, defaultValue);
}

void PlayerPrefsWrapper::SetStringToProfile(const std::string& profile, const std::string& key, const std::string& value) {
    EncryptedPlayerPrefs::SetString(profile + key, value);
    // The write alone is not enough: Dump and DeleteAll(profile) reach only keys listed in the
    // index.
    AddKey(key, StringType, profile);
}

void PlayerPrefsWrapper::SetIntToProfile(const std::string& profile, const std::string& key, int value) {
    EncryptedPlayerPrefs::SetInt(profile + key, value);
    AddKey(key, IntType, profile);
}

void PlayerPrefsWrapper::SetFloatToProfile(const std::string& profile, const std::string& key, float value) {
    EncryptedPlayerPrefs::SetFloat(profile + key, value);
    AddKey(key, FloatType, profile);
}

void PlayerPrefsWrapper::SetIconToProfile(const std::string& profile, const std::string& key,
                                          const std::shared_ptr<engine::Texture2D>& picture) {
    if (!picture) {
        Debug::LogError("no picture for " + key);
        return;
    }
    SetValue(profile, key, TextureType, QVStandardExt::UTILES::getStringData(*picture));
    AddKey(key, TextureType, profile);
}

bool PlayerPrefsWrapper::HasKeyInProfile(const std::string& profile, const std::string& key) {
    return EncryptedPlayerPrefs::HasKey(profile + key);
}

void PlayerPrefsWrapper::DeleteKeyFromProfile(const std::string& profile, const std::string& key) {
    deleteKey(key, profile);
}

// --- profiles

std::string PlayerPrefsWrapper::GetCurrentProfile() {
    // The selection is stored in the Common profile, so reading it does not need the current
    // profile. "Profile1" applies until one has been selected.
    return GetStringFromProfile(kCommon, kCurrentProfileKey, kDefaultProfile);
}

void PlayerPrefsWrapper::SelectProfile(const std::string& profile) {
    SetStringToProfile(kCommon, kCurrentProfileKey, profile);
    // A new name joins the list with its index unread. Without this, AddKey and Set would refuse
    // the profile as not selected.
    if (!S().Find(profile)) S().allTypedKeyes.emplace_back(profile, std::nullopt);
}

// Maps "Profile1" to 0, "Profile2" to 1 and "Profile3" to 2. Other names, Common included, are
// logged and give -1.
int PlayerPrefsWrapper::GetProfileIndex(const std::string& profile) {
    for (int i = 0; i < 3; ++i)
        if (profile == "Profile" + std::to_string(i + 1)) return i;
    Debug::LogError("Unknown profile " + profile);
    return -1;
}

int PlayerPrefsWrapper::GetCurrentProfileIndex() {
    const std::string profile = GetCurrentProfile();
    for (int i = 0; i < 3; ++i)
        if (profile == "Profile" + std::to_string(i + 1)) return i;
    Debug::LogError("undefined profile name");
    return -1;
}

// The inverse of GetProfileIndex: 2 gives "Profile3", and an index outside 0..2 is logged and
// gives an empty name.
std::string PlayerPrefsWrapper::GetProfile(int index) {
    if (index >= 0 && index <= 2) return "Profile" + std::to_string(index + 1);
    Debug::LogError("wrong profile index ");
    return "";
}

void PlayerPrefsWrapper::Save() {
    std::vector<std::string> names;
    // Copies the names so that the loop below holds no iterator into the profile list while it
    // calls out.
    for (const auto& entry : S().allTypedKeyes) names.push_back(entry.first);
    for (const std::string& name : names) fillPrefFromAllKeys(name);
    // Comes after the index texts are set, so that one save covers the values and the lists that
    // name them.
    EncryptedPlayerPrefs::Save();
}

void PlayerPrefsWrapper::DeleteAll(const std::string& profile) {
    ProfileIndex* index = S().Find(profile);
    if (!index) {
        Debug::LogError("profile " + profile + " not selected");
        return;
    }
    // The keys to delete are known only from the index, so an unread one is loaded first.
    if (!*index) fillAllKeysFromPref(profile);
    index = S().Find(profile);
    for (const KeyType& entry : **index) EncryptedPlayerPrefs::DeleteKey(profile + entry.key);
    // The stored index is emptied and the one in memory marked unread, so the next AddKey starts
    // from an empty list.
    EncryptedPlayerPrefs::SetString(profile + kAllKeys, "");
    *index = std::nullopt;
    EncryptedPlayerPrefs::Save();
}

void PlayerPrefsWrapper::DeleteAll() {
    // Marks these indexes unread, since Save would write a loaded one back and list keys that no
    // longer exist.
    for (const char* p : {"Profile1", "Profile2", "Profile3", kCommon})
        if (ProfileIndex* index = S().Find(p)) *index = std::nullopt;
    EncryptedPlayerPrefs::DeleteAll();
}

// --- text form

std::string PlayerPrefsWrapper::Dump(const std::string& profile) {
    S().lastError.clear();
    // Brings the stored index up to date first, because the dump is built from that text and not
    // from the list in memory.
    Save();
    const std::string indexText = EncryptedPlayerPrefs::GetString(profile + kAllKeys, "");
    if (indexText.empty()) {
        Debug::Log("profile " + profile + "is fresh : no data saved yet");
        return "";
    }
    const std::vector<std::string> parts = SplitText(indexText, kKeys);
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part.empty()) {
            Debug::Log("key is empty ");
            continue;
        }
        const std::vector<std::string> keyAndType = SplitText(part, kType);
        int type = 0;
        // One bad entry abandons the whole dump. A fresh profile gives an empty result too, so
        // LastError is what tells the two cases apart.
        if (keyAndType.size() != 2 || !engine::NumberText::TryParse(keyAndType[1], type)) {
            Debug::LogError("key , type is incorrect " + part);
            S().lastError = "wrong data";
            return "";
        }
        // The index part is reused as it stands and the value follows its separator, which is the
        // layout ReadDump takes apart.
        text += part;
        text += kValue;
        text += TextOf(GetValue(profile, keyAndType[0], type));
        // No separator follows the last part, because Set refuses a dump that ends in an empty
        // piece.
        if (i + 1 < parts.size()) text += kKeys;
    }
    return text;
}

std::string PlayerPrefsWrapper::Dump(int profileIndex) { return Dump(GetProfile(profileIndex)); }

// Checks that the text splits into entries with a key and a numeric type, without changing a
// preference. It does not test whether int and float values parse, so Set can still refuse a text
// that passes here. The reason for a refusal stays in LastError until the next Validate or Dump
// clears it.
bool PlayerPrefsWrapper::Validate(const std::string& profile, const std::string& data) {
    std::string& lastError = S().lastError;
    lastError.clear();
    if (data.empty()) {
        lastError = "data is empty";
        Debug::Log("no data to copy : may be it is fresh create");
        return false;
    }
    const std::vector<std::string> parts = SplitText(data, kKeys);
    Debug::Log(" validating datas : " + Join(parts, " "));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        const std::size_t at = part.find(kValue);
        if (at == std::string::npos) {
            lastError = "pair key is not correct key is " + part;
            if (i + 1 < parts.size()) lastError += " next key is " + parts[i + 1];
            Debug::LogError("pair key is not correct key is " + part + " data is " + data);
            return false;
        }
        const std::string typedKey = part.substr(0, at);
        const std::vector<std::string> keyAndType = SplitText(typedKey, kType);
        if (keyAndType.size() != 2) {
            lastError = "incorrect typed key " + typedKey;
            Debug::LogError(lastError);
            return false;
        }
        int type = 0;
        if (!engine::NumberText::TryParse(keyAndType[1], type)) {
            lastError = "incorrect key type " + typedKey;
            Debug::LogError(lastError);
            return false;
        }
    }
    return true;
}

bool PlayerPrefsWrapper::Validate(int profileIndex, const std::string& data) {
    return Validate(GetProfile(profileIndex), data);
}

// Replaces the contents of a known profile. The order matters: the text is parsed in full before
// DeleteAll, so a broken dump leaves the old values in place, and the final Save stores the
// rebuilt index.
void PlayerPrefsWrapper::Set(const std::string& profile, const std::string& data) {
    if (data.empty()) {
        Debug::Log("no data to copy : may be it is fresh create");
        return;
    }
    if (!S().Find(profile)) {
        Debug::LogError("profile " + profile + " not selected");
        return;
    }
    const std::vector<std::string> parts = SplitText(data, kKeys);
    const auto pieces = ReadDump(data, parts, false);
    if (!pieces) return;
    DeleteAll(profile);
    Debug::Log("------------------replacing local player pref -----------------------" + Join(parts, " "));
    for (const Piece& p : *pieces) SetValue(profile, p.key, p.type, p.valueText);
    Save();
}

void PlayerPrefsWrapper::Set(int profileIndex, const std::string& data) { Set(GetProfile(profileIndex), data); }

// Lays the dump over the profile: keys it names are overwritten and others stay. As in Set, a
// piece that cannot be read stops the merge before the first write.
void PlayerPrefsWrapper::Merge(const std::string& profile, const std::string& data) {
    if (data.empty()) {
        Debug::LogWarning("no data to merge ");
        return;
    }
    const std::vector<std::string> parts = SplitText(data, kKeys);
    const auto pieces = ReadDump(data, parts, true);
    if (!pieces) return;
    Debug::Log("------------------merging local player pref -----------------------" + Join(parts, " "));
    for (const Piece& p : *pieces) SetValue(profile, p.key, p.type, p.valueText);
    Save();
}

const std::string& PlayerPrefsWrapper::LastError() { return S().lastError; }

bool PlayerPrefsWrapper::Lock() { return S().locked; }

// Both directions end with an empty buffer, so a lock starts without leftovers. Calling this with
// true while already locked empties the buffer as well.
void PlayerPrefsWrapper::SetLock(bool locked) {
    S().locked = locked;
    // Must run before the DeleteAll below, which discards the buffered writes. They go to the
    // profile that is current at this moment.
    if (!locked) Merge(GetCurrentProfile(), S().onLockedData->Dump());
    S().onLockedData->DeleteAll();
}

// Refers to the chunk owned by State. ResetForTests replaces that chunk, so do not keep the
// reference across it.
DataChunk& PlayerPrefsWrapper::LockBuffer() { return *S().onLockedData; }

// --- internal steps

bool PlayerPrefsWrapper::SetValue(const std::string& profile, const std::string& key, int type,
                                  const std::string& valueText) {
    const std::string storageKey = profile + key;
    switch (type) {
    case IntType: {
        int value = 0;
        // Text that does not parse returns before the store and the index are touched, so the old
        // value stays.
        if (!engine::NumberText::TryParse(valueText, value)) {
            Debug::LogError("value of " + key + " is not an int : " + valueText);
            return false;
        }
        EncryptedPlayerPrefs::SetInt(storageKey, value);
        break;
    }
    case FloatType: {
        float value = 0;
        if (!engine::NumberText::TryParse(valueText, value)) {
            Debug::LogError("value of " + key + " is not a float : " + valueText);
            return false;
        }
        EncryptedPlayerPrefs::SetFloat(storageKey, value);
        break;
    }
    // Textures are already text at this point, so they share the string path; the type in the
    // index is what tells them apart.
    case StringType:
    case TextureType:
        EncryptedPlayerPrefs::SetString(storageKey, valueText);
        break;
    default:
        Debug::LogError("Unknow key type " + key + " " + TypeName(type));
        break;
    }
    AddKey(key, type, profile);
    return true;
}

std::variant<int, float, std::string> PlayerPrefsWrapper::GetValue(const std::string& profile, const std::string& key,
                                                                    int type) {
    const std::string storageKey = profile + key;
    switch (type) {
    case StringType:
    case TextureType: return EncryptedPlayerPrefs::GetString(storageKey);
    case IntType: return EncryptedPlayerPrefs::GetInt(storageKey);
    case FloatType: return EncryptedPlayerPrefs::GetFloat(storageKey);
    default:
        Debug::LogError("Unknow key type " + key + " " + std::to_string(type));
        return std::string();
    }
}

int PlayerPrefsWrapper::getType(const engine::Value& value) {
    // A null value is logged and then treated as a string.
    if (value.empty()) {
        Debug::LogError("value of key is null");
        return StringType;
    }
    if (value.As<std::string>()) return StringType;
    if (value.As<int>()) return IntType;
    // There is no separate type for double, so it is reported as FloatType.
    if (value.As<float>() || value.As<double>()) return FloatType;
    return Unknow;
}

// Lists a key in the index in memory; the text form is written later. The refusals come before the
// index is touched, and a key already listed leaves the entry as it was.
void PlayerPrefsWrapper::AddKey(const std::string& key, int type, const std::string& profile) {
    if (profile.empty()) return;
    if (key.empty()) {
        Debug::LogError("you trying to add empty key");
        return;
    }
    // A separator inside a key would make the stored text split in the wrong place: a key
    // containing keyTypeSeperator would give three pieces where the readers require two.
    for (std::string_view separator : {kKeys, kType, kValue}) {
        if (key.find(separator) != std::string::npos) {
            Debug::LogError("key " + key + " is invalid it contains " + std::string(separator));
            return;
        }
    }
    ProfileIndex* index = S().Find(profile);
    if (!index) {
        Debug::LogError("profile " + profile + " not selected");
        return;
    }
    // The stored index has to be loaded before the first addition. Starting from an empty list
    // instead, the next Save would overwrite the stored text and lose the keys it named.
    if (!*index) {
        fillAllKeysFromPref(profile);
        index = S().Find(profile);
    }
    for (const KeyType& entry : **index)
        if (entry.key == key) return;
    (*index)->push_back({key, type});
}

// Replaces the index in memory with the stored one. Empty text still gives a list, with no
// entries, so the profile then counts as read.
void PlayerPrefsWrapper::fillAllKeysFromPref(const std::string& profile) {
    const std::string text = EncryptedPlayerPrefs::GetString(profile + kAllKeys, "");
    std::vector<KeyType> entries;
    if (!text.empty()) {
        for (const std::string& part : SplitText(text, kKeys)) {
            const std::vector<std::string> keyAndType = SplitText(part, kType);
            int type = 0;
            if (keyAndType.size() != 2 || !engine::NumberText::TryParse(keyAndType[1], type)) {
                Debug::LogError("key , type is incorrect " + part);
                // Unlike Dump, which gives up, loading drops the malformed entry and keeps the
                // rest.
                continue;
            }
            entries.push_back({keyAndType[0], type});
        }
    }
    // A profile that is not in the list yet is added here with its index already loaded, which
    // makes it known to Find.
    if (ProfileIndex* index = S().Find(profile)) *index = std::move(entries);
    else S().allTypedKeyes.emplace_back(profile, std::move(entries));
}

void PlayerPrefsWrapper::fillPrefFromAllKeys(const std::string& profile) {
    const ProfileIndex* index = S().Find(profile);
    // An unread index is skipped: the stored text is then still the valid one and must not be
    // replaced.
    if (index && *index) EncryptedPlayerPrefs::SetString(profile + kAllKeys, IndexText(**index));
}

// Deletes the value, then its index entry, and writes the index text at once, so the stored list
// does not wait for a Save to drop the key.
void PlayerPrefsWrapper::deleteKey(const std::string& key, const std::string& profile) {
    EncryptedPlayerPrefs::DeleteKey(profile + key);
    if (ProfileIndex* index = S().Find(profile)) {
        if (*index) {
            auto& entries = **index;
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if (it->key == key) {
                    entries.erase(it);
                    // Erasing invalidates the iterator, so the loop must end here. One match is
                    // enough, as AddKey does not list a key twice.
                    break;
                }
            }
        } else {
            Debug::LogError("value is null for key " + key);
        }
    }
    fillPrefFromAllKeys(profile);
}

// Null means either an unknown profile or one whose index is not loaded; IsKnown tells the two
// apart. The pointer refers to live state, so do not hold it across calls that add keys or clear
// the profile.
const std::vector<PlayerPrefsWrapper::KeyType>* PlayerPrefsWrapper::Index(const std::string& profile) {
    const ::ProfileIndex* index = S().Find(profile);
    return index && *index ? &**index : nullptr;
}

bool PlayerPrefsWrapper::IsKnown(const std::string& profile) { return S().Find(profile) != nullptr; }

// Resets the state in memory; the stored preferences keep their contents and are read again on
// demand.
void PlayerPrefsWrapper::ResetForTests() { S().Reset(); }
