/*
 * Checks the containers and value classes for order, ownership and copying. Typed tests run the
 * same steps on several container classes, and the tests below them cover what only arrays or
 * single values do. Contents are compared as text or as a vector of ints. Ownership is observed
 * through Witness objects, which log the end of their lives.
 */
#include "formatted.h"
#include "support/outcome.h"

#include "foundation/array.h"
#include "foundation/linked_list.h"
#include "foundation/tree.h"
#include "foundation/values.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <random>
#include <set>

namespace vexmir {
namespace {

// The elements are allocated here, so the container must be an owning one.
void fill(Container& container, std::initializer_list<int> values) {
    for (const int value : values)
        container.insert(new SInt(value));
}

std::vector<int> contents(const Container& container) {
    std::vector<int> values;
    for (const SInt* element : container.elements<SInt>())
        values.push_back(element->value);
    return values;
}

/// Writes down how it is disposed of.
struct Witness : SInt {
    // The log is held by reference and written to by the destructor, so it must outlive the
    // object.
    Witness(int n, std::string& record) : SInt(n), log(record) {}
    void done() override { log += formatted("done%d ", value); }
    ~Witness() override { log += formatted("delete%d ", value); }
    std::string& log;
};

template <typename T>
struct AnyContainer : testing::Test {};
using ContainerTypes = testing::Types<Array, LinkedList, BinaryTree, AVLTree>;
// Runs every AnyContainer test once for each of the four classes.
TYPED_TEST_SUITE(AnyContainer, ContainerTypes, );

TYPED_TEST(AnyContainer, FreesWhatItDropsOnlyWhenOwning) {
    std::string log;
    std::unique_ptr<Object> removed;
    {
        TypeParam owner(true), borrower(false);
        for (const int n : {1, 2, 3, 4})
            borrower.insert(owner.get(owner.insert(new Witness(n, log))));
        borrower.del(borrower.findFirst());
        borrower.delAll();
        SInt two(2), three(3);
        // Elements are found by value, so a local SInt(3) finds the Witness with 3. removeObj
        // hands it over without disposing of it, while delObj also frees what it finds.
        removed.reset(owner.removeObj(&three));
        EXPECT_EQ(log, "");
        EXPECT_TRUE(owner.delObj(&two));
        EXPECT_FALSE(owner.delObj(&two));
    }
    // Leaving the block destroys the owner with 1 and 4. Number 3 is still held by removed, so it
    // isn't in the log yet.
    EXPECT_EQ(log, "done2 delete2 done1 delete1 done4 delete4 ");
}

TYPED_TEST(AnyContainer, ClonesAreIndependent) {
    TypeParam original(true);
    fill(original, {1, 2, 3});
    const std::unique_ptr<Container> copy(original.clone());
    // The copy must have elements of its own, as the original frees its elements here.
    original.delAll();
    EXPECT_EQ(text(original) + text(*copy), "()(1,2,3)");
    EXPECT_TRUE(copy->instanceOf(&original));
}

template <typename T>
struct AnyList : testing::Test {};
using ListTypes = testing::Types<Array, LinkedList>;
TYPED_TEST_SUITE(AnyList, ListTypes, );

TYPED_TEST(AnyList, AgreesWithAVectorUnderRandomEdits) {
    TypeParam list(true);
    std::vector<int> model;
    std::mt19937 random(1);
    for (int step = 0; step < 3000; ++step) {
        // One index in each list's length names no element.
        const int i = random() % (model.size() + 1), j = random() % (model.size() + 1), value = random() % 50;
        const bool valid = i < std::ssize(model);
        // An index equal to the length gives a handle without an element. insertAt then appends,
        // and del, set and swap must refuse.
        const ObjHandle h = list.findByIdx(i);
        switch (random() % 4) {
        case 0:
            list.insertAt(h, new SInt(value));
            model.insert(model.begin() + i, value);
            break;
        case 1:
            ASSERT_EQ(list.del(h), valid);
            // valid counts as 0 or 1 here, so nothing is erased for an index without an element.
            model.erase(model.begin() + i, model.begin() + i + valid);
            break;
        case 2:
            // valid is tested first, so no object is allocated for a call that would refuse it.
            if (valid && list.set(h, new SInt(value)))
                model[i] = value;
            break;
        default:
            if (list.swap(h, list.findByIdx(j)))
                std::swap(model.at(i), model.at(j));
        }
        ASSERT_EQ(contents(list), model);
        // Asking for the predecessor of no element gives the last one. In an empty list both sides
        // must be the invalid handle.
        ASSERT_EQ(list.findPrev(InvObjHandle), list.findByIdx(list.count() - 1));

        if (step % 20 == 0) {
            quickSort(list);
            std::ranges::sort(model);
        }
    }
}

TYPED_TEST(AnyList, FindsTheFirstOfTheNearest) {
    TypeParam list(true);
    fill(list, {9, 5, 1, 5, 3});
    const SInt four(4), six(6), ten(10);
    // The nearest value counts, not the first that qualifies: 9 at index 0 is also at least 4, but
    // 5 is closer. Of the two fives the one at index 1 wins.
    EXPECT_EQ(list.findGE(&four), list.findByIdx(1));
    EXPECT_EQ(list.findLE(&six), list.findByIdx(1));
    EXPECT_EQ(list.getObjIdx(list.findLE(&four)), 4);
    EXPECT_EQ(list.findGE(&ten), InvObjHandle);
}

TEST(Array, NullElementsArePassedOver) {
    Array array(true);
    fill(array, {1, 2});
    // Indexes 2 to 4 become null. The copy keeps these gaps, so 6 is still at index 5, while the
    // text leaves them out.
    array.forceSetByIdx(5, new SInt(6));
    const std::unique_ptr<Array> copy(array.clone());
    EXPECT_EQ(text(*copy), "(1,2,6)");
    EXPECT_EQ(copy->getObjIdx(copy->find(array[5])), 5);
}

TEST(Array, MovesAnElementToTheIndexOfAnother) {
    for (const auto& [from, to, expected] :
         {std::tuple{0, 2, "(2,3,1,4)"}, {3, 1, "(1,4,2,3)"}, {0, 3, "(2,3,4,1)"}}) {
        // The moved element ends up at the target's index in both directions, and those between
        // shift by one.
        Array array(true);
        fill(array, {1, 2, 3, 4});
        EXPECT_TRUE(array.moveTo(array.findByIdx(from), array.findByIdx(to)));
        EXPECT_EQ(text(array), expected);
    }
    EXPECT_THAT(thrownBy([] { LinkedList(true).moveTo({}, {}); }),
                testing::MatchesRegex("Function not implemented: linked_list:[0-9]+"));
}

TEST(Array, GrowsByHalves) {
    Stack stack(false);
    std::set<int> capacities;
    // The stack doesn't own its elements, so one local object can be pushed 63 times. The capacity
    // is recorded after each push and grows by half, rounded down: 9 + 4 = 13, 13 + 6 = 19.
    for (SInt element(0); stack.count() < 63; capacities.insert(stack.capacity()))
        stack.push(&element);
    EXPECT_THAT(capacities, testing::ElementsAre(4, 6, 9, 13, 19, 28, 42, 63));
    while (stack.pop()) {
    }
    EXPECT_EQ(stack.count(), 0);
}

TEST(Array, PrintsNoMoreThanFits) {
    Array array(true);
    fill(array, {12, 34});
    // The room includes the final zero: 1 gives an empty string and 8 is the first that holds all
    // seven characters. The result counts what was written, not what would have been needed.
    for (int room = 1; room <= 9; ++room) {
        std::vector<char> buffer(room);
        const std::string expected = std::string("(12,34)").substr(0, room - 1);
        EXPECT_EQ(array.toString(buffer.data(), room), std::ssize(expected));
        EXPECT_EQ(buffer.data(), expected);
    }
}

TEST(Values, APairDisposesOfItsKeyAndThenItsValue) {
    std::string log;
    { const KeyValue pair(new Witness(1, log), new Witness(2, log)); }
    // Only the key gets a call of done before it is deleted.
    EXPECT_EQ(log, "done1 delete1 delete2 ");
}

TEST(Values, CompareWithoutOverflow) {
    const auto order = [](const Object& a, const Object& b) { return threeWay(autoCompare(&a, &b), 0); };
    // Plain subtraction would give the wrong sign in these first three cases. Memory areas compare
    // by length first, so "zz" comes before "aaa", and then by unsigned bytes, so 0xff comes after
    // 0x02.
    EXPECT_EQ(order(SInt(INT32_MAX), SInt(-1)), 1);
    EXPECT_EQ(order(UInt(UINT32_MAX), UInt(1)), 1);
    EXPECT_EQ(order(SInt64(INT64_MIN), SInt64(1)), -1);
    EXPECT_EQ(order(MemArea("zz", 2, false), MemArea("aaa", 3, true)), -1);
    EXPECT_EQ(order(MemArea("\x01\xff", 2, false), MemArea("\x01\x02", 2, true)), 1);
}

} // namespace
} // namespace vexmir
