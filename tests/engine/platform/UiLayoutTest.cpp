// UI layout without a screen: rect transforms, canvas scaling, drawing order, hit testing and presses.
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTree.h"

#include <gtest/gtest.h>

using namespace moorwake::engine;

namespace {
// Size in canvas units, with y growing upwards from the bottom edge. The expected rectangles and
// pointer positions below are worked out against 1920x1080, so changing it breaks their numbers.
const Vec2 CANVAS{1920.0f, 1080.0f};

// Adds a RectTransform and fills in every layout value the tests use. The default pivot is the
// middle, so with both anchors on one point the position is the rectangle's centre.
RectTransform& Place(GameObject& object, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size,
                     Vec2 pivot = {0.5f, 0.5f}) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    rect.pivot = pivot;
    return rect;
}

// A button with its own rectangle; returns it with a click counter attached.
struct CountedButton {
    // Plain pointer to a component the World holds, so it is of use only while that object exists.
    Button* button = nullptr;
    int clicks = 0;
    // Kept beside the counter so that the subscription lasts as long as the count it feeds.
    Subscription sub;
};
// Fills a caller's struct instead of returning one, because the click handler keeps a reference to
// it. The struct has to stay where it is for as long as the subscription can fire.
void MakeButton(World& world, CountedButton& out, const char* name, Vec2 centre, Vec2 size,
                Transform* parent = nullptr) {
    auto& object = world.CreateObject(name);
    if (parent != nullptr) object.transform().SetParent(parent);
    // Both anchors at the bottom-left corner make the centre a plain canvas coordinate when there
    // is no parent. With a parent it is measured from that parent's bottom-left corner.
    Place(object, {0.0f, 0.0f}, {0.0f, 0.0f}, centre, size);
    out.button = &object.AddComponent<Button>();
    out.sub = out.button->onClick.Subscribe([&out] { ++out.clicks; });
}
} // namespace

TEST(RectTransformLayout, AnchorsPivotAndStretch) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, position, size, pivot;
        UiRect expected;
    };
    // The parent is off the origin and not square, so a lost offset or swapped axes would show.
    // The pinned cases compute parent corner + anchor * parent size + position - pivot * size. For
    // the top-right case, x is 100 + 1000 - 10 - 200 = 890 and y is 50 + 500 - 20 - 100 = 430. In
    // the stretched case the size is added to the span between the anchors, so -40 gives 1000 - 40
    // = 960, and the centred pivot splits the margin into 20 on each side.
    const UiRect parent{100.0f, 50.0f, 1000.0f, 500.0f};
    const Case cases[] = {
        {"centred fixed size",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {0.5f, 0.5f},
         {500, 250, 200, 100}},
        {"top-right corner, pivot at its corner",
         {1, 1},
         {1, 1},
         {-10, -20},
         {200, 100},
         {1, 1},
         {890, 430, 200, 100}},
        {"bottom-left, moved", {0, 0}, {0, 0}, {30, 40}, {200, 100}, {0, 0}, {130, 90, 200, 100}},
        {"stretched with a margin", {0, 0}, {1, 1}, {0, 0}, {-40, -20}, {0.5f, 0.5f}, {120, 60, 960, 480}},
        {"horizontal bar at the top", {0, 1}, {1, 1}, {0, 0}, {0, 80}, {0.5f, 1}, {100, 470, 1000, 80}},
    };
    World world;
    for (const Case& c : cases) {
        // The parent rectangle is passed to RectInParent directly, so these objects need no
        // hierarchy.
        auto& rect = Place(world.CreateObject(c.what), c.anchorMin, c.anchorMax, c.position, c.size, c.pivot);
        EXPECT_EQ(rect.RectInParent(parent), c.expected) << c.what;
    }
}

TEST(RectTransformLayout, NestedRectsResolveThroughAncestorsWithout) {
    World world;
    auto& panel = world.CreateObject("panel");
    Place(panel, {1, 0}, {1, 0}, {0, 0}, {400, 300}, {1, 0}); // bottom-right 400x300
    auto& plain = world.CreateObject("plain");                // a grouping object without a rect
    plain.transform().SetParent(&panel.transform());
    auto& child = world.CreateObject("child");
    child.transform().SetParent(&plain.transform());
    auto& rect = Place(child, {0, 1}, {0, 1}, {10, -10}, {100, 50}, {0, 1});
    // The panel covers x 1520 to 1920 and y 0 to 300, and the rectless object between passes that
    // on unchanged. The child's anchor is the panel's top-left corner (1520, 300). Moving by (10,
    // -10) gives (1530, 290), and the pivot at the top puts the lower edge at 290 - 50 = 240.
    EXPECT_EQ(rect.RectOnCanvas(CANVAS), (UiRect{1530, 240, 100, 50}));
}

TEST(CanvasSpaceMapping, KeepsReferenceAreaAndFlipsY) {
    const CanvasSpace wide = CanvasSpace::ForScreen(1280, 720);
    EXPECT_FLOAT_EQ(wide.scale, 1280.0f / 1920.0f);
    EXPECT_FLOAT_EQ(wide.canvasSize.x, 1920.0f);
    EXPECT_FLOAT_EQ(wide.canvasSize.y, 1080.0f);
    // A phone held upright turns the reference upright: labels keep their size instead of halving it.
    const CanvasSpace tall = CanvasSpace::ForScreen(1080, 2340);
    EXPECT_TRUE(tall.Portrait());
    // Against an upright 1080x1920 reference the width ratio is 1 and the height ratio 2340 / 1920
    // is about 1.22. The smaller one wins, and the spare height goes to the canvas, which becomes
    // 2340 high.
    EXPECT_FLOAT_EQ(tall.scale, 1.0f);
    EXPECT_FLOAT_EQ(tall.canvasSize.x, 1080.0f);
    EXPECT_FLOAT_EQ(tall.canvasSize.y, 2340.0f);
    // Screen y runs down and canvas y runs up, so the screen's top row is the canvas's highest y.
    const Vec2 topLeft = wide.ScreenToCanvas(Vec2(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(topLeft.y, 1080.0f);
    const Vec2 bottomRight = wide.ScreenToCanvas(Vec2(1280.0f, 720.0f));
    EXPECT_FLOAT_EQ(bottomRight.x, 1920.0f);
    EXPECT_FLOAT_EQ(bottomRight.y, 0.0f);
    const CanvasSpace empty = CanvasSpace::ForScreen(0, 0); // a minimised window must not divide by zero
    EXPECT_GT(empty.scale, 0.0f);
}

TEST(UiTreeOrder, ParentsBeforeChildrenAndInactiveSubtreesLeftOut) {
    World world;
    auto& a = world.CreateObject("a");
    a.AddComponent<Image>();
    Place(a, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& b = world.CreateObject("b");
    b.AddComponent<Image>();
    // Created after "b" but parented to "a", so creation order and tree order differ. The expected
    // list puts it before "b", which shows that a whole subtree is walked before the next root.
    auto& a1 = world.CreateObject("a1");
    a1.transform().SetParent(&a.transform());
    a1.AddComponent<Text>().text = "a1";
    auto& hidden = world.CreateObject("hidden");
    hidden.transform().SetParent(&a.transform());
    hidden.AddComponent<Image>();
    auto& underHidden = world.CreateObject("underHidden");
    underHidden.transform().SetParent(&hidden.transform());
    underHidden.AddComponent<Text>();
    // Switching off the parent must also drop "underHidden", which stays active itself.
    hidden.SetActive(false);
    auto& disabledImage = world.CreateObject("disabledImage");
    disabledImage.AddComponent<Image>().SetEnabled(false);

    UiTree tree;
    tree.Rebuild(world, CANVAS);
    std::vector<std::string> order;
    for (const auto& e : tree.Elements())
        order.push_back(e.object->name);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "a1", "b"}));
    // A label without a rect fills the element it sits in.
    EXPECT_EQ(tree.Elements()[1].area, tree.Elements()[0].area);
}

TEST(UiTreeOrder, TopLevelLabelsWithoutRectsStackFromTheTop) {
    World world;
    auto& first = world.CreateObject("first").AddComponent<Text>();
    first.fontSize = 40.0f;
    auto& second = world.CreateObject("second").AddComponent<Text>();
    second.fontSize = 20.0f;
    UiTree tree;
    tree.Rebuild(world, CANVAS);
    ASSERT_EQ(tree.Elements().size(), 2u);
    const UiRect r1 = tree.Elements()[0].area;
    const UiRect r2 = tree.Elements()[1].area;
    // A rectangle's y is its lower edge, so the upper edge is y + height. The first label hangs
    // one margin below the canvas top.
    EXPECT_FLOAT_EQ(r1.y + r1.height, CANVAS.y - UiTree::STACK_MARGIN);
    EXPECT_FLOAT_EQ(r1.height, 40.0f * UiTree::STACK_ROW_PER_FONT_UNIT);
    EXPECT_FLOAT_EQ(r2.y + r2.height, r1.y); // no overlap, no gap
    EXPECT_FLOAT_EQ(r2.height, 20.0f * UiTree::STACK_ROW_PER_FONT_UNIT);
}

TEST(UiHitTest, TopmostWinsPanelsBlockAndInnerPartsBubbleToTheirControl) {
    World world;
    CountedButton under, over, blocked, withIcon;
    // These squares reach 100 units either side of their centre: "under" spans x 200 to 400 and
    // "over" 250 to 450. That makes x 220 a point on "under" alone and x 350 a point on both.
    MakeButton(world, under, "under", {300, 300}, {200, 200});
    MakeButton(world, over, "over", {350, 300}, {200, 200}); // created later: drawn over "under"
    MakeButton(world, blocked, "blocked", {1000, 300}, {200, 200});
    auto& panel = world.CreateObject("panel"); // a modal panel over "blocked"
    Place(panel, {0, 0}, {0, 0}, {1000, 300}, {400, 400});
    panel.AddComponent<Image>();
    MakeButton(world, withIcon, "withIcon", {1500, 300}, {200, 200});
    auto& icon = world.CreateObject("icon");
    // The icon has an image but no control of its own, so a hit on it has to climb to the parent
    // button.
    icon.transform().SetParent(&withIcon.button->transform());
    Place(icon, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50});
    icon.AddComponent<Image>();
    // Created last and covering the whole button, so it would take the hit at (1500, 300) if
    // raycastTarget were ignored.
    auto& ghost = world.CreateObject("ghost"); // an image that lets pointers through
    Place(ghost, {0, 0}, {0, 0}, {1500, 300}, {400, 400});
    ghost.AddComponent<Image>().raycastTarget = false;

    UiTree tree;
    // The rectangles are collected here, so the objects have to be in place before the hit tests
    // run.
    tree.Rebuild(world, CANVAS);
    EXPECT_EQ(tree.HitTest({220, 300}).button.Get(), under.button);     // only "under" is there
    EXPECT_EQ(tree.HitTest({350, 300}).button.Get(), over.button);      // both: the later one
    EXPECT_TRUE(tree.HitTest({1000, 300}).Empty());                     // behind the panel
    EXPECT_EQ(tree.HitTest({1500, 300}).button.Get(), withIcon.button); // on the icon
    EXPECT_TRUE(tree.HitTest({900, 900}).Empty());                      // nothing there
}

TEST(UiPointer, PressLandsOnReleaseOverTheSameControl) {
    World world;
    CountedButton a, b;
    MakeButton(world, a, "a", {300, 300}, {200, 200});
    MakeButton(world, b, "b", {800, 300}, {200, 200});
    auto& toggleObject = world.CreateObject("toggle");
    Place(toggleObject, {0, 0}, {0, 0}, {1300, 300}, {200, 200});
    auto& toggle = toggleObject.AddComponent<Toggle>();
    UiTree tree;
    tree.Rebuild(world, CANVAS);
    PointerInput pointer;

    pointer.Down(PointerInput::MOUSE_FINGER, {300, 300}, tree);
    EXPECT_TRUE(pointer.Up(PointerInput::MOUSE_FINGER, {350, 350}, tree)); // moved, still inside
    EXPECT_EQ(a.clicks, 1);

    pointer.Down(PointerInput::MOUSE_FINGER, {300, 300}, tree);
    EXPECT_FALSE(pointer.Up(PointerInput::MOUSE_FINGER, {800, 300}, tree)); // slid onto another button
    // The failed release above already ended the press, so this one finds nothing held.
    EXPECT_FALSE(pointer.Up(PointerInput::MOUSE_FINGER, {800, 300}, tree)); // a release without a press
    EXPECT_EQ(a.clicks + b.clicks, 1);

    // Two fingers at once press their own buttons; a cancelled finger presses nothing.
    pointer.Down(1, {300, 300}, tree);
    pointer.Down(2, {800, 300}, tree);
    // Fingers 2 and 3 hold the same button. Cancelling 3 must leave the press of 2 alone, so "b"
    // gains exactly one click.
    pointer.Down(3, {800, 300}, tree);
    EXPECT_EQ(pointer.FingersDown(), 3u);
    pointer.Cancel(3);
    EXPECT_TRUE(pointer.Up(2, {800, 300}, tree));
    EXPECT_TRUE(pointer.Up(1, {300, 300}, tree));
    EXPECT_FALSE(pointer.Up(3, {800, 300}, tree));
    EXPECT_EQ(a.clicks, 2);
    EXPECT_EQ(b.clicks, 1);

    // The tree is not rebuilt after this change, so the refusal can't depend on a fresh Rebuild.
    b.button->SetInteractable(false);
    pointer.Down(1, {800, 300}, tree);
    EXPECT_FALSE(pointer.Up(1, {800, 300}, tree));
    EXPECT_EQ(b.clicks, 1);

    pointer.Down(1, {1300, 300}, tree);
    EXPECT_TRUE(pointer.Up(1, {1300, 300}, tree));
    EXPECT_TRUE(toggle.IsOn());
    toggle.interactable = false;
    pointer.Down(1, {1300, 300}, tree);
    EXPECT_FALSE(pointer.Up(1, {1300, 300}, tree));
    // Still on from the accepted press; a refused press must not flip it back.
    EXPECT_TRUE(toggle.IsOn());
}

TEST(UiPointer, ButtonDestroyedWhileHeldIsNotPressed) {
    World world;
    CountedButton a;
    MakeButton(world, a, "a", {300, 300}, {200, 200});
    UiTree tree;
    tree.Rebuild(world, CANVAS);
    PointerInput pointer;
    pointer.Down(1, {300, 300}, tree);
    // From here on a.button points to a destroyed component, so the rest of the test uses just the
    // pointer state and the tree.
    world.Destroy(a.button->gameObject()); // outside a frame: gone at once
    tree.Rebuild(world, CANVAS);
    EXPECT_FALSE(pointer.Up(1, {300, 300}, tree));
    // The release frees the finger even though its button is gone, so no press is left behind.
    EXPECT_EQ(pointer.FingersDown(), 0u);
}
