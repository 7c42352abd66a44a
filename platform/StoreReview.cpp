/*
 * Holds a review prompt's text and shown flag in one shared state for the game to read and draw.
 * Ask fills it and calls the presenter; Rate and Later take the prompt down, and Rate also opens
 * the store page.
 */
#include "platform/StoreReview.h"

#include <utility>

#include "core/ConfigFile.h"
#include "platform/UrlOpener.h"

namespace platform {
namespace {

struct ReviewState {
    bool shown = false;
    std::string title, message;
    int asked = 0;
    std::function<void()> presenter;
};

ReviewState& Review() {
    static ReviewState s;
    return s;
}

} // namespace

void StoreReview::Ask(const std::string& title, const std::string& message) {
    ReviewState& s = Review();
    s.shown = true;
    s.title = title;
    s.message = message;
    ++s.asked;
    // Called last, so the presenter finds the new title and message in place.
    if (s.presenter) s.presenter();
}

bool StoreReview::IsShown() { return Review().shown; }
std::string StoreReview::Title() { return Review().title; }
std::string StoreReview::Message() { return Review().message; }
int StoreReview::AskedCount() { return Review().asked; }

void StoreReview::Rate() {
    // A second Rate for the same prompt does not open the page again.
    if (!Review().shown) return;
    Review().shown = false;
    UrlOpener::OpenURL(ConfigFile::GooglePlayUrl);
}

void StoreReview::Later() { Review().shown = false; }

void StoreReview::SetPresenter(std::function<void()> presenter) { Review().presenter = std::move(presenter); }

void StoreReview::ResetForTests() {
    // The presenter outlives the reset; only the prompt and the count are cleared.
    auto presenter = std::move(Review().presenter);
    Review() = ReviewState{};
    Review().presenter = std::move(presenter);
}

} // namespace platform
