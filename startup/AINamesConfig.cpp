/*
 * Keeps one shared list of names that starts as a copy of the built-in ones and is replaced as a
 * whole by the first usable download. The routine begun in OnStart asks the server again after
 * each failure and ends at the first reply without an error.
 */
#include "startup/AINamesConfig.h"

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/RequestManager.h"
#include "engine/GameObject.h"

// The list is built on the first call, so the static initializer of AINames can use it without
// depending on initialization order.
const std::vector<std::string>& AINamesConfig::BuiltInNames() {
    static const std::vector<std::string> names = {
        "Falcon X89", "Wingman", "Turbo Guy", "Pixel Baller", "Crazy Striker", "Predator", "JInx", "Maximilian",
        "Alpha 60", "Skynet", "Johnny 5", "Gerty", "D.A.R.Y.L", "Sonny\u2013I", "Kronov", "Squishy", "Goodbye!!",
        "Lonewolf", "Maestro", "Heavy", "Scout", "Boomer", "ZZZZZZ", "RetroRocket", "FaT3R", "GodZILLA",
        "MemoryLeak", "Thunder", "Snowy", "IamTurbo", "Phoenix", "Zombie", "Lyla", "Pirate", "Yuta", "Yokozuna",
        "Sukuba Robo", "Dragonfly", "Shiniji", "Kazuyoshi", "Nakamura", "Makoto", "Yuki", "Haruka", "Ayaka",
        "Erika", "Nanako", "Mizuki", "Tomomi", "Aitana", "Joao", "Gabriel", "Pedro", "Lucas", "Matheus", "Luiz",
        "Guilherme", "Victor", "Kaua", "Gustavo", "Fabio", "Emiliano", "Ade", "Amaziah", "Benison", "Daulton",
        "Erico", "Godiva", "Martina", "Silvia", "Marco", "Luca", "Daniele", "Alberto", "Nicola", "Nicholas",
        "Ivan", "Vito", "Max", "John", "Martin", "Abraham", "Franklin", "George", "Carlos", "Enrik", "Jonathan",
        "Tyler", "Nick", "Justin", "Kevin", "Zack", "Logan", "Hunter", "Cameron", "Cody", "Mark", "Christian",
        "Christopher", "Peter", "Mason", "Trevor", "Blake", "Gabby", "Caitlin", "Jacob", "Noah", "Brice", "Leo",
        "James", "David", "Samuel", "Owen", "Evan", "Connor", "Robert", "Adrian",
    };
    return names;
}

std::vector<std::string> AINamesConfig::AINames = AINamesConfig::BuiltInNames();

std::vector<std::string> AINamesConfig::SplitNames(const std::string& text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) names.push_back(text.substr(start, end - start));
        // Steps over the line feed. For "A\n\nB" the starts are 0, 2 and 3: the empty line at 2 is
        // skipped and A and B are kept.
        start = end + 1;
    }
    return names;
}

void AINamesConfig::OnStart() {
    // The object has to outlive scene changes, or the retry loop would end with its scene.
    engine::DontDestroyOnLoad(gameObject());
    StartRoutine(getAINamesConfig());
}

engine::Routine AINamesConfig::getAINamesConfig() {
    for (;;) {
        auto request = RequestManager::Get(ConfigFile::InformationServer() + "get_AI_names.jsp");
        if (request) co_await request->Send();
        // A request that could not be made counts as an error too, so it is logged and tried again
        // like a failed one.
        const std::string error = request ? request->error() : "url is null";
        if (error.empty()) {
            auto names = SplitNames(request->text());
            // A reply without names leaves the current list in place, yet still ends the routine
            // without another try.
            if (!names.empty()) AINames = std::move(names);
            co_return;
        }
        Debug::LogError("getAINamesConfig : " + error);
        // There is no limit on the number of tries; each failure is followed by a wait of 25
        // seconds.
        co_await engine::WaitForSeconds(kRetryDelay);
    }
}
