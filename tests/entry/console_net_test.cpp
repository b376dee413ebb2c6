// The game-master console sends its command (request 8) and empties its field.

#include "EntryFixture.h"
#include "engine/input/TextFieldTTF.h"
#include "entry/HackingLayer.h"
#include "widgets/SwitchLayer.h"

namespace zolt::test {
namespace {

// Types a command into the console scene, taps its send button and compares the request the game
// server receives with what was typed. Both passes use the same scene, so the first has to leave
// the field empty and the overlay hidden before the second can type and tap.
class ConsoleTest : public EntryFixture {};

TEST_F(ConsoleTest, SendPostsTheCommandWithTheUidAndEmptiesTheField) {
    CSingleton<MobileNetwork>::Get()->Init("127.0.0.1", game.port(), ZoltNetworkErrorCallbackFunc);
    setPlayerUid(kUid);
    SceneManager::instance()->ChangeScene(SCENE_HACKING);
    step();
    auto bars = findAll<HackingLayer>(running());
    ASSERT_EQ(bars.size(), 1u);
    for (const char* command : {"gold 100", ""}) {
        SCOPED_TRACE(command);
        // Requests add up over the two passes, so the wait below needs the count from before the
        // tap; a fixed count of one would already be met in the second pass.
        const size_t before = received<bp::PmRequestGmCommand>(pt::REQUEST_GM_COMMAND).size();
        input().insertText(command);
        step();
        engine::Node* send = findByText(bars[0], "send").at(0);
        const engine::Rect r = worldRect(send);
        tapAndStep(engine::Point(r.getMidX(), r.getMidY()));
        EXPECT_EQ(bars[0]->field()->getString(), "");
        ASSERT_TRUE(stepUntil(
            [&] { return received<bp::PmRequestGmCommand>(pt::REQUEST_GM_COMMAND).size() > before; }));
        const auto sent = received<bp::PmRequestGmCommand>(pt::REQUEST_GM_COMMAND).back();
        // The empty string is a command too: it must be sent, not dropped.
        EXPECT_EQ(sent.gm_command(), command);
        EXPECT_EQ(sent.uid(), kUid);
        EXPECT_EQ(sent.game_id(), bi::kLomariZolt);
        // The overlay covers the screen until the (empty) reply has been handled.
        ASSERT_TRUE(stepUntil([&] {
            for (SwitchLayer* overlay : findAll<SwitchLayer>(running()))
                if (shown(overlay)) return false;
            return true;
        }));
        EXPECT_EQ(runningSceneType(), SCENE_HACKING);
    }
}

}  // namespace
}  // namespace zolt::test
