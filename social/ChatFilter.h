#pragma once
// The chat's word filter: starts with the cached list (the reply as it came, in Base64, in
// the data folder), asks the review server whether the list changed since the cached
// version and takes a new one whole; asks again every 20 s while the server fails.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "social/WordFilter.h"

class ChatFilter : public engine::Behaviour {
public:
    static inline engine::Ref<ChatFilter> Instance;
    static inline const std::string kTimestampKey = "filter_list_timestamp";

    WordList filter;
    float repeat_interval = 20.0f;
    std::string filePath;

    std::string ProcessText(const std::string& text) const { return wordfilter::Process(filter, text); }
    // The version sent with the next request: the preference, "0" when the cache is unusable.
    std::string TimeToSend() const;
    // Whether the last request has ended (a reply taken or refused).
    bool FetchEnded() const { return fetchEnded_; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    void LoadCache();
    // False (logged) when the reply cannot be read or stored; the list is then unchanged.
    bool Take(const std::string& replyText);
    engine::Routine Fetch();
    bool cacheUsable_ = true;
    bool fetchEnded_ = false;
};
