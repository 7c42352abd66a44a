/*
 * Links the type ids stored in the journal to the record classes and uses them to encode and
 * decode entries. One table maps an id to a class and its factory; a second, derived from it, maps
 * a class back to its id. Both are built once, on first use. Encode writes the id ahead of the
 * record's bytes, and JournalReader::Read takes an id, creates an empty record of that class and
 * lets it read its fields. Entries carry no length, so a record's Read has to consume exactly what
 * its Write produced.
 */
#include "profile/JournalTypes.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>

#include "core/Debug.h"
#include "profile/JournalAppRecords.h"
#include "profile/JournalChallengeRecords.h"
#include "profile/JournalSessionRecords.h"
#include "profile/JournalSoccerRecords.h"
#include "profile/JournalStuntRecords.h"
#include "core/BinaryIO.h"

namespace {

using TypeMap = std::map<std::uint16_t, JournalRecordType>;
using IdMap = std::unordered_map<std::type_index, std::uint16_t>;

std::once_flag builtOnce;
const TypeMap* typesTable = nullptr;
const IdMap* idTable = nullptr;

// Gives all factories one signature, so that their addresses fit in the table. T must derive from
// ActionV0 and have a default constructor.
template <class T>
std::unique_ptr<ActionV0> Make() {
    return std::make_unique<T>();
}

// #T supplies the class name as text, so name and type cannot drift apart.
#define JOURNAL_TYPE(id, T) \
    { id, JournalRecordType{#T, std::type_index(typeid(T)), &Make<T>} }

// Ids are part of the saved format: do not renumber or reuse one while old journals must load. The
// numbers have gaps, such as 70 to 72 and 83, and an entry with such an id stops the reader. If an
// id were listed twice, the map would keep the first line and silently drop the second.
TypeMap* BuildTypes() {
    return new TypeMap{
        JOURNAL_TYPE(0, ActionV0),
        JOURNAL_TYPE(1, SessionStartedV0),
        JOURNAL_TYPE(2, SessionFinishedV0),
        JOURNAL_TYPE(3, ConeSpawnedV0),
        JOURNAL_TYPE(4, ConeCollectedV0),
        JOURNAL_TYPE(5, FireDriftV0),
        JOURNAL_TYPE(6, DonutV0),
        JOURNAL_TYPE(7, WheelieV0),
        JOURNAL_TYPE(8, TyreBurstV0),
        JOURNAL_TYPE(9, BulbBurstV0),
        JOURNAL_TYPE(10, SnowManBurstedV0),
        JOURNAL_TYPE(11, VideoRecordedV0),
        JOURNAL_TYPE(12, CreditVisitV0),
        JOURNAL_TYPE(13, SessionClosedByUserV0),
        JOURNAL_TYPE(14, NosUsedV0),
        JOURNAL_TYPE(15, DonutV01),
        JOURNAL_TYPE(16, TyreBurstV01),
        JOURNAL_TYPE(17, BulbBurstV01),
        JOURNAL_TYPE(18, SnowManBurstedV01),
        JOURNAL_TYPE(19, DuneStartV0),
        JOURNAL_TYPE(20, DuneFinishV0),
        JOURNAL_TYPE(21, DuneFinishV1),
        JOURNAL_TYPE(22, SessionStartedV1),
        JOURNAL_TYPE(23, SmokeUsedV0),
        JOURNAL_TYPE(24, VideoAdWatchedV0),
        JOURNAL_TYPE(25, ApplicationStartedV0),
        JOURNAL_TYPE(26, ProfilePageVisitedV0),
        JOURNAL_TYPE(27, FalconSitsOnCarHoodV0),
        JOURNAL_TYPE(28, HatsOffV0),
        JOURNAL_TYPE(29, RaceStartV0),
        JOURNAL_TYPE(30, RaceFinishV0),
        JOURNAL_TYPE(31, RaceFinishV1),
        JOURNAL_TYPE(32, RadedHitsV0),
        JOURNAL_TYPE(33, VideoAdWatchedV1),
        JOURNAL_TYPE(34, WheelieFrontV0),
        JOURNAL_TYPE(35, WheelieRearV0),
        JOURNAL_TYPE(36, WheelieSideV0),
        JOURNAL_TYPE(37, RadedHitsV1),
        JOURNAL_TYPE(38, FalconSitsOnCarHoodV1),
        JOURNAL_TYPE(39, HatsOffV1),
        JOURNAL_TYPE(40, SnowManBurstedV2),
        JOURNAL_TYPE(41, VideoRecordedV1),
        JOURNAL_TYPE(42, ItemSpawnedV0),
        JOURNAL_TYPE(43, ItemCollectedV0),
        JOURNAL_TYPE(44, BulbBurstV2),
        JOURNAL_TYPE(45, TyreBurstV2),
        JOURNAL_TYPE(46, DonutV2),
        JOURNAL_TYPE(47, EffectUsedV0),
        JOURNAL_TYPE(48, WheelieV1),
        JOURNAL_TYPE(49, MogaInitializedV0),
        JOURNAL_TYPE(50, SupplyUsedV0),
        JOURNAL_TYPE(51, LikeUsedV0),
        JOURNAL_TYPE(52, Race2StartV0),
        JOURNAL_TYPE(53, Race2FinishV1),
        JOURNAL_TYPE(54, AirTimeV0),
        JOURNAL_TYPE(55, GoalV0),
        JOURNAL_TYPE(56, FootballWinV0),
        JOURNAL_TYPE(57, FootballLoseV0),
        JOURNAL_TYPE(58, FootballDrawV0),
        JOURNAL_TYPE(59, CompleteGameV0),
        JOURNAL_TYPE(60, HighestScoreV0),
        JOURNAL_TYPE(61, HotTrickV0),
        JOURNAL_TYPE(62, SaveGoalV0),
        JOURNAL_TYPE(63, ShameGoalV0),
        JOURNAL_TYPE(64, PoolShotGoalV0),
        JOURNAL_TYPE(65, OvertimeGoalV0),
        JOURNAL_TYPE(66, LongGoalV0),
        JOURNAL_TYPE(67, ExtraTimeAddedV0),
        JOURNAL_TYPE(68, GoalV1),
        JOURNAL_TYPE(69, WallWalkV0),
        JOURNAL_TYPE(73, NosOnV0),
        JOURNAL_TYPE(74, NosOffV0),
        JOURNAL_TYPE(75, SaveDecalV0),
        JOURNAL_TYPE(76, SaveGoalV1),
        JOURNAL_TYPE(77, GoalV2),
        JOURNAL_TYPE(78, JumpOnV0),
        JOURNAL_TYPE(79, JumpOffV0),
        JOURNAL_TYPE(80, SessionStartedV3),
        JOURNAL_TYPE(81, VideoAdWatchedV2),
        JOURNAL_TYPE(82, AddCoinV0),
        JOURNAL_TYPE(84, ShareV0),
        JOURNAL_TYPE(85, FacebookLoginV0),
        JOURNAL_TYPE(86, FacebookInviteV0),
        JOURNAL_TYPE(89, FacebookSetFriendsV0),
        JOURNAL_TYPE(92, VideoAdWatchedV3),
        JOURNAL_TYPE(93, DeductFuelV0),
        JOURNAL_TYPE(94, SessionStartedV4),
        JOURNAL_TYPE(95, MultiplayerSessionFinishedRewardsV0),
        JOURNAL_TYPE(96, BuyFromVMV0),
        JOURNAL_TYPE(101, VideoAdWatchedV4),
        JOURNAL_TYPE(102, MultiplayerSessionFinishedRewardsV1),
        JOURNAL_TYPE(103, UploadReplayV0),
        JOURNAL_TYPE(104, LikeReplayV0),
        JOURNAL_TYPE(105, MultiplayerSessionFinishedRewardsV2),
    };
}

#undef JOURNAL_TYPE

} // namespace

void JournalTypes::initTypes() {
    // Concurrent first callers wait here until one of them has finished. If building throws, the
    // next call starts again.
    std::call_once(builtOnce, [] {
        TypeMap* types = BuildTypes();
        auto* ids = new IdMap;
        // The map is walked in rising id order and emplace keeps an existing key, so a class
        // listed under two ids would be written with the lower.
        for (const auto& [id, type] : *types) ids->emplace(type.type, id);
        // Published after both maps are complete. Nothing here deletes them, so the pointers
        // handed out do not expire.
        typesTable = types;
        idTable = ids;
    });
}

const std::map<std::uint16_t, JournalRecordType>* JournalTypes::types() {
    initTypes();
    return typesTable;
}

const std::unordered_map<std::type_index, std::uint16_t>* JournalTypes::typeToId() {
    initTypes();
    return idTable;
}

std::optional<std::uint16_t> JournalTypes::IdOf(const ActionV0& record) {
    const auto* ids = typeToId();
    // typeid on a reference to a polymorphic object gives its real class: a WheelieV1 passed as
    // ActionV0 yields 48, not the 7 of its base. An unregistered subclass is not found, even if
    // its base is.
    auto it = ids->find(std::type_index(typeid(record)));
    if (it == ids->end()) return std::nullopt;
    return it->second;
}

std::unique_ptr<ActionV0> JournalTypes::Create(std::uint16_t id) {
    const auto* table = types();
    auto it = table->find(id);
    if (it == table->end()) return nullptr;
    return it->second.create();
}

std::string JournalTypes::NameOf(const ActionV0& record) {
    const char* mangled = typeid(record).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // Falls back to the raw name when demangling fails. The text is copied before free releases
    // the buffer that __cxa_demangle allocated; free accepts null.
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return name;
}

bool JournalTypes::Encode(const ActionV0& record, std::vector<std::uint8_t>& out) {
    const auto id = IdOf(record);
    if (!id) {
        Debug::LogError("Type " + NameOf(record) + " Not found");
        return false;
    }
    // Built in a separate writer and added to the end of out, so two calls give two entries back
    // to back. An unknown type returns before out is touched.
    BinaryWriter writer;
    writer.WriteUInt16(*id);
    record.Write(writer);
    out.insert(out.end(), writer.Data().begin(), writer.Data().end());
    return true;
}

bool JournalReader::Read(const std::uint8_t* data, std::size_t size, std::vector<std::unique_ptr<ActionV0>>& out) {
    BinaryReader reader(data, size);
    while (!reader.AtEnd()) {
        const std::size_t start = reader.position();
        const std::uint16_t id = reader.ReadUInt16();
        // For instance, a single leftover byte is too short for the two-byte id.
        if (!reader.ok()) {
            Debug::LogError("Journal : entry at " + std::to_string(start) + " is cut short");
            return false;
        }
        std::unique_ptr<ActionV0> record = JournalTypes::Create(id);
        // Without a length there is no way to skip an unknown entry, so reading stops.
        if (!record) {
            Debug::LogError("Journal : unknown type id " + std::to_string(id) + " at " + std::to_string(start));
            return false;
        }
        record->Read(reader);
        if (!reader.ok()) {
            Debug::LogError("Journal : entry at " + std::to_string(start) + " is cut short");
            return false;
        }
        // Added after the check, so a half-read record is dropped. Records before a failure remain
        // in out even though the result is false.
        out.push_back(std::move(record));
    }
    return true;
}
