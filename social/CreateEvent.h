#pragma once
// The create-event page: tells an owner whose club already runs an event which one, or opens
// the event form (title and the tier page); the form's submit creates or upgrades the event.
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"

namespace engine {
class Texture2D;
class UITexture;
}
class UIInputDynamic;
class BuyEventPage;

class CreateEvent : public engine::Behaviour {
public:
    CreateEvent();
    CreateEvent(const CreateEvent& other);

    static CreateEvent* instance();

    engine::Ref<UIInputDynamic> titleInput;
    engine::Ref<engine::UITexture> image;
    engine::Ref<engine::GameObject> uploadImageButton, createEventPage, alreadyRegisteredPage;
    engine::Ref<BuyEventPage> tiers;
    std::shared_ptr<engine::Texture2D> eventImage;

    void Create();
    void Upgrade();
    void Close();
    // Asks the gallery for the event's picture; the answer comes on the next frame.
    void UploadImage();
    void imageLoaded(const std::string& imagePath);
    void loadEventImage(std::shared_ptr<engine::Texture2D> picture);
    void OnCreateEvent(const std::string& error);
    void OnCreateClubEventOK();
    // Sends the form: the owned club's event at the chosen tier with the typed title.
    void OnSubmit();
    void Refresh() {}

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Routine PickPicture();
    engine::EventToken created_;
    static engine::Ref<CreateEvent> instance_;
};
