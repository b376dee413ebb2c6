#pragma once
// The game's application object: the start-up sequence at launch (which installs the scene
// table before the first scene), pausing and resuming on background and foreground, and
// stopping the sender thread and the audio at the end, when the payment results' queue closes
// too. One instance, made by the renderer's first initialisation and kept for the process.

#include "engine/host/Application.h"

class GameApplication : public engine::Application {
public:
    ~GameApplication() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

// The renderer's initialisation, run whenever its GL surface is made: the first call sets the
// frame size, makes the application and launches it; a later call (the GL context was lost and
// made again) rebuilds the engine's GL state and tells the animation player to reload its own.
void GameRendererInit(int width, int height);
