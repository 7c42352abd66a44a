#pragma once
// Little-endian byte writer and bounds-checked reader for the profile file and the journal.
// Strings are a 7-bit-encoded byte length followed by UTF-8 bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ProfileBinaryWriter {
public:
    void WriteByte(std::uint8_t value);
    void WriteBool(bool value);
    void WriteUInt16(std::uint16_t value);
    void WriteInt16(std::int16_t value);
    void WriteInt32(std::int32_t value);
    void WriteFloat(float value);
    void WriteDouble(double value);
    void Write7BitEncodedInt(std::int32_t value);
    void WriteString(const std::string& text);
    void WriteBytes(const std::uint8_t* data, std::size_t size);

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t> TakeBytes() { return std::move(bytes_); }
    std::size_t size() const { return bytes_.size(); }
    void Clear() { bytes_.clear(); }

private:
    std::vector<std::uint8_t> bytes_;
};

// Every read past the end (or of a malformed length) fails: the reader stays failed,
// returns zero values from then on and reads nothing more.
class ProfileBinaryReader {
public:
    ProfileBinaryReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    explicit ProfileBinaryReader(const std::vector<std::uint8_t>& bytes)
        : data_(bytes.data()), size_(bytes.size()) {}

    std::uint8_t ReadByte();
    bool ReadBool();              // any non-zero byte is true
    std::uint16_t ReadUInt16();
    std::int16_t ReadInt16();
    std::int32_t ReadInt32();
    float ReadFloat();
    double ReadDouble();
    std::int32_t Read7BitEncodedInt();   // at most five bytes; a negative length fails
    std::string ReadString();
    // Reads exactly size bytes; fails (reading nothing) when fewer are left.
    std::vector<std::uint8_t> ReadBytes(std::size_t size);

    bool ok() const { return ok_; }
    void Fail() { ok_ = false; }
    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return ok_ ? size_ - pos_ : 0; }
    bool AtEnd() const { return pos_ == size_; }

private:
    const std::uint8_t* Take(std::size_t count);

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};
