#pragma once
// Records that sit inside other records: the reply convention itself, which refuses a member
// that is not an object (a number in a list of rows).
#include "core/ReadReply.h"

#define RANKING_RECORD REPLY_RECORD
