#pragma once
// Persistent key-value store in "UserDefault.xml" in the writable directory. Values are kept as
// text; every set and delete rewrites the file atomically (temporary file, then rename); flush
// also syncs it to disk. Keys and values may be any bytes: the file percent-encodes them.

#include <functional>
#include <map>
#include <string>

namespace engine {

class UserDefault {
public:
    static UserDefault* getInstance();
    // Forgets the store; the next getInstance reads the file again.
    static void purge();
    // Re-reads the file (a simulated restart).
    void reload();

    // A missing key, or text that does not convert, gives the default.
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    long long getInteger64ForKey(const std::string& key, long long defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0);
    double getDoubleForKey(const std::string& key, double defaultValue = 0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setInteger64ForKey(const std::string& key, long long value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);
    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
    // Writes the file and syncs it to disk: the temporary file, then, after the rename, its
    // directory, so that the value survives a crash right after the call.
    void flush();
    // Test seam: replaces fsync for the file and the directory; null restores fsync.
    static void setSyncFunction(std::function<int(int fd)> sync);

    static std::string getFilePath();

    // File format, exposed for tests and fuzzing. parse fills `out` and returns false when the
    // text is not a store file (out is then empty).
    static bool parse(const char* data, size_t size, std::map<std::string, std::string>& out);
    static std::string serialize(const std::map<std::string, std::string>& values);
    static std::string encode(const std::string& bytes);
    static std::string decode(const std::string& text);

private:
    UserDefault();
    void load();
    bool write(bool sync);
    const std::string* find(const std::string& key) const;
    void set(const std::string& key, std::string value);

    std::map<std::string, std::string> values_;
};

}  // namespace engine
