#include "platform/NumberFormat.h"

#include <locale>
#include <sstream>

namespace galewright::platform {

namespace {

// Commas between groups of three digits, for locales without grouping.
struct CommaGrouping final : std::numpunct<char> {
    [[nodiscard]] char do_thousands_sep() const override { return ','; }
    [[nodiscard]] std::string do_grouping() const override { return "\3"; }
};

std::locale DeviceLocale() {
    std::locale device = std::locale::classic();
    try {
        device = std::locale("");
    } catch (const std::runtime_error&) {
        // An unknown locale name in the environment: keep the classic one.
    }
    if (std::use_facet<std::numpunct<char>>(device).grouping().empty()) {
        return {device, new CommaGrouping};  // the locale takes ownership
    }
    return device;
}

}  // namespace

std::string FormatGrouped(std::int64_t value) {
    static const std::locale locale = DeviceLocale();
    std::ostringstream out;
    out.imbue(locale);
    out << value;
    return out.str();
}

}  // namespace galewright::platform
