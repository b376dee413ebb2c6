// The look of the tutorial's text lines: each line, drawn where its step puts it, stays inside the
// panda header box.

#include "engine/text/Label.h"
#include "entry/TutorialLayer.h"
#include "shell/TextManager.h"
#include "support/game/LookHarness.h"
#include "support/game/NodeLookup.h"

namespace zolt::test {
namespace {

// Measures the real text lines in a rendered scene, with the texts loaded before each test. For
// each table row it builds a fresh overlay, adds a panda box and the line, lets the movement
// finish and compares the two rectangles in world coordinates. A text that grows, or a row whose
// position changes, therefore shows up as a line leaving its box.
class TutorialTextLook : public LookHarness {
protected:
    void SetUp() override {
        LookHarness::SetUp();
        if (IsSkipped()) return;
        TextManager::instance()->Init();
    }
};

TEST_F(TutorialTextLook, EveryStepsLineStaysInsideThePandaBox) {
    struct Line {
        // The number serves both to place the line and to fetch the string by which its label is
        // found again; x and y are the place it ends at.
        int text;
        int x;
        int y;
    } lines[] = {
        {47, 255, 125}, {48, 255, 100}, {49, 255, 125}, {50, 255, 155}, {51, 255, 125}, {52, 255, 155},
        {53, 255, 125}, {55, 255, 150}, {56, 255, 125}, {58, 246, 155}, {59, 255, 125}, {60, 246, 125},
        {68, 255, 125}, {69, 255, 125}, {70, 255, 125}, {72, 255, 125}, {73, 255, 125}, {74, 255, 125},
        {75, 255, 125}, {76, 255, 125}, {77, 255, 155}, {78, 255, 125}, {79, 255, 125}, {80, 255, 125},
        {81, 255, 125}, {82, 255, 125}, {83, 255, 125}, {84, 255, 155}, {85, 255, 125}, {86, 255, 125},
        {87, 255, 125},
    };
    engine::Scene* scene = screen();
    for (const Line& line : lines) {
        SCOPED_TRACE(line.text);
        TutorialLayer* layer = TutorialLayer::create();
        scene->addChild(layer);
        layer->setPandaBox(0);
        layer->AddTutorialText(line.text, line.x, line.y);
        step(40);  // moved into place
        const std::string shown = TextManager::instance()->GetText(line.text);
        const auto labels = findByText(layer, shown);
        ASSERT_EQ(labels.size(), 1u) << shown;
        const engine::Rect text = worldRect(labels[0]);
        const engine::Rect box = worldRect(findByImage(layer, "tutorial/header_panda.png").at(0));
        // Right and bottom keep a margin of 10, while the top may touch the edge.
        EXPECT_LE(text.getMaxX(), box.getMaxX() - 10) << shown;
        EXPECT_GE(text.getMinY(), box.getMinY() + 10) << shown;
        EXPECT_LE(text.getMaxY(), box.getMaxY()) << shown;
        layer->removeFromParentAndCleanup(true);
    }
}

}  // namespace
}  // namespace zolt::test
