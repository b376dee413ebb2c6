// The currency shops' frame: the parts come from the makers a shop may leave out, buy buttons
// are numbered from the top and reach the shop's purchase with their tag.

#include "LobbyHarness.h"
#include "engine/nodes/Menu.h"
#include "engine/render/SpriteBatchNode.h"
#include "lobby/HeaderCommonPopUp.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/CommonButton.h"

namespace zolt::test {
namespace {

class RecordingFrame : public HeaderCommonPopUp {
public:
    static RecordingFrame* create(bool rows) {
        auto* frame = new RecordingFrame();
        frame->rows_ = rows;
        if (frame->init()) {
            frame->autorelease();
            return frame;
        }
        delete frame;
        return nullptr;
    }
    engine::Node* CreateListItemBackground() override {
        return rows_ ? HeaderCommonPopUp::CreateListItemBackground() : nullptr;
    }
    void PurchaseRequest(engine::Ref* sender) override {
        tags.push_back(dynamic_cast<engine::Node*>(sender)->getTag());
    }
    std::vector<int> tags;

private:
    bool rows_ = true;
};

class ShopFrameTest : public LobbyHarness {};

TEST_F(ShopFrameTest, PartsComeFromTheMakersAndButtonsAreTaggedFromTheTop) {
    for (bool rows : {true, false}) {
        SCOPED_TRACE(rows);
        RecordingFrame* frame = show(RecordingFrame::create(rows));
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(frame->box(), nullptr);
        std::vector<engine::SpriteBatchNode*> batches = findAll<engine::SpriteBatchNode>(frame->box());
        EXPECT_EQ(batches.size(), rows ? 1u : 0u);
        if (rows) {
            EXPECT_EQ(batches[0]->getChildrenCount(), 5u);
        }
        EXPECT_EQ(findAll<CommonBoxNode>(frame).size(), 2u);  // the box and the inner panel
        std::vector<CommonButton*> buttons = findAll<CommonButton>(frame->box());
        ASSERT_EQ(buttons.size(), 6u);  // five buy buttons and the close button
        CommonButton* top = nullptr;
        CommonButton* bottom = nullptr;
        for (CommonButton* b : buttons) {
            if (b->getTag() == 1) top = b;
            if (b->getTag() == 5) bottom = b;
        }
        ASSERT_NE(top, nullptr);
        ASSERT_NE(bottom, nullptr);
        EXPECT_GT(top->getPosition().y, bottom->getPosition().y);
        top->activate();
        bottom->activate();
        EXPECT_EQ(frame->tags, (std::vector<int>{1, 5}));
        frame->removeFromParent();
    }
}

}  // namespace
}  // namespace zolt::test
