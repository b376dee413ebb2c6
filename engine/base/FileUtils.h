#pragma once
// Resource and writable directories and whole-file reads.

#include <string>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();

    // Relative names are joined to the resource root; absolute paths stay as they are.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& path) const;
    // Reads the whole file with C stdio in `mode` into a new[] buffer the caller delete[]s; no
    // terminator is added. Null (size 0) when the file cannot be read; while popup notify is on,
    // the failure is written to the engine log.
    unsigned char* getFileData(const std::string& fullPath, const char* mode, unsigned long* size);

    // Ends with "/" and exists.
    std::string getWritablePath();
    // Both create the directory when missing and add the trailing "/".
    void setWritablePath(const std::string& path);
    void setResourceRoot(const std::string& path);
    const std::string& getResourceRoot() const { return resourceRoot_; }

    void setPopupNotify(bool notify) { popupNotify_ = notify; }
    bool isPopupNotify() const { return popupNotify_; }

    // Creates a directory and its parents; true when it exists afterwards.
    static bool createDirectories(const std::string& path);

private:
    FileUtils();
    std::string resourceRoot_;
    std::string writablePath_;
    bool popupNotify_ = true;
};

}  // namespace engine
