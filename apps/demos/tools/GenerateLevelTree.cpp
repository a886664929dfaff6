/*
 * Builds a random layered graph from the root down, one level at a time. Ids are handed out in the
 * order nodes are added, so an id doubles as a position in the tree, and AddParent relies on that
 * to find the parent. A node has to go through AddNode first, which sets the tree pointer
 * AddParent follows.
 */
#include "demos/tools/GenerateLevelTree.h"

#include "platform/base/Random.h"

namespace KilnDemos {
namespace {

constexpr int kFewestOnALevel = 2;
constexpr int kMostOnALevel = 3;
/// A draw from 0 to 99 above this links a node to one more parent.
constexpr int kExtraParentThreshold = 40;

void LinkToParents(GenerateLevelTree::TreeNode& node, int firstId, int lastId) {
    // Drawn first so that a node has a parent even if the draws below all fail; the loop skips it
    // to avoid a double link.
    const int certain = Random::Range(firstId, lastId + 1);
    node.AddParent(certain);
    for (int other = firstId; other <= lastId; ++other) {
        if (other != certain && Random::Range(0, 100) > kExtraParentThreshold) node.AddParent(other);
    }
}

}  // namespace

void GenerateLevelTree::TreeNode::AddParent(int pid) {
    (*tree)[pid].AddChild(nodeID);
    parentNodes.push_back(pid);
}

GenerateLevelTree::TreeNode& GenerateLevelTree::LevelTree::AddNode(TreeNode node) {
    node.tree = this;
    return nodes.emplace_back(std::move(node));
}

std::vector<GenerateLevelTree::TreeNode> GenerateLevelTree::LevelTree::GetNodesByLevel(int level) const {
    std::vector<TreeNode> found;
    std::ranges::copy_if(nodes, std::back_inserter(found), [&](const TreeNode& node) { return node.level == level; });
    return found;
}

GenerateLevelTree::TreeNode& GenerateLevelTree::LevelTree::operator[](int position) {
    if (position < 0 || position >= std::ssize(nodes)) throw std::out_of_range("Index out of range.");
    return nodes[static_cast<std::size_t>(position)];
}

std::unique_ptr<GenerateLevelTree::LevelTree> GenerateLevelTree::Generate() {
    auto tree = std::make_unique<LevelTree>();
    int nextId = 0;
    tree->AddNode({.nodeID = nextId++});
    for (int level = 1; level < kLevelCount; ++level) {
        // These are copies, used only for their ids, which are consecutive within a level. The
        // level above is never empty, so front() and back() are valid.
        const std::vector<TreeNode> above = tree->GetNodesByLevel(level - 1);
        for (int count = Random::Range(kFewestOnALevel, kMostOnALevel + 1); count > 0; --count) {
            LinkToParents(tree->AddNode({.nodeID = nextId++, .level = level}), above.front().nodeID,
                          above.back().nodeID);
        }
    }
    return tree;
}

void GenerateLevelTree::DoGenerate() {
    Generate();
}

}  // namespace KilnDemos
