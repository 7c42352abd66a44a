/*
 * Writes pictures as PNG and turns PNG bytes back into RGBA pixels. Encode puts a zero filter byte
 * in front of each row, deflates the rows and wraps the result in chunks. Decode walks the chunks
 * and gathers the IDAT data, then inflates it, undoes the row filters in place and widens the
 * pixels to four channels. That order is needed, as each step works on the finished result of the
 * one before. The first failure sets the error text and ends the decoding.
 */
#include "core/PngCodec.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>

#include "core/Crc32.h"

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// Growth step of the inflate output, so memory follows the data actually produced and not the size
// the header claims.
constexpr std::size_t kInflateStep = 64 * 1024;

// Big-endian, as PNG stores its numbers: 258 becomes 00 00 01 02.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

std::uint32_t Get32(const std::uint8_t* p) {
    // Widened before the shift, since a byte promoted to int and shifted by 24 could reach the
    // sign bit.
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    Put32(out, static_cast<std::uint32_t>(data.size()));
    // Marks the type, because the checksum covers type and data but not the length in front of
    // them.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc32::Compute(std::span<const std::uint8_t>(out.data() + start, out.size() - start)));
}

// Predicts a byte from its left (a), upper (b) and upper-left (c) neighbours by picking the one
// nearest to a + b - c. Ties go to a, then b, an order the format fixes. With a = 10, b = 20, c =
// 14 the estimate is 16, the distances are 6, 4 and 2, and c is returned.
int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Inflates into at most limit bytes, allocating as the output grows.
bool Inflate(const std::vector<std::uint8_t>& in, std::size_t limit, std::vector<std::uint8_t>& out) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        const std::size_t have = out.size();
        if (have >= limit) break;
        out.resize(std::min(limit, have + kInflateStep));
        z.next_out = out.data() + have;
        z.avail_out = static_cast<uInt>(out.size() - have);
        rc = inflate(&z, Z_NO_FLUSH);
        // Cuts the unused tail, so the size is the number of bytes produced and the next round
        // continues there.
        out.resize(out.size() - z.avail_out);
        if (rc == Z_BUF_ERROR && z.avail_in == 0) break;   // input ended early
    }
    if (rc == Z_OK && out.size() >= limit) {
        // Full: the stream must end here, with nothing more to give.
        std::uint8_t extra = 0;
        z.next_out = &extra;
        z.avail_out = 1;
        rc = inflate(&z, Z_NO_FLUSH);
        // A byte landed in extra, so the stream holds more than limit bytes.
        if (z.avail_out == 0) rc = Z_DATA_ERROR;
    }
    inflateEnd(&z);
    return rc == Z_STREAM_END && out.size() == limit;
}

} // namespace

std::vector<std::uint8_t> PngCodec::Encode(const Image& image) {
    const int channels = image.channels == 3 ? 3 : 4;
    const std::size_t row = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(channels);
    std::vector<std::uint8_t> raw;
    // One filter byte per row: a 2x3 RGB picture gives (6 + 1) * 3 = 21 bytes.
    raw.reserve((row + 1) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);   // no filter
        const auto* start = image.pixels.data() + row * static_cast<std::size_t>(y);
        raw.insert(raw.end(), start, start + row);
    }
    // The bound is the worst case; compress2 overwrites packedSize with the real length, to which
    // the buffer is then cut.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION);
    packed.resize(packedSize);

    std::vector<std::uint8_t> out(kSignature, kSignature + 8);
    std::vector<std::uint8_t> header;
    Put32(header, static_cast<std::uint32_t>(image.width));
    Put32(header, static_cast<std::uint32_t>(image.height));
    // Bit depth 8, colour type 2 (RGB) or 6 (RGBA), then compression, filter method and
    // interlacing, all 0.
    header.insert(header.end(), {8, static_cast<std::uint8_t>(channels == 3 ? 2 : 6), 0, 0, 0});
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
}

std::optional<PngCodec::Image> PngCodec::Decode(std::span<const std::uint8_t> bytes, int maxSide, std::string& error) {
    if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin())) {
        error = "not a PNG file";
        return std::nullopt;
    }
    std::size_t pos = 8;
    std::uint32_t width = 0, height = 0;
    int channels = 0;
    bool haveHeader = false, ended = false;
    std::vector<std::uint8_t> packed;
    while (!ended) {
        // A chunk takes 12 bytes besides its data: length, type and checksum. pos never passes the
        // end, so the subtraction cannot wrap.
        if (bytes.size() - pos < 12) {
            error = "chunk runs past the end";
            return std::nullopt;
        }
        const std::uint32_t length = Get32(&bytes[pos]);
        // Compared by subtraction, because adding 12 to a 32-bit length near its maximum would
        // wrap to a small number.
        if (length > bytes.size() - pos - 12) {
            error = "chunk runs past the end";
            return std::nullopt;
        }
        const std::uint8_t* type = &bytes[pos + 4];
        const std::uint8_t* data = type + 4;
        if (Crc32::Compute(std::span<const std::uint8_t>(type, length + 4)) != Get32(data + length)) {
            error = "chunk checksum does not match";
            return std::nullopt;
        }
        const std::string name(reinterpret_cast<const char*>(type), 4);
        if (!haveHeader && name != "IHDR") {
            error = "no header";
            return std::nullopt;
        }
        if (name == "IHDR") {
            if (haveHeader || length != 13) {
                error = "bad header";
                return std::nullopt;
            }
            width = Get32(data);
            height = Get32(data + 4);
            const std::uint8_t depth = data[8], colour = data[9];
            if (width == 0 || height == 0 || width > static_cast<std::uint32_t>(maxSide) ||
                height > static_cast<std::uint32_t>(maxSide)) {
                error = "picture size outside 1.." + std::to_string(maxSide);
                return std::nullopt;
            }
            // Colour type to bytes per pixel; palette pictures (3) and undefined types give 0 and
            // are refused below.
            channels = colour == 0 ? 1 : colour == 4 ? 2 : colour == 2 ? 3 : colour == 6 ? 4 : 0;
            if (depth != 8 || channels == 0 || data[10] != 0 || data[11] != 0 || data[12] != 0) {
                error = "unsupported picture format";
                return std::nullopt;
            }
            haveHeader = true;
        } else if (name == "IDAT") {
            // The picture is one zlib stream that may be cut at any byte into several IDAT chunks,
            // so the pieces are joined before inflating.
            packed.insert(packed.end(), data, data + length);
        } else if (name == "IEND") {
            ended = true;
        } else if (!(type[0] & 0x20) && name != "PLTE") {
            // A clear 0x20 bit, meaning an upper-case first letter, marks a chunk the reader must
            // understand. Other unknown chunks are skipped, and so is PLTE, which only suggests
            // colours for the formats accepted here.
            error = "unknown critical chunk " + name;
            return std::nullopt;
        }
        pos += 12 + length;
    }
    const std::size_t row = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    std::vector<std::uint8_t> raw;
    // A file without IDAT data fails here too, as an empty stream never reaches its end.
    if (!Inflate(packed, (row + 1) * height, raw)) {
        error = "picture data does not inflate to its size";
        return std::nullopt;
    }
    // Undo the row filters in place; each row's filter byte precedes it.
    const std::size_t stride = row + 1;
    const std::size_t bpp = static_cast<std::size_t>(channels);
    for (std::size_t y = 0; y < height; ++y) {
        std::uint8_t* line = raw.data() + y * stride + 1;
        const std::uint8_t* prior = y > 0 ? raw.data() + (y - 1) * stride + 1 : nullptr;
        const std::uint8_t filter = line[-1];
        if (filter > 4) {
            error = "bad row filter";
            return std::nullopt;
        }
        // Left to right and top to bottom, because a, b and c must already be decoded bytes;
        // outside the picture they count as 0.
        for (std::size_t x = 0; x < row; ++x) {
            const int a = x >= bpp ? line[x - bpp] : 0;
            const int b = prior ? prior[x] : 0;
            const int c = prior && x >= bpp ? prior[x - bpp] : 0;
            int add = 0;
            switch (filter) {
            case 1: add = a; break;
            case 2: add = b; break;
            case 3: add = (a + b) / 2; break;
            case 4: add = Paeth(a, b, c); break;
            default: break;
            }
            // Adds modulo 256: 250 plus a prediction of 10 gives 4.
            line[x] = static_cast<std::uint8_t>(line[x] + add);
        }
    }
    Image image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.channels = 4;
    image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* line = raw.data() + y * stride + 1;
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint8_t* in = line + x * bpp;
            std::uint8_t* px = image.pixels.data() + (y * width + x) * 4;
            // Grey is copied to all three colour channels; formats without alpha become opaque
            // (255).
            switch (channels) {
            case 1: px[0] = px[1] = px[2] = in[0]; px[3] = 255; break;
            case 2: px[0] = px[1] = px[2] = in[0]; px[3] = in[1]; break;
            case 3: px[0] = in[0]; px[1] = in[1]; px[2] = in[2]; px[3] = 255; break;
            default: px[0] = in[0]; px[1] = in[1]; px[2] = in[2]; px[3] = in[3]; break;
            }
        }
    }
    return image;
}
