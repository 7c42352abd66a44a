/*
 * Carries news items from the inbox client to the screen. NewsPage takes the client's list, sorts
 * it and has its rows filled through UpdateItems; a row's click goes to whichever screen
 * controller exists, which hides the list, fills NewsDetails and marks the item read. The IMNews
 * objects are shared between list, rows and details, so a row picture stored in an item serves
 * later rows that show it. Rows are reused for other items, so results that arrive late are
 * checked against the current item.
 */
#include "social/NewsDetails.h"

#include <algorithm>
#include <charconv>

#include "core/Debug.h"
#include "core/DownloadedPicture.h"
#include "core/RequestManager.h"
#include "core/TimeUtiles.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/WebRequest.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIDraggableCamera.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "platform/UrlOpener.h"
#include "social/IMRecords.h"
#include "social/InboxManager.h"
#include "social/InboxUIHandler.h"
#include "ui/BetterList.h"
#include "ui/CreditScrollUp.h"

namespace news_pages {

// Parses the whole text or falls back to 0: an empty text, trailing characters as in "12x" and a
// number beyond 64 bits all count as 0.
std::string NewsDate(const std::string& createTime) {
    static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
    std::int64_t ms = 0;
    const char* end = createTime.data() + createTime.size();
    if (auto [p, ec] = std::from_chars(createTime.data(), end, ms); ec != std::errc() || p != end) ms = 0;
    const engine::DateTime d = QVStandardExt::TIMEUTILES::UnixTimeStampToDateTime(ms);
    // The clamp keeps the table index within 0 to 11 whatever month the conversion gives.
    const int month = std::clamp(d.month, 1, 12);
    // Builds two digits and the terminator by hand: day 5 gives '0' and '5', day 23 gives '2' and
    // '3'.
    char day[3] = {static_cast<char>('0' + d.day / 10 % 10), static_cast<char>('0' + d.day % 10), 0};
    return std::string(kMonths[month - 1]) + " " + day + ", " + std::to_string(d.year);
}

// Sorts in place. A null entry counts as time 0 and so falls behind dated items, and the stable
// sort keeps items with equal times in their given order.
void SortNewest(std::vector<std::shared_ptr<IMNews>>& list) {
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        const std::int64_t ta = a ? a->creationTimeInLong() : 0, tb = b ? b->creationTimeInLong() : 0;
        return ta > tb;
    });
}

} // namespace news_pages

namespace {

// A downloaded texture also switches the widget's shader, while the fallback is put in under
// whatever shader the widget has at that moment.
void SetPicture(engine::UITexture* widget, std::shared_ptr<engine::Texture2D> texture, std::shared_ptr<engine::Texture> fallback) {
    if (!widget) return;
    // Without a picture the widget is off: the layout's frame shows through.
    widget->SetEnabled(texture || fallback);
    if (!texture) {
        widget->SetMainTexture(std::move(fallback));
        return;
    }
    widget->SetShader(engine::Shader::Find("Unlit/Transparent Colored"));
    widget->SetMainTexture(std::move(texture));
}

// The picture at url, or none (logged) when it does not come or does not decode.
std::shared_ptr<engine::Texture2D> Decoded(engine::WebRequest& request, const std::string& who) {
    // A transport error skips decoding. Bytes that arrive must first pass IsPictureData, so a body
    // that is no picture is never handed to the decoder.
    std::string error = request.error();
    std::shared_ptr<engine::Texture2D> picture;
    if (error.empty()) {
        picture = IsPictureData(request.bytes()) ? DecodeDownloadedPicture(request.bytes()) : nullptr;
        if (!picture) error = "the picture does not decode";
    }
    if (!picture) Debug::LogError(who + " : " + error);
    return picture;
}

// The texture the layout gave the icon, taken from the first created row that has one and shared
// by the rows. The flag is separate because the texture itself may be null, and a later row could
// already show a downloaded picture.
std::shared_ptr<engine::Texture> defaultIcon;
bool defaultIconTaken = false;

} // namespace

// ---- rows

NewsItem::NewsItem() { RegisterMessage("OnView", &NewsItem::OnView); }

// Copies the layout references only; the copy starts with no item and index -1.
NewsItem::NewsItem(const NewsItem& o)
    : BetterListItem(o), icon(o.icon), unreadBg(o.unreadBg), subject(o.subject), time(o.time), rowButtons(o.rowButtons) {}

void NewsItem::OnCreate() {
    OnCreated();
    if (!defaultIconTaken && icon) {
        defaultIcon = icon->mainTexture();
        defaultIconTaken = true;
    }
}

void NewsItem::Setup(std::shared_ptr<IMNews> n, int itemIndex) {
    // Creation must come before the filling below, because SetAvatar overwrites the icon texture
    // that OnCreate saves as the default.
    if (!inited) OnCreate();
    news = std::move(n);
    index = itemIndex;
    // A row without an item is flattened to zero height instead of being deactivated, and the full
    // targetScale returns with the next item.
    engine::Vector3 scale = targetScale;
    if (!news) scale.y = 0.0f;
    transform()->SetLocalScale(scale);
    for (const auto& b : rowButtons)
        if (b) b->SetActive(news != nullptr);
    if (!news) return;
    if (subject) subject->SetText(news->header.value_or(""));
    if (time) time->SetText(news_pages::NewsDate(news->createTime.value_or("")));
    if (unreadBg) unreadBg->SetActive(!news->read);
    if (news->imageDownloaded && news->picture) {
        SetAvatar(news->picture);
        return;
    }
    SetAvatar(nullptr);
    // The item's imageDownloading flag keeps a refill from starting a second request while one is
    // running. An inactive row starts nothing here.
    if (!news->imageDownloading && gameObject()->activeInHierarchy()) StartRoutine(Download(news));
}

void NewsItem::SetAvatar(std::shared_ptr<engine::Texture2D> texture) { SetPicture(icon.get(), std::move(texture), defaultIcon); }

// Takes the item by value so that it outlives the wait. The row may show another item by then: the
// picture is stored in the item it was fetched for, but reaches the widget only if news is still
// that item.
engine::Routine NewsItem::Download(std::shared_ptr<IMNews> item) {
    const std::string url = item->icon.value_or("");
    if (url.empty()) co_return;
    item->imageDownloading = true;
    auto request = RequestManager::GetTexture(url);
    co_await request->Send();
    auto picture = Decoded(*request, "NewsItem");
    if (!picture) {
        if (news == item) SetAvatar(nullptr);
        co_return;
    }
    item->picture = picture;
    item->imageDownloaded = true;
    if (news == item) SetAvatar(picture);
}

void NewsItem::OnActivated() {
    if (!news) return;
    if (news->imageDownloaded && news->picture) SetAvatar(news->picture);
    else if (news->imageDownloading) news->imageDownloading = false;
    else StartRoutine(Download(news));
}

// Clears the mark of an unfinished download, since a mark left standing would keep Setup from
// requesting the picture again.
void NewsItem::OnDeactivated() {
    if (news && news->imageDownloading && !news->imageDownloaded) news->imageDownloading = false;
}

// The inbox takes precedence; the separate news screen gets the item only when there is no inbox.
void NewsItem::OnView() {
    if (!news) return;
    if (InboxUIHandler* inbox = InboxUIHandler::instance()) inbox->OpenNews(news);
    else if (NewsUIHandler* screen = NewsUIHandler::instance()) screen->OpenNews(news);
}

void NewsItem::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(icon);
    map.Remap(unreadBg);
    map.Remap(subject);
    map.Remap(time);
    map.Remap(rowButtons);
}

// ---- the list

NewsPage::NewsPage() { RegisterMessage("UpdateItems", &NewsPage::UpdateItems); }

void NewsPage::OnActivated() {
    news_ = InboxManager::OnReceiveIMNews.Subscribe([this](const InboxManager::NewsList& n) { OnReceiveIMNews(n); });
    if (InboxManager* client = InboxManager::instance()) {
        // Shares the client's vector instead of copying it, so the sort reorders the client's own
        // list too. Refresh reads the size through this pointer, so it must not be null.
        news = client->latestNews;
        news_pages::SortNewest(*news);
    }
    update = true;
    Refresh();
    if (InboxUIHandler* inbox = InboxUIHandler::instance()) inbox->Reset();
}

void NewsPage::OnDeactivated() { news_.Reset(); }

// Compares addresses to see whether the event carries the client's own list. If so the page shares
// it; any other list is copied, because the reference is not the page's to keep. Refilling waits
// for OnFrame, so several arrivals within one frame cost one refill.
void NewsPage::OnReceiveIMNews(const std::vector<std::shared_ptr<IMNews>>& n) {
    if (InboxManager* client = InboxManager::instance(); client && &n == client->latestNews.get()) news = client->latestNews;
    else news = std::make_shared<std::vector<std::shared_ptr<IMNews>>>(n);
    news_pages::SortNewest(*news);
    update = true;
}

void NewsPage::OnFrame() {
    if (!update) return;
    update = false;
    Refresh();
}

// With a list widget the item count goes to DoFilling; without one the rows below this object are
// filled directly.
void NewsPage::Refresh() {
    if (betterList) betterList->DoFilling(static_cast<int>(news->size()));
    else UpdateItems(0);
}

void NewsPage::UpdateItems(int index) {
    engine::GameObject* parent = betterList ? betterList->gameObject() : gameObject();
    const auto rows = parent->GetComponentsInChildren<NewsItem>(true);
    const int count = static_cast<int>(news->size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows run one behind the index: with index 1, rows 0, 1 and 2 show items 0, 1 and 2,
        // while with index 0 the first row gets -1 and collapses. Positions outside the list empty
        // the row, so leftover rows show nothing old.
        const int at = index + static_cast<int>(i) - 1;
        if (at >= 0 && at < count) rows[i]->Setup((*news)[static_cast<std::size_t>(at)], at);
        else rows[i]->Setup(nullptr, -1);
    }
}

void NewsPage::RemapReferences(const engine::ReferenceMap& map) { map.Remap(betterList); }

// ---- details

NewsDetails::NewsDetails() { RegisterMessage("OnView", &NewsDetails::OnView); }

// Leaves out the shown item and defaultLinkText; the latter is read from the copy's own label in
// OnCreate.
NewsDetails::NewsDetails(const NewsDetails& o)
    : Behaviour(o), image(o.image), subject(o.subject), details(o.details), time(o.time), linkLabel(o.linkLabel), button(o.button),
      viewCamera(o.viewCamera), viewCameraDefaultPosition(o.viewCameraDefaultPosition), scrollTextLength(o.scrollTextLength) {}

// Keeps the layout's wording for items that bring no link label of their own.
void NewsDetails::OnCreate() {
    if (linkLabel) defaultLinkText = linkLabel->text();
}

void NewsDetails::Setup(std::shared_ptr<IMNews> n) {
    news = std::move(n);
    gameObject()->SetActive(true);
    if (!news) return;
    if (subject) subject->SetText(news->header.value_or(""));
    if (details) details->SetText(news->detail.value_or(""));
    if (time) time->SetText(news_pages::NewsDate(news->createTime.value_or("")));
    const std::string link = news->link.value_or("");
    if (button) button->SetActive(!link.empty());
    if (linkLabel) {
        const std::string label = news->linkLabel.value_or("");
        linkLabel->SetText(label.empty() ? defaultLinkText : label);
    }
    // Switches the picture off until LoadImage delivers, so the previous item's picture does not
    // stand beside the new text.
    SetPicture(image.get(), nullptr, nullptr);
    // Ends the previous item's image load and camera reset, which could otherwise finish on top of
    // this item. It has to come before the two new routines start.
    StopAllRoutines();
    if (viewCamera)
        if (auto* scroll = viewCamera->GetComponent<CreditScrollUp>()) scroll->SetEnabled(Scrolls());
    // The page can still be inactive after SetActive when a parent is off; then neither routine
    // starts.
    if (!gameObject()->activeInHierarchy()) return;
    StartRoutine(LoadImage(news->image.value_or("")));
    StartRoutine(_Setup());
}

// Puts the body's camera back at its start position once kTopDelay, half a second, has passed.
engine::Routine NewsDetails::_Setup() {
    co_await engine::WaitForSeconds(kTopDelay);
    if (viewCamera) viewCamera->transform()->SetLocalPosition(viewCameraDefaultPosition);
}

bool NewsDetails::Scrolls() const {
    if (!news) return false;
    // The size counts bytes, so text with multi-byte characters reaches the limit with fewer
    // letters. At the default of 600, a body of 600 bytes stays still and one of 601 scrolls.
    return static_cast<int>(news->detail.value_or("").size()) > scrollTextLength;
}

// An empty address or a failed load leaves the widget off, as Setup left it.
engine::Routine NewsDetails::LoadImage(std::string url) {
    if (url.empty()) co_return;
    auto request = RequestManager::GetTexture(url);
    co_await request->Send();
    if (auto picture = Decoded(*request, "NewsDetails")) SetPicture(image.get(), picture, nullptr);
}

void NewsDetails::OnView() {
    if (news && !news->link.value_or("").empty()) platform::UrlOpener::OpenURL(news->link.value_or(""));
}

void NewsDetails::OnDeactivated() { StopAllRoutines(); }

void NewsDetails::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(image);
    map.Remap(subject);
    map.Remap(details);
    map.Remap(time);
    map.Remap(linkLabel);
    map.Remap(button);
    map.Remap(viewCamera);
}

// ---- a news screen

engine::Ref<NewsUIHandler> NewsUIHandler::instance_;

// Looks the screen up again on each call while none is registered, and may return null.
NewsUIHandler* NewsUIHandler::instance() {
    if (!instance_) instance_ = engine::FindObjectOfType<NewsUIHandler>();
    return instance_.get();
}

// A null item changes nothing, so the list stays visible.
void NewsUIHandler::OpenNews(std::shared_ptr<IMNews> item) {
    if (!item) return;
    if (news) news->gameObject()->SetActive(false);
    if (newsDetails) newsDetails->Setup(item);
    if (InboxManager* client = InboxManager::instance()) client->MarkNewsAsRead(item);
}

// Acts only while the details page is open; from the list itself it does nothing.
void NewsUIHandler::OnBack() {
    if (newsDetails && newsDetails->gameObject()->activeSelf()) {
        newsDetails->gameObject()->SetActive(false);
        if (news) news->gameObject()->SetActive(true);
    }
}

void NewsUIHandler::OnCreate() { instance_ = this; }

void NewsUIHandler::OnDestroyed() {
    // Another screen may have registered since, and its entry must survive this one's end.
    if (instance_.get() == this) instance_ = nullptr;
}

void NewsUIHandler::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(news);
    map.Remap(newsDetails);
}
