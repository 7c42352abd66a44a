/*
 * Joins the three parts with semicolons before encoding, so a semicolon inside the user id or the
 * product key would shift the fields for whoever splits them.
 */
#include "rankings/ShareLink.h"

#include <cstdint>
#include <span>

#include "core/Base64Bytes.h"
#include "core/ConfigFile.h"
#include "core/GameConfig.h"

std::string ShareLink(const std::string& productKey) {
    const std::string data = ConfigFile::UserId() + ";" + productKey + ";" + GameConfig::bundleIdentifier();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    return ConfigFile::invitationPage() + "?data=" + Base64Bytes::Encode(std::span<const std::uint8_t>(bytes, data.size()));
}
