#pragma once
// What every host of a game library does per frame and at the end, shared by the renderer's
// JNI natives and the desktop host interface.

namespace engine {
namespace hostbridge {

// One frame of exactly dt (0 right after a start or resume); false once the engine has ended,
// in which case it has been shut down (at most once).
bool stepFrame(float dt);
// One frame with the time measured by the engine clock.
bool renderFrame();
// Runs the shutdown if end was requested and it has not run yet; true when the engine is down.
bool shutdownIfEnded();
void enterBackground();
void enterForeground();
// Input from the host, queued for the next frame. Touch positions are frame pixels, origin top
// left; phase as ZoltTouchPhase; key as ZoltHostKey.
void touch(int phase, int id, float x, float y);
void key(int key);
void insertText(const char* utf8);
void deleteBackward();
bool isKeyboardShown();
// Desktop window: SDL text input follows the keyboard, on while a text field is attached.
void useSdlTextInput();
// Keeps the renderer natives and the host interface in a library that links the engine
// statically: the JNI support calls it, so these objects are linked wherever JNI_OnLoad is.
void link();

}  // namespace hostbridge
}  // namespace engine
