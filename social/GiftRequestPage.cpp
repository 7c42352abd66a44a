/*
 * Shows the sent and received gifts in a list of reused rows. GiftRequestPage merges the two lists
 * of GiftingPage into shared records, latest time first, and UpdateItems hands them to the
 * GiftRequestIcon rows through Setup. A row fills its labels and, if no load was started for the
 * record, asks the server for the other player's picture address and downloads the picture. The
 * picture and its progress flags live in the record, so they outlast a row's reuse and a refresh.
 * The answer buttons go through GiftingPage::ClaimGift.
 */
#include "social/GiftRequestPage.h"

#include <algorithm>
#include <unordered_map>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/DownloadedPicture.h"
#include "core/GameConfig.h"
#include "core/ReadReply.h"
#include "core/RequestManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/WebRequest.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "multiplayer/NetworkLobby.h"
#include "social/GiftingPage.h"
#include "social/InboxManager.h"
#include "social/PlayerInfoReply.h"
#include "startup/NetworkChecker.h"
#include "ui/BetterList.h"
#include "ui/LocalizeContainer.h"
#include "ui/Translations.h"
#include "ui/UITextureDynamic.h"

// ---- GiftRequestCarButton

void GiftRequestCarButton::SetCarFromProductID(const std::string& productID) {
    // The file is set before the width, which is fitted to the picture's own ratio.
    if (!icon) return;
    icon->SetFile("gift/" + productID);
    icon->ChangeWidthToAspectRatio();   // cars are wide, styles square
}

void GiftRequestCarButton::RemapReferences(const engine::ReferenceMap& map) { map.Remap(icon); }

// ---- GiftRequestIcon

GiftRequestIcon::GiftRequestIcon() {
    RegisterMessage("OnAccept", &GiftRequestIcon::OnAccept);
    RegisterMessage("OnDelete", &GiftRequestIcon::OnDelete);
}

void GiftRequestIcon::StartUp() {
    OnCreated();
    // Remembers the material the avatar started with, before any download replaces it; SetAvatar
    // returns to it when there is no picture.
    if (!defaultAvatar && avatar) defaultAvatar = avatar->material();
}

// Both times are in seconds. The largest unit that fits is used and the rest cut off: 7300 gives
// "2 h", 90000 gives "1 D". Under a minute, or for a time ahead of the server's, the text is empty
// and the caller puts its word for now.
std::string GiftRequestIcon::time_elapsed_string(long long seconds, long long serverTime) {
    const long long d = serverTime - seconds;
    if (d < 60) return "";
    struct Unit {
        long long seconds;
        const char* letter;
    };
    // Must stay in falling order, as the first unit that fits wins. A month counts as 30 days and
    // a year as 360, so 359 days read "11 M".
    static constexpr Unit kUnits[] = {{31104000, "Y"}, {2592000, "M"}, {86400, "D"}, {3600, "h"}, {60, "m"}, {1, "s"}};
    for (const Unit& unit : kUnits)
        if (d / unit.seconds >= 1) return std::to_string(d / unit.seconds) + " " + unit.letter;
    return "";
}

void GiftRequestIcon::Setup(std::shared_ptr<GiftRequest> shown, int) {
    // The start-up must come first: SetAvatar below relies on defaultAvatar.
    if (!inited) StartUp();
    gift = std::move(shown);
    if (!gift) {
        // An empty row is flattened to zero height instead of being deactivated, and its buttons
        // are switched off; the next gift restores targetScale.
        engine::Vector3 scale = transform()->localScale();
        scale.y = 0.0f;
        transform()->SetLocalScale(scale);
        if (acceptButton) acceptButton->SetActive(false);
        if (rejectButton) rejectButton->SetActive(false);
        return;
    }
    transform()->SetLocalScale(targetScale);
    const bool received = gift->isReceived();
    // The row names the other player: the sender of a received gift, the receiver of a sent one.
    if (nameLabel) nameLabel->SetText((received ? gift->fromName : gift->toName).value_or(""));
    if (carIcon) carIcon->SetCarFromProductID(gift->productID.value_or(""));
    // The range check guards the array; an unknown status leaves the picture as it was.
    if (status && gift->status >= 0 && gift->status <= 4) status->SetFile(kStatusPictures[gift->status]);
    if (timeLabel) {
        const long long serverTime = NetworkLobby::ServerTimeSeconds();
        const auto sentAt = gift->timeInLong();
        std::string age;
        // Without a server time or a readable gift time the label is emptied, so no false age is
        // shown.
        if (serverTime != 0 && sentAt) {
            // The gift's time is in milliseconds and the server's in seconds: 1700000000000
            // becomes 1700000000.
            age = time_elapsed_string(*sentAt / 1000, serverTime);
            timeLabel->SetFixArabic(false);
            if (age.empty()) {
                auto* localized = timeLabel->gameObject()->GetComponent<LocalizeContainer>();
                const std::string fallback = localized ? localized->DefaultValue() : "";
                age = fallback.empty() ? Translations::Get("Now") : fallback;
            }
        }
        timeLabel->SetText(age);
    }
    // The flag stays set after a load has ended, so it means "asked for already": the row shows
    // the picture if it came and the default face otherwise, and starts no second load.
    if (gift->imageDownloading) {
        SetAvatar(gift->imageDownloaded ? gift->image : nullptr);
    } else {
        SetAvatar(nullptr);
        StartRoutine(LoadMemberImageUrl(gift));
    }
    // Only a received gift that is still pending can be answered; sent and settled gifts show no
    // buttons.
    const bool answerable = received && gift->status == STATUS_PENDING;
    if (acceptButton) acceptButton->SetActive(answerable);
    if (rejectButton) rejectButton->SetActive(answerable);
}

void GiftRequestIcon::SetAvatar(std::shared_ptr<engine::Texture> texture) {
    if (!avatar) return;
    if (!texture) {
        // Compared first, so the default material is not set again when it is already there.
        if (avatar->material() != defaultAvatar) avatar->SetMaterial(defaultAvatar);
        return;
    }
    const auto shown = avatar->material();
    if (shown && shown != defaultAvatar && shown->mainTexture() == texture) return;   // that face already
    // Each picture gets a material of its own; changing the texture of the shared default would
    // alter the face that SetAvatar falls back to.
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent Colored"));
    material->SetMainTexture(std::move(texture));
    avatar->SetMaterial(material);
}

// Holds the record by shared pointer, so it lives on if the page drops it during the requests. A
// failure just ends the routine with imageDownloading still set, which keeps later Setup calls
// from asking again until the row is deactivated or activated.
engine::Routine GiftRequestIcon::LoadMemberImageUrl(std::shared_ptr<GiftRequest> g) {
    g->imageDownloading = true;
    engine::WebForm form;
    form.AddField("myID", ConfigFile::UserIDWithBundle());
    // Asks for the same player that the name label shows: the sender for a received gift, else the
    // receiver.
    form.AddField("userID", (g->isReceived() ? g->from : g->to).value_or(""));
    form.AddField("bundle", GameConfig::bundleIdentifier());
    auto request = RequestManager::Get(ConfigFile::SERVER_URL() + "get_player_info.jsp", form);
    co_await request->Send();
    if (!request->error().empty()) co_return;
    const auto reply = ReadReply<PlayerInfoReply>(*request);
    if (!reply || !reply->error.empty()) co_return;
    co_await LoadMemberImage(g, reply->avatar_url);
}

engine::Routine GiftRequestIcon::LoadMemberImage(std::shared_ptr<GiftRequest> g, std::string url) {
    if (url.empty()) {
        Debug::LogError("============================== Prepare to deprecate this ===============================");
        // The row may have been given another gift during the wait, so the avatar is touched only
        // while it still shows this one.
        if (Shows(g)) SetAvatar(nullptr);
        co_return;
    }
    auto request = RequestManager::GetTexture(url);
    co_await request->Send();
    if (!request->error().empty() || !IsPictureData(request->bytes())) co_return;
    std::shared_ptr<engine::Texture2D> picture = DecodeDownloadedPicture(request->bytes());
    if (!picture) co_return;
    if (Shows(g)) SetAvatar(picture);
    // Stored even when the row has moved on: the next Setup for this gift then shows the picture
    // without a download.
    g->image = picture;
    g->imageDownloaded = true;
}

void GiftRequestIcon::OnActivated() {
    if (!gift) return;
    if (gift->imageDownloaded) SetAvatar(gift->image);
    else if (gift->imageDownloading) gift->imageDownloading = false;
}

void GiftRequestIcon::OnDeactivated() {
    // Gives up an unfinished load in the same way; a finished picture keeps both flags and stays
    // usable.
    if (gift && gift->imageDownloading && !gift->imageDownloaded) gift->imageDownloading = false;
}

void GiftRequestIcon::OnAccept() {
    GiftingPage* page = GiftingPage::Instance();
    // The row changes nothing itself: its buttons go when a later Setup finds the gift no longer
    // pending.
    if (gift && page && NetworkChecker::CheckInternetConnection()) page->ClaimGift(gift->id, STATUS_ACCEPTED);
}

void GiftRequestIcon::OnDelete() {
    GiftingPage* page = GiftingPage::Instance();
    if (gift && page && NetworkChecker::CheckInternetConnection()) page->ClaimGift(gift->id, STATUS_REFUSED);
}

void GiftRequestIcon::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(nameLabel);
    map.Remap(timeLabel);
    map.Remap(avatar);
    map.Remap(carIcon);
    map.Remap(status);
    map.Remap(acceptButton);
    map.Remap(rejectButton);
}

// ---- GiftRequestPage

namespace {

// The id alone does not settle it, so sender, receiver and product must match as well before a
// record is reused.
bool SameGift(const GiftRequest& a, const GiftRequest& b) {
    return a.id == b.id && a.from == b.from && a.to == b.to && a.productID == b.productID;
}

} // namespace

GiftRequestPage::GiftRequestPage() { RegisterMessage("UpdateItems", &GiftRequestPage::UpdateItems); }

// Rebuilds the list from the page but keeps the old record objects where a gift is still listed,
// since rows and running picture loads hold pointers to them. Gifts that are no longer listed fall
// out; without a page the list becomes empty.
void GiftRequestPage::Refresh() {
    GiftingPage* page = GiftingPage::Instance();
    std::vector<std::shared_ptr<GiftRequest>> merged;
    // A multimap, because several old gifts may share an id; SameGift then picks among them.
    std::unordered_multimap<int, std::shared_ptr<GiftRequest>> previous;
    previous.reserve(allGiftRequests.size());
    for (const auto& old : allGiftRequests) previous.emplace(old->id, old);
    auto add = [&](const std::vector<GiftRequest>& gifts) {
        for (const GiftRequest& g : gifts) {
            // A record still listed keeps its face: its fields are renewed, its avatar kept.
            std::shared_ptr<GiftRequest> kept;
            for (auto [at, end] = previous.equal_range(g.id); at != end && !kept; ++at)
                if (SameGift(*at->second, g)) kept = at->second;
            if (!kept) {
                merged.push_back(std::make_shared<GiftRequest>(g));
                continue;
            }
            // Written into the old object, so a row that already holds it sees the new status as
            // well.
            kept->status = g.status;
            kept->fromName = g.fromName;
            kept->toName = g.toName;
            merged.push_back(std::move(kept));
        }
    };
    if (page) {
        add(page->SentItems);
        add(page->ReceiveItems);
    }
    // Times are compared as text, falling, which matches the order of the numbers as long as they
    // have equally many digits. Gifts without a time come last, and equal times keep the order
    // sent before received.
    std::stable_sort(merged.begin(), merged.end(), [](const auto& a, const auto& b) {
        return a->time.value_or("") > b->time.value_or("");
    });
    allGiftRequests = std::move(merged);
    if (emptyNote) emptyNote->SetActive(allGiftRequests.empty());
    // The list must be stored before this call, as the rows are filled from allGiftRequests.
    // Without a list component the rows are filled once from the top.
    if (betterList) betterList->DoFilling(static_cast<int>(allGiftRequests.size()));
    else UpdateItems(0);
}

void GiftRequestPage::UpdateItems(int index) {
    // The rows are looked for under the set parent, else under the list, else under the page
    // itself.
    engine::GameObject* parent = rows ? rows.get() : betterList ? betterList->gameObject() : gameObject();
    const auto icons = parent->GetComponentsInChildren<GiftRequestIcon>(true);
    const int count = static_cast<int>(allGiftRequests.size());
    for (std::size_t i = 0; i < icons.size(); ++i) {
        // The first row stands one item before the index: index 5 puts items 4, 5, 6 and so on in
        // the rows. Index 0 gives the first row item -1, which is emptied like the rows past the
        // end.
        const int item = index + static_cast<int>(i) - 1;
        if (item < 0 || item >= count) icons[i]->Setup(nullptr, item);
        else icons[i]->Setup(allGiftRequests[static_cast<std::size_t>(item)], item);
    }
}

void GiftRequestPage::OnActivated() {
    // Subscribes before the first refresh and only while active; changes made while the page was
    // hidden are picked up by the refresh that follows.
    claimed_ = GiftingPage::OnClaim.Subscribe([this] { Refresh(); });
    newGift_ = InboxManager::OnNewGiftRecieved.Subscribe([this](bool) { Refresh(); });
    received_ = GiftingPage::OnReceiveItems.Subscribe([this] { Refresh(); });
    Refresh();
}

void GiftRequestPage::OnDeactivated() {
    // The handlers capture this, so none may stay subscribed once the page is put away.
    claimed_.Reset();
    newGift_.Reset();
    received_.Reset();
}

void GiftRequestPage::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(betterList);
    map.Remap(rows);
    map.Remap(emptyNote);
}
