/*
 * Fills the friend rows of the gifting page and sends the chosen item to a row's friend.
 * SetupOverride shows the profile held in the friend record or starts its download; as rows can
 * change friends meanwhile, the completion looks through the shared list of live rows for the one
 * to fill. OnGift asks for confirmation, and DoSendGift then builds the request from the page's
 * selectedItemId.
 */
#include "social/GiftFriendsItem.h"

#include <algorithm>

#include "core/ConfigFile.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/ui/UILabel.h"
#include "social/GiftingPage.h"
#include "social/IMResponeFriend.h"
#include "startup/NetworkChecker.h"
#include "ui/GuiManager.h"

GiftFriendsItem::GiftFriendsItem() {
    RegisterMessage("OnGift", &GiftFriendsItem::OnGift);
    RegisterMessage("DoSendGift", &GiftFriendsItem::DoSendGift);
}

void GiftFriendsItem::OnCreate() {
    InboxItem::OnCreate();
    all.emplace_back(this);
}

void GiftFriendsItem::OnDestroyed() {
    // Drops dead references along with this row, so the list does not gather entries of rows that
    // are gone.
    all.erase(std::remove_if(all.begin(), all.end(), [this](const engine::Ref<GiftFriendsItem>& r) { return !r || r.get() == this; }),
              all.end());
}

void GiftFriendsItem::SetInfo(const ProfileInfo* info) {
    if (!info) return;
    if (overallRank) overallRank->SetText(std::to_string(info->level));
    // No cars gives an empty label rather than "0".
    if (carsCount) carsCount->SetText(info->cars_owned.empty() ? "" : std::to_string(info->cars_owned.size()));
    if (likesCount) likesCount->SetText(info->country);
}

void GiftFriendsItem::SetupOverride() {
    // Dashes replace the previous friend's values, which would otherwise stay on a reused row
    // until the new profile arrives.
    for (auto* label : {overallRank.get(), carsCount.get(), likesCount.get()})
        if (label) label->SetText("-");
    if (!friendInfo) return;
    if (friendInfo->pInfo) {
        SetInfo(&*friendInfo->pInfo);
        return;
    }
    // One download per friend record is enough: when it ends, the search in
    // onDownloadProfileInfoDone can find this row even if another row asked.
    if (friendInfo->downloadingProfile) return;
    engine::Ref<GiftFriendsItem> self(this);
    // If the asking row is gone, the first live row takes the reply, merely to run the search for
    // the row that shows the friend.
    friendInfo->getProfileInfo([self](std::shared_ptr<IMResponeFriend> done) {
        if (GiftFriendsItem* row = self.get()) row->onDownloadProfileInfoDone(done);
        else if (!all.empty() && all.front()) all.front()->onDownloadProfileInfoDone(done);
    });
}

void GiftFriendsItem::onDownloadProfileInfoDone(const std::shared_ptr<IMResponeFriend>& done) {
    if (!done || !done->pInfo) return;
    // Records are compared by pointer, so a match means the very same friend record. A row that
    // now shows another friend leaves its labels alone and passes the profile on to the first
    // match.
    if (friendInfo == done) {
        SetInfo(&*done->pInfo);
        return;
    }
    for (const auto& row : all)
        if (row && row->friendInfo == done) {
            row->SetInfo(&*done->pInfo);
            return;
        }
}

void GiftFriendsItem::OnGift() {
    if (!friendInfo || !NetworkChecker::CheckInternetConnection()) return;
    GuiManager::ShowGiftSendConfirmation(gameObject(), friendInfo->name.value_or(""));
}

void GiftFriendsItem::DoSendGift() {
    GiftingPage* page = GiftingPage::Instance();
    // Both are read again because the dialog stays open for a while, in which the page may close
    // or the row may lose its friend.
    if (!page || !friendInfo) return;
    GiftRequest req;
    req.from = ConfigFile::UserId();
    req.fromName = PlayerPrefsWrapper::GetString("playerName", "");
    req.to = friendInfo->friendID;
    req.toName = friendInfo->name;
    req.productID = page->selectedItemId;
    page->SendGift(req);
}

void GiftFriendsItem::RemapReferences(const engine::ReferenceMap& map) {
    InboxItem::RemapReferences(map);
    map.Remap(overallRank);
    map.Remap(carsCount);
    map.Remap(likesCount);
}
