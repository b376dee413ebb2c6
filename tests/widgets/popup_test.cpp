/*
 * Checks popups on a 640 x 960 screen: which touches they swallow, how their buttons are cut and
 * placed, and how their callbacks are run and released. The fixture writes images of the sizes the
 * layouts expect, and most tests then put a popup over a Screen layer whose oversized menu item
 * counts the taps that get past it. Frames advance with step(), and taps on buttons are mostly
 * aimed from their world rectangles. Recorded wraps a callback action and holds a reference of its
 * own, so a test can see how often it ran, whether the popup was still attached, and when the
 * popup let go of it.
 */
#include "widgets/PopUp.h"

#include <functional>

#include "engine/actions/ActionInstant.h"
#include "engine/base/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Menu.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "support/game/GameHarness.h"
#include "support/game/NodeLookup.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/CommonButton.h"
#include "widgets/PopUpConfirm.h"
#include "widgets/PopUpYesNo.h"
#include "widgets/PopupSendOk.h"
#include "widgets/PopupTextOk.h"
#include "widgets/PopupTextYesNo.h"

namespace zolt::test {
namespace {

// A menu item under the popup, beyond the whole screen, that counts the taps reaching it.
class Screen : public engine::Layer {
public:
    static Screen* create() { return engine::createDefault<Screen>(); }
    bool init() override {
        if (!Layer::init()) return false;
        engine::MenuItem* item =
            engine::MenuItem::create(this, static_cast<engine::MenuSelector>(&Screen::onTap));
        // At 800 x 1000 from the origin the item covers the whole 640 x 960 screen, so a tap that
        // is not counted was taken by something above it.
        item->setContentSize(engine::Size(800, 1000));
        item->setAnchorPoint(engine::Point(0, 0));
        engine::Menu* menu = engine::Menu::create(item, nullptr);
        menu->setPosition(engine::Point(0, 0));
        addChild(menu);
        return true;
    }
    void onTap(engine::Ref*) { ++taps; }
    int taps = 0;
};

// The button handlers only count. They do not close the popup, so the layout test has to remove it
// itself.
class YesNoPopup : public PopUpYesNo {
public:
    static YesNoPopup* create() { return engine::createDefault<YesNoPopup>(); }
    // Goes through initWithoutBg() instead of init(), so the 618 x 663 box expected below is the
    // one that path builds.
    bool init() override { return PopUpYesNo::initWithoutBg(); }
    void YesButtonClick(engine::Ref*) override { ++yes; }
    void NoButtonClick(engine::Ref*) override { ++no; }
    int yes = 0, no = 0;
};

class ConfirmPopup : public PopUpConfirm {
public:
    static ConfirmPopup* create() { return engine::createDefault<ConfirmPopup>(); }
    bool init() override { return PopUpConfirm::init(); }
    void ConfirmButtonClick(engine::Ref*) override { ++confirms; }
    int confirms = 0;
};

class PopupTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        // The images must exist before a popup is created. The tests here depend on their names
        // and sizes, not on what they show.
        writePng("back_normal.jpg", 640, 960);
        writePng("blank.png", 640, 960);
        writePng("common_box_layer/default.png", 280, 251);
        // Must hold the frames cut from it: the pressed Yes frame ends at x = 230 + 224 = 454 of
        // 460, and the No frame at y = 98 + 86 = 184 of 190.
        writePng("common/menu_btn.png", 460, 190);
        // The small sheet is filled as tightly: its frames end at x = 140 + 133 = 273 of 280 and y
        // = 57 + 50 = 107 of 110.
        writePng("common/menu_btn_small.png", 280, 110);
        // Two pictures of 78 px side by side; the popup's heart is the right one.
        writePng("header_menu/ui_heart.png", 156, 71);
    }

    // A running scene with the counting screen below; the popup goes onto the screen layer.
    Screen* showScreen() {
        // A further call starts a fresh scene with a Screen whose count is zero, which the looping
        // tests rely on.
        scene_ = startScene();
        Screen* screen = Screen::create();
        scene_->addChild(screen);
        // This frame runs before the caller adds a popup, so here the menu is in the running scene
        // first.
        step();
        return screen;
    }

    // The popup buttons under a node, in child order.
    static std::vector<CommonButton*> buttons(engine::Node* root) { return findAll<CommonButton>(root); }

    engine::Scene* scene_ = nullptr;
};

// The box spans (11, 148.5) to (629, 811.5). Touches pass from its left and bottom edges up to 40
// px beyond its right and top ones: x = 629 + 40 = 669 passes and 670 does not, y = 811.5 + 40 =
// 851.5 passes and 852.5 does not. Touches further out stop at the popup.
TEST_F(PopupTest, TouchesOutsideTheAcceptingRectangleAreSwallowed) {
    engine::Scene* scene = startScene();
    PopUp* popup = engine::createDefault<PopUp>();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->box(), nullptr);
    scene->addChild(popup);
    step();
    // A screen whose menu registers after the popup: the popup is still asked first.
    Screen* screen = Screen::create();
    scene->addChild(screen);
    step();

    struct Case {
        float x, y;
        bool reachesScreen;
    } cases[] = {
        {320, 480, true},    {11, 480, true},      {669, 480, true}, {320, 148.5f, true},
        {320, 851.5f, true}, {659, 480, true},      // 30 px right of the box
        {320, 841.5f, true},                        // 30 px above the box
        {10, 480, false},    {320, 147.5f, false},  // 1 px left of, below the box
        {670, 480, false},   {320, 852.5f, false}, {5, 5, false},    {635, 955, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        // Comparing the difference keeps one wrong case from making the later ones fail too.
        const int before = screen->taps;
        tapAndStep(engine::Point(c.x, c.y));
        EXPECT_EQ(screen->taps - before, c.reachesScreen ? 1 : 0);
    }

    // Opens a hole outside the accepting rectangle. Seven taps of the table got through, so the
    // one at (5, 5) makes eight, while (9, 9) misses the 8 x 8 hole and adds nothing.
    popup->pass_through_rects.push_back(engine::Rect(0, 0, 8, 8));
    tapAndStep(engine::Point(5, 5));
    EXPECT_EQ(screen->taps, 8);
    tapAndStep(engine::Point(9, 9));
    EXPECT_EQ(screen->taps, 8);
}

// Registration needs both the switch on and the popup in the scene; losing either one must
// unregister it at once, without waiting for a frame.
TEST_F(PopupTest, TouchSwitchRegistersOnlyWhileInTheSceneGraph) {
    Screen* screen = showScreen();
    engine::TouchDispatcher* touches = director()->getTouchDispatcher();
    PopUp* popup = engine::createDefault<PopUp>();
    // Keeps the popup alive after removeFromParentAndCleanup() below, which gives up the parent's
    // reference.
    popup->retain();
    EXPECT_FALSE(touches->isRegistered(popup));
    screen->addChild(popup);
    step();
    ASSERT_TRUE(touches->isRegistered(popup));
    // The popup has to head the list to be asked before the menus. Its priority is one above the
    // lowest 32-bit integer.
    const auto first = touches->targetedHandlers().front();
    EXPECT_EQ(first.delegate, static_cast<engine::TouchDelegate*>(popup));
    EXPECT_EQ(first.priority, -2147483647);
    EXPECT_TRUE(first.swallows);

    popup->setTouchEnabled(false);
    EXPECT_FALSE(touches->isRegistered(popup));
    // (5, 5) lies outside the accepting rectangle, so the tap reaches the screen only while the
    // popup is not listening. The count goes to 1 here and stays there once touch is back on.
    tapAndStep(engine::Point(5, 5));
    EXPECT_EQ(screen->taps, 1);
    popup->setTouchEnabled(true);
    tapAndStep(engine::Point(5, 5));
    EXPECT_EQ(screen->taps, 1);

    popup->removeFromParentAndCleanup(true);
    EXPECT_FALSE(touches->isRegistered(popup));
    // Flipping the switch outside the scene must not register anything, or the dispatcher would
    // keep an entry for a popup that is released right after.
    popup->setTouchEnabled(false);
    popup->setTouchEnabled(true);
    EXPECT_FALSE(touches->isRegistered(popup));
    popup->release();
}

// Each row turns a button centre inside the box into a screen rectangle. For Yes, the centre (179,
// 85) plus the box origin (11, 148.5) gives (190, 233.5), and taking off half of 224 x 86 gives
// (78, 190.5).
TEST_F(PopupTest, ButtonsAreCutFromTheirSheetsAndLaidOutForTheFinalWidth) {
    struct Case {
        const char* name;
        // A factory, so that each row creates its popup just before checking it, with the screen
        // already running.
        std::function<PopUp*()> make;
        unsigned width, height;
        // Counts the boxes in the whole popup. The text popups have two, and box() returns the one
        // with the buttons.
        int boxes;
        const char* sheet;
        // Pixel rectangles within the sheet for the idle and the pressed picture.
        engine::Rect normal, selected;
        engine::Rect world;  // the button's rectangle on the screen
    };
    const std::function<PopUp*()> yesNo = [] { return YesNoPopup::create(); };
    const std::function<PopUp*()> textYesNo = [] { return PopupTextYesNo::create("?", nullptr, nullptr); };
    const std::function<PopUp*()> sendOk = [] { return PopupSendOk::create(); };
    // Confirm is centred at (309, 83) in its box, 2 px lower than Yes and No: 11 + 309 - 112 = 208
    // and 148.5 + 83 - 43 = 188.5. The send buttons are scaled by 0.55, so 224 px becomes 123.2 px
    // and the left edge lies 61.6 px from the centre.
    const Case cases[] = {
        // Box 618 x 663 from (11, 148.5): buttons centred at (309 -/+ 130, 85).
        {"yes",
         yesNo,
         618,
         663,
         1,
         "common/menu_btn.png",
         {3, 9, 224, 86},
         {230, 9, 224, 86},
         {78, 190.5f, 224, 86}},
        {"no",
         yesNo,
         618,
         663,
         1,
         "common/menu_btn.png",
         {5, 98, 222, 86},
         {232, 98, 222, 86},
         {339, 190.5f, 222, 86}},
        {"confirm",
         [] { return ConfirmPopup::create(); },
         618,
         663,
         1,
         "common/menu_btn.png",
         {3, 9, 224, 86},
         {230, 9, 224, 86},
         {208, 188.5f, 224, 86}},
        // Box 500 x 350 from (70, 305): bottom centre at (250, 20).
        {"ok",
         [] { return PopupTextOk::create("!", nullptr); },
         500,
         350,
         2,
         "common/menu_btn.png",
         {3, 9, 224, 86},
         {230, 9, 224, 86},
         {208, 325, 224, 86}},
        // Box 400 x 300 from (120, 330): bottom centres at (200 -/+ 75, 20).
        {"text yes",
         textYesNo,
         400,
         300,
         2,
         "common/menu_btn_small.png",
         {4, 3, 133, 50},
         {140, 4, 133, 50},
         {178.5f, 350, 133, 50}},
        {"text no",
         textYesNo,
         400,
         300,
         2,
         "common/menu_btn_small.png",
         {4, 56, 133, 50},
         {140, 57, 133, 50},
         {328.5f, 350, 133, 50}},
        // The base buttons at 0.55, centred at (-17, 50) and (133, 50) of the 400 x 300 box.
        {"send yes",
         sendOk,
         400,
         300,
         1,
         "common/menu_btn.png",
         {3, 9, 224, 86},
         {230, 9, 224, 86},
         {103 - 61.6f, 380 - 23.65f, 123.2f, 47.3f}},
        {"send no",
         sendOk,
         400,
         300,
         1,
         "common/menu_btn.png",
         {5, 98, 222, 86},
         {232, 98, 222, 86},
         {253 - 61.05f, 380 - 23.65f, 122.1f, 47.3f}},
    };
    Screen* screen = showScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopUp* popup = c.make();
        ASSERT_NE(popup, nullptr);
        screen->addChild(popup);
        EXPECT_EQ(popup->width(), c.width);
        EXPECT_EQ(popup->height(), c.height);
        EXPECT_EQ(static_cast<int>(findAll<CommonBoxNode>(popup).size()), c.boxes);
        CommonBoxNode* box = popup->box();
        ASSERT_NE(box, nullptr);
        EXPECT_FLOAT_EQ(box->getContentSize().width, static_cast<float>(c.width));

        // Row names choose the button: one containing "no" takes the last. "confirm" contains "on"
        // but not "no", so it takes the first, like "ok" and the yes rows.
        const bool first = std::string(c.name).find("no") == std::string::npos;
        std::vector<CommonButton*> all = buttons(box);
        ASSERT_FALSE(all.empty());
        CommonButton* button = first ? all.front() : all.back();
        // The cut can be read only from a Sprite. If the button used another kind of node, the
        // cast would give null and the assertions below would stop the test.
        auto* normal = dynamic_cast<engine::Sprite*>(button->getNormalImage());
        auto* selected = dynamic_cast<engine::Sprite*>(button->getSelectedImage());
        ASSERT_NE(normal, nullptr);
        ASSERT_NE(selected, nullptr);
        EXPECT_EQ(imageOf(normal), c.sheet);
        EXPECT_EQ(imageOf(selected), c.sheet);
        EXPECT_EQ(normal->getTextureRect().origin.x, c.normal.origin.x);
        EXPECT_EQ(normal->getTextureRect().origin.y, c.normal.origin.y);
        EXPECT_EQ(normal->getTextureRect().size.width, c.normal.size.width);
        EXPECT_EQ(selected->getTextureRect().origin.x, c.selected.origin.x);
        EXPECT_EQ(selected->getTextureRect().origin.y, c.selected.origin.y);
        // The world rectangle includes the scale and the positions of all parents, so it checks
        // size and placement together.
        const engine::Rect r = worldRect(button);
        EXPECT_NEAR(r.origin.x, c.world.origin.x, 0.01);
        EXPECT_NEAR(r.origin.y, c.world.origin.y, 0.01);
        EXPECT_NEAR(r.size.width, c.world.size.width, 0.01);
        EXPECT_NEAR(r.size.height, c.world.size.height, 0.01);
        EXPECT_EQ(button->getTarget(), popup);
        popup->removeFromParentAndCleanup(true);
    }
}

// Neither popup is put into a scene: the text, the dim and the child order must be complete as
// soon as create() returns.
TEST_F(PopupTest, TextPopupsShowTheirTextOverADimInTheSecondBox) {
    PopupTextOk* ok = PopupTextOk::create("Saved.", nullptr);
    PopupTextYesNo* question = PopupTextYesNo::create("Quit?", nullptr, nullptr);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(question, nullptr);
    struct Case {
        PopUp* popup;
        const char* text;
        // Positions are relative to the box, and x is its middle: 500 / 2 = 250 and 400 / 2 = 200.
        float size, x, y;
    } cases[] = {{ok, "Saved.", 25, 250, 220}, {question, "Quit?", 26, 200, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<engine::Node*> labels = findByText(c.popup, c.text);
        ASSERT_EQ(labels.size(), 1u);
        auto* label = static_cast<engine::Label*>(labels[0]);
        EXPECT_EQ(label->getParent(), c.popup->box());
        EXPECT_FLOAT_EQ(label->getPosition().x, c.x);
        EXPECT_FLOAT_EQ(label->getPosition().y, c.y);
        EXPECT_EQ(label->getColor().r, 0);
        std::vector<engine::Node*> dims = findByImage(c.popup, "blank.png");
        ASSERT_EQ(dims.size(), 1u);
        // 77 of 255 is about 30 percent opacity.
        EXPECT_EQ(static_cast<engine::Sprite*>(dims[0])->getOpacity(), 77);
        // Children in order: first box, dim, second box with the buttons and the text.
        const auto& children = c.popup->getChildren();
        ASSERT_EQ(children.size(), 3u);
        EXPECT_NE(dynamic_cast<CommonBoxNode*>(children[0]), nullptr);
        EXPECT_EQ(children[1], dims[0]);
        // The second box comes after the dim and is drawn above it, so the text and buttons inside
        // it are not darkened. The first box lies below and has no buttons.
        EXPECT_EQ(children[2], c.popup->box());
        EXPECT_TRUE(buttons(children[0]).empty());
    }
}

// A callback action counting its runs and whether the popup was still attached then.
struct Recorded {
    int runs = 0;
    bool attachedWhenRun = false;
    engine::CallFunc* action = nullptr;
    PopUp* popup = nullptr;
    std::function<void()> extra;

    engine::CallFunc* make() {
        // The lambda keeps a pointer to this object, so a Recorded must not be copied or moved
        // after make() and must outlive any run of the action. Call make() once per object, since
        // action has room for one reference.
        action = engine::CallFunc::create([this] {
            ++runs;
            // Read before extra() runs, because extra() may detach or free the popup.
            attachedWhenRun = popup && popup->getParent() != nullptr;
            if (extra) extra();
        });
        // The test's own reference keeps the action readable after the popup has released its one.
        // The destructor gives it back.
        action->retain();
        return action;
    }
    ~Recorded() {
        if (action) action->release();
    }
};

TEST_F(PopupTest, OkRunsItsCallbackOnceBeforeClosing) {
    Screen* screen = showScreen();
    Recorded ok;
    PopupTextOk* popup = PopupTextOk::create("Done", ok.make());
    ok.popup = popup;
    screen->addChild(popup);
    step();
    EXPECT_EQ(ok.action->getReferenceCount(), 2u);  // the test's and the popup's

    // The back key must neither run the callback nor close the popup.
    pressBack();
    EXPECT_EQ(ok.runs, 0);
    ASSERT_EQ(popup->getParent(), screen);

    // Two presses in one frame: the first closes the popup.
    const engine::Rect button = worldRect(buttons(popup->box()).front());
    const engine::Point p(button.getMidX(), button.getMidY());
    input().tap(p);
    input().tap(p);
    step();
    EXPECT_EQ(ok.runs, 1);
    EXPECT_TRUE(ok.attachedWhenRun);
    EXPECT_TRUE(findAll<PopupTextOk>(screen).empty());
    EXPECT_EQ(screen->taps, 1);  // the second press fell through to the screen
    // The popup's reference is checked one frame after closing, when only the test's own may be
    // left.
    step();
    EXPECT_EQ(ok.action->getReferenceCount(), 1u);
}

TEST_F(PopupTest, EachButtonRunsOnlyItsOwnCallbackAndNullCallbacksJustClose) {
    for (bool pressYes : {true, false}) {
        SCOPED_TRACE(pressYes);
        Screen* screen = showScreen();
        Recorded yes, no;
        PopupTextYesNo* popup = PopupTextYesNo::create("Sure?", yes.make(), no.make());
        yes.popup = no.popup = popup;
        screen->addChild(popup);
        step();
        pressBack();
        ASSERT_EQ(popup->getParent(), screen);

        std::vector<CommonButton*> all = buttons(popup->box());
        ASSERT_EQ(all.size(), 2u);
        // Yes is the first child and No the second, so the two passes press different buttons of
        // the same popup.
        const engine::Rect r = worldRect(pressYes ? all[0] : all[1]);
        tapAndStep(engine::Point(r.getMidX(), r.getMidY()));
        EXPECT_EQ(yes.runs, pressYes ? 1 : 0);
        EXPECT_EQ(no.runs, pressYes ? 0 : 1);
        EXPECT_TRUE(findAll<PopupTextYesNo>(screen).empty());
        step();
        EXPECT_EQ(yes.action->getReferenceCount(), 1u);
        EXPECT_EQ(no.action->getReferenceCount(), 1u);
    }

    // Without callbacks, a press still has to close the popup: OK, Yes and No in turn.
    Screen* screen = showScreen();
    const std::function<PopUp*()> makers[] = {
        [] { return PopupTextOk::create("a", nullptr); },
        [] { return PopupTextYesNo::create("b", nullptr, nullptr); },
        [] { return PopupTextYesNo::create("c", nullptr, nullptr); },
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        PopUp* popup = makers[i]();
        ASSERT_NE(popup, nullptr);
        screen->addChild(popup);
        step();
        if (i == 2) {
            std::vector<CommonButton*> all = buttons(popup->box());
            ASSERT_FALSE(all.empty());
            // Yes and No are cut from the same sheet, so No is aimed at by its rectangle rather
            // than by image name.
            const engine::Rect r = worldRect(all.back());
            tapAndStep(engine::Point(r.getMidX(), r.getMidY()));
        } else {
            // The first button: OK, or Yes.
            ASSERT_TRUE(tapImage(i == 0 ? "common/menu_btn.png" : "common/menu_btn_small.png"));
        }
        EXPECT_EQ(screen->getChildrenCount(), 1u);  // only the screen's menu is left
        // Plain taps inside the accepting rectangle fall through to the screen, so a zero here
        // shows that the button itself took the press.
        EXPECT_EQ(screen->taps, 0);
    }
}

TEST_F(PopupTest, HeldCallbacksAreReleasedWhenTheSceneGoesFirst) {
    Screen* screen = showScreen();
    Recorded ok, yes, no;
    screen->addChild(PopupTextOk::create("x", ok.make()));
    screen->addChild(PopupTextYesNo::create("y", yes.make(), no.make()));
    step();
    // Both popups leave with the old scene while still unanswered. Their callbacks must be
    // released without being run.
    director()->replaceScene(engine::Scene::create());
    step(2);
    EXPECT_EQ(ok.runs + yes.runs + no.runs, 0);
    EXPECT_EQ(ok.action->getReferenceCount(), 1u);
    EXPECT_EQ(yes.action->getReferenceCount(), 1u);
    EXPECT_EQ(no.action->getReferenceCount(), 1u);
}

// Removing shop drops the parent's reference to the popup while its Yes handler is still running,
// so the handler has to keep the popup alive until it returns.
TEST_F(PopupTest, YesCallbackMayRemoveThePopupsParent) {
    // Through a tap, and called directly, where nothing but the popup itself keeps it alive.
    for (bool tap : {true, false}) {
        SCOPED_TRACE(tap);
        Screen* screen = showScreen();
        engine::Layer* shop = engine::Layer::create();
        screen->addChild(shop);
        Recorded yes;
        PopupTextYesNo* popup = PopupTextYesNo::create("Buy?", yes.make(), nullptr);
        yes.popup = popup;
        yes.extra = [shop] { shop->removeFromParentAndCleanup(true); };  // frees the popup's owner
        shop->addChild(popup);
        step();

        if (tap) {
            const engine::Rect r = worldRect(buttons(popup->box()).front());
            tapAndStep(engine::Point(r.getMidX(), r.getMidY()));
        } else {
            popup->YesButtonClick(nullptr);
        }
        EXPECT_EQ(yes.runs, 1);
        // shop is gone with the popup inside it, which leaves the screen's own menu.
        EXPECT_EQ(screen->getChildrenCount(), 1u);
        step();
        EXPECT_EQ(yes.action->getReferenceCount(), 1u);
    }
}

TEST_F(PopupTest, SendOkShowsTheHeartAndFriendAndBothButtonsClose) {
    Screen* screen = showScreen();
    for (int button : {0, 1}) {
        PopupSendOk* popup = PopupSendOk::create();
        ASSERT_NE(popup, nullptr);
        screen->addChild(popup);
        std::vector<engine::Node*> hearts = findByImage(popup->box(), "header_menu/ui_heart.png");
        ASSERT_EQ(hearts.size(), 1u);
        // The right half of the 156 px sheet starts at x = 78. The heart's x of 200 is the middle
        // of the 400 px box.
        EXPECT_FLOAT_EQ(static_cast<engine::Sprite*>(hearts[0])->getTextureRect().origin.x, 78);
        EXPECT_FLOAT_EQ(hearts[0]->getPosition().x, 200);

        engine::Sprite* picture =
            engine::Sprite::create("header_menu/ui_heart.png", engine::Rect(0, 0, 78, 71));
        // The picture comes from the same file as the heart, so finding two matches shows that it
        // was added and that the null call after it did not take it away.
        popup->SetFriendPicture(picture);
        popup->SetFriendPicture(nullptr);
        EXPECT_EQ(findByImage(popup->box(), "header_menu/ui_heart.png").size(), 2u);
        step();

        // The Yes button reaches out of the box on the left, where touches are swallowed.
        const engine::Rect r = worldRect(buttons(popup->box())[button]);
        tapAndStep(engine::Point(r.getMaxX() - 10, r.getMidY()));
        EXPECT_TRUE(findAll<PopupSendOk>(screen).empty());
    }
}

}  // namespace
}  // namespace zolt::test
