// Lookup of named operations by component type, name and exact parameter types.
#include "engine/core/OperationRegistry.h"

#include "engine/core/Component.h"

namespace moorwake::engine {

// Stores operations in a flat list searched in order, keyed by component type, name and parameter
// types together. Adding an existing key replaces its invoker, so overloads coexist but duplicates
// do not. Call resolves through Find and then runs the invoker, which checks and unpacks the
// arguments.
void OperationRegistry::Add(std::type_index type, std::string name, std::vector<std::type_index> params,
                            Invoker invoker) {
    for (auto& e : entries) {
        if (e.type == type && e.name == name && e.params == params) {
            e.invoker = std::move(invoker);
            return;
        }
    }
    entries.push_back({type, std::move(name), std::move(params), std::move(invoker)});
}

// The result points into entries, so a later Add may invalidate it. Base types are not tried.
const OperationRegistry::Invoker*
OperationRegistry::Find(std::type_index type, const std::string& name,
                        const std::vector<std::type_index>& paramTypes) const {
    for (const auto& e : entries) {
        if (e.type == type && e.name == name && e.params == paramTypes) return &e.invoker;
    }
    return nullptr;
}

void OperationRegistry::Call(Component& target, std::type_index type, const std::string& name,
                             const std::vector<std::type_index>& paramTypes,
                             const std::vector<std::any>& args) const {
    const Invoker* invoker = Find(type, name, paramTypes);
    // Component's delayed Invoke catches this and logs it.
    if (invoker == nullptr) throw OperationError("no operation " + name + " with these parameter types");
    (*invoker)(target, args);
}

} // namespace moorwake::engine
