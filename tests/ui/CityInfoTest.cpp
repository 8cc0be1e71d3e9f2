// The totals panel, the warned-city and warned-area icons and the progress
// bar, on the real prefabs.
#include <gtest/gtest.h>

#include "damage/AreaDamage.h"
#include "damage/MapManager.h"
#include "damage/PlayerArea.h"
#include "map/MapHelper.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PrefabLoader.h"
#include "platform/worldmap/WorldMapKit.h"
#include "progression/AbilitySkill.h"
#include "progression/PlayerDataManager.h"
#include "progression/QuestLibrary.h"
#include "services/FeatureLogger.h"
#include "testing/TestSupport.h"
#include "ui/UiFixture.h"
#include "ui/cityinfo/CityInfoProgressBar.h"
#include "ui/cityinfo/WarnedIcons.h"
#include "ui/hud/IconUI.h"
#include "ui/log/FadingLogger.h"
#include "ui/scores/ScoreBubble.h"
#include "ui/scores/ScoreBubblePool.h"
#include "ui/settings/DisplaySettings.h"

namespace galewright::ui::cityinfo {
namespace {

using platform::ui::PrefabLoader;

class CityInfoTest : public ::testing::Test, protected testing::ScreenWorld {};

TEST_F(CityInfoTest, IconsShrinkWithTheZoomAndGaugesShowTheShares) {
    EXPECT_FLOAT_EQ(hud::IconUI::ZoomScale(7.5f), 0.5f);
    EXPECT_FLOAT_EQ(hud::IconUI::ZoomScale(15.0f), 0.0f);

    damage::AreaDamage total(1, {0, 0}, "Somewhere");
    total.Population.Store(1000);
    total.Prepared.Store(250);
    total.Evacuated.Store(100);
    // Shares are fractions of the population, not percentages: 250 of 1000 is 0.25 and 100 of 1000
    // is 0.1.
    EXPECT_FLOAT_EQ(PreparedPercentage(total), 0.25f);
    EXPECT_FLOAT_EQ(EvacuatedPercentage(total), 0.1f);

    WarnedAreaIcon icon(prefabs.Instantiate(WarnedAreaIcon::kPrefab, root.Screen()), ui);
    icon.Refresh(&total);
    EXPECT_FLOAT_EQ(icon.PreparedImage.FillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(icon.EvacuatedImage.FillAmount(), 0.1f);

    // A plain division by a population of zero would give NaN, which fails the comparisons below.
    // The icon still holds 0.25 and 0.1 from the first report, so this also shows that a refresh
    // overwrites the old gauges.
    damage::AreaDamage empty(2, {0, 0}, "Nobody");  // no people, nobody prepared
    icon.Refresh(&empty);
    EXPECT_FLOAT_EQ(icon.PreparedImage.FillAmount(), 0.0f);
    EXPECT_FLOAT_EQ(icon.EvacuatedImage.FillAmount(), 0.0f);
}

TEST_F(CityInfoTest, ThePaletteSettingSwitchesTheColoursOfWarningsAndDamage) {
    platform::Log log;
    log.SetEchoToStderr(false);
    galewright::testing::TempDir dir;
    platform::Preferences preferences(dir.Path() / "preferences.json", log);
    settings::DisplaySettings display(preferences);
    // The fixture's context with the display settings added. The icons and the bubble pool are
    // built on it, so one call to SetColourSafe reaches them all.
    const UiContext chosen{routines, clock, root, camera, &display};
    WarnedCityIcon city(prefabs.Instantiate(WarnedCityIcon::kPrefab, root.Screen()), chosen);
    WarnedAreaIcon area(prefabs.Instantiate(WarnedAreaIcon::kPrefab, root.Screen()), chosen);
    auto& bubbles = root.Screen().Emplace<platform::ui::Widget>("Bubbles");
    scores::ScoreBubblePool pool(prefabs, bubbles, chosen);
    damage::AreaDamage report(1, {0, 0}, "Cuba");
    report.StructureDamage.Store(5000);
    report.FloodDamage.Store(300);
    report.PopulationKilled.Store(12);
    const scores::ScoreFigures figures{5000, 300, 12};

    // The last false checks the way back. The icons are made once, before the loop, so each pass
    // needs Refresh to recolour widgets that already carry the other palette.
    for (const bool safe : {false, true, false}) {
        SCOPED_TRACE(safe);
        display.SetColourSafe(safe);
        const WarningPalette& palette =
            safe ? WarningPalette::ColourSafe() : WarningPalette::Standard();
        city.Refresh();
        area.Refresh(&report);
        const auto* sign = dynamic_cast<platform::ui::Image*>(city.Icon().Find("Icon"));
        ASSERT_NE(sign, nullptr);
        EXPECT_EQ(sign->color, palette.warnedCity);
        EXPECT_EQ(area.PreparedImage.color, palette.prepared);
        EXPECT_EQ(area.EvacuatedImage.color, palette.evacuated);
        // Bubbles and log lines carry their colours inside the text, so the palette's strings are
        // searched for there. The bubble is spawned after the switch and takes the palette chosen
        // at that moment.
        const std::string text = pool.Spawn({0, 0}, figures).Text().Text();
        const std::string line = *log::FadingLogger::AreaDamageLineIn(report, palette);
        for (const char* colour : {palette.structureText, palette.floodText, palette.deathsText}) {
            EXPECT_NE(text.find(colour), std::string::npos) << colour;
            EXPECT_NE(line.find(colour), std::string::npos) << colour;
        }
    }
    // The two sets differ in every colour that carries a meaning.
    const auto& a = WarningPalette::Standard();
    const auto& b = WarningPalette::ColourSafe();
    EXPECT_NE(a.warnedCity, b.warnedCity);
    EXPECT_NE(a.prepared, b.prepared);
    EXPECT_NE(a.evacuated, b.evacuated);
    // These colours are C strings; wrapping one in std::string compares the characters instead of
    // the two addresses.
    EXPECT_NE(std::string(a.deathsText), b.deathsText);
}

TEST_F(CityInfoTest, AnAreaIconShowsItsNameAndGaugesOrNothingWhenTooSmallToRead) {
    WarnedAreaIcon icon(prefabs.Instantiate(WarnedAreaIcon::kPrefab, root.Screen()), ui);
    icon.SetAreaName("Haiti");
    // The width is read before the longer name replaces the short one, as the same icon is used
    // for both and its size follows the text.
    const float shortName = icon.Icon().Size().x;
    icon.SetAreaName("Dominican Republic");
    EXPECT_EQ(icon.Name.Text(), "Dominican Republic");
    EXPECT_GT(icon.Icon().Size().x, shortName);

    // The card hangs below its point, where the map writes the country's name.
    icon.SetWorldPosition({1.0f, 1.0f});
    // Pairs of camera size and whether the card can still be read: it shows up to 7 and is gone at
    // 8, so the limit lies between the two.
    const std::pair<float, bool> cases[] = {
        {1.0f, true}, {4.0f, true}, {7.0f, true}, {8.0f, false}, {12.0f, false}};
    for (const auto& [size, shown] : cases) {
        camera.SetOrthographicSize(size);
        // No damage report is needed here: with null the refresh still settles whether the card
        // shows at this zoom.
        icon.Refresh(nullptr);
        // The layout must run after the zoom has changed, or CanvasRect would give the card's
        // place from the previous case.
        root.Update();
        EXPECT_EQ(icon.Card.ActiveInHierarchy(), shown) << size;
        const platform::ui::Rect card = icon.Card.CanvasRect();
        const platform::ui::Vec2 point = root.ScreenToCanvas(camera.WorldToScreen({1.0f, 1.0f}));
        // Canvas y grows upwards, so the card's top edge has to lie under the point. The gap of 8
        // is multiplied by the icon's own scale because it shrinks along with the card, and it is
        // checked for hidden cards too.
        EXPECT_LT(card.Max().y, point.y - 8.0f * icon.Icon().Transform().localScale) << size;
    }
}

TEST_F(CityInfoTest, AreaCardsThatWouldCoverAnEarlierOneWaitUntilTheViewGivesThemRoom) {
    platform::Log log;
    log.SetEchoToStderr(false);
    const damage::MapManager::AreaFactory factory(
        [](const map::AreaFileData& d) { return std::make_unique<damage::PlayerArea>(d); });
    map::MapHelper helper(resources);
    platform::WorldMapKit kit;
    // The pool needs a map manager to be built, but this one is given no map; the areas are made
    // by hand below.
    damage::MapManager noMap(bus, factory, helper, kit, resources, log);
    auto& container = root.Screen().Emplace<platform::ui::Widget>("AreaIconContainer");
    // Anchors at opposite corners with no size difference stretch the container over the whole
    // screen, so icons are placed across the full view.
    container.Transform().anchorMin = {0.0f, 0.0f};
    container.Transform().anchorMax = {1.0f, 1.0f};
    container.Transform().sizeDelta = {0.0f, 0.0f};
    WarnedAreaIconPool pool(prefabs, container, ui, noMap);
    // Makes an area from an id, a name and a place on the x axis. The three differ in x alone,
    // which leaves their distance as the one thing that decides whether cards overlap.
    const auto area = [](std::int32_t id, const char* name, float x) {
        map::AreaFileData data;
        data.Id = id;
        data.Name = name;
        data.Position = {x, 0.0f};
        return std::make_unique<damage::PlayerArea>(data);
    };
    const auto first = area(1, "Artibonite", 0.0f);
    const auto next = area(2, "Centre", 0.5f);
    const auto far = area(3, "Sud", 4.0f);
    // Looks the icon up by its area's name and asks for the card inside it. The icon itself stays
    // in the tree while its card is hidden.
    const auto shown = [&](const char* name) {
        return container.FindByName(name)->FindByName("Card")->ActiveInHierarchy();
    };
    // The order of spawning decides who keeps the room: Artibonite comes first, so Centre, 0.5
    // away, gives way to it, while Sud at 4.0 is clear of both.
    auto& firstIcon = pool.Spawn(*first);
    pool.Spawn(*next);
    pool.Spawn(*far);
    camera.SetOrthographicSize(4.0f);
    pool.Refresh();
    EXPECT_TRUE(shown("Artibonite"));
    EXPECT_FALSE(shown("Centre"));
    EXPECT_TRUE(shown("Sud"));
    EXPECT_EQ(
        dynamic_cast<platform::ui::Label&>(*container.FindByName("Sud")->FindByName("Name")).Text(),
        "Sud");

    // Closer in, the two lie apart and both show; so does the second once
    // the first is no longer warned.
    camera.SetOrthographicSize(1.0f);
    // From size 4 to size 1 the same 0.5 between the two covers four times as much of the screen.
    pool.Refresh();
    EXPECT_TRUE(shown("Artibonite"));
    EXPECT_TRUE(shown("Centre"));
    camera.SetOrthographicSize(4.0f);
    // Back at the size where Centre was hidden, so the freed room is the only reason left for its
    // card to show.
    pool.Despawn(firstIcon);
    pool.Refresh();
    EXPECT_TRUE(shown("Centre"));
}

TEST_F(CityInfoTest, TheProgressBarShowsSharesValuesAndOwnedAbilitiesInTheirSlots) {
    platform::Random random(4);
    // The bar finds its image and its value label by the names in this prefab. The three icons are
    // handed to it further down.
    CityInfoProgressBar bar(
        PrefabLoader::InstantiateText("Bar", R"({"type": "Rect", "name": "ProgressBar",
            "children": [{"type": "Image", "name": "Bar"},
                         {"type": "Label", "name": "ValuePercent"},
                         {"type": "Image", "name": "Icon0"}, {"type": "Image", "name": "Icon1"},
                         {"type": "Image", "name": "Icon2"}]})",
                                      root.Screen()),
        random);
    ASSERT_NE(bar.Bar(), nullptr);
    ASSERT_NE(bar.ValueText(), nullptr);
    bar.UpdateValue(0.25f);
    EXPECT_EQ(bar.ValueText()->Text(), "25.00%");
    EXPECT_FLOAT_EQ(bar.Bar()->FillAmount(), 0.25f);
    // The raw value is text only, rounded from 99.6 to 100; the fill comes from the second
    // argument and is not worked out from the first.
    bar.UpdateRawValue(99.6, 0.5f);
    EXPECT_EQ(bar.ValueText()->Text(), "100");
    EXPECT_FLOAT_EQ(bar.Bar()->FillAmount(), 0.5f);

    // Three abilities, only the second owned: only its slot shows, in place.
    platform::Log log;
    log.SetEchoToStderr(false);
    services::FeatureLogger logger(log, "Test", services::FeatureLoggingLevel::Info);
    progression::QuestLibrary quests(resources);
    galewright::testing::TempDir dir;
    progression::PlayerDataManager progress(
        logger, bus, quests, {dir.Path() / "progress.sav", "Test1234567890Abcdef", 1000});
    // Sized once and never grown, because the bar keeps pointers to the elements and a
    // reallocation would leave them dangling.
    std::vector<progression::AbilitySkill> abilities(3);
    for (std::size_t i = 0; i < abilities.size(); ++i) {
        abilities[i].AssetName = "Ability" + std::to_string(i);
        abilities[i].icon = "SkillIcons/Ability" + std::to_string(i);
        abilities[i].cost = 1;
        // Abilities and AbilityIcons are matched by index, so both get their entry in the same
        // pass.
        bar.Abilities.push_back(&abilities[i]);
        bar.AbilityIcons.push_back(dynamic_cast<platform::ui::Image*>(
            root.Screen().FindByName("Icon" + std::to_string(i))));
    }
    // One point pays for exactly one ability at a cost of 1. The purchase is asserted, since the
    // slots below mean nothing without it.
    progress.IncreaseSkillPoints(1);
    ASSERT_TRUE(progress.PurchaseSkill(&abilities[1]));
    bar.Init(progress);
    bar.UpdateAbilities();
    // The first slot stays empty: an owned ability is not moved up to fill the gap.
    EXPECT_FALSE(bar.AbilityIcons[0]->ActiveSelf());
    EXPECT_TRUE(bar.AbilityIcons[1]->ActiveSelf());
    EXPECT_EQ(bar.AbilityIcons[1]->sprite, "SkillIcons/Ability1");
    EXPECT_FALSE(bar.AbilityIcons[2]->ActiveSelf());
}

}  // namespace
}  // namespace galewright::ui::cityinfo
