#pragma once
// The application base: one instance, the game's delegate derives from it. A host calls run()
// once, then the background and foreground callbacks, and steps frames.

namespace engine {

class Host;

class Application {
public:
    Application();
    virtual ~Application();
    static Application* getInstance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Calls the launch callback once, then hands over to the installed host's loop (none: returns
    // after the launch). Returns 0, or 1 when launching failed.
    int run();
    bool hasLaunched() const { return launched_; }

    // The host whose loop run() enters; not owned.
    static void setHost(Host* host);
    static Host* getHost();

private:
    bool launched_ = false;
};

}  // namespace engine
