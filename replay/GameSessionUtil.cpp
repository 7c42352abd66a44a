/*
 * Helpers shared by the session classes: binary forms of vectors and rotations, size estimates,
 * text formatting, linking of recorded states, and creation of game objects. The class keeps no
 * state of its own in these methods; results go to the caller, into the writer, or into the
 * actions passed in. The linking pass connects each ball, car or nos action to its successor and
 * so needs the list already in playing order.
 */
#include "replay/GameSessionUtil.h"

#include "core/Debug.h"
#include "engine/NumberText.h"
#include "core/BinaryIO.h"
#include "replay/CarEventActions.h"
#include "replay/StateActions.h"
#include "core/TextUtf8.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "platform/NetworkView.h"

#include <cmath>

void GameSessionUtil::WriteString(BinaryWriter& writer, std::string_view text) { writer.WriteString(text); }

// Three singles, 12 bytes, in the order x, y, z that ReadVector expects.
void GameSessionUtil::Write(BinaryWriter& writer, const engine::Vector3& vector) {
    writer.WriteSingle(vector.x);
    writer.WriteSingle(vector.y);
    writer.WriteSingle(vector.z);
}

// w goes last, 16 bytes in total; ReadQuaternion must keep the same order.
void GameSessionUtil::Write(BinaryWriter& writer, const engine::Quaternion& rotation) {
    writer.WriteSingle(rotation.x);
    writer.WriteSingle(rotation.y);
    writer.WriteSingle(rotation.z);
    writer.WriteSingle(rotation.w);
}

// Each component is read in a statement of its own. As arguments of a single call the reads would
// have no guaranteed order, and the axes could be swapped.
engine::Vector3 GameSessionUtil::ReadVector(BinaryReader& reader) {
    engine::Vector3 v;
    v.x = reader.ReadSingle();
    v.y = reader.ReadSingle();
    v.z = reader.ReadSingle();
    return v;
}

engine::Quaternion GameSessionUtil::ReadQuaternion(BinaryReader& reader) {
    engine::Quaternion q;
    q.x = reader.ReadSingle();
    q.y = reader.ReadSingle();
    q.z = reader.ReadSingle();
    q.w = reader.ReadSingle();
    return q;
}

// Counts UTF-16 units, not UTF-8 bytes, plus one: "abc" gives 4, and a character outside the basic
// plane adds 2.
int GameSessionUtil::GetMemSize(const std::string& text) {
    if (text.empty()) return 1;
    return 1 + static_cast<int>(TextUtf8::Utf16Length(text));
}

int GameSessionUtil::GetMemSize(const PropertyValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return GetMemSize(*text);
    if (std::holds_alternative<std::int32_t>(value)) return 4;
    if (std::holds_alternative<bool>(value)) return 1;
    if (std::holds_alternative<double>(value)) return 8;
    // Reached by the kinds not tested above, null among them; they add 0 to a sum after the
    // message.
    Debug::LogError("Unknown size");
    return 0;
}

std::string GameSessionUtil::SecondsToTimeString(int seconds) {
    // Minutes are not wrapped into hours: 754 gives "12:34", and 3600 starts with "60:".
    return std::to_string(seconds / 60) + ":" + std::to_string(seconds % 60);
}

std::string GameSessionUtil::SecondsToTimeString(float seconds) {
    // Out-of-range and NaN values saturate instead of being undefined.
    int whole = 0;
    // 2147483520 is the largest float below 2^31, and the next one up no longer fits an int. The
    // lowest int is written as a subtraction because 2147483648 is itself too large for an int
    // literal. NaN fails the three tests, the last because it never equals itself, and stays 0.
    // Other values lose their fraction, so 59.9 becomes 59.
    if (seconds >= 2147483520.0f) whole = 2147483647;
    else if (seconds <= -2147483648.0f) whole = -2147483647 - 1;
    else if (seconds == seconds) whole = static_cast<int>(seconds);
    return SecondsToTimeString(whole);
}

std::string GameSessionUtil::FormatFloat(float value) { return engine::NumberText::Format(value); }

std::string GameSessionUtil::FormatDouble(double value) { return engine::NumberText::Format(value); }

std::string GameSessionUtil::FormatVector(const engine::Vector3& v) {
    return "(" + engine::NumberText::FormatFixed(v.x, 1) + ", " + engine::NumberText::FormatFixed(v.y, 1) + ", " +
           engine::NumberText::FormatFixed(v.z, 1) + ")";
}

void GameSessionUtil::FixBallAndCarsStates(ActionList& list) { FixBallAndCarsStates(list, list.begin()); }

// For each action from startFrom on, searches forward for the nearest one of the same kind and
// links the pair both ways. Ball states starting at 1.0, 1.5 and 2.25 get the ends 1.5 and 2.25,
// while the last keeps its TimeEnd and Next because no successor is found. Actions before
// startFrom are not visited, so their links forward stay as they are. An empty entry fails the
// casts and is skipped.
void GameSessionUtil::FixBallAndCarsStates(ActionList& list, ActionList::iterator startFrom) {
    for (auto it = startFrom; it != list.end(); ++it) {
        GameAction* action = it->get();
        if (auto* ball = dynamic_cast<BallStateAction*>(action)) {
            for (auto next = std::next(it); next != list.end(); ++next) {
                if (auto* partner = dynamic_cast<BallStateAction*>(next->get())) {
                    ball->Next = partner;
                    partner->Prev = ball;
                    ball->TimeEnd = partner->TimeStart;
                    break;
                }
            }
        } else if (auto* car = dynamic_cast<CarStateAction*>(action)) {
            for (auto next = std::next(it); next != list.end(); ++next) {
                // The car must match as well, since states of several cars are interleaved: in the
                // order car 1, car 2, car 1, the first links to the third.
                if (auto* partner = dynamic_cast<CarStateAction*>(next->get()); partner && partner->CarId == car->CarId) {
                    car->Next = partner;
                    partner->Prev = car;
                    car->TimeEnd = partner->TimeStart;
                    break;
                }
            }
        } else if (auto* nos = dynamic_cast<NosAction*>(action)) {
            // Nos actions are paired by car too, but only linked; no end time is set.
            for (auto next = std::next(it); next != list.end(); ++next) {
                if (auto* partner = dynamic_cast<NosAction*>(next->get()); partner && partner->CarId == nos->CarId) {
                    nos->Next = partner;
                    partner->Prev = nos;
                    break;
                }
            }
        }
    }
}

engine::GameObject* GameSessionUtil::Instantiate(const engine::GameObject* original, const engine::Vector3& position,
                                                 const engine::Quaternion& rotation, bool, bool keepView) {
    if (!original) return nullptr;
    // A template's own view id never passes to its copies.
    if (auto* view = original->GetComponent<platform::NetworkView>()) view->view.viewId = 0;
    engine::GameObject* copy = engine::Instantiate(original, position, rotation);
    if (!copy || keepView) return copy;
    if (auto* view = copy->GetComponent<platform::NetworkView>()) {
        view->view.viewId = 0;
        // Removed at once, so the caller already receives an object without the view.
        engine::DestroyImmediate(view);
    }
    return copy;
}

engine::GameObject* GameSessionUtil::Create(const std::string& name) {
    engine::GameObject* found = engine::Resources::LoadTemplate(name);
    if (!found) {
        Debug::LogError("Can not load " + name);
        return nullptr;
    }
    // Uses the engine's call directly, so a view on the template stays on the new object. The
    // caller gets null only after the message above or if the engine itself returns it.
    return engine::Instantiate(found);
}

// Tests the seven numbers for NaN and infinity only; whether the rotation has unit length is not
// checked. The message shows the position alone, so it may look normal when the rotation is at
// fault.
bool GameSessionUtil::IsFinitePose(const engine::Vector3& p, const engine::Quaternion& q) {
    const float values[] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
    for (float v : values) {
        if (!std::isfinite(v)) {
            Debug::LogError("pose is not finite " + FormatVector(p));
            return false;
        }
    }
    return true;
}
