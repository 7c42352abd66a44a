#pragma once
// Encoding helpers, size estimates, debug number texts and action-list look-ups shared by
// every record, snapshot and property table of a session image.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Quaternion.h"
#include "engine/Vector3.h"
#include "replay/GameAction.h"
#include "replay/PropertyTable.h"

class BinaryReader;
class BinaryWriter;
namespace engine { class GameObject; }

class GameSessionUtil {
public:
    // An empty text is written as the single byte 0.
    static void WriteString(BinaryWriter& writer, std::string_view text);
    static void Write(BinaryWriter& writer, const engine::Vector3& vector);
    static void Write(BinaryWriter& writer, const engine::Quaternion& rotation);
    static engine::Vector3 ReadVector(BinaryReader& reader);
    static engine::Quaternion ReadQuaternion(BinaryReader& reader);

    // Size estimates (diagnostics only, never encoded sizes).
    static int GetMemSize(bool) { return 1; }
    static int GetMemSize(std::uint8_t) { return 1; }
    static int GetMemSize(std::uint16_t) { return 2; }
    static int GetMemSize(std::int32_t) { return 4; }
    static int GetMemSize(float) { return 4; }
    static int GetMemSize(double) { return 8; }
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    static int GetMemSize(E) { return 4; }
    static int GetMemSize(const engine::Vector3&) { return 12; }
    static int GetMemSize(const engine::Quaternion&) { return 16; }
    static int GetMemSize(const std::vector<std::uint8_t>& bytes) { return 4 + static_cast<int>(bytes.size()); }
    // 1 for an empty text, else 1 + its length in UTF-16 code units.
    static int GetMemSize(const std::string& text);
    static int GetMemSize(const char* text) { return GetMemSize(std::string(text ? text : "")); }
    // By the value's run-time kind; other kinds and absent values log "Unknown size" and count 0.
    static int GetMemSize(const PropertyValue& value);

    // Whole minutes ":" remaining whole seconds, neither padded (150 gives "2:30").
    static std::string SecondsToTimeString(int seconds);
    static std::string SecondsToTimeString(float seconds);   // truncated toward zero

    // Number texts of the debug listings: the engine's general number text (seven
    // significant digits for floats, fifteen for doubles), "True"/"False", vectors as
    // "(x, y, z)" with one decimal.
    static std::string FormatFloat(float value);
    static std::string FormatDouble(double value);
    static std::string FormatBool(bool value) { return value ? "True" : "False"; }
    static std::string FormatVector(const engine::Vector3& v);

    // Copies a template or a live object at the pose. A copy that does not keep its network
    // view (keepView false) loses it at once.
    static engine::GameObject* Instantiate(const engine::GameObject* original, const engine::Vector3& position,
                                           const engine::Quaternion& rotation, bool isPrefab, bool keepView);
    static engine::GameObject* Instantiate(const engine::GameObject* original, const engine::Vector3& position,
                                           const engine::Quaternion& rotation, bool isPrefab) {
        return Instantiate(original, position, rotation, isPrefab, isPrefab);
    }
    // Instantiates the registered template of that name; null (logged) when unknown.
    static engine::GameObject* Create(const std::string& name);
    // False (logged) for a pose that holds a NaN or an infinity.
    static bool IsFinitePose(const engine::Vector3& position, const engine::Quaternion& rotation);

    // Look-ups on an action list; "of type T" includes derived types; an absent list gives
    // an absent result.
    template <class T>
    static std::vector<std::shared_ptr<T>> GetActions(const ActionList* list, float startTime, float endTime);
    template <class T>
    static std::shared_ptr<T> GetFirstAction(const ActionList* list);
    // The first of type T with time < TimeStart.
    template <class T>
    static std::shared_ptr<T> GetFirstAction(const ActionList* list, float time);
    template <class T>
    static std::optional<ActionList::iterator> GetFirstActionIter(ActionList* list, float time);
    template <class T>
    static std::shared_ptr<T> GetLastAction(const ActionList* list);
    // Searching from the end, the first of type T with startTime < TimeStart < endTime.
    template <class T>
    static std::shared_ptr<T> GetLastAction(const ActionList* list, float startTime, float endTime);

    // Links consecutive ball samples, car samples of one car and nitro actions of one car
    // from startFrom to the end; samples end where their successor starts.
    static void FixBallAndCarsStates(ActionList& list);
    static void FixBallAndCarsStates(ActionList& list, ActionList::iterator startFrom);
};

template <class T>
std::vector<std::shared_ptr<T>> GameSessionUtil::GetActions(const ActionList* list, float startTime, float endTime) {
    std::vector<std::shared_ptr<T>> found;
    if (!list) return found;
    for (const auto& action : *list) {
        if (auto typed = std::dynamic_pointer_cast<T>(action);
            typed && startTime <= typed->TimeStart && typed->TimeStart <= endTime) {
            found.push_back(std::move(typed));
        }
    }
    return found;
}

template <class T>
std::shared_ptr<T> GameSessionUtil::GetFirstAction(const ActionList* list) {
    if (!list) return nullptr;
    for (const auto& action : *list) {
        if (auto typed = std::dynamic_pointer_cast<T>(action)) return typed;
    }
    return nullptr;
}

template <class T>
std::shared_ptr<T> GameSessionUtil::GetFirstAction(const ActionList* list, float time) {
    if (!list) return nullptr;
    for (const auto& action : *list) {
        if (auto typed = std::dynamic_pointer_cast<T>(action); typed && time < typed->TimeStart) return typed;
    }
    return nullptr;
}

template <class T>
std::optional<ActionList::iterator> GameSessionUtil::GetFirstActionIter(ActionList* list, float time) {
    if (!list) return std::nullopt;
    for (auto it = list->begin(); it != list->end(); ++it) {
        if (auto* typed = dynamic_cast<T*>(it->get()); typed && time < typed->TimeStart) return it;
    }
    return std::nullopt;
}

template <class T>
std::shared_ptr<T> GameSessionUtil::GetLastAction(const ActionList* list) {
    if (!list) return nullptr;
    for (auto it = list->rbegin(); it != list->rend(); ++it) {
        if (auto typed = std::dynamic_pointer_cast<T>(*it)) return typed;
    }
    return nullptr;
}

template <class T>
std::shared_ptr<T> GameSessionUtil::GetLastAction(const ActionList* list, float startTime, float endTime) {
    if (!list) return nullptr;
    for (auto it = list->rbegin(); it != list->rend(); ++it) {
        if (auto typed = std::dynamic_pointer_cast<T>(*it);
            typed && startTime < typed->TimeStart && typed->TimeStart < endTime) {
            return typed;
        }
    }
    return nullptr;
}
