#pragma once
// The inbox's rows: the players it has met (with the news each has read), each player's
// contacts, and the private messages as the records the game reads, oldest first. Call
// inside Database::Write or Read.
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "social/IMResponeFriend.h"

namespace devserver {

class Database;

struct InboxUser {
    std::string name;
    std::string country = "ZD";
    int level = 1;
    std::string imageUrl;
    int notification_setting = NOTIFICAITION_ALL;
    std::set<std::string> newsRead;
};

struct InboxContact {
    int status = STATUS_STRANGER;
    std::string readTime = "0";
    std::string deleteTime = "0";
    bool isMute = false;
};

using InboxContacts = std::map<std::string, std::map<std::string, InboxContact>>;   // player -> contact -> entry

// Every player, in id order.
std::map<std::string, InboxUser> InboxUsers(Database& db);
std::optional<InboxUser> FindInboxUser(Database& db, const std::string& id);
bool PutInboxUser(Database& db, const std::string& id, const InboxUser& user);

InboxContacts AllInboxContacts(Database& db);
bool PutInboxContact(Database& db, const std::string& user, const std::string& contact, const InboxContact& entry);

std::vector<std::string> InboxMessageRecords(Database& db);
// Adds a message record and drops the oldest beyond keep.
bool AddInboxMessage(Database& db, const std::string& record, std::size_t keep);

} // namespace devserver
