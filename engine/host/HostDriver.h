#pragma once
// The desktop host's automation hook: a game library registers one driver, which the host starts
// on request (zolt_host --autoplay) and runs once before every frame until it reports that it
// passed or failed. The engine only carries the calls; what the driver does is the library's.

#include <functional>
#include <string>

namespace engine {
namespace hostdriver {

enum class Status { Running, Passed, Failed };

struct Driver {
    // Runs once with the host's argument ("" or the text after "--autoplay=") and its output
    // folder; false refuses to start, with the reason in error.
    std::function<bool(const std::string& argument, const std::string& output, std::string& error)> start;
    // Runs before each frame; message tells why it passed or failed.
    std::function<Status(std::string& message)> frame;
};

// Replaces the driver registered before (an empty driver removes it).
void registerDriver(Driver driver);
bool hasDriver();
// Starts the registered driver; false with a reason when there is none or it refuses.
bool start(const std::string& argument, const std::string& output, std::string& error);
// One call of the started driver; Failed ("not started") when none was started.
Status frame(std::string& message);

}  // namespace hostdriver
}  // namespace engine
