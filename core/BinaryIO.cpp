/*
 * Writes and reads numbers, strings and raw bytes in one fixed byte order. On the writing side
 * Grow hands out room at the end of an oversized buffer, and Data or Take cuts it down to the
 * bytes written. On the reading side each read asks Need first and moves the position only after
 * it agrees. Signed and floating values pass through the unsigned helpers as bit patterns, so both
 * sides share a single byte-order routine.
 */
#include "core/BinaryIO.h"

#include <bit>
#include <cstring>

#include "core/TextUtf8.h"

namespace {

// Little-endian bytes of an unsigned value, whatever the host's byte order.
template <class T>
void StoreLittleEndian(std::uint8_t* out, T value) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &value, sizeof value);
    } else {
        for (std::size_t i = 0; i < sizeof value; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

} // namespace

void BinaryWriter::Expand(std::size_t count) {
    // Doubling keeps many small writes cheap: with 60 of 64 bytes used, a request for 10 more
    // leads to 128. The loop's subtraction can't wrap because size_ never exceeds the buffer's
    // size.
    std::size_t capacity = buffer_.size() < 64 ? 64 : buffer_.size();
    while (capacity - size_ < count) capacity *= 2;
    buffer_.resize(capacity);
}

void BinaryWriter::Reserve(std::size_t bytes) {
    if (buffer_.size() < bytes) buffer_.resize(bytes);
}

const std::vector<std::uint8_t>& BinaryWriter::Data() const {
    // Cuts off the spare room, so the next write has to expand again. The reference is to the live
    // buffer, and later writes change it.
    buffer_.resize(size_);
    return buffer_;
}

std::vector<std::uint8_t> BinaryWriter::Take() {
    buffer_.resize(size_);
    // Resetting the count along with the move leaves an empty writer that can be used again.
    size_ = 0;
    return std::move(buffer_);
}

void BinaryWriter::PatchInt32(std::size_t offset, std::int32_t value) {
    // Only bytes already written can be patched; an offset reaching past size_ is ignored.
    if (offset + 4 <= size_) StoreLittleEndian(buffer_.data() + offset, static_cast<std::uint32_t>(value));
}

void BinaryWriter::WriteUInt16(std::uint16_t value) { StoreLittleEndian(Grow(2), value); }

void BinaryWriter::WriteInt32(std::int32_t value) { StoreLittleEndian(Grow(4), static_cast<std::uint32_t>(value)); }

void BinaryWriter::WriteInt64(std::int64_t value) { StoreLittleEndian(Grow(8), static_cast<std::uint64_t>(value)); }

void BinaryWriter::WriteSingle(float value) {
    WriteInt32(static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(value)));
}

void BinaryWriter::WriteDouble(double value) {
    WriteInt64(static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(value)));
}

void BinaryWriter::WriteBytes(const std::uint8_t* data, std::size_t size) {
    // The size test keeps a null pointer from an empty vector away from memcpy.
    if (size > 0) std::memcpy(Grow(size), data, size);
}

void BinaryWriter::Write7BitEncodedInt(std::uint32_t value) {
    // 300 becomes 0xAC 0x02: the low seven bits 0x2C with the top bit set, then 300 >> 7 = 2.
    while (value >= 0x80) {
        WriteByte(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    WriteByte(static_cast<std::uint8_t>(value));
}

void BinaryWriter::WriteString(std::string_view text) {
    Write7BitEncodedInt(static_cast<std::uint32_t>(text.size()));
    WriteBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void BinaryReader::Fail(std::string message) {
    // An empty message is replaced because ok() tells failure by error_ being non-empty.
    if (error_.empty()) error_ = message.empty() ? "read failed" : std::move(message);
}

bool BinaryReader::NeedFailed(std::size_t count) {
    // Need also lands here on a reader that failed earlier; the ok() test then skips building a
    // message that would be dropped.
    if (ok() && count > size_ - pos_) Fail("unexpected end of data at byte " + std::to_string(pos_));
    return false;
}

namespace {

template <class T>
T LoadLittleEndian(const std::uint8_t* in) {
    T value = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&value, in, sizeof value);
    } else {
        for (std::size_t i = sizeof value; i-- > 0;) value = static_cast<T>((value << 8) | in[i]);
    }
    return value;
}

} // namespace

std::uint8_t BinaryReader::ReadByte() {
    if (!Need(1)) return 0;
    return data_[pos_++];
}

bool BinaryReader::ReadBool() { return ReadByte() != 0; }

std::uint16_t BinaryReader::ReadUInt16() {
    if (!Need(2)) return 0;
    const auto v = LoadLittleEndian<std::uint16_t>(data_ + pos_);
    pos_ += 2;
    return v;
}

std::int32_t BinaryReader::ReadInt32() {
    if (!Need(4)) return 0;
    const auto v = LoadLittleEndian<std::uint32_t>(data_ + pos_);
    pos_ += 4;
    return static_cast<std::int32_t>(v);
}

std::int64_t BinaryReader::ReadInt64() {
    if (!Need(8)) return 0;
    const auto v = LoadLittleEndian<std::uint64_t>(data_ + pos_);
    pos_ += 8;
    return static_cast<std::int64_t>(v);
}

float BinaryReader::ReadSingle() { return std::bit_cast<float>(static_cast<std::uint32_t>(ReadInt32())); }

double BinaryReader::ReadDouble() { return std::bit_cast<double>(static_cast<std::uint64_t>(ReadInt64())); }

std::int32_t BinaryReader::Read7BitEncodedInt() {
    std::uint64_t value = 0;
    // Five bytes carry 35 bits, so the sum is kept in 64 bits and a value too large for the result
    // is noticed rather than cut. 0xAC 0x02 gives 0x2C + (2 << 7) = 300.
    for (int shift = 0; shift < 35; shift += 7) {
        if (!Need(1)) return 0;
        const std::uint8_t b = data_[pos_++];
        value |= static_cast<std::uint64_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0) {
            if (value > 0x7FFFFFFFu) {
                Fail("7-bit encoded length out of range");
                return 0;
            }
            return static_cast<std::int32_t>(value);
        }
    }
    Fail("7-bit encoded length longer than five bytes");
    return 0;
}

std::string BinaryReader::ReadString() {
    const std::int32_t length = Read7BitEncodedInt();
    // A failed length reads as 0, which would otherwise pass for an empty string.
    if (!ok()) return {};
    const auto n = static_cast<std::size_t>(length);
    if (n > remaining()) {
        Fail("string length " + std::to_string(n) + " exceeds the " + std::to_string(remaining()) + " bytes left");
        return {};
    }
    std::string text = TextUtf8::Sanitize(std::string_view(reinterpret_cast<const char*>(data_ + pos_), n));
    // Moves by the stored length, since sanitizing may change the length of the text.
    pos_ += n;
    return text;
}

std::vector<std::uint8_t> BinaryReader::ReadBytes(std::size_t count) {
    if (!Need(count)) return {};
    std::vector<std::uint8_t> bytes(data_ + pos_, data_ + pos_ + count);
    pos_ += count;
    return bytes;
}

void BinaryReader::Skip(std::size_t count) {
    if (Need(count)) pos_ += count;
}

bool BinaryReader::CheckCount(std::int32_t count, std::size_t minItemSize, std::string_view what) {
    if (!ok()) return false;
    if (count < 0) {
        Fail("negative " + std::string(what) + " count " + std::to_string(count));
        return false;
    }
    // Dividing avoids an overflowing product: with 39 bytes left and items of 4, at most 39 / 4 =
    // 9 are accepted.
    if (minItemSize > 0 && static_cast<std::size_t>(count) > remaining() / minItemSize) {
        Fail(std::string(what) + " count " + std::to_string(count) + " exceeds the " + std::to_string(remaining()) +
             " bytes left");
        return false;
    }
    return true;
}
