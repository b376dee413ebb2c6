#pragma once
// A list of address-book entries in the order they were added. It does not own them: destroying
// the list destroys only the vector, never the Contact records it points to.

#include "foundation/Containers.h"
#include "shell/Contact.h"

class ContactsList {
public:
    ContactsList() = default;

    bc::vector<Contact*>& getListVector() { return list_; }
    const bc::vector<Contact*>& getListVector() const { return list_; }
    void AddContact(Contact* contact) { list_.push_back(contact); }

private:
    bc::vector<Contact*> list_;
};
