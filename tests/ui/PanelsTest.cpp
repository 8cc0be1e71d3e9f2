/*
 * Checks the settings panel, the base panels, the notification dialogs, the panel factory and
 * number grouping by driving widgets built from prefabs and reading back what they show. A typical
 * test makes a panel under a headless screen root, clicks or sets its widgets or fires a signal,
 * then compares label texts, visibility and stored values. The settings tests put a preferences
 * file in a temporary folder and open it a second time, so a value counts as kept only if it
 * reached the disk. Destroyed or closed widgets are looked for after root.Update(), and a panel's
 * sound manager has to live as long as the panel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

#include "core/signals/GameSignals.h"
#include "core/signals/SettingsSignals.h"
#include "platform/Clock.h"
#include "platform/IAudio.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PrefabError.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "services/SoundManager.h"
#include "testing/TestSupport.h"
#include "ui/NumberFormat.h"
#include "ui/UiFixture.h"
#include "ui/notification/NotificationDialogFactory.h"
#include "ui/panels/BaseUI.h"
#include "ui/panels/NoCanvasBaseUI.h"
#include "ui/panels/UIPrefabFactory.h"
#include "ui/settings/DisplaySettings.h"
#include "ui/settings/SettingsUI.h"

namespace galewright::ui {
namespace {

using platform::ui::PrefabLoader;

class PanelsTest : public ::testing::Test, protected testing::ScreenWorld {
  protected:
    // Keeps the log lines these tests provoke on purpose out of the test output; LogCapture can
    // still find them in the log.
    PanelsTest() { log.SetEchoToStderr(false); }

    // A settings panel on fresh preferences in the test's folder.
    std::unique_ptr<settings::SettingsUI> Settings(platform::Preferences& preferences) {
        // The fixture holds the manager because the panel is built on it and later slider moves go
        // through it. A second call replaces the manager, so the panel from the first call has to
        // be gone by then; the tests see to that by ending its block first.
        sound = Volumes(preferences);
        return std::make_unique<settings::SettingsUI>(
            prefabs.Instantiate(settings::SettingsUI::kPrefab, root.Screen()), bus, *sound);
    }

    // The volumes the panel shows and sets, on a device that plays nothing.
    std::unique_ptr<services::SoundManager> Volumes(platform::Preferences& preferences) {
        // No clips and a null last argument are enough here, since these tests read and set
        // volumes and never ask for a sound to be played.
        return std::make_unique<services::SoundManager>(audio, preferences, clock, nullptr,
                                                        services::SoundManager::Clips{});
    }

    // Members are destroyed in reverse order, so the sound manager goes before the clock and the
    // audio device it was given. Keep it declared after them.
    platform::Log log;
    galewright::testing::TempDir dir;
    platform::NullAudio audio;
    platform::ManualClock clock;
    std::unique_ptr<services::SoundManager> sound;
};

TEST_F(PanelsTest, TogglingAHiddenPanelTwiceLeavesItHidden) {
    BaseUI panel(PrefabLoader::InstantiateText(
        "Panel", R"({"type": "Rect", "name": "P", "children": [{"type": "Image", "name": "Box"}]})",
        root.Screen()));
    // The panel's Parent is the Box inside the prefab, not the outer widget P.
    EXPECT_EQ(panel.Parent.Name(), "Box");
    panel.Hide();
    panel.Toggle();
    EXPECT_TRUE(panel.IsShown());
    panel.Toggle();
    EXPECT_FALSE(panel.IsShown());

    // The second panel class is put on the same Box as the first. Hiding it first fixes the
    // starting state, so the two toggles show it and hide it again whatever the panel before left
    // behind.
    NoCanvasBaseUI page(panel.Parent);
    page.Hide();
    page.Toggle();
    page.Toggle();
    EXPECT_FALSE(page.IsShown());
}

TEST_F(PanelsTest, APanelTakesItsWidgetsOutOfTheTreeWhenItGoes) {
    {
        BaseUI panel(PrefabLoader::InstantiateText("Panel", R"({"type": "Rect", "name": "P"})",
                                                   root.Screen()));
    }
    // The widgets are looked up after an update, so the test asks that they are gone by the next
    // frame, not at the instant the panel is destroyed.
    root.Update();
    EXPECT_EQ(root.Screen().FindByName("P"), nullptr);
}

TEST_F(PanelsTest, SettingsShowTheStoredVolumesAndSliderChangesPersist) {
    const auto file = dir.Path() / "preferences.json";
    {
        // This block closes the first store and its panel before the file is opened again, so the
        // second half can learn the volumes only from the disk.
        platform::Preferences preferences(file, log);
        auto panel = Settings(preferences);
        // First start: both at full volume, and showing them stores nothing.
        EXPECT_FLOAT_EQ(panel->MusicVolumeSlider.Value(), 1.0f);
        EXPECT_FLOAT_EQ(panel->SoundVolumeSlider.Value(), 1.0f);
        EXPECT_FALSE(preferences.HasKey("MusicVolume"));
        // Two different values, so that a mix-up between the music and the sound key would show.
        panel->MusicVolumeSlider.SetValue(0.25f);
        panel->SoundVolumeSlider.SetValue(0.6f);
    }
    platform::Preferences reread(file, log);
    // The fallback of -1 lies outside the volume range, so a missing key cannot pass for a stored
    // volume.
    EXPECT_FLOAT_EQ(reread.GetFloat("MusicVolume", -1.0f), 0.25f);
    EXPECT_FLOAT_EQ(reread.GetFloat("SoundVolume", -1.0f), 0.6f);
    auto panel = Settings(reread);
    EXPECT_FLOAT_EQ(panel->MusicVolumeSlider.Value(), 0.25f);
    EXPECT_FLOAT_EQ(panel->SoundVolumeSlider.Value(), 0.6f);
}

TEST_F(PanelsTest, SettingsStepTheInterfaceScaleAndKeepEveryDisplayChoice) {
    const auto file = dir.Path() / "preferences.json";
    {
        platform::Preferences preferences(file, log);
        settings::DisplaySettings display(preferences);
        auto panel = Settings(preferences);
        // Without display settings the rows are not offered.
        EXPECT_FALSE(panel->InterfaceScaleUp.ActiveInHierarchy());
        // Binding the display settings is what makes the rows appear and fills them from the
        // stored choices, so it has to come before any use of the scale buttons.
        panel->BindDisplay(display);
        EXPECT_TRUE(panel->InterfaceScaleUp.ActiveInHierarchy());
        EXPECT_EQ(panel->InterfaceScaleValue.Text(), "100 %");
        panel->InterfaceScaleDown.Click();
        EXPECT_EQ(panel->InterfaceScaleValue.Text(), "75 %");
        // At the end of the range the button says it goes no further.
        EXPECT_FALSE(panel->InterfaceScaleDown.Interactable());
        // Three clicks already lead from 75 through 100 and 125 to 150 percent. The other two show
        // that clicking on at the upper end does not push the scale past it.
        for (int i = 0; i < 5; ++i) panel->InterfaceScaleUp.Click();
        EXPECT_EQ(panel->InterfaceScaleValue.Text(), "150 %");
        EXPECT_FALSE(panel->InterfaceScaleUp.Interactable());
        EXPECT_TRUE(panel->InterfaceScaleDown.Interactable());
        EXPECT_FALSE(display.ColourSafe());
        panel->ColourSafeToggle.SetIsOn(true);
        panel->FullscreenToggle.SetIsOn(true);
        // Compares addresses: the choice has to select the one shared colour-safe palette, not a
        // palette that merely looks like it.
        EXPECT_EQ(&display.Palette(), &WarningPalette::ColourSafe());
    }
    platform::Preferences reread(file, log);
    settings::DisplaySettings display(reread);
    EXPECT_FLOAT_EQ(display.InterfaceScale(), 1.5f);
    EXPECT_TRUE(display.ColourSafe());
    EXPECT_TRUE(display.Fullscreen());
    auto panel = Settings(reread);
    panel->BindDisplay(display);
    EXPECT_EQ(panel->InterfaceScaleValue.Text(), "150 %");
    EXPECT_TRUE(panel->ColourSafeToggle.IsOn());
    // F11 changes full screen while the panel is closed; it shows the change.
    display.SetFullscreen(false);
    panel->Hide();
    // Toggling the hidden panel shows it. The switch was on from the stored choice, so it reads
    // off only if showing the panel takes the current settings again.
    panel->Toggle();
    EXPECT_FALSE(panel->FullscreenToggle.IsOn());
}

TEST_F(PanelsTest, AStoredInterfaceScaleIsKeptToItsRangeAndSteps) {
    // Each pair is a stored value and the scale it becomes. 1.3 goes to the nearest quarter step,
    // 1.25; 0.2 and 9.0 are held to the ends, 0.75 and 1.5. A NaN compares false with everything
    // and would slip through a plain range check, so it has to fall back to 1.
    const std::pair<float, float> cases[] = {
        {1.0f, 1.0f}, {1.3f, 1.25f}, {0.2f, 0.75f}, {9.0f, 1.5f}, {std::nanf(""), 1.0f}};
    for (const auto& [stored, kept] : cases) {
        SCOPED_TRACE(stored);
        platform::Preferences preferences(dir.Path() / "scale.json", log);
        // The cases share one file, and each overwrites the key before display settings are built
        // from it, so no case sees the value of the one before.
        preferences.SetFloat(settings::DisplaySettings::kInterfaceScaleKey, stored);
        EXPECT_FLOAT_EQ(settings::DisplaySettings(preferences).InterfaceScale(), kept);
    }
}

TEST_F(PanelsTest, SettingsButtonsAndSignalToggleAndSaveExitAsksForTheMenuOnce) {
    platform::Preferences preferences(dir.Path() / "preferences.json", log);
    auto panel = Settings(preferences);
    testing::SignalCount<signals::MainMenuSignal> menu(bus);
    // Starts from hidden, so the first toggle signal has to show the panel and the OK button has
    // to hide it.
    panel->Hide();

    bus.Fire(signals::ToggleSettingsSignal{});
    EXPECT_TRUE(panel->IsShown());
    panel->OkButton.Click();
    EXPECT_FALSE(panel->IsShown());
    bus.Fire(signals::ToggleSettingsSignal{});
    panel->CloseButton.Click();
    EXPECT_FALSE(panel->IsShown());

    // The second click stands for an impatient player. The first one disables the button, so the
    // menu is asked for once.
    panel->SaveExitButton.Click();
    panel->SaveExitButton.Click();
    EXPECT_EQ(menu.Count(), 1u);
    EXPECT_FALSE(panel->SaveExitButton.Interactable());
}

TEST_F(PanelsTest, NotificationDialogShowsItsTextsOnTopAndEitherButtonClosesIt) {
    notification::NotificationDialogFactory dialogs(prefabs, root.Dialogs(), log);
    auto* first = dialogs.Show("Error", "The save file is damaged.");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->TopBarText.Text(), "Error");
    EXPECT_EQ(first->MessageText.Text(), "The save file is damaged.");
    EXPECT_EQ(first->Root().Parent(), &root.Dialogs());
    // Create and Show both hand back an open dialog, and both count as open until closed.
    auto* second = dialogs.Create("Warning", "Leaderboard unavailable.");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(dialogs.OpenCount(), 2u);

    first->OkButton.Click();
    second->XButton.Click();
    // The count drops as soon as the buttons are clicked, while the widgets are looked for only
    // after the update below.
    EXPECT_EQ(dialogs.OpenCount(), 0u);
    root.Update();
    EXPECT_EQ(root.Dialogs().FindByName("NotificationDialog"), nullptr);
    // Closed dialogs are let go when the next one opens.
    EXPECT_NE(dialogs.Show("Error", "again"), nullptr);
    EXPECT_EQ(dialogs.OpenCount(), 1u);
}

// The box grows with its message up to most of the screen; a message too long
// even in smaller type is cut short there rather than run over the button.
TEST_F(PanelsTest, ANotificationsBoxGrowsWithItsMessageAndStaysOnTheScreen) {
    using notification::NotificationDialog;
    notification::NotificationDialogFactory dialogs(prefabs, root.Dialogs(), log);
    struct Case {
        int words;
        bool grows;
        bool cutShort;
    };
    // The messages run to 47, 599 and 11999 characters. The first fits the box as it is, the
    // second makes it grow at the normal type size, and the third still does not fit at the
    // largest box and the smallest type.
    for (const Case c : {Case{8, false, false}, Case{100, true, false}, Case{2000, true, true}}) {
        SCOPED_TRACE(c.words);
        std::string message = "Storm";
        for (int i = 1; i < c.words; ++i) message += " surge";
        const NotificationDialog* dialog = dialogs.Show("Saved progress", message);
        ASSERT_NE(dialog, nullptr);
        const float height = dialog->Parent.Size().y;
        // 320 is the height of a box that did not have to grow.
        EXPECT_EQ(height > 320.0f, c.grows) << height;
        EXPECT_LE(height, NotificationDialog::kMaxHeight);
        const std::string& shown = dialog->MessageText.Text();
        // A cut message ends in an ellipsis; one that fits has to come through unchanged, which
        // the next check compares in full.
        EXPECT_EQ(shown.ends_with("\u2026"), c.cutShort);
        EXPECT_EQ(shown == message, !c.cutShort);
        EXPECT_FLOAT_EQ(dialog->MessageText.FontSize(),
                        c.cutShort ? NotificationDialog::kMinFontSize : 22.0f);
    }
}

TEST_F(PanelsTest, ADialogThatCannotBeMadeLeavesItsMessageInTheLog) {
    galewright::testing::LogCapture capture(log);
    // A resource folder without prefabs makes the dialog impossible to build. The player cannot
    // see the message then, so Show returns null and the text has to reach the log.
    const platform::Resources empty(dir.Path());
    PrefabLoader broken(empty);
    notification::NotificationDialogFactory dialogs(broken, root.Dialogs(), log);
    EXPECT_EQ(dialogs.Show("Error", "The save file is damaged."), nullptr);
    EXPECT_TRUE(capture.Contains("The save file is damaged."));
    EXPECT_EQ(dialogs.OpenCount(), 0u);
}

TEST_F(PanelsTest, ThePanelFactoryMakesTheBoundPanelClassForAPath) {
    platform::Preferences preferences(dir.Path() / "preferences.json", log);
    // The bound functions capture this by reference and build panels on it, so it is declared
    // before the factory and the panels and outlives them.
    auto volumes = Volumes(preferences);
    UIPrefabFactory panels(prefabs, root.Screen());
    panels.Bind(settings::SettingsUI::kPrefab, [&](platform::ui::PrefabInstance panel) {
        return std::make_unique<settings::SettingsUI>(std::move(panel), bus, *volumes);
    });
    // A class that binds a widget its prefab lacks.
    panels.Bind(notification::NotificationDialog::kPrefab, [&](platform::ui::PrefabInstance panel) {
        return std::make_unique<settings::SettingsUI>(std::move(panel), bus, *volumes);
    });

    auto settingsPanel = panels.Create(settings::SettingsUI::kPrefab);
    EXPECT_NE(dynamic_cast<settings::SettingsUI*>(settingsPanel.get()), nullptr);
    // No class was bound to this path, so the factory falls back to a plain panel on the prefab.
    auto plain = panels.Create("Prefabs/UI/PauseBanner");
    EXPECT_EQ(plain->Root().Name(), "PauseBanner");
    // Counted while the two good panels are up, so that the failed attempts below can be measured
    // against it.
    const std::size_t children = root.Screen().Children().size();
    EXPECT_THROW((void)panels.Create(notification::NotificationDialog::kPrefab),
                 platform::ui::PrefabError);
    EXPECT_THROW((void)panels.Create("Prefabs/UI/NoSuchPanel"), platform::ui::PrefabError);
    // The first failure comes after its prefab was instantiated, so its widgets have to be taken
    // down again. The update lets them leave the tree before the children are counted.
    root.Update();
    EXPECT_EQ(root.Screen().Children().size(), children);
}

TEST(NumberFormatTest, GroupsDigitsByThree) {
    const NumberFormat format;
    // 999 is the last value without a separator, and -12000 shows that the minus sign does not
    // count as a digit of a group.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"}, {999, "999"}, {5000, "5,000"}, {1234567, "1,234,567"}, {-12000, "-12,000"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(format.Grouped(value), text) << value;
}

// A locale's own separator, as a player's machine would give it.
class Separator final : public std::numpunct<char> {
  public:
    explicit Separator(char c) : _c(c) {}

  protected:
    [[nodiscard]] char do_thousands_sep() const override { return _c; }
    // The string holds one byte of value 3, not the digit 3: groups of three, and the last entry
    // repeats for the digits further left.
    [[nodiscard]] std::string do_grouping() const override { return "\3"; }

  private:
    char _c;
};

TEST(NumberFormatTest, UsesTheLocalesSeparatorOrASpaceForOneThatIsNotPlainText) {
    // The locale takes ownership of the facet and deletes it with its last copy, so the bare new
    // needs no delete here.
    const NumberFormat german(std::locale(std::locale::classic(), new Separator('.')));
    EXPECT_EQ(german.Grouped(5000), "5.000");
    // A narrow no-break space comes through as a stray byte of its UTF-8 form.
    const NumberFormat french(std::locale(std::locale::classic(), new Separator('\xE2')));
    // A lone byte of a longer UTF-8 character would make the text invalid, so a plain space stands
    // in for it.
    EXPECT_EQ(french.Grouped(1234567), "1 234 567");
}

}  // namespace
}  // namespace galewright::ui
