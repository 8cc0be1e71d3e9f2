/*
 * Reads JSON text into area records, trying the compact reader first, then pieces on several
 * threads, then one plain pass. In a pass the parser calls the event methods in text order: a
 * container pushes a Frame when it opens and pops it when it closes, and Next tells from the top
 * frame and the last key what an arriving value is. Area and city records are appended when their
 * object opens, so later values go into the last one. Scalars get no frame; their events call
 * Next, note the value with EnterScalar, check and store it, and end with Scalar, which clears the
 * key.
 */
#include "map/MapDataReader.h"

#include <fmt/format.h>

#include <array>
#include <future>
#include <iterator>
#include <limits>
#include <unordered_set>
#include <utility>

#include "map/CompactMapDataReader.h"
#include "map/MapDataError.h"
#include "map/MapDataLimits.h"
#include "platform/Concurrency.h"

namespace galewright::map {

namespace {

constexpr double kHalfWidth = MapDataLimits::kHalfWidth;
constexpr double kHalfHeight = MapDataLimits::kHalfHeight;
constexpr double kMostGdp = MapDataLimits::kMostGdp;
constexpr double kHighest = MapDataLimits::kHighest;
constexpr std::int64_t kMostPeople = MapDataLimits::kMostPeople;
constexpr std::int64_t kMostHealth = MapDataLimits::kMostHealth;

// These lists serve twice: a key found here is a known field, and end_object demands every key of
// the list. Any other key is read past.
constexpr std::array<std::string_view, 8> kAreaKeys = {
    "Id", "Name", "Country", "PerCapitaGDP", "Position", "AreaType", "AreaRect", "Cities"};
constexpr std::array<std::string_view, 7> kCityKeys = {
    "Id", "Name", "Population", "Position", "Height", "TotalFloodHealth", "TotalStructureHealth"};
constexpr std::array<std::string_view, 2> kPositionKeys = {"X", "Y"};
constexpr std::array<std::string_view, 2> kRectKeys = {"Position", "Size"};

// The bit of a key is its index in the list, so "Height", at index 4 of the city keys, gives 16.
// Zero means the key is not in the list, which callers use as a membership test. A list can hold
// at most 32 keys.
template <std::size_t N>
std::uint32_t BitOf(const std::array<std::string_view, N>& keys, std::string_view key) {
    for (std::size_t i = 0; i < N; ++i) {
        if (keys[i] == key) return 1u << i;
    }
    return 0;
}

// Escapes a key for a JSON pointer.
std::string Escaped(std::string_view key) {
    std::string out;
    // Each character is replaced on its own in one pass, so the tilde of an added "~1" is not
    // escaped again: "a/b~c" becomes "a~1b~0c".
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::vector<AreaFileData> MapDataReader::ReadWhole(std::string_view text,
                                                   std::string_view fileName) {
    MapDataReader reader(fileName);
    // The result of the parse needs no check, because the event methods return true or throw,
    // parse_error included.
    nlohmann::json::sax_parse(text.begin(), text.end(), &reader);
    // A member of a local object is not moved implicitly on return, so without the move the whole
    // map would be copied.
    return std::move(reader._areas);
}

std::vector<AreaFileData> MapDataReader::Read(std::string_view text, std::string_view fileName) {
    if (auto areas = CompactMapDataReader::Read(text)) return std::move(*areas);
    if (auto areas = ReadPieces(text)) return std::move(*areas);
    // Only this pass is given the file name, and its MapDataError is the one a caller sees:
    // ReadPieces turns the errors of its pieces into an empty result.
    return ReadWhole(text, fileName);
}

std::optional<std::vector<AreaFileData>> MapDataReader::ReadPieces(std::string_view text) {
    const auto pieces = SplitArray(text);
    // A single piece would gain nothing over the plain pass.
    if (pieces.size() < 2) return std::nullopt;
    // A piece is a run of elements without the enclosing brackets, so they are put back to make it
    // an array the plain reader accepts. The name is left empty because the messages of a piece
    // are dropped; its pointers would count areas from the start of the piece, not of the file.
    const auto readPiece = [](std::string_view piece) {
        std::string array;
        array.reserve(piece.size() + 2);
        array += '[';
        array += piece;
        array += ']';
        return ReadWhole(array, "");
    };
    std::vector<std::future<std::vector<AreaFileData>>> pending;
    // The first piece is kept for the calling thread, which would otherwise only wait.
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        pending.push_back(std::async(platform::kOwnThread, readPiece, pieces[i]));
    }
    std::optional<std::vector<AreaFileData>> areas;
    try {
        areas = readPiece(pieces[0]);
    } catch (const MapDataError&) {
        areas.reset();
    }
    // The futures are in file order, so appending their results keeps the areas in file order. The
    // loop goes on after a failure so that every piece is collected; get rethrows what the piece
    // threw on its thread.
    for (auto& piece : pending) {
        try {
            auto more = piece.get();
            if (areas) std::move(more.begin(), more.end(), std::back_inserter(*areas));
        } catch (const MapDataError&) {
            areas.reset();
        }
    }
    if (!areas) return std::nullopt;
    // Names and ids are unique across the whole file, which no piece sees alone.
    if (!NamesAndIdsUnique(*areas)) return std::nullopt;
    return areas;
}

bool MapDataReader::NamesAndIdsUnique(const std::vector<AreaFileData>& areas) {
    // The set holds views into the names of the areas, which stay unchanged during the call.
    std::unordered_set<std::string_view> names;
    std::unordered_set<std::int32_t> ids;
    names.reserve(areas.size());
    ids.reserve(areas.size());
    for (const AreaFileData& area : areas) {
        if (!names.insert(area.Name).second || !ids.insert(area.Id).second) return false;
    }
    return true;
}

// Looks only at strings, brackets and commas to find where the elements lie. Depth is 0 between
// the elements of the outer array and rises inside each nested container. Kinds of brackets are
// not matched within an element, since each piece is parsed in full afterwards.
std::vector<std::string_view> MapDataReader::SplitArray(std::string_view text) {
    const auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r';
    };
    std::size_t pos = 0;
    const auto skipSpace = [&] {
        while (pos < text.size() && space(text[pos])) ++pos;
    };
    skipSpace();
    if (pos >= text.size() || text[pos] != '[') return {};
    ++pos;
    // Where each element of the array starts and ends.
    std::vector<std::pair<std::size_t, std::size_t>> elements;
    int depth = 0;
    std::size_t start = std::string_view::npos;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        // Strings are skipped whole, so a bracket or comma inside a name does not count as
        // structure.
        if (c == '"') {
            if (start == std::string_view::npos) start = pos;
            // Skip the string, its escaped characters included.
            for (++pos; pos < text.size() && text[pos] != '"'; ++pos) {
                // Steps over the character after a backslash, so an escaped quote does not end the
                // string.
                if (text[pos] == '\\') ++pos;
            }
            if (pos >= text.size()) return {};
        } else if (c == '{' || c == '[') {
            if (start == std::string_view::npos) start = pos;
            ++depth;
        } else if (c == '}' || c == ']') {
            if (depth == 0) {
                if (c != ']') return {};
                if (start != std::string_view::npos) elements.emplace_back(start, pos);
                // Leaving the loop skips its own increment, so the closing bracket is stepped over
                // here.
                ++pos;
                break;
            }
            --depth;
        } else if (c == ',' && depth == 0) {
            if (start == std::string_view::npos) return {};
            elements.emplace_back(start, pos);
            // The next character that is not a space marks the start of the next element.
            start = std::string_view::npos;
        } else if (!space(c) && start == std::string_view::npos) {
            start = pos;
        }
    }
    skipSpace();
    // Text other than white space after the closing bracket gives no pieces, and neither does an
    // empty array.
    if (pos != text.size() || elements.empty()) return {};
    // Pieces of whole elements, the commas between them kept.
    const std::size_t count = std::min<std::size_t>(kPieces, elements.size());
    std::vector<std::string_view> pieces;
    // Spreads the elements evenly: 10 elements in 4 pieces are cut at 0, 2, 5, 7 and 10, giving
    // sizes of 2, 3, 2 and 3. As count is at most the number of elements, no piece is empty.
    for (std::size_t i = 0; i < count; ++i) {
        const auto& first = elements[i * elements.size() / count];
        const auto& last = elements[(i + 1) * elements.size() / count - 1];
        pieces.push_back(text.substr(first.first, last.second - first.first));
    }
    return pieces;
}

// The root frame has no segment, so the walk starts at 1. Frames for the root, area 2, its Cities
// and city 5 give "/2/Cities/5".
std::string MapDataReader::Pointer() const {
    std::string pointer;
    for (std::size_t i = 1; i < _stack.size(); ++i) {
        pointer += '/';
        if (const auto* index = std::get_if<std::size_t>(&_stack[i].segment)) {
            pointer += std::to_string(*index);
        } else {
            pointer += Escaped(std::get<std::string>(_stack[i].segment));
        }
    }
    return pointer;
}

void MapDataReader::Fail(std::string_view what) const {
    const std::string pointer = Pointer();
    throw MapDataError(
        fmt::format("{}: {}: {}", _fileName, pointer.empty() ? "(root)" : pointer, what));
}

// Names a child of the innermost open container, for values that have no frame of their own:
// scalars and missing fields.
void MapDataReader::FailAt(std::string_view key, std::string_view what) const {
    const std::string pointer = Pointer() + "/" + Escaped(key);
    throw MapDataError(fmt::format("{}: {}: {}", _fileName, pointer, what));
}

// Must be called before Enter, which pushes a frame and clears the key this answer depends on. In
// the root and Cities arrays the key plays no part.
MapDataReader::Place MapDataReader::Next() const {
    if (_stack.empty()) return Place::Root;
    switch (_stack.back().place) {
        case Place::Root:
            return Place::Area;
        case Place::Area:
            if (_key == "Position") return Place::Position;
            if (_key == "AreaRect") return Place::AreaRect;
            if (_key == "Cities") return Place::Cities;
            return BitOf(kAreaKeys, _key) != 0 ? Place::AreaField : Place::Ignored;
        case Place::Position:
            return BitOf(kPositionKeys, _key) != 0 ? Place::PositionField : Place::Ignored;
        case Place::AreaRect:
            // Position and Size of a rectangle both count as a Position; CurrentPosition tells
            // them apart by the segment of the frame.
            return BitOf(kRectKeys, _key) != 0 ? Place::Position : Place::Ignored;
        case Place::Cities:
            return Place::City;
        case Place::City:
            if (_key == "Position") return Place::Position;
            return BitOf(kCityKeys, _key) != 0 ? Place::CityField : Place::Ignored;
        default:
            // Whatever is nested in an ignored value is ignored too, so an unknown key may hold
            // any valid JSON.
            return Place::Ignored;
    }
}

std::uint32_t MapDataReader::FieldBit(Place parent, std::string_view key) const {
    switch (parent) {
        case Place::Area:
            return BitOf(kAreaKeys, key);
        case Place::City:
            return BitOf(kCityKeys, key);
        case Place::Position:
            return BitOf(kPositionKeys, key);
        case Place::AreaRect:
            return BitOf(kRectKeys, key);
        default:
            return 0;
    }
}

// Names the new frame by its index when the parent is an array, otherwise by its key, and marks
// that key as present in the parent. An ignored frame does not say whether it is an array or an
// object; an empty key stands for an array there, which is why the key is cleared after each
// value.
void MapDataReader::Enter(Place place) {
    Frame frame{place, std::size_t{0}};
    if (!_stack.empty()) {
        Frame& parent = _stack.back();
        if (parent.place == Place::Root || parent.place == Place::Cities ||
            (parent.place == Place::Ignored && _key.empty())) {
            frame.segment = parent.count++;
        } else {
            frame.segment = _key;
            parent.seen |= FieldBit(parent.place, _key);
        }
    }
    _stack.push_back(std::move(frame));
    _key.clear();
}

// Needs an open container, so the scalar events refuse a scalar at the root before calling this.
// The index is kept aside because the count has already moved on when a message needs it.
void MapDataReader::EnterScalar() {
    Frame& parent = _stack.back();
    if (parent.place == Place::Root || parent.place == Place::Cities) {
        _scalarIndex = parent.count++;
        _scalarInArray = true;
    } else {
        parent.seen |= FieldBit(parent.place, _key);
        _scalarInArray = false;
    }
}

// Relies on what EnterScalar noted and on the key still being set, so it has to run before Scalar.
void MapDataReader::FailScalar(std::string_view what) const {
    if (_stack.empty()) Fail(what);
    const std::string segment = _scalarInArray ? std::to_string(_scalarIndex) : _key;
    FailAt(segment, what);
}

bool MapDataReader::Scalar() {
    _key.clear();
    return true;
}

// Called after Enter, so that the pointer in the message includes the container itself. Fail does
// not return, so the cases that call it without a break do not run on into the next.
void MapDataReader::ExpectKind(Place place, bool object) const {
    switch (place) {
        case Place::Root:
            if (object) Fail("expected an array of area records");
            break;
        case Place::Area:
            if (!object) Fail("expected an area record");
            break;
        case Place::City:
            if (!object) Fail("expected a city record");
            break;
        case Place::Position:
        case Place::AreaRect:
            if (!object) Fail("expected an object");
            break;
        case Place::Cities:
            if (object) Fail("expected an array of city records");
            break;
        case Place::AreaField:
        case Place::CityField:
            Fail("expected a number or a string, found a container");
        case Place::PositionField:
            Fail("expected a number");
        default:
            break;
    }
}

void MapDataReader::ExpectScalar(Place place) const {
    switch (place) {
        case Place::Root:
            FailScalar("expected an array of area records");
        case Place::Area:
            FailScalar("expected an area record");
        case Place::City:
            FailScalar("expected a city record");
        case Place::Position:
        case Place::AreaRect:
            FailScalar("expected an object");
        case Place::Cities:
            FailScalar("expected an array of city records");
        default:
            break;
    }
}

bool MapDataReader::start_object(std::size_t /*elements*/) {
    const Place place = Next();
    // The frame goes on the stack before the check, and the record is created only once the kind
    // is right.
    Enter(place);
    ExpectKind(place, true);
    if (place == Place::Area) {
        _areas.emplace_back();
        // City ids need to be unique only within one area, so each area starts with an empty set.
        _cityIds.clear();
    } else if (place == Place::City) {
        _areas.back().Cities.emplace_back();
    }
    return true;
}

bool MapDataReader::start_array(std::size_t /*elements*/) {
    const Place place = Next();
    Enter(place);
    ExpectKind(place, false);
    return true;
}

bool MapDataReader::key(string_t& value) {
    // Takes over the parser's string without copying it.
    _key.swap(value);
    return true;
}

bool MapDataReader::end_object() {
    const Frame& frame = _stack.back();
    // Runs while the object's frame is still on the stack, so a missing Height in the first city
    // of area 0 is reported at "/0/Cities/0/Height". The first missing key in list order is the
    // one named.
    const auto check = [&](const auto& keys) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if ((frame.seen & (1u << i)) == 0) FailAt(keys[i], "expected a value, found none");
        }
    };
    switch (frame.place) {
        case Place::Area:
            check(kAreaKeys);
            break;
        case Place::City:
            check(kCityKeys);
            break;
        case Place::Position:
            check(kPositionKeys);
            break;
        case Place::AreaRect:
            check(kRectKeys);
            break;
        default:
            break;
    }
    _stack.pop_back();
    _key.clear();
    return true;
}

bool MapDataReader::end_array() {
    _stack.pop_back();
    _key.clear();
    return true;
}

// Valid only while a Position frame is on top; the root and an area are then always below it.
Position2& MapDataReader::CurrentPosition() {
    // The Position object is on top; what it belongs to is below it.
    const Frame& position = _stack[_stack.size() - 1];
    const Frame& owner = _stack[_stack.size() - 2];
    AreaFileData& area = _areas.back();
    if (owner.place == Place::City) return area.Cities.back().Position;
    if (owner.place == Place::AreaRect) {
        return std::get<std::string>(position.segment) == "Size" ? area.AreaRect.Size
                                                                 : area.AreaRect.Position;
    }
    return area.Position;
}

bool MapDataReader::null() {
    const Place place = Next();
    if (_stack.empty()) Fail("expected an array of area records");
    EnterScalar();
    // Null is accepted only under an ignored key; a known field counts as missing.
    if (place != Place::Ignored) FailScalar("expected a value, found none");
    return Scalar();
}

bool MapDataReader::boolean(bool /*value*/) {
    const Place place = Next();
    if (_stack.empty()) Fail("expected an array of area records");
    EnterScalar();
    ExpectScalar(place);
    if (place != Place::Ignored) FailScalar("expected a number or a string, found a boolean");
    return Scalar();
}

bool MapDataReader::binary(binary_t& /*value*/) {
    return boolean(false);
}

bool MapDataReader::number_integer(number_integer_t value) {
    // The double may round a large integer, so integer fields are tested on the whole value, which
    // is exact.
    Number(static_cast<double>(value), true, value, true, std::to_string(value));
    return Scalar();
}

bool MapDataReader::number_unsigned(number_unsigned_t value) {
    // A value above the signed 64-bit maximum, such as 9223372036854775808, is passed on as not
    // fitting, with 0 in its place; integer fields then refuse it and quote the original digits.
    const bool fits = value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    Number(static_cast<double>(value), true, fits ? static_cast<std::int64_t>(value) : 0, fits,
           std::to_string(value));
    return Scalar();
}

bool MapDataReader::number_float(number_float_t value, const string_t& text) {
    Number(value, false, 0, false, text);
    return Scalar();
}

void MapDataReader::Number(double value, bool integer, std::int64_t whole, bool fits,
                           std::string_view text) {
    const Place place = Next();
    const std::string& key = _key;
    if (_stack.empty()) Fail("expected an array of area records");
    EnterScalar();
    ExpectScalar(place);
    // A number written as 5.0 arrives as a float and is refused for an integer field. Both bounds
    // are allowed values.
    const auto integerIn = [&](std::int64_t min, std::int64_t max) {
        if (!integer) FailScalar(fmt::format("expected an integer, found {}", text));
        if (!fits || whole < min || whole > max) {
            FailScalar(fmt::format("expected an integer from {} to {}, found {}", min, max, text));
        }
        return whole;
    };
    const auto int32 = [&]() {
        return static_cast<std::int32_t>(integerIn(std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max()));
    };
    // Checked before the conversion to float, which would turn a huge number
    // into an infinity.
    const auto numberIn = [&](double min, double max) {
        // Written as a negated test so that a NaN, which compares false with everything, would be
        // refused as well.
        if (!(value >= min && value <= max)) {
            FailScalar(fmt::format("expected a number from {} to {}, found {}", min, max, text));
        }
        return static_cast<float>(value);
    };
    if (place == Place::AreaField) {
        AreaFileData& area = _areas.back();
        if (key == "Id") {
            area.Id = int32();
            // Covers the areas of this pass only; when the file is read in pieces,
            // NamesAndIdsUnique finds an id shared between two of them.
            if (!_areaIds.insert(area.Id).second) {
                FailScalar(fmt::format("area id {} is used twice", area.Id));
            }
        } else if (key == "PerCapitaGDP") {
            area.PerCapitaGDP = numberIn(0.0, kMostGdp);
        } else if (key == "AreaType") {
            const std::int32_t type = int32();
            // Tested before the cast, so the enum holds only these two values.
            if (type != 0 && type != 1) FailScalar("expected 0 (Province) or 1 (Country)");
            area.AreaType = static_cast<PlayerAreaType>(type);
        } else {
            // Name and Country are the fields left here; Position, AreaRect and Cities were
            // refused by ExpectScalar.
            FailScalar("expected a string");
        }
    } else if (place == Place::CityField) {
        CityFileData& city = _areas.back().Cities.back();
        if (key == "Id") {
            city.Id = int32();
            if (!_cityIds.insert(city.Id).second) {
                FailScalar(fmt::format("city id {} is used twice in the area", city.Id));
            }
        } else if (key == "Population") {
            city.Population = integerIn(0, kMostPeople);
        } else if (key == "Height") {
            city.Height = numberIn(0.0, kHighest);
        } else if (key == "TotalFloodHealth") {
            city.TotalFloodHealth = integerIn(0, kMostHealth);
        } else if (key == "TotalStructureHealth") {
            city.TotalStructureHealth = integerIn(0, kMostHealth);
        } else {
            FailScalar("expected a string");
        }
    } else if (place == Place::PositionField) {
        // A rectangle's size spans at most the whole map; every position lies on it.
        const bool size = std::get<std::string>(_stack.back().segment) == "Size" &&
                          _stack[_stack.size() - 2].place == Place::AreaRect;
        const bool x = key == "X";
        // X of a position runs from -200 to 200 and Y from -100 to 100, while a size allows 0 to
        // 400 and 0 to 200.
        const double half = x ? kHalfWidth : kHalfHeight;
        const float number = size ? numberIn(0.0, 2.0 * half) : numberIn(-half, half);
        Position2& position = CurrentPosition();
        (x ? position.X : position.Y) = number;
    }
}

bool MapDataReader::string(string_t& value) {
    const Place place = Next();
    const std::string& key = _key;
    if (_stack.empty()) Fail("expected an array of area records");
    EnterScalar();
    ExpectScalar(place);
    if (place == Place::AreaField) {
        AreaFileData& area = _areas.back();
        if (key == "Name") {
            // The set takes a copy, so the value is still whole for the message and for the move
            // into the record below.
            if (!_names.insert(value).second) {
                FailScalar(fmt::format("area name \"{}\" is used twice", value));
            }
            area.Name = std::move(value);
        } else if (key == "Country") {
            area.Country = std::move(value);
        } else {
            // Besides PerCapitaGDP only Id and AreaType get here, and both are integers.
            FailScalar(key == "PerCapitaGDP" ? "expected a number" : "expected an integer");
        }
    } else if (place == Place::CityField) {
        if (key != "Name") {
            FailScalar(key == "Height" ? "expected a number" : "expected an integer");
        }
        _areas.back().Cities.back().Name = std::move(value);
    } else if (place == Place::PositionField) {
        FailScalar("expected a number");
    }
    return Scalar();
}

bool MapDataReader::parse_error(std::size_t /*position*/, const std::string& /*token*/,
                                const nlohmann::detail::exception& error) {
    // Throws instead of returning false, so text that is not JSON ends in the same error type as a
    // bad value. It gives the parser's own message in place of a pointer.
    throw MapDataError(fmt::format("{}: not JSON: {}", _fileName, error.what()));
}

}  // namespace galewright::map
