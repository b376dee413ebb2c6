// The desktop window's text input follows the keyboard of the engine's text input.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/host/HostBridge.h"
#include "engine/input/IMEDispatcher.h"

namespace {

struct Field : engine::IMEDelegate {};

TEST(HostTextInput, SdlTextInputIsOnOnlyWhileAFieldIsAttached) {
    SDL_StartTextInput();  // SDL's own initial state
    engine::hostbridge::useSdlTextInput();
    EXPECT_FALSE(SDL_IsTextInputActive());
    Field a, b;
    EXPECT_TRUE(a.attachWithIME());
    EXPECT_TRUE(SDL_IsTextInputActive());
    EXPECT_TRUE(b.attachWithIME());  // moving to another field keeps it on
    EXPECT_TRUE(SDL_IsTextInputActive());
    EXPECT_TRUE(b.detachWithIME());
    EXPECT_FALSE(SDL_IsTextInputActive());
    EXPECT_TRUE(a.attachWithIME());
    engine::IMEDispatcher::getInstance()->forgetDelegate(&a);  // a reset or a destroyed field
    EXPECT_FALSE(SDL_IsTextInputActive());
    engine::IMEDispatcher::getInstance()->setKeyboardHandler(nullptr);
}

}  // namespace
