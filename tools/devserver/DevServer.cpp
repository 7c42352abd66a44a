#include "tools/devserver/DevServer.h"

#include <nlohmann/json.hpp>

#include "core/ConfigFile.h"
#include "engine/AtomicFile.h"
#include "tools/devserver/Endpoints.h"
#include "tools/devserver/HttpServer.h"
#include "tools/devserver/Router.h"
#include "tools/devserver/StateStore.h"

namespace devserver {

struct DevServer::Impl {
    explicit Impl(const DevServerOptions& o) : state(o.dataDir), http(router) {}
    StateStore state;
    Router router;
    HttpServer http;
};

DevServer::DevServer(DevServerOptions options) : options_(std::move(options)), impl_(std::make_unique<Impl>(options_)) {
    RegisterEndpoints(impl_->router, impl_->state);
}

DevServer::~DevServer() { Stop(); }

bool DevServer::Start(std::string& error) {
    if (!impl_->state.Prepare()) {
        error = "cannot create the data folder " + options_.dataDir;
        return false;
    }
    if (!impl_->http.Start(options_.port, error)) return false;
    if (!options_.settingsOut.empty() && !engine::AtomicFile::Write(options_.settingsOut, SettingsFor(port()))) {
        error = "cannot write the settings file " + options_.settingsOut;
        impl_->http.Stop();
        return false;
    }
    return true;
}

void DevServer::Stop() { impl_->http.Stop(); }

int DevServer::port() const { return impl_->http.port(); }

std::string SettingsFor(int port) {
    nlohmann::ordered_json j;
    j["scheme"] = "http";
    j["hosts"] = nlohmann::ordered_json::object();
    for (const auto& key : ConfigFile::ServerHostKeys()) j["hosts"][key] = "127.0.0.1:" + std::to_string(port);
    return j.dump(2) + "\n";
}

} // namespace devserver
