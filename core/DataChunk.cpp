/*
 * Keeps entries in a vector, with a hash map from key to position, so lookups are quick and a dump
 * follows insertion order. Writes take one of two paths: the object form stores a ready value, the
 * text form parses by type first. Listeners run inside the setter, after the value is stored, and
 * may call back into the chunk, which is why entries are looked up again afterwards. Set feeds a
 * dump back through the text form. Under SaveLocally, setters store nothing and reads give their
 * defaults.
 */
#include "core/DataChunk.h"

#include <algorithm>

#include "core/Debug.h"
#include "core/TextSplit.h"
#include "core/QVStandardExtUtiles.h"
#include "engine/NumberText.h"
#include "engine/render/Texture2D.h"
#include "engine/GameObject.h"

namespace {

constexpr std::string_view kKeys = DataChunk::typedKeysSeperator;
constexpr std::string_view kType = DataChunk::keyTypeSeperator;
constexpr std::string_view kValue = DataChunk::keyValueSeperator;

engine::Value ToValue(const DataChunk::Stored& stored) {
    return std::visit([](const auto& v) { return engine::Value(v); }, stored);
}

} // namespace

void DataChunk::ValueChangeListeners::Remove(const Listener& listener) {
    // Compares shared pointers, so the handle returned at registration is needed; an equal
    // callback registered separately does not match. An unknown handle is ignored.
    auto it = std::find(listeners.begin(), listeners.end(), listener);
    if (it != listeners.end()) listeners.erase(it);
}

DataChunk::DataChunk(std::string name, SaveType saveType) : type(saveType), dataName(std::move(name)) {}

std::string DataChunk::TypeName(int dataType) {
    switch (dataType) {
    case Unknow: return "Unknow";
    case StringType: return "StringType";
    case IntType: return "IntType";
    case FloatType: return "FloatType";
    case TextureType: return "TextureType";
    case SerializableObject: return "SerializableObject";
    default: return std::to_string(dataType);
    }
}

std::string DataChunk::TextOf(const Stored& value) {
    if (const int* i = std::get_if<int>(&value)) return engine::NumberText::Format(*i);
    if (const float* f = std::get_if<float>(&value)) return engine::NumberText::Format(*f);
    return std::get<std::string>(value);
}

// The pointer leads into the vector, so adding or deleting an entry can invalidate it. Do not keep
// it across a write.
const DataChunk::DataValue* DataChunk::Find(const std::string& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &memoryData[it->second].second;
}

DataChunk::DataValue* DataChunk::FindMutable(const std::string& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &memoryData[it->second].second;
}

void DataChunk::CallListeners(const std::string& key, const engine::Value& value) {
    auto it = valueChangeListener.find(key);
    if (it == valueChangeListener.end()) return;
    // The copied shared pointers also keep each listener alive for this round: one removed by an
    // earlier listener is still called this time.
    const std::vector<Listener> listeners = it->second.listeners;   // a listener may edit the list
    for (const Listener& l : listeners) {
        engine::Object* sender = l->sender.get();
        if (const std::string* message = std::get_if<std::string>(&l->call)) {
            // A message needs a GameObject as sender. A null sender fails the cast as well and
            // ends in the log entry.
            if (auto* target = dynamic_cast<engine::GameObject*>(sender)) {
                target->SendMessage(*message, value, engine::SendMessageOptions::RequireReceiver);
            } else {
                Debug::LogError("DataChunk : no scene object to send " + *message + " to, key " + key);
            }
        } else if (const CallBack& callback = std::get<CallBack>(l->call)) {
            // Reached when the std::function holds a target; an empty callback is passed over.
            callback(sender, value);
        }
    }
}

void DataChunk::SetValue(const std::string& key, int dataType, const Stored& value) {
    SetObject(key, dataType, value, ToValue(value));
}

// Takes the stored form and the form shown to listeners separately, because for a picture they
// differ: text is stored, the picture is handed out.
void DataChunk::SetObject(const std::string& key, int dataType, const Stored& value, const engine::Value& given) {
    if (type != SaveType::SaveMemory) return;
    if (DataValue* existing = FindMutable(key)) {
        existing->value = value;
        dataChanged = true;
        CallListeners(key, given);
        // A listener may have added or deleted keys, so the earlier pointer can be stale by now.
        // If the key is gone, nothing more is written.
        if (DataValue* again = FindMutable(key)) again->type = dataType;
        return;
    }
    // The size before the append is the new entry's position, so this must come before
    // emplace_back.
    index_[key] = memoryData.size();
    memoryData.emplace_back(key, DataValue{dataType, value});
    dataChanged = true;
    CallListeners(key, given);
}

// Returns false just for text that does not parse as its number type. Other skipped writes return
// true, so Set carries on with the next entry.
bool DataChunk::SetValue(const std::string& key, int dataType, const std::string& text) {
    if (type != SaveType::SaveMemory) return true;
    // Types outside 1 to 4 are logged and not stored.
    if (dataType < StringType || dataType > TextureType) {
        Debug::Log("Profile : Unknow key type " + key + " " + TypeName(dataType));
        return true;
    }
    Stored value = text;
    if (dataType == IntType) {
        int parsed = 0;
        // Parsing happens before the entry is touched, so a bad text leaves the old value in place
        // and calls no listener.
        if (!engine::NumberText::TryParse(text, parsed)) {
            Debug::LogError("Profile : value of " + key + " is not an int : " + text);
            return false;
        }
        value = parsed;
    } else if (dataType == FloatType) {
        float parsed = 0;
        if (!engine::NumberText::TryParse(text, parsed)) {
            Debug::LogError("Profile : value of " + key + " is not a float : " + text);
            return false;
        }
        value = parsed;
    }
    if (DataValue* existing = FindMutable(key)) {
        // Compares texts, not numbers: a number written in another form counts as a change even
        // when it parses to the same value. Equal text leaves the value and the change flag alone
        // and calls nobody.
        if (TextOf(existing->value) != text) {
            existing->value = std::move(value);
            dataChanged = true;
            // Listeners get the given text here, even for int and float entries, whereas SetInt
            // and SetFloat hand them a value made from the number.
            CallListeners(key, engine::Value(text));
        }
        if (DataValue* again = FindMutable(key)) again->type = dataType;
        return true;
    }
    index_[key] = memoryData.size();
    memoryData.emplace_back(key, DataValue{dataType, std::move(value)});
    dataChanged = true;
    CallListeners(key, engine::Value(text));
    return true;
}

// Wrapping in Stored selects the object form, so setting the same number again still notifies.
void DataChunk::SetInt(const std::string& key, int value) { SetValue(key, IntType, Stored(value)); }
void DataChunk::SetFloat(const std::string& key, float value) { SetValue(key, FloatType, Stored(value)); }
// Selects the text form, so storing the same text again does not notify.
void DataChunk::SetString(const std::string& key, const std::string& text) { SetValue(key, StringType, text); }
void DataChunk::SetIcon(const std::string& key, const std::string& pictureText) { SetValue(key, TextureType, pictureText); }
void DataChunk::SetIcon(const std::string& key, const std::shared_ptr<engine::Texture2D>& picture) {
    // Checked before the dereference below; an entry already stored under the key stays.
    if (!picture) {
        Debug::LogError("DataChunk : no picture for " + key);
        return;
    }
    SetObject(key, TextureType, Stored(QVStandardExt::UTILES::getStringData(*picture)), engine::Value(picture));
}

void DataChunk::SetDefaultInt(const std::string&, int) { Debug::Log("not implementet"); }

engine::Value DataChunk::GetValue(const std::string& key) const { return GetValue(key, engine::Value()); }

engine::Value DataChunk::GetValue(const std::string& key, const engine::Value& defaultValue) const {
    if (type != SaveType::SaveMemory) return defaultValue;
    const DataValue* v = Find(key);
    return v ? ToValue(v->value) : defaultValue;
}

int DataChunk::GetInt(const std::string& key, int defaultValue) const {
    const DataValue* v = type == SaveType::SaveMemory ? Find(key) : nullptr;
    // The alternative held in the variant decides, not the type tag. A missing key, SaveLocally
    // and a value of another kind all end in the default.
    const int* i = v ? std::get_if<int>(&v->value) : nullptr;
    return i ? *i : defaultValue;
}

float DataChunk::GetFloat(const std::string& key, float defaultValue) const {
    const DataValue* v = type == SaveType::SaveMemory ? Find(key) : nullptr;
    const float* f = v ? std::get_if<float>(&v->value) : nullptr;
    return f ? *f : defaultValue;
}

std::string DataChunk::GetString(const std::string& key, const std::string& defaultValue) const {
    const DataValue* v = type == SaveType::SaveMemory ? Find(key) : nullptr;
    // A picture is held as text too, so this also returns a picture's text, which GetIconAsString
    // relies on.
    const std::string* s = v ? std::get_if<std::string>(&v->value) : nullptr;
    return s ? *s : defaultValue;
}

std::string DataChunk::GetIconAsString(const std::string& key) const { return GetString(key, ""); }

std::shared_ptr<engine::Texture2D> DataChunk::GetIcon(const std::string& key) const {
    const std::string text = GetIconAsString(key);
    if (text.empty()) return std::make_shared<engine::Texture2D>(2, 2);
    auto picture = std::make_shared<engine::Texture2D>(1, 1);
    QVStandardExt::UTILES::setFromStringData(*picture, text);
    return picture;
}

std::shared_ptr<engine::Texture2D> DataChunk::GetIcon(const std::string& key, std::shared_ptr<engine::Texture2D> defaultValue) const {
    // The default serves a missing key. A key that exists but holds a number or an empty text
    // gives the new 2x2 picture instead.
    return HasKey(key) ? GetIcon(key) : defaultValue;
}

bool DataChunk::HasKey(const std::string& key) const { return type == SaveType::SaveMemory && Find(key) != nullptr; }

// Both containers must be cleared together, since the index holds positions in the vector.
// Registered listeners stay and are not called.
void DataChunk::DeleteAll() {
    memoryData.clear();
    index_.clear();
}

void DataChunk::DeleteKey(const std::string& key) {
    Debug::Log("not implementet");
    auto it = index_.find(key);
    if (it == index_.end()) return;
    memoryData.erase(memoryData.begin() + static_cast<std::ptrdiff_t>(it->second));
    index_.clear();
    // Erasing moves every later entry down one place, so the positions are rebuilt: after deleting
    // the first of a, b, c, b is at 0 and c at 1. The cost grows with the number of entries.
    for (std::size_t i = 0; i < memoryData.size(); ++i) index_[memoryData[i].first] = i;
}

// An int 7 under "coins" becomes "coins.type.2=value=7-key-". The type number is written out, so
// changing the DataType values would change how existing dumps read.
std::string DataChunk::Dump() const {
    if (type != SaveType::SaveMemory) return "";
    std::string text;
    for (const auto& [key, v] : memoryData) {
        text += key;
        text += kType;
        text += std::to_string(v.type);
        text += kValue;
        text += TextOf(v.value);
        text += kKeys;
    }
    Debug::Log(" dump = " + text);
    return text;
}

// Adds to what is stored: keys absent from the dump stay, and entries read before a broken piece
// are kept, with their listeners already called.
bool DataChunk::Set(const std::string& data) {
    const std::vector<std::string> parts = SplitText(data, kKeys);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        // Dump ends each entry with the separator, so an empty last piece is normal. An empty
        // piece elsewhere fails the next check.
        if (part.empty() && i + 1 == parts.size()) break;
        // The first separator splits the pair, so the value itself may contain "=value=".
        const std::size_t at = part.find(kValue);
        if (at == std::string::npos) {
            Debug::Log("Profile : pair key is not correct : data is " + data);
            return false;
        }
        const std::string typedKey = part.substr(0, at);
        const std::vector<std::string> keyAndType = SplitText(typedKey, kType);
        if (keyAndType.size() != 2) {
            Debug::Log("Profile : incorrect typed key " + typedKey);
            return false;
        }
        int dataType = 0;
        if (!engine::NumberText::TryParse(keyAndType[1], dataType)) {
            Debug::LogError("Profile : type of " + keyAndType[0] + " is not a number : " + keyAndType[1]);
            return false;
        }
        if (!SetValue(keyAndType[0], dataType, part.substr(at + kValue.size()))) return false;
    }
    return true;
}

void DataChunk::Save() { Debug::Log("not implementet"); }
void DataChunk::Merge(const std::string&) { Debug::Log("not implementet"); }
bool DataChunk::Validate(const std::string&) {
    Debug::Log("not implementet");
    return false;
}

// Adds to the key's listeners; keep the returned handle to remove this one later. The
// SetValueChangeCallBack forms replace the whole list with the new listener.
DataChunk::Listener DataChunk::AddValueChangeCallBack(const std::string& key, CallBack callback, engine::Object* sender) {
    auto listener = std::make_shared<ValueChangeCallBack>(ValueChangeCallBack{key, sender, std::move(callback)});
    valueChangeListener[key].Add(listener);
    return listener;
}

DataChunk::Listener DataChunk::SetValueChangeCallBack(const std::string& key, engine::Object* sender, CallBack call) {
    auto listener = std::make_shared<ValueChangeCallBack>(ValueChangeCallBack{key, sender, std::move(call)});
    valueChangeListener[key].listeners = {listener};
    return listener;
}

DataChunk::Listener DataChunk::SetValueChangeCallBack(const std::string& key, engine::Object* sender,
                                                      const std::string& message) {
    auto listener = std::make_shared<ValueChangeCallBack>(ValueChangeCallBack{key, sender, message});
    valueChangeListener[key].listeners = {listener};
    return listener;
}

// Null for a key that never had a listener registered. The pointer stays valid while other keys
// are added, because unordered_map does not move its elements.
DataChunk::ValueChangeListeners* DataChunk::Listeners(const std::string& key) {
    auto it = valueChangeListener.find(key);
    return it == valueChangeListener.end() ? nullptr : &it->second;
}
