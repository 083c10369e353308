// One deferred call: which component of which scene object to call, by operation name and parameter types.
#pragma once

#include <any>
#include <string>
#include <typeindex>
#include <vector>

namespace moorwake::game {

// Keeps a call as plain data until it is made. The constructor takes its arguments by value and
// moves them in, so the object owns its strings and parameters; the getters return references that
// last only as long as it does.
class ReflectInfo {
  public:
    ReflectInfo(std::type_index objType, std::string objName, std::string methodName,
                std::vector<std::type_index> paramTypes, std::vector<std::any> parameters)
        : objType(objType), objName(std::move(objName)), methodName(std::move(methodName)),
          paramTypes(std::move(paramTypes)), parameters(std::move(parameters)) {}

    std::type_index ObjType() const { return objType; }
    const std::string& ObjName() const { return objName; }
    const std::string& MethodName() const { return methodName; }
    const std::vector<std::type_index>& ParamTypes() const { return paramTypes; }
    const std::vector<std::any>& Parameters() const { return parameters; }

  private:
    std::type_index objType;
    std::string objName;
    std::string methodName;
    // Kept apart from the values and not compared with them here, so the builder must supply
    // matching types.
    std::vector<std::type_index> paramTypes;
    std::vector<std::any> parameters;
};

} // namespace moorwake::game
