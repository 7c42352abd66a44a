/*
 * Fills a fixed set of screen rows from the stored list of games each time the screen is
 * activated. Each row takes its texts, its icon file and its link from the game at the same index,
 * and the rows left over are hidden. A tap travels from the row to the list, which finds the row
 * by its object and opens the link kept during the fill.
 */
#include "rankings/OtherGamesList.h"

#include <span>

#include "core/Debug.h"
#include "core/EncryptedPlayerPrefs.h"
#include "engine/AtomicFile.h"
#include "engine/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "platform/UrlOpener.h"
#include "rankings/DownloadMoreGames.h"
#include "ui/LanguageCode.h"
#include "ui/Translations.h"

namespace {

// Null when there is no path, the file cannot be read or its bytes are no picture; the row is
// still shown, with a null texture.
std::shared_ptr<engine::Texture2D> StoredIcon(const std::string& engTitle) {
    const std::string path = DownloadMoreGames::IconPath(engTitle);
    std::string bytes;
    if (path.empty() || !engine::AtomicFile::ReadAll(path, bytes)) return nullptr;
    auto icon = std::make_shared<engine::Texture2D>(2, 2);
    if (!icon->LoadImage(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))) {
        Debug::LogWarning("more games: the stored icon of " + engTitle + " is no picture");
        return nullptr;
    }
    return icon;
}

} // namespace

void OtherGamesList::Fill() {
    const auto games = DownloadMoreGames::ReadReply(EncryptedPlayerPrefs::GetString(DownloadMoreGames::kStoredKey, ""));
    const bool arabic = Translations::CurrentLanguage() == LanguageCode::AR;
    shown_ = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Row& row = rows[i];
        // A missing or unreadable list hides every row. With 5 rows and 3 games, rows 0 to 2 show
        // and 3 and 4 are hidden; with 7 games the last two get no row.
        const bool has = games && i < games->data.size();
        if (row.root) row.root->SetActive(has);
        if (!has) continue;
        const auto& game = games->data[i];
        // The Arabic title alone decides for both texts, so one row does not mix languages.
        const bool useArabic = arabic && !game.ar_title.empty();
        if (row.title) row.title->SetText(useArabic ? game.ar_title : game.eng_title);
        if (row.description) row.description->SetText(useArabic ? game.ar_description : game.eng_description);
        // Icons are filed under the English title, whichever language is shown.
        if (row.icon) row.icon->SetMainTexture(StoredIcon(game.eng_title));
        row.link = game.link;
        ++shown_;
    }
    if (emptyLabel) emptyLabel->SetActive(shown_ == 0);
}

void OtherGamesList::Open(engine::GameObject* row) {
    for (const Row& r : rows)
        if (r.root.get() == row && !r.link.empty()) platform::UrlOpener::OpenURL(r.link);
}

void OtherGamesList::RemapReferences(const engine::ReferenceMap& map) {
    for (Row& row : rows) {
        map.Remap(row.root);
        map.Remap(row.icon);
        map.Remap(row.title);
        map.Remap(row.description);
    }
    map.Remap(emptyLabel);
}

void OtherGameRow::OnClick() {
    // Open compares this object with each row's root, so this component must sit on the root
    // object itself.
    if (auto* list = GetComponentInParent<OtherGamesList>()) list->Open(gameObject());
}
