#pragma once
// The inbox's news: the list page with its rows, each row's small picture fetched once per
// item, and the details page with the large picture, the body and the item's link button.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "ui/BetterListItem.h"

#include "engine/Vector3.h"

namespace engine {
class Texture2D;
class UIDraggableCamera;
class UILabel;
class UITexture;
}
class BetterList;
struct IMNews;

namespace news_pages {
// The date of an item's creation time (epoch milliseconds as text): "March 05, 2024";
// a time that is no 64-bit number gives the epoch's date.
std::string NewsDate(const std::string& createTime);
// Newest first.
void SortNewest(std::vector<std::shared_ptr<IMNews>>& list);
} // namespace news_pages

class NewsItem : public BetterListItem {
public:
    NewsItem();
    NewsItem(const NewsItem& o);

    engine::Ref<engine::UITexture> icon;
    engine::Ref<engine::GameObject> unreadBg;
    engine::Ref<engine::UILabel> subject, time;
    std::vector<engine::Ref<engine::GameObject>> rowButtons;   // active only while the row shows an item
    std::shared_ptr<IMNews> news;
    int index = -1;

    void Setup(std::shared_ptr<IMNews> n, int itemIndex);
    void SetAvatar(std::shared_ptr<engine::Texture2D> texture);
    void OnView();

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Routine Download(std::shared_ptr<IMNews> item);
};

class NewsPage : public engine::Behaviour {
public:
    NewsPage();
    NewsPage(const NewsPage& o) : Behaviour(o), betterList(o.betterList) {}

    std::shared_ptr<std::vector<std::shared_ptr<IMNews>>> news = std::make_shared<std::vector<std::shared_ptr<IMNews>>>();
    engine::Ref<BetterList> betterList;
    bool update = false;

    void OnReceiveIMNews(const std::vector<std::shared_ptr<IMNews>>& n);
    void Refresh();
    void UpdateItems(int index);

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::EventToken news_;
};

class NewsDetails : public engine::Behaviour {
public:
    NewsDetails();
    NewsDetails(const NewsDetails& o);

    engine::Ref<engine::UITexture> image;
    engine::Ref<engine::UILabel> subject, details, time, linkLabel;
    engine::Ref<engine::GameObject> button;
    // The body's own camera: it scrolls a long body by itself and starts at its top.
    engine::Ref<engine::UIDraggableCamera> viewCamera;
    engine::Vector3 viewCameraDefaultPosition{0, 0, 0};
    static constexpr float kTopDelay = 0.5f;
    int scrollTextLength = 600;
    std::string defaultLinkText;
    std::shared_ptr<IMNews> news;

    // Shows the item (and the page).
    void Setup(std::shared_ptr<IMNews> n);
    // The link button: opens the item's link.
    void OnView();
    // Whether the item's body is long enough to scroll by itself.
    bool Scrolls() const;

protected:
    void OnCreate() override;
    void OnDeactivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Routine LoadImage(std::string url);
    engine::Routine _Setup();
};

// A news screen's controller: a row's view opens its item; back and close.
class NewsUIHandler : public engine::Behaviour {
public:
    static NewsUIHandler* instance();

    engine::Ref<NewsPage> news;
    engine::Ref<NewsDetails> newsDetails;

    void OpenNews(std::shared_ptr<IMNews> item);
    void OnBack();

protected:
    void OnCreate() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    static engine::Ref<NewsUIHandler> instance_;
};
