// The players' avatars: "post_avatar.jsp" stores an uploaded JPEG or PNG picture per player,
// "avatar.jsp" serves it scaled to 32, 64 or 128 pixels; "get_player_info.jsp" names that
// page as the player's avatar address.
#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>

#include "engine/AtomicFile.h"
#include "engine/ImageCodec.h"
#include "tools/devserver/AvatarTables.h"
#include "tools/devserver/Database.h"
#include "tools/devserver/Endpoints.h"
#include "tools/devserver/MultipartForm.h"
#include "tools/devserver/Replies.h"
#include "tools/devserver/Router.h"
#include "tools/devserver/StateStore.h"

namespace devserver {

namespace {

// Bounds each side of a picture and, squared, is the limit given to the decoder.
constexpr int kMaxSide = 1024;
const std::string kAvatarFolder = "avatars";
const std::string kIdSeparator = "_#$_";

// The digest comes from AvatarDigest or has passed IsAvatarDigest, so the file name holds nothing
// but hexadecimal digits. An empty one must be turned away first.
std::string AvatarPath(const StateStore& state, const std::string& digest) {
    return state.PathOf(kAvatarFolder) + "/" + digest + ".img";
}

// The centre square of the picture, averaged down (or repeated up) to side x side.
engine::Picture Square(const engine::Picture& in, int side) {
    const int crop = std::min(in.width, in.height);
    const int x0 = (in.width - crop) / 2, y0 = (in.height - crop) / 2;
    engine::Picture out;
    out.width = out.height = side;
    out.rgba.assign(static_cast<std::size_t>(side) * side * 4, 0);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Each output pixel averages a block of source pixels, and max keeps that block at
            // least one pixel wide, so n is not zero when enlarging. With crop 100 and side 32, x
            // = 1 covers source columns 3 to 5; with crop 16, x = 0 and x = 1 both read column 0.
            const int sx0 = x0 + x * crop / side, sx1 = std::max(sx0 + 1, x0 + (x + 1) * crop / side);
            const int sy0 = y0 + y * crop / side, sy1 = std::max(sy0 + 1, y0 + (y + 1) * crop / side);
            unsigned sum[4] = {0, 0, 0, 0};
            unsigned n = 0;
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx, ++n)
                    for (int c = 0; c < 4; ++c) sum[c] += in.rgba[(static_cast<std::size_t>(sy) * in.width + sx) * 4 + c];
            for (int c = 0; c < 4; ++c)
                out.rgba[(static_cast<std::size_t>(y) * side + x) * 4 + c] = static_cast<std::uint8_t>(sum[c] / n);
        }
    return out;
}

// Everything is checked before anything is stored, and the file is written before the row, so a
// new row does not name a file that failed to be written. If the row then fails, the file stays on
// disk, but AvatarPicture serves it only when some row names its digest.
DevResponse PostAvatar(ServerState& server, const DevRequest& request) {
    MultipartForm form;
    // A body that is not multipart falls back to the ordinary form fields, so the checks below can
    // still name what is missing.
    if (!DecodeMultipart(request.contentType, request.body, form)) form.fields = request.form;
    const std::string missing = MissingField(form.fields, {"userID", "accessToken", "bundle"});
    if (!missing.empty()) return ErrorReply("error", "missing field " + missing);
    if (form.fields.Get("accessToken").empty()) return ErrorReply("error", "no token");
    const auto image = form.files.find("image");
    if (image == form.files.end()) return ErrorReply("error", "missing field image");
    const std::string id = form.fields.Get("userID");
    // Keeps the text before the first separator. Without a separator, find gives npos and substr
    // takes the whole id.
    const std::string player = id.substr(0, id.find(kIdSeparator));
    if (player.empty()) return ErrorReply("error", "no player id");
    const auto picture = engine::ImageCodec::Decode(image->second, static_cast<std::size_t>(kMaxSide) * kMaxSide);
    if (!picture) return ErrorReply("error", "the image is not a JPEG or PNG picture within 1024 x 1024");
    // The decoder's limit is a single product, 1,048,576, which a 2048 x 512 picture also meets,
    // so each side is tested by itself.
    if (picture->width > kMaxSide || picture->height > kMaxSide)
        return ErrorReply("error", "the image is larger than 1024 x 1024");
    const std::string digest = AvatarDigest(player);
    // With an error code the call reports failure without throwing; a folder that could not be
    // made then shows up as a failed write.
    std::error_code ec;
    std::filesystem::create_directories(server.files.PathOf(kAvatarFolder), ec);
    if (digest.empty() || !engine::AtomicFile::Write(AvatarPath(server.files, digest), image->second))
        return ErrorReply("error", "cannot store the avatar");
    if (!server.db.Write([&] { return PutAvatar(server.db, player, digest); }))
        return ErrorReply("error", "cannot store the avatar");
    // An empty error text is how the reply reports success.
    return DevResponse::Json(R"({"error": ""})");
}

DevResponse AvatarPicture(ServerState& server, const DevRequest& request) {
    const std::string digest = request.form.Get("id");
    const std::string size = request.form.Get("size");
    // Any other size becomes 0 and is answered with 404 before the database or the disk is
    // touched.
    const int side = size == "32" ? 32 : size == "64" ? 64 : size == "128" ? 128 : 0;
    if (side == 0 || !IsAvatarDigest(digest)) return DevResponse::Status(404);
    bool known = false;
    // The answer leaves the callback through known, because the callback's return value goes to
    // Read.
    server.db.Read([&] {
        known = AvatarExists(server.db, digest);
        return true;
    });
    std::string bytes;
    if (!known || !engine::AtomicFile::ReadAll(AvatarPath(server.files, digest), bytes)) return DevResponse::Status(404);
    const auto picture = engine::ImageCodec::Decode(bytes, static_cast<std::size_t>(kMaxSide) * kMaxSide);
    if (!picture) return DevResponse::Status(404);
    const auto png = engine::ImageCodec::EncodePNG(Square(*picture, side));
    // Text only carries the PNG bytes as the body here; its content type is replaced on the next
    // line.
    DevResponse response = DevResponse::Text(std::string(png.begin(), png.end()));
    response.contentType = "image/png";
    return response;
}

} // namespace

// Returns an empty text when the player has no avatar row or the request names no host, since the
// absolute address is built on that host.
std::string AvatarAddress(Database& db, const DevRequest& request, const std::string& player) {
    const auto digest = FindAvatar(db, player);
    if (!digest || request.host.empty()) return "";
    return "http://" + request.host + kServerBase + "avatar.jsp?id=" + *digest;
}

// The handlers keep a reference to the server state, so it must outlive the router's use of them.
void RegisterAvatarEndpoints(Router& router, ServerState& server) {
    router.Add(kServerBase + "post_avatar.jsp", [&server](const DevRequest& r) { return PostAvatar(server, r); });
    router.Add(kServerBase + "avatar.jsp", [&server](const DevRequest& r) { return AvatarPicture(server, r); });
}

} // namespace devserver
