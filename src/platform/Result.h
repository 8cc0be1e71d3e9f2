#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace galewright::platform {

// Why an operation failed: one line, written for the log or the player.
struct Failure {
    std::string message;
};

// A failure with the given text, returned from a function of any Result type.
inline Failure Fail(std::string message) {
    return Failure{std::move(message)};
}

// The outcome of an operation that can fail while the game runs: its value, or
// a failure saying why. Result<void> is the form for operations without a
// value; a default-made one is a success.
//
// Which style is for what:
// - Result: any run-time operation that can fail and has something to say
//   about it (files, the save file, the data folder, settings, the command
//   line, scripts and options of the executables). It cannot be ignored by
//   accident, and the failure's text goes to the log or a dialog as it is.
// - a typed exception (DataLoadError, PrefabError, MapKitError,
//   ResourceError): the loaders of authored data at start-up, where one
//   failure ends the start and the caller turns it into the message the
//   player sees. They may keep collecting several problems before throwing.
// - bool: a refusal of game logic with nothing to explain (a skill that is
//   not affordable, a pool with nothing to hand back).
// - std::optional: a look-up whose empty answer is a normal one (a resource
//   that is not there, a city with no such attribute).
//
// Reading the value of a failure, or the failure of a success, is a
// programming error and throws std::bad_variant_access.
template <typename T>
class [[nodiscard]] Result {
  public:
    // A success holding the value (anything T can be made from).
    template <typename U = T>
    requires std::constructible_from<T, U&&> &&(!std::same_as<std::remove_cvref_t<U>, Failure>)&&(
        !std::same_as<std::remove_cvref_t<U>, Result>)
        Result(U&& value)  // NOLINT(bugprone-forwarding-reference-overload): constrained above
        : _state(std::in_place_index<0>, std::forward<U>(value)) {}
    // A failure.
    Result(Failure failure) : _state(std::in_place_index<1>, std::move(failure)) {}

    // True when the operation succeeded.
    [[nodiscard]] bool Ok() const { return _state.index() == 0; }
    // True when the operation succeeded.
    explicit operator bool() const { return Ok(); }
    // The value of a success.
    [[nodiscard]] T& Value() & { return std::get<0>(_state); }
    // The value of a success.
    [[nodiscard]] const T& Value() const& { return std::get<0>(_state); }
    // The value of a success, moved out.
    [[nodiscard]] T&& Value() && { return std::get<0>(std::move(_state)); }
    // Why the operation failed.
    [[nodiscard]] const std::string& Error() const { return std::get<1>(_state).message; }

  private:
    std::variant<T, Failure> _state;
};

// The outcome of an operation without a value: a success, or a failure saying why.
template <>
class [[nodiscard]] Result<void> {
  public:
    // A success.
    Result() = default;
    // A failure.
    Result(Failure failure) : _failure(std::in_place, std::move(failure)) {}

    // True when the operation succeeded.
    [[nodiscard]] bool Ok() const { return !_failure; }
    // True when the operation succeeded.
    explicit operator bool() const { return Ok(); }
    // Why the operation failed.
    [[nodiscard]] const std::string& Error() const {
        if (!_failure) throw std::bad_variant_access();
        return _failure->message;
    }

  private:
    std::optional<Failure> _failure;
};

}  // namespace galewright::platform
