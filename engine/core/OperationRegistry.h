// Operations of component types callable by name: delayed Invoke and deferred calls made after a scene load.
#pragma once

#include <any>
#include <functional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

namespace moorwake::engine {

class Component;

struct OperationError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class OperationRegistry {
  public:
    using Invoker = std::function<void(Component&, const std::vector<std::any>&)>;

    // Registers T::method under name; its parameter types become part of the lookup key.
    template <typename T, typename... Params>
    void Register(const std::string& name, void (T::*method)(Params...)) {
        Add(typeid(T), name, {std::type_index(typeid(std::decay_t<Params>))...},
            [method](Component& target, const std::vector<std::any>& args) {
                CallWith<T, Params...>(static_cast<T&>(target), method, args,
                                       std::index_sequence_for<Params...>{});
            });
    }

    // Finds the operation of exactly this type, name and parameter types; nullptr when there is none.
    const Invoker* Find(std::type_index type, const std::string& name,
                        const std::vector<std::type_index>& paramTypes) const;
    // Throws OperationError naming what was missing or which argument had the wrong type.
    void Call(Component& target, std::type_index type, const std::string& name,
              const std::vector<std::type_index>& paramTypes, const std::vector<std::any>& args) const;

  private:
    struct Entry {
        std::type_index type;
        std::string name;
        std::vector<std::type_index> params;
        Invoker invoker;
    };
    void Add(std::type_index type, std::string name, std::vector<std::type_index> params, Invoker invoker);

    template <typename T, typename... Params, size_t... I>
    static void CallWith(T& target, void (T::*method)(Params...), const std::vector<std::any>& args,
                         std::index_sequence<I...>) {
        if (args.size() != sizeof...(Params)) throw OperationError("wrong number of arguments");
        (target.*method)(Arg<std::decay_t<Params>>(args[I], I)...);
    }
    template <typename P> static const P& Arg(const std::any& value, size_t index) {
        const P* p = std::any_cast<P>(&value);
        if (p == nullptr) throw OperationError("argument " + std::to_string(index) + " has the wrong type");
        return *p;
    }

    std::vector<Entry> entries;
};

} // namespace moorwake::engine
