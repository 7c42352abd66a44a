#pragma once
// A row of the join page's club list: rank, name, leader, member count and flag; its join
// button joins the club at once (public or own club) or asks for the PIN first.
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "social/ClubRecords.h"
#include "ui/BetterListItem.h"

namespace engine {
class UILabel;
}
class UITextureDynamic;

class ClubItem : public BetterListItem {
public:
    ClubItem();
    ClubItem(const ClubItem&) = default;

    engine::Ref<engine::UILabel> rank, name, leader, members;
    engine::Ref<UITextureDynamic> flag;
    std::shared_ptr<DriftClub> club;
    std::string defaultFlag;

    // Fills the row, or collapses it without a club.
    void Setup(std::shared_ptr<DriftClub> shown, int index);
    void OnJoinClicked();
    void OnPasswordSubmit(std::string password);
    void OnPasswordCancel(std::string password);
    void SetFlag(const std::string& code);

protected:
    void RemapReferences(const engine::ReferenceMap& map) override;
};
