/*
 * Ties the club screen together: ClubGUI chooses the page, ClubCreateOrJoinGUI toggles founding
 * and joining, and those two pages send their requests through DriftClubManager. Replies come back
 * as callbacks into the page that asked, which by then may be hidden or gone. Handlers registered
 * by name in the page constructors are reached by that string, so it has to stay in step with
 * whatever sends it.
 */
#pragma once
// The club screen of rooms and requests: its start decides between the my-club page and the
// create-or-join page; the create-or-join page switches between founding a club and searching
// and joining one.
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "social/ClubRecords.h"

namespace engine {
class UIInput;
class UILabel;
class UITexture;
class Material;
}
struct DownloadTask;
class BetterList;
class UIRadioButton3;
class UITextureDynamic;
class ClubCreateGUI;
class ClubJoinGUI;
class ClubMineGUI;
class ClubCreateOrJoinGUI;

class ClubGUI : public engine::Behaviour {
public:
    // Set in OnCreate and cleared in OnDestroyed. ClubCreateGUI reaches the screen through it, so
    // it has to be tested before use.
    static inline engine::Ref<ClubGUI> instance;

    engine::Ref<ClubCreateGUI> ClubCreate;
    engine::Ref<ClubJoinGUI> ClubJoin;
    engine::Ref<ClubMineGUI> ClubMine;
    engine::Ref<ClubCreateOrJoinGUI> ClubCreateOrJoin;

    ClubGUI();
    ClubGUI(const ClubGUI&) = default;

    void OpenMyClub();
    void OpenJoinClub();
    void printClubMembers();
    engine::Routine StartScreen();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    // A join the service accepted at once brings the player to the club's page.
    void OnGetClubInfo();
    // Holds the subscription made in OnCreate; OnDestroyed resets it.
    engine::EventToken clubInfo_;
};

class ClubCreateOrJoinGUI : public engine::Behaviour {
public:
    engine::Ref<UIRadioButton3> CreateButton, JoinButton;
    engine::Ref<ClubCreateGUI> CreatePage;
    engine::Ref<ClubJoinGUI> JoinPage;

    ClubCreateOrJoinGUI();
    ClubCreateOrJoinGUI(const ClubCreateOrJoinGUI&) = default;

    void OpenCreatePage();
    void OpenJoinPage();
    void OnButtonClicked(UIRadioButton3* button);
    void OnClubRules();

protected:
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void Activate();
};

class ClubCreateGUI : public engine::Behaviour {
public:
    engine::Ref<engine::UIInput> nameInput, titleInput, descInput, passwordInput;
    engine::Ref<engine::GameObject> createButton, createButtonInProgress;
    engine::Ref<engine::UITexture> clubImage;
    engine::Ref<UITextureDynamic> countryFlag;
    // The country without the "flag_" prefix, as it is sent with the new club; empty until one is
    // chosen.
    std::string selectedCountry;
    // Set once a picture is loaded, before the player confirms it; cancelling sets it back to
    // null. OnCreateClicked sends whatever is held here.
    ClubPicture imageToBeUploaded;
    int imageWidth = 256, imageHeight = 256;

    ClubCreateGUI();
    ClubCreateGUI(const ClubCreateGUI&) = default;

    // Clubs are founded from this level on.
    static constexpr int kLeastLevel = 10;
    // The fraction of the level is dropped before the test: 9.9 counts as 9 and fails, 10.0
    // passes.
    static bool CanCreate(float level);

    void OnCreateClicked();
    void OnCreateClubDone(const std::string& error);
    void OnCreateClubOK();
    void SelectClubCountry();
    void OnCountrySelection(const std::string& flagName);
    void SelectClubImage();
    // The gallery's picture at path, scaled to the club picture's width and offered.
    void imageLoaded(const std::string& path);
    void _DoUploadOK();
    void _DoUploadCancel();

protected:
    void OnActivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    // Swaps the two buttons, so that one shows while the other is hidden. The busy state also
    // stands for a player who may not found a club yet.
    void ShowBusy(bool busy);
    engine::Routine PickPicture();
};

class ClubJoinGUI : public engine::Behaviour {
public:
    engine::Ref<engine::UILabel> clubCountLabel, clubNameLabel, detailLabel;
    engine::Ref<BetterList> betterList;
    engine::Ref<engine::UIInput> searchInput;
    engine::Ref<engine::UITexture> clubImage;
    engine::Ref<UITextureDynamic> clubCountry;
    engine::Ref<engine::GameObject> joinButton, requestSentButton, selectedClubObject;
    // The page's own sorted list of the manager's search result; UpdateItems picks the rows' clubs
    // from it by position.
    std::vector<std::shared_ptr<DriftClub>> clubs;
    // Shares ownership, so the chosen club stays valid when a new search empties clubs.
    std::shared_ptr<DriftClub> selectedClub;
    // Loaded by the first join page created and shared by later ones, so its texture must not be
    // changed for a single club.
    static inline std::shared_ptr<engine::Material> defaultClubImage;

    ClubJoinGUI();
    ClubJoinGUI(const ClubJoinGUI&) = default;

    void onInputChanged();
    void ClubItemClicked(engine::GameObject* row);
    void RequestJoinClicked();
    void OnPasswordSubmit(std::string password);
    void Refresh();
    void UpdateItems(int index);
    void Clear();
    void Search(const std::string& text);
    void SetClubImage(const std::shared_ptr<DownloadTask>& task);
    void onJoinClubSucced();
    void onJoinClubFailed(const std::string& error);

protected:
    void OnCreate() override;
    void OnActivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void ShowSelected();
};
