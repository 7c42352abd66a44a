#pragma once
// Little-endian writer and bounds-checked reader shared by the byte formats (session
// images, the profile file, the journal). Strings are a 7-bit encoded byte length, then
// UTF-8. The reader never reads past its end: the first failure is kept, every later read
// returns zero or empty and leaves the position where it failed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class BinaryWriter {
public:
    BinaryWriter() = default;

    void WriteByte(std::uint8_t value) { *Grow(1) = value; }
    void WriteBool(bool value) { *Grow(1) = value ? 1 : 0; }
    void WriteUInt16(std::uint16_t value);
    void WriteInt16(std::int16_t value) { WriteUInt16(static_cast<std::uint16_t>(value)); }
    void WriteInt32(std::int32_t value);
    void WriteInt64(std::int64_t value);
    void WriteSingle(float value);
    void WriteDouble(double value);
    void WriteBytes(const std::uint8_t* data, std::size_t size);
    void WriteBytes(const std::vector<std::uint8_t>& bytes) { WriteBytes(bytes.data(), bytes.size()); }
    // 7 bits a byte, least significant group first, top bit set on all but the last byte.
    void Write7BitEncodedInt(std::uint32_t value);
    // Byte length as a 7-bit encoded integer, then the UTF-8 bytes.
    void WriteString(std::string_view text);

    // Overwrites four bytes written earlier (a count known only at the end).
    void PatchInt32(std::size_t offset, std::int32_t value);

    const std::vector<std::uint8_t>& Data() const;
    std::vector<std::uint8_t> Take();
    std::size_t Size() const { return size_; }
    void Clear() { size_ = 0; }
    void Reserve(std::size_t bytes);

private:
    // Room for count more bytes at the end. The buffer runs ahead of size_ so that small
    // writes are a bounds test and a copy.
    std::uint8_t* Grow(std::size_t count) {
        if (buffer_.size() - size_ < count) Expand(count);
        std::uint8_t* at = buffer_.data() + size_;
        size_ += count;
        return at;
    }
    void Expand(std::size_t count);

    mutable std::vector<std::uint8_t> buffer_;   // trimmed to size_ when handed out
    std::size_t size_ = 0;
};

class BinaryReader {
public:
    BinaryReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    explicit BinaryReader(const std::vector<std::uint8_t>& bytes) : BinaryReader(bytes.data(), bytes.size()) {}
    explicit BinaryReader(std::vector<std::uint8_t>&&) = delete;   // would read a destroyed buffer

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    std::size_t position() const { return pos_; }
    // Nothing is left to read once the reader has failed.
    std::size_t remaining() const { return ok() ? size_ - pos_ : 0; }
    bool AtEnd() const { return pos_ == size_; }

    // Marks the reader failed with the message; only the first failure is kept.
    void Fail(std::string message = {});

    std::uint8_t ReadByte();
    bool ReadBool();                      // any non-zero byte is true
    std::uint16_t ReadUInt16();
    std::int16_t ReadInt16() { return static_cast<std::int16_t>(ReadUInt16()); }
    std::int32_t ReadInt32();
    std::int64_t ReadInt64();
    float ReadSingle();
    double ReadDouble();
    std::int32_t Read7BitEncodedInt();    // fails on more than five bytes or a value above INT32_MAX
    // The length is checked against the bytes left before anything is allocated; invalid
    // UTF-8 sequences are replaced by U+FFFD, so what is read always writes back as UTF-8.
    std::string ReadString();
    std::vector<std::uint8_t> ReadBytes(std::size_t count);
    void Skip(std::size_t count);

    // A count of items each at least minItemSize bytes long: fails (and returns false) when
    // negative or when the bytes left cannot hold that many.
    bool CheckCount(std::int32_t count, std::size_t minItemSize, std::string_view what);

private:
    bool Need(std::size_t count) {
        if (error_.empty() && count <= size_ - pos_) return true;
        return NeedFailed(count);
    }
    bool NeedFailed(std::size_t count);

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    std::string error_;
};
