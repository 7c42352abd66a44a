#pragma once
// The chat's word list and how it changes a line: each space-separated piece found in the
// list (in lower case) is replaced, as typed, everywhere in the line, inside longer words too.
#include <cstddef>
#include <map>
#include <optional>
#include <string>

using WordList = std::map<std::string, std::string>;

// The review server's reply, also the cache file's text.
struct WordFilterReply {
    bool is_new = false;
    std::string update_time;
    WordList filter_list;
};

namespace wordfilter {
constexpr std::size_t kMaxReplyBytes = 1 << 20;
constexpr std::size_t kMaxEntries = 10000;

// None for text that is not the reply, is over 1 MiB or lists over 10,000 words; an empty
// word is left out (it would match everywhere).
std::optional<WordFilterReply> Read(const std::string& text);
// The filtered line; "" for a line of white space only. Empty pieces are skipped.
std::string Process(const WordList& list, const std::string& text);
// ASCII letters in lower case; other bytes as they are.
std::string Lower(std::string text);
} // namespace wordfilter
