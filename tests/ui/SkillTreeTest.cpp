// The skill tree screen on its real prefabs and the real skill catalogue,
// with the player's progress in a save file of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/signals/SkillSignals.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Polyline.h"
#include "platform/ui/PrefabError.h"
#include "platform/ui/Toggle.h"
#include "progression/PlayerDataManager.h"
#include "progression/QuestLibrary.h"
#include "progression/SkillCatalogue.h"
#include "progression/StrengthSkill.h"
#include "services/FeatureLogger.h"
#include "testing/TestSupport.h"
#include "ui/UiFixture.h"
#include "ui/skilltree/LineDirection.h"
#include "ui/skilltree/SelectedSkillIcon.h"
#include "ui/skilltree/SkillIcons.h"
#include "ui/skilltree/SkillTreeLayout.h"
#include "ui/skilltree/SkillTreeUI.h"

namespace galewright::ui::skilltree {
namespace {

using platform::ui::Color;
using platform::ui::Rect;
using platform::ui::Vec2;
using Type = SkillPanel::SkillPanelType;

constexpr Color kWhite{255, 255, 255, 255};

// Puts the skill tree on a screen with real progress, quests and skills behind it. A test gives
// points or buys through the progress store or the screen's own button, and reads back what the
// buttons, lines and description show.
class SkillTreeTest : public ::testing::Test, protected testing::ScreenWorld {
  protected:
    SkillTreeTest() { log.SetEchoToStderr(false); }

    // The screen as a scene makes it: hidden, then opened by its signal.
    SkillTreeUI& Open() {
        // A screen held from before is destroyed only after the new one is made. Any button or
        // description reference taken from the old one ends with it.
        screen = SkillTreeUI::Create(prefabs, root.Screen(), catalogue, progress, bus);
        bus.Fire(signals::SkillTreeUIToggleSignal{});
        return *screen;
    }
    // Needs a screen made before the call. The name is the skill's AssetName, not the name shown
    // to the player.
    SkillButton& Button(const char* assetName) const {
        SkillButton* button = screen->FindButton(assetName);
        EXPECT_NE(button, nullptr) << assetName;
        return *button;
    }
    // Gives points and buys skills through the progress store, as earlier
    // visits to the screen would have.
    void Own(std::initializer_list<const char*> assetNames) {
        for (const char* name : assetNames) {
            // List prerequisites before the skills that need them, because each purchase has to
            // succeed in turn.
            const progression::BaseSkill* skill = catalogue.Find(name);
            ASSERT_NE(skill, nullptr) << name;
            // Gives exactly the price, which the purchase then takes, so the balance is the same
            // afterwards and tests can add their points on top.
            progress.IncreaseSkillPoints(skill->cost);
            ASSERT_TRUE(progress.PurchaseSkill(skill)) << name;
        }
    }
    // The line into a button from one prerequisite.
    static const SkillLine* LineFrom(const SkillButton& button, const char* prerequisite) {
        for (const auto& line : button.Lines()) {
            if (line->Skill != nullptr && line->Skill->AssetName == prerequisite) return line.get();
        }
        // Null means the button has no line from that skill; tests check for it before reading the
        // line.
        return nullptr;
    }
    // Searches the whole tree under the root, not just one tab, so a box left behind on a hidden
    // tab is found as well.
    [[nodiscard]] std::vector<platform::ui::Widget*> SelectionBoxes() {
        return root.Root().FindAllByTag(SelectedSkillIcon::kTag);
    }
    // Turns the skill's colour from fractions into bytes the way the icon has to show it, rounding
    // rather than cutting off: 0.5 becomes 127.5 and then 128.
    static Color Owned(const progression::BaseSkill& skill) {
        const auto c = [](float v) {
            return static_cast<std::uint8_t>(std::lround(v * 255.0f));
        };
        return {c(skill.OwnedColor.r), c(skill.OwnedColor.g), c(skill.OwnedColor.b),
                c(skill.OwnedColor.a)};
    }

    platform::Log log;
    services::FeatureLogger logger{log, "Test", services::FeatureLoggingLevel::Info};
    progression::QuestLibrary quests{resources};
    galewright::testing::TempDir dir;
    // Built from the logger, the quests and the folder, so it has to stay declared after them.
    progression::PlayerDataManager progress{
        logger, bus, quests, {dir.Path() / "progress.sav", "Test1234567890Abcdef", 1000}};
    progression::SkillCatalogue catalogue = progression::SkillCatalogue::Load(resources);
    // Declared last and so destroyed first, while the progress store and the catalogue it was made
    // from still exist.
    std::unique_ptr<SkillTreeUI> screen;
};

TEST_F(SkillTreeTest, EverySkillHasOneButtonInItsTabWithALinePerPrerequisite) {
    Open();
    const std::vector<std::pair<Type, std::vector<const progression::BaseSkill*>>> kinds{
        {Type::Strength, {}}, {Type::Capacity, {}}, {Type::Ability, {}}};
    std::size_t skills = 0;
    const auto check = [&](const progression::BaseSkill& skill, Type type) {
        ++skills;
        SkillButton& button = Button(skill.AssetName.c_str());
        EXPECT_EQ(button.ParentPanel().Type, type) << skill.AssetName;
        EXPECT_EQ(button.NameLabel.Text(), skill.skillName);
        std::size_t prerequisites = 0;
        for (const progression::BaseSkill* p : {skill.dependsOn, skill.dependsOn2}) {
            // Either prerequisite may be null, and such a slot must not ask for a line.
            if (p == nullptr) continue;
            ++prerequisites;
            EXPECT_NE(LineFrom(button, p->AssetName.c_str()), nullptr)
                << skill.AssetName << " from " << p->AssetName;
        }
        // The loop found a line for each prerequisite; the matching count shows there are no
        // further ones.
        EXPECT_EQ(button.Lines().size(), prerequisites) << skill.AssetName;
    };
    for (const auto& s : catalogue.strength) check(*s, Type::Strength);
    for (const auto& s : catalogue.capacity) check(*s, Type::Capacity);
    for (const auto& s : catalogue.abilities) check(*s, Type::Ability);
    // Each skill was found above, so an equal count means there is no button left over that
    // belongs to no skill.
    EXPECT_EQ(screen->Buttons().size(), skills);
    // Pins the size of the catalogue. Adding or removing a skill means changing this number.
    EXPECT_EQ(skills, 34U);
}

// The graph reads well: inside its tab's area, no two buttons overlap and no
// line runs across a button other than the two it joins.
TEST_F(SkillTreeTest, ButtonsStayApartInsideTheirTabAndLinesCrossNoButton) {
    Open();
    for (const Type type : {Type::Strength, Type::Capacity, Type::Ability}) {
        SkillPanel& panel = screen->TabPanel(type);
        // Button positions are measured from the middle of the area, so its edges lie at plus and
        // minus half its size.
        const Vec2 area = panel.ButtonArea.Size();
        // The button's rectangle in the area's coordinates. A 120 by 100 button centred at (200,
        // 50) starts at (140, 0).
        const auto box = [](const SkillButton* b) {
            const Rect local = b->Widget.LocalRect();
            const Vec2 at = b->Widget.Transform().anchoredPosition;
            return Rect{at.x + local.x, at.y + local.y, local.width, local.height};
        };
        for (const SkillButton* a : panel.Buttons()) {
            const Rect r = box(a);
            EXPECT_GE(r.x, -area.x / 2) << a->Skill.AssetName;
            EXPECT_LE(r.x + r.width, area.x / 2) << a->Skill.AssetName;
            EXPECT_GE(r.y, -area.y / 2) << a->Skill.AssetName;
            EXPECT_LE(r.y + r.height, area.y / 2) << a->Skill.AssetName;
            for (const SkillButton* b : panel.Buttons()) {
                if (a == b) continue;
                const Rect overlap = r.Intersect(box(b));
                // Buttons may touch. They overlap only if the shared rectangle has both a width
                // and a height.
                EXPECT_TRUE(overlap.width == 0.0f || overlap.height == 0.0f)
                    << a->Skill.AssetName << " overlaps " << b->Skill.AssetName;
            }
            for (const auto& line : a->Lines()) {
                const Vec2 p = line->Line().points[0];
                const Vec2 q = line->Line().points[1];
                for (const SkillButton* c : panel.Buttons()) {
                    // A line starts at its own button and ends at its prerequisite, so these two
                    // are left out.
                    if (c == a || &c->Skill == line->Skill) continue;
                    const Rect cr = box(c);
                    for (int step = 1; step < 64; ++step) {
                        const float t = static_cast<float>(step) / 64.0f;
                        const Vec2 at = p + (q - p) * t;
                        EXPECT_FALSE(cr.Contains(at))
                            << "line " << line->Skill->AssetName << " -> " << a->Skill.AssetName
                            << " crosses " << c->Skill.AssetName;
                        // One point inside is enough to report this button; going on would repeat
                        // the same failure for its neighbours.
                        if (cr.Contains(at)) break;
                    }
                }
            }
        }
    }
}

TEST_F(SkillTreeTest, ItOpensHiddenAndTheToggleSignalAndCloseButtonFlipIt) {
    screen = SkillTreeUI::Create(prefabs, root.Screen(), catalogue, progress, bus);
    EXPECT_FALSE(screen->IsShown());
    EXPECT_TRUE(SelectionBoxes().empty()) << "nothing is selected before a tab is seen";
    bus.Fire(signals::SkillTreeUIToggleSignal{});
    ASSERT_TRUE(screen->IsShown());
    // The strength tab opens on its default skill, described and boxed.
    const SkillPanel& strength = screen->TabPanel(Type::Strength);
    ASSERT_NE(strength.DefaultSkillToSelect, nullptr);
    // Compares addresses, so the description has to point at the very skill of the default button.
    EXPECT_EQ(screen->Description().SelectedSkill(), &strength.DefaultSkillToSelect->Skill);
    EXPECT_EQ(screen->Description().SkillName.Text(),
              strength.DefaultSkillToSelect->Skill.skillName);
    ASSERT_EQ(SelectionBoxes().size(), 1U);
    EXPECT_EQ(SelectionBoxes().front()->Parent(), &strength.DefaultSkillToSelect->Widget);
    screen->CloseButton.Click();
    EXPECT_FALSE(screen->IsShown());
    // The close button and the signal act on the same state: after closing by button, one signal
    // opens the screen again.
    bus.Fire(signals::SkillTreeUIToggleSignal{});
    EXPECT_TRUE(screen->IsShown());
}

TEST_F(SkillTreeTest, ASkillWithoutPrerequisitesHasNoLineAndIsBuyableOncePointsSuffice) {
    Open();
    SkillButton& storm = Button("StormSurge");
    EXPECT_TRUE(storm.Lines().empty());
    storm.Click();
    auto& d = screen->Description();
    // Singular for a price of one; other tests expect the plural for larger prices.
    EXPECT_EQ(d.DescriptionCostText.Text(), "1 Point");
    EXPECT_EQ(d.UpgradeStatText.Text(), storm.Skill.ToString());
    EXPECT_EQ(d.DescriptionText.Text(), storm.Skill.description);
    EXPECT_TRUE(d.PurchaseButton.ActiveSelf());
    EXPECT_FALSE(d.PurchaseButton.Interactable()) << "no points yet";
    progress.IncreaseSkillPoints(1);
    // The skill is not clicked again. The button has to follow the change of points by itself
    // while the skill stays selected.
    EXPECT_TRUE(d.PurchaseButton.Interactable());
}

// Feeding Frenzy needs Storm Surge or Shearing Winds: either one is enough.
TEST_F(SkillTreeTest, TwoPrerequisitesEitherOneOpensTheSkill) {
    struct Case {
        std::vector<const char*> owned;
        bool buyable;
    };
    // With neither skill owned Feeding Frenzy stays shut, and each of the two opens it alone.
    const std::vector<Case> cases{{{}, false}, {{"StormSurge"}, true}, {{"ShearingWinds"}, true}};
    for (const Case& c : cases) {
        galewright::testing::TempDir own;
        progression::PlayerDataManager player(logger, bus, quests,
                                              {own.Path() / "p.sav", "Test1234567890Abcdef", 1000});
        for (const char* name : c.owned) {
            // One point pays for either of the two skills.
            player.IncreaseSkillPoints(1);
            ASSERT_TRUE(player.PurchaseSkill(catalogue.Find(name)));
        }
        // More than the skill costs, so that only the prerequisites can decide whether it is for
        // sale.
        player.IncreaseSkillPoints(10);
        // The tree ends with its round of the loop, so the toggle signal of the next round, on the
        // same bus, opens only the new tree.
        auto tree = SkillTreeUI::Create(prefabs, root.Screen(), catalogue, player, bus);
        bus.Fire(signals::SkillTreeUIToggleSignal{});
        tree->FindButton("FeedingFrenzy")->Click();
        EXPECT_EQ(tree->Description().PurchaseButton.Interactable(), c.buyable)
            << c.owned.size() << " owned";
    }
}

TEST_F(SkillTreeTest, BothLinesOfTwoPrerequisitesTurnGreenEachWithItsOwn) {
    Open();
    const SkillButton& frenzy = Button("FeedingFrenzy");
    ASSERT_EQ(frenzy.Lines().size(), 2U);
    const SkillLine* fromSurge = LineFrom(frenzy, "StormSurge");
    const SkillLine* fromShear = LineFrom(frenzy, "ShearingWinds");
    ASSERT_NE(fromSurge, nullptr);
    ASSERT_NE(fromShear, nullptr);
    // Remembered before anything is bought, to show later that the line from the other skill kept
    // its colour.
    const Color unowned = fromSurge->Line().color;
    EXPECT_NE(unowned, SkillLine::kOwnedColor);
    // Where the two lines meet, a mark says one of them is enough; a skill
    // with one prerequisite has none.
    ASSERT_NE(frenzy.EitherMark, nullptr);
    EXPECT_TRUE(frenzy.EitherMark->ActiveSelf());
    EXPECT_EQ(frenzy.EitherText->Text(), "ONE OF");
    EXPECT_NE(frenzy.EitherText->TextColor(), SkillLine::kOwnedColor);
    EXPECT_FALSE(Button("RisingTide").EitherMark->ActiveSelf());
    EXPECT_FALSE(Button("StormSurge").EitherMark->ActiveSelf());

    // Two points cover both purchases below, at one point each.
    progress.IncreaseSkillPoints(2);
    Button("ShearingWinds").Click();
    screen->Description().PurchaseButton.Click();
    EXPECT_EQ(fromShear->Line().color, SkillLine::kOwnedColor);
    // Buying Shearing Winds must not colour the line from Storm Surge, although both end at the
    // same button.
    EXPECT_EQ(fromSurge->Line().color, unowned);
    // The mark turns green with the first of the two, since that one already opens the skill.
    EXPECT_EQ(frenzy.EitherText->TextColor(), SkillLine::kOwnedColor) << "one is enough";
    Button("StormSurge").Click();
    screen->Description().PurchaseButton.Click();
    EXPECT_EQ(fromSurge->Line().color, SkillLine::kOwnedColor);

    // Lines from skills owned before the screen was made are green at once.
    auto again = SkillTreeUI::Create(prefabs, root.Screen(), catalogue, progress, bus);
    for (const auto& line : again->FindButton("HardLandfall")->Lines()) {
        EXPECT_EQ(line->Line().color, SkillLine::kOwnedColor) << line->Skill->AssetName;
    }
}

TEST_F(SkillTreeTest, TooFewPointsShowTheButtonDisabledUntilThePointsChange) {
    Own({"ShearingWinds", "RoofRipper"});  // Flattening Gusts (5) is open
    Open();
    // Own left the balance at zero, so the player has 3 points here against a price of 5.
    progress.IncreaseSkillPoints(3);
    SkillButton& gusts = Button("FlatteningGusts");
    ASSERT_EQ(gusts.Skill.cost, 5);
    gusts.Click();
    auto& d = screen->Description();
    EXPECT_TRUE(d.PurchaseButton.ActiveSelf());
    EXPECT_FALSE(d.PurchasedIcon.ActiveSelf());
    EXPECT_FALSE(d.PurchaseButton.Interactable());
    // 3 and 2 make exactly the price, and that is enough.
    progress.IncreaseSkillPoints(2);
    EXPECT_TRUE(d.PurchaseButton.Interactable());
    // A negative amount takes points away. At 4 the button has to go dark again without a new
    // click on the skill.
    progress.IncreaseSkillPoints(-1);
    EXPECT_FALSE(d.PurchaseButton.Interactable());
    EXPECT_EQ(screen->SkillPointText.Text(), "4 Hurricane Points Available");
    progress.IncreaseSkillPoints(-3);
    // The singular is for exactly one point; zero takes the plural again.
    EXPECT_EQ(screen->SkillPointText.Text(), "1 Hurricane Point Available");
    progress.IncreaseSkillPoints(-1);
    EXPECT_EQ(screen->SkillPointText.Text(), "0 Hurricane Points Available");
}

// Each button shows what its skill is to the player: owned, locked by its
// prerequisites (faded), or its price, lit when the points pay for it; a
// quest's reward wears its badge instead. The states follow the points and
// every purchase, since buying one skill opens others.
TEST_F(SkillTreeTest, EachButtonWearsItsStateAndFollowsPointsAndPurchases) {
    Own({"StormSurge"});
    progress.IncreaseSkillPoints(2);
    Open();
    // What one button should look like. The lit colour marks a price the player can pay now, and
    // fading marks a skill whose prerequisites are missing, so the two never go together in these
    // cases.
    struct Case {
        const char* skill;
        const char* tag;  // null: no tag
        bool lit;
        bool faded;
    };
    const auto check = [&](const char* when, const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            const SkillButton& b = Button(c.skill);
            ASSERT_NE(b.StateTag, nullptr);
            EXPECT_EQ(b.StateTag->ActiveSelf(), c.tag != nullptr) << when << c.skill;
            if (c.tag != nullptr) {
                EXPECT_EQ(b.StateText->Text(), c.tag) << when << c.skill;
            }
            EXPECT_EQ(b.Widget.color == SkillButton::kAffordableColor, c.lit) << when << c.skill;
            // The icon and the name fade through their group alpha, and both have to, or a locked
            // skill would look half open.
            EXPECT_EQ(b.Icon.GroupAlpha() < 1.0f, c.faded) << when << c.skill;
            EXPECT_EQ(b.NameLabel.GroupAlpha() < 1.0f, c.faded) << when << c.skill;
        }
    };
    // With 2 points, prices of 1 and 2 are lit and 3 is not. Hard Landfall is not faded, because
    // Storm Surge already opens it and only points are missing. Warm Water Feeding is a quest's
    // reward and shows no price.
    check("2 points: ", {{"StormSurge", "OWNED", false, false},
                         {"ShearingWinds", "1 POINT", true, false},
                         {"FeedingFrenzy", "2 POINTS", true, false},
                         {"HardLandfall", "3 POINTS", false, false},
                         {"RoofRipper", "LOCKED", false, true},
                         {"WarmWaterFeeding", nullptr, false, false}});
    progress.IncreaseSkillPoints(1);
    // The third point lights Hard Landfall without a purchase or a click.
    check("3 points: ", {{"HardLandfall", "3 POINTS", true, false}});
    Button("ShearingWinds").Click();
    screen->Description().PurchaseButton.Click();
    // The purchase leaves 2 points. Roof Ripper changes from locked to its price of 3 but stays
    // unlit, and Flattening Gusts stays locked because one purchase opens only the next step.
    check("Shearing Winds bought: ", {{"ShearingWinds", "OWNED", false, false},
                                      {"RoofRipper", "3 POINTS", false, false},
                                      {"FlatteningGusts", "LOCKED", false, true}});
}

// A skill that cannot be bought says why over its dimmed purchase button:
// the prerequisites to get first (with the quest of one a quest gives) and
// the points still missing; pressing the button changes nothing. The
// prerequisite rule reads under the skill's effects.
TEST_F(SkillTreeTest, TheDescriptionSaysWhatTheSkillNeedsAndWhyAPurchaseIsRefused) {
    struct Case {
        std::vector<const char*> owned;
        std::int32_t points;  // in hand besides what the owned skills cost
        const char* skill;
        const char* needs;
        const char* refusal;
    };
    // Roof Ripper with no points shows both reasons, first the prerequisite and then the 3 missing
    // points. Feeding Frenzy with 5 points names only the prerequisites, and with Shearing Winds
    // owned and no points only the 2 missing ones. Rewards and owned skills are not refused at
    // all, so their text stays empty.
    const std::vector<Case> cases{
        {{}, 1, "StormSurge", "", ""},
        {{}, 0, "StormSurge", "", "You need 1 more point."},
        {{},
         0,
         "RoofRipper",
         "Needs Shearing Winds",
         "Locked: get Shearing Winds first.\nYou need 3 more points."},
        {{},
         5,
         "FeedingFrenzy",
         "Needs Storm Surge or Shearing Winds",
         "Locked: get Storm Surge or Shearing Winds first."},
        {{"ShearingWinds"},
         0,
         "FeedingFrenzy",
         "Needs Storm Surge or Shearing Winds",
         "You need 2 more points."},
        {{"ShearingWinds"}, 2, "FeedingFrenzy", "Needs Storm Surge or Shearing Winds", ""},
        {{},
         10,
         "ForwardSpeed",
         "Needs Warm Water Feeding or Tight Turns",
         "Locked: get Warm Water Feeding (quest 1) or Tight Turns (quest 3) first."},
        {{}, 0, "WarmWaterFeeding", "", ""},
        {{}, 0, "VaporEngine", "", ""},  // its quest gives it, prerequisite or not
        {{"StormSurge"}, 0, "StormSurge", "", ""},
    };
    for (const Case& c : cases) {
        galewright::testing::TempDir own;
        progression::PlayerDataManager player(logger, bus, quests,
                                              {own.Path() / "p.sav", "Test1234567890Abcdef", 1000});
        for (const char* name : c.owned) {
            // Pays each owned skill exactly, so the points added after the loop are what the
            // player holds.
            player.IncreaseSkillPoints(catalogue.Find(name)->cost);
            ASSERT_TRUE(player.PurchaseSkill(catalogue.Find(name)));
        }
        player.IncreaseSkillPoints(c.points);
        auto tree = SkillTreeUI::Create(prefabs, root.Screen(), catalogue, player, bus);
        bus.Fire(signals::SkillTreeUIToggleSignal{});
        SkillButton& button = *tree->FindButton(c.skill);
        button.Click();
        const auto& d = tree->Description();
        const std::string why = fmt::format("{} with {} points", c.skill, c.points);
        EXPECT_EQ(d.RequirementText.Text(), c.needs) << why;
        EXPECT_EQ(d.RefusalText.Text(), c.refusal) << why;
        // Owned skills and rewards have no purchase button on show, so its state matters only
        // where it is visible.
        if (d.PurchaseButton.ActiveSelf()) {
            // The button and the text have to agree: it can be pressed exactly when there is
            // nothing to say against the purchase.
            EXPECT_EQ(d.PurchaseButton.Interactable(), std::string(c.refusal).empty()) << why;
        }
        if (!std::string(c.refusal).empty()) {
            // Clicks the dimmed button on purpose: no skill may be gained and the reason has to
            // stay on screen.
            d.PurchaseButton.Click();
            EXPECT_FALSE(player.HasSkill(&button.Skill)) << why;
            EXPECT_EQ(d.RefusalText.Text(), c.refusal) << why;
        }
    }
}

// Whatever the window's shape, the tree's area and the description fill the
// panel from just under the tabs to its foot, and the tree sits in the
// middle of its area: no empty band above it.
TEST_F(SkillTreeTest, TheTreeFillsThePanelUnderTheTabsAtEveryWindowShape) {
    Open();
    const auto& panel = screen->Panel();
    // Wide, nearly square, upright and very wide, so a layout that fits only one shape fails at
    // another.
    for (const Vec2 window : {Vec2{1280.0f, 720.0f}, Vec2{1024.0f, 768.0f}, Vec2{768.0f, 1024.0f},
                              Vec2{2560.0f, 1080.0f}}) {
        // The rectangles are read anew after each change of size; those of the round before no
        // longer hold.
        root.SetScreenSize(window);
        const std::string at = fmt::format("{}x{}: ", window.x, window.y);
        // Canvas coordinates, because these widgets sit under different parents and their own
        // positions could not be compared.
        const Rect frame = panel.Bind<platform::ui::Widget>("Panel").CanvasRect();
        const Rect tabs = screen->Tab(Type::Strength).Tab.CanvasRect();
        const Rect tree = panel.Bind<platform::ui::Widget>("TreeArea").CanvasRect();
        const Rect description = panel.Bind<platform::ui::Widget>("DescriptionArea").CanvasRect();
        // Y grows upwards, so this is the gap between the lower edge of the tabs and the top of
        // the tree area. It may run from 0, where they touch, to 30.
        EXPECT_GE(tabs.y - tree.Max().y, 0.0f) << at;
        EXPECT_LE(tabs.y - tree.Max().y, 30.0f) << at << "band over the tree";
        EXPECT_LE(tree.y - frame.y, 30.0f) << at;
        EXPECT_FLOAT_EQ(description.Max().y, tree.Max().y) << at;
        EXPECT_FLOAT_EQ(description.y, tree.y) << at;
        EXPECT_LE(tree.Max().x, description.x) << at;

        // Each starts at the opposite edge of the area, so the first button replaces both and the
        // loop ends with the true top and bottom of the buttons.
        float top = tree.y;
        float bottom = tree.Max().y;
        for (const SkillButton* b : screen->TabPanel(Type::Strength).Buttons()) {
            const Rect r = b->Widget.CanvasRect();
            top = std::max(top, r.Max().y);
            bottom = std::min(bottom, r.y);
        }
        EXPECT_GT(bottom, tree.y) << at;
        // The gaps above and below may differ by one unit at most. In an area from 0 to 500,
        // buttons reaching from 40 to 460 leave 40 on each side.
        EXPECT_NEAR(tree.Max().y - top, bottom - tree.y, 1.0f) << at << "tree in the middle";
    }
}

TEST_F(SkillTreeTest, BuyingShowsPurchasedRecoloursTheIconGreensItsLinesAndShowsTheBalance) {
    progress.IncreaseSkillPoints(5);
    Open();
    EXPECT_EQ(screen->SkillPointText.Text(), "5 Hurricane Points Available");
    SkillButton& surge = Button("StormSurge");
    // White leaves the icon's picture untinted; owning the skill replaces it with the skill's own
    // colour.
    EXPECT_EQ(surge.Icon.color, kWhite);
    surge.Click();
    auto& d = screen->Description();
    ASSERT_TRUE(d.PurchaseButton.Interactable());
    d.PurchaseButton.Click();

    EXPECT_TRUE(progress.HasSkill(&surge.Skill));
    // The purchase swaps the button for the purchased sign at once, with the skill still selected
    // and not clicked again.
    EXPECT_FALSE(d.PurchaseButton.ActiveSelf());
    EXPECT_TRUE(d.PurchasedIcon.ActiveSelf());
    EXPECT_EQ(d.PurchasedText->Text(), "Purchased");
    EXPECT_EQ(surge.Icon.color, Owned(surge.Skill));
    EXPECT_EQ(screen->SkillPointText.Text(), "4 Hurricane Points Available");
    // One purchase has to reach the lines of all three skills that depend on it, not just the
    // first.
    for (const char* dependant : {"RisingTide", "FeedingFrenzy", "HardLandfall"}) {
        const SkillLine* line = LineFrom(Button(dependant), "StormSurge");
        ASSERT_NE(line, nullptr) << dependant;
        EXPECT_EQ(line->Line().color, SkillLine::kOwnedColor) << dependant;
    }
    // Another skill's icon stays white.
    EXPECT_EQ(Button("ShearingWinds").Icon.color, kWhite);
}

TEST_F(SkillTreeTest, TwoTapsLeaveOneSelectionBoxOnTheSecondButton) {
    Open();
    SkillButton& second = Button("RisingTide");
    Button("ShearingWinds").Click();
    second.Click();
    // Collected only after both clicks. A box that was added and not moved would leave two here.
    const auto boxes = SelectionBoxes();
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes.front()->Parent(), &second.Widget);
    // Zero means the box sits centred on its new button and brought no offset from the old one.
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(boxes.front()->Transform().anchoredPosition, (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(screen->Description().SelectedSkill(), &second.Skill);
}

TEST_F(SkillTreeTest, LinesAttachAtTheMiddleOfTheSidesTheButtonsName) {
    // Centred on zero, so each side's middle is half the width or half the height away: 60 to the
    // east, 50 to the north.
    const Rect centred{-60.0f, -50.0f, 120.0f, 100.0f};
    const std::vector<std::pair<LineDirection, Vec2>> sides{{LineDirection::North, {0.0f, 50.0f}},
                                                            {LineDirection::South, {0.0f, -50.0f}},
                                                            {LineDirection::East, {60.0f, 0.0f}},
                                                            {LineDirection::West, {-60.0f, 0.0f}}};
    for (const auto& [side, offset] : sides) {
        // Cast to a number so that a failure can print which side it was; a scoped enum does not
        // stream by itself.
        EXPECT_EQ(AttachOffset(side, centred), offset) << static_cast<int>(side);
    }

    Open();
    const SkillButton& tide = Button("RisingTide");
    const SkillButton& surge = Button("StormSurge");
    ASSERT_EQ(tide.Input, LineDirection::North);
    // Taken from one button and used for both ends, which holds as long as the buttons are equally
    // tall.
    const float half = tide.Widget.Size().y / 2.0f;
    const SkillLine* line = LineFrom(tide, "StormSurge");
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->Line().points.size(), 2U);
    // The line starts at the top of the dependent button and ends at the bottom of the
    // prerequisite, which stands above it in the tree.
    EXPECT_EQ(line->Line().points[0],
              tide.Widget.Transform().anchoredPosition + (Vec2{0.0f, half}));
    EXPECT_EQ(line->Line().points[1],
              surge.Widget.Transform().anchoredPosition - (Vec2{0.0f, half}));
    // Lines belong to the tab's own line layer and not to a button, so both ends are in the
    // coordinates the buttons are placed in.
    EXPECT_EQ(line->Line().Parent(), &screen->TabPanel(Type::Strength).Lines);
}

TEST_F(SkillTreeTest, ATabShowsItsPanelAndSelectsItsDefaultSkill) {
    Open();
    SkillCategoryButton& capacity = screen->Tab(Type::Capacity);
    capacity.Tab.SetIsOn(true);
    EXPECT_TRUE(capacity.View.ActiveSelf());
    // Turning one tab on has to hide the panel of the other; the test does not turn the strength
    // tab off itself.
    EXPECT_FALSE(screen->TabPanel(Type::Strength).View.ActiveSelf());
    const SkillButton* defaultSkill = screen->TabPanel(Type::Capacity).DefaultSkillToSelect;
    ASSERT_NE(defaultSkill, nullptr);
    EXPECT_EQ(screen->Description().SelectedSkill(), &defaultSkill->Skill);
    ASSERT_EQ(SelectionBoxes().size(), 1U);
    EXPECT_EQ(SelectionBoxes().front()->Parent(), &defaultSkill->Widget);

    // Reopening the screen selects the open tab's default again.
    Button("JetStream").Click();
    // The first signal closes the screen and the second opens it. Jet Stream was selected, so the
    // default has to be chosen again on opening.
    bus.Fire(signals::SkillTreeUIToggleSignal{});
    bus.Fire(signals::SkillTreeUIToggleSignal{});
    EXPECT_EQ(screen->Description().SelectedSkill(), &defaultSkill->Skill);
}

// Quests pay points without a point signal; the screen reads them when opened.
TEST_F(SkillTreeTest, OpeningShowsPointsPaidWhileItWasClosed) {
    Open();
    bus.Fire(signals::SkillTreeUIToggleSignal{});
    // Guards the call to front() on the next line, which needs a quest in the list.
    ASSERT_FALSE(progress.RealisticQuests().empty());
    progress.CompleteQuest(*progress.RealisticQuests().front());
    bus.Fire(signals::SkillTreeUIToggleSignal{});
    // Reads the amount from the progress store, so the test does not depend on what the quest
    // pays.
    EXPECT_EQ(screen->SkillPointText.Text(),
              fmt::format("{} Hurricane Points Available", progress.SkillPoints()));
}

// Quest 1's reward gives Warm Water Feeding: the tree badges it with the
// quest, never sells it, says how to get it, and once the quest is done
// opens on it, owned, with an explanation, whether the screen existed then
// or is made afterwards.
TEST_F(SkillTreeTest, AQuestsRewardSkillNamesItsQuestAndTheTreeOpensOnItOnceGiven) {
    // Ten points, so that a missing purchase button cannot be put down to a lack of them.
    progress.IncreaseSkillPoints(10);
    Open();
    SkillButton& feeding = Button("WarmWaterFeeding");
    ASSERT_NE(feeding.Badge, nullptr);
    EXPECT_TRUE(feeding.Badge->ActiveSelf());
    EXPECT_EQ(feeding.BadgeText->Text(), "QUEST 1");
    EXPECT_FALSE(Button("StormSurge").Badge->ActiveSelf());
    feeding.Click();
    auto& d = screen->Description();
    EXPECT_EQ(d.DescriptionCostText.Text(), "Quest 1 reward");
    EXPECT_FALSE(d.PurchaseButton.ActiveSelf()) << "never sold, whatever the points";
    EXPECT_FALSE(d.PurchasedIcon.ActiveSelf());
    EXPECT_EQ(d.RewardText.Text(),
              "Free with quest 1, Bahama Banks: complete it and your storm owns this skill.");
    EXPECT_EQ(feeding.Icon.color, kWhite);
    Button("StormSurge").Click();
    // The reward text must not linger when a skill that is simply for sale is selected.
    EXPECT_EQ(d.RewardText.Text(), "");
    EXPECT_EQ(d.DescriptionCostText.Text(), "1 Point");
    Button("HardLandfall").Click();
    EXPECT_EQ(d.DescriptionCostText.Text(), "3 Points");

    bus.Fire(signals::SkillTreeUIToggleSignal{});  // closed while the quest is played
    progress.CompleteQuest(*progress.RealisticQuests().front());
    bus.Fire(signals::SkillTreeUIToggleSignal{});
    // Used for both cases, the screen that was there when the quest was done and one made later,
    // so the two cannot drift apart in what they show.
    const auto opensOnIt = [&](SkillTreeUI& tree) {
        SkillButton& given = *tree.FindButton("WarmWaterFeeding");
        // The strength tab was open before. The reward lies under capacity, so opening has to
        // change the tab as well as the selection.
        EXPECT_TRUE(tree.TabPanel(Type::Capacity).View.ActiveSelf());
        EXPECT_FALSE(tree.TabPanel(Type::Strength).View.ActiveSelf());
        EXPECT_EQ(tree.Description().SelectedSkill(), &given.Skill);
        EXPECT_EQ(given.Icon.color, Owned(given.Skill));
        EXPECT_EQ(given.StateText->Text(), "OWNED");
        EXPECT_TRUE(tree.Description().PurchasedIcon.ActiveSelf());
        // A gift reads Owned, where a skill paid for reads Purchased.
        EXPECT_EQ(tree.Description().PurchasedText->Text(), "Owned");
        EXPECT_EQ(tree.Description().RewardText.Text(),
                  "A reward of quest 1, Bahama Banks: your storm owns it for good.");
        const SkillLine* line = LineFrom(*tree.FindButton("DeepWarmWater"), "WarmWaterFeeding");
        ASSERT_NE(line, nullptr);
        // A skill that was given opens the way to others just as a bought one does, so its line
        // turns green too.
        EXPECT_EQ(line->Line().color, SkillLine::kOwnedColor);
    };
    opensOnIt(*screen);
    // Only the first opening after the quest: the next shows the open tab's default.
    bus.Fire(signals::SkillTreeUIToggleSignal{});
    bus.Fire(signals::SkillTreeUIToggleSignal{});
    EXPECT_EQ(d.SelectedSkill(), &screen->TabPanel(Type::Capacity).DefaultSkillToSelect->Skill);

    // The fresh screen has to open on the reward although the old one had already shown it. The
    // references d and feeding point into the old screen and must not be used from here on.
    screen = SkillTreeUI::Create(prefabs, root.Screen(), catalogue, progress, bus);
    bus.Fire(signals::SkillTreeUIToggleSignal{});
    opensOnIt(*screen);
}

// Every skill of the game has an icon (GameIconsTest); one without, as a
// skill added to the data before its icon would be, still shows something.
TEST_F(SkillTreeTest, ASkillShowsItsIconAndOneWithoutShowsItsInitialsOnThePlainIcon) {
    Open();
    SkillButton& button = Button("TooLittleTooLate");
    EXPECT_EQ(button.Icon.sprite, "SkillIcons/TooLittleTooLate");
    ASSERT_NE(button.Initials, nullptr);
    EXPECT_FALSE(button.Initials->ActiveSelf());

    // Made here and not in the catalogue, with an icon path that has no picture behind it.
    progression::StrengthSkill unknown;
    unknown.skillName = "Too Little, Too Late";
    unknown.icon = "SkillIcons/NotDrawnYet";
    SkillIcons(resources).Show(unknown, button.Icon, button.Initials);
    // The sprite is cleared as well, or the picture of the skill shown before would stay under the
    // initials.
    EXPECT_TRUE(button.Icon.sprite.empty());
    EXPECT_TRUE(button.Initials->ActiveSelf());
    EXPECT_EQ(button.Initials->Text(), "TL");
    // At most two letters come out. Four words still give TL, the small word in Wall of Water is
    // passed over, a single word gives its first two letters as they are written, small first
    // letters become capitals, and an empty name gives nothing.
    const std::vector<std::pair<std::string, std::string>> names{{"Too Little, Too Late", "TL"},
                                                                 {"Wall of Water", "WW"},
                                                                 {"Gridlock", "Gr"},
                                                                 {"mixed messages", "MM"},
                                                                 {"", ""}};
    for (const auto& [name, initials] : names) {
        EXPECT_EQ(SkillIcons::Initials(name), initials) << name;
    }
}

TEST_F(SkillTreeTest, APanelNeedsExactlyOneLinesWidget) {
    // One lines widget is right. With none there is nowhere to draw, and with a second one, even
    // nested under the buttons, it would be unclear which to use.
    const std::vector<std::pair<const char*, bool>> layouts{
        {R"({"type": "Rect", "name": "Tab", "children": [{"type": "Rect", "name": "Lines"},
             {"type": "Rect", "name": "Buttons"}]})",
         true},
        {R"({"type": "Rect", "name": "Tab", "children": [{"type": "Rect", "name": "Buttons"}]})",
         false},
        {R"({"type": "Rect", "name": "Tab", "children": [{"type": "Rect", "name": "Lines"},
             {"type": "Rect", "name": "Buttons", "children": [{"type": "Rect", "name": "Lines"}]}]})",
         false}};
    for (const auto& [json, fine] : layouts) {
        const auto tab = platform::ui::PrefabLoader::InstantiateText("Tab", json, root.Screen());
        if (fine) {
            // The check belongs to the constructor, so a faulty prefab fails when the panel is
            // made and not later when lines are drawn.
            EXPECT_NO_THROW(SkillPanel(tab, tab.Root(), Type::Ability)) << json;
        } else {
            EXPECT_THROW(SkillPanel(tab, tab.Root(), Type::Ability), platform::ui::PrefabError)
                << json;
        }
    }
}

TEST_F(SkillTreeTest, ALoopOfPrerequisitesIsCutInsteadOfHanging) {
    progression::StrengthSkill a;
    progression::StrengthSkill b;
    a.AssetName = "A";
    b.AssetName = "B";
    // Each skill needs the other, so following prerequisites without a stop would never end.
    a.dependsOn = &b;
    b.dependsOn = &a;
    const std::vector<const progression::BaseSkill*> skills{&a, &b};
    const auto slots = SkillTreeLayout::Arrange(skills, {100.0f, 100.0f});
    // Both skills still get a place; the layout may not drop one to break the loop. Stopping here
    // also keeps the indexing below inside the list.
    ASSERT_EQ(slots.size(), 2U);
    // Cutting the loop at one link leaves an ordinary chain, in which one skill stands a tier away
    // from the other.
    EXPECT_NE(slots[0].tier, slots[1].tier);
}

}  // namespace
}  // namespace galewright::ui::skilltree
