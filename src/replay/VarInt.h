#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace galewright::replay {

// The byte-level pieces of the replay layout: unsigned LEB128 numbers, signed
// numbers zigzagged into them, and the checksum of a block.
class VarInt {
  public:
    // Appends the number in 7-bit groups, low first.
    static void Put(std::string& out, std::uint64_t value);
    // Appends a signed number zigzagged, so that small magnitudes stay short.
    static void PutSigned(std::string& out, std::int64_t value);
    // A signed number as the unsigned one PutSigned writes.
    static std::uint64_t Zigzag(std::int64_t value);
    // Reads a number at pos and moves pos past it; nothing when the bytes end
    // first or the number needs more than 64 bits.
    static std::optional<std::uint64_t> Get(std::string_view in, std::size_t& pos);
    // The signed number a zigzagged one stands for.
    static std::int64_t Unzigzag(std::uint64_t value);
    // CRC-32 of the bytes, as zlib computes it.
    static std::uint32_t Checksum(std::string_view bytes);
};

}  // namespace galewright::replay
