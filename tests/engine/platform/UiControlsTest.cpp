// UI controls without a screen: sliders, text fields, dropdowns, the recycling scroll list, portrait
// placements, label fitting and tweens.
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFit.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/UiTween.h"

#include <gtest/gtest.h>

#include <memory>

using namespace moorwake::engine;

namespace {
const Vec2 CANVAS{1920.0f, 1080.0f};

// A control at canvas coordinates from the bottom-left corner.
template <typename T> T& Control(World& world, const char* name, Vec2 corner, Vec2 size) {
    auto& object = world.CreateObject(name);
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = Vec2(0.0f, 0.0f);
    rect.pivot = Vec2(0.0f, 0.0f);
    rect.anchoredPosition = corner;
    rect.sizeDelta = size;
    return object.AddComponent<T>();
}

struct Screen {
    World world;
    UiTree tree;
    PointerInput pointer;
    const UiTree& Tree() {
        tree.Rebuild(world, CANVAS);
        return tree;
    }
    void Press(Vec2 at) {
        pointer.Down(1, at, Tree());
        pointer.Up(1, at, Tree());
    }
};
} // namespace

TEST(UiSlider, FollowsTheFingerFromItsFirstTouchAndIgnoresItWhenDisabled) {
    Screen s;
    auto& slider = Control<Slider>(s.world, "volume", {100, 100}, {400, 40});
    slider.minValue = 0.0f;
    slider.maxValue = 2.0f;
    int changes = 0;
    auto sub = slider.onValueChanged.Subscribe([&](float) { ++changes; });
    s.pointer.Down(1, {200, 120}, s.Tree()); // a quarter along
    EXPECT_FLOAT_EQ(slider.Value(), 0.5f);
    s.pointer.Move(1, {900, 120}, s.Tree()); // past the end: held at the maximum
    EXPECT_FLOAT_EQ(slider.Value(), 2.0f);
    s.pointer.Up(1, {900, 120}, s.Tree());
    EXPECT_EQ(changes, 2);
    slider.interactable = false;
    s.Press({100, 120});
    EXPECT_FLOAT_EQ(slider.Value(), 2.0f);
}

TEST(UiInputField, FiltersDigitsAndLimitsWholeCharacters) {
    World world;
    auto& object = world.CreateObject("field");
    auto& shown = object.AddComponent<Text>();
    auto& field = object.AddComponent<InputField>();
    field.contentType = InputContent::Digits;
    field.characterLimit = 4;
    field.InsertText("12a3 4567");
    EXPECT_EQ(field.Value(), "1234");
    EXPECT_EQ(shown.text, "1234");

    field.contentType = InputContent::Standard;
    field.characterLimit = 3;
    field.SetText("");
    field.InsertText("한글이다"); // three-byte characters count as one each
    EXPECT_EQ(field.Value(), "한글이");
    field.Backspace();
    EXPECT_EQ(field.Value(), "한글");
    field.SetComposition("ㅎ"); // an input method's unfinished syllable shows after the text
    EXPECT_EQ(shown.text, "한글ㅎ");
    field.InsertText("하");
    EXPECT_EQ(field.Value(), "한글하");
    EXPECT_TRUE(field.Composition().empty());
}

TEST(UiInputField, APressFocusesItAPressElsewhereEndsTheEdit) {
    Screen s;
    auto& field = Control<InputField>(s.world, "field", {100, 100}, {400, 100});
    auto& placeholderObj = s.world.CreateObject("placeholder");
    placeholderObj.transform().SetParent(&field.transform());
    auto& placeholder = placeholderObj.AddComponent<Text>();
    field.placeholder = placeholder.SelfRef<Text>();
    std::vector<std::string> ended;
    auto sub = field.onEndEdit.Subscribe([&](const std::string& v) { ended.push_back(v); });

    s.Press({150, 150});
    ASSERT_EQ(s.pointer.Focused(), &field);
    s.pointer.Focused()->InsertText("42");
    EXPECT_FALSE(placeholder.Enabled()); // the placeholder goes once there is text
    s.Press({1500, 900});
    EXPECT_EQ(s.pointer.Focused(), nullptr);
    EXPECT_EQ(ended, std::vector<std::string>{"42"});
    // A field hidden while it has the focus gives the focus up.
    s.Press({150, 150});
    field.gameObject().SetActive(false);
    EXPECT_EQ(s.pointer.Focused(), nullptr);
}

TEST(UiDropdown, OpensListsItsEntriesOverEverythingAndChoosesOne) {
    Screen s;
    auto& dropdown = Control<Dropdown>(s.world, "quality", {100, 600}, {400, 80});
    dropdown.options = {"Ultra", "High", "Medium", "Low"};
    auto& under = Control<Button>(s.world, "under", {100, 300}, {400, 300}); // later: drawn over the dropdown
    int underPresses = 0;
    auto sub = under.onClick.Subscribe([&] { ++underPresses; });
    std::vector<int> chosen;
    auto sub2 = dropdown.onValueChanged.Subscribe([&](int v) { chosen.push_back(v); });

    s.Press({300, 640});
    ASSERT_TRUE(dropdown.expanded);
    const auto& elements = s.Tree().Elements();
    ASSERT_GE(elements.size(), 4u);
    EXPECT_EQ(elements.back().option, 3); // the entries come last, so they draw and hit first
    const UiRect low = elements.back().area;
    s.Press({300, low.y + low.height * 0.5f}); // "Low", over the button under the list
    EXPECT_EQ(chosen, std::vector<int>{3});
    EXPECT_FALSE(dropdown.expanded);
    EXPECT_EQ(underPresses, 0);

    s.Press({300, 640});
    s.Press({1500, 900}); // a press outside closes without a choice
    EXPECT_FALSE(dropdown.expanded);
    EXPECT_EQ(chosen, std::vector<int>{3});
}

TEST(UiScrollList, ShowsOnlyTheRowsInViewAndRebindsOnlyRowsThatCameIn) {
    Screen s;
    auto& list = Control<ScrollList>(s.world, "list", {0, 0}, {600, 500});
    list.itemHeight = 120.0f;
    list.spacing = 12.0f;
    std::vector<int> bound;
    list.createItem = [&s](ScrollList&) -> GameObject& {
        auto& row = s.world.CreateObject("row");
        row.AddComponent<Button>();
        return row;
    };
    list.bindItem = [&](GameObject&, int row) { bound.push_back(row); };
    list.SetItemCount(100);
    s.Tree();
    EXPECT_EQ(list.SlotCount(), 5u); // 500 / 132 rounded up, and one more for a row scrolled half out
    EXPECT_EQ(bound, (std::vector<int>{0, 1, 2, 3, 4}));

    bound.clear();
    list.ScrollBy(132.0f * 2.0f);
    std::sort(bound.begin(), bound.end());
    EXPECT_EQ(bound, (std::vector<int>{5, 6})); // rows 2 to 4 stayed where they were
    list.ScrollTo(1e9f);
    EXPECT_FLOAT_EQ(list.Offset(), 100.0f * 132.0f - 12.0f - 500.0f); // the last row ends at the bottom

    // A finger dragging over the rows scrolls them and presses none.
    list.ScrollTo(0.0f);
    int presses = 0;
    std::vector<Subscription> subs;
    for (const auto& e : s.Tree().Elements())
        if (e.button != nullptr) subs.push_back(e.button->onClick.Subscribe([&] { ++presses; }));
    s.pointer.Down(1, {300, 200}, s.Tree());
    s.pointer.Move(1, {300, 260}, s.Tree());
    s.pointer.Move(1, {300, 400}, s.Tree());
    s.pointer.Up(1, {300, 400}, s.Tree());
    EXPECT_FLOAT_EQ(list.Offset(), 200.0f);
    EXPECT_EQ(presses, 0);
    // Row 1 now reaches above the list (448 to 568): the part outside the list takes no press.
    EXPECT_TRUE(s.Tree().HitTest({300, 540}).Empty());
}

TEST(UiPortrait, AnUprightCanvasUsesThePortraitPlacement) {
    World world;
    auto& object = world.CreateObject("card");
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = Vec2(1.0f, 0.5f);
    rect.sizeDelta = Vec2(700, 600);
    rect.portrait =
        RectAnchors{Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0, 100), Vec2(800, 600), Vec2(0.5f, 0.0f)};
    EXPECT_EQ(rect.RectOnCanvas({1920, 1080}), (UiRect{1220, 240, 700, 600}));
    EXPECT_EQ(rect.RectOnCanvas({1080, 2340}), (UiRect{140, 100, 800, 600}));
}

TEST(UiTextFit, ShrinksToTheMinimumThenWrapsAtSpacesOrBetweenCjkCharacters) {
    World world;
    auto& label = world.CreateObject("label").AddComponent<Text>();
    // Every character is half as wide as the font is tall.
    const TextWidth width = [](std::string_view text, float size) {
        size_t chars = 0;
        for (const char c : text)
            chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        return static_cast<float>(chars) * size * 0.5f;
    };
    label.text = "Random Match"; // 12 characters: 216 wide at 36
    label.fontSize = 36.0f;
    label.minFontSize = 26.0f;
    FittedText f = FitText(label, {200, 60}, width);
    EXPECT_TRUE(f.fits);
    EXPECT_FLOAT_EQ(f.fontSize, 32.0f); // the first size down that fits
    f = FitText(label, {100, 60}, width);
    EXPECT_FALSE(f.fits); // never below the minimum: an overflow is reported, not hidden
    EXPECT_FLOAT_EQ(f.fontSize, 26.0f);

    label.wrap = true;
    label.text = "Please update to keep playing";
    f = FitText(label, {300, 200}, width);
    ASSERT_TRUE(f.fits);
    EXPECT_EQ(f.lines, (std::vector<std::string>{"Please update to", "keep playing"}));
    label.text = "新しいバージョン";
    f = FitText(label, {90, 200}, width);
    EXPECT_TRUE(f.fits);
    EXPECT_EQ(f.lines.size(), 2u);     // five characters to a line
    label.text = "Line one\nLine two"; // explicit breaks hold with wrapping off too
    label.wrap = false;
    EXPECT_EQ(FitText(label, {400, 200}, width).lines.size(), 2u);
}

TEST(UiTween, EasesToTheEndOnRealTimeAndFinishesTheNotice) {
    WorldOptions options;
    options.clock = std::make_unique<ManualClock>();
    World world(std::move(options));
    auto& tweener = world.CreateObject("tweens").AddComponent<UiTweener>();
    auto& popupObj = world.CreateObject("popup");
    auto& popup = popupObj.AddComponent<RectTransform>();
    auto& noticeObj = world.CreateObject("notice");
    auto& notice = noticeObj.AddComponent<RectTransform>();
    auto& count = world.CreateObject("count").AddComponent<Text>();
    world.MutableTime().timeScale = 0.0f; // a paused game does not hold the interface back

    tweener.PopIn(popup, 0.2f);
    tweener.FloatAway(notice, 80.0f, 1.0f);
    tweener.CountUp(count, 0, 250, 0.5f, [](int v) { return "+" + std::to_string(v); });
    EXPECT_LT(popup.scale, 1.0f);
    EXPECT_EQ(count.text, "+0");
    world.Step(0.1);
    world.Step(0.1);
    const int midway = std::stoi(count.text.substr(1));
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 250);
    for (int i = 0; i < 10; ++i)
        world.Step(0.1);
    EXPECT_FLOAT_EQ(popup.scale, 1.0f);
    EXPECT_FLOAT_EQ(popup.alpha, 1.0f);
    EXPECT_EQ(count.text, "+250");
    EXPECT_FALSE(noticeObj.ActiveSelf()); // a floating notice switches itself off when it has faded
    EXPECT_FLOAT_EQ(notice.anchoredPosition.y, 0.0f); // and is ready to float again
    EXPECT_EQ(tweener.Count(), 0u);
}
