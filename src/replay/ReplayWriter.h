#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "replay/ReplayRecord.h"

namespace galewright::replay {

// Writes a recording as the game goes. The layout:
//
//   "GWREPLAY", the format version (LEB128), then blocks. A block is its
//   length (LEB128), its bytes and their CRC-32 (4 bytes, low first). The
//   first block is the header as a JSON object; every later one holds whole
//   records. A record starts with (value << 3 | kind):
//     0 tick    value = zigzag(step - previous step), where step is the
//               clock's advance since the previous tick in clockStepMicros
//               (the first tick counts from the header's start, from step 0)
//     1 input   value = the ReplayInput
//     2 skill   value = the name's length, then the name
//     3 end     value = the totals' length, then the totals as JSON text
//     4 over    value = 0 (from format 2)
//
// A steady game costs about a byte a tick. Blocks go to the stream every
// kTicksPerBlock ticks and at every input, so a game that crashes loses at
// most its last second, and a file cut anywhere reads up to its last block.
class ReplayWriter {
  public:
    static constexpr std::int64_t kTicksPerBlock = 30;

    // Writes the file's start and the header to the stream at once.
    ReplayWriter(std::ostream& out, const ReplayHeader& header);
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    // Adds one record. A tick's clock must lie a whole number of clock steps
    // after the previous one (the game's tick clock rounds its readings so).
    void Add(const ReplayRecord& record);
    // Writes the records held back as one block and flushes the stream.
    void Flush();
    // Bytes handed to the stream so far.
    [[nodiscard]] std::size_t BytesWritten() const { return _written; }
    // False once the stream has failed (a full disk): the rest is lost.
    [[nodiscard]] bool Good() const;

  private:
    void WriteBlock(const std::string& payload);

    std::ostream& _out;
    std::int64_t _stepMicros;
    platform::UtcTime _previousClock;
    std::int64_t _previousStep = 0;
    std::int64_t _ticksHeld = 0;
    std::string _pending;
    std::size_t _written = 0;
};

}  // namespace galewright::replay
