/*
 * Passes each message to the installed handler, or prints it on standard error when there is none.
 */
#include "engine/base/MessageBox.h"

#include <cstdio>

namespace engine {

namespace {
MessageBoxHandler& handler() {
    static auto* h = new MessageBoxHandler();  // never destroyed: usable at exit
    return *h;
}
}  // namespace

void MessageBox(const char* message, const char* title) {
    // A std::string must not be built from null, so null becomes empty text.
    std::string m = message ? message : "";
    std::string t = title ? title : "";
    if (handler())
        handler()(m, t);
    else
        std::fprintf(stderr, "%s: %s\n", t.c_str(), m.c_str());
}

void setMessageBoxHandler(MessageBoxHandler h) {
    handler() = std::move(h);
}

}  // namespace engine
