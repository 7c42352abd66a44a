// Any text as an inbox frame: split, read into the record its type names; a readable record
// written and read back writes the same text. The same bytes as message-file lines.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "social/Encrypt.h"
#include "social/IMRecords.h"
#include "social/IMResponeFriend.h"

namespace {

// The second writing is compared with the first, not with the input, because the input may hold
// spacing or a field order that writing does not keep. Text that does not read as R is skipped.
template <class R>
void RoundTrip(const std::string& text) {
    auto record = ReadIMRecord<R>(text);
    if (!record) return;
    const std::string written = WriteIMRecord(*record);
    auto again = ReadIMRecord<R>(written);
    if (!again || WriteIMRecord(*again) != written) std::abort();
}

void Frame(const std::string& text) {
    auto frame = IMFrame::Split(text);
    (void)RedactFrame(text);
    if (!frame) return;
    const std::string& t = frame->type;
    const std::string& r = frame->record;
    // The type usually names its record, but IMUserNews reads as IMNews and IMClubJoinRequests as
    // ClubJoinRequestReply. A type not listed here skips the round trip and goes on to the
    // IMMessage read below.
    if (t == "IMWelcome") RoundTrip<IMWelcome>(r);
    else if (t == "IMUserInfo") RoundTrip<IMUserInfo>(r);
    else if (t == "IMResponeFriends") RoundTrip<IMResponeFriends>(r);
    else if (t == "IMResponeFriend") RoundTrip<IMResponeFriend>(r);
    else if (t == "IMResponeMessages") RoundTrip<IMResponeMessages>(r);
    else if (t == "IMMessage") RoundTrip<IMMessage>(r);
    else if (t == "IMFriendOnline") RoundTrip<IMFriendOnline>(r);
    else if (t == "IMFriendStatus") RoundTrip<IMFriendStatus>(r);
    else if (t == "IMFriendMute") RoundTrip<IMFriendMute>(r);
    else if (t == "IMFriendRoomStatus") RoundTrip<IMFriendRoomStatus>(r);
    else if (t == "IMResponeNews") RoundTrip<IMResponeNews>(r);
    else if (t == "IMUserNews") RoundTrip<IMNews>(r);
    else if (t == "IMReplyUserSearch") RoundTrip<IMReplyUserSearch>(r);
    else if (t == "IMNewGiftReceivedNotification") RoundTrip<IMNewGiftReceivedNotification>(r);
    else if (t == "IMInvitation") RoundTrip<IMInvitation>(r);
    else if (t == "IMClubInvitation") RoundTrip<IMClubInvitation>(r);
    else if (t == "IMClubJoinRequests") RoundTrip<ClubJoinRequestReply>(r);
    else if (t == "IMLogin") RoundTrip<IMLogin>(r);
    // Tried on each frame that splits, whatever its type, so the derived time and short text also
    // run on records meant for other types.
    if (auto m = ReadIMRecord<IMMessage>(r)) {
        (void)m->timeInLong();
        (void)m->shortMessage();
    }
}

void FileLines(const std::string& text) {
    std::istringstream in(text);
    // A last line without a newline is still read, and empty lines go to the decoder too.
    for (std::string line; std::getline(in, line);) {
        auto decoded = Encrypt::TryDecryptString(line);
        // One undecodable line is passed over without ending the loop, so later lines are still
        // read.
        if (!decoded) continue;
        if (auto m = ReadIMRecord<IMMessage>(*decoded)) {
            // The record's JSON must survive encryption and decryption exactly; the original line
            // is not compared.
            const std::string back = Encrypt::DecryptString(Encrypt::EncryptString(m->ToJson()));
            if (back != m->ToJson()) std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Frame(text);
    FileLines(text);
    return 0;
}
