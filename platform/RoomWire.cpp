/*
 * Turns room messages into length-prefixed frames and back. A frame is a 32-bit payload size, an
 * op byte, a 16-bit field count and the fields, each a kind tag followed by its data, with
 * integers least significant byte first. Received bytes collect in the frame reader, which cuts
 * out one payload at a time and decodes it through a bounds-checked cursor into a message whose
 * storage is reused. Writer and reader must agree on each tag's layout, so change both sides
 * together.
 */
#include "platform/RoomWire.h"

#include <cstring>
#include <type_traits>

namespace platform {

const PropertyTable& RoomMessage::TableAt(std::size_t i) const {
    // One shared empty table lets a missing field, or one of another kind, still return a valid
    // reference.
    static const PropertyTable kEmpty;
    const PropertyTable* table = i < fields.size() ? fields[i].Get<PropertyTable>() : nullptr;
    return table ? *table : kEmpty;
}

namespace {

// The low byte goes first whatever the host's byte order: 0x1234 is written as 34 12.
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutU64(std::vector<std::uint8_t>& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutF32(std::vector<std::uint8_t>& out, float f) {
    // Copies the bit pattern, so the exact float survives the trip.
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    PutU32(out, v);
}
// The length comes first: "ok" becomes 02 00 00 00 6F 6B.
void PutBytes(std::vector<std::uint8_t>& out, const void* data, std::size_t size) {
    PutU32(out, static_cast<std::uint32_t>(size));
    const auto* p = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), p, p + size);
}

void PutValue(std::vector<std::uint8_t>& out, const RoomValue& value);

void PutTable(std::vector<std::uint8_t>& out, const PropertyTable& table) {
    PutU32(out, static_cast<std::uint32_t>(table.Count()));
    for (const auto& e : table) {
        // Going through FromProperty gives keys and values the same tags as any other room value.
        PutValue(out, FromProperty(e.key));
        PutValue(out, FromProperty(e.value));
    }
}

void PutValue(std::vector<std::uint8_t>& out, const RoomValue& value) {
    // The variant index is the tag: int32 5 becomes 02 05 00 00 00, and a null is the tag alone.
    out.push_back(static_cast<std::uint8_t>(value.v.index()));
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
            } else if constexpr (std::is_same_v<T, std::string>) {
                PutBytes(out, x.data(), x.size());
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                PutU32(out, static_cast<std::uint32_t>(x));
            } else if constexpr (std::is_same_v<T, std::uint8_t>) {
                out.push_back(x);
            } else if constexpr (std::is_same_v<T, bool>) {
                out.push_back(x ? 1 : 0);
            } else if constexpr (std::is_same_v<T, double>) {
                std::uint64_t v;
                std::memcpy(&v, &x, 8);
                PutU64(out, v);
            } else if constexpr (std::is_same_v<T, float>) {
                PutF32(out, x);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                PutU64(out, static_cast<std::uint64_t>(x));
            } else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>) {
                PutBytes(out, x.data(), x.size());
            } else if constexpr (std::is_same_v<T, std::int16_t>) {
                PutU16(out, static_cast<std::uint16_t>(x));
            } else if constexpr (std::is_same_v<T, RoomVector>) {
                PutF32(out, x.x), PutF32(out, x.y), PutF32(out, x.z);
            } else if constexpr (std::is_same_v<T, RoomRotation>) {
                PutF32(out, x.x), PutF32(out, x.y), PutF32(out, x.z), PutF32(out, x.w);
            } else if constexpr (std::is_same_v<T, ActorRef>) {
                PutU32(out, static_cast<std::uint32_t>(x.actor));
            } else if constexpr (std::is_same_v<T, RoomArray>) {
                PutU32(out, static_cast<std::uint32_t>(x.size()));
                for (const auto& item : x) PutValue(out, item);
            } else if constexpr (std::is_same_v<T, PropertyTable>) {
                PutTable(out, x);
            }
        },
        value.v);
}

// Bounds-checked reads over one payload; the first failure sticks.
class Cursor {
public:
    Cursor(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    bool AtEnd() const { return pos_ == size_; }
    // Becomes 0 after a failure, so later size checks see nothing left to read.
    std::size_t Left() const { return ok() ? size_ - pos_ : 0; }

    void Fail(std::string why) {
        // Later failures keep this text, so the error names the first cause and its position.
        if (error_.empty()) error_ = std::move(why) + " at byte " + std::to_string(pos_);
    }
    bool Need(std::size_t n) {
        // pos_ never passes size_, so the subtraction cannot wrap, whereas pos_ + n could for a
        // huge n.
        if (ok() && n <= size_ - pos_) return true;
        Fail("truncated");
        return false;
    }
    // A failed read gives 0 and does not advance; callers may read on and test ok() afterwards.
    std::uint8_t U8() { return Need(1) ? data_[pos_++] : 0; }
    std::uint16_t U16() {
        if (!Need(2)) return 0;
        std::uint16_t v = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    std::uint32_t U32() {
        if (!Need(4)) return 0;
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(data_[pos_ + i]) << (8 * i);
        pos_ += 4;
        return v;
    }
    std::uint64_t U64() {
        if (!Need(8)) return 0;
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(data_[pos_ + i]) << (8 * i);
        pos_ += 8;
        return v;
    }
    float F32() {
        std::uint32_t v = U32();
        float f;
        std::memcpy(&f, &v, 4);
        return f;
    }
    // A count of items of at least minSize bytes each, checked against the bytes left.
    std::size_t Count(std::size_t minSize) {
        std::uint32_t n = U32();
        // Multiplies in 64 bits so a large count cannot wrap. Six table entries of at least 2
        // bytes need 12, so with 10 left the count is refused before anything is reserved or
        // looped over.
        if (ok() && static_cast<std::uint64_t>(n) * minSize > Left()) {
            Fail("count " + std::to_string(n) + " beyond the bytes left");
            return 0;
        }
        return ok() ? n : 0;
    }
    std::uint8_t Peek() const { return Left() > 0 ? data_[pos_] : 0; }
    template <class Bytes>
    void BlobInto(Bytes& b) {
        // Also proves that n bytes remain, so the copy below needs no check of its own.
        std::size_t n = Count(1);
        if (!ok()) {
            b.clear();
            return;
        }
        // A text from a pointer and length: a range of bytes would go through a temporary.
        if constexpr (std::is_same_v<Bytes, std::string>)
            b.assign(reinterpret_cast<const char*>(data_ + pos_), n);
        else
            b.assign(data_ + pos_, data_ + pos_ + n);
        pos_ += n;
    }
    template <class Bytes>
    Bytes Blob() {
        std::size_t n = Count(1);
        if (!ok()) return {};
        Bytes b(data_ + pos_, data_ + pos_ + n);
        pos_ += n;
        return b;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    std::string error_;
};

RoomValue ReadValue(Cursor& in, int depth);

// Reads a table's entries into table (emptied first, its storage kept).
void ReadTableInto(Cursor& in, int depth, PropertyTable& table) {
    table.Clear();
    // An entry takes at least two bytes, a tag for the key and one for the value.
    std::size_t n = in.Count(2);
    if (n > kMaxRoomTableEntries) {
        in.Fail("table of " + std::to_string(n) + " entries beyond the limit of " +
                std::to_string(kMaxRoomTableEntries));
        return;
    }
    for (std::size_t i = 0; i < n && in.ok(); ++i) {
        RoomValue key = ReadValue(in, depth + 1);
        RoomValue value = ReadValue(in, depth + 1);
        auto k = ToProperty(key);
        auto v = ToProperty(value);
        if (!k || !v) {
            // Names the key's kind if the key does not fit, otherwise the value's. If reading had
            // already failed, that earlier error stays.
            in.Fail("table entry of kind " + std::string(KindName(k ? value : key)));
            break;
        }
        table.Append(std::move(*k), std::move(*v));
    }
    // A repeated key keeps its first place and its last value, as it always did.
    table.MergeDuplicateKeys();
}

PropertyTable ReadTable(Cursor& in, int depth) {
    PropertyTable table;
    ReadTableInto(in, depth, table);
    return table;
}

RoomValue ReadValue(Cursor& in, int depth) {
    // Each nested array or table adds a level of recursion, so this limit bounds the stack that
    // input can use.
    if (depth > kMaxRoomValueDepth) {
        in.Fail("values nested too deep");
        return {};
    }
    const std::uint8_t tag = in.U8();
    if (!in.ok()) return {};
    switch (tag) {
    case 0: return {};
    case 1: return in.Blob<std::string>();
    case 2: return static_cast<std::int32_t>(in.U32());
    case 3: return in.U8();
    case 4: {
        std::uint8_t b = in.U8();
        // Only 0 and 1 are accepted, so a bool has a single encoding.
        if (b > 1) in.Fail("bool byte " + std::to_string(b));
        return b == 1;
    }
    case 5: {
        std::uint64_t v = in.U64();
        double d;
        std::memcpy(&d, &v, 8);
        return d;
    }
    case 6: return in.F32();
    case 7: return static_cast<std::int64_t>(in.U64());
    case 8: return in.Blob<std::vector<std::uint8_t>>();
    case 9: return static_cast<std::int16_t>(in.U16());
    case 10: {
        RoomVector v;
        // The comma operator fixes the order of the reads, which must match the order in PutValue.
        v.x = in.F32(), v.y = in.F32(), v.z = in.F32();
        return v;
    }
    case 11: {
        RoomRotation r;
        r.x = in.F32(), r.y = in.F32(), r.z = in.F32(), r.w = in.F32();
        return r;
    }
    case 12: return ActorRef{static_cast<std::int32_t>(in.U32())};
    case 13: {
        RoomArray items;
        // Every item takes at least its tag byte, so the reserve below cannot ask for more items
        // than there are bytes left.
        std::size_t n = in.Count(1);
        items.reserve(n);
        for (std::size_t i = 0; i < n && in.ok(); ++i) items.push_back(ReadValue(in, depth + 1));
        return items;
    }
    case 14: return ReadTable(in, depth);
    default: in.Fail("unknown kind " + std::to_string(tag)); return {};
    }
}

void ReadValueInto(Cursor& in, int depth, RoomValue& into);

// Overwrites the items already there, adds any that lack a slot and trims the rest: reading 3 into
// a kept 5 leaves 3.
void ReadArrayInto(Cursor& in, int depth, RoomArray& items) {
    const std::size_t n = in.Count(1);
    if (items.capacity() < n) items.reserve(n);
    std::size_t count = 0;
    for (; count < n && in.ok(); ++count) {
        if (count == items.size()) items.emplace_back();
        ReadValueInto(in, depth + 1, items[count]);
    }
    items.resize(count);
}

// Reads one value into a kept one: arrays, texts and byte strings reuse their storage (and
// an array's items theirs), so a reader decoding message after message allocates nothing
// once its buffers have grown. The value read equals what ReadValue gives.
void ReadValueInto(Cursor& in, int depth, RoomValue& into) {
    // When too deep or out of bytes, falls through to ReadValue, which reports the failure.
    if (depth <= kMaxRoomValueDepth && in.Left() > 0) {
        // Only looks at the tag; if the kept kind differs, ReadValue below must still find it
        // unread.
        const std::uint8_t tag = in.Peek();
        if (auto* text = std::get_if<std::string>(&into.v); text && tag == 1) {
            in.U8();
            in.BlobInto(*text);
            return;
        }
        if (auto* bytes = std::get_if<std::vector<std::uint8_t>>(&into.v); bytes && tag == 8) {
            in.U8();
            in.BlobInto(*bytes);
            return;
        }
        if (auto* items = std::get_if<RoomArray>(&into.v); items && tag == 13) {
            in.U8();
            ReadArrayInto(in, depth, *items);
            return;
        }
        if (auto* table = std::get_if<PropertyTable>(&into.v); table && tag == 14) {
            in.U8();
            // Passes the same depth as ReadValue does for a table, so both paths hit the nesting
            // limit at the same point.
            ReadTableInto(in, depth, *table);
            return;
        }
    }
    into = ReadValue(in, depth);
}

} // namespace

// Appends after whatever out already holds, so several frames can wait in one buffer.
void AppendRoomFrame(const RoomMessage& message, std::vector<std::uint8_t>& out) {
    const std::size_t start = out.size();
    // Holds the place of the size, which is known only once the fields are written.
    PutU32(out, 0);
    out.push_back(static_cast<std::uint8_t>(message.op));
    PutU16(out, static_cast<std::uint16_t>(message.fields.size()));
    for (const auto& f : message.fields) PutValue(out, f);
    // The size leaves out its own 4 bytes: a message without fields has an op byte and a 2-byte
    // count, so 3.
    const auto size = static_cast<std::uint32_t>(out.size() - start - 4);
    for (int i = 0; i < 4; ++i) out[start + i] = static_cast<std::uint8_t>(size >> (8 * i));
}

std::vector<std::uint8_t> EncodeRoomFrame(const RoomMessage& message) {
    std::vector<std::uint8_t> out;
    AppendRoomFrame(message, out);
    return out;
}

// On false, out may hold a partly decoded message and must not be used as one; on success error is
// emptied.
bool DecodeRoomPayload(const std::uint8_t* data, std::size_t size, RoomMessage& out, std::string& error) {
    Cursor in(data, size);
    out.op = static_cast<RoomOp>(in.U8());
    std::size_t n = in.U16();
    // Each field takes at least its tag byte, so a larger count cannot be honest and fails before
    // any field is read.
    if (in.ok() && n > in.Left()) in.Fail("field count beyond the bytes left");
    // Into the message's kept fields: a reused message decodes without allocating.
    std::size_t count = 0;
    for (; count < n && in.ok(); ++count) {
        if (count == out.fields.size()) out.fields.emplace_back();
        ReadValueInto(in, 0, out.fields[count]);
    }
    // Drops fields left over from a longer message decoded into out before.
    out.fields.resize(count);
    if (in.ok() && !in.AtEnd()) in.Fail("bytes after the last field");
    error = in.error();
    return in.ok();
}

void RoomFrameReader::Feed(const std::uint8_t* data, std::size_t size) {
    // After a bad frame the start of the next one is unknown, so further bytes are ignored.
    if (!error_.empty()) return;
    if (start_ > 0 && start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    }
    buffer_.insert(buffer_.end(), data, data + size);
}

// One Feed can complete several frames, so call this until it stops returning Message. NeedMore
// leaves out unchanged.
RoomFrameReader::Result RoomFrameReader::Next(RoomMessage& out) {
    if (!error_.empty()) return Result::Bad;
    const std::size_t have = buffer_.size() - start_;
    if (have < 4) return Result::NeedMore;
    const std::uint8_t* p = buffer_.data() + start_;
    // The top byte is widened to unsigned first, since shifting it by 24 as an int could reach the
    // sign bit.
    const std::uint32_t size = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    // Checked before waiting for the payload, so an oversized length is refused at once instead of
    // being buffered. Zero is bad because a payload has at least its op byte.
    if (size == 0 || size > kMaxRoomFrame) {
        error_ = "frame of " + std::to_string(size) + " bytes";
        return Result::Bad;
    }
    if (have - 4 < size) return Result::NeedMore;
    std::string why;
    // p points into buffer_, so decoding must finish before the clear or erase below.
    const bool ok = DecodeRoomPayload(p + 4, size, out, why);
    start_ += 4 + size;
    if (start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    } else if (start_ > (1u << 16)) {
        // Moves the unread rest forward only after more than 65536 consumed bytes, so small frames
        // do not each cost a move. With start_ at 70000 of 90000 bytes, the last 20000 move to the
        // front.
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    if (!ok) {
        // Keeping the error makes every later Next return Bad.
        error_ = why;
        return Result::Bad;
    }
    return Result::Message;
}

} // namespace platform
