#include "tools/devserver/DevServer.h"

#include <nlohmann/json.hpp>

#include "core/ConfigFile.h"
#include "engine/AtomicFile.h"
#include "platform/RoomServer.h"
#include "tools/devserver/ChatServer.h"
#include "tools/devserver/Database.h"
#include "tools/devserver/Endpoints.h"
#include "tools/devserver/FolderLock.h"
#include "tools/devserver/HttpServer.h"
#include "tools/devserver/InboxServer.h"
#include "tools/devserver/LegacyImport.h"
#include "tools/devserver/Router.h"
#include "tools/devserver/StateStore.h"

namespace devserver {

// Members are built in the order they are declared, not in the order of the initializer list, so
// files must stay above inbox and chat, which take a path from it, and router above http. Inbox
// and chat get the database's path instead of db, because a connection belongs to one thread.
struct DevServer::Impl {
    explicit Impl(const DevServerOptions& o)
        : files(o.dataDir), state{files, db, {}}, http(router), inbox(files, files.PathOf(Database::FileName())),
          chat(files.PathOf(Database::FileName())) {}

    // The folder locked, the database open, the old files imported and every group's
    // default rows there.
    bool OpenState(std::string& error) {
        if (!files.Prepare()) {
            error = "cannot create the data folder " + files.dir();
            return false;
        }
        // The lock comes before the database is opened, so migrations and the import run only
        // while this process holds the folder.
        if (!lock.Acquire(files.dir(), error)) return false;
        if (!db.Open(files.PathOf(Database::FileName()), error) || !ImportLegacyFiles(db, files.dir(), error)) return false;
        // Each function has a Write of its own: when one fails, its rows roll back but those of
        // the functions before it stay. They run at each Start, also over a folder that already
        // has rows.
        for (const auto& defaults : state.defaults) {
            if (!db.Write([&] { return defaults(db); })) {
                error = "cannot store the default rows in " + db.path();
                return false;
            }
        }
        return true;
    }

    StateStore files;
    FolderLock lock;
    Database db;   // the HTTP thread's connection
    ServerState state;
    Router router;
    HttpServer http;
    platform::RoomServer rooms;
    InboxServer inbox;
    ChatServer chat;
};

DevServer::DevServer(DevServerOptions options) : options_(std::move(options)), impl_(std::make_unique<Impl>(options_)) {
    impl_->state.rooms = &impl_->rooms;
    RegisterEndpoints(impl_->router, impl_->state);
    impl_->inbox.SetNotices(impl_->state.notices);
}

DevServer::~DevServer() { Stop(); }

bool DevServer::Start(std::string& error) {
    if (!impl_->OpenState(error)) {
        Stop();
        return false;
    }
    if (!impl_->http.Start(options_.port, error)) {
        Stop();
        return false;
    }
    if (options_.roomPort >= 0 && !impl_->rooms.Start(options_.roomPort)) {
        error = "cannot listen for the room service on port " + std::to_string(options_.roomPort);
        Stop();
        return false;
    }
    // This has to follow the HTTP start, since a requested port of 0 becomes a real number only
    // then.
    impl_->inbox.SetWebBase("http://127.0.0.1:" + std::to_string(impl_->http.port()) + "/");
    if (options_.imPort >= 0 && !impl_->inbox.Start(options_.imPort, error)) {
        Stop();
        return false;
    }
    if (options_.chatPort >= 0 && !impl_->chat.Start(options_.chatPort, error)) {
        Stop();
        return false;
    }
    if (!options_.settingsOut.empty() &&
        !engine::AtomicFile::Write(options_.settingsOut, SettingsFor(port(), roomPort(), imPort(), chatPort()))) {
        error = "cannot write the settings file " + options_.settingsOut;
        Stop();
        return false;
    }
    return true;
}

// The services end before the connection is closed, as requests use it, and the lock goes last so
// that nobody else gets the folder while the database is open. A partial start ends here too, so
// parts that never started are stopped as well.
void DevServer::Stop() {
    impl_->http.Stop();
    impl_->rooms.Stop();
    impl_->inbox.Stop();
    impl_->chat.Stop();
    impl_->db.Close();
    impl_->lock.Release();
}

int DevServer::imPort() const { return impl_->inbox.Running() ? impl_->inbox.port() : 0; }

int DevServer::chatPort() const { return impl_->chat.Running() ? impl_->chat.port() : 0; }

int DevServer::roomPort() const { return impl_->rooms.Running() ? impl_->rooms.port() : 0; }

int DevServer::port() const { return impl_->http.port(); }

std::string SettingsFor(int port, int roomPort, int imPort, int chatPort) {
    nlohmann::ordered_json j;
    j["scheme"] = "http";
    j["hosts"] = nlohmann::ordered_json::object();
    for (const auto& key : ConfigFile::ServerHostKeys()) j["hosts"][key] = "127.0.0.1:" + std::to_string(port);
    if (roomPort > 0) j["hosts"]["room_service"] = "127.0.0.1:" + std::to_string(roomPort);
    if (chatPort > 0) j["hosts"]["chat_service"] = "127.0.0.1:" + std::to_string(chatPort);
    else j["hosts"].erase("chat_service");
    // The messaging host is bare: the client adds a port of the list.
    j["hosts"]["im_domain"] = "127.0.0.1";
    j["hosts"]["ip6_im_domain"] = "127.0.0.1";
    if (imPort > 0) j["im_ports"] = nlohmann::ordered_json::array({imPort});
    // The numbered servers are loopback addresses: the first is where the room service listens.
    j["physical_servers"] = {{"prefix", "127.0.0."}, {"domain", ""}};
    return j.dump(2) + "\n";
}

} // namespace devserver
