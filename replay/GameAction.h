#pragma once
// Base of every recorded session action: a 10-byte head (type id, start and end time on
// the session clock) followed by the concrete type's fields, and the seek step that a
// full replay runs as its clock crosses the action in either direction.
#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "engine/Routine.h"

class BinaryReader;
class BinaryWriter;
class GameSession;

class GameAction : public std::enable_shared_from_this<GameAction> {
public:
    GameAction() = default;
    virtual ~GameAction() = default;

    std::uint16_t TypeId = 0;
    float TimeStart = 0.0f;
    float TimeEnd = 0.0f;
    bool startCalled = false;
    bool endCalled = false;

    // The running apply routine, as the session stored it.
    engine::RoutineHandle applyRoutine;

    // The class's name, as debug texts print it.
    virtual const char* TypeName() const { return "GameAction"; }

    // Live application: runs Apply(session, true) nested and ends with it.
    virtual engine::Routine Apply(GameSession* session);
    // Application by the user (live) or by a replay (false); the base logs it is missing.
    virtual engine::Routine Apply(GameSession* session, bool invokedByUser);

    // Effect at TimeStart; forward false undoes it.
    virtual void Start(GameSession* session, bool forward) {}
    // Effect at TimeEnd; forward false undoes it.
    virtual void End(GameSession* session, bool forward) {}
    // State inside the span; t is the elapsed fraction (0 at TimeStart).
    virtual void Interpolate(GameSession* session, bool forward, float t) {}

    // Estimated record size in bytes (diagnostics only; not the encoded size).
    virtual int GetMemSize() const { return 10; }
    virtual void Dump() const;
    virtual void Write(BinaryWriter& writer) const;
    virtual std::string WriteDebug() const;
    // Reads what follows the type id.
    virtual void Read(BinaryReader& reader);
    // An independent copy. The base shares itself: a type that keeps this Copy is shared
    // between a session and its copies.
    virtual std::shared_ptr<GameAction> Copy();

    // Runs Start, End and Interpolate as the clock value `now` (re-read after each call)
    // has crossed this action's times, forward or backward. Failures are logged.
    void Seek(GameSession* session, bool forward, const float& now);

protected:
    // Copies the type id and the two times into a new record.
    void CopyHeadTo(GameAction& copy) const;
};

using ActionPtr = std::shared_ptr<GameAction>;
using ActionList = std::list<ActionPtr>;
