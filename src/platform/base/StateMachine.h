#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "platform/base/Owner.h"

namespace Kiln {

class StateMachine;

class StateNode : public Owner {
public:
    /// Runs when the node is added.
    virtual void OnCreate(StateMachine& /*machine*/) {}
    virtual void OnEnter() {}
    virtual void OnUpdate() {}
    virtual void OnExit() {}
};

/// Nodes addressed by their type, and a blackboard that they share. A node may change the state from any hook.
class StateMachine {
public:
    template <class Node>
    void AddNode() {
        Add(typeid(Node), std::make_unique<Node>());
    }

    /// Leaves the current node, if any, and enters that one. A node that was never added is an error line.
    template <class Node>
    void ChangeState() {
        Enter(typeid(Node));
    }

    template <class Node>
    bool IsIn() const {
        return current && typeid(*current) == typeid(Node);
    }

    void Update();

    /// The full name of the current node's type; empty before the first.
    const std::string& CurrentNode() const { return currentName; }

    void SetBlackboardValue(const std::string& key, std::any value) { blackboard[key] = std::move(value); }

    /// `T()` when the key is missing or holds another type.
    template <class T>
    T GetBlackboardValue(const std::string& key) const {
        const auto found = blackboard.find(key);
        const T* value = found == blackboard.end() ? nullptr : std::any_cast<T>(&found->second);
        return value ? *value : T();
    }

private:
    void Add(const std::type_info& type, std::unique_ptr<StateNode> node);
    void Enter(const std::type_info& type);

    std::map<std::string, std::any> blackboard;
    std::map<std::type_index, std::unique_ptr<StateNode>> nodes;
    StateNode* current = nullptr;
    std::string currentName;
};

}  // namespace Kiln
