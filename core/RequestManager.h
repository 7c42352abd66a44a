#pragma once
// The registry of every web request the game makes: form posts, GETs and picture downloads.
// Callers send the request and wait for it themselves. A request leaves `requests` for `done`
// when it completes; `done` keeps the latest kMaxDone, `collapsed_done` one count per address
// for the kMaxCollapsed most recently finished addresses, so the registry stays bounded.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/WebRequest.h"

class RequestManager : public engine::Behaviour {
public:
    struct Request {
        std::string url;
        std::shared_ptr<const engine::WebForm> form;   // null for a GET
        std::shared_ptr<engine::WebRequest> www;
    };
    struct CollapsedRequest {
        Request req;       // the first done request with this address
        int count = 0;     // done requests with this address
    };

    static engine::Ref<RequestManager> instance;
    // Creates the scene object "RequestManager" on first use.
    static RequestManager* Instance();

    // A form POST, not yet sent.
    static std::shared_ptr<engine::WebRequest> Get(const std::string& url, const engine::WebForm& form);
    // A GET; null (and "url is null" logged) for an empty address.
    static std::shared_ptr<engine::WebRequest> Get(const std::string& url);
    // A GET whose body is a picture.
    static std::shared_ptr<engine::WebRequest> GetTexture(const std::string& url);

    void addRequest(const Request& req);
    void removeRequest(const Request& req);
    void markRequestDone(const Request& req);
    void Clean();

    std::vector<Request> requests;
    std::vector<Request> done;
    std::vector<CollapsedRequest> collapsed_done;

    static constexpr std::size_t kMaxRequests = 1000;   // the oldest open records go beyond this
    static constexpr std::size_t kMaxDone = 100;
    static constexpr std::size_t kMaxCollapsed = 500;

    void OnCreate() override;
    void OnFrame() override;

private:
    static std::shared_ptr<engine::WebRequest> Record(const std::string& url,
                                                      std::shared_ptr<const engine::WebForm> form,
                                                      std::shared_ptr<engine::WebRequest> www);
};
