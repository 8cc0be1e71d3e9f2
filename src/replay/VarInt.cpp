/*
 * Converts numbers to and from the bytes of the replay layout and computes block checksums. Get
 * undoes Put, and Unzigzag undoes Zigzag.
 */
#include "replay/VarInt.h"

#include <zlib.h>

namespace galewright::replay {

// The high bit marks that more bytes follow: 300 becomes 0xAC 0x02, and 0 still takes one byte.
void VarInt::Put(std::string& out, std::uint64_t value) {
    while (value >= 0x80U) {
        out.push_back(static_cast<char>((value & 0x7FU) | 0x80U));
        value >>= 7U;
    }
    out.push_back(static_cast<char>(value));
}

std::uint64_t VarInt::Zigzag(std::int64_t value) {
    const auto bits = static_cast<std::uint64_t>(value);
    // Negative numbers have their shifted bits flipped, so 0, -1, 1, -2 become 0, 1, 2, 3.
    return (bits << 1U) ^ (value < 0 ? ~std::uint64_t{0} : std::uint64_t{0});
}

void VarInt::PutSigned(std::string& out, std::int64_t value) {
    Put(out, Zigzag(value));
}

std::optional<std::uint64_t> VarInt::Get(std::string_view in, std::size_t& pos) {
    std::uint64_t value = 0;
    for (unsigned shift = 0; shift < 64; shift += 7) {
        // On failure pos stays after the bytes already read, not where it began.
        if (pos >= in.size()) return std::nullopt;
        const auto byte = static_cast<std::uint8_t>(in[pos++]);
        const std::uint64_t group = byte & 0x7FU;
        // The tenth byte may only carry the top bit of the number.
        if (shift == 63 && group > 1) return std::nullopt;
        value |= group << shift;
        if ((byte & 0x80U) == 0) return value;
    }
    return std::nullopt;
}

std::int64_t VarInt::Unzigzag(std::uint64_t value) {
    // The low bit becomes a mask of all ones or zeros: 3 gives 1 with its bits flipped, which is
    // -2.
    return static_cast<std::int64_t>((value >> 1U) ^ (~(value & 1U) + 1U));
}

std::uint32_t VarInt::Checksum(std::string_view bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most a uInt at a time; blocks are far smaller.
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    return static_cast<std::uint32_t>(crc);
}

}  // namespace galewright::replay
