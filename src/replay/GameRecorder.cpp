#include "replay/GameRecorder.h"

#include "core/GameScenario.h"
#include "core/signals/GameSignals.h"
#include "core/signals/QuestSignals.h"
#include "core/signals/SkillSignals.h"
#include "platform/IPointerButton.h"
#include "platform/SignalBus.h"
#include "progression/ISkillProgress.h"

namespace galewright::replay {

using namespace galewright::signals;

GameRecorder::GameRecorder(Sources sources, std::unique_ptr<std::ostream> out,
                           const ReplayHeader& header)
    : _skills(sources.skills), _out(std::move(out)), _writer(*_out, header) {
    _owned.insert(header.skills.begin(), header.skills.end());
    const auto input = [this](ReplayInput what) {
        return [this, what] {
            Add(ReplayRecord::Input(what));
        };
    };
    using platform::PointerEventType;
    sources.turnLeft.AddPointerListener(PointerEventType::PointerDown,
                                        input(ReplayInput::TurnLeftDown));
    sources.turnLeft.AddPointerListener(PointerEventType::PointerUp,
                                        input(ReplayInput::TurnLeftUp));
    sources.turnRight.AddPointerListener(PointerEventType::PointerDown,
                                         input(ReplayInput::TurnRightDown));
    sources.turnRight.AddPointerListener(PointerEventType::PointerUp,
                                         input(ReplayInput::TurnRightUp));
    auto& bus = sources.signalBus;
    _subscriptions.Add(bus.Subscribe<GamePauseToggleSignal>(input(ReplayInput::PauseToggle)));
    _subscriptions.Add(bus.Subscribe<GameFastForwardSignal>(input(ReplayInput::FastForwardToggle)));
    _subscriptions.Add(bus.Subscribe<GameResetSignal>(input(ReplayInput::Retry)));
    // A game over cannot be continued; one that is not can.
    _subscriptions.Add(bus.Subscribe<GameOverSignal>([this] { Add(ReplayRecord::Over()); }));
    // A free-play storm that dies ends its game too: the report opens and
    // stays, its score may be posted, yet no game over is signalled, since
    // the clock runs on. Continuing it would only bring back a dead storm
    // and a second post of the same game.
    const auto scenario = core::ParseGameScenario(header.scenario);
    if (scenario && core::IsFreePlay(*scenario)) {
        _subscriptions.Add(bus.Subscribe<QuestFailedSignal>([this] { Add(ReplayRecord::Over()); }));
    }
    // A purchase and a quest's reward both end in one of these; what matters
    // is which skills the storm owns afterwards.
    _subscriptions.Add(bus.Subscribe<PurchaseSkillSignal>([this] { NoteSkills(); }));
    _subscriptions.Add(bus.Subscribe<SkillPointChangeSignal>([this] { NoteSkills(); }));
}

std::vector<std::string> GameRecorder::OwnedSkills(const progression::ISkillProgress& skills) {
    const auto bought = skills.PurchasedSkills();
    std::vector<std::string> owned(bought.begin(), bought.end());
    for (std::string& name : skills.GrantedSkills()) owned.push_back(std::move(name));
    return owned;
}

void GameRecorder::Tick(platform::UtcTime reading) {
    Add(ReplayRecord::Tick(reading));
}

void GameRecorder::PanelHold(bool held) {
    Add(ReplayRecord::Input(held ? ReplayInput::PanelHeld : ReplayInput::PanelReleased));
}

void GameRecorder::Finish(const nlohmann::ordered_json& totals) {
    if (_finished) return;
    Add(ReplayRecord::End(totals));
    _finished = true;
}

void GameRecorder::Continue(std::span<const ReplayRecord> records) {
    for (const ReplayRecord& record : records) {
        if (record.kind == ReplayRecord::Kind::End) continue;
        if (record.kind == ReplayRecord::Kind::SkillBought) _owned.insert(record.skill);
        Add(record);
    }
    _writer.Flush();
    // Skills bought since (in the menu, between the two sittings) are owned
    // from here on.
    NoteSkills();
}

void GameRecorder::Add(const ReplayRecord& record) {
    if (_finished) return;
    _writer.Add(record);
}

void GameRecorder::NoteSkills() {
    for (std::string& name : OwnedSkills(_skills)) {
        if (_owned.insert(name).second) Add(ReplayRecord::Skill(std::move(name)));
    }
}

}  // namespace galewright::replay
