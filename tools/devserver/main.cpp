// zolt_devserver: the dev game server for desktop runs. Prints its ports and the CA file on the
// first line, then serves until SIGINT or SIGTERM.

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <chrono>
#include <thread>

#include "devserver/DevServer.h"

namespace {

// A signal handler may safely write only a flag of this kind, so OnSignal just sets it and the
// shutdown itself runs on the main thread.
volatile sig_atomic_t g_stop = 0;

void OnSignal(int) { g_stop = 1; }

void Usage() {
    std::fprintf(
        stderr,
        "usage: zolt_devserver [--port N] [--http-port N] [--seed N] [--state FILE]\n"
        "                      [--record FILE] [--cert FILE --key FILE] [--seed-file FILE]\n"
        "                      [--work-dir DIR] [--maintenance] [--enforce-update] [--minor-update]\n"
        "                      [--fault close:COMMAND:N]\n");
}

// Accepts only text that is a number from end to end and within 0..65535: "80x" stops at the x and
// fails, "" leaves `end` at the start and fails. `out` is written on success alone, so a rejected
// value leaves the option's default.
bool ParsePort(const char* text, uint16_t* out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 0 || v > 65535) return false;
    *out = static_cast<uint16_t>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    devserver::DevServerOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last matches no branch below, so it ends in the
        // usage text and exit code 2 like an unknown one.
        const bool hasValue = i + 1 < argc;
        if (arg == "--maintenance") {
            options.maintenance = true;
        } else if (arg == "--enforce-update") {
            options.enforceUpdate = true;
        } else if (arg == "--minor-update") {
            options.minorUpdate = true;
        } else if (hasValue && arg == "--port") {
            // `++i` consumes the value so the loop doesn't read it as an option; the comma
            // expression prints the usage, then returns 2.
            if (!ParsePort(argv[++i], &options.port)) return Usage(), 2;
        } else if (hasValue && arg == "--http-port") {
            if (!ParsePort(argv[++i], &options.httpPort)) return Usage(), 2;
        } else if (hasValue && arg == "--seed") {
            options.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (hasValue && arg == "--state") {
            options.statePath = argv[++i];
        } else if (hasValue && arg == "--record") {
            options.recordPath = argv[++i];
        } else if (hasValue && arg == "--cert") {
            options.certFile = argv[++i];
        } else if (hasValue && arg == "--key") {
            options.keyFile = argv[++i];
        } else if (hasValue && arg == "--seed-file") {
            options.seedFile = argv[++i];
        } else if (hasValue && arg == "--fault") {
            if (!devserver::ParseFault(argv[++i], &options)) return Usage(), 2;
        } else if (hasValue && arg == "--work-dir") {
            options.workDir = argv[++i];
        } else {
            Usage();
            return 2;
        }
    }
    // Set before Start, so a stop signal during start-up is remembered and the wait loop ends at
    // once. With SIGPIPE ignored, writing to a connection the peer has closed gives an error
    // instead of ending the process.
    signal(SIGINT, OnSignal);
    signal(SIGTERM, OnSignal);
    signal(SIGPIPE, SIG_IGN);

    devserver::DevServer server;
    std::string error;
    if (!server.Start(options, &error)) {
        std::fprintf(stderr, "zolt_devserver: %s\n", error.c_str());
        return 1;
    }
    std::printf("game_port=%u http_port=%u ca_file=%s\n", server.gamePort(), server.httpPort(),
                server.caFile().c_str());
    // Into a pipe stdout is normally buffered in full; without the flush a waiting parent process
    // would not see the ports while the server runs.
    std::fflush(stdout);
    while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.Stop();
    return 0;
}
