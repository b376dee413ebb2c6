// The look of these screens' text popups: every text the entry screens put in an OK or yes/no
// popup stays inside its box when drawn, and so does the exit question.

#include "engine/text/Label.h"
#include "shell/TextManager.h"
#include "support/game/LookHarness.h"
#include "support/game/NodeLookup.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/PopupTextOk.h"
#include "widgets/PopupTextYesNo.h"

namespace zolt::test {
namespace {

class EntryPopupLook : public LookHarness {
protected:
    void SetUp() override {
        LookHarness::SetUp();
        if (IsSkipped()) return;
        TextManager::instance()->Init();
    }
    // The drawn text's rectangle lies inside the box, 20 points clear of its sides.
    void expectInside(engine::Node* popup, engine::Node* box, const std::string& shown) {
        step();
        const auto labels = findByText(popup, shown);
        ASSERT_EQ(labels.size(), 1u) << shown;
        const engine::Rect text = worldRect(labels[0]);
        const engine::Rect frame = worldRect(box);
        EXPECT_GE(text.getMinX(), frame.getMinX() + 20) << shown;
        EXPECT_LE(text.getMaxX(), frame.getMaxX() - 20) << shown;
        EXPECT_GE(text.getMinY(), frame.getMinY() + 20) << shown;
        EXPECT_LE(text.getMaxY(), frame.getMaxY() - 20) << shown;
    }
};

TEST_F(EntryPopupLook, TheScreensTextsStayInsideTheirPopups) {
    engine::Scene* scene = screen();
    for (int n : {1, 2, 3, 4, 5, 9, 10, 11, 12, 19, 21, 22, 41, 88, 102}) {
        SCOPED_TRACE(n);
        const char* shown = TextManager::instance()->GetText(n);
        PopupTextOk* popup = PopupTextOk::create(shown, nullptr);
        ASSERT_NE(popup, nullptr);
        scene->addChild(popup);
        expectInside(popup, popup->box(), shown);
        popup->removeFromParentAndCleanup(true);
    }
    for (int n : {18, 103}) {
        SCOPED_TRACE(n);
        const char* shown = TextManager::instance()->GetText(n);
        PopupTextYesNo* popup = PopupTextYesNo::create(shown, nullptr, nullptr);
        ASSERT_NE(popup, nullptr);
        scene->addChild(popup);
        expectInside(popup, popup->box(), shown);
        popup->removeFromParentAndCleanup(true);
    }
}

}  // namespace
}  // namespace zolt::test
