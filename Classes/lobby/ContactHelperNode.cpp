/*
 * Keeps one list of phone contacts, filled first from a cache file and later replaced by the
 * platform's crawl, then sends the numbers to the server and writes the list back to the cache.
 * StartCrawling comes first; CheckCrawlContactFinished is then meant to be called repeatedly and
 * does nothing until the crawl is done. The list is made lazily and the helper deletes its
 * contacts itself, so code that replaces the list must go through ClearList. The server's reply
 * refreshes the ranking and detaches the helper from the scene tree.
 */
#include "lobby/ContactHelperNode.h"

#include <memory>

#include "engine/base/Director.h"
#include "foundation/GeneralPool.h"
#include "net/PacketReceiverNode.h"
#include "net/RetainedRef.h"
#include "net/SendZoltPacket.h"
#include "protocol_zolt/packet.pb.h"
#include "shell/FileOperation.h"
#include "shell/Platform.h"
#include "shell/UserInfo.h"

namespace {

const char* const kFieldSeparator = "::";
const char* const kRecordSeparator = "||";

// The contacts' pool exists before the first contact is made.
[[maybe_unused]] const auto* const kContactPool = CSingleton<CPooledAllocation<Contact>::Pool>::Get();

// "::" removed, then "||"; again while a removal joined a new separator (":||:" leaves "::"),
// so a written field never holds one. Each pass shortens the text, so the loop ends.
std::string CleanField(const std::string& text) {
    std::string clean = text;
    while (clean.find(kFieldSeparator) != std::string::npos ||
           clean.find(kRecordSeparator) != std::string::npos)
        clean = str_replace(kRecordSeparator, "", str_replace(kFieldSeparator, "", clean));
    return clean;
}

}  // namespace

std::string str_replace(const std::string& search, const std::string& replace, const std::string& subject) {
    // An empty search text would be found at every position without moving from forward, so the
    // loop would never end.
    if (search.empty()) return subject;
    std::string out;
    out.reserve(subject.size());
    size_t from = 0;
    for (size_t at = subject.find(search); at != std::string::npos; at = subject.find(search, from)) {
        out.append(subject, from, at - from);
        out += replace;
        // The scan goes on in the subject, past the match, so inserted text is not searched again:
        // removing "::" from ":::" leaves ":".
        from = at + search.size();
    }
    out.append(subject, from, std::string::npos);
    return out;
}

ContactHelperNode* ContactHelperNode::instance() {
    static ContactHelperNode* helper = [] {
        auto* h = new ContactHelperNode();
        h->init();
        PacketReceiverNode* carrier = PacketReceiverNode::instance();
        carrier->addChild(h);
        // The network node lets go of its children at a director reset; the helper starts over
        // under it.
        engine::Director::getInstance()->addResetHook([h] { h->Forget(); });
        return h;
    }();
    return helper;
}

ContactHelperNode::~ContactHelperNode() {
    ClearList();
    delete contacts_;
}

void ContactHelperNode::Forget() {
    ClearList();
    delete contacts_;
    contacts_ = nullptr;
    crawl_done_ = false;
    stopAllActions();
    // After a sync reply the helper has no parent, hence the check. The reference it got from new
    // keeps it alive between leaving the old parent and joining the network node again.
    if (getParent()) getParent()->removeChild(this, false);
    PacketReceiverNode::instance()->addChild(this);
}

ContactsList& ContactHelperNode::EnsureList() {
    if (!contacts_) contacts_ = new ContactsList();
    return *contacts_;
}

void ContactHelperNode::ClearList() {
    if (!contacts_) return;
    // The contacts are deleted one by one before the vector is emptied; pointers that a caller
    // took from the list are invalid afterwards.
    for (Contact* c : contacts_->getListVector()) delete c;
    contacts_->getListVector().clear();
}

void ContactHelperNode::StartCrawling() {
    // Cached contacts are announced at once, so the player model need not wait for the crawl,
    // which is started whether or not the cache gave any.
    if (LoadCachedContacts()) UserInfo::instance()->ContactsCrawlCompleted();
    Platform::StartCrawlContactsList();
}

void ContactHelperNode::CheckCrawlContactFinished() {
    if (crawl_done_ || !Platform::CheckCrawlFinished()) return;
    // Set before the work below, so later calls return at the first test and the list is not
    // replaced twice.
    crawl_done_ = true;
    // Cached contacts go first, so the crawl's result does not mix with them.
    ClearList();
    Platform::GetContactsList(EnsureList());
    UserInfo::instance()->ContactsCrawlCompleted();
    SyncFriendWithServer();
    SaveContactForCache();
}

void ContactHelperNode::SyncFriendWithServer() {
    if (!contacts_ || contacts_->getListVector().empty()) return;
    UserInfo* model = UserInfo::instance();
    const bi::UserInfo* user = model->user_info();
    if (!user || !user->has_uid() || user->uid() == 0) return;
    bp::PmRequestSyncFriends request;
    request.set_uid(user->uid());
    request.set_game_id(bi::kLomariZolt);
    for (const Contact* c : contacts_->getListVector())
        if (c) request.add_contact_list()->set_number(c->number);
    // The reply may come after the helper has left the tree; the captured reference keeps it alive
    // until the handler is gone.
    const RetainedRef<ContactHelperNode> self(this);
    SendZoltPacket<bp::PmResponseSyncFriends>(
        request, [self](bp::PmResponseSyncFriends& reply) { self->OnSyncFriendsResponse(reply); }, true);
}

void ContactHelperNode::OnSyncFriendsResponse(bp::PmResponseSyncFriends&) {
    UserInfo::instance()->RefreshRankingInfo(nullptr);
    // The helper holds its own reference: detached, it stays alive and keeps its list.
    removeFromParentAndCleanup(true);
}

std::string ContactHelperNode::CacheText(const ContactsList& list) {
    std::string text;
    bool first = true;
    for (const Contact* c : list.getListVector()) {
        if (!c) continue;
        // A flag rather than the index decides on the separator, because null entries are skipped
        // and must not leave a leading "||". Two contacts give "Ann::12||Bo::34", and an empty
        // name still gives "::12".
        if (!first) text += kRecordSeparator;
        first = false;
        text += CleanField(c->name);
        text += kFieldSeparator;
        text += CleanField(c->number);
    }
    return text;
}

void ContactHelperNode::SaveContactForCache() {
    if (!contacts_ || contacts_->getListVector().empty()) return;
    FileOperation::replacePrivateFile(kCacheFile, CacheText(*contacts_));
}

bool ContactHelperNode::LoadCachedContacts() {
    unsigned long size = 0;
    std::unique_ptr<char[]> bytes(FileOperation::readFile(kCacheFile, &size, true));
    // A missing and an empty file both count as no cache, and the current list stays as it was.
    if (!bytes || size == 0) return false;
    // The list is made only when a record is taken.
    ContactsList read;
    Platform::ParseContactsList(std::string(bytes.get(), size), read);
    bytes.reset();
    for (Contact* c : read.getListVector()) EnsureList().AddContact(c);
    return contacts_ && !contacts_->getListVector().empty();
}
