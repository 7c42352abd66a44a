// The server settings reader: any text is either refused or gives addresses that are empty
// or start with the chosen scheme, and hosts without a scheme, path or spaces.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/ConfigFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!ConfigFile::LoadServerSettings(text)) return 0;
    const std::string scheme = ConfigFile::scheme();
    if (scheme != "http" && scheme != "https") std::abort();
    for (const std::string& base : {ConfigFile::SERVER_URL(), ConfigFile::InformationServer(), ConfigFile::Ad_URL(),
                                    ConfigFile::AD_PRIORITY_URL(), ConfigFile::ip4TestPage()}) {
        if (!base.empty() && base.rfind(scheme + "://", 0) != 0) std::abort();
    }
    for (const std::string& host : {ConfigFile::IM_DOMAIN(), ConfigFile::SEARCH_DOMAIN(), ConfigFile::PHOTON_DOMAIN()}) {
        if (host.find_first_of("/?#@ \t\r\n") != std::string::npos) std::abort();
    }
    return 0;
}
