#pragma once
// The competition board screen: one competition at a time with its ranking rows, its three
// winners once it has ended, its pictures and countdown; previous and next page through the
// competitions the server listed, and a running one refreshes its ranking every 5 s.
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "rankings/CompetitionRecords.h"

namespace engine {
class Material;
class Texture;
class Transform;
class UITexture;
}
class CompetitionManager;
class UIGridSelected;
class UILabelDynamic;
class UITextureDynamic;

class CompetitionBoard : public engine::Behaviour {
public:
    struct Winner {
        engine::Ref<engine::UITexture> image;
        engine::Ref<UITextureDynamic> flag;
        engine::Ref<UILabelDynamic> label;
        std::string defaultLabel;
    };

    static constexpr float kRefreshSeconds = 5.0f;
    static constexpr int kWinners = 3;

    CompetitionBoard();
    CompetitionBoard(const CompetitionBoard&) = default;

    engine::Ref<UILabelDynamic> infoLabel;
    engine::Ref<engine::UITexture> competetionImage;
    engine::Ref<engine::UITexture> competetionBigImage;
    std::vector<Winner> winners;
    engine::Ref<engine::GameObject> nextButton;
    engine::Ref<engine::GameObject> prevButton;
    engine::Ref<engine::GameObject> prizeButton;
    std::optional<Get_competition_2Reply> Last;
    std::optional<Get_competition_2Reply> Current;
    std::vector<int> AllCompetitionID;
    engine::Ref<engine::GameObject> leaderBoardItemIcon;
    engine::Ref<UIGridSelected> grid;
    engine::Ref<UILabelDynamic> rankLabel;
    engine::Ref<UILabelDynamic> xpLabel;
    engine::Color myColor{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Color notPlayerItemColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Vector2 cellSize{0.0f, 44.0f};
    engine::Ref<CompetitionManager> compManager;
    bool refreshImages = true;

    // Running while Now is not after Detail.End, both read as 64-bit numbers; a time that does
    // not read counts as ended.
    static bool IsRunning(const Get_competition_2Reply& reply);

    void NextButtonClicked();
    void PrevButtonClicked();
    void onClickBigImage();
    void ShowPrize();
    bool HideRows() const { return hideRows_; }
    void SetHideRows(bool hide);
    void setInfo();
    void DoFilling();
    void Close();

    // Routines by name.
    engine::Routine getCompetition(int id);
    engine::Routine refreshPlayers();
    engine::Routine loadImage(std::string url);
    engine::Routine loadBigImage(std::string url);
    engine::Routine loadWinnerImage(int index);
    void updateCompetitionTime();

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void Page(int step);
    void ClearRows();
    engine::Routine LoadPicture(engine::UITexture* widget, std::string url);
    bool hideRows_ = false;
    std::shared_ptr<engine::Texture> defaultWinnerPicture_, defaultPicture_, defaultBigPicture_;
};
