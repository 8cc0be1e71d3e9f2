/*
 * Decodes a replay from bytes: the magic, a format version, a header block, then blocks of records
 * up to the end. Each block is a length, its payload and a four-byte checksum, and it is verified
 * before its content is decoded. Records go into the Replay in file order, and one tick state is
 * carried through the blocks because each tick is stored relative to the one before. Damage
 * refuses the whole recording, while a cut after the header keeps what came before it. The Replay
 * methods at the end answer questions by scanning the records.
 */
#include "replay/ReplayReader.h"

#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include "replay/ReplayFormat.h"
#include "replay/VarInt.h"

namespace galewright::replay {

namespace {

// No block the game writes comes near this; a larger length is damage.
constexpr std::uint64_t kLargestBlock = 1U << 20U;

std::string At(std::size_t byte) {
    return " at byte " + std::to_string(byte);
}

// Cut and Damaged are kept apart because Read still returns the earlier records after a cut among
// the record blocks, but nothing after damage.
enum class BlockRead { Whole, Cut, Damaged };

// The block at pos: whole (pos moves past it), cut short by the file's end,
// or damaged (its length is impossible or its checksum does not match).
BlockRead NextBlock(std::string_view bytes, std::size_t& pos, std::string_view& payload) {
    // Works on a copy, so pos stays at the block's start unless the block is whole.
    std::size_t at = pos;
    const auto length = VarInt::Get(bytes, at);
    if (!length) {
        // Ten continuation bytes are damage; fewer before the end are a cut.
        return bytes.size() - pos >= 10 ? BlockRead::Damaged : BlockRead::Cut;
    }
    // Tested before the size check below, so that a corrupt, huge length is reported as damage and
    // not as a cut, and adding 4 to it cannot overflow.
    if (*length > kLargestBlock) return BlockRead::Damaged;
    if (bytes.size() - at < *length + 4) return BlockRead::Cut;
    // A view into the caller's bytes, not a copy; it lasts only as long as they do.
    payload = bytes.substr(at, *length);
    std::uint32_t crc = 0;
    // The checksum is stored lowest byte first: the bytes 78 56 34 12 (hex) give 0x12345678.
    for (unsigned i = 0; i < 4; ++i) {
        crc |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + *length + i]))
               << (8U * i);
    }
    if (crc != VarInt::Checksum(payload)) return BlockRead::Damaged;
    pos = at + *length + 4;
    return BlockRead::Whole;
}

// The state the tick records are relative to.
struct TickState {
    std::int64_t stepMicros = 1;
    std::int64_t clockMicros = 0;
    // Clock steps between the last two ticks. A tick record holds the change to this number, so a
    // steady pace is stored as zeros.
    std::int64_t step = 0;
};

// Appends the payload's records to the replay and updates the tick state, which the next block
// goes on from. On failure the records decoded so far stay in the replay, so the caller must drop
// it.
platform::Result<void> DecodeRecords(std::string_view payload, std::size_t blockAt,
                                     TickState& ticks, Replay& replay) {
    std::size_t pos = 0;
    while (pos < payload.size()) {
        const std::string where = At(blockAt);
        // Checked for each record, so an end must be the last record both in its own block and in
        // the file.
        if (replay.complete) {
            return platform::Fail("damaged: records follow the game's end" + where);
        }
        const auto head = VarInt::Get(payload, pos);
        if (!head) return platform::Fail("damaged: a record is cut inside its block" + where);
        // The low three bits are the kind and the rest is the value: a head of 49 is kind 1 with
        // value 6, the input Retry.
        const std::uint64_t value = *head >> 3U;
        switch (*head & 7U) {
            case 0: {
                std::int64_t step = 0;
                std::int64_t advance = 0;
                std::int64_t clock = 0;
                // The value is below 2^61, so the difference fits.
                if (__builtin_add_overflow(ticks.step, VarInt::Unzigzag(value), &step) ||
                    __builtin_mul_overflow(step, ticks.stepMicros, &advance) ||
                    __builtin_add_overflow(ticks.clockMicros, advance, &clock)) {
                    return platform::Fail("damaged: a tick's clock reading is out of range" +
                                          where);
                }
                ticks.step = step;
                ticks.clockMicros = clock;
                replay.records.push_back(
                    ReplayRecord::Tick(platform::UtcTime(std::chrono::microseconds(clock))));
                break;
            }
            case 1:
                // The bound must hold before the cast below, so that only declared inputs reach
                // the player.
                if (value >= kReplayInputCount) {
                    return platform::Fail("damaged: an unknown input " + std::to_string(value) +
                                          where);
                }
                replay.records.push_back(ReplayRecord::Input(static_cast<ReplayInput>(value)));
                break;
            case 2:
            case 3: {
                // For a skill or an end the value is the length of the text that follows. It is
                // compared with what is left, since substr would quietly shorten the text and pos
                // would then pass the payload's end.
                if (value > payload.size() - pos) {
                    return platform::Fail("damaged: a record runs past its block" + where);
                }
                const std::string_view text = payload.substr(pos, value);
                pos += value;
                if ((*head & 7U) == 2) {
                    if (text.empty())
                        return platform::Fail("damaged: a skill without a name" + where);
                    replay.records.push_back(ReplayRecord::Skill(std::string(text)));
                    break;
                }
                // With exceptions off, bad JSON gives a discarded value, which the object test
                // below refuses as well.
                auto totals = nlohmann::ordered_json::parse(text, nullptr, false);
                if (!totals.is_object()) {
                    return platform::Fail("damaged: the game's end holds no totals" + where);
                }
                replay.records.push_back(ReplayRecord::End(std::move(totals)));
                replay.complete = true;
                break;
            }
            case 4:
                if (value != 0) return platform::Fail("damaged: a game's end with a value" + where);
                replay.records.push_back(ReplayRecord::Over());
                break;
            default:
                return platform::Fail("damaged: an unknown record kind " +
                                      std::to_string(*head & 7U) + where);
        }
    }
    return {};
}

}  // namespace

platform::Result<Replay> ReplayReader::Read(std::string_view bytes) {
    const std::size_t magic = kReplayMagic.size();
    // Compares only as many bytes as there are, so a file that stops inside the magic, such as
    // "GWRE", counts as cut short and not as a foreign file.
    if (bytes.substr(0, magic) != kReplayMagic.substr(0, std::min(magic, bytes.size()))) {
        return platform::Fail("not a replay file");
    }
    std::size_t pos = magic;
    // The size test comes first because pos already lies past the end when the file is shorter
    // than the magic.
    const auto version = bytes.size() < magic ? std::nullopt : VarInt::Get(bytes, pos);
    if (!version) return platform::Fail("cut short before its header");
    // Decided before the header is touched, as a newer format may lay out the rest differently.
    if (*version > kReplayFormatVersion) {
        return platform::Fail("made by a newer version of the game (replay format " +
                              std::to_string(*version) + "; this one reads up to " +
                              std::to_string(kReplayFormatVersion) + ")");
    }
    if (*version == 0) return platform::Fail("damaged: replay format 0 does not exist");

    std::string_view payload;
    const std::size_t headerAt = pos;
    switch (NextBlock(bytes, pos, payload)) {
        case BlockRead::Cut:
            return platform::Fail("cut short inside its header");
        case BlockRead::Damaged:
            return platform::Fail("damaged: its header does not match its checksum");
        case BlockRead::Whole:
            break;
    }
    auto header = HeaderFromJson(nlohmann::json::parse(payload, nullptr, false));
    if (!header) return platform::Fail(header.Error() + At(headerAt));

    Replay replay;
    replay.header = std::move(header).Value();
    // Readings count from the header's start with no steps taken yet, so the first tick's
    // difference is its whole distance from the start.
    TickState ticks{replay.header.clockStepMicros, replay.header.start.time_since_epoch().count(),
                    0};
    while (pos < bytes.size()) {
        const std::size_t blockAt = pos;
        switch (NextBlock(bytes, pos, payload)) {
            case BlockRead::Cut:
                // A cut is no error here: the records of the whole blocks are returned, and
                // complete stays false unless the end was among them.
                replay.cutAtByte = blockAt;
                return replay;
            case BlockRead::Damaged:
                return platform::Fail("damaged: the block" + At(blockAt) +
                                      " does not match its checksum");
            case BlockRead::Whole:
                break;
        }
        if (auto decoded = DecodeRecords(payload, blockAt, ticks, replay); !decoded) {
            return platform::Fail(decoded.Error());
        }
    }
    return replay;
}

platform::Result<Replay> ReplayReader::ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return platform::Fail("cannot open " + file.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return platform::Fail("cannot read " + file.string());
    // The temporary string lives until Read returns, and the Replay keeps its own copies of the
    // text.
    auto replay = Read(bytes.str());
    if (!replay) return platform::Fail(file.string() + ": " + replay.Error());
    return replay;
}

platform::Result<void> ReplayReader::CheckDataVersion(const ReplayHeader& header,
                                                      std::string_view current) {
    if (header.dataVersion == current) return {};
    return platform::Fail("recorded with other game data (data version " + header.dataVersion +
                          "; this game's is " + std::string(current) + ")");
}

platform::Result<core::GameScenario> ReplayReader::PlayableScenario(const ReplayHeader& header,
                                                                    std::string_view current) {
    // The data version is checked first, so a recording from other data is reported as that even
    // when its scenario is unknown too.
    if (auto same = CheckDataVersion(header, current); !same) return platform::Fail(same.Error());
    const auto scenario = core::ParseGameScenario(header.scenario);
    if (!scenario) return platform::Fail("damaged: no scenario '" + header.scenario + "'");
    return *scenario;
}

std::int64_t Replay::Ticks() const {
    std::int64_t n = 0;
    for (const auto& r : records) n += r.kind == ReplayRecord::Kind::Tick ? 1 : 0;
    return n;
}

// The last Over or Retry decides: Over, Retry, Tick is not over, while Over, Retry, Over is. An
// End record changes nothing.
bool Replay::GameOver() const {
    bool over = false;
    for (const auto& r : records) {
        if (r.kind == ReplayRecord::Kind::Over) over = true;
        if (r.kind == ReplayRecord::Kind::Input && r.input == ReplayInput::Retry) over = false;
    }
    return over;
}

// Looking at the last record is enough, because the reader refuses anything after an end. The
// pointer refers into records, so it is valid only while they are unchanged.
const nlohmann::ordered_json* Replay::EndTotals() const {
    if (records.empty() || records.back().kind != ReplayRecord::Kind::End) return nullptr;
    return &records.back().totals;
}

}  // namespace galewright::replay
