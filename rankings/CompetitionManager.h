#pragma once
// The competition client on the garage's competition button: polls the current competition
// every 60 s, keeps the server's clock offset, shows the countdown and the player's rank and
// opens the competition board on a click.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "rankings/CompetitionRecords.h"

class UILabelDynamic;
class UITextureDynamic;

class CompetitionManager : public engine::Behaviour {
public:
    using Get_competition_2Reply = ::Get_competition_2Reply;
    using CompetitionInfoDetail = ::CompetitionInfoDetail;
    using GetScorePlayer3 = ::GetScorePlayer3;

    CompetitionManager();
    CompetitionManager(const CompetitionManager&) = default;

    engine::Ref<UILabelDynamic> infoLabel;
    engine::Ref<UITextureDynamic> competetionImage;
    engine::Ref<UILabelDynamic> rankLabel;
    std::string imageUrl;

    static std::optional<Get_competition_2Reply> lastSuccees;
    static std::int64_t startCompetitionTime;
    static std::int64_t endCompetitionTime;
    static std::int64_t lastServerTime;
    static std::int64_t serverTimeDiffrent;
    static bool serverTimeFetched;

    // Connect and total timeout of the competition posts.
    static double HttpTimeoutSeconds;
    static constexpr float kPollSeconds = 60.0f;

    static std::int64_t ServerTime();
    static std::int64_t ServerTimeSeconds() { return ServerTime() / 1000; }
    static std::int64_t ServerTimeTicks();
    static std::string updateCompetitionTime();
    // The countdown for a server time now and a competition from start to end.
    static std::string CountdownText(std::int64_t now, std::int64_t start, std::int64_t end);
    // " 2d 0h 15m 9s" for a span in milliseconds.
    static std::string SpanText(std::int64_t milliseconds);

    // Takes the times and rank of a reply whose times read (ReadCompetitionReply).
    void SetCompetitionTime(const Get_competition_2Reply& reply);
    void OnClick();

    static void ResetForTests();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Routine Poll();
};
