/*
 * Text becomes a number only when the whole of it is consumed, and a number becomes the shortest
 * text that reads back equal. Where the library has floating-point to_chars, the public functions
 * use it and from_chars; elsewhere they forward to the portable versions built on strtod and
 * snprintf.
 */
#include "platform/Numbers.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace galewright::platform {

namespace portable {

namespace {

// strtod and strtof read more than from_chars does (leading spaces, a '+',
// hexadecimal); those are refused before they are asked.
bool FromCharsCouldRead(std::string_view text) {
    // Empty text must be refused here: strtod would stop at its start, which is also its end, and
    // Read would take it for a zero.
    if (text.empty() || text.front() == '+') return false;
    for (const char c : text) {
        if (c == 'x' || c == 'X' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' ||
            c == '\v') {
            return false;
        }
    }
    return true;
}

template <typename T>
std::optional<T> Read(std::string_view text) {
    if (!FromCharsCouldRead(text)) return std::nullopt;
    // strtod needs a terminating zero, which a string_view need not have.
    const std::string copy(text);
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // fail a good number.
    errno = 0;
    T value{};
    if constexpr (std::is_same_v<T, float>) {
        value = std::strtof(copy.c_str(), &end);
    } else {
        value = std::strtod(copy.c_str(), &end);
    }
    // "1.5a" stops strtod after three of four characters and is refused; "1e999" is refused by its
    // range.
    if (errno == ERANGE || end != copy.c_str() + copy.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<double> ReadDouble(std::string_view text) {
    return Read<double>(text);
}

std::optional<float> ReadFloat(std::string_view text) {
    return Read<float>(text);
}

std::optional<double> ReadFixedDouble(std::string_view text) {
    // Letters go first, so "1e5" and "inf" never reach strtod. A misplaced sign as in "1-2" passes
    // here, but strtod stops after the 1 and Read refuses it.
    for (const char c : text) {
        if ((c < '0' || c > '9') && c != '-' && c != '.') return std::nullopt;
    }
    return Read<double>(text);
}

std::string ShortestText(double value) {
    char buffer[32];
    // Seventeen significant digits identify any finite double, so the loop ends with a match at
    // the latest there. For 15, one digit gives "2e+01", which reads back as 20; two give "15".
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
        if (std::strtod(buffer, nullptr) == value) break;
    }
    return buffer;
}

}  // namespace portable

#if defined(__cpp_lib_to_chars)

namespace {

template <typename T>
std::optional<T> Read(std::string_view text, std::chars_format format) {
    T value{};
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, format);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

std::optional<double> ReadDouble(std::string_view text) {
    return Read<double>(text, std::chars_format::general);
}

std::optional<float> ReadFloat(std::string_view text) {
    return Read<float>(text, std::chars_format::general);
}

std::optional<double> ReadFixedDouble(std::string_view text) {
    const auto value = Read<double>(text, std::chars_format::fixed);
    // The fixed format still accepts "inf" and "nan", so they are dropped here.
    if (value && !std::isfinite(*value)) return std::nullopt;
    return value;
}

std::string ShortestText(double value) {
    char buffer[32];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero; the text ends at ptr.
    return ec == std::errc() ? std::string(buffer, ptr) : std::string("?");
}

#else

std::optional<double> ReadDouble(std::string_view text) {
    return portable::ReadDouble(text);
}

std::optional<float> ReadFloat(std::string_view text) {
    return portable::ReadFloat(text);
}

std::optional<double> ReadFixedDouble(std::string_view text) {
    return portable::ReadFixedDouble(text);
}

std::string ShortestText(double value) {
    return portable::ShortestText(value);
}

#endif

}  // namespace galewright::platform
