// The create-club page and the search-and-join page of the club screen.
#include <cmath>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/DownloadManager.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "profile/GameData.h"
#include "profile/InAppRecieptManager.h"
#include "garage/FlagLists.h"
#include "platform/GalleryPicker.h"
#include "social/ClubDialogs.h"
#include "social/ClubGUI.h"
#include "social/ClubItem.h"
#include "social/ClubPageRules.h"
#include "social/DriftClubManager.h"
#include "ui/BetterList.h"
#include "ui/GuiManager.h"
#include "ui/UITextureDynamic.h"

namespace {

std::string TextOf(const engine::Ref<engine::UIInput>& input) { return input ? input->text() : std::string(); }

// Each picture gets a material of its own; setting the texture on the widget's present material
// could alter the shared defaultClubImage. A missing picture leaves the widget as it was.
void ShowPicture(engine::UITexture* widget, const std::shared_ptr<engine::Texture>& picture) {
    if (!widget || !picture) return;
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent Colored"));
    material->SetMainTexture(picture);
    widget->SetMaterial(material);
}

} // namespace

// ---- create

ClubCreateGUI::ClubCreateGUI() {
    // These strings are the names the handlers are called by. OnCreateClubDone and imageLoaded are
    // not among them, because the code calls them directly.
    RegisterMessage("OnCreateClicked", &ClubCreateGUI::OnCreateClicked);
    RegisterMessage("OnCreateClubOK", &ClubCreateGUI::OnCreateClubOK);
    RegisterMessage("_DoUploadOK", &ClubCreateGUI::_DoUploadOK);
    RegisterMessage("_DoUploadCancel", &ClubCreateGUI::_DoUploadCancel);
    RegisterMessage("SelectClubCountry", &ClubCreateGUI::SelectClubCountry);
    RegisterMessage("SelectClubImage", &ClubCreateGUI::SelectClubImage);
}

void ClubCreateGUI::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(nameInput);
    map.Remap(titleInput);
    map.Remap(descInput);
    map.Remap(passwordInput);
    map.Remap(createButton);
    map.Remap(createButtonInProgress);
    map.Remap(clubImage);
    map.Remap(countryFlag);
}

bool ClubCreateGUI::CanCreate(float level) { return std::trunc(level) >= static_cast<float>(kLeastLevel); }

void ClubCreateGUI::ShowBusy(bool busy) {
    if (auto* go = createButton.get()) go->SetActive(!busy);
    if (auto* go = createButtonInProgress.get()) go->SetActive(busy);
}

// Runs on each activation, so a level gained since the last visit counts. Without a profile the
// create button stays hidden.
void ClubCreateGUI::OnActivated() {
    const GameData* profile = GameData::Current();
    ShowBusy(!profile || !CanCreate(profile->Level));
}

void ClubCreateGUI::OnCreateClicked() {
    Debug::Log("OnCreateClicked");
    const std::string name = TextOf(nameInput);
    // The name is the one required field and is tested before anything is sent; the other texts
    // may be empty.
    if (name.empty()) {
        club_dialogs::Under(GuiManager::ShowCreateClubError("Name is missing"));
        return;
    }
    auto* manager = DriftClubManager::instance();
    if (!manager) return;
    DriftClub club;
    club.name = name;
    club.title = TextOf(titleInput);
    club.description = TextOf(descInput);
    club.password = TextOf(passwordInput);
    // A club is public exactly when no password was typed: "" gives a public club, "1234" a
    // private one.
    club.isPublic = club.password.empty();
    club.image = imageToBeUploaded;
    club.country = selectedCountry;
    // The answer can come after the page is gone, so the callback keeps a Ref and tests it instead
    // of capturing this.
    const engine::Ref<ClubCreateGUI> self(this);
    manager->CreateClub(club, [self](const std::string& error) {
        if (auto* page = self.get()) page->OnCreateClubDone(error);
    });
    ShowBusy(true);
}

// An empty error means success. On failure the create button comes back so the player can try
// again with the texts still in the form.
void ClubCreateGUI::OnCreateClubDone(const std::string& error) {
    Debug::Log("Create club done : " + error);
    if (!error.empty()) {
        club_dialogs::Under(GuiManager::ShowCreateClubError(error));
        ShowBusy(false);
        return;
    }
    auto* manager = DriftClubManager::instance();
    // The success message takes the name from the manager's owned club and not from the form, so
    // both the club and its club_info have to be there.
    if (!manager || !manager->ownedClub || !manager->ownedClub->club_info) {
        Debug::Log("OnCreateClubDone owned club is null");
        return;
    }
    club_dialogs::Under(
        GuiManager::ShowCreateClubMessage(gameObject(), manager->ownedClub->club_info->name + " Club created successfully."));
    InAppRecieptManager::GetConsumable();
}

// Goes through the screen's instance because the page holds no reference to ClubGUI; nothing
// happens once the screen is gone.
void ClubCreateGUI::OnCreateClubOK() {
    if (auto* screen = ClubGUI::instance.get()) screen->OpenMyClub();
}

// Opens the chooser under the club screen and waits for its OnSelection. Without the chooser or
// its CountrySelection component, the country stays as it was.
void ClubCreateGUI::SelectClubCountry() {
    engine::Ref<engine::GameObject> chooser = GuiManager::SetGui("CountrySelection", club_dialogs::kClubScreen);
    auto* selection = chooser ? chooser->GetComponent<CountrySelection>() : nullptr;
    if (!selection) return;
    const engine::Ref<ClubCreateGUI> self(this);
    // The choice is handed to the page before the chooser is destroyed. Both are tested
    // separately, so the chooser still closes when the page is gone.
    selection->OnSelection = [self, chooser](const std::string& flagName) {
        if (auto* page = self.get()) page->OnCountrySelection(flagName);
        if (auto* go = chooser.get()) engine::Destroy(go);
    };
}

void ClubCreateGUI::SelectClubImage() { StartRoutine(PickPicture()); }

engine::Routine ClubCreateGUI::PickPicture() {
    // The wait lets the click's own call return before the picker opens.
    co_await engine::NextFrame();
    imageLoaded(platform::GalleryPicker::Pick("albumImage.png"));
}

// Checks and scales the file, then stores the picture and asks the player to confirm it. Each
// failure returns before imageToBeUploaded is touched, so an earlier picture is kept.
void ClubCreateGUI::imageLoaded(const std::string& path) {
    if (path.empty()) {
        Debug::LogError("imagePath is null");
        return;
    }
    int width = 0, height = 0;
    const bool sized = platform::GalleryPicker::PixelSize(path, width, height);
    Debug::Log("image " + path + " : " + std::to_string(width) + " x " + std::to_string(height));
    // A picture whose size cannot be read is not offered (it would scale by a division by zero).
    if (!sized || width <= 0) {
        Debug::LogError("ClubCreateGUI : the picture's size cannot be read: " + path);
        return;
    }
    // One factor serves both sides, which keeps the proportions: with imageWidth 256, a picture
    // 1024 wide gets 0.25 and one 128 wide gets 2. The casts matter, since integer division would
    // turn 256 / 1024 into 0. Load reads the same path, so scaling comes first.
    platform::GalleryPicker::Scale(path, static_cast<float>(imageWidth) / static_cast<float>(width));
    auto picture = platform::GalleryPicker::Load(path);
    if (!picture) {
        Debug::LogError("ClubCreateGUI : the picture cannot be loaded: " + path);
        return;
    }
    imageToBeUploaded = picture;
    club_dialogs::Under(GuiManager::ShowUploadImageMessage(gameObject(), picture));
}

// The flag's file keeps the full name while the stored country loses the prefix: "flag_de" loads
// "flags/flag_de" and stores "de". ShowSelected and ClubItem put the prefix back when they show a
// club.
void ClubCreateGUI::OnCountrySelection(const std::string& flagName) {
    const std::string prefix = "flag_";
    // rfind from position 0 matches only at the very start, so a name without the prefix is stored
    // unchanged.
    selectedCountry = flagName.rfind(prefix, 0) == 0 ? flagName.substr(prefix.size()) : flagName;
    if (auto* flag = countryFlag.get()) flag->SetFile("flags/" + flagName);
}

// Only shows the picture on the page; imageLoaded has already stored it for sending.
void ClubCreateGUI::_DoUploadOK() {
    if (imageToBeUploaded) ShowPicture(clubImage.get(), imageToBeUploaded);
}

void ClubCreateGUI::_DoUploadCancel() { imageToBeUploaded = nullptr; }

// ---- join

ClubJoinGUI::ClubJoinGUI() {
    RegisterMessage("onInputChanged", &ClubJoinGUI::onInputChanged);
    RegisterMessage("RequestJoinClicked", &ClubJoinGUI::RequestJoinClicked);
    RegisterMessage<ClubJoinGUI, std::string>("OnPasswordSubmit", &ClubJoinGUI::OnPasswordSubmit);
    RegisterMessage("Refresh", &ClubJoinGUI::Refresh);
    RegisterMessage<ClubJoinGUI, int>("UpdateItems", &ClubJoinGUI::UpdateItems);
}

void ClubJoinGUI::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(clubCountLabel);
    map.Remap(clubNameLabel);
    map.Remap(detailLabel);
    map.Remap(betterList);
    map.Remap(searchInput);
    map.Remap(clubImage);
    map.Remap(clubCountry);
    map.Remap(joinButton);
    map.Remap(requestSentButton);
    map.Remap(selectedClubObject);
}

void ClubJoinGUI::OnCreate() {
    if (!defaultClubImage) defaultClubImage = engine::Resources::Load<engine::Material>("theme1/HD/Profile1");
}

// Each activation starts with an empty search text and a fresh search. Clear leaves selectedClub
// alone, so a club chosen earlier is shown again by ShowSelected.
void ClubJoinGUI::OnActivated() {
    Clear();
    if (auto* input = searchInput.get()) input->SetText("");
    Search("");
    ShowSelected();
}

// The list is refilled with 0 entries along with clubs, so that no row keeps standing for an entry
// that is gone.
void ClubJoinGUI::Clear() {
    clubs.clear();
    if (auto* label = clubCountLabel.get()) label->SetText("");
    if (auto* list = betterList.get()) list->DoFilling(0);
}

// The callback carries no clubs: the manager puts the result in availableDriftClubs, and Refresh
// reads it from there.
void ClubJoinGUI::Search(const std::string& text) {
    auto* manager = DriftClubManager::instance();
    if (!manager) return;
    const engine::Ref<ClubJoinGUI> self(this);
    manager->SearchClub(text, [self] {
        if (auto* page = self.get()) page->Refresh();
    });
}

// The old result is cleared first, so clubs of the previous text are not shown while the new
// search runs.
void ClubJoinGUI::onInputChanged() {
    Clear();
    Search(TextOf(searchInput));
}

void ClubJoinGUI::Refresh() {
    Debug::Log("Refresh");
    // A search answer can arrive after the player has left the page. It is dropped here, and
    // OnActivated searches again on return.
    if (!gameObject()->activeInHierarchy()) return;
    StopAllRoutines();
    auto* manager = DriftClubManager::instance();
    if (!manager) return;
    // clubs has to be replaced before DoFilling, since the rows are filled from it by position.
    clubs = club_pages::SortedClubs(manager->availableDriftClubs);
    if (auto* label = clubCountLabel.get()) label->SetText(std::to_string(clubs.size()));
    if (auto* list = betterList.get()) list->DoFilling(static_cast<int>(clubs.size()));
}

// Fills the list's rows from the given index. RowEntry turns a row's place into a position in
// clubs; a negative one means there is no club for that row, and Setup then collapses it. Any
// other value is used unchecked, so it has to be below count.
void ClubJoinGUI::UpdateItems(int index) {
    Debug::Log("items : " + std::to_string(index));
    if (!betterList) return;
    const auto rows = betterList->gameObject()->GetComponentsInChildren<ClubItem>(true);
    const int count = static_cast<int>(clubs.size());
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const int entry = club_pages::RowEntry(index, i, count);
        rows[static_cast<std::size_t>(i)]->Setup(entry < 0 ? nullptr : clubs[static_cast<std::size_t>(entry)], entry);
    }
}

void ClubJoinGUI::ClubItemClicked(engine::GameObject* row) {
    if (!row) return;
    Debug::Log("ClubItemClicked" + row->name());
    auto* item = row->GetComponent<ClubItem>();
    if (!item || !item->club) return;
    // The row's club object itself is kept, not its position, because a new search can reorder or
    // empty clubs.
    selectedClub = item->club;
    ShowSelected();
}

// Draws the detail panel from selectedClub and is called again after each change to it. With no
// club chosen, the panel and both buttons are hidden; otherwise requestPending decides which one
// of the two buttons shows.
void ClubJoinGUI::ShowSelected() {
    const bool any = selectedClub != nullptr;
    if (auto* go = selectedClubObject.get()) go->SetActive(any);
    if (!any) {
        if (auto* go = joinButton.get()) go->SetActive(false);
        if (auto* go = requestSentButton.get()) go->SetActive(false);
        return;
    }
    const DriftClub& club = *selectedClub;
    if (auto* label = clubNameLabel.get()) label->SetText(club.name);
    if (auto* label = detailLabel.get()) label->SetText(club.description);
    if (auto* flag = clubCountry.get()) flag->SetFile("flags/flag_" + (club.country.empty() ? ConfigFile::defaultFlag : club.country));
    if (club.imageUrl.empty()) {
        if (auto* picture = clubImage.get(); picture && defaultClubImage) picture->SetMaterial(defaultClubImage);
    } else {
        const engine::Ref<ClubJoinGUI> self(this);
        // The club's name travels with the download so that SetClubImage can tell whose picture
        // has arrived.
        DownloadManager::Download(club.imageUrl, engine::Value(club.name), [self](const std::shared_ptr<DownloadTask>& task) {
            if (auto* page = self.get()) page->SetClubImage(task);
        });
    }
    if (auto* go = joinButton.get()) go->SetActive(!club.requestPending);
    if (auto* go = requestSentButton.get()) go->SetActive(club.requestPending);
}

void ClubJoinGUI::SetClubImage(const std::shared_ptr<DownloadTask>& task) {
    if (!task || !task->texture || !selectedClub) return;
    const std::string* name = task->userData.As<std::string>();
    // The player may have picked another club meanwhile. If club A's picture arrives while B is
    // selected, the names differ and the picture is dropped.
    if (!name || *name != selectedClub->name) return;
    ShowPicture(clubImage.get(), task->texture);
}

// A join without a password takes the same path as one with it, using an empty string.
void ClubJoinGUI::RequestJoinClicked() { OnPasswordSubmit(""); }

void ClubJoinGUI::OnPasswordSubmit(std::string password) {
    auto* manager = DriftClubManager::instance();
    if (!manager || !selectedClub) return;
    const engine::Ref<ClubJoinGUI> self(this);
    // The club is identified by name. Success marks the request as pending; failure is only logged
    // and leaves the buttons unchanged.
    manager->JoinClub(
        selectedClub->name, password,
        [self] {
            if (auto* page = self.get()) page->onJoinClubSucced();
        },
        [self](const std::string& error) {
            if (auto* page = self.get()) page->onJoinClubFailed(error);
        });
}

void ClubJoinGUI::onJoinClubSucced() {
    Debug::Log("Request to Join club succeed ");
    if (!selectedClub) return;
    // A search since the selection may have filled clubs with other objects for the same club. The
    // entry is therefore found by name, and selectedClub is marked separately below.
    for (auto& club : clubs)
        if (club && club->name == selectedClub->name) {
            club->requestPending = true;
            break;
        }
    selectedClub->requestPending = true;
    ShowSelected();
}

void ClubJoinGUI::onJoinClubFailed(const std::string& error) { Debug::Log("Join club failed " + error); }
