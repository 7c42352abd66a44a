/*
 * Creates web requests for callers and keeps records of them while they are open and after they
 * finish. The static Get and GetTexture calls pass each new request through Record, which brings
 * the manager into being if needed. OnFrame then polls the open records and hands completed ones
 * to markRequestDone, which moves them into the two history lists.
 */
#include "core/RequestManager.h"

#include <algorithm>

#include "core/Debug.h"
#include "engine/GameObject.h"

engine::Ref<RequestManager> RequestManager::instance;

namespace {
// The request object and the address must both agree, so two separate requests to one address stay
// apart.
bool Same(const RequestManager::Request& a, const RequestManager::Request& b) {
    return a.www == b.www && a.url == b.url;
}
} // namespace

RequestManager* RequestManager::Instance() {
    // OnCreate sets instance, not this function; the result is null if the new component has not
    // registered itself.
    if (!instance) engine::GameObject::Create("RequestManager")->AddComponent<RequestManager>();
    return instance.get();
}

void RequestManager::OnCreate() {
    if (instance && instance.get() != this) {
        Debug::LogError("2 request manager exists");
        // Destroying the object inside its own creation is not safe in this engine: the copy
        // stays disabled and goes at the end of the frame.
        SetEnabled(false);
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void RequestManager::OnFrame() {
    // Finished records are copied out first, because markRequestDone erases from requests and
    // would invalidate a loop over it.
    std::vector<Request> finished;
    for (const auto& r : requests)
        if (r.www && r.www->isDone()) finished.push_back(r);
    for (const auto& r : finished) markRequestDone(r);
}

std::shared_ptr<engine::WebRequest> RequestManager::Record(const std::string& url,
                                                           std::shared_ptr<const engine::WebForm> form,
                                                           std::shared_ptr<engine::WebRequest> www) {
    // A missing manager costs only the record: the caller still gets its request. www is copied
    // here because it is also the return value.
    if (RequestManager* manager = Instance()) manager->addRequest(Request{url, std::move(form), www});
    return www;
}

std::shared_ptr<engine::WebRequest> RequestManager::Get(const std::string& url, const engine::WebForm& form) {
    auto shared = std::make_shared<const engine::WebForm>(form);
    return Record(url, shared, engine::WebRequest::Post(url, form));
}

std::shared_ptr<engine::WebRequest> RequestManager::Get(const std::string& url) {
    if (url.empty()) {
        Debug::LogError("url is null");
        return nullptr;
    }
    return Record(url, nullptr, engine::WebRequest::Get(url));
}

std::shared_ptr<engine::WebRequest> RequestManager::GetTexture(const std::string& url) {
    return Record(url, nullptr, engine::WebRequest::GetTexture(url));
}

void RequestManager::addRequest(const Request& req) {
    requests.push_back(req);
    // The 1001st open record pushes out the oldest, which OnFrame then no longer polls or moves to
    // done; the caller's own pointer still holds that request.
    if (requests.size() > kMaxRequests) requests.erase(requests.begin());
}

void RequestManager::removeRequest(const Request& record) {
    const Request req = record;
    auto it = std::find_if(requests.begin(), requests.end(), [&](const Request& r) { return Same(r, req); });
    // Only the first match goes, and a record that is not listed is ignored.
    if (it != requests.end()) requests.erase(it);
}

void RequestManager::markRequestDone(const Request& record) {
    const Request req = record;   // record may be an element of the lists changed below
    done.push_back(req);
    if (done.size() > kMaxDone) done.erase(done.begin());
    removeRequest(req);
    // collapsed_done is kept most recently finished last; the least recent address goes first.
    auto it = std::find_if(collapsed_done.begin(), collapsed_done.end(),
                           [&](const CollapsedRequest& c) { return c.req.url == req.url; });
    if (it != collapsed_done.end()) {
        // Taken out before the erase invalidates it, then put at the back with its first request
        // kept: finishing A, B, A leaves B with count 1, then A with count 2.
        CollapsedRequest entry = std::move(*it);
        ++entry.count;
        collapsed_done.erase(it);
        collapsed_done.push_back(std::move(entry));
        return;
    }
    collapsed_done.push_back(CollapsedRequest{req, 1});
    if (collapsed_done.size() > kMaxCollapsed) collapsed_done.erase(collapsed_done.begin());
}

// Drops the records, not the callers' pointers; an open request forgotten here is no longer
// polled.
void RequestManager::Clean() {
    requests.clear();
    done.clear();
    collapsed_done.clear();
}
