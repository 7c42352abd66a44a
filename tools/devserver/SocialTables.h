#pragma once
// The local social network's rows: accounts (one per device key; the current token kept only
// as its SHA-256, the last posted score) and the invitations sent, the last kMaxRequests.
// Call inside Database::Write or Read.
#include <optional>
#include <string>
#include <vector>

namespace devserver {

class Database;

struct SocialAccount {
    std::string id;
    std::string name;
    std::optional<long long> score;
};

struct SocialRequest {
    long long id = 0;
    std::string sender;
    std::string message;
    std::string title;
    std::string data;
    std::vector<std::string> recipients;
    long long time = 0;
};

constexpr int kMaxSocialRequests = 1000;

std::optional<SocialAccount> FindSocialAccountByDevice(Database& db, const std::string& device);
std::optional<SocialAccount> FindSocialAccountByToken(Database& db, const std::string& tokenSha256);
bool HasSocialAccount(Database& db, const std::string& id);
// Makes the device's account or renames it; either way its token becomes tokenSha256.
bool PutSocialAccount(Database& db, const std::string& id, const std::string& name, const std::string& device,
                      const std::string& tokenSha256);
bool SetSocialScore(Database& db, const std::string& id, long long score);
// Every account but id, by id.
std::vector<SocialAccount> SocialAccountsExcept(Database& db, const std::string& id);
// The accounts with a score, highest first (ties by id).
std::vector<SocialAccount> ScoredSocialAccounts(Database& db);

// Records the request (its id filled in) and drops all but the newest kMaxSocialRequests.
bool AddSocialRequest(Database& db, SocialRequest& request);
// Newest first.
std::vector<SocialRequest> RecentSocialRequests(Database& db, int limit);

} // namespace devserver
