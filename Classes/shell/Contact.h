#pragma once
// One address-book entry: a name and a phone number, allocated from its object pool.

#include <string>

#include "foundation/GeneralPool.h"

class Contact {
public:
    DECLARE_POOLED_NEW_DELETE(Contact)

    Contact(const char* name, const char* number)
        : name(name != nullptr ? name : ""), number(number != nullptr ? number : "") {}

    std::string name;
    std::string number;
};
