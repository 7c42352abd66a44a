#pragma once
// Static configuration: the base addresses of the game's web services (IPv6 variants while
// IPv6Checker::IsIP6Only), identifiers handed to hosted services, fixed settings and the
// player's identity. Host names and the scheme come from the settings file
// "data/servers.json" in the application's data folder.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Where the device's identifying facts come from; tests script their own.
class IDeviceIdSource {
public:
    virtual ~IDeviceIdSource() = default;
    virtual std::string SecureId() = 0;              // the platform's secure device id, "" when none
    virtual std::string MacAddressFilePath() = 0;    // a file whose first line is the Wi-Fi MAC
};

struct BitString {
    int len = 0;
    int val = 0;
};

class ConfigFile {
public:
    // ---- base addresses ("…/" bases take a page name; *_DOMAIN are bare hosts)
    static std::string SERVER_URL();
    static std::string InAppVerificationServer();
    static std::string IM_URL();
    static std::string IM_DOMAIN();
    static std::string STORE_SERVER();
    static std::string InformationServer();
    // The other-games list's base address, without a closing "/".
    static std::string MoreGamesServer();
    static std::string REVIEW_DOMAIN();
    static std::string REVIEW_SERVER_URL();
    static std::string SEARCH_DOMAIN();
    static std::string Ad_URL();
    static std::string AD_PRIORITY_URL();
    static std::string PHOTON_DOMAIN();
    // The connectivity probe's pages on an IPv4-only and an IPv6-only host.
    static std::string ip4TestPage();
    static std::string ip6TestPage();
    static std::string invitationPage();
    static inline const std::string im_page = "BrimhaltIM";

    // The push-message stand-in's base ("…/BrimhaltPush/").
    static std::string PushServer();
    // The social network's graph base ("…/BrimhaltSocial/").
    static std::string SocialGraph();
    // The statistics service's host, "scheme://host" without a trailing "/".
    static std::string StatsServer();
    // The public page telling the caller's IP address, city and country, and the flag image
    // tag that marks its country ("ip_location_flag" in the settings, else a default).
    static std::string IpLocationPage();
    static std::string LocationFlagTag();
    // Install tracking's page on the advert priorities' host.
    static std::string InstallTrackingPage();

    // ---- the room service: "host:port" of its TCP endpoint ("" when not configured)
    static std::string RoomServiceHost();
    // The chat service: "host:port" of its WebSocket ("" when not configured).
    static std::string ChatServiceHost();

    // One address field by its name ("server_url", "ip6_server_url", "ad_url" ...); "" when unknown.
    static std::string Field(const std::string& name);

    // ---- server settings: {"scheme": "http" | "https", "hosts": {"server_url": "host[:port]", ...}}
    static std::string ServerSettingsPath();
    // Replaces the settings; false (and logged) when the text is malformed. A host that is not
    // "name[:port]" or "[IPv6 literal][:port]" is logged and left empty.
    static bool LoadServerSettings(const std::string& jsonText);
    // Forgets the settings; the next read loads the file again.
    static void ReloadServerSettings();
    // The host keys the settings file carries.
    static const std::vector<std::string>& ServerHostKeys();
    static std::string scheme();
    // The messaging server's ports from the settings' "im_ports" list; empty when it has none.
    static std::vector<std::string> IMPorts();
    // The game's own numbered servers are named prefix + number + domain ("physical_servers";
    // the defaults name a reserved domain that never resolves).
    struct PhysicalServerNames {
        std::string prefix = "server";
        std::string domain = ".brimhalt.invalid";
    };
    static PhysicalServerNames PhysicalServers();

    // ---- fixed values
    static inline const std::string AppName = "Brimhalt";
    static inline const int targetFrameRate = 30;
    static inline const std::string defaultNumberPlate = "ZantharDrift";
    static inline const std::string defaultFlag = "ZD";
    static inline const std::string GooglePlayUrl = "https://play.google.com/store/apps/details?id=com.tavrosk.brimhalt";
    static inline const std::string FBUrl = "https://www.facebook.com/tavroskgames";
    static inline const std::string SupportEmail = "support@tavrosk.com";
    static inline const std::string TwitterUrl = "https://twitter.com/tavroskgames";
    static inline const std::string YoutubeUrl = "https://www.youtube.com/@tavroskgames";
    static inline const std::string VineUrl = "https://vine.co/tavroskgames";
    static inline const std::string TavroskUrl = "https://www.tavrosk.com";
    static inline const std::string PhotonAppId = "5b0c2e6a-31d4-4f7e-9a58-2c6d7e1f8a90";
    static inline const std::string ChatAppId = "c7a4d9e2-6b13-4c8f-8e27-91f0b5a3d6c4";
    static inline const std::string ChatVersion = "2.0";
    static inline const std::string HalvoriProjectId = "e3f18b52-0a9c-4d61-b7e4-5c2a9d08f317";
    static inline const std::string FacebookAppId = "418265930174652";
    static inline bool iOSUnderReview = false;
    static inline bool underDebugging = false;

    // ---- the player's identity (main thread). Name, token and e-mail live in memory only.
    static std::string UserId();
    static void SetUserId(const std::string& id);
    // Changes whenever UserId() may answer differently (its preferences, key material, device
    // id or device source changed); 0 while it cannot tell (a device source of the caller's own,
    // or no device id, so the MAC file is read each time).
    static std::uint64_t UserIdRevision();
    static std::string UserIDWithBundle();
    static inline const std::string kBundleSuffix = "_#$_com.tavrosk.brimhalt";
    // MD5 of the secure id, else of the MAC address without ":", else of the device's own GUID
    // (made once, kept under kDeviceGuidKey); "" when the MAC file's first line is empty.
    static std::string deviceUniqueIdentifier();
    // The games platform's player id while signed in, else ""; the sign-in sets its source.
    static std::string SocialID();
    static void SetSocialIdSource(std::function<std::string()> source);
    static bool HasProperId();
    static void SetHasProperId(bool proper);
    static std::string UserName();
    static void SetUserName(const std::string& name);
    static std::string UserToken();
    static void SetUserToken(const std::string& token);
    static std::string UserEmail();
    static void SetUserEmail(const std::string& email);
    static std::string PrivateMessagesSavePath();

    // Device-wide keys of the identity.
    static inline const std::string kCurrentProfileKey = "currentProfile";
    static inline const std::string kHasProperIdKey = "hasProperId";
    static inline const std::string kDeviceGuidKey = "deviceIdGuid";

    // The device facts; the default reads the engine's device id and the Wi-Fi MAC file. Null
    // goes back to the default.
    static void SetDeviceIdSource(std::shared_ptr<IDeviceIdSource> source);

    // Lower-case hexadecimal MD5 of the text's bytes; "" for "".
    static std::string getMd5Hash(const std::string& text);
    // A new GUID, 36 lower-case hexadecimal characters with hyphens.
    static std::string NewGuid();

private:
    static std::string userName;
    static std::string userToken;
    static std::string userEmail;
};
