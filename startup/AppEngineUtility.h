#pragma once
// The small statistics service: game, online-match and package statistics, the batch of
// recorded log events, and the player's public IP address, city and country. The uploads
// and the lookup are routines a caller runs on a component; replies are only logged.
#include <string>
#include <utility>
#include <vector>

#include "engine/Routine.h"
#include "engine/WebRequest.h"

class AppEngineUtility {
public:
    static inline std::string ip;
    static inline std::string city;
    static inline std::string country;

    static constexpr const char* kLogsKey = "AppEngineLogs";
    static constexpr const char* kServerUrlKey = "ServerUrl";

    // Records an event text once (a text already contained in the store is not added again).
    static void logEvent(const std::string& eventName);

    static engine::Routine UploadLogEvents();
    static engine::Routine UploadStats(std::vector<std::pair<std::string, std::string>> stats);
    static engine::Routine UploadMultiplayerStats(std::string serverName, int noOfPlayers, int playTime,
                                                  std::string controlType, std::string language);
    static engine::Routine UploadPackageInfo(std::string player, std::string package, std::string type,
                                             std::string reqXP);
    static engine::Routine getLocation();

    // The profile's "ServerUrl", else the settings' statistics host.
    static std::string BaseUrl();
    // The store after an upload of `sent` succeeded: only the text sent leaves it, so an event
    // recorded meanwhile stays.
    static std::string StoreAfterUpload(const std::string& stored, const std::string& sent);
    // Reads the location page; false (outputs untouched) unless every marker and cut point is there.
    static bool ParseLocation(const std::string& page, const std::string& flagTag, std::string& ipOut,
                              std::string& cityOut, std::string& countryOut);
    static void ResetForTests();

private:
    static void AddDeviceFields(engine::WebForm& form);
};
