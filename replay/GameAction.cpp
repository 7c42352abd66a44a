/*
 * Supplies what session records share: the stored head, copying, and the step that turns a clock
 * position into Start, End and Interpolate calls. startCalled and endCalled record which effects
 * are in force, so repeated seeks fire a crossing once and a backward seek undoes only what was
 * done.
 */
#include "replay/GameAction.h"

#include <exception>

#include "core/Debug.h"
#include "core/BinaryIO.h"
#include "replay/GameSessionUtil.h"

engine::Routine GameAction::Apply(GameSession* session) { co_await Apply(session, true); }

engine::Routine GameAction::Apply(GameSession*, bool) {
    Debug::LogError(std::string("Not implemented : ") + TypeName() + " , " + std::to_string(TypeId));
    co_return;
}

void GameAction::Dump() const {
    Debug::Log("GameAction , Time == " + GameSessionUtil::FormatFloat(TimeStart));
}

void GameAction::Write(BinaryWriter& writer) const {
    // Only logged: the head is still written in full.
    if (TypeId == 0) Debug::LogError("you must override game action");
    writer.WriteUInt16(TypeId);
    writer.WriteSingle(TimeStart);
    writer.WriteSingle(TimeEnd);
}

std::string GameAction::WriteDebug() const {
    return std::string(TypeName()) + " TypeId == " + std::to_string(TypeId) + " : " + "TimeStart == " +
           GameSessionUtil::FormatFloat(TimeStart) + ", " + "TimeEnd == " + GameSessionUtil::FormatFloat(TimeEnd) +
           ", ";
}

void GameAction::Read(BinaryReader& reader) {
    TimeStart = reader.ReadSingle();
    TimeEnd = reader.ReadSingle();
}

std::shared_ptr<GameAction> GameAction::Copy() {
    // A record owned by a shared pointer returns itself; only an unowned one gives a new base
    // object.
    if (auto self = weak_from_this().lock()) return self;
    auto copy = std::make_shared<GameAction>();
    CopyHeadTo(*copy);
    return copy;
}

void GameAction::CopyHeadTo(GameAction& copy) const {
    copy.TypeId = TypeId;
    copy.TimeStart = TimeStart;
    copy.TimeEnd = TimeEnd;
}

void GameAction::Seek(GameSession* session, bool forward, const float& now) {
    // The flags are set after the calls, so a Start or End that throws is tried again on the next
    // seek.
    try {
        const float span = TimeEnd - TimeStart;
        if (forward) {
            if (now >= TimeStart && !startCalled) {
                Start(session, true);
                startCalled = true;
            }
            if (now >= TimeEnd && !endCalled) {
                End(session, true);
                endCalled = true;
            }
            // The end is excluded and an empty span never matches, so the division cannot be by
            // zero. From 2 to 6, a clock at 3 gives 0.25.
            if (TimeStart <= now && now < TimeEnd) Interpolate(session, true, (now - TimeStart) / span);
        } else {
            // Going back, the end is undone before the start, the reverse of the forward order.
            if (now <= TimeEnd && endCalled) {
                End(session, false);
                endCalled = false;
            }
            if (now <= TimeStart && startCalled) {
                Start(session, false);
                startCalled = false;
            }
            if (TimeStart <= now && now < TimeEnd) Interpolate(session, false, (now - TimeStart) / span);
        }
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}
