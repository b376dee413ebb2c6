/*
 * Keeps a map of strings in memory and mirrors it to an XML file. Typed setters turn their value
 * into text and go through set, which updates the map and rewrites the whole file; typed getters
 * look the text up with find and convert it back, falling back to the caller's default. Loading
 * runs the file through parse and decode, and writing runs the map through encode and serialize,
 * so each pair must stay the inverse of the other. The single instance and the sync function are
 * file-level state.
 */
#include "engine/base/UserDefault.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <pugixml.hpp>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
UserDefault* g_instance = nullptr;
// Called for both the file and its directory, and expected to return 0 on success as fsync does.
std::function<int(int)> g_sync = ::fsync;
const char kRoot[] = "userDefaultRoot";
const char kEntry[] = "entry";

// Everything outside this set is escaped, including '%' itself, which lets decode tell an escape
// from a literal percent sign, and the quotes and angle brackets that would break the XML.
bool plainByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Whole text as a number; false when anything is left over or nothing was read.
bool toDouble(const std::string& text, double& out) {
    // The words setBoolForKey stores also read as numbers, so a stored bool can be fetched through
    // the numeric getters.
    if (text == "true") {
        out = 1;
        return true;
    }
    if (text == "false") {
        out = 0;
        return true;
    }
    // strtod would skip leading white space by itself, so it is refused here to keep the
    // whole-text rule.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    // A zero byte inside the text also fails here, because strtod stops at it before the full size
    // is reached.
    if (end != text.c_str() + text.size() || errno == ERANGE) return false;
    out = v;
    return true;
}

bool toInt64(const std::string& text, long long& out) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    errno = 0;
    // Integers are tried first because a double holds them exactly only up to 2^53:
    // 9007199254740993 would otherwise come back as 9007199254740992.
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() + text.size() && errno == 0) {
        out = v;
        return true;
    }
    double d;
    // The fallback accepts fractions, exponents and the bool words: "3.9" gives 3 and "true" gives
    // 1.
    if (!toDouble(text, d) || !std::isfinite(d)) return false;
    d = std::trunc(d);
    // The limits are -2^63, which is allowed, and 2^63, which is not. Converting a double outside
    // that range to long long is undefined, so the test must come before the cast.
    if (d < -9.2233720368547758e18 || d >= 9.2233720368547758e18) return false;
    out = static_cast<long long>(d);
    return true;
}

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
    // Holds the longest number the setters produce, such as -1.7976931348623157e+308 with 24
    // characters; longer output would be cut off.
    char buf[64];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}
}  // namespace

UserDefault* UserDefault::getInstance() {
    if (!g_instance) {
        g_instance = new UserDefault();
        g_instance->load();
    }
    return g_instance;
}

void UserDefault::purge() {
    // Pointers obtained from getInstance earlier are dangling after this.
    delete g_instance;
    g_instance = nullptr;
}

UserDefault::UserDefault() = default;

void UserDefault::reload() {
    load();
}

std::string UserDefault::getFilePath() {
    return FileUtils::getInstance()->getWritablePath() + "UserDefault.xml";
}

std::string UserDefault::encode(const std::string& bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char c : bytes) {
        if (plainByte(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string UserDefault::decode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text: "%41" has size 3, so at i = 0 the test 2 < 3 holds
        // and it becomes 'A'. A trailing "%4" fails the test and is copied literally.
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];  // not an escape: kept as it stands
        }
    }
    return out;
}

bool UserDefault::parse(const char* data, size_t size, std::map<std::string, std::string>& out) {
    out.clear();
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(data, size);
    if (!result) return false;
    pugi::xml_node root = doc.child(kRoot);
    if (!root) return false;
    for (pugi::xml_node entry = root.child(kEntry); entry; entry = entry.next_sibling(kEntry)) {
        pugi::xml_attribute key = entry.attribute("key");
        // Entries without a key are skipped, a missing value attribute reads as an empty string,
        // and of duplicate keys the last one wins.
        if (!key) continue;
        out[decode(key.value())] = decode(entry.attribute("value").value());
    }
    return true;
}

std::string UserDefault::serialize(const std::map<std::string, std::string>& values) {
    // Encoded text is plain ASCII without markup characters, so it is written as it stands.
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<userDefaultRoot>\n";
    // The map iterates in key order, so equal contents give identical files.
    for (const auto& kv : values) {
        out += "  <entry key=\"" + encode(kv.first) + "\" value=\"" + encode(kv.second) + "\"/>\n";
    }
    out += "</userDefaultRoot>\n";
    return out;
}

void UserDefault::load() {
    values_.clear();
    std::string path = getFilePath();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        // A missing file is the normal first start and is told apart from a real read failure only
        // in the log.
        if (errno == ENOENT)
            log("UserDefault: no store at %s yet; starting empty", path.c_str());
        else
            log("UserDefault: cannot read %s (%s); starting empty", path.c_str(), std::strerror(errno));
        return;
    }
    std::string data;
    char buf[8192];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    // The error flag has to be read before fclose, as the stream is gone afterwards.
    bool readError = std::ferror(f) != 0;
    std::fclose(f);
    // A damaged file is left on disk here, but the next write replaces it with whatever the map
    // then holds.
    if (readError || !parse(data.data(), data.size(), values_)) {
        values_.clear();
        log("UserDefault: %s is damaged; starting with an empty store", path.c_str());
    }
}

bool UserDefault::write(bool sync) {
    std::string path = getFilePath();
    // The temporary file sits in the same directory, because rename cannot move a file across file
    // systems.
    std::string tmp = path + ".tmp";
    std::string text = serialize(values_);
    // O_TRUNC discards what an interrupted earlier write may have left; mode 0600 limits a newly
    // created file to its owner.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        log("UserDefault: cannot write %s (%s)", tmp.c_str(), std::strerror(errno));
        return false;
    }
    const char* p = text.data();
    size_t left = text.size();
    bool ok = true;
    while (left > 0) {
        ssize_t w = ::write(fd, p, left);
        if (w < 0) {
            // A signal that interrupts the call before any byte is written is no failure, so the
            // same bytes are tried again; a short write just advances p.
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        p += w;
        left -= static_cast<size_t>(w);
    }
    // The contents are synced before the rename; otherwise a crash could leave the final name
    // pointing at data that never reached the disk.
    if (ok && sync && g_sync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    // rename swaps the file in one step, so a reader finds either the old store or the new one,
    // and any earlier failure leaves the old one in place.
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        log("UserDefault: writing %s failed (%s)", path.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename is durable only once the directory entry is on disk too.
    if (sync) {
        const size_t slash = path.rfind('/');
        // "/a/b.xml" gives "/a", "/b.xml" gives "/", and a path without a slash gives the current
        // directory.
        const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
        int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // A failure here returns false although the new file is already in place.
        if (dirFd < 0 || g_sync(dirFd) != 0) {
            log("UserDefault: syncing the directory %s failed (%s)", dir.c_str(), std::strerror(errno));
            ok = false;
        }
        if (dirFd >= 0) ::close(dirFd);
    }
    return ok;
}

void UserDefault::setSyncFunction(std::function<int(int fd)> sync) {
    g_sync = sync ? std::move(sync) : std::function<int(int)>(::fsync);
}

const std::string* UserDefault::find(const std::string& key) const {
    auto it = values_.find(key);
    // The pointer refers into the map and is good only until that entry is erased or the map is
    // cleared.
    return it == values_.end() ? nullptr : &it->second;
}

void UserDefault::set(const std::string& key, std::string value) {
    values_[key] = std::move(value);
    // If this write fails, the value stays in memory and goes out with the next one.
    write(false);
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    const std::string* v = find(key);
    if (!v) return defaultValue;
    double d;
    if (!toDouble(*v, d)) return defaultValue;
    return d != 0;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    const std::string* v = find(key);
    long long n;
    // A number that does not fit an int gives the default instead of wrapping: 2147483648 is
    // refused.
    if (!v || !toInt64(*v, n) || n < INT_MIN || n > INT_MAX) return defaultValue;
    return static_cast<int>(n);
}

long long UserDefault::getInteger64ForKey(const std::string& key, long long defaultValue) {
    const std::string* v = find(key);
    long long n;
    if (!v || !toInt64(*v, n)) return defaultValue;
    return n;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    const std::string* v = find(key);
    double d;
    if (!v || !toDouble(*v, d)) return defaultValue;
    return static_cast<float>(d);
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    const std::string* v = find(key);
    double d;
    if (!v || !toDouble(*v, d)) return defaultValue;
    return d;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    const std::string* v = find(key);
    return v ? *v : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    set(key, value ? "true" : "false");
}
void UserDefault::setIntegerForKey(const std::string& key, int value) {
    set(key, format("%d", value));
}
void UserDefault::setInteger64ForKey(const std::string& key, long long value) {
    set(key, format("%lld", value));
}
// Nine significant digits bring every finite float back exactly, and 17 do the same for a double:
// 0.1f is stored as 0.100000001.
void UserDefault::setFloatForKey(const std::string& key, float value) {
    set(key, format("%.9g", static_cast<double>(value)));
}
void UserDefault::setDoubleForKey(const std::string& key, double value) {
    set(key, format("%.17g", value));
}
void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    set(key, value);
}

void UserDefault::deleteValueForKey(const std::string& key) {
    // erase returns 0 for an unknown key, which spares a pointless rewrite.
    if (values_.erase(key)) write(false);
}

void UserDefault::flush() {
    write(true);
}

}  // namespace engine
