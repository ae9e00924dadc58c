#include "formatted.h"
#include "support/outcome.h"

#include "foundation/array.h"
#include "foundation/atom.h"
#include "foundation/linked_list.h"
#include "foundation/memory_file.h"
#include "foundation/object_stream.h"
#include "foundation/stream_strings.h"
#include "foundation/tree.h"
#include "foundation/values.h"

#include <gtest/gtest.h>

namespace vexmir {
namespace {

/// Writes each field behind its key, and insists on the same key when reading.
class KeyedStream : public ObjectStream {
public:
    explicit KeyedStream(Stream& bytes) : ObjectStream(&bytes, false) {}

    void putBinary(const void* buf, unsigned size, const char* key) override {
        putstrz(this, key);
        writex(buf, size);
    }
    void getBinary(void* buf, unsigned size, const char* key) override {
        char* stored = getstrz(this);
        EXPECT_STREQ(stored, key);
        std::free(stored);
        readx(buf, size);
    }

    void putInt(std::uint64_t value, unsigned size, const char* key, unsigned) override {
        value &= UINT64_MAX >> (64 - 8 * size);
        putBinary(&value, sizeof value, key);
    }
    std::uint64_t getInt(unsigned, const char* key) override {
        std::uint64_t value = 0;
        getBinary(&value, sizeof value, key);
        return value;
    }

    // The type code is written only where the reader does not expect a certain one.
    void putObject(const Object* obj, const char* key, ObjectID expected) override {
        if (expected == 0)
            putInt(obj->getObjectID(), 4, key, HintHex);
        obj->store(*this);
    }
    void getObject(Object*& obj, const char* key, ObjectID expected) override {
        obj = reinterpret_cast<ObjectFactory>(getAtomValue(expected != 0 ? expected : getInt(4, key)))();
        obj->load(*this);
    }

    // No class of the foundation has such fields.
    void putComment(const char*) override {}
    void putSeparator() override {}
    void putBool(bool, const char*) override {}
    void putString(const char*, const char*) override {}
    void putLenString(const unsigned char*, int, const char*) override {}
    bool getBool(const char*) override { return false; }
    char* getString(const char*) override { return nullptr; }
    unsigned char* getLenString(int&, const char*) override { return nullptr; }
};

class Serialisation : public testing::Test {
protected:
    Serialisation() { initData(); }
    ~Serialisation() override { doneData(); }

    template <typename T>
    std::unique_ptr<T> roundTrip(const T& original) {
        MemoryFile bytes;
        KeyedStream keyed(bytes);
        ObjectStreamLayer stream(&keyed, false);
        stream.putObject(&original, "top", 0);
        bytes.seek(0);
        Object* loaded = nullptr;
        stream.getObject(loaded, "top", 0);
        EXPECT_EQ(bytes.tell(), bytes.getSize());
        EXPECT_TRUE(loaded->instanceOf(&original));
        return std::unique_ptr<T>(static_cast<T*>(loaded));
    }
};

TEST_F(Serialisation, EachTypeCodeBuildsItsOwnClass) {
    std::vector<int> built;
    for (ObjectID id = 0x44415400; id < 0x444154c0; ++id) {
        if (const auto factory = reinterpret_cast<ObjectFactory>(getAtomValue(id))) {
            EXPECT_EQ(std::unique_ptr<Object>(factory())->getObjectID(), id);
            built.push_back(id & 0xff);
        }
    }
    EXPECT_EQ(built, (std::vector{0x00, 0x10, 0x11, 0x20, 0x21, 0x22, 0x30, 0x31, 0x40, 0x41, 0x43, 0x48,
                                  0x50, 0x51}));
}

TEST_F(Serialisation, NestedContainersSurvive) {
    auto* queue = new Queue(true);
    queue->insert(new UInt(UINT32_MAX));
    queue->insert(new UInt(2));
    queue->set(queue->findLast(), new IString("mixed"));
    Stack stack(true);
    stack.push(queue);
    stack.push(new KeyValue(new String("key"), new SInt(-5)));
    stack.push(new Set(true));
    stack.push(new BinaryTree(true));
    EXPECT_EQ(text(*roundTrip(stack)), "((4294967295,mixed),[Key: key; Value: -5],(),())");

    const MemArea block("a\0b", 3, false);
    EXPECT_EQ(roundTrip(block)->compareTo(&block), 0);
}

TEST_F(Serialisation, TreesOfEverySizeComeBackBalanced) {
    for (AVLTree tree(true); tree.count() < 40; tree.insert(new SInt(tree.count()))) {
        const auto loaded = roundTrip(tree);
        EXPECT_EQ(text(*loaded), text(tree));
        loaded->insert(new SInt(-1));
        EXPECT_EQ(loaded->count(), tree.count() + 1);
        EXPECT_TRUE(loaded->expensiveCheck());
    }
}

TEST_F(Serialisation, ATreeNeedsARegisteredComparator) {
    MemoryFile bytes;
    KeyedStream stream(bytes);
    AVLTree tree(true);
    tree.store(stream);
    bytes.seek(0);

    // A second registration does not replace the first, so one removal leaves nothing.
    registerAtom(OBJID_AUTO_COMPARE, &tree);
    EXPECT_EQ(getAtomId(&tree), 0u);
    unregisterAtom(OBJID_AUTO_COMPARE);
    EXPECT_EQ(thrownBy([&] { tree.load(stream); }), "AVLTree::load() : invalid 'comparator' !");
    EXPECT_EQ(thrownBy([&] { tree.store(stream); }), "BinaryTree::store() : comparator not registered !");
}

} // namespace
} // namespace vexmir
