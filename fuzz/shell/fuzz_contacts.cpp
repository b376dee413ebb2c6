// Reads arbitrary text as the address book's crawl: every contact taken must obey the record
// limits and be a piece of the input.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell/ContactsList.h"
#include "shell/Platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ContactsList list;
    Platform::ParseContactsList(text, list);
    for (Contact* c : list.getListVector()) {
        if (c->name.size() + 2 + c->number.size() > 255 || c->number.size() > 64) std::abort();
        if (c->name.find('|') != std::string::npos || c->number.find('|') != std::string::npos) std::abort();
        if (text.find(c->name + "::" + c->number) == std::string::npos) std::abort();
        delete c;
    }
    return 0;
}
