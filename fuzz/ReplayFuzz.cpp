// The replay reader: any bytes are refused with a reason or read as a
// recording, and a recording that was read writes back to bytes that read as
// the same recording. The first byte tells two kinds of input apart:
//   even: the rest is a file as it lies on disk;
//   odd:  the rest with every block's checksum put right first, which takes
//         the fuzzer past the checksums to the records.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "replay/ReplayReader.h"
#include "replay/ReplayWriter.h"
#include "replay/VarInt.h"

namespace {

// Rewrites the checksum of every block that the bytes hold whole.
std::string WithChecksums(std::string bytes) {
    using galewright::replay::VarInt;
    std::size_t pos = 8;
    if (bytes.size() < pos || !VarInt::Get(bytes, pos)) return bytes;
    while (pos < bytes.size()) {
        const auto length = VarInt::Get(bytes, pos);
        if (!length || bytes.size() - pos < *length || bytes.size() - pos - *length < 4) break;
        const std::uint32_t crc = VarInt::Checksum(std::string_view(bytes).substr(pos, *length));
        pos += *length;
        for (unsigned i = 0; i < 4; ++i)
            bytes[pos + i] = static_cast<char>((crc >> (8U * i)) & 0xFFU);
        pos += 4;
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using galewright::fuzz::Check;
    using galewright::replay::ReplayReader;
    if (size == 0) return 0;
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if ((data[0] & 1U) != 0) bytes = WithChecksums(std::move(bytes));
    const auto read = ReplayReader::Read(bytes);
    if (!read) {
        Check(!read.Error().empty(), "a refusal must say why");
        return 0;
    }
    const auto& replay = read.Value();
    Check(replay.complete == (replay.EndTotals() != nullptr), "complete means an end record");

    std::ostringstream out;
    galewright::replay::ReplayWriter writer(out, replay.header);
    for (const auto& record : replay.records) writer.Add(record);
    writer.Flush();
    const auto again = ReplayReader::Read(out.str());
    Check(static_cast<bool>(again), "a recording that was read must write back readable");
    Check(again.Value().records == replay.records, "records changed on their way back");
    Check(again.Value().header.start == replay.header.start, "the start changed");
    Check(again.Value().complete == replay.complete, "the end changed");
    return 0;
}
