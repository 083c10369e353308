// Events: order, owned subscriptions, changes while firing.
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using moorwake::engine::Event;
using moorwake::engine::Subscription;

TEST(Event, HandlersRunInAttachOrderAndStopWhenTheirTokenIsDropped) {
    Event<int> ev;
    std::vector<int> calls;
    // Each entry is value * 10 + handler number, so 21 means handler 1 received 2. The token is
    // kept because dropping it ends the subscription.
    auto a = ev.Subscribe([&](int v) { calls.push_back(v * 10 + 1); });
    // The optional lets the test destroy this token early.
    std::optional<Subscription> b = ev.Subscribe([&](int v) { calls.push_back(v * 10 + 2); });
    ev.Invoke(1);
    b.reset();
    ev.Invoke(2);
    EXPECT_EQ(calls, (std::vector<int>{11, 12, 21}));
}

TEST(Event, HandlerRemovedOrAddedWhileFiring) {
    Event<> ev;
    std::vector<int> calls;
    // Both tokens are declared before the first handler, which captures them by reference.
    Subscription second;
    Subscription late;
    auto first = ev.Subscribe([&] {
        calls.push_back(1);
        second.Reset();                                   // removed before its turn: not called
        late = ev.Subscribe([&] { calls.push_back(3); }); // added while firing: next time only
    });
    second = ev.Subscribe([&] { calls.push_back(2); });
    ev.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1}));
    calls.clear();
    // The second Invoke makes the first handler subscribe the late one afresh, again too late for
    // that round, so only 1 is recorded.
    late.Reset();
    ev.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1}));
}

TEST(Event, SubscriptionOutlivingTheEventIsHarmless) {
    Subscription token;
    {
        Event<> ev;
        token = ev.Subscribe([] {});
        EXPECT_TRUE(token.Active());
    }
    // The event died with its scope; the token notices, and Reset must cope with having nothing
    // left to detach from.
    EXPECT_FALSE(token.Active());
    token.Reset();
}
