/*
 * Tracks the current application and host in two file-level pointers and runs the launch, after
 * which control passes to the host's loop.
 */
#include "engine/host/Application.h"

#include "engine/base/Log.h"
#include "engine/host/Host.h"

namespace engine {

namespace {
Application* g_application = nullptr;
Host* g_host = nullptr;
}  // namespace

Application::Application() {
    if (g_application) log("Application: a second instance replaces the first");
    g_application = this;
}

Application::~Application() {
    // An older instance that was replaced must not unregister its successor.
    if (g_application == this) g_application = nullptr;
}

Application* Application::getInstance() {
    return g_application;
}

void Application::setHost(Host* host) {
    g_host = host;
}
Host* Application::getHost() {
    return g_host;
}

int Application::run() {
    if (launched_) {
        log("Application::run: already launched");
        return 0;
    }
    // Set before the callback, so a failed launch is not retried either.
    launched_ = true;
    if (!applicationDidFinishLaunching()) return 1;
    if (g_host) g_host->runLoop(this);
    return 0;
}

}  // namespace engine
