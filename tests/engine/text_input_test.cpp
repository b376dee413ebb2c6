/*
 * Checks text entry on its way from the input queue, through the dispatcher, to the attached
 * field. The fixture starts a scene and records the keyboard's show and hide calls in keyboard_.
 * Text queued through input() arrives in a later step(), whereas the editing cases call the field
 * directly and need no frame. One field at most is attached at a time, and the tests follow that
 * attachment through switching, line feeds and destruction.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/IMEDispatcher.h"
#include "engine/input/TextFieldTTF.h"
#include "engine/nodes/Scene.h"
#include "support/engine/EngineHarness.h"

using namespace engine;

class TextInputTest : public zolt::test::EngineHarness {
protected:
    void SetUp() override {
        EngineHarness::SetUp();
        scene_ = startScene();
        IMEDispatcher::getInstance()->setKeyboardHandler([this](bool shown) { keyboard_.push_back(shown); });
    }
    void TearDown() override {
        // The handler captures this, and the dispatcher is reached through a static accessor, so
        // the handler is cleared before the fixture goes away.
        IMEDispatcher::getInstance()->setKeyboardHandler(nullptr);
        EngineHarness::TearDown();
    }
    TextFieldTTF* field(const std::string& placeholder = "name") {
        TextFieldTTF* f = TextFieldTTF::textFieldWithPlaceHolder(placeholder, "", 24);
        scene_->addChild(f);
        return f;
    }
    Scene* scene_ = nullptr;
    std::vector<bool> keyboard_;
};

TEST_F(TextInputTest, TypedTextReachesOnlyTheAttachedFieldInTheInputPhase) {
    TextFieldTTF* a = field();
    TextFieldTTF* b = field();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->attachWithIME());
    EXPECT_TRUE(IMEDispatcher::getInstance()->isKeyboardShown());
    input().insertText("ab");
    EXPECT_EQ(a->getString(), "");  // queued until the next frame
    step();
    EXPECT_EQ(a->getString(), "ab");
    b->attachWithIME();  // detaches a
    input().insertText("c");
    step();
    EXPECT_EQ(a->getString(), "ab");
    EXPECT_EQ(b->getString(), "c");
    EXPECT_EQ(IMEDispatcher::getInstance()->getAttachedDelegate(), b);
    EXPECT_TRUE(b->detachWithIME());
    EXPECT_FALSE(IMEDispatcher::getInstance()->isKeyboardShown());
    input().insertText("lost");
    step();
    EXPECT_EQ(b->getString(), "c");
    // Moving from a to b adds no entry: the list holds one show for the first attach and one hide
    // for the final detach.
    EXPECT_EQ(keyboard_, (std::vector<bool>{true, false}));
}

TEST_F(TextInputTest, EditingRules) {
    struct Case {
        const char* name;
        std::string start;
        std::function<void(TextFieldTTF*)> edit;
        std::string text;
        int chars;
        bool attached;
    };
    // Lengths passed to insertText are bytes, while chars counts characters: in the last case h, a
    // two-byte letter, llo and a three-byte character make 1 + 2 + 3 + 3 = 9 bytes but 6
    // characters.
    const Case cases[] = {
        {"insert appends", "ab", [](TextFieldTTF* f) { f->insertText("cd", 2); }, "abcd", 4, true},
        {"a line feed ends editing and is not inserted", "ab",
         [](TextFieldTTF* f) { f->insertText("c\nd", 3); }, "abc", 3, false},
        {"a lone line feed", "ab", [](TextFieldTTF* f) { f->insertText("\n", 1); }, "ab", 2, false},
        {"delete removes one UTF-8 character", "a\xc3\xa9", [](TextFieldTTF* f) { f->deleteBackward(); }, "a",
         1, true},
        {"delete a three-byte character", "\xe4\xb8\x96\xe7\x95\x8c",
         [](TextFieldTTF* f) { f->deleteBackward(); }, "\xe4\xb8\x96", 1, true},
        {"delete on empty", "", [](TextFieldTTF* f) { f->deleteBackward(); }, "", 0, true},
        {"characters, not bytes", "", [](TextFieldTTF* f) { f->insertText("h\xc3\xa9llo\xe4\xb8\x96", 9); },
         "h\xc3\xa9llo\xe4\xb8\x96", 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextFieldTTF* f = field();
        f->setString(c.start);
        f->attachWithIME();
        c.edit(f);
        EXPECT_EQ(f->getString(), c.text);
        EXPECT_EQ(f->getCharCount(), c.chars);
        EXPECT_EQ(IMEDispatcher::getInstance()->getAttachedDelegate() == f, c.attached);
        f->detachWithIME();
        f->removeFromParent();
    }
}

TEST_F(TextInputTest, AnEmptyFieldShowsThePlaceholderInItsColour) {
    TextFieldTTF* f = field("type here");
    f->setColor(Color3B(0, 0, 0));
    f->setColorSpaceHolder(Color3B(166, 166, 166));
    // The qualified calls read what the base classes hold for drawing, here the placeholder and
    // its colour, while getString() on the field itself gives the entered text and stays empty.
    EXPECT_EQ(f->Label::getString(), "type here");
    EXPECT_EQ(f->Sprite::getColor(), Color3B(166, 166, 166));
    EXPECT_EQ(f->getString(), "");
    f->setString("x");
    EXPECT_EQ(f->Label::getString(), "x");
    EXPECT_EQ(f->Sprite::getColor(), Color3B(0, 0, 0));
    float withText = f->getContentSize().width;
    f->setString("");
    EXPECT_GT(f->getContentSize().width, withText);  // sized by the shown placeholder
    EXPECT_EQ(f->getAnchorPoint(), Point(0.5f, 0.5f));
}

TEST_F(TextInputTest, ADestroyedFieldIsDetached) {
    auto* f = TextFieldTTF::textFieldWithPlaceHolder("p", "", 20);
    // The release below undoes this retain, and the field has no parent, so the pool's reference
    // is the last one and the next step() destroys the field while it is still attached.
    f->retain();
    f->attachWithIME();
    f->release();
    step();  // pool drained: destroyed
    EXPECT_EQ(IMEDispatcher::getInstance()->getAttachedDelegate(), nullptr);
    EXPECT_FALSE(IMEDispatcher::getInstance()->isKeyboardShown());
    input().insertText("nobody");
    input().deleteBackward();
    step();
}
