/*
 * Shows one leaderboard at a time in a fixed set of row widgets that Refresh refills from the
 * reader. Open and SelectTab set _selected, ask the reader to fetch that board and then paint what
 * it already has; when a later read arrives, the handler given to OnBoardsChanged paints again if
 * the screen is up. The player's best is marked among the listed rows or, failing that, put in the
 * separate own row. TopRows and OwnRow read the painted texts back from the labels.
 */
#include "ui/social/LeaderboardUI.h"

#include <algorithm>
#include <array>
#include <ctime>

#include <fmt/format.h>

#include "platform/IGamesService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PrefabLoader.h"

namespace galewright::ui::social {

using platform::ui::Button;
using platform::ui::Label;

namespace {

// Rows stand this far apart, top to top.
constexpr float kRowPitch = 36.0f;
constexpr platform::ui::Color kTabColour{30, 58, 86, 255};
constexpr platform::ui::Color kSelectedTabColour{31, 162, 166, 255};
constexpr platform::ui::Color kRowColour{18, 48, 74, 0};
constexpr platform::ui::Color kStripeColour{18, 48, 74, 110};
constexpr platform::ui::Color kPlayersRowColour{43, 196, 184, 90};

}  // namespace

// The widgets of one row, held by reference: they have to outlive the Row, which is built from a
// temporary PrefabInstance. players is kept here because the labels do not tell whose entry was
// painted.
struct LeaderboardUI::Row {
    platform::ui::Image& plate;
    Label& rank;
    Label& name;
    Label& score;
    Label& date;
    bool players = false;

    explicit Row(const platform::ui::PrefabInstance& row)
        : plate(row.Bind<platform::ui::Image>("LeaderboardRow")),
          rank(row.Bind<Label>("RankText")),
          name(row.Bind<Label>("NameText")),
          score(row.Bind<Label>("ScoreText")),
          date(row.Bind<Label>("DateText")) {}

    [[nodiscard]] RowTexts Texts() const {
        return {rank.Text(), name.Text(), score.Text(), date.Text(), players};
    }
};

LeaderboardUI::LeaderboardUI(platform::ui::PrefabInstance panel,
                             platform::ui::PrefabLoader& prefabs,
                             platform::ILeaderboardReader& reader, std::vector<Board> boards,
                             NumberFormat numbers)
    : BaseUI(std::move(panel)),
      CloseButton(Panel().Bind<Button>("CloseButton")),
      _reader(reader),
      _boards(std::move(boards)),
      _numbers(std::move(numbers)),
      _emptyText(Panel().Bind<Label>("EmptyText")),
      _footerText(Panel().Bind<Label>("FooterText")),
      _statusText(Panel().Bind<Label>("StatusText")) {
    const std::array<const char*, 2> tabNames{"RealisticTab", "GlobalWarmingTab"};
    // Stops at the shorter of the two lists; a third board would have no tab but could still be
    // reached through Open by its id.
    for (std::size_t i = 0; i < tabNames.size() && i < _boards.size(); ++i) {
        Button& tab = Panel().Bind<Button>(tabNames.at(i));
        Panel()
            .Bind<Label>("Panel/" + std::string(tabNames.at(i)) + "/Text")
            .SetText(_boards[i].caption);
        _subscriptions.Add(tab.Clicked().Add([this, i] { SelectTab(i); }));
        _tabs.push_back(&tab);
    }
    auto& rows = Panel().Bind<platform::ui::Widget>("Rows");
    for (int i = 0; i < kTopCount; ++i) {
        auto row = std::make_unique<Row>(prefabs.Instantiate(kRowPrefab, rows));
        row->plate.Transform().anchoredPosition.y = -kRowPitch * static_cast<float>(i);
        _rows.push_back(std::move(row));
    }
    _own = std::make_unique<Row>(
        prefabs.Instantiate(kRowPrefab, Panel().Bind<platform::ui::Widget>("YourBest")));
    _subscriptions.Add(CloseButton.Clicked().Add([this] { Hide(); }));
    // A fresh read shows at once while the screen is up.
    _reader.OnBoardsChanged([this] {
        if (IsShown()) Refresh();
    });
    Hide();
}

LeaderboardUI::~LeaderboardUI() {
    // The handler captured this, and the reader is only referenced here, so an empty one is handed
    // over before the screen goes.
    _reader.OnBoardsChanged({});
}

void LeaderboardUI::Open(std::string_view leaderboardId) {
    // An empty or unknown id keeps the board selected before.
    for (std::size_t i = 0; i < _boards.size(); ++i) {
        if (!leaderboardId.empty() && _boards[i].leaderboardId == leaderboardId) _selected = i;
    }
    Show();
    if (_selected < _boards.size()) _reader.Fetch(_boards[_selected].leaderboardId);
    Refresh();
}

void LeaderboardUI::SelectTab(std::size_t tab) {
    // Refresh indexes _boards with _selected after checking only that the list is not empty, so an
    // out-of-range tab must not be stored.
    if (tab >= _boards.size()) return;
    _selected = tab;
    _reader.Fetch(_boards[tab].leaderboardId);
    Refresh();
}

// Joins the state's text and the count of unsent scores, with the dot only between two parts.
// Offline with 3 waiting ends in "device · 3 scores waiting to be sent"; Local with 1 gives just
// "1 score waiting to be sent", and Local with none an empty line.
std::string LeaderboardUI::StatusText(const platform::LeaderboardSource& source) {
    using State = platform::LeaderboardSource::State;
    std::string line;
    switch (source.state) {
        case State::Local:
            break;
        case State::Connecting:
            line = "Reaching the score server \u2014 showing scores kept on this device";
            break;
        case State::Online:
            line = "Online leaderboard";
            break;
        case State::Offline:
            line = "Offline \u2014 showing scores kept on this device";
            break;
    }
    if (source.waiting > 0) {
        if (!line.empty()) line += " \u00b7 ";
        line += source.waiting == 1 ? std::string("1 score waiting to be sent")
                                    : fmt::format("{} scores waiting to be sent", source.waiting);
    }
    return line;
}

std::string LeaderboardUI::StatusLine() const {
    return _statusText.Text();
}

// The day is taken in UTC, so it does not depend on the device's time zone: 86400 gives "2 Jan
// 1970". A time gmtime_r cannot convert gives an empty text.
std::string LeaderboardUI::DateText(std::int64_t secondsSince1970) {
    static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const auto seconds = static_cast<std::time_t>(secondsSince1970);
    std::tm utc{};
    if (gmtime_r(&seconds, &utc) == nullptr || utc.tm_mon < 0 || utc.tm_mon > 11) return "";
    // tm_year counts from 1900, so it is shifted; tm_mon counts from 0, so it indexes kMonths
    // directly.
    return fmt::format("{} {} {}", utc.tm_mday, kMonths.at(static_cast<std::size_t>(utc.tm_mon)),
                       utc.tm_year + 1900);
}

// Also switches the row on, as Refresh may have hidden it for a shorter list; the plate's colour
// is left to the caller.
void LeaderboardUI::Fill(Row& row, const platform::LeaderboardEntry& entry, bool players) {
    row.rank.SetText(fmt::format("{}", entry.rank));
    row.name.SetText(entry.name);
    row.score.SetText(_numbers.Grouped(entry.score));
    row.date.SetText(DateText(entry.postedAt));
    row.players = players;
    row.plate.SetActive(true);
}

void LeaderboardUI::Refresh() {
    for (std::size_t i = 0; i < _tabs.size(); ++i) {
        _tabs[i]->color = i == _selected ? kSelectedTabColour : kTabColour;
    }
    if (_boards.empty()) return;
    const std::string& board = _boards[_selected].leaderboardId;
    std::vector<platform::LeaderboardEntry> top = _reader.Top(board, kTopCount);
    const std::optional<platform::LeaderboardEntry> best = _reader.BestOf(board);
    // Entries are matched on name, score and rank together; without a best, nothing matches.
    const auto isBest = [&best](const platform::LeaderboardEntry& entry) {
        return best && entry.name == best->name && entry.score == best->score &&
               entry.rank == best->rank;
    };
    // A best below the ten is shown among its neighbours, in place of the
    // last of the ten, when the board knows them.
    if (best && std::none_of(top.begin(), top.end(), isBest)) {
        const std::vector<platform::LeaderboardEntry> around = _reader.Around(board);
        // The neighbours must leave room for at least one top row. With ten rows, ten top entries
        // and three neighbours, the top is cut to 7 and the list is ten again; min keeps resize
        // from padding a shorter top with blank entries. If the test fails, the best goes to the
        // own row instead.
        if (!around.empty() && around.size() < _rows.size()) {
            top.resize(std::min(top.size(), _rows.size() - around.size()));
            top.insert(top.end(), around.begin(), around.end());
        }
    }
    bool bestListed = false;
    for (std::size_t i = 0; i < _rows.size(); ++i) {
        Row& row = *_rows[i];
        if (i >= top.size()) {
            row.plate.SetActive(false);
            continue;
        }
        // The player's best is the first of their entries in the list.
        const bool players = !bestListed && isBest(top[i]);
        bestListed = bestListed || players;
        Fill(row, top[i], players);
        row.plate.color = players ? kPlayersRowColour : (i % 2 == 1 ? kStripeColour : kRowColour);
    }
    // Shown just when the list above did not mark the best, so it is not painted twice.
    const bool showOwn = best.has_value() && !bestListed;
    _own->plate.SetActive(showOwn);
    if (showOwn) {
        Fill(*_own, *best, true);
        _own->plate.color = kPlayersRowColour;
    }
    _emptyText.SetText(top.empty() ? kEmptyText : "");
    _footerText.SetText(best ? fmt::format("Your best: {} points, rank {}",
                                           _numbers.Grouped(best->score), best->rank)
                             : std::string("You have no score on this board yet."));
    _statusText.SetText(StatusText(_reader.Source()));
}

std::vector<LeaderboardUI::RowTexts> LeaderboardUI::TopRows() const {
    std::vector<RowTexts> out;
    for (const auto& row : _rows) {
        // A hidden row still holds the texts of an earlier Fill, so it has to be left out.
        if (row->plate.ActiveSelf()) out.push_back(row->Texts());
    }
    return out;
}

std::optional<LeaderboardUI::RowTexts> LeaderboardUI::OwnRow() const {
    if (!_own->plate.ActiveSelf()) return std::nullopt;
    return _own->Texts();
}

}  // namespace galewright::ui::social
