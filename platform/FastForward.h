#pragma once
// A run on a manual clock (headless, or a test) steps faster than replies arrive. Before its
// clock moves a frame it waits for what is in flight: a web reply, a ping, the game's room
// service pong, each for at most `seconds` of real time.

namespace platform {

void WaitForReplies(double seconds);

} // namespace platform
