#pragma once
// The hidden version-information popup of the welcome and settings screens: thirteen quick
// presses of the menu key (one starts a series, twelve more within 3 s of each other) open an OK
// popup with the build's versions, channels, IMEI and device information, one a line.

#include <cstdint>
#include <string>

namespace engine {
class Node;
}

// One screen's count of menu-key presses.
struct MenuKeyCounter {
    int count = 0;
    int64_t last_press = 0;
    // Counts a press at `now` (seconds); true when this press opens the popup.
    bool Press(int64_t now);
};

// The popup's text: "Major=", "Minor=", "imei=", "pg_channel=", "login_channel=",
// "showingVersion=" lines, then the device information, every "&" turned into a line break.
std::string VersionInfoText();

// Counts a press on the screen's counter; on the opening press adds the 500 x 500 popup to the
// layer.
void VersionInfoMenuKey(MenuKeyCounter& counter, engine::Node* layer);
