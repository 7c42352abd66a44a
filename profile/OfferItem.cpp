/*
 * Shows one offer and turns the player's input into layout changes. Setup takes a snapshot of the
 * offer for its text, id and expiry, but pictures are read from the shared list, since downloads
 * fill them in there later. Download events carry the offer id, which tells a card whether to
 * redraw. Clicks, the later button and the end of the countdown all go through OfferManager, which
 * replaces the whole layout.
 */
#include "profile/OfferItem.h"

#include "core/DownloadManager.h"
#include "engine/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "multiplayer/NetworkLobby.h"
#include "profile/OfferManager.h"
#include "ui/CountDownTimer.h"

OfferItem::OfferItem() {
    RegisterMessage("OnClick", &OfferItem::OnClick);
    RegisterMessage("OnPress", &OfferItem::OnPress);
    RegisterMessage("BuyLater", &OfferItem::BuyLater);
}

// Listening starts anew on each copy.
OfferItem::OfferItem(const OfferItem& other)
    : engine::Behaviour(other), offerImage(other.offerImage), offerTitle(other.offerTitle), timer(other.timer),
      laterButton(other.laterButton), index(other.index), currentOffer(other.currentOffer), preview(other.preview) {}

void OfferItem::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(offerImage);
    map.Remap(offerTitle);
    map.Remap(timer);
    map.Remap(laterButton);
}

void OfferItem::OnCreate() {
    // One handler serves both events: ShowPicture picks the thumbnail or the large image by
    // preview, so an event for the other picture merely reapplies the current one.
    auto listen = [this](const std::shared_ptr<DownloadTask>& task) { onDownloadDoneOfferImage(task); };
    imageToken_ = OfferManager::onDownloadImageDone.Subscribe(listen);
    thumbnailToken_ = OfferManager::onDownloadThumbnailDone.Subscribe(listen);
}

void OfferItem::OnDestroyed() {
    // Both callbacks capture this, so they must end with the card.
    imageToken_.Reset();
    thumbnailToken_.Reset();
}

void OfferItem::Setup(int offerIndex, bool isPreview) {
    const auto& all = OfferManager::AllOffers;
    if (offerIndex < 0 || offerIndex >= static_cast<int>(all.size())) return;   // a card outliving its offer
    index = offerIndex;
    // A copy, so the id used to match downloads stays the same when offers are erased from the
    // list.
    currentOffer = all[static_cast<std::size_t>(offerIndex)];
    preview = isPreview;
    if (auto* title = offerTitle.get()) title->SetText(currentOffer.offerTitle);
    if (laterButton) laterButton->SetActive(!preview);
    const auto end = offers::ReadExpiry(currentOffer.expiryTime);
    // The countdown gets the remaining time by the server's clock, not the device's. Offers
    // without a readable end show an empty label.
    if (end.kind == offers::ExpiryKind::At && timer)
        CountDownTimer::Init(gameObject(), timer.get(), offers::MillisecondsLeft(end.atMs, NetworkLobby::ServerTime()),
                             [this] { OnCountdownStart(); }, [this] { OnEnd(); });
    else if (auto* label = timer.get())
        label->SetText("");
    ShowPicture();
}

void OfferItem::ShowPicture() {
    const auto& all = OfferManager::AllOffers;
    // The list can shrink after the card was set up, so the stored index is checked again.
    if (index < 0 || index >= static_cast<int>(all.size())) return;
    const Offer& offer = all[static_cast<std::size_t>(index)];
    LoadImage(offerImage.get(), preview ? offer.thumbnail : offer.offerImage);
}

void OfferItem::LoadImage(engine::UITexture* widget, const std::shared_ptr<engine::Texture>& picture) {
    // A picture not downloaded yet leaves the widget as it is; the download event brings the card
    // back here.
    if (!widget || !picture) return;
    // A material of its own: the cards are copies of one template and would share its material.
    widget->SetMaterial(std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent Colored")));
    widget->SetMainTexture(picture);
}

void OfferItem::onDownloadDoneOfferImage(const std::shared_ptr<DownloadTask>& task) {
    if (!task) return;
    const std::string* tag = task->userData.As<std::string>();
    // Events reach all listening cards, so those of other offers are ignored here.
    if (tag && *tag == currentOffer.offerId) ShowPicture();
}

void OfferItem::OnClick() {
    // Only a preview card reacts, opening the big layout at its own position.
    if (preview)
        if (OfferManager* manager = OfferManager::Instance.get()) manager->ShowBigOffer(index);
}

void OfferItem::OnPress(bool pressed) {
    // Acts on release, not on press, so the scroll interval starts when the finger leaves the
    // card.
    if (preview && !pressed) gameObject()->SendMessageUpwards("ResetAutoScroll", engine::Value(), engine::SendMessageOptions::DontRequireReceiver);
}

void OfferItem::BuyLater() {
    if (OfferManager* manager = OfferManager::Instance.get()) manager->ShowSmallOffer(index);
}

void OfferItem::OnEnd() {
    OfferManager* manager = OfferManager::Instance.get();
    if (!manager) return;
    // Reopens the same kind of layout at its first card. Opening erases offers that are no longer
    // valid, and shows nothing if none remain.
    if (preview) manager->ShowSmallOffer(0);
    else manager->ShowBigOffer(0);
}
