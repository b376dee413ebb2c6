/*
 * Matches one output line against the known failure prefixes and returns the table's own string.
 */
#include "engine/base/FailureNotices.h"

namespace engine {

const char* failureNoticeIn(std::string_view line) {
    for (const char* notice : kFailureNotices)
        if (line.substr(0, std::string_view(notice).size()) == notice) return notice;
    return nullptr;
}

}  // namespace engine
