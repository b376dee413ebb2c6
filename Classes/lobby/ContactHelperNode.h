#pragma once
// The address-book side of the friend finder: one helper, carried from scene to scene under the
// network node, owns the phone's contacts. The loading screen fills it from the "contacts.dat"
// cache and starts the platform's crawl; the ranking hub takes the finished crawl over once,
// sends the numbers to the server and rewrites the cache; the find-friend screen reads the list.
// Names and numbers never reach a log.

#include <string>

#include "engine/nodes/Node.h"
#include "shell/ContactsList.h"

namespace bp {
class PmResponseSyncFriends;
}

class ContactHelperNode : public engine::Node {
public:
    static constexpr const char* kCacheFile = "contacts.dat";

    // The one helper; made on the first call, it holds a reference on itself and hangs under
    // PacketReceiverNode.
    static ContactHelperNode* instance();
    ~ContactHelperNode() override;

    // Loads the cache (telling the player model when it gave contacts), then starts the crawl.
    void StartCrawling();
    // Takes a finished crawl over, once: the list replaced, the sync sent, the cache rewritten.
    void CheckCrawlContactFinished();
    // Sends the list's numbers to the server (silently); nothing without contacts or a uid.
    void SyncFriendWithServer();
    void OnSyncFriendsResponse(bp::PmResponseSyncFriends& reply);
    // Writes the list to the cache, mode 0600, through a temporary file and a rename; nothing
    // when the list is absent or empty.
    void SaveContactForCache();
    // Appends the cache's records to the list; whether the list then holds any contact.
    bool LoadCachedContacts();
    // Null until the cache or the crawl has made the list.
    ContactsList* contact_list() const { return contacts_; }
    bool crawl_done() const { return crawl_done_; }

    // The cache file's bytes for the list: "name::number" records joined by "||", each field
    // cleaned of "::" and then of "||" until it holds neither.
    static std::string CacheText(const ContactsList& list);

private:
    ContactHelperNode() = default;
    ContactsList& EnsureList();
    // Deletes every contact back to its pool and empties the list.
    void ClearList();
    // A director reset (tests) starts over as a new process would.
    void Forget();

    ContactsList* contacts_ = nullptr;
    bool crawl_done_ = false;
};

// The subject with every occurrence of search replaced, scanning on after each replacement.
std::string str_replace(const std::string& search, const std::string& replace, const std::string& subject);
