#include "foundation/tree.h"

#include "foundation/atom.h"
#include "foundation/exception.h"
#include "foundation/object_stream.h"

#include <memory>
#include <utility>
#include <vector>

namespace vexmir {

BinTreeNode* BinaryTree::outermost(BinTreeNode* node, int side) {
    while (node && node->child(side))
        node = node->child(side);
    return node;
}

int BinaryTree::sideOf(const Object* key, const BinTreeNode* node) const {
    return -threeWay(compareObjects(node->element, key), 0);
}

/// The closest node on one side of `key`.
BinTreeNode* BinaryTree::nearest(const Object* key, int side, bool orEqual) const {
    BinTreeNode* best = nullptr;
    for (BinTreeNode* node = root; node;) {
        const int keySide = sideOf(key, node);
        if (keySide == 0 && orEqual)
            return node;
        if (keySide == -side)
            best = node;
        node = node->child(keySide != 0 ? keySide : side);
    }
    return best;
}

ObjHandle BinaryTree::neighbour(ObjHandle h, int side) const {
    BinTreeNode* node = handleToNative(h);
    if (BinTreeNode* subtree = node ? node->child(side) : root)
        return nativeToHandle(outermost(subtree, -side));
    // Nodes have no parent links, so the way up is a new descent.
    return node ? nativeToHandle(nearest(node->element, side, false)) : InvObjHandle;
}

/// The link that leads to `key`'s node, or the empty one where that node would hang.
BinTreeNode*& BinaryTree::linkFor(const Object* key) {
    BinTreeNode** link = &root;
    while (const int side = *link ? sideOf(key, *link) : 0)
        link = &(*link)->child(side);
    return *link;
}

ObjHandle BinaryTree::find(const Object* key) const {
    BinTreeNode* node = root;
    while (const int side = node ? sideOf(key, node) : 0)
        node = node->child(side);
    return nativeToHandle(node);
}

ObjHandle BinaryTree::findByIdx(int i) const {
    ObjHandle h = i >= 0 && i < ecount ? findFirst() : InvObjHandle;
    for (; validHandle(h) && i > 0; --i)
        h = findNext(h);
    return h;
}

Object* BinaryTree::get(ObjHandle h) const { return validHandle(h) ? handleToNative(h)->element : nullptr; }

int BinaryTree::getObjIdx(ObjHandle) const { throw new NotImplementedException(); }

void BinaryTree::delAll() {
    // Rotating the least element up to the root keeps the order ascending and needs no stack,
    // however lopsided the tree is.
    while (root) {
        if (BinTreeNode* left = root->left) {
            root->left = std::exchange(left->right, root);
            root = left;
        } else {
            freeObj(root->element);
            deleteNode(std::exchange(root, root->right));
        }
    }
    ecount = 0;
}

bool BinaryTree::del(ObjHandle h) {
    freeObj(remove(h));
    return validHandle(h);
}

BinTreeNode* BinaryTree::attach(BinTreeNode*& link, Object* obj) {
    link = allocNode();
    link->element = obj;
    ++ecount;
    notifyInsertOrSet(obj);
    return link;
}

ObjHandle BinaryTree::insert(Object* obj) {
    BinTreeNode*& link = linkFor(obj);
    return link ? InvObjHandle : nativeToHandle(attach(link, obj));
}

Object* BinaryTree::remove(ObjHandle h) {
    if (!validHandle(h))
        return nullptr;
    BinTreeNode* node = handleToNative(h);
    Object* element = node->element;
    BinTreeNode** link = &linkFor(element);
    if (node->left && node->right) {
        // The successor has no left child: it goes instead and leaves its element here.
        link = &node->right;
        while ((*link)->left)
            link = &(*link)->left;
        node->element = (*link)->element;
    }
    BinTreeNode* leaving = *link;
    *link = leaving->left ? leaving->left : leaving->right;
    deleteNode(leaving);
    --ecount;
    return element;
}

void BinaryTree::copyInto(BinaryTree& copy) const {
    for (std::vector<const BinTreeNode*> waiting{root}; !waiting.empty();) {
        const BinTreeNode* node = waiting.back();
        waiting.pop_back();
        if (node) {
            copy.insert(copyObj(node->element));
            waiting.push_back(node->right);
            waiting.push_back(node->left);
        }
    }
}

BinaryTree* BinaryTree::clone() const {
    auto copy = std::make_unique<BinaryTree>(own_objects, compare);
    copyInto(*copy);
    return copy.release();
}

void BinaryTree::store(ObjectStream& s) const {
    const ObjectID comparator = getAtomId(reinterpret_cast<void*>(compare));
    if (comparator == 0)
        throw new MsgException("BinaryTree::store() : comparator not registered !");
    s.putInt(comparator, 4, "comparator", HintHex);
    storeElements(s);
}

void BinaryTree::load(ObjectStream& s) { loadAs("BinaryTree", s); }

void BinaryTree::loadAs(const char* className, ObjectStream& s) {
    void* comparator = getAtomValue(s.getInt(4, "comparator"));
    if (!comparator)
        throw new MsgfException("%s::load() : invalid 'comparator' !", className);
    compare = reinterpret_cast<Comparator>(comparator);
    loadSubtree(s, root, beginLoad(s));
}

/// Builds a perfectly balanced subtree of the next `size` elements, which come in ascending order.
void BinaryTree::loadSubtree(ObjectStream& s, BinTreeNode*& link, int size) {
    if (size <= 0)
        return;
    BinTreeNode* node = attach(link, nullptr);
    const int smaller = (size - 1) / 2;
    loadSubtree(s, node->left, smaller);
    node->element = loadElement(s);
    loadSubtree(s, node->right, size - 1 - smaller);
}

} // namespace vexmir
