/*
 * Runs the page where a club owner starts an event or changes the running one. Create picks the
 * face to show, Upgrade swaps the notice for the form, and OnSubmit builds a DriftClubEvent and
 * gives it to DriftClubManager with the picture kept in eventImage. The outcome comes back through
 * the manager's OnCreateEvent, heard while the page is active, and a success closes the page to
 * the my-club tab. Ownership is judged by the manager's ownedClub, whereas the running event is
 * read from its joinedClub.
 */
#include "social/CreateEvent.h"

#include "core/Debug.h"
#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "platform/GalleryPicker.h"
#include "social/BuyEventPage.h"
#include "social/ClubDialogs.h"
#include "social/DriftClubManager.h"
#include "social/DriftClubUIHandler.h"
#include "social/MyClub.h"
#include "ui/GuiManager.h"
#include "ui/UIInputDynamic.h"

engine::Ref<CreateEvent> CreateEvent::instance_;

CreateEvent::CreateEvent() {
    RegisterMessage("OnSubmit", &CreateEvent::OnSubmit);
    RegisterMessage("Close", &CreateEvent::Close);
    RegisterMessage("OnCreateClubEventOK", &CreateEvent::OnCreateClubEventOK);
    RegisterMessage("UploadImage", &CreateEvent::UploadImage);
}

// A copy listens for itself once active.
CreateEvent::CreateEvent(const CreateEvent& other)
    : engine::Behaviour(other), titleInput(other.titleInput), image(other.image), uploadImageButton(other.uploadImageButton),
      createEventPage(other.createEventPage), alreadyRegisteredPage(other.alreadyRegisteredPage), tiers(other.tiers),
      eventImage(other.eventImage) {}

CreateEvent* CreateEvent::instance() {
    if (!instance_) instance_ = engine::FindObjectOfType<CreateEvent>(true);
    return instance_.get();
}

void CreateEvent::OnCreate() { instance_ = this; }

void CreateEvent::OnDestroyed() {
    if (instance_.get() == this) instance_ = nullptr;
}

void CreateEvent::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(titleInput);
    map.Remap(image);
    map.Remap(uploadImageButton);
    map.Remap(createEventPage);
    map.Remap(alreadyRegisteredPage);
    map.Remap(tiers);
}

void CreateEvent::OnActivated() {
    // The handler captures a bare this, so the subscription is tied to the page's active spell:
    // OnDeactivated replaces the token with an empty one.
    created_ = DriftClubManager::OnCreateEvent.Subscribe([this](std::string error) { OnCreateEvent(error); });
}

void CreateEvent::OnDeactivated() { created_ = {}; }

namespace {

void ShowEventPart(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (auto* g = go.get()) g->SetActive(shown);
}

// Null when the manager, the joined club or its event is missing. The pointer is borrowed from the
// manager's record, so use it at once and do not store it.
const DriftClubEvent* JoinedEvent(DriftClubManager* manager) {
    return manager && manager->joinedClub ? manager->joinedClub->club_event.get() : nullptr;
}

} // namespace

// Both faces are hidden before the checks, so a player without an owned club is left with neither.
void CreateEvent::Create() {
    ShowEventPart(createEventPage, false);
    ShowEventPart(alreadyRegisteredPage, false);
    auto* manager = DriftClubManager::instance();
    if (!manager || !manager->ownedClub) {
        Debug::LogError("CreateEvent : You can't come to this gui if you don't own any club");
        return;
    }
    if (const auto* event = JoinedEvent(manager)) {
        Debug::Log("Modify Event");
        ShowEventPart(alreadyRegisteredPage, true);
        if (auto* label = alreadyRegisteredPage->GetComponentInChildren<engine::UILabel>(true))
            label->SetText("You already in Event " + event->title);
        return;
    }
    ShowEventPart(createEventPage, true);
}

void CreateEvent::Upgrade() {
    // With no running event there is nothing to upgrade, and the faces stay as they are.
    if (!JoinedEvent(DriftClubManager::instance())) return;
    ShowEventPart(alreadyRegisteredPage, false);
    ShowEventPart(createEventPage, true);
}

void CreateEvent::Close() {
    if (auto* host = DriftClubUIHandler::instance()) host->EnableTab(host->myClub.get());
}

void CreateEvent::UploadImage() { StartRoutine(PickPicture()); }

engine::Routine CreateEvent::PickPicture() {
    co_await engine::NextFrame();
    // An empty path from Pick is passed on as well; imageLoaded turns it away.
    imageLoaded(platform::GalleryPicker::Pick("albumImage.png"));
}

void CreateEvent::imageLoaded(const std::string& imagePath) {
    if (imagePath.empty()) {
        Debug::LogError("imagePath is null");
        return;
    }
    Debug::Log("albumChooserSucceededEvent: " + imagePath);
    // The size serves the log alone and is measured before the scaling below.
    int width = 0, height = 0;
    if (platform::GalleryPicker::PixelSize(imagePath, width, height))
        Debug::Log("image size: " + std::to_string(width) + " x " + std::to_string(height));
    // Scale works on the path before Load reads it, so swapping the two would put the unscaled
    // picture in the texture.
    platform::GalleryPicker::Scale(imagePath, 0.1f);
    auto picture = platform::GalleryPicker::Load(imagePath);
    if (!picture) {
        Debug::LogError("CreateEvent : the picture cannot be loaded: " + imagePath);
        return;
    }
    // Kept for OnSubmit to send. The early returns above leave an earlier picture in place.
    eventImage = picture;
    loadEventImage(eventImage);
}

void CreateEvent::loadEventImage(std::shared_ptr<engine::Texture2D> picture) {
    // The widget is looked up by child name while unset, even if there is no picture to show yet.
    if (!image) {
        if (auto* found = ZDUtiles::findChildByName(gameObject(), "avatar")) image = found->GetComponent<engine::UITexture>();
    }
    if (!image || !picture) return;
    image->SetShader(engine::Shader::Find("Unlit/Transparent Colored"));
    image->SetMainTexture(picture);
}

void CreateEvent::OnSubmit() {
    auto* manager = DriftClubManager::instance();
    if (!manager || !manager->ownedClub || !manager->ownedClub->club_info) {
        Debug::LogError("CreateEvent : no owned club to hold the event");
        return;
    }
    DriftClubEvent event;
    event.clubID = manager->ownedClub->club_info->ID;
    const auto* current = JoinedEvent(manager);
    // A running event's ID is reused; 0 goes out when there is none.
    event.ID = current ? current->ID : 0;
    // A selected tier of 2 becomes Gold; without a tier page the value is 0, Free.
    event.type = static_cast<DriftClubEventType>(tiers ? tiers->selectedTier : 0);
    event.title = titleInput ? titleInput->text() : std::string();
    event.description = "";
    manager->UpgradeEvent(event, eventImage);
}

void CreateEvent::OnCreateEvent(const std::string& error) {
    if (!error.empty()) {
        GuiManager::ShowCreateEventError(error);
        club_dialogs::Under(GuiManager::ShowCustomMessage(error));
        return;
    }
    // The title comes from the manager's joined club and is empty if that holds no event.
    const auto* event = JoinedEvent(DriftClubManager::instance());
    GuiManager::ShowCreateEventMessage(gameObject(), event ? event->title : std::string());
    // Back on my club, its event face shows the event.
    if (auto* page = MyClub::instance()) page->showEventResults = true;
    Close();
}

void CreateEvent::OnCreateClubEventOK() {
    ShowEventPart(createEventPage, false);
    ShowEventPart(alreadyRegisteredPage, false);
}
