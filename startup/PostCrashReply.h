#pragma once
// The reply of "post_crash.jsp".
#include <string>

#include "core/ReadReply.h"

struct PostCrashReply {
    std::string Error;     // empty on success
    std::string Message;
};
REPLY_RECORD(PostCrashReply, Error, Message)
