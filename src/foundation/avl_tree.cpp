#include "foundation/tree.h"

#include "foundation/assertion.h"
#include "foundation/format.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

namespace vexmir {
namespace {

int& balance(BinTreeNode* node) { return static_cast<AVLTreeNode*>(node)->balance; }

/// Lifts the child on `side` into its parent's place.
void rotate(BinTreeNode*& link, int side) {
    BinTreeNode* parent = link;
    link = parent->child(side);
    parent->child(side) = std::exchange(link->child(-side), parent);
}

/// Records that the subtree at `link` now leans one further to `side`, and rotates if that is too far.
void lean(BinTreeNode*& link, int side) {
    BinTreeNode* parent = link;
    balance(parent) += side;
    if (std::abs(balance(parent)) < 2)
        return;

    BinTreeNode* child = parent->child(side);
    if (balance(child) != -side) {
        balance(child) -= side;
        balance(parent) = -balance(child);
    } else {
        const int inner = std::exchange(balance(child->child(-side)), 0);
        balance(parent) = inner == side ? -side : 0;
        balance(child) = inner == -side ? side : 0;
        rotate(parent->child(side), -side);
    }
    rotate(link, side);
}

/// Calls `visit(node, true balance)` for every node and returns the subtree's height.
template <typename Visit>
int measure(BinTreeNode* node, const Visit& visit) {
    if (!node)
        return 0;
    const int left = measure(node->left, visit), right = measure(node->right, visit);
    visit(node, right - left);
    return 1 + std::max(left, right);
}

void writeGraph(std::FILE* out, BinTreeNode* node, const BinTreeNode* parent) {
    if (!node)
        return;
    kz_fprintf(out, "node: { title: \"%y\" label: \"%y (%d)\" }\n", node->element, node->element,
               balance(node));
    if (parent)
        kz_fprintf(out, "edge: { sourcename: \"%y\" targetname: \"%y\" }\n", parent->element, node->element);
    writeGraph(out, node->right, node);
    writeGraph(out, node->left, node);
}

} // namespace

ObjHandle AVLTree::insert(Object* obj) {
    bool grew = false;
    return nativeToHandle(insertBelow(root, obj, grew));
}

BinTreeNode* AVLTree::insertBelow(BinTreeNode*& link, Object* obj, bool& grew) {
    if (!link) {
        grew = true;
        return attach(link, obj);
    }
    const int side = sideOf(obj, link);
    if (side == 0)
        return nullptr;
    BinTreeNode* inserted = insertBelow(link->child(side), obj, grew);
    if (grew) {
        lean(link, side);
        grew = balance(link) != 0;
    }
    return inserted;
}

Object* AVLTree::remove(ObjHandle h) {
    Object* o = get(h);
    if (!o)
        return nullptr;
    bool shrank = false;
    const Object* obj = removeBelow(root, o, shrank);
    KZ_ASSERT(obj == o);
    --ecount;
    return o;
}

Object* AVLTree::removeBelow(BinTreeNode*& link, const Object* key, bool& shrank) {
    BinTreeNode* node = link;
    if (!node)
        return nullptr;

    Object* removed = node->element;
    int side = sideOf(key, node);
    if (side != 0) {
        removed = removeBelow(node->child(side), key, shrank);
    } else if (node->left && node->right) {
        side = Right;
        node->element = removeBelow(node->right, outermost(node->right, Left)->element, shrank);
    } else {
        link = node->left ? node->left : node->right;
        deleteNode(node);
        shrank = true;
        return removed;
    }
    if (shrank) {
        lean(link, -side);
        shrank = balance(link) == 0;
    }
    return removed;
}

AVLTree* AVLTree::clone() const {
    auto copy = std::make_unique<AVLTree>(own_objects, compare);
    copyInto(*copy);
    return copy.release();
}

void AVLTree::load(ObjectStream& s) {
    loadAs("AVLTree", s);
    measure(root, [](BinTreeNode* node, int difference) { balance(node) = difference; });
}

bool AVLTree::expensiveCheck() const {
    bool sound = true;
    measure(root, [&](BinTreeNode* node, int difference) {
        sound = sound && balance(node) == difference && std::abs(difference) <= 1;
    });
    return sound;
}

void AVLTree::debugOut() const {
    std::FILE* out = std::fopen("test.vcg", "wb");
    if (!out)
        return;
    std::fputs("graph: {\nlayoutalgorithm: tree\n", out);
    writeGraph(out, root, nullptr);
    std::fputs("}\n", out);
    std::fclose(out);
}

void Set::intersectWith(const Set* other) {
    // Elements outlive a removal of their neighbour; handles do not.
    for (Object* element = get(findFirst()); element;) {
        Object* next = get(findNext(find(element)));
        if (other->find(element) == InvObjHandle)
            delObj(element);
        element = next;
    }
}

void Set::unionWith(const Set* other) {
    for (Object* element : other->elements())
        if (find(element) == InvObjHandle)
            insert(copyObj(element));
}

} // namespace vexmir
