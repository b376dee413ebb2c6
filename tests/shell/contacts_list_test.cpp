/*
 * Shows that ContactsList holds plain pointers in the order they were added, accepts the same one
 * twice and leaves deletion to the caller. The free count of the contact pool is the witness.
 */
#include <gtest/gtest.h>

#include "shell/ContactsList.h"

namespace {

using Pool = CGlobalGeneralPool<Contact, 64, 32>;

TEST(ContactsListTest, KeepsOrderAndDuplicatesAndFreesNoRecord) {
    Pool* pool = CSingleton<Pool>::Get();
    // A starting value, so the checks depend on differences and not on how full the pool already
    // is.
    const size_t freeBefore = pool->GetFreeCount();
    Contact* a = new Contact("Ann", "010");
    // A null name is stored as an empty string.
    Contact* b = new Contact(nullptr, "020");
    EXPECT_EQ(pool->GetFreeCount(), freeBefore - 2) << "contacts come from their pool";
    {
        ContactsList list;
        EXPECT_TRUE(list.getListVector().empty());
        list.AddContact(a);
        list.AddContact(b);
        list.AddContact(a);
        ASSERT_EQ(list.getListVector().size(), 3u);
        EXPECT_EQ(list.getListVector()[0], a);
        EXPECT_EQ(list.getListVector()[1], b);
        EXPECT_EQ(list.getListVector()[2], a);
    }
    EXPECT_EQ(pool->GetFreeCount(), freeBefore - 2) << "destroying the list deletes no contact";
    EXPECT_EQ(a->name, "Ann");
    EXPECT_EQ(b->name, "");
    EXPECT_EQ(b->number, "020");
    delete a;
    delete b;
    EXPECT_EQ(pool->GetFreeCount(), freeBefore);
}

}  // namespace
