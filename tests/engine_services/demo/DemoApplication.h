#pragma once
// The engine demo: a small game library proving the host loop. Its launch builds one scene: a
// dark background and a square button in the middle that turns green when tapped; the back key
// ends the demo. Each step is printed to standard output as "demo: ...".
#include "engine/host/Application.h"

namespace demo {

class DemoApplication : public engine::Application {
public:
    ~DemoApplication() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

// How often the button was tapped since the library was loaded.
int buttonTaps();

}  // namespace demo
