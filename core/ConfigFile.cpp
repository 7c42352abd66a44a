/*
 * Turns the server settings into addresses and works out the identity of the player and the
 * device. The first read goes through Loaded, which parses the settings file into one shared
 * Settings object, and Derive then composes every address into a map by field name. Address
 * getters look names up in that map, through Pick where an IPv6 twin exists and through Field
 * otherwise. LoadServerSettings replaces the same object from text, and ReloadServerSettings
 * empties it so that the next read starts from the file. The player's id falls back from
 * preferences to device to a new GUID.
 */
#include "core/ConfigFile.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <map>
#include <random>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/Debug.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/IPv6Checker.h"
#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "engine/SystemInfo.h"

namespace {

// Host keys and what each address adds to its host.
enum class Form { Base, Host, Page };

// A null ip6Key means that one address serves both network families. path is appended as it stands
// and is ignored for Form::Host.
struct Address {
    const char* key;
    const char* ip6Key;
    Form form;
    const char* path;
};

// A new row is enough to make a host key known: ServerHostKeys lists it, Parse then accepts it and
// Derive fills its fields. The getter of a row without an IPv6 key uses Field, since Pick needs
// two names.
const Address kAddresses[] = {
    {"server_url", "ip6_server_url", Form::Base, "/Brimhalt/"},
    {"inAppVerificationServer", "ip6_inAppVerificationServer", Form::Base, "/BrimhaltIAP/"},
    {"im_url", "ip6_im_url", Form::Base, "/BrimhaltIM/"},
    {"im_domain", "ip6_im_domain", Form::Host, ""},
    {"storeServer", "ip6_storeServer", Form::Base, "/BrimhaltStore/"},
    {"informationServer", "ip6_informationServer", Form::Base, "/BrimhaltInfo/"},
    {"review_domain", "ip6_review_domain", Form::Host, ""},
    {"review_server_url", "ip6_review_server_url", Form::Base, "/ZantharDriftReview/"},
    {"search_domain", "ip6_search_domain", Form::Host, ""},
    {"ad_priority_url", "ip6_ad_priority_url", Form::Page, "/ZantharDriftAds/ads_priority.jsp"},
    {"photon_domain", "ip6_photon_domain", Form::Host, ""},
    {"ip4_test", nullptr, Form::Page, "/ZantharDrift/ip4_test.jsp"},
    {"ip6_test", nullptr, Form::Page, "/ZantharDrift/ip6_test.jsp"},
    // The room service: host:port of its TCP endpoint, the one host off the web services.
    {"room_service", nullptr, Form::Host, ""},
    // The chat service: host:port of its WebSocket.
    {"chat_service", nullptr, Form::Host, ""},
    {"push_server", "ip6_push_server", Form::Base, "/BrimhaltPush/"},
    {"stats_server", "ip6_stats_server", Form::Base, ""},
    {"ip_location", nullptr, Form::Page, "/ip_location.html"},
    // The maker's list of its other games: its pages sit under "/more_games/".
    {"more_games", nullptr, Form::Base, ""},
    {"socialGraph", "ip6_socialGraph", Form::Base, "/BrimhaltSocial/"},
    // The roadside ad boards' picture server.
    {"adboard_server", nullptr, Form::Host, ""},
};

const char* const kDefaultLocationFlagTag = "<img src=\"/flags/us.png\" alt=\"flag\">";

// hosts keeps what the settings gave, fields what Derive made of it. The address getters read only
// fields, so a change to scheme or hosts does not reach them until Derive runs again.
struct Settings {
    bool loaded = false;
    std::string scheme = "http";
    std::map<std::string, std::string> hosts;
    std::map<std::string, std::string> fields;   // every address by field name
    std::vector<std::string> imPorts;            // "im_ports", [] when absent
    std::string locationFlagTag = kDefaultLocationFlagTag;   // "ip_location_flag"
    ConfigFile::PhysicalServerNames physicalServers;          // "physical_servers"
};

Settings& S() {
    static Settings s;
    return s;
}

// "name", "name:port", "[v6 literal]" or "[v6 literal]:port".
bool ValidHost(const std::string& host) {
    if (host.empty() || host.size() > 255) return false;
    std::size_t end = 0;
    if (host[0] == '[') {
        end = host.find(']');
        // In "[]" the closing bracket is at index 1, so end < 2 rejects an empty literal.
        if (end == std::string::npos || end < 2) return false;
        for (std::size_t i = 1; i < end; ++i) {
            const char c = host[i];
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
        }
        ++end;
    } else {
        while (end < host.size() && host[end] != ':') {
            const unsigned char c = static_cast<unsigned char>(host[end]);
            if (!std::isalnum(c) && c != '.' && c != '-') return false;
            ++end;
        }
        if (end == 0) return false;
    }
    // end is now the index just past the name or the bracket, 4 for "host:80". Nothing after it
    // means no port, and anything but a colon there is refused.
    if (end == host.size()) return true;
    if (host[end] != ':') return false;
    const std::string port = host.substr(end + 1);
    // The five-digit limit comes before stoi, which would throw on a number too large for int.
    // "host:" fails here on its empty port, while "0" and "65536" fail the range check below.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
    return std::stoi(port) > 0 && std::stoi(port) <= 65535;
}

// An absent or empty host gives "" rather than a scheme with nothing behind it, so "" means not
// configured. Base and Page compose alike; Host alone leaves out scheme and path.
std::string Compose(const Settings& s, const std::string& key, Form form, const char* path) {
    auto it = s.hosts.find(key);
    if (it == s.hosts.end() || it->second.empty()) return "";
    if (form == Form::Host) return it->second;
    return s.scheme + "://" + it->second + path;
}

// Rebuilds the map from scratch, so no field of earlier settings lingers. A table key without a
// host still gets an entry, holding "".
void Derive(Settings& s) {
    s.fields.clear();
    for (const auto& a : kAddresses) {
        s.fields[a.key] = Compose(s, a.key, a.form, a.path);
        if (a.ip6Key) s.fields[a.ip6Key] = Compose(s, a.ip6Key, a.form, a.path);
    }
    // The advert information page sits on the main game server of each family.
    auto page = [&](const std::string& base) { return base.empty() ? std::string() : base + "get_hybrid_info.jsp"; };
    // Must follow the loop above, as it extends the finished server_url: a base ending in
    // "/Brimhalt/" gives a field ending in "/Brimhalt/get_hybrid_info.jsp", and an empty base
    // stays empty.
    s.fields["ad_url"] = page(s.fields["server_url"]);
    s.fields["ip6_ad_url"] = page(s.fields["ip6_server_url"]);
    // Install tracking sits beside the advert priorities.
    s.fields["new_run"] = Compose(s, "ad_priority_url", Form::Page, "/ZantharDriftAds/new_run.jsp");
    s.fields["ip6_new_run"] = Compose(s, "ip6_ad_priority_url", Form::Page, "/ZantharDriftAds/new_run.jsp");
    // Composed apart from the table because this page uses https whatever scheme is configured.
    auto inv = s.hosts.find("invitationPage");
    s.fields["invitationPage"] =
        inv == s.hosts.end() || inv->second.empty() ? "" : "https://" + inv->second + "/store/invitation.php";
}

// "im_ports": [port, ...] with ports as numbers or decimal texts from 1 to 65535.
std::vector<std::string> ParsePorts(const nlohmann::json& j) {
    std::vector<std::string> ports;
    auto it = j.find("im_ports");
    if (it == j.end()) return ports;
    if (!it->is_array()) {
        Debug::LogError("ConfigFile : im_ports is not a list in the server settings");
        return ports;
    }
    for (const auto& p : *it) {
        // The number 8080 and the text "8080" both become "8080". Negative numbers, fractions and
        // other kinds become "", which the digit check rejects.
        std::string text = p.is_number_unsigned() ? std::to_string(p.get<std::uint64_t>()) : p.is_string() ? p.get<std::string>() : "";
        // A number such as 4294967296 is stopped here by its length, so stoi cannot throw below. A
        // bad entry is logged and skipped, and the good ones keep their order.
        const bool digits = !text.empty() && text.size() <= 5 && text.find_first_not_of("0123456789") == std::string::npos;
        if (digits && std::stoi(text) > 0 && std::stoi(text) <= 65535) ports.push_back(text);
        else Debug::LogError("ConfigFile : bad port in im_ports of the server settings");
    }
    return ports;
}

// "physical_servers": {"prefix": text, "domain": text}; a name part of another kind keeps its default.
ConfigFile::PhysicalServerNames ParsePhysicalServers(const nlohmann::json& j) {
    ConfigFile::PhysicalServerNames names;
    auto it = j.find("physical_servers");
    if (it == j.end()) return names;
    if (!it->is_object()) {
        Debug::LogError("ConfigFile : physical_servers is not an object in the server settings");
        return names;
    }
    // Pairs each name part with the member it fills, so one bad part does not disturb the other.
    // An empty text counts as a text and replaces the default.
    for (auto [key, field] : {std::pair{"prefix", &names.prefix}, std::pair{"domain", &names.domain}}) {
        auto part = it->find(key);
        if (part == it->end()) continue;
        if (part->is_string()) *field = part->get<std::string>();
        else Debug::LogError(std::string("ConfigFile : physical_servers ") + key + " is not a text");
    }
    return names;
}

// Fails only when the text is not a JSON object or has no "hosts" object; other bad values are
// logged and then skipped or replaced by defaults. On failure out may already be partly written.
// fields is left to Derive.
bool Parse(const std::string& text, Settings& out) {
    // With exceptions switched off, malformed JSON comes back as a discarded value instead of
    // throwing.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    out.scheme = "http";
    out.hosts.clear();
    if (auto it = j.find("scheme"); it != j.end()) {
        const std::string scheme = it->is_string() ? it->get<std::string>() : "";
        if (scheme == "http" || scheme == "https") out.scheme = scheme;
        else Debug::LogError("ConfigFile : unknown scheme in the server settings, using http");
    }
    auto hosts = j.find("hosts");
    if (hosts == j.end() || !hosts->is_object()) return false;
    out.locationFlagTag = kDefaultLocationFlagTag;
    if (auto it = j.find("ip_location_flag"); it != j.end()) {
        if (it->is_string() && !it->get<std::string>().empty()) out.locationFlagTag = it->get<std::string>();
        else Debug::LogError("ConfigFile : ip_location_flag is not a text in the server settings");
    }
    out.imPorts = ParsePorts(j);
    out.physicalServers = ParsePhysicalServers(j);
    // Walks the known keys, not those of the JSON, so unknown hosts are ignored. A bad host stays
    // out of the map, and Compose then gives "" for it.
    for (const auto& key : ConfigFile::ServerHostKeys()) {
        auto it = hosts->find(key);
        if (it == hosts->end()) continue;
        const std::string host = it->is_string() ? it->get<std::string>() : "";
        if (ValidHost(host)) out.hosts[key] = host;
        else Debug::LogError("ConfigFile : bad host for " + key + " in the server settings");
    }
    return true;
}

const Settings& Loaded() {
    Settings& s = S();
    if (s.loaded) return s;
    // Set before the file is read, so a missing or malformed file is tried and logged once and not
    // at every lookup.
    s.loaded = true;
    const std::string path = ConfigFile::ServerSettingsPath();
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in || !Parse(text.str(), s)) {
        Debug::LogError("ConfigFile : no readable server settings at " + path);
        // Without hosts, Derive gives "" for every address.
        s.hosts.clear();
        s.imPorts.clear();
    }
    Derive(s);
    return s;
}

// The platform's facts on this machine: the engine's device id stands for the secure id.
class PlatformDeviceIdSource : public IDeviceIdSource {
public:
    std::string SecureId() override { return engine::SystemInfo::deviceUniqueIdentifier(); }
    std::string MacAddressFilePath() override { return "/sys/class/net/wlan0/address"; }
};

std::shared_ptr<IDeviceIdSource>& DeviceSource() {
    static std::shared_ptr<IDeviceIdSource> source = std::make_shared<PlatformDeviceIdSource>();
    return source;
}

std::uint64_t& DeviceSourceRevision() {
    static std::uint64_t revision = 1;
    return revision;
}

std::function<std::string()>& SocialSource() {
    static std::function<std::string()> source;
    return source;
}

// The file's first line ("" for an empty file); false when it cannot be opened or read.
bool FirstLine(const std::string& path, std::string& line) {
    line.clear();
    if (path.empty()) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::getline(in, line);
    // An empty file makes getline set failbit but not badbit, so it counts as read with an empty
    // line. deviceUniqueIdentifier relies on this to tell an empty MAC file from a missing one.
    return !in.bad();
}

// A device with neither a secure id nor a readable MAC address: a GUID made once and kept
// device-wide, so its identifier is stable and its own.
std::string DeviceGuid() {
    std::string guid = EncryptedPlayerPrefs::GetString(ConfigFile::kDeviceGuidKey, "");
    if (guid.empty()) {
        guid = ConfigFile::NewGuid();
        EncryptedPlayerPrefs::SetString(ConfigFile::kDeviceGuidKey, guid);
        // Saved at once: if the GUID were lost, the next call would make another and the device's
        // identifier would change.
        EncryptedPlayerPrefs::Save();
    }
    return guid;
}

// The network family is read at each call, so a change of IsIP6Only shows at the next lookup.
// There is no fallback between families: an IPv6 twin without a host gives "" even when the IPv4
// address is set.
std::string Pick(const char* ip4, const char* ip6) {
    const auto& fields = Loaded().fields;
    auto it = fields.find(IPv6Checker::IsIP6Only ? ip6 : ip4);
    return it == fields.end() ? "" : it->second;
}

} // namespace

std::string ConfigFile::userName;
std::string ConfigFile::userToken;
std::string ConfigFile::userEmail;

std::string ConfigFile::SERVER_URL() { return Pick("server_url", "ip6_server_url"); }
std::string ConfigFile::InAppVerificationServer() { return Pick("inAppVerificationServer", "ip6_inAppVerificationServer"); }
std::string ConfigFile::IM_URL() { return Pick("im_url", "ip6_im_url"); }
std::string ConfigFile::IM_DOMAIN() { return Pick("im_domain", "ip6_im_domain"); }
std::string ConfigFile::STORE_SERVER() { return Pick("storeServer", "ip6_storeServer"); }
std::string ConfigFile::InformationServer() { return Pick("informationServer", "ip6_informationServer"); }
std::string ConfigFile::REVIEW_DOMAIN() { return Pick("review_domain", "ip6_review_domain"); }
std::string ConfigFile::REVIEW_SERVER_URL() { return Pick("review_server_url", "ip6_review_server_url"); }
std::string ConfigFile::SEARCH_DOMAIN() { return Pick("search_domain", "ip6_search_domain"); }
// These two names are not host keys of the settings; Derive makes both from the main server's
// addresses.
std::string ConfigFile::Ad_URL() { return Pick("ad_url", "ip6_ad_url"); }
std::string ConfigFile::AD_PRIORITY_URL() { return Pick("ad_priority_url", "ip6_ad_priority_url"); }
std::string ConfigFile::PHOTON_DOMAIN() { return Pick("photon_domain", "ip6_photon_domain"); }
// Uses Field because the table has no IPv6 twin for it; the address is the same whatever IsIP6Only
// says.
std::string ConfigFile::ip4TestPage() { return Field("ip4_test"); }
std::string ConfigFile::ip6TestPage() { return Field("ip6_test"); }
std::string ConfigFile::invitationPage() { return Field("invitationPage"); }
std::string ConfigFile::RoomServiceHost() { return Field("room_service"); }

std::string ConfigFile::ChatServiceHost() { return Field("chat_service"); }
std::string ConfigFile::PushServer() { return Pick("push_server", "ip6_push_server"); }
std::string ConfigFile::StatsServer() { return Pick("stats_server", "ip6_stats_server"); }
std::string ConfigFile::SocialGraph() { return Pick("socialGraph", "ip6_socialGraph"); }
std::string ConfigFile::IpLocationPage() { return Field("ip_location"); }
std::string ConfigFile::MoreGamesServer() {
    std::string base = Field("more_games");
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}
std::string ConfigFile::LocationFlagTag() { return Loaded().locationFlagTag; }
std::string ConfigFile::InstallTrackingPage() { return Pick("new_run", "ip6_new_run"); }

std::string ConfigFile::Field(const std::string& name) {
    const auto& fields = Loaded().fields;
    auto it = fields.find(name);
    return it == fields.end() ? "" : it->second;
}

std::string ConfigFile::ServerSettingsPath() { return engine::Application::dataPath() + "/data/servers.json"; }

bool ConfigFile::LoadServerSettings(const std::string& jsonText) {
    // Parsed into a separate object, so malformed text leaves the current settings untouched.
    Settings parsed;
    if (!Parse(jsonText, parsed)) {
        Debug::LogError("ConfigFile : malformed server settings");
        return false;
    }
    Settings& s = S();
    // Without this the next getter would make Loaded read the file over the settings given here.
    s.loaded = true;
    s.scheme = parsed.scheme;
    s.hosts = std::move(parsed.hosts);
    s.imPorts = std::move(parsed.imPorts);
    s.locationFlagTag = std::move(parsed.locationFlagTag);
    s.physicalServers = std::move(parsed.physicalServers);
    // Must come after the scheme and hosts are in place, because it composes the addresses from
    // them.
    Derive(s);
    return true;
}

// Also drops settings given through LoadServerSettings. Nothing is read here; loaded is false
// again, and the next getter does the work.
void ConfigFile::ReloadServerSettings() { S() = Settings{}; }

const std::vector<std::string>& ConfigFile::ServerHostKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (const auto& a : kAddresses) {
            k.push_back(a.key);
            if (a.ip6Key) k.push_back(a.ip6Key);
        }
        // Added by hand because it has no table row; without it Parse would ignore the host that
        // Derive needs for the page.
        k.push_back("invitationPage");
        return k;
    }();
    return keys;
}

std::string ConfigFile::scheme() { return Loaded().scheme; }

std::vector<std::string> ConfigFile::IMPorts() { return Loaded().imPorts; }

ConfigFile::PhysicalServerNames ConfigFile::PhysicalServers() { return Loaded().physicalServers; }

// A stored id wins over the device's. The device identifier is returned without being stored, so
// it is worked out again at each call while no profile is set.
std::string ConfigFile::UserId() {
    const std::string stored = EncryptedPlayerPrefs::GetString(kCurrentProfileKey, "");
    if (!stored.empty()) return stored;
    const std::string device = deviceUniqueIdentifier();
    if (!device.empty()) return device;
    const std::string guid = NewGuid();
    // Stored so that the next call finds it in the first step; otherwise each call would return a
    // different id.
    EncryptedPlayerPrefs::SetString(kCurrentProfileKey, guid);
    return guid;
}

// An empty id makes UserId fall back to the device identifier.
void ConfigFile::SetUserId(const std::string& id) { EncryptedPlayerPrefs::SetString(kCurrentProfileKey, id); }

std::string ConfigFile::UserIDWithBundle() { return UserId() + kBundleSuffix; }

std::string ConfigFile::deviceUniqueIdentifier() {
    // The copied shared_ptr keeps the source alive during these calls even if SetDeviceIdSource
    // replaces it meanwhile.
    const std::shared_ptr<IDeviceIdSource> source = DeviceSource();
    std::string text = source ? source->SecureId() : "";
    if (text.empty()) {
        std::string mac;
        // The MAC is used without its colons, "0a:1b" becoming "0a1b" before hashing. Only a file
        // that cannot be opened or read leads on to the stored GUID.
        if (source && FirstLine(source->MacAddressFilePath(), mac)) {
            std::erase(mac, ':');
            text = mac;   // an empty first line gives the empty identifier
        } else {
            text = DeviceGuid();
        }
    }
    // The hash of "" is "", so an empty MAC line ends as an empty identifier and UserId goes on to
    // a GUID of its own.
    return getMd5Hash(text);
}

void ConfigFile::SetDeviceIdSource(std::shared_ptr<IDeviceIdSource> source) {
    DeviceSource() = source ? std::move(source) : std::make_shared<PlatformDeviceIdSource>();
    // Lets UserIdRevision notice the swap even when the default source is put back.
    ++DeviceSourceRevision();
}

std::uint64_t ConfigFile::UserIdRevision() {
    struct Seen {
        std::uint64_t prefs = 0, keys = 0, device = 0, source = 0, generation = 0;
        bool noDeviceId = true;
    };
    static Seen seen;
    // Only the default source has revisions to compare. Another source may change its answer
    // unnoticed, so the result is 0, meaning unknown.
    if (!dynamic_cast<PlatformDeviceIdSource*>(DeviceSource().get())) return 0;
    const std::uint64_t prefs = engine::PlayerPrefs::Revision();
    const std::uint64_t keys = EncryptedPlayerPrefs::KeysRevision();
    const std::uint64_t device = engine::SystemInfo::DeviceIdRevision();
    const std::uint64_t source = DeviceSourceRevision();
    // generation starts at 0 and becomes 1 on the first pass, which keeps 0 free for "unknown". A
    // later call returns 1 again while all four revisions match, and 2 once one of them differs.
    if (seen.generation == 0 || prefs != seen.prefs || keys != seen.keys || device != seen.device || source != seen.source) {
        // The device id is asked for again only when its own revision moved, not for each change
        // of preferences.
        if (seen.generation == 0 || device != seen.device) seen.noDeviceId = engine::SystemInfo::deviceUniqueIdentifier().empty();
        seen.prefs = prefs;
        seen.keys = keys;
        seen.device = device;
        seen.source = source;
        ++seen.generation;
    }
    // Without a device id the answer may rest on the MAC file, which has no revision to watch.
    return seen.noDeviceId ? 0 : seen.generation;
}

std::string ConfigFile::SocialID() {
    const auto& source = SocialSource();
    if (!source) return "";
    // A failing source is logged and treated as not signed in, so its exceptions do not reach the
    // caller.
    try {
        return source();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogException("ConfigFile : the games platform failed to give its player id");
    }
    return "";
}

void ConfigFile::SetSocialIdSource(std::function<std::string()> source) { SocialSource() = std::move(source); }

// Just the value 1 counts as true; a missing key reads as 0.
bool ConfigFile::HasProperId() { return EncryptedPlayerPrefs::GetInt(kHasProperIdKey, 0) == 1; }

void ConfigFile::SetHasProperId(bool proper) { EncryptedPlayerPrefs::SetInt(kHasProperIdKey, proper ? 1 : 0); }

std::string ConfigFile::UserName() { return userName; }
void ConfigFile::SetUserName(const std::string& name) { userName = name; }
std::string ConfigFile::UserToken() { return userToken; }
void ConfigFile::SetUserToken(const std::string& token) { userToken = token; }
std::string ConfigFile::UserEmail() { return userEmail; }
void ConfigFile::SetUserEmail(const std::string& email) { userEmail = email; }

std::string ConfigFile::PrivateMessagesSavePath() { return engine::Application::persistentDataPath() + "/"; }

std::string ConfigFile::getMd5Hash(const std::string& text) {
    if (text.empty()) return "";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // EVP_Digest returns 1 on success and sets length to 16 for MD5, which makes 32 characters. A
    // failure gives "", the same as empty input.
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) return "";
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0xAF gives "a" and then "f".
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

std::string ConfigFile::NewGuid() {
    unsigned char b[16];
    // If OpenSSL cannot deliver random bytes, each byte is taken from the low eight bits of a
    // random_device draw.
    if (RAND_bytes(b, sizeof b) != 1) {
        std::random_device rd;
        for (auto& x : b) x = static_cast<unsigned char>(rd());
    }
    // Keeps the low four bits and sets the high ones: 0xAB becomes 0x4B, so the third group starts
    // with "4".
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);   // version 4
    // Keeps the low six bits: 0xFF becomes 0xBF, so the fourth group starts with "8", "9", "a" or
    // "b".
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);   // RFC 4122 variant
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += hex[b[i] >> 4];
        out += hex[b[i] & 15];
    }
    return out;
}
