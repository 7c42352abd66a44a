// The real stand-in killed at random moments while two clients buy with coins: after each
// restart on the same folder every purchase answered with success is there whole, none is
// half applied, and the database is sound.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "devserver/HttpPost.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "tools/devserver/Database.h"
#include "tools/devserver/StoreTables.h"

extern char** environ;

namespace {

constexpr int kPurchases = 1000;
constexpr int kKills = 3;

class DevServerCrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        program = ChildProcess::BuiltTool("devserver");
        if (program.empty()) GTEST_SKIP() << "devserver is not built here";
    }
    // Starts the stand-in on the folder, its log appended to a file; the port it listens on.
    int Start() {
        server = std::make_unique<ChildProcess>();
        const std::string command = "exec '" + program + "' --port 0 --data '" + dir.File("devserver") + "' 2>>'" +
                                    dir.File("devserver.log") + "'";
        if (!server->Start({"/bin/sh", "-c", command})) return 0;
        const std::string line = server->WaitForLine("devserver listening on 127.0.0.1:", 30);
        return line.empty() ? 0 : std::stoi(line.substr(line.rfind(':') + 1));
    }
    std::string Log() const {
        std::ifstream in(dir.File("devserver.log"));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TempDir dir;
    std::string program;
    std::unique_ptr<ChildProcess> server;
};

// Two products of the lowest coin price c, with 2c within a new player's 500 coins.
std::pair<std::vector<std::string>, int> TwoCheapProducts(int port) {
    const auto reply = HttpPost(port, "/BrimhaltIAP/get_vm_prices.jsp", "userID=x&bundle=b");
    std::map<int, std::vector<std::string>> byPrice;
    const auto prices = nlohmann::json::parse(reply ? reply->body : "{}", nullptr, false);
    if (prices.contains("prices"))
        for (const auto& p : prices["prices"])
            if (p["coins"].get<int>() > 0) byPrice[p["coins"].get<int>()].push_back(p["productId"]);
    for (auto& [price, ids] : byPrice)
        if (ids.size() >= 2 && 2 * price <= 500) return {{ids[0], ids[1]}, price};
    return {{}, 0};
}

TEST_F(DevServerCrashTest, EveryAnsweredPurchaseSurvivesAKillAndNoneIsHalfApplied) {
    std::atomic<int> port{Start()};
    ASSERT_NE(port.load(), 0) << Log();
    const auto cheap = TwoCheapProducts(port);
    const std::vector<std::string>& products = cheap.first;
    const int price = cheap.second;
    ASSERT_EQ(products.size(), 2u);

    // Purchase i: player p<i/2> buys products[i%2], so every applied purchase shows by its own
    // player and product. The two of a player go through different clients.
    std::vector<std::atomic<bool>> succeeded(kPurchases);
    std::atomic<int> answered{0};
    auto client = [&](int first) {
        for (int i = first; i < kPurchases; i += 2) {
            int p = 0;
            // Waits for a restart, not a timing check.
            for (int wait = 0; (p = port.load()) == 0 && wait < 30000; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const auto reply = HttpPost(p, "/BrimhaltIAP/buy_with_vm.jsp",
                                        FormEncode({{"userID", "p" + std::to_string(i / 2)}, {"bundle", "b"}, {"accessToken", "t"},
                                                    {"productID", products[static_cast<std::size_t>(i % 2)]},
                                                    {"products", "[]"}, {"vmType", "coins"}}));
            if (!reply) continue;
            ++answered;
            if (reply->status == 200 && reply->body.find("\"error\":\"\"") != std::string::npos) succeeded[static_cast<std::size_t>(i)] = true;
        }
    };
    std::thread a(client, 0);
    std::thread b(client, 1);
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    for (int kill = 0; kill < kKills; ++kill) {
        const int target = answered + std::uniform_int_distribution<int>(20, kPurchases / (kKills + 1))(random);
        // Waits for the clients, not a timing check.
        for (int wait = 0; answered < target && answered < kPurchases - 50 && wait < 60000; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        port = 0;
        server->Kill(SIGKILL);
        port = Start();
        ASSERT_NE(port.load(), 0) << Log();
    }
    a.join();
    b.join();

    // A second stand-in on the folder stops at once with its reason.
    {
        pid_t pid = 0;
        const std::string second = dir.File("second.log");
        const char* argv[] = {program.c_str(), "--port", "0", "--data", nullptr, nullptr};
        const std::string data = dir.File("devserver");
        argv[4] = data.c_str();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, second.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, const_cast<char* const*>(argv), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
        std::ifstream in(second);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_NE(text.str().find("the data folder is in use by another stand-in"), std::string::npos) << text.str();
    }
    server->Kill(SIGKILL);

    devserver::Database db;
    std::string error;
    ASSERT_TRUE(db.Open(dir.File("devserver/devserver.sqlite"), error)) << error;
    auto check = db.Prepare("PRAGMA integrity_check");
    ASSERT_TRUE(check.Step());
    EXPECT_EQ(check.Text(0), "ok");
    int applied = 0;
    for (int player = 0; player < kPurchases / 2; ++player) {
        const std::string id = "p" + std::to_string(player);
        std::set<std::string> owned;
        for (const auto& item : devserver::OwnedProducts(db, id)) owned.insert(item.ProductID);
        int mine = 0;
        for (int i = 2 * player; i < 2 * player + 2; ++i) {
            const bool product = owned.count(products[static_cast<std::size_t>(i % 2)]) > 0;
            if (succeeded[static_cast<std::size_t>(i)]) {
                EXPECT_TRUE(product) << "answered purchase " << i << " is lost";
            }
            mine += product;
        }
        EXPECT_EQ(owned.size(), static_cast<std::size_t>(mine)) << id;
        // The purse is charged for exactly the items owned: none is half applied.
        const auto purse = devserver::FindPurse(db, id);
        EXPECT_EQ(purse.has_value(), mine > 0) << id;
        if (purse) {
            EXPECT_EQ(purse->Coins, 500 - price * mine) << id;
        }
        applied += mine;
    }
    EXPECT_GT(applied, kPurchases / 2);
    RecordProperty("applied", applied);
}

} // namespace
