/*
 * Turns area damage signals into text and moves it down a stack of fading lines. Each record
 * passes through the report function, and a line it returns goes to LogText, which shifts the
 * older lines and writes the top one. Until Initialize has collected the lines the stack is empty,
 * and LogText drops its text.
 */
#include "ui/log/FadingLogger.h"

#include <algorithm>

#include "core/signals/GameSignals.h"
#include "damage/AreaDamage.h"
#include "platform/Routines.h"
#include "platform/SignalBus.h"
#include "ui/NumberFormat.h"
#include "ui/scores/ScoreFigures.h"

namespace galewright::ui::log {

FadingLogger::FadingLogger(platform::SignalBus& signalBus, ReportLine reportLine)
    : _reportLine(std::move(reportLine)) {
    _damageSubscription =
        signalBus.Subscribe<signals::AreaDamageSignal>([this](const signals::AreaDamageSignal& s) {
            if (!s.AreaDamage || !_reportLine) return;
            // Only an absent result skips the log; an empty string still pushes a blank line and
            // moves the others down.
            if (auto line = _reportLine(*s.AreaDamage)) LogText(std::move(*line));
        });
}

FadingLogger::~FadingLogger() = default;

std::optional<std::string> FadingLogger::AreaDamageLine(const damage::AreaDamage& record) {
    return AreaDamageLineIn(record, WarningPalette::Standard());
}

std::optional<std::string> FadingLogger::AreaDamageLineIn(const damage::AreaDamage& record,
                                                          const WarningPalette& palette) {
    if (!record.HasDamage()) return std::nullopt;
    const scores::ScoreFigures figures{record.StructureDamage, record.FloodDamage,
                                       record.PopulationKilled};
    const std::vector<scores::ScorePart> parts = figures.Worded(NumberFormat{}, palette);
    if (parts.empty()) return std::string();
    std::string line = record.Name;
    for (const scores::ScorePart& part : parts) {
        line += " <color=" + std::string(part.color) + ">" + part.text + "</color>";
    }
    return line;
}

void FadingLogger::Initialize(const platform::ui::Widget& sceneRoot,
                              platform::RoutineRunner& routines) {
    _fadingLogs = FadingLog::FindAll(sceneRoot);
    for (auto& line : _fadingLogs) line->SetText({}, 0.0f);
    _fade = routines.Start([this](float deltaTime) {
        for (auto& line : _fadingLogs) line->Update(deltaTime);
        return true;
    });
}

void FadingLogger::LogText(std::string text) {
    // A layout with fewer lines than the log wants uses the ones it has.
    const std::size_t used = std::min(kLines, _fadingLogs.size());
    if (used == 0) return;
    // Copying runs from the bottom up so that each line is read before it is overwritten: with
    // seven lines, 5 goes to 6 first and the old 6 is lost. Stopping at 1 also keeps the unsigned
    // index from wrapping below zero.
    for (std::size_t i = used - 1; i >= 1; --i) {
        _fadingLogs[i]->SetText(_fadingLogs[i - 1]->GetText(), _fadingLogs[i - 1]->GetAlpha());
    }
    _fadingLogs[0]->SetText(std::move(text), 1.0f);
}

}  // namespace galewright::ui::log
