#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Subscription.h"
#include "ui/WarningPalette.h"
#include "ui/log/FadingLog.h"

namespace galewright::damage {
class AreaDamage;
}
namespace galewright::platform {
class RoutineRunner;
class SignalBus;
}  // namespace galewright::platform
namespace galewright::platform::ui {
class Widget;
}

namespace galewright::ui::log {

// The seven-line event log of the game scene: every area damage report with
// deaths, flood or structure damage pushes the area's line in at the top at
// full opacity; older lines move down keeping their faded opacity and the
// oldest drops out.
class FadingLogger {
  public:
    // Lines the log uses; lines beyond them are cleared and left empty.
    static constexpr std::size_t kLines = 7;

    // The line a damage report prints, or nothing for a report without
    // deaths, flood or structure damage.
    using ReportLine = std::function<std::optional<std::string>(const damage::AreaDamage&)>;

    // The line of a report that holds deaths, flood or structure damage, else
    // nothing: the area's name, then each figure of at least 2 in its colour,
    // "Cuba +5,000 Damage +12 Deaths" (an empty line when none reaches 2).
    [[nodiscard]] static std::optional<std::string> AreaDamageLine(
        const damage::AreaDamage& record);
    // The same line in the colours of a palette.
    [[nodiscard]] static std::optional<std::string> AreaDamageLineIn(
        const damage::AreaDamage& record, const WarningPalette& palette);

    // Subscribes to AreaDamageSignal; reportLine says what a report prints.
    explicit FadingLogger(platform::SignalBus& signalBus, ReportLine reportLine = AreaDamageLine);
    FadingLogger(const FadingLogger&) = delete;
    FadingLogger& operator=(const FadingLogger&) = delete;
    ~FadingLogger();

    // Collects the lines under the scene's widgets, sorted by order, clears
    // them and fades them once per rendered frame from now on.
    void Initialize(const platform::ui::Widget& sceneRoot, platform::RoutineRunner& routines);
    // Pushes a line in at the top.
    void LogText(std::string text);

    // The lines in order, newest first (including unused ones past the seventh).
    [[nodiscard]] const std::vector<std::unique_ptr<FadingLog>>& Lines() const {
        return _fadingLogs;
    }

  private:
    ReportLine _reportLine;
    std::vector<std::unique_ptr<FadingLog>> _fadingLogs;
    platform::Subscription _damageSubscription;
    platform::Subscription _fade;
};

}  // namespace galewright::ui::log
