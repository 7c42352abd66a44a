#pragma once
// A row of the join requests: the asking player's name, rank, level, flag and face, with
// accept and decline.
#include <memory>
#include <optional>
#include <string>

#include "engine/Ref.h"
#include "social/ClubRecords.h"
#include "ui/BetterListItem.h"

namespace engine {
class Texture;
class UILabel;
class UITexture;
}
struct DownloadTask;
class UITextureDynamic;

class RequestItem : public BetterListItem {
public:
    RequestItem();
    RequestItem(const RequestItem&) = default;

    engine::Ref<UITextureDynamic> country;
    engine::Ref<engine::UITexture> avatar;
    engine::Ref<engine::UILabel> name, level, rank;
    std::optional<ClubJoinRequest> request;
    std::string defaultFlag;
    static inline std::shared_ptr<engine::Texture> defaultImage;

    // Fills the row, or collapses it without a request.
    void Setup(const ClubJoinRequest* shown, int position);
    void OnAccept();
    void OnDecline();
    void onImageDone(const std::shared_ptr<DownloadTask>& task);

protected:
    void OnCreate() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
