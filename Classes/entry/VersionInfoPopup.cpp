/*
 * Counts rapid menu-key presses and, when a series is complete, gathers version, channel and
 * device facts into one text and shows it in an OK popup. VersionInfoMenuKey drives this: the
 * counter passed in by the screen decides, and the text is built only once it agrees.
 */
#include "entry/VersionInfoPopup.h"

#include <algorithm>
#include <vector>

#include "entry/ScreenRows.h"
#include "foundation/CharBufferStream.h"
#include "foundation/TimeUtil.h"
#include "shell/Migration.h"
#include "shell/Platform.h"
#include "widgets/PopupTextOk.h"

namespace {
const int64_t kSeriesGap = 3;
const int kPressesToOpen = 10;
const unsigned kBufferSize = 1024;
const unsigned kPopupSize = 500;
}  // namespace

bool MenuKeyCounter::Press(int64_t now) {
    // The gap is measured from the previous press, not from the first, so a whole series may last
    // longer than 3 s; a gap of exactly 3 still counts.
    if (now - last_press > kSeriesGap) {
        count = 0;
        last_press = now;
        return false;
    }
    last_press = now;
    const int before = count++;
    // The press that starts a series leaves count at 0, so press n sees before = n - 2; press 13
    // sees 11, the first value above 10.
    if (before <= kPressesToOpen) return false;
    count = 0;
    return true;
}

std::string VersionInfoText() {
    std::string imei, device;
    Platform::GetImei(imei);
    Platform::GetDeviceInfoString(device);
    std::vector<char> buffer(kBufferSize, '\0');
    CCharBufferStream stream(buffer.data(), kBufferSize, true);
    stream << "Major=" << Migration::GetGameMajorVersion() << "\n";
    stream << "Minor=" << Migration::GetGameMinorVersion() << "\n";
    stream << "imei=" << imei.c_str() << "\n";
    stream << "pg_channel=" << Migration::GetPGChannel() << "\n";
    stream << "login_channel=" << Migration::GetLoginChannel() << "\n";
    stream << "showingVersion=" << Migration::GetGameShowingVersion() << "\n";
    stream << device.c_str();
    std::string text(buffer.data(), stream.GetLength());
    std::replace(text.begin(), text.end(), '&', '\n');
    return text;
}

void VersionInfoMenuKey(MenuKeyCounter& counter, engine::Node* layer) {
    if (!counter.Press(static_cast<int64_t>(scl::GetTime()))) return;
    const std::string text = VersionInfoText();
    if (PopupTextOk* popup = ShowPlainTextOk(layer, text.c_str()))
        popup->SetPopUpSize(kPopupSize, kPopupSize, true);
}
