/*
 * Parses the word list reply and applies the list to a chat line. Read accepts a reply as a whole
 * or not at all, and its filter_list is what Process takes as its list. Process looks words up in
 * lower case, so only list keys in lower case can match.
 */
#include "social/WordFilter.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace wordfilter {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return text;
}

std::optional<WordFilterReply> Read(const std::string& text) {
    if (text.size() > kMaxReplyBytes) return std::nullopt;
    // With exceptions turned off, bad JSON gives a discarded value, which the object test below
    // rejects.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    WordFilterReply reply;
    // A field that is missing or null keeps its default; one of the wrong type rejects the whole
    // reply.
    if (auto it = j.find("is_new"); it != j.end() && !it->is_null()) {
        if (!it->is_boolean()) return std::nullopt;
        reply.is_new = it->get<bool>();
    }
    if (auto it = j.find("update_time"); it != j.end() && !it->is_null()) {
        if (!it->is_string()) return std::nullopt;
        reply.update_time = it->get<std::string>();
    }
    if (auto it = j.find("filter_list"); it != j.end() && !it->is_null()) {
        if (!it->is_object() || it->size() > kMaxEntries) return std::nullopt;
        for (const auto& [word, replacement] : it->items()) {
            if (!replacement.is_string()) return std::nullopt;
            if (!word.empty()) reply.filter_list[word] = replacement.get<std::string>();
        }
    }
    return reply;
}

namespace {

void ReplaceAll(std::string& text, const std::string& piece, const std::string& replacement) {
    // The search goes on behind the inserted text, so a replacement that contains the piece, such
    // as "a" by "aa", cannot loop forever.
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + replacement.size()))
        text.replace(at, piece.size(), replacement);
}

} // namespace

std::string Process(const WordList& list, const std::string& text) {
    if (text.find_first_not_of(" \t\r\n\v\f") == std::string::npos) return {};
    std::string out = text;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        // Pieces are cut from the unchanged input, so the offsets stay valid while out grows or
        // shrinks. Replacements add up in out: with a to b and b to c, "a b" becomes "b b" and
        // then "c c".
        const std::string piece = text.substr(start, end - start);
        if (!piece.empty())
            if (auto it = list.find(Lower(piece)); it != list.end()) ReplaceAll(out, piece, it->second);
        start = end + 1;
    }
    return out;
}

} // namespace wordfilter
