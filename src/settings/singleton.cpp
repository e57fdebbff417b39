/*
 * Remembers the address of the first object asked, once for all SINGLETON heirs and once per
 * dynamic type for SINGLETON_POLYMORPH.
 */
#include "settings/singleton.h"

#include <typeindex>
#include <unordered_map>

const SINGLETON* SINGLETON::the_singleton() const {
    static const SINGLETON* const shared = this;
    return shared;
}

const SINGLETON_POLYMORPH* SINGLETON_POLYMORPH::the_singleton() const {
    static std::unordered_map<std::type_index, const SINGLETON_POLYMORPH*> shared_of_class;
    // try_emplace leaves an existing entry alone, so later objects get the first one's address.
    return shared_of_class.try_emplace(std::type_index(typeid(*this)), this).first->second;
}
