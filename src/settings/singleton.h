#pragma once
// Shared instances: the few service objects that exist once per run and are
// shared by everyone who asks (the settings object, the toolkit application
// object, the catalogue table heads).
//
// A shared object is held by the routine that creates it: a function-local
// static, made on the first call and returned by every later one; it lives
// until the program ends (or until an explicit teardown at the end of main).
// The classes here state the identity rules as queries that a test or a
// development check can ask. The running program does not enforce them: the
// heads of the customer-side tables are made anew for every row object, so
// for those the rule is false for all but the first head, and the program
// goes on.
#include <memory>

// One shared object for all heirs together: the first object of any heir on
// which `the_singleton` is called. The one heir is the settings object.
class SINGLETON {
public:
    // The shared object.
    const SINGLETON* the_singleton() const;

    // Invariant "only_one_instance": this object is the shared one.
    bool only_one_instance() const { return this == the_singleton(); }

protected:
    SINGLETON() = default;
    ~SINGLETON() = default;
    SINGLETON(const SINGLETON&) = delete;
    SINGLETON& operator=(const SINGLETON&) = delete;
};

// One shared object per concrete heir class: `the_singleton` answers the
// first object of this object's own class on which it was called. The heirs
// are the table heads, one shared head per table.
class SINGLETON_POLYMORPH {
public:
    virtual ~SINGLETON_POLYMORPH() = default;

    // The shared object of this object's concrete class. Ask it only of a
    // fully constructed object: during construction the class is not yet the
    // concrete one.
    const SINGLETON_POLYMORPH* the_singleton() const;

    // Invariant "only_one_instance": this object is its class's shared one.
    bool only_one_instance() const { return this == the_singleton(); }

protected:
    SINGLETON_POLYMORPH() = default;
    SINGLETON_POLYMORPH(const SINGLETON_POLYMORPH&) = delete;
    SINGLETON_POLYMORPH& operator=(const SINGLETON_POLYMORPH&) = delete;
};

// Access to one shared object. The heir ACCESSOR gives the query a body,
// `static SHARED& singleton()`, created on first use and shared (the settings
// access effects it as its settings query).
template <class ACCESSOR>
struct SINGLETON_ACCESSOR {
    // Invariant "singleton_is_real_singleton".
    static bool is_real_singleton() {
        return std::addressof(ACCESSOR::singleton()) == std::addressof(ACCESSOR::singleton());
    }
};

// Access to a shared head object, the same rule for the catalogue heads: the
// heir gives `static HEAD& singleton()` a body (the catalogue's own head).
template <class ACCESSOR>
struct SINGLETON_POLYMORPH_ACCESSOR {
    // Invariant "singleton_is_real_singleton".
    static bool is_poly_singleton() {
        return std::addressof(ACCESSOR::singleton()) == std::addressof(ACCESSOR::singleton());
    }
};

// The builder role: `take()` builds a product and `product()` answers the
// last one built. A builder whose source delivered nothing answers no
// product and records that in its own state ("product_not_void" is a
// description, not a checked rule). Classes in the role state it with
// static_assert(BUILDER<T>).
template <class T>
concept BUILDER = requires(T& builder) {
    builder.take();
    builder.product();
};
