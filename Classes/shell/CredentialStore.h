#pragma once
// The platform's protected storage of the account password: one entry, read, written and
// removed. The player model keeps the password only in memory and here, never in the user-default
// store or a log.
//
// On the desktop the store is a file of mode 0600 in the application's writable directory,
// replaced as a whole through a temporary file of the same mode, so a crash never leaves half a
// password. Its content is plain: the desktop has no keystore to protect it further.

#include <string>

class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    // The stored password; false when none is stored or it cannot be read.
    virtual bool Read(std::string* password) = 0;
    // Stores the password, replacing any earlier one; false when it could not be stored.
    virtual bool Write(const std::string& password) = 0;
    // Forgets the stored password; true when none is stored afterwards.
    virtual bool Remove() = 0;

    // The store in use: the desktop file store unless a test installed another one.
    static CredentialStore* instance();
    // Installs `store` (not owned; null restores the desktop file store).
    static void SetInstance(CredentialStore* store);
};

// The desktop store: "<writable directory>.credential".
class FileCredentialStore : public CredentialStore {
public:
    bool Read(std::string* password) override;
    bool Write(const std::string& password) override;
    bool Remove() override;

    static std::string FilePath();
};
