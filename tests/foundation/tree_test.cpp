#include "formatted.h"
#include "support/scratch_directory.h"

#include "foundation/tree.h"
#include "foundation/values.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <set>

namespace vexmir {
namespace {

using Model = std::set<int>;

std::optional<int> valueAt(const BinaryTree& tree, ObjHandle h) {
    return h == InvObjHandle ? std::nullopt : std::optional(static_cast<SInt*>(tree.get(h))->value);
}

std::optional<int> valueAt(const Model& model, Model::const_iterator it) {
    return it == model.end() ? std::nullopt : std::optional(*it);
}

std::optional<int> valueBefore(const Model& model, Model::const_iterator it) {
    return it == model.begin() ? std::nullopt : std::optional(*--it);
}

void expectSameNeighbours(const BinaryTree& tree, const Model& model, int value) {
    const SInt key(value);
    EXPECT_EQ(valueAt(tree, tree.findGE(&key)), valueAt(model, model.lower_bound(value)));
    EXPECT_EQ(valueAt(tree, tree.findLE(&key)), valueBefore(model, model.upper_bound(value)));
    if (const ObjHandle h = tree.find(&key); h != InvObjHandle) {
        EXPECT_EQ(valueAt(tree, tree.findNext(h)), valueAt(model, model.upper_bound(value)));
        EXPECT_EQ(valueAt(tree, tree.findPrev(h)), valueBefore(model, model.find(value)));
    }
}

template <typename T>
struct AnyTree : testing::Test {};
using TreeTypes = testing::Types<BinaryTree, AVLTree>;
TYPED_TEST_SUITE(AnyTree, TreeTypes, );

TYPED_TEST(AnyTree, AgreesWithStdSetAndStaysBalanced) {
    TypeParam tree(true);
    Model model;
    std::mt19937 random(2);
    for (int step = 0; step < 40000 && !this->HasFailure(); ++step) {
        // Growing and shrinking take turns, so that the tree passes through all sizes.
        const bool growing = step / 2000 % 2 == 0;
        auto key = std::make_unique<SInt>(random() % 300);
        const int value = key->value;
        if ((random() % 8 != 0) == growing) {
            const bool inserted = tree.insert(key.get()) != InvObjHandle;
            ASSERT_EQ(inserted, model.insert(value).second);
            if (inserted)
                std::ignore = key.release();
        } else {
            ASSERT_EQ(tree.delObj(key.get()), model.erase(value) == 1);
        }
        ASSERT_EQ(tree.count(), std::ssize(model));
        expectSameNeighbours(tree, model, random() % 300);
        const int index = random() % (model.size() + 1);
        EXPECT_EQ(valueAt(tree, tree.findByIdx(index)), valueAt(model, std::next(model.begin(), index)));
        if constexpr (std::is_same_v<TypeParam, AVLTree>) {
            ASSERT_TRUE(tree.expensiveCheck()) << "step " << step;
        }
    }
}

TEST(AVLTree, WritesItsShapeAsAGraph) {
    AVLTree tree(true);
    for (const int value : {3, 1, 2})
        tree.insert(new SInt(value));
    const ScratchDirectory directory;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(directory.path());
    tree.debugOut();
    std::filesystem::current_path(previous);
    EXPECT_EQ(directory.read("test.vcg"), R"vcg(graph: {
layoutalgorithm: tree
node: { title: "2" label: "2 (0)" }
node: { title: "3" label: "3 (0)" }
edge: { sourcename: "2" targetname: "3" }
node: { title: "1" label: "1 (0)" }
edge: { sourcename: "2" targetname: "1" }
}
)vcg");
}

TEST(Set, IntersectsAndUnites) {
    Set evens(true), triples(true);
    for (int i = 0; i < 10; ++i) {
        evens.insert(new SInt(2 * i));
        triples.insert(new SInt(3 * i));
    }
    evens.intersectWith(&triples);
    EXPECT_EQ(text(evens), "(0,6,12,18)");
    evens.unionWith(&triples);
    EXPECT_EQ(text(evens), text(triples));
}

} // namespace
} // namespace vexmir
