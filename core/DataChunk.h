#pragma once
// A named, typed key/value set in memory with change flags, per-key change listeners and
// a text form (the dump) that shares the profile dump's separators. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Ref.h"
#include "engine/Value.h"

namespace engine {
class Object;
class Texture2D;
}

class DataChunk {
public:
    enum class SaveType { SaveLocally = 1, SaveMemory = 2 };   // SaveLocally stores nothing
    enum DataType { Unknow = 0, StringType = 1, IntType = 2, FloatType = 3, TextureType = 4, SerializableObject = 5 };

    static constexpr const char* typedKeysSeperator = "-key-";
    static constexpr const char* keyTypeSeperator = ".type.";
    static constexpr const char* keyValueSeperator = "=value=";

    // An int, a float or a text; a picture is held as its text form.
    using Stored = std::variant<int, float, std::string>;
    struct DataValue {
        int type = Unknow;
        Stored value;
    };

    using CallBack = std::function<void(engine::Object* sender, const engine::Value& value)>;
    // One listener: a callback, or the name of a message sent to the sender (a scene object).
    struct ValueChangeCallBack {
        std::string key;
        engine::Ref<engine::Object> sender;
        std::variant<CallBack, std::string> call;
    };
    using Listener = std::shared_ptr<ValueChangeCallBack>;
    struct ValueChangeListeners {
        std::vector<Listener> listeners;
        void Add(Listener listener) { listeners.push_back(std::move(listener)); }
        void Remove(const Listener& listener);
    };

    DataChunk(std::string name, SaveType saveType);

    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& text);
    void SetIcon(const std::string& key, const std::string& pictureText);
    // Stores the picture's text form; listeners get the picture itself.
    void SetIcon(const std::string& key, const std::shared_ptr<engine::Texture2D>& picture);
    void SetDefaultInt(const std::string& key, int value);

    // The stored value, or none.
    engine::Value GetValue(const std::string& key) const;
    engine::Value GetValue(const std::string& key, const engine::Value& defaultValue) const;
    // Typed reads do not convert: another type's entry gives the default.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    std::string GetIconAsString(const std::string& key) const;
    // A new 2x2 picture when nothing or an empty text is stored, else a new picture read
    // from the stored text (1x1 when it does not read).
    std::shared_ptr<engine::Texture2D> GetIcon(const std::string& key) const;
    std::shared_ptr<engine::Texture2D> GetIcon(const std::string& key, std::shared_ptr<engine::Texture2D> defaultValue) const;
    bool HasKey(const std::string& key) const;
    const DataValue* Find(const std::string& key) const;

    void DeleteAll();
    // Not implemented: logs and removes the entry, so no entry is left without a value.
    void DeleteKey(const std::string& key);
    std::string Dump() const;
    // Reads a dump into the chunk; stops at a broken piece, which is logged (false).
    bool Set(const std::string& data);
    void Save();
    void Merge(const std::string& data);
    bool Validate(const std::string& data);

    Listener AddValueChangeCallBack(const std::string& key, CallBack callback, engine::Object* sender = nullptr);
    Listener SetValueChangeCallBack(const std::string& key, engine::Object* sender, CallBack call);
    Listener SetValueChangeCallBack(const std::string& key, engine::Object* sender, const std::string& message);
    ValueChangeListeners* Listeners(const std::string& key);

    bool Locked() const { return locked; }
    void SetLocked(bool value) { locked = value; }
    bool DataChanged() const { return dataChanged; }
    const std::string& Name() const { return dataName; }
    SaveType Type() const { return type; }
    std::size_t Count() const { return memoryData.size(); }

    // Object form: always a change. Text form: a change only when the text differs.
    void SetValue(const std::string& key, int dataType, const Stored& value);
    bool SetValue(const std::string& key, int dataType, const std::string& text);

    static std::string TypeName(int dataType);
    static std::string TextOf(const Stored& value);

private:
    void CallListeners(const std::string& key, const engine::Value& value);
    void SetObject(const std::string& key, int dataType, const Stored& value, const engine::Value& given);
    DataValue* FindMutable(const std::string& key);

    std::vector<std::pair<std::string, DataValue>> memoryData;   // insertion order
    std::unordered_map<std::string, std::size_t> index_;
    std::unordered_map<std::string, ValueChangeListeners> valueChangeListener;
    SaveType type;
    std::string dataName;
    bool dataChanged = false;
    bool locked = false;
};
