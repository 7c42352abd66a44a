// The stand-in's device pages (push, install runs, statistics, crash reports) under any form:
// every answer is a page's reply or its error, never a failure of the server.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/devserver/Database.h"
#include "tools/devserver/Endpoints.h"
#include "tools/devserver/FormDecoder.h"
#include "tools/devserver/Router.h"
#include "tools/devserver/StateStore.h"

namespace {

// The first input byte modulo the table's size picks the path, so 13 % 11 = 2 gives the poll page.
// Reordering or adding entries changes which page a saved input reaches.
const char* const kPages[] = {"/BrimhaltPush/register.jsp", "/BrimhaltPush/subscribe.jsp", "/BrimhaltPush/poll.jsp",
                              "/BrimhaltPush/send.jsp", "/ZantharDriftAds/new_run.jsp", "/gamestats/", "/multistats/",
                              "/packagestats/", "/gamelogs/", "/BrimhaltInfo/post_crash.jsp", "/ip_location.html"};

struct Stand {
    std::unique_ptr<devserver::StateStore> files;
    devserver::Database db;
    devserver::Router router;
    Stand() {
        // mkdtemp writes the final name over the X's, so this must be a writable array; on failure
        // it returns null and the fixed path is used.
        char dir[] = "/tmp/brimhalt-fuzz-device-XXXXXX";
        files = std::make_unique<devserver::StateStore>(mkdtemp(dir) ? dir : "/tmp/brimhalt-fuzz-device");
        devserver::ServerState state{*files, db, {}};
        devserver::RegisterPushEndpoints(router, state);
        devserver::RegisterReportEndpoints(router, state);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first call and kept for the whole process, so what a page stores stays for
    // later inputs.
    static Stand stand;
    if (size == 0) return 0;
    devserver::DevRequest request;
    request.method = "POST";
    request.path = kPages[data[0] % (sizeof kPages / sizeof kPages[0])];
    request.contentType = "application/x-www-form-urlencoded";
    request.body.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    // The request is built by hand, so its form has to be filled from the body before the router
    // gets it.
    request.form = devserver::DecodeForm(request.body);
    const devserver::DevResponse answer = stand.router.Handle(request);
    if (answer.status != 200 && answer.status != 400) std::abort();
    // With exceptions off, parse returns a discarded value for bad JSON, which is what the check
    // looks for.
    if (answer.contentType == "application/json" && nlohmann::json::parse(answer.body, nullptr, false).is_discarded())
        std::abort();
    return 0;
}
