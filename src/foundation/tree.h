// The sorted containers. A tree never holds two elements that compare equal. A handle is a node, and
// a removal may move another element into it, so handles do not survive a removal.
#pragma once

#include "foundation/container.h"

namespace vexmir {

struct BinTreeNode {
    virtual ~BinTreeNode() = default;

    /// The left child for a negative `side`, else the right one.
    BinTreeNode*& child(int side) { return side < 0 ? left : right; }

    Object* element = nullptr;
    BinTreeNode* left = nullptr;
    BinTreeNode* right = nullptr;
};

struct AVLTreeNode : BinTreeNode {
    int balance = 0; // height of the right subtree minus that of the left
};

/// An unbalanced search tree.
class BinaryTree : public Container {
public:
    explicit BinaryTree(bool own, Comparator comparator = autoCompare)
        : Container(own), compare(comparator) {}
    explicit BinaryTree(BuildCtorArg) : BinaryTree(true) {}
    ~BinaryTree() override { BinaryTree::delAll(); }

    BinaryTree* clone() const override;
    void load(ObjectStream& s) override;
    ObjectID getObjectID() const override { return OBJID_BINARY_TREE; }
    void store(ObjectStream& s) const override;

    int count() const override { return ecount; }
    int compareObjects(const Object* a, const Object* b) const override { return compare(a, b); }
    ObjHandle find(const Object* key) const override;
    ObjHandle findGE(const Object* key) const override { return nativeToHandle(nearest(key, Right, true)); }
    ObjHandle findLE(const Object* key) const override { return nativeToHandle(nearest(key, Left, true)); }
    ObjHandle findByIdx(int i) const override;
    ObjHandle findLast() const override { return nativeToHandle(outermost(root, Right)); }
    ObjHandle findPrev(ObjHandle h) const override { return neighbour(h, Left); }
    ObjHandle findFirst() const override { return nativeToHandle(outermost(root, Left)); }
    ObjHandle findNext(ObjHandle h) const override { return neighbour(h, Right); }
    Object* get(ObjHandle h) const override;
    /// Not supported: throws `NotImplementedException`.
    int getObjIdx(ObjHandle h) const override;

    void delAll() override;
    bool del(ObjHandle h) override;
    /// A duplicate gives `InvObjHandle` and stays the caller's.
    ObjHandle insert(Object* obj) override;
    Object* remove(ObjHandle h) override;

protected:
    static constexpr int Left = -1, Right = +1;

    virtual BinTreeNode* allocNode() const { return new BinTreeNode; }
    virtual void deleteNode(BinTreeNode* node) const { delete node; }

    static ObjHandle nativeToHandle(BinTreeNode* n) { return ObjHandle(std::uintptr_t(n)); }
    static BinTreeNode* handleToNative(ObjHandle h) { return reinterpret_cast<BinTreeNode*>(h); }
    static bool validHandle(ObjHandle h) { return h != InvObjHandle; }
    static BinTreeNode* outermost(BinTreeNode* node, int side);

    /// The side of `node` on which `key` belongs, or 0 when they are equal.
    int sideOf(const Object* key, const BinTreeNode* node) const;
    /// Hangs a new leaf for `obj` on the empty `link`.
    BinTreeNode* attach(BinTreeNode*& link, Object* obj);
    /// Inserts copies of the elements, in pre-order, into the empty `copy`.
    void copyInto(BinaryTree& copy) const;
    /// `load`, with the class name for its error text.
    void loadAs(const char* className, ObjectStream& s);

    int ecount = 0;
    BinTreeNode* root = nullptr;
    Comparator compare;

private:
    BinTreeNode* nearest(const Object* key, int side, bool orEqual) const;
    ObjHandle neighbour(ObjHandle h, int side) const;
    BinTreeNode*& linkFor(const Object* key);
    void loadSubtree(ObjectStream& s, BinTreeNode*& link, int size);
};

/// A height-balanced search tree.
class AVLTree : public BinaryTree {
public:
    using BinaryTree::BinaryTree;

    AVLTree* clone() const override;
    void load(ObjectStream& s) override;
    ObjectID getObjectID() const override { return OBJID_AVL_TREE; }

    ObjHandle insert(Object* obj) override;
    Object* remove(ObjHandle h) override;

    /// Writes the tree as a graph description to "test.vcg".
    void debugOut() const;
    /// Whether every node's balance is the true difference of its subtrees' heights.
    bool expensiveCheck() const;

protected:
    BinTreeNode* allocNode() const override { return new AVLTreeNode; }

private:
    BinTreeNode* insertBelow(BinTreeNode*& link, Object* obj, bool& grew);
    Object* removeBelow(BinTreeNode*& link, const Object* key, bool& shrank);
};

class Set : public AVLTree {
public:
    explicit Set(bool own) : AVLTree(own) {}
    explicit Set(BuildCtorArg tag) : AVLTree(tag) {}

    ObjectID getObjectID() const override { return OBJID_SET; }

    void intersectWith(const Set* other);
    void unionWith(const Set* other);
};

} // namespace vexmir
