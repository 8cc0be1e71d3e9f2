/*
 * Checks how the signal bus, the message channel and the observable value hand what they are given
 * to their listeners. The fixture declares two signal types on one bus and shares one list, to
 * which handlers append as they run, so comparing the list checks both who was called and in what
 * order. A subscription lasts as long as its handle, which is why the tests keep handles in named
 * variables even where nothing reads them.
 */
#include "platform/SignalBus.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/MessageChannel.h"
#include "platform/Observable.h"

namespace galewright::platform {
namespace {

struct Ping {
    int value;
};
struct Pong {};
struct Undeclared {};

class SignalBusTest : public ::testing::Test {
  protected:
    // Declaring has to come before Subscribe or Fire, which throw for a type the bus was not told
    // about. Undeclared stays out of here, and the refusal test relies on that.
    SignalBusTest() {
        bus.Declare<Ping>();
        bus.Declare<Pong>();
    }
    SignalBus bus;
    std::vector<std::string> calls;
};

TEST_F(SignalBusTest, DeliversInSubscriptionOrderWithAndWithoutPayload) {
    auto a = bus.Subscribe<Ping>(
        [this](const Ping& p) { calls.push_back("a" + std::to_string(p.value)); });
    // A handler without a parameter keeps its turn between the two that read the payload.
    auto b = bus.Subscribe<Ping>([this] { calls.push_back("b"); });
    auto c = bus.Subscribe<Ping>(
        [this](const Ping& p) { calls.push_back("c" + std::to_string(p.value)); });
    bus.Fire(Ping{7});
    EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b", "c7"}));
}

TEST_F(SignalBusTest, NestedSignalsAreDeliveredBeforeTheOuterFireReturns) {
    // Like the quest-complete handler firing game over before it shows its panel.
    auto outer = bus.Subscribe<Ping>([this] {
        calls.push_back("ping-start");
        // Delivery is a plain nested call, not a queue, so "pong" lands between the two entries of
        // this handler. A queue would put it after "ping-second".
        bus.Fire(Pong{});
        calls.push_back("ping-end");
    });
    auto inner = bus.Subscribe<Pong>([this] { calls.push_back("pong"); });
    auto later = bus.Subscribe<Ping>([this] { calls.push_back("ping-second"); });
    bus.Fire(Ping{1});
    EXPECT_EQ(calls, (std::vector<std::string>{"ping-start", "pong", "ping-end", "ping-second"}));
}

TEST_F(SignalBusTest, SubscriptionEndsWithItsHandleAndChangesDuringDeliveryAreSafe) {
    // Both handles are declared ahead of the first handler, which captures them by reference and
    // changes them while the bus is delivering.
    Subscription second;
    Subscription added;
    auto first = bus.Subscribe<Ping>([&] {
        calls.push_back("first");
        second.Reset();  // removed before its turn: not called in this delivery
        // A handler added during a delivery waits for the next one, so the first Fire records only
        // "first". The Active check keeps the second Fire from subscribing again.
        if (!added.Active()) added = bus.Subscribe<Ping>([&] { calls.push_back("added"); });
    });
    second = bus.Subscribe<Ping>([&] { calls.push_back("second"); });
    bus.Fire(Ping{0});
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    bus.Fire(Ping{0});
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
    first.Reset();
    added.Reset();
    EXPECT_EQ(bus.SubscriberCount<Ping>(), 0u);
}

TEST_F(SignalBusTest, HandlerMayEndItsOwnSubscriptionWhileRunning) {
    // A one-shot listener: its captured state must survive until it returns.
    Subscription once;
    auto text = std::make_shared<std::string>("once");
    once = bus.Subscribe<Ping>([this, &once, text] {
        once.Reset();
        calls.push_back(*text);
    });
    // The handler's own copy is now the last owner of the string. If ending the subscription
    // destroyed the handler at once, the read after once.Reset() would touch freed memory.
    text.reset();
    bus.Fire(Ping{0});
    bus.Fire(Ping{0});
    EXPECT_EQ(calls, (std::vector<std::string>{"once"}));
}

TEST_F(SignalBusTest, ScopeEndsAllItsSubscriptions) {
    {
        SubscriptionSet scene;
        scene.Add(bus.Subscribe<Ping>([this] { calls.push_back("scene"); }));
        scene.Add(bus.Subscribe<Pong>([this] { calls.push_back("scene-pong"); }));
        bus.Fire(Ping{0});
    }
    bus.Fire(Ping{0});
    // "scene-pong" must not appear: Pong is fired only after the set, and with it both
    // subscriptions, is gone.
    bus.Fire(Pong{});
    EXPECT_EQ(calls, (std::vector<std::string>{"scene"}));
}

TEST_F(SignalBusTest, UndeclaredSignalsAreRefused) {
    EXPECT_THROW(bus.Fire(Undeclared{}), UndeclaredSignalError);
    EXPECT_THROW((void)bus.Subscribe<Undeclared>([] {}), UndeclaredSignalError);
}

TEST_F(SignalBusTest, HandleOutlivingTheBusIsHarmless) {
    Subscription handle;
    {
        SignalBus shortLived;
        shortLived.Declare<Ping>();
        handle = shortLived.Subscribe<Ping>([] {});
    }
    // The bus no longer exists here, so ending the subscription must not reach into it. Getting
    // past this line is the whole check.
    handle.Reset();
    SUCCEED();
}

TEST(MessageChannelTest, DeliversByMessageTypeWithoutDeclaration) {
    MessageChannel channel;
    int pings = 0;
    int pongs = 0;
    // A message without a receiver is dropped, not kept for later, so the sum ends at 2 and not at
    // 3.
    channel.Publish(Ping{1});  // nobody listens yet
    auto a = channel.Receive<Ping>([&](const Ping& p) { pings += p.value; });
    auto b = channel.Receive<Pong>([&](const Pong&) { ++pongs; });
    channel.Publish(Ping{2});
    channel.Publish(Pong{});
    a.Reset();
    channel.Publish(Ping{5});
    EXPECT_EQ(pings, 2);
    EXPECT_EQ(pongs, 1);
}

TEST(ObservableValueTest, ReplaysTheLatestValueToNewSubscribers) {
    ObservableValue<int> points;
    std::vector<int> early;
    std::vector<int> late;
    auto e = points.Subscribe([&](const int& v) { early.push_back(v); });
    EXPECT_TRUE(early.empty());  // nothing to replay yet
    points.Set(3);
    points.Set(5);
    // Subscribing delivers the current 5 at once; the earlier 3 has been replaced and is not
    // replayed.
    auto l = points.Subscribe([&](const int& v) { late.push_back(v); });
    points.Set(8);
    EXPECT_EQ(early, (std::vector<int>{3, 5, 8}));
    EXPECT_EQ(late, (std::vector<int>{5, 8}));
    // A value given at construction counts as the latest one, so it is replayed without any Set.
    ObservableValue<int> seeded(42);
    int seen = 0;
    auto s = seeded.Subscribe([&](const int& v) { seen = v; });
    EXPECT_EQ(seen, 42);
}

}  // namespace
}  // namespace galewright::platform
