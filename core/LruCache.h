/*
 * Keeps entries in a list ordered by use, newest in front, with a hash index of iterators into it.
 * Find and Put move the entry they touch to the front; Contains does not. Both containers must
 * hold the same keys, so insertion, eviction and Clear change the two together.
 */
#pragma once
// A map of bounded size: when full, the entry used least recently makes room.
#include <cstddef>
#include <list>
#include <unordered_map>
#include <utility>

template <class Key, class Value, class Hash = std::hash<Key>>
class LruCache {
public:
    // Zero is raised to 1 because Put returns a reference to the front entry, which must survive
    // the eviction.
    explicit LruCache(std::size_t capacity) : capacity_(capacity < 1 ? 1 : capacity) {}

    // The cached value (now the most recent), or null. Valid until the next Put.
    const Value* Find(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        // Splicing relinks the node without copying it, so the iterator held in index_ stays
        // valid.
        items_.splice(items_.begin(), items_, it->second);
        return &it->second->second;
    }

    const Value& Put(const Key& key, Value value) {
        auto it = index_.find(key);
        if (it != index_.end()) {
            it->second->second = std::move(value);
            items_.splice(items_.begin(), items_, it->second);
            return it->second->second;
        }
        items_.emplace_front(key, std::move(value));
        index_.emplace(key, items_.begin());
        if (items_.size() > capacity_) {
            // The index entry goes first, because its key is read from the node about to be
            // removed.
            index_.erase(items_.back().first);
            items_.pop_back();
        }
        return items_.front().second;
    }

    bool Contains(const Key& key) const { return index_.count(key) != 0; }
    std::size_t size() const { return items_.size(); }
    std::size_t capacity() const { return capacity_; }
    void Clear() { index_.clear(); items_.clear(); }

private:
    using Items = std::list<std::pair<Key, Value>>;
    std::size_t capacity_;
    Items items_;
    std::unordered_map<Key, typename Items::iterator, Hash> index_;
};
