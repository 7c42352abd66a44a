#pragma once
// The race's news board: one line at a time scrolls within a fixed range around the label's
// place. The lines ("get_news_2.jsp") are kept across scenes, shared by every race ticker,
// and a changed reply is parsed on a worker thread.
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Matrix4x4.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "menus/UILabelNews.h"

namespace engine {
class UILabel;
}
class UILabelSkin;

class UILabelInGameNews : public engine::Behaviour {
public:
    using AnimationDir = UILabelNews::AnimationDir;
    using NewsRespond = UILabelNews::NewsRespond;

    UILabelInGameNews() = default;
    UILabelInGameNews(const UILabelInGameNews&) = default;

    // Shared by every race ticker, kept across scenes.
    static std::optional<std::vector<std::string>> DownLoadedList;
    static std::string DownLoadedText;
    static float lastDownloadTime;
    static bool downloadingNews;
    static void ResetForTests();

    std::string mProccesedText;
    const UILabelSkin* skin = nullptr;
    bool textIsArabic = false;
    AnimationDir AnimationDirection = AnimationDir::Auto;
    bool LeftToRight = false;
    engine::Ref<engine::GameObject> loadingTextGO;
    float Range = 2.0f;
    engine::Vector2 startOffset;
    engine::Matrix4x4 startLocalToWorldMatrix;
    float ScrollSpeed = 1.0f;
    float updateInterval = 5.0f;
    float Move = 0.0f;
    engine::Vector3 movedCenter;
    std::string www_text;
    // Set last by the parser (release); read by the main thread (acquire).
    bool deserializeDone() const;

    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);
    int LineIndex() const { return lineIndex_; }
    void SetLineIndex(int index);
    static void Refresh();
    engine::UILabel* label() const { return label_.get(); }
    // Waits for the worker parsing a reply, if any.
    void JoinParser();

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    struct Parse {
        std::string body;
        std::optional<NewsRespond> reply;
        std::optional<std::vector<std::string>> lines;
        std::atomic<bool> done{false};
    };
    // Clears the shared busy flag however the request routine ends, a scene unloaded under it
    // included; a flag left set would keep every later race ticker from asking again.
    struct BusyFlag {
        BusyFlag() { downloadingNews = true; }
        ~BusyFlag() { downloadingNews = false; }
        BusyFlag(const BusyFlag&) = delete;
        BusyFlag& operator=(const BusyFlag&) = delete;
    };
    engine::Routine Download();
    void StartParse(const std::string& body);
    float Width() const;
    float Height() const;
    void Place();

    // The worker of the last changed reply: never copied with the component, joined before
    // the next parse and when the ticker goes.
    struct Parser {
        std::shared_ptr<Parse> parse;
        std::thread thread;
        Parser() = default;
        Parser(const Parser&) {}
        Parser& operator=(const Parser&) { return *this; }
        ~Parser() { Join(); }
        void Join() {
            if (thread.joinable()) thread.join();
        }
    };

    std::string text_;
    int lineIndex_ = 0;
    engine::Ref<engine::UILabel> label_;
    Parser parser_;
};
