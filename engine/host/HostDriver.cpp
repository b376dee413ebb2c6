/*
 * Keeps the process's single driver and lets calls through to it in one order: register, start
 * once, then frame. Calls out of order never reach the driver and come back as a failure with a
 * reason.
 */
#include "engine/host/HostDriver.h"

namespace engine {
namespace hostdriver {
namespace {

struct State {
    Driver driver;
    bool started = false;
};

State& state() {
    static State* s = new State();  // never destroyed: a library's static registration may outlive others
    return *s;
}

}  // namespace

void registerDriver(Driver driver) {
    state().driver = std::move(driver);
    // A replacement has to be started itself, even when the driver before it was running.
    state().started = false;
}

bool hasDriver() {
    return state().driver.start && state().driver.frame;
}

bool start(const std::string& argument, const std::string& output, std::string& error) {
    if (!hasDriver()) {
        error = "the library registered no driver";
        return false;
    }
    if (state().started) {
        error = "the driver was started already";
        return false;
    }
    // A refusal leaves started false, so start can be tried again.
    if (!state().driver.start(argument, output, error)) return false;
    state().started = true;
    return true;
}

Status frame(std::string& message) {
    if (!state().started || !hasDriver()) {
        message = "the driver was not started";
        return Status::Failed;
    }
    return state().driver.frame(message);
}

}  // namespace hostdriver
}  // namespace engine
