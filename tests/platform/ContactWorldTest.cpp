/*
 * Checks when the contact world tells colliders that they begin or stop touching. Moving a
 * collider changes nothing by itself: Step() compares the shapes and reports the changes since the
 * step before. Disabling a collider ends its contacts without waiting for a step, and destroying
 * one ends them silently. The tests log the events of each collider as strings and compare the
 * whole log, so that a repeated or missing event shows.
 */
#include "platform/ContactWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace galewright::platform {
namespace {

// Records "start:<other tag>" and "end:<other tag>" for one collider.
void Record(Collider& collider, std::vector<std::string>& events) {
    // The callbacks keep a reference to the list, so it must live as long as they can be called.
    collider.OnContactStart([&events](const Collider& other) {
        events.push_back("start:" + std::string(other.Tag()));
    });
    collider.OnContactEnd(
        [&events](const Collider& other) { events.push_back("end:" + std::string(other.Tag())); });
}

TEST(ContactWorldTest, CirclesReportOneStartAndOneEndPerContact) {
    ContactWorld world;
    Collider storm(world, "Hurricane");
    Collider cloud(world, "Cloud");
    std::vector<std::string> stormEvents, cloudEvents;
    Record(storm, stormEvents);
    Record(cloud, cloudEvents);
    storm.SetCircle({0.0f, 0.0f}, 1.0f);
    cloud.SetCircle({3.0f, 0.0f}, 1.0f);

    // The centres are 3 apart and the radii add up to 2, so there is no contact yet.
    world.Step();
    EXPECT_TRUE(stormEvents.empty());
    cloud.SetCircle({1.5f, 0.0f}, 1.0f);
    world.Step();
    world.Step();  // still touching: nothing new
    EXPECT_TRUE(world.Touching(storm, cloud));
    // 2.5 apart is again more than the radii's 2, so the next step ends the contact that began at
    // 1.5.
    cloud.SetCircle({2.5f, 0.0f}, 1.0f);
    world.Step();
    EXPECT_EQ(stormEvents, (std::vector<std::string>{"start:Cloud", "end:Cloud"}));
    EXPECT_EQ(cloudEvents, (std::vector<std::string>{"start:Hurricane", "end:Hurricane"}));
}

TEST(ContactWorldTest, CircleAgainstPolygonInsideAcrossAnEdgeAndOutside) {
    // An L-shaped zone: the notch at the top right is outside it.
    const std::vector<Vector2> zone{{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}};
    struct Case {
        Vector2 centre;
        float radius;
        bool touching;
    };
    // The notch centre (7, 7) is 2 away from the nearest edges, so radius 0.5 falls short and 2.5
    // reaches. (11, 2) is 1 from the right edge, between 0.9 and 1.1.
    const Case cases[] = {
        {{2, 2}, 0.5f, true},     // well inside
        {{7, 7}, 0.5f, false},    // in the notch
        {{7, 7}, 2.5f, true},     // in the notch, reaching an edge
        {{11, 2}, 0.9f, false},   // just outside the right edge
        {{11, 2}, 1.1f, true},    // overlapping the right edge
        {{2, 2}, 0.0f, false},    // an empty circle touches nothing
        {{-3, -3}, 1.0f, false},  // beyond the corner
    };
    for (const Case& c : cases) {
        // A new world for each case, so that no contact carries over from the one before.
        ContactWorld world;
        Collider polygon(world, "WaterZone", zone);
        Collider circle(world, "Hurricane");
        circle.SetCircle(c.centre, c.radius);
        world.Step();
        EXPECT_EQ(world.Touching(polygon, circle), c.touching)
            << "centre " << c.centre.x << "," << c.centre.y << " radius " << c.radius;
    }
}

TEST(ContactWorldTest, DisablingEndsContactsAtOnceAndReenablingStartsThemAgain) {
    ContactWorld world;
    Collider storm(world, "Hurricane");
    Collider cloud(world, "Cloud");
    std::vector<std::string> stormEvents;
    Record(storm, stormEvents);
    storm.SetCircle({0, 0}, 1.0f);
    cloud.SetCircle({0.5f, 0}, 1.0f);
    world.Step();
    cloud.SetEnabled(false);
    // Checked before the next step: the end event comes from within SetEnabled().
    EXPECT_EQ(stormEvents, (std::vector<std::string>{"start:Cloud", "end:Cloud"}));
    world.Step();  // a disabled collider touches nothing and ends nothing twice
    EXPECT_EQ(stormEvents.size(), 2u);
    cloud.SetEnabled(true);
    // The pair is still overlapping, so this step reports it as a new contact.
    world.Step();
    EXPECT_EQ(stormEvents.back(), "start:Cloud");
}

TEST(ContactWorldTest, ADestroyedColliderLeavesWithoutEvents) {
    ContactWorld world;
    Collider storm(world, "Hurricane");
    std::vector<std::string> stormEvents;
    Record(storm, stormEvents);
    storm.SetCircle({0, 0}, 1.0f);
    {
        // The inner scope destroys the cloud while it is still touching the storm.
        Collider cloud(world, "Cloud");
        cloud.SetCircle({0, 0}, 1.0f);
        world.Step();
    }
    world.Step();
    // The storm hears no end, so code that keeps count of its contacts cannot rely on an end event
    // when the other collider is destroyed.
    EXPECT_EQ(stormEvents, (std::vector<std::string>{"start:Cloud"}));
    EXPECT_EQ(world.Count(), 1u);
}

}  // namespace
}  // namespace galewright::platform
