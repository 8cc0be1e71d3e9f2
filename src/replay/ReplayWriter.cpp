/*
 * Gathers encoded records in _pending and sends them to the stream as blocks with a length and a
 * checksum. Ticks wait there until kTicksPerBlock are held, while another kind of record flushes
 * at once and takes the waiting ticks with it, in order. Ticks are stored as changes of step, so
 * each one depends on the one added before.
 */
#include "replay/ReplayWriter.h"

#include <ostream>

#include "replay/ReplayFormat.h"
#include "replay/VarInt.h"

namespace galewright::replay {

// A step of zero or less becomes 1, because Add divides by it.
ReplayWriter::ReplayWriter(std::ostream& out, const ReplayHeader& header)
    : _out(out),
      _stepMicros(header.clockStepMicros > 0 ? header.clockStepMicros : 1),
      _previousClock(header.start) {
    std::string start(kReplayMagic);
    VarInt::Put(start, kReplayFormatVersion);
    _out.write(start.data(), static_cast<std::streamsize>(start.size()));
    _written += start.size();
    WriteBlock(HeaderToJson(header).dump());
    _out.flush();
}

void ReplayWriter::Add(const ReplayRecord& record) {
    using Kind = ReplayRecord::Kind;
    switch (record.kind) {
        case Kind::Tick: {
            const std::int64_t step = (record.clock - _previousClock).count() / _stepMicros;
            // Steps of 16, 16 and 17 give the differences 16, 0 and 1, zigzagged to 32, 0 and 2;
            // an unchanged step is the single byte 0.
            VarInt::Put(_pending, VarInt::Zigzag(step - _previousStep) << 3U);
            _previousClock = record.clock;
            _previousStep = step;
            if (++_ticksHeld >= kTicksPerBlock) Flush();
            return;
        }
        case Kind::Input:
            VarInt::Put(_pending, (static_cast<std::uint64_t>(record.input) << 3U) | 1U);
            break;
        case Kind::SkillBought:
            VarInt::Put(_pending, (record.skill.size() << 3U) | 2U);
            _pending += record.skill;
            break;
        case Kind::Over:
            VarInt::Put(_pending, 4U);
            break;
        case Kind::End: {
            const std::string text = record.totals.dump();
            VarInt::Put(_pending, (text.size() << 3U) | 3U);
            _pending += text;
            break;
        }
    }
    // What the player did is on disk before the next tick.
    Flush();
}

void ReplayWriter::Flush() {
    if (!_pending.empty()) WriteBlock(_pending);
    _pending.clear();
    _ticksHeld = 0;
    _out.flush();
}

bool ReplayWriter::Good() const {
    return _out.good();
}

void ReplayWriter::WriteBlock(const std::string& payload) {
    std::string block;
    VarInt::Put(block, payload.size());
    block += payload;
    // The checksum covers the payload without its length.
    const std::uint32_t crc = VarInt::Checksum(payload);
    for (unsigned i = 0; i < 4; ++i) block.push_back(static_cast<char>((crc >> (8U * i)) & 0xFFU));
    _out.write(block.data(), static_cast<std::streamsize>(block.size()));
    _written += block.size();
}

}  // namespace galewright::replay
