#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "map/AreaFileData.h"

namespace galewright::map {

// Reads a map data file in one pass over its events, filling the records as
// the values arrive instead of building a document first: the map is loaded
// on every game start and every retry. Reports the first problem with the
// JSON pointer of the value as a MapDataError.
class MapDataReader final : public nlohmann::json_sax<nlohmann::json> {
  public:
    // Parses the whole text; fileName names it in errors. A file laid out as
    // the game writes it is read by CompactMapDataReader; another well-formed
    // file's areas are read in pieces on threads of their own; a file that
    // does not cut cleanly into whole areas, or whose pieces do not read, is
    // read again from the start, which reports its first problem.
    static std::vector<AreaFileData> Read(std::string_view text, std::string_view fileName);
    // The text in one pass on this thread: the plain reader that the faster
    // ways are shown to agree with, and the one that names a problem.
    static std::vector<AreaFileData> ReadWhole(std::string_view text, std::string_view fileName);
    // True when no two areas share a name or an id: a rule of the whole file,
    // which a reader working in pieces checks once they are joined.
    static bool NamesAndIdsUnique(const std::vector<AreaFileData>& areas);

    bool null() override;
    bool boolean(bool value) override;
    bool number_integer(number_integer_t value) override;
    bool number_unsigned(number_unsigned_t value) override;
    bool number_float(number_float_t value, const string_t& text) override;
    bool string(string_t& value) override;
    bool binary(binary_t& value) override;
    bool start_object(std::size_t elements) override;
    bool key(string_t& value) override;
    bool end_object() override;
    bool start_array(std::size_t elements) override;
    bool end_array() override;
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& error) override;

  private:
    // What a nested value is, by where it sits in the file.
    enum class Place {
        Root,
        Area,
        AreaField,
        Position,  // an area's Position, an AreaRect's Position or Size, a city's Position
        PositionField,
        AreaRect,
        AreaRectField,
        Cities,
        City,
        CityField,
        Ignored,
    };
    struct Frame {
        Place place;
        std::variant<std::size_t, std::string> segment;
        std::uint32_t seen = 0;  // fields present, one bit each
        std::size_t count = 0;   // elements of an array so far
    };
    explicit MapDataReader(std::string_view fileName) : _fileName(fileName) {}
    // How many pieces a file's areas are read in.
    static constexpr std::size_t kPieces = 4;
    // The areas of a file read in pieces; nothing when they could not be.
    static std::optional<std::vector<AreaFileData>> ReadPieces(std::string_view text);
    // The text of a JSON array cut into runs of whole elements (with the
    // commas between them); empty when the text is not such an array.
    static std::vector<std::string_view> SplitArray(std::string_view text);

    [[noreturn]] void Fail(std::string_view what) const;
    [[noreturn]] void FailAt(std::string_view key, std::string_view what) const;
    std::string Pointer() const;
    // Where the next value goes, from the enclosing frame and the last key.
    Place Next() const;
    // Pushes the frame of a value that starts now.
    void Enter(Place place);
    // Notes a scalar value in its container (its field bit, or its index).
    void EnterScalar();
    // Ends a scalar value.
    bool Scalar();
    [[noreturn]] void FailScalar(std::string_view what) const;
    // A number of any kind; text is how the file wrote it, for messages.
    void Number(double value, bool integer, std::int64_t whole, bool fits, std::string_view text);
    Position2& CurrentPosition();
    std::uint32_t FieldBit(Place place, std::string_view key) const;
    void ExpectKind(Place place, bool object) const;
    void ExpectScalar(Place place) const;

    std::string_view _fileName;
    std::vector<Frame> _stack;
    std::string _key;
    std::size_t _scalarIndex = 0;
    bool _scalarInArray = false;
    std::vector<AreaFileData> _areas;
    std::set<std::string, std::less<>> _names;
    // Area ids are unique across the file: the game keys the areas in play
    // and their damage reports by id.
    std::set<std::int32_t> _areaIds;
    std::set<std::int32_t> _cityIds;
};

}  // namespace galewright::map
