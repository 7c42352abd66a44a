#pragma once
// Read-only table of reward values by key, loaded once from the "EconomyDataBase" asset.
#include <map>
#include <memory>
#include <string>

struct EconomyData {
    std::string key = "nil";   // "nil": not in the table
    int star = 0;
    int money = 0;
    int xp = 0;
    std::string extra = "nil";
};

class EconomyManager {
public:
    static EconomyManager& Instance();
    // The stored entry, or a new default entry (key "nil") when the table has no such key.
    std::shared_ptr<EconomyData> GetDataForKey(const std::string& key) const;
    std::size_t Count() const { return items.size(); }

    // Drops the manager so the next access loads the asset again.
    static void ResetForTests();

private:
    EconomyManager();
    std::map<std::string, std::shared_ptr<EconomyData>> items;
};
