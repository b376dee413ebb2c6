#pragma once
// The phone-contacts helper carried across scenes. Stand-in until the contacts are built: the
// crawl is never started, so the finished check does nothing.

class ContactHelperNode {
public:
    static ContactHelperNode* instance();
    // When the phone's contact crawl has finished: saves and synchronises the contacts.
    void CheckCrawlContactFinished() {}
    void StartCrawling() {}

private:
    ContactHelperNode() = default;
};
