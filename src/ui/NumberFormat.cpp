#include "ui/NumberFormat.h"

#include <fmt/format.h>

namespace galewright::ui {

namespace {

// A separator and a grouping; labels draw UTF-8, so a separator that is not
// a plain character (a locale's narrow no-break space comes as one stray
// byte) is replaced by a space.
class Grouping final : public std::numpunct<char> {
  public:
    Grouping(char separator, std::string grouping)
        : _separator(separator), _grouping(std::move(grouping)) {}

  protected:
    [[nodiscard]] char do_thousands_sep() const override { return _separator; }
    [[nodiscard]] std::string do_grouping() const override { return _grouping; }

  private:
    char _separator;
    std::string _grouping;
};

bool Printable(char c) {
    return c >= ' ' && c <= '~';
}

std::locale WithGrouping(char separator, std::string grouping) {
    return {std::locale::classic(), new Grouping(separator, std::move(grouping))};
}

}  // namespace

NumberFormat::NumberFormat() : _locale(WithGrouping(',', "\3")) {}

NumberFormat::NumberFormat(const std::locale& locale) {
    const auto& punct = std::use_facet<std::numpunct<char>>(locale);
    const char separator = punct.thousands_sep();
    _locale = WithGrouping(Printable(separator) ? separator : ' ', punct.grouping());
}

NumberFormat NumberFormat::FromEnvironment() {
    try {
        const std::locale player("");
        if (std::use_facet<std::numpunct<char>>(player).grouping().empty()) return {};
        return NumberFormat(player);
    } catch (const std::runtime_error&) {
        // An unknown locale name in the environment: the default reads well.
        return {};
    }
}

std::string NumberFormat::Grouped(std::int64_t value) const {
    return fmt::format(_locale, "{:L}", value);
}

}  // namespace galewright::ui
