// Headless UI state: buttons, toggle groups, dropdowns.
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

using namespace moorwake::engine;

// Presses buttons, flips toggles and sets dropdown values from code, with no frame stepped, and
// compares the resulting state with the events that subscribers received. Changes and their events
// therefore have to happen inside the call that causes them.
TEST(Ui, ButtonIgnoresPressesWhileNotInteractable) {
    World world;
    auto& button = world.CreateObject("btn").AddComponent<Button>();
    int clicks = 0;
    std::vector<bool> changes;
    auto a = button.onClick.Subscribe([&] { ++clicks; });
    auto b = button.onInteractableChange.Subscribe([&](bool v) { changes.push_back(v); });
    EXPECT_TRUE(button.Press());
    button.SetInteractable(false);
    EXPECT_FALSE(button.Press());
    button.SetInteractable(true);
    button.gameObject().SetActive(false);
    // The button is interactable again, so this refusal comes from the inactive object alone;
    // deactivating it adds no entry to changes.
    EXPECT_FALSE(button.Press());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST(Ui, ToggleGroupKeepsExactlyOneOn) {
    World world;
    auto& group = world.CreateObject("group").AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> events;
    std::vector<Subscription> subs;
    for (int i = 0; i < 3; ++i) {
        auto& t = world.CreateObject("t" + std::to_string(i)).AddComponent<Toggle>();
        t.SetGroup(&group);
        subs.push_back(t.onValueChanged.Subscribe(
            [&events, i](bool on) { events.push_back(std::to_string(i) + (on ? "+" : "-")); }));
        toggles.push_back(&t);
    }
    toggles[0]->SetIsOn(true);
    // Switching 2 on makes the group switch 0 off, and 0's event arrives first: "0-", then "2+".
    toggles[2]->SetIsOn(true);
    toggles[2]->SetIsOn(false); // the group refuses to leave none on
    EXPECT_EQ(group.ActiveToggle(), toggles[2]);
    EXPECT_EQ(events, (std::vector<std::string>{"0+", "0-", "2+"}));
    // A destroyed toggle has to leave its group, or the group would keep a pointer to a dead
    // component.
    world.Destroy(toggles[1]->gameObject());
    EXPECT_EQ(group.Toggles().size(), 2u);
}

TEST(Ui, DropdownRejectsOutOfRangeValues) {
    World world;
    auto& dd = world.CreateObject("dd").AddComponent<Dropdown>();
    dd.options = {"a", "b"};
    int last = -1;
    auto s = dd.onValueChanged.Subscribe([&](int v) { last = v; });
    dd.SetValue(1);
    // With two options the valid values are 0 and 1. 5 is dropped and not clamped, and last would
    // read 5 if an event had been sent.
    dd.SetValue(5);
    EXPECT_EQ(dd.Value(), 1);
    EXPECT_EQ(last, 1);
}
