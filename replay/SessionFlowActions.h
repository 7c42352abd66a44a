/*
 * Declares the recorded events that steer a match, each a GameAction with a fixed TypeId set in
 * its constructor. Records with data of their own override Write, Read and Copy together, while
 * those without derive from HeadOnlyAction and use the base class's reading and writing. Apply is
 * a routine and can therefore run over several frames; Start is an ordinary call that is told the
 * direction of play. A new field has to be added to Write, Read and Copy alike, or it is lost on
 * saving or copying.
 */
#pragma once
// Records of the course of a match: countdown (10), game over (20), session initialisation
// (21), start (22), pause (23), clock (24), goal-replay skip (27) and extra time (31).
#include <memory>
#include <string>

#include "replay/GameAction.h"
#include "session/GameSession.h"

// The using-declaration before Apply is needed in every record here: overriding one overload would
// otherwise hide the base class's other Apply overloads from callers that hold the concrete type.
class ShowCountAction : public GameAction {
public:
    ShowCountAction() { TypeId = 10; }
    std::int32_t count = 0;   // 3, 2, 1, then 0 for "Go"

    const char* TypeName() const override { return "ShowCountAction"; }
    using GameAction::Apply;
    engine::Routine Apply(GameSession* session, bool invokedByUser) override;
    void Start(GameSession* session, bool forward) override;

    // A constant is enough because the only field is a 32-bit number; a new field would have to be
    // counted here.
    int GetMemSize() const override { return 14; }
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string WriteDebug() const override { return GameAction::WriteDebug() + "\n"; }
    std::shared_ptr<GameAction> Copy() override;
};

// A record with no fields of its own.
template <std::uint16_t Id, class Self>
class HeadOnlyAction : public GameAction {
public:
    // The id comes from the template argument, so a derived record states it once, in its base
    // clause: ShowGameOverAction gets 20 that way.
    HeadOnlyAction() { TypeId = Id; }
    std::string WriteDebug() const override { return GameAction::WriteDebug() + "\n"; }
    std::shared_ptr<GameAction> Copy() override {
        // Built as Self and not as HeadOnlyAction, so that the copy keeps the derived class's
        // Apply and Start. Self must be default-constructible, and a derived class that gains a
        // field must override Copy, Write and Read, because only the head is carried over.
        auto copy = std::make_shared<Self>();
        CopyHeadTo(*copy);
        return copy;
    }
};

class ShowGameOverAction : public HeadOnlyAction<20, ShowGameOverAction> {
public:
    const char* TypeName() const override { return "ShowGameOverAction"; }
    using GameAction::Apply;
    engine::Routine Apply(GameSession* session, bool invokedByUser) override;
    void Start(GameSession* session, bool forward) override;

};

class SessionStartAction : public HeadOnlyAction<22, SessionStartAction> {
public:
    const char* TypeName() const override { return "SessionStartAction"; }
    using GameAction::Apply;
    engine::Routine Apply(GameSession* session, bool invokedByUser) override;
    void Start(GameSession* session, bool forward) override;

};

class PauseGameAction : public HeadOnlyAction<23, PauseGameAction> {
public:
    const char* TypeName() const override { return "PauseGameAction"; }
    using GameAction::Apply;
    engine::Routine Apply(GameSession* session, bool invokedByUser) override;
    // Being static, it needs no record: the caller passes just the session.
    void Start(GameSession* session, bool forward) override;
    // True when it paused; false when it resumed or was refused.
    static bool TogglePause(GameSession* session);
};

class SkipReplayAction : public HeadOnlyAction<27, SkipReplayAction> {
public:
    const char* TypeName() const override { return "SkipReplayAction"; }
    using GameAction::Apply;
    engine::Routine Apply(GameSession* session, bool invokedByUser) override;
    void Start(GameSession* session, bool forward) override;

};

class AddExtraTimeAction : public HeadOnlyAction<31, AddExtraTimeAction> {
public:
    const char* TypeName() const override { return "AddExtraTimeAction"; }
    using GameAction::Apply;
    engine::Routine Apply(GameSession* session, bool invokedByUser) override;
    void Start(GameSession* session, bool forward) override;

    // Overrides the template's version, which adds a line break, so this record's text ends where
    // the head's text ends.
    std::string WriteDebug() const override { return GameAction::WriteDebug(); }
};

class SessionInitializeAction : public GameAction {
public:
    SessionInitializeAction() { TypeId = 21; }
    std::string Scene;
    // The members Mode and GameType bear the names of their enums, so inside this class the types
    // have to be written with GameSession:: in front.
    GameSession::Mode Mode = GameSession::Mode::None;
    GameSession::GameType GameType = GameSession::GameType::None;
    bool IsWatcher = false;
    double date = 0.0;             // OLE-automation date of the start, local time
    GameSession::Mode _mode = GameSession::Mode::None;   // as read, for the set-up
    GameSession::GameType _gameType = GameSession::GameType::None;

    // Neither written, read nor copied, so a loaded or copied record begins with it empty.
    engine::Ref<GameSession> startedSession;   // the session it started (memory only)

    const char* TypeName() const override { return "SessionInitializeAction"; }
    using GameAction::Apply;
    engine::Routine Apply(GameSession* session, bool invokedByUser) override;
    void Start(GameSession* session, bool forward) override;
    int GetMemSize() const override;
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string WriteDebug() const override;
    std::shared_ptr<GameAction> Copy() override;

    // "None", "SingleFree", ... or the number for a value outside 100 to 105.
    static std::string ModeName(std::int32_t mode);
    // "None", "Multiplayer", "Single", or the number.
    static std::string GameTypeName(std::int32_t gameType);
};

// Carries an absolute clock value and not a difference, so one record is enough to know the time
// left at that point.
class SetTimeAction : public GameAction {
public:
    SetTimeAction() { TypeId = 24; }
    float TimeLeft = 0.0f;   // seconds of game time left

    const char* TypeName() const override { return "SetTimeAction"; }
    using GameAction::Apply;
    engine::Routine Apply(GameSession* session, bool invokedByUser) override;
    void Start(GameSession* session, bool forward) override;

    // Fixed, since the one field is a single-precision float.
    int GetMemSize() const override { return 14; }
    void Write(BinaryWriter& writer) const override;
    void Read(BinaryReader& reader) override;
    std::string WriteDebug() const override;
    std::shared_ptr<GameAction> Copy() override;
};
