#pragma once
// The phone's contacts: crawled in the background from the loading screen on and synchronised
// with the server. Stand-in until the contacts helper is built: the one node exists and starting
// the crawl does nothing.

#include "engine/nodes/Node.h"

class ContactHelperNode : public engine::Node {
public:
    // The one helper, made on first use and kept for the whole process.
    static ContactHelperNode* instance();
    // Starts the crawl; returns at once.
    void StartCrawling();
    // Crawls started so far (tests).
    int crawl_starts() const { return crawl_starts_; }

private:
    int crawl_starts_ = 0;
};
