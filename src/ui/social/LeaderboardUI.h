#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Subscription.h"
#include "ui/NumberFormat.h"
#include "ui/panels/BaseUI.h"

namespace galewright::platform {
class ILeaderboardReader;
struct LeaderboardEntry;
struct LeaderboardSource;
}  // namespace galewright::platform
namespace galewright::platform::ui {
class Button;
class Label;
class PrefabLoader;
}  // namespace galewright::platform::ui

namespace galewright::ui::social {

// The leaderboard screen: a tab per leaderboard, its ten best scores with
// rank, name, score and date, and the player's own best with its rank when
// that lies below them (on an online board, with the rows around it in place
// of the last of the ten). The player's rows stand out. It reads the boards
// each time it is opened or a tab is chosen, asks the reader for a fresh read
// and shows that when it comes; a line says where the scores come from when
// a score server is set, and how many wait to be sent.
class LeaderboardUI final : public BaseUI {
  public:
    static constexpr const char* kPrefab = "Prefabs/UI/Social/LeaderboardUI";
    static constexpr const char* kRowPrefab = "Prefabs/UI/Social/LeaderboardRow";
    // How many of the best scores a tab lists.
    static constexpr int kTopCount = 10;
    static constexpr const char* kEmptyText =
        "No scores yet. Finish a free-play game and report its score to see it here.";

    // One tab: its caption and the leaderboard it shows.
    struct Board {
        std::string caption;
        std::string leaderboardId;
    };
    // What one row shows.
    struct RowTexts {
        std::string rank, name, score, date;
        bool players = false;
    };

    // Binds the widgets (throws PrefabError naming a missing one) and makes
    // the rows; the tabs are the prefab's RealisticTab and GlobalWarmingTab,
    // in the order of `boards` (two of them). The loader and the reader must
    // outlive the panel. Built hidden.
    LeaderboardUI(platform::ui::PrefabInstance panel, platform::ui::PrefabLoader& prefabs,
                  platform::ILeaderboardReader& reader, std::vector<Board> boards,
                  NumberFormat numbers);
    ~LeaderboardUI() override;

    // Shows the screen in front, on the tab of that leaderboard (the tab
    // shown last when it is none of them).
    void Open(std::string_view leaderboardId = {});
    // Shows the board of a tab.
    void SelectTab(std::size_t tab);
    // The tab shown.
    [[nodiscard]] std::size_t SelectedTab() const { return _selected; }
    // What the top rows show now (only the filled ones).
    [[nodiscard]] std::vector<RowTexts> TopRows() const;
    // What the player's own row shows, when it is shown.
    [[nodiscard]] std::optional<RowTexts> OwnRow() const;
    // The line about where the scores come from (empty for this device's
    // boards with no score server set).
    [[nodiscard]] std::string StatusLine() const;
    // The line for a source, as StatusLine shows it.
    [[nodiscard]] static std::string StatusText(const platform::LeaderboardSource& source);
    // The date as a row shows it ("24 Dec 2026"), in UTC.
    [[nodiscard]] static std::string DateText(std::int64_t secondsSince1970);

    platform::ui::Button& CloseButton;

  private:
    struct Row;
    void Refresh();
    void Fill(Row& row, const platform::LeaderboardEntry& entry, bool players);

    platform::ILeaderboardReader& _reader;
    std::vector<Board> _boards;
    NumberFormat _numbers;
    std::vector<platform::ui::Button*> _tabs;
    platform::ui::Label& _emptyText;
    platform::ui::Label& _footerText;
    platform::ui::Label& _statusText;
    std::vector<std::unique_ptr<Row>> _rows;
    std::unique_ptr<Row> _own;
    std::size_t _selected = 0;
    platform::SubscriptionSet _subscriptions;
};

}  // namespace galewright::ui::social
