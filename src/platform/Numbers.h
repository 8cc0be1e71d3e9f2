#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#if __has_include(<version>)
#include <version>
#endif
#if defined(__cpp_lib_bit_cast)
#include <bit>
#endif

namespace galewright::platform {

// Numbers read from and written to text the same way on every target. The
// standard library of the browser build has no floating-point from_chars or
// to_chars, nor bit_cast; these give it the same answers by other means.

// Reads the whole text as a number in from_chars's general form ("1.5",
// "-2e3", "inf"); no sign '+', no spaces, nothing after it.
std::optional<double> ReadDouble(std::string_view text);
// The same for a float.
std::optional<float> ReadFloat(std::string_view text);
// Reads the whole text in fixed notation only: digits with an optional '-'
// and fraction; an exponent, a hexadecimal prefix, an infinity or NaN fails.
std::optional<double> ReadFixedDouble(std::string_view text);
// The shortest text that reads back as exactly `value` ("1", "15", "0.5").
std::string ShortestText(double value);

namespace portable {
// The same four, by strtod and snprintf: what the browser build uses, and
// compiled everywhere so that the tests hold it to the standard forms' answers.
std::optional<double> ReadDouble(std::string_view text);
std::optional<float> ReadFloat(std::string_view text);
std::optional<double> ReadFixedDouble(std::string_view text);
std::string ShortestText(double value);
}  // namespace portable

// The bits of one trivially copyable value as another of the same size.
template <typename To, typename From>
[[nodiscard]] To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From));
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
#endif
}

}  // namespace galewright::platform
