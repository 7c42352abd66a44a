#pragma once
// socialpeer's inbox half: the game's own inbox client signed in as the scripted player NAME
// (id and name both NAME). --message ID TEXT sends one private message and exits 0 once an
// answer from ID comes back; --reply TEXT answers every private message that arrives. Every
// message received prints "message ID TEXT", every room invitation "invitation ID ROOM".
#include <string>

namespace socialpeer {

// Whether the arguments ask for the inbox half (--message or --reply).
bool IsInboxRun(int argc, const char* const* argv);
// Runs it to the end; the exit status.
int RunInbox(int argc, const char* const* argv);

struct InboxPeerOptions {
    std::string serversFile, name, messageTo, messageText, reply, dataDir;
    double limitSeconds = 30.0;
};
bool ParseInboxOptions(int argc, const char* const* argv, InboxPeerOptions& out, std::string& error);

} // namespace socialpeer
