#pragma once

#include <deque>
#include <memory>

#include "demos/Namespaces.h"
#include "platform/engine/scene/SceneObject.h"

namespace KilnDemos {

/// Generates a random map of levels, in which each node hangs under one or more nodes of the level above.
class GenerateLevelTree final : public Component {
public:
    static constexpr int kLevelCount = 10;

    class LevelTree;

    struct TreeNode {
        /// Links both ways. The node must be in a tree.
        void AddParent(int pid);
        void AddChild(int cid) { childNodes.push_back(cid); }

        LevelTree* tree = nullptr;
        int nodeID = 0;
        int level = 0;
        std::vector<int> childNodes;
        std::vector<int> parentNodes;
    };

    /// Its nodes point back to it, so it stays where it is.
    class LevelTree {
    public:
        LevelTree() = default;
        LevelTree(const LevelTree&) = delete;
        LevelTree& operator=(const LevelTree&) = delete;

        TreeNode& AddNode(TreeNode node);
        std::vector<TreeNode> GetNodesByLevel(int level) const;

        /// Throws `std::out_of_range` for a position outside the list.
        TreeNode& operator[](int position);
        TreeNode& Root() { return (*this)[0]; }

        /// A node's position is its id.
        std::deque<TreeNode> nodes;
        /// Free for the tree's user; adding nodes does not change it.
        int nodeCount = 0;
    };

    /// Ten levels of two or three nodes under one root; each node hangs under at least one node of the level above.
    static std::unique_ptr<LevelTree> Generate();
    /// The tool's command: makes a tree and drops it, storing and showing nothing.
    static void DoGenerate();
};

}  // namespace KilnDemos
