// The identity rules of shared instances.
#include <gtest/gtest.h>

#include <memory>

#include "settings/singleton.h"

namespace {

struct SETTINGS_LIKE : SINGLETON {};
struct OTHER_SINGLETON_HEIR : SINGLETON {};

// A table head family: an abstract head between the rule and the heads.
struct HEAD : SINGLETON_POLYMORPH {
    virtual const char* table() const = 0;
};
struct H_CUSTOMER : HEAD {
    const char* table() const override { return "kunde"; }
};
struct H_PRODUCT : HEAD {
    const char* table() const override { return "produkt"; }
};

struct SHARED_THING {};

// An accessor whose query is created on first use, and a class that reaches
// it by inheriting the accessor, as the pages reach the settings.
struct GOOD_ACCESS : SINGLETON_ACCESSOR<GOOD_ACCESS> {
    static SHARED_THING& singleton() {
        static SHARED_THING shared;
        return shared;
    }
};
struct GOOD_ACCESS_HEIR : GOOD_ACCESS {};

// An accessor that answers a different object on each call.
struct FLICKERING_ACCESS : SINGLETON_ACCESSOR<FLICKERING_ACCESS> {
    static SHARED_THING& singleton() {
        static SHARED_THING two[2];
        static int calls = 0;
        return two[calls++ % 2];
    }
};

struct HEAD_ACCESS : SINGLETON_POLYMORPH_ACCESSOR<HEAD_ACCESS> {
    static H_PRODUCT& singleton() {
        static H_PRODUCT head;
        return head;
    }
};
struct FLICKERING_HEAD_ACCESS : SINGLETON_POLYMORPH_ACCESSOR<FLICKERING_HEAD_ACCESS> {
    static H_PRODUCT& singleton() {
        static H_PRODUCT two[2];
        static int calls = 0;
        return two[calls++ % 2];
    }
};

struct PHOTOGRAPHER_LIKE {
    void take() { photo = std::make_shared<int>(1); }
    const std::shared_ptr<int>& product() const { return photo; }
    std::shared_ptr<int> photo;
};
static_assert(BUILDER<PHOTOGRAPHER_LIKE>);
static_assert(!BUILDER<SHARED_THING>);

}  // namespace

TEST(Singleton, FirstObjectAskedIsSharedByAllHeirsTogether) {
    OTHER_SINGLETON_HEIR other;
    SETTINGS_LIKE settings;
    SETTINGS_LIKE second_settings;

    EXPECT_EQ(settings.the_singleton(), &settings);  // the first asked
    EXPECT_TRUE(settings.only_one_instance());
    EXPECT_FALSE(second_settings.only_one_instance());
    EXPECT_FALSE(other.only_one_instance()) << "one shared object for all heirs, not one per heir";
    EXPECT_EQ(other.the_singleton(), &settings);
}

TEST(SingletonPolymorph, EachConcreteHeadClassHasItsOwnSharedObject) {
    H_CUSTOMER customer_head;
    H_PRODUCT product_head;
    H_CUSTOMER head_of_a_new_row;  // the customer-side heads are made anew for every row

    EXPECT_EQ(customer_head.the_singleton(), &customer_head);
    EXPECT_EQ(product_head.the_singleton(), &product_head);
    EXPECT_NE(customer_head.the_singleton(), product_head.the_singleton());
    EXPECT_EQ(head_of_a_new_row.the_singleton(), &customer_head);

    const HEAD* heads[] = {&customer_head, &product_head, &head_of_a_new_row};
    EXPECT_TRUE(heads[0]->only_one_instance());
    EXPECT_TRUE(heads[1]->only_one_instance());
    EXPECT_FALSE(heads[2]->only_one_instance()) << "stated, not enforced: the program goes on";
}

TEST(SingletonAccessor, QueryCreatedOnFirstUseIsARealSingleton) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(GOOD_ACCESS::is_real_singleton());
        EXPECT_TRUE(GOOD_ACCESS_HEIR::is_real_singleton());
        EXPECT_TRUE(HEAD_ACCESS::is_poly_singleton());
    }
    EXPECT_FALSE(FLICKERING_ACCESS::is_real_singleton());
    EXPECT_FALSE(FLICKERING_HEAD_ACCESS::is_poly_singleton());
}
