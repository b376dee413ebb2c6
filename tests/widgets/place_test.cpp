/*
 * Checks that rows of plain data become nodes with the look, place and text they name, and that an
 * image which cannot be loaded is left out without stopping the build. Sprites and labels are
 * compared with their row field by field. The button is tapped in a running scene, which tests its
 * area, its target and its click sound together. The fixture writes two small images, and other
 * paths serve as missing files. The last test builds whole widgets in that state and checks that
 * their sizes and buttons remain.
 */
#include "widgets/Place.h"

#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "support/game/GameHarness.h"
#include "support/game/NodeLookup.h"
#include "widgets/BlackBox.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/CommonButton.h"
#include "widgets/PopupSendOk.h"
#include "widgets/PopupTextOk.h"
#include "widgets/SwitchLayer.h"

namespace zolt::test {
namespace {

// The target of the button under test. It counts the calls, so a tap delivered twice is noticed as
// well as one that is lost.
class Screen : public engine::Layer {
public:
    static Screen* create() { return engine::createDefault<Screen>(); }
    void onTap(engine::Ref*) { ++taps; }
    int taps = 0;
};

class PlaceTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        // At 100 by 40 the sheet splits into two cuts 50 wide, one for each state of a button. The
        // pressed image has a size of its own, 60 by 30, so it cannot be mistaken for such a cut.
        writePng("look/sheet.png", 100, 40);
        writePng("look/pressed.png", 60, 30);
    }
};

// An empty rectangle in a row means the whole image, so the first case expects 0, 0, 100, 40,
// while the cut case keeps the rectangle it names. A path without a file and a null path must end
// the same way.
TEST_F(PlaceTest, SpriteRowsPlaceTheirImageAndMissingImagesAddNothing) {
    struct Case {
        const char* name;
        SpriteLook look;
        bool made;
        engine::Rect texture;
    } cases[] = {
        {"whole image, tinted",
         {"look/sheet.png", {}, {{0, 0}, {10, 20}, 3, 7}, engine::Color3B(1, 2, 3), 100},
         true,
         {0, 0, 100, 40}},
        {"cut", {"look/sheet.png", {50, 0, 50, 20}, {{0.5f, 1}, {-4, 600}}}, true, {50, 0, 50, 20}},
        {"missing image", {"look/none.png", {}, {{0, 0}, {1, 1}, 2, 5}}, false, {}},
        {"no image", {nullptr, {}, {}}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Node* parent = engine::Node::create();
        engine::Sprite* sprite = PlaceSprite(parent, c.look);
        // The result is null when there is no image, so a caller has to check it before use, and
        // the parent stays as it was.
        if (!c.made) {
            EXPECT_EQ(sprite, nullptr);
            EXPECT_EQ(parent->getChildrenCount(), 0u);
            continue;
        }
        ASSERT_NE(sprite, nullptr);
        ASSERT_EQ(parent->getChildrenCount(), 1u);
        EXPECT_EQ(parent->getChildren()[0], sprite);
        EXPECT_EQ(imageOf(sprite), c.look.image);
        EXPECT_TRUE(sprite->getTextureRect() == c.texture);
        EXPECT_TRUE(sprite->getAnchorPoint() == c.look.place.anchor);
        EXPECT_TRUE(sprite->getPosition() == c.look.place.position);
        // The cut row names no order, tag, colour or opacity, so for it these checks show that the
        // row's defaults reach the sprite.
        EXPECT_EQ(sprite->getZOrder(), c.look.place.z);
        EXPECT_EQ(sprite->getTag(), c.look.place.tag);
        EXPECT_EQ(sprite->getColor().r, c.look.color.r);
        EXPECT_EQ(sprite->getColor().b, c.look.color.b);
        EXPECT_EQ(sprite->getOpacity(), c.look.opacity);
    }

    // MakeSprite places and tints without adding.
    engine::Sprite* loose = MakeSprite({"look/sheet.png", {}, {{0, 0}, {5, 6}}, engine::Color3B(0, 0, 0), 9});
    ASSERT_NE(loose, nullptr);
    // The sprite is still the caller's to add, while PlaceSprite adds it to the given parent
    // itself.
    EXPECT_EQ(loose->getParent(), nullptr);
    EXPECT_FLOAT_EQ(loose->getPosition().x, 5);
    EXPECT_EQ(loose->getOpacity(), 9);
}

TEST_F(PlaceTest, LabelRowsPlaceTheirText) {
    engine::Node* parent = engine::Node::create();
    engine::Label* label =
        PlaceLabel(parent, {"Hello", "", 28, {{0.5f, 0}, {320, 40}, 4, 11}, engine::Color3B(0, 0, 0)});
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getParent(), parent);
    EXPECT_EQ(label->getString(), "Hello");
    EXPECT_FLOAT_EQ(label->getFontSize(), 28);
    EXPECT_FLOAT_EQ(label->getAnchorPoint().y, 0);
    EXPECT_FLOAT_EQ(label->getPosition().x, 320);
    EXPECT_EQ(label->getZOrder(), 4);
    EXPECT_EQ(label->getTag(), 11);
    EXPECT_EQ(label->getColor().g, 0);

    // Unlike a sprite row without an image, a label row without text still makes its node: the
    // null text becomes an empty string.
    engine::Label* empty = PlaceLabel(parent, {nullptr, nullptr, 20, {}});
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getString(), "");
}

TEST_F(PlaceTest, ButtonRowsMakeAClickingButtonAloneInAMenuAtTheOrigin) {
    engine::Scene* scene = startScene();
    Screen* screen = Screen::create();
    scene->addChild(screen);
    // The left half of the sheet is the normal state and the right half the pressed one.
    const ButtonLook look = {{"look/sheet.png", {0, 0, 50, 40}, {50, 0, 50, 40}},
                             {{0.5f, 0}, {200, 300}, 6, 42}};
    engine::Menu* menu = PlaceButton(screen, look, screen, static_cast<engine::MenuSelector>(&Screen::onTap));
    ASSERT_NE(menu, nullptr);
    // The row's order and tag go to the menu and not to the button inside it, so a lookup by tag
    // finds the menu.
    EXPECT_EQ(screen->getChildByTag(42), menu);
    EXPECT_EQ(menu->getZOrder(), 6);
    // With the menu at the origin, the button's position is already in the screen's coordinates.
    EXPECT_FLOAT_EQ(menu->getPosition().x, 0);
    EXPECT_FLOAT_EQ(menu->getPosition().y, 0);
    std::vector<CommonButton*> buttons = findAll<CommonButton>(menu);
    ASSERT_EQ(buttons.size(), 1u);
    CommonButton* button = buttons[0];
    auto* normal = static_cast<engine::Sprite*>(button->getNormalImage());
    auto* selected = static_cast<engine::Sprite*>(button->getSelectedImage());
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(selected, nullptr);
    EXPECT_FLOAT_EQ(normal->getTextureRect().origin.x, 0);
    EXPECT_FLOAT_EQ(selected->getTextureRect().origin.x, 50);
    const engine::Rect r = worldRect(button);
    // The anchor (0.5, 0) centres the 50 wide button on x = 200, so its left edge is at 200 - 25 =
    // 175 and its bottom stays at 300.
    EXPECT_FLOAT_EQ(r.origin.x, 175);
    EXPECT_FLOAT_EQ(r.origin.y, 300);
    step();
    // Drops the audio calls recorded so far. Without this the check after the tap could pass on an
    // earlier sound.
    takeAudioCalls();
    // The centre of the button, (200, 320).
    tapAndStep(engine::Point(r.getMidX(), r.getMidY()));
    EXPECT_EQ(screen->taps, 1);
    EXPECT_FALSE(takeAudioCalls().empty());  // the click sound came with the button

    // A selected image from a file of its own, whole; a missing sheet leaves its image unset.
    engine::Menu* pressed =
        MakeButtonMenu({{"look/none.png", {}, {}, "look/pressed.png"}, {}}, nullptr, nullptr);
    ASSERT_NE(pressed, nullptr);
    // The button exists even though its normal image is missing. If it did not, at(0) would throw
    // instead of reading past an empty list.
    CommonButton* other = findAll<CommonButton>(pressed).at(0);
    EXPECT_EQ(other->getNormalImage(), nullptr);
    ASSERT_NE(other->getSelectedImage(), nullptr);
    EXPECT_EQ(imageOf(other->getSelectedImage()), "look/pressed.png");
    // The row gives no rectangle for the selected state, so the file's full width of 60 is used.
    EXPECT_FLOAT_EQ(static_cast<engine::Sprite*>(other->getSelectedImage())->getTextureRect().size.width, 60);
}

// The widgets laid out from rows build without any of their images, leaving those nodes out.
TEST_F(PlaceTest, WidgetsBuildWithTheirMissingImagesLeftOut) {
    BlackBox* box = BlackBox::create(100, 50);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getChildrenCount(), 0u);
    // The size comes from the arguments and not from the image, so what is laid out around the box
    // stays in place.
    EXPECT_FLOAT_EQ(box->getContentSize().width, 100);

    SwitchLayer* overlay = SwitchLayer::create();
    ASSERT_NE(overlay, nullptr);
    ASSERT_EQ(overlay->getChildrenCount(), 2u);  // the blocker's menu and the message holder, no tip
    // The children are found by their order: the blocker's menu is 0 and the message holder 1.
    // Adding them in another order would break these lookups.
    auto* blocker = dynamic_cast<engine::MenuItemSprite*>(overlay->getChildren()[0]->getChildren().at(0));
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(blocker->getNormalImage(), nullptr);
    // With no image to take a size from, the blocker needs one of its own. At a height of 0 it
    // would not catch the touches meant to stop at it.
    EXPECT_FLOAT_EQ(blocker->getContentSize().height, 960);  // still covers the screen
    EXPECT_EQ(overlay->getChildren()[1]->getChildrenCount(), 0u);

    PopupTextOk* popup = PopupTextOk::create("text", nullptr);
    ASSERT_NE(popup, nullptr);
    for (engine::Node* child : popup->getChildren())
        EXPECT_NE(dynamic_cast<CommonBoxNode*>(child), nullptr);  // no dim
    // The box does not depend on the dim behind it and keeps its one button.
    EXPECT_EQ(findAll<CommonButton>(popup->box()).size(), 1u);

    PopupSendOk* send = PopupSendOk::create();
    ASSERT_NE(send, nullptr);
    // Both buttons are there although their sheets are not, as with the single button made from a
    // missing sheet above.
    EXPECT_EQ(findAll<CommonButton>(send->box()).size(), 2u);
    EXPECT_TRUE(findByImage(send, "header_menu/ui_heart.png").empty());
}

}  // namespace
}  // namespace zolt::test
