#pragma once
// The entity classes the definition files may name after "class", each with its prototype.

#include <cstddef>

class VXEntityTypePrototype;
class VXEntityTypeRegistry;

struct MQClassEntry {
    const char* className;
    VXEntityTypePrototype* prototype; // a static instance; never owned by the registry
};

// The whole table, in registration order.
const MQClassEntry* MQGetClassTable(size_t* count);

// Registers every class of the table; the number registered (a name already taken is skipped).
size_t MQRegisterEntityClasses(VXEntityTypeRegistry& registry);
