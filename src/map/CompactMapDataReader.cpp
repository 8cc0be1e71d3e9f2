#include "map/CompactMapDataReader.h"

#include <algorithm>
#include <cstdint>
#include <future>
#include <iterator>
#include <limits>
#include <optional>
#include <string>

#include "map/MapDataLimits.h"
#include "map/MapDataReader.h"
#include "platform/Concurrency.h"
#include "platform/Numbers.h"

namespace galewright::map {

namespace {

using Limits = MapDataLimits;

// A JSON integer of more digits than this is left to the general reader: it
// is out of every range of the file anyway, and 18 digits never overflow.
constexpr std::size_t kMostDigits = 18;

// Walks the text of one piece. Every step says whether the text is as the
// layout expects there; the first that is not ends the read.
class Cursor {
  public:
    Cursor(std::string_view text, std::size_t pos) : _text(text), _pos(pos) {}

    [[nodiscard]] std::size_t Position() const { return _pos; }

    bool Literal(std::string_view expected) {
        if (_text.compare(_pos, expected.size(), expected) != 0) return false;
        _pos += expected.size();
        return true;
    }

    bool Char(char expected) {
        if (_pos >= _text.size() || _text[_pos] != expected) return false;
        ++_pos;
        return true;
    }

    [[nodiscard]] bool At(char c) const { return _pos < _text.size() && _text[_pos] == c; }

    // A string without escapes, of well-formed UTF-8 and no control
    // characters: what the general reader takes, less the escapes, which the
    // game's files never need.
    bool String(std::string& out) {
        if (!Char('"')) return false;
        const std::size_t start = _pos;
        const std::size_t size = _text.size();
        while (true) {
            if (_pos >= size) return false;
            const auto c = static_cast<unsigned char>(_text[_pos]);
            if (c == '"') break;
            if (c == '\\' || c < 0x20) return false;
            if (c < 0x80) {
                ++_pos;
            } else if (!Utf8Sequence()) {
                return false;
            }
        }
        out.assign(_text.data() + start, _pos - start);
        ++_pos;
        return true;
    }

    // A JSON integer (no fraction, no exponent) from min to max.
    bool Integer(std::int64_t min, std::int64_t max, std::int64_t& out) {
        const std::size_t start = _pos;
        bool integer = false;
        if (!NumberToken(integer) || !integer || !WholeValue(start, out)) return false;
        return out >= min && out <= max;
    }

    // Any JSON number from min to max, as the general reader takes it: the
    // nearest double to the text, checked, then made a float.
    bool Number(double min, double max, float& out) {
        const std::size_t start = _pos;
        bool integer = false;
        if (!NumberToken(integer)) return false;
        double value = 0.0;
        if (integer) {
            std::int64_t whole = 0;
            if (!WholeValue(start, whole)) return false;
            value = static_cast<double>(whole);
        } else {
            const std::optional<double> read =
                platform::ReadDouble(_text.substr(start, _pos - start));
            if (!read) return false;
            value = *read;
        }
        if (!(value >= min && value <= max)) return false;
        out = static_cast<float>(value);
        return true;
    }

  private:
    [[nodiscard]] bool Digit() const { return _pos < _text.size() && Digit(_text[_pos]); }
    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    // Moves over one number by the JSON grammar; integer says whether it has
    // neither a fraction nor an exponent.
    bool NumberToken(bool& integer) {
        (void)Char('-');
        if (Char('0')) {
            // No leading zeros.
        } else if (Digit()) {
            while (Digit()) ++_pos;
        } else {
            return false;
        }
        integer = true;
        if (Char('.')) {
            if (!Digit()) return false;
            while (Digit()) ++_pos;
            integer = false;
        }
        if (At('e') || At('E')) {
            ++_pos;
            if (!Char('+')) (void)Char('-');
            if (!Digit()) return false;
            while (Digit()) ++_pos;
            integer = false;
        }
        return true;
    }

    // The value of the integer token from start to here.
    bool WholeValue(std::size_t start, std::int64_t& out) const {
        const bool negative = _text[start] == '-';
        const std::size_t first = negative ? start + 1 : start;
        if (_pos - first > kMostDigits) return false;
        std::int64_t value = 0;
        for (std::size_t i = first; i < _pos; ++i) value = value * 10 + (_text[i] - '0');
        out = negative ? -value : value;
        return true;
    }

    // One multi-byte UTF-8 character starting here: the shortest form, no
    // surrogates, nothing above U+10FFFF.
    bool Utf8Sequence() {
        const auto byte = [this](std::size_t k) {
            return _pos + k < _text.size() ? static_cast<unsigned char>(_text[_pos + k]) : 0u;
        };
        const auto in = [](unsigned c, unsigned low, unsigned high) {
            return c >= low && c <= high;
        };
        const unsigned c0 = byte(0);
        std::size_t length = 0;
        unsigned low = 0x80;
        unsigned high = 0xBF;
        if (in(c0, 0xC2, 0xDF)) {
            length = 2;
        } else if (in(c0, 0xE0, 0xEF)) {
            length = 3;
            if (c0 == 0xE0) low = 0xA0;
            if (c0 == 0xED) high = 0x9F;
        } else if (in(c0, 0xF0, 0xF4)) {
            length = 4;
            if (c0 == 0xF0) low = 0x90;
            if (c0 == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (!in(byte(1), low, high)) return false;
        for (std::size_t k = 2; k < length; ++k) {
            if (!in(byte(k), 0x80, 0xBF)) return false;
        }
        _pos += length;
        return true;
    }

    std::string_view _text;
    std::size_t _pos;
};

bool ReadPosition(Cursor& in, double halfWidth, double halfHeight, bool size, Position2& out) {
    const double lowX = size ? 0.0 : -halfWidth;
    const double lowY = size ? 0.0 : -halfHeight;
    const double highX = size ? 2.0 * halfWidth : halfWidth;
    const double highY = size ? 2.0 * halfHeight : halfHeight;
    return in.Literal(R"({"X":)") && in.Number(lowX, highX, out.X) && in.Literal(R"(,"Y":)") &&
           in.Number(lowY, highY, out.Y) && in.Char('}');
}

bool ReadPoint(Cursor& in, Position2& out) {
    return ReadPosition(in, Limits::kHalfWidth, Limits::kHalfHeight, false, out);
}

bool ReadInt32(Cursor& in, std::int32_t& out) {
    std::int64_t value = 0;
    if (!in.Integer(std::numeric_limits<std::int32_t>::min(),
                    std::numeric_limits<std::int32_t>::max(), value)) {
        return false;
    }
    out = static_cast<std::int32_t>(value);
    return true;
}

bool ReadCity(Cursor& in, CityFileData& city) {
    return in.Literal(R"({"Id":)") && ReadInt32(in, city.Id) && in.Literal(R"(,"Name":)") &&
           in.String(city.Name) && in.Literal(R"(,"Population":)") &&
           in.Integer(0, Limits::kMostPeople, city.Population) && in.Literal(R"(,"Position":)") &&
           ReadPoint(in, city.Position) && in.Literal(R"(,"Height":)") &&
           in.Number(0.0, Limits::kHighest, city.Height) && in.Literal(R"(,"TotalFloodHealth":)") &&
           in.Integer(0, Limits::kMostHealth, city.TotalFloodHealth) &&
           in.Literal(R"(,"TotalStructureHealth":)") &&
           in.Integer(0, Limits::kMostHealth, city.TotalStructureHealth) && in.Char('}');
}

// One area record. ids is room for the city ids, kept from area to area.
bool ReadArea(Cursor& in, AreaFileData& area, std::vector<std::int32_t>& ids) {
    std::int64_t type = 0;
    if (!(in.Literal(R"({"Id":)") && ReadInt32(in, area.Id) && in.Literal(R"(,"Name":)") &&
          in.String(area.Name) && in.Literal(R"(,"Country":)") && in.String(area.Country) &&
          in.Literal(R"(,"PerCapitaGDP":)") &&
          in.Number(0.0, Limits::kMostGdp, area.PerCapitaGDP) && in.Literal(R"(,"Position":)") &&
          ReadPoint(in, area.Position) && in.Literal(R"(,"AreaType":)") && in.Integer(0, 1, type) &&
          in.Literal(R"(,"AreaRect":{"Position":)") && ReadPoint(in, area.AreaRect.Position) &&
          in.Literal(R"(,"Size":)") &&
          ReadPosition(in, Limits::kHalfWidth, Limits::kHalfHeight, true, area.AreaRect.Size) &&
          in.Literal(R"(},"Cities":[)"))) {
        return false;
    }
    area.AreaType = static_cast<PlayerAreaType>(type);
    if (!in.Char(']')) {
        do {
            if (!ReadCity(in, area.Cities.emplace_back())) return false;
        } while (in.Char(','));
        if (!in.Char(']')) return false;
    }
    // City ids are unique within their area.
    ids.clear();
    for (const CityFileData& city : area.Cities) ids.push_back(city.Id);
    std::sort(ids.begin(), ids.end());
    if (std::adjacent_find(ids.begin(), ids.end()) != ids.end()) return false;
    return in.Char('}');
}

// The areas from begin up to end, where the text must then hold a comma
// (or, for the last piece, the closing bracket). Nothing when the areas do
// not end exactly there: then end was not where an area starts.
std::optional<std::vector<AreaFileData>> ReadPiece(std::string_view text, std::size_t begin,
                                                   std::size_t end) {
    Cursor in(text, begin);
    std::vector<AreaFileData> areas;
    std::vector<std::int32_t> ids;
    while (true) {
        if (!ReadArea(in, areas.emplace_back(), ids)) return std::nullopt;
        if (in.Position() == end) return areas;
        if (in.Position() > end || !in.Char(',')) return std::nullopt;
    }
}

// Pieces are cut at byte shares of the text where an area seems to start:
// just after "]}," (a city list and its area closing) before {"Id":. A name
// could hold those characters too, but a piece is read from where the one
// before it ended, which is a true start, and must end exactly where the next
// begins, so a false cut only sends the text on to the general reader.
constexpr std::size_t kMostPieces = 4;
constexpr std::size_t kLeastPieceBytes = std::size_t{64} * 1024;
constexpr std::string_view kAreaBoundary = R"(]},{"Id":)";
constexpr std::size_t kBoundaryComma = 2;  // where the comma is in kAreaBoundary

}  // namespace

std::optional<std::vector<AreaFileData>> CompactMapDataReader::Read(std::string_view text) {
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') return std::nullopt;
    if (text.size() == 2) return std::vector<AreaFileData>{};
    // Piece k runs from starts[k] to the comma before starts[k + 1]; the last
    // one to the closing bracket.
    const std::size_t pieceCount =
        std::clamp<std::size_t>(text.size() / kLeastPieceBytes, 1, kMostPieces);
    std::vector<std::size_t> starts{1};
    for (std::size_t k = 1; k < pieceCount; ++k) {
        const std::size_t target = std::max(text.size() * k / pieceCount, starts.back());
        const std::size_t found = text.find(kAreaBoundary, target);
        if (found == std::string_view::npos) break;
        starts.push_back(found + kBoundaryComma + 1);
    }
    starts.push_back(text.size());
    std::vector<std::future<std::optional<std::vector<AreaFileData>>>> pending;
    for (std::size_t k = 1; k + 1 < starts.size(); ++k) {
        pending.push_back(
            std::async(platform::kOwnThread, ReadPiece, text, starts[k], starts[k + 1] - 1));
    }
    auto areas = ReadPiece(text, starts[0], starts[1] - 1);
    for (auto& piece : pending) {
        auto more = piece.get();
        if (!areas || !more) {
            areas.reset();
            continue;
        }
        std::move(more->begin(), more->end(), std::back_inserter(*areas));
    }
    if (!areas) return std::nullopt;
    // Names and ids are unique across the whole file, which no piece sees alone.
    if (!MapDataReader::NamesAndIdsUnique(*areas)) return std::nullopt;
    return areas;
}

}  // namespace galewright::map
