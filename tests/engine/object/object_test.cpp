// The object model: class records, registration before main, allocation through records,
// factories and the run-time class queries.
#include <gtest/gtest.h>
#include <string.h>

#include "tarko/object/lobject.h"
#include "tarko/platform/lmemory.h"

using namespace Tarko_lib;

namespace {

// Made by a static initialiser of this file, which the linker places before the engine's own:
// the object system must cope with being used before its own static start has run.
struct EarlyState {
    lClassMetaData* object;
    lLibrary* transientBefore;
};

EarlyState MakeEarlyObject() {
    EarlyState state;
    state.transientBefore = lLibrary::s_transientLibrary;
    state.object = new lClassMetaData;
    return state;
}

const EarlyState g_early = MakeEarlyObject();

// Test classes: a root class with an identifier, an abstract class and a concrete class below
// it, and a class whose lObject part does not start the object.
class Shape : public lRTTI<Shape, lObject, lCLSID<0x11223344u, 0x5566, 0x7788, 0x0102030405060708ll>, 0> {
public:
    virtual int Corners() const { return 0; }
    int m_tag = 42;
};

class Polygon : public lAbstractRTTI<Polygon, Shape, lCLSID<0, 0, 0, 0>, 0> {
public:
    int Corners() const override = 0;
};

class Square : public lRTTI<Square, Polygon, lCLSID<0, 0, 0, 0>, 0> {
public:
    int Corners() const override { return 4; }
    double m_side = 2.0;
};

// Polymorphic, so that it comes first in the object and the lObject part does not.
struct Links {
    virtual ~Links() {}
    void* m_parent = nullptr;
    void* m_next = nullptr;
    int m_depth = 7;
};

class LinkedShape : public Links, public lRTTI<LinkedShape, Shape, lCLSID<0, 0, 0, 0>, 0> {
public:
    int Corners() const override { return 3; }
};

// A base holding an object of its own, built before the lObject part of the class that
// derives from it (which the compiler may still place first).
struct WithMember {
    Shape m_member;
};

class Holder : public WithMember, public lRTTI<Holder, Shape, lCLSID<0, 0, 0, 0>, 0> {};

// No record of its own: it would be allocated with Shape's size.
class BigShape : public Shape {
public:
    char m_payload[256];
};

// Registered here before Shape, its base: only the base's address is needed.
L_REGISTER_CLASS(Square);
L_REGISTER_CLASS(Shape);
L_REGISTER_CLASS(Polygon);
L_REGISTER_CLASS_NAMED(LinkedShape, "class lCore_lib::LinkedShape");
L_REGISTER_CLASS(Holder);

bool InClassList(const lClass* record) {
    for (const lClass* c = lClass::s_classHead; c; c = c->m_nextClass)
        if (c == record) return true;
    return false;
}

bool IsKindOf(const lObject* object, const lClass* record) {
    for (const lClass* c = object->Class(); c; c = c->m_superClass)
        if (c == record) return true;
    return false;
}

int LiveBytes() { return memStats.actualSize; }

} // namespace

TEST(ObjectModelTest, StaticStartBeforeMainSurvivesLaterInitialisers) {
    // The object made before main has its class's size, belongs to the transient library, and
    // that library is still listed although the library list's own file started after it.
    ASSERT_EQ(g_early.transientBefore, nullptr);
    ASSERT_NE(g_early.object, nullptr);
    EXPECT_EQ(g_early.object->Class(), lClassMetaData::StaticClass());
    EXPECT_EQ(lClassMetaData::StaticClass()->m_classSize, sizeof(lClassMetaData));
    EXPECT_EQ(g_early.object->m_next, nullptr);
    ASSERT_NE(lLibrary::s_transientLibrary, nullptr);
    EXPECT_EQ(g_early.object->m_library, lLibrary::s_transientLibrary);
    ASSERT_GE(lLibrary::s_libraryList.Size(), 1);
    EXPECT_EQ(lLibrary::s_libraryList(0), lLibrary::s_transientLibrary);

    // Every record registered by a static initialiser is in the list when main runs.
    for (lClass* record : {lObject::StaticClass(), lLibrary::StaticClass(), lClassMetaData::StaticClass(),
                           Shape::StaticClass(), Polygon::StaticClass(), Square::StaticClass(),
                           LinkedShape::StaticClass()}) {
        EXPECT_TRUE(InClassList(record)) << record->m_className;
        EXPECT_NE(record->m_classSize, 0u) << record->m_className;
    }
}

TEST(ObjectModelTest, RecordsDescribeTheirClasses) {
    const lClass* shape = Shape::StaticClass();
    EXPECT_STREQ(shape->m_className, "{anonymous}::Shape");
    EXPECT_EQ(shape->m_classSize, sizeof(Shape));
    EXPECT_EQ(shape->m_classConstructor, &Shape::classFactory);
    EXPECT_EQ(shape->m_classInitialiser, &lObject::ClassInitialiser);
    EXPECT_EQ(shape->m_classVersion, 0u);
    EXPECT_EQ(shape->m_superClass, lObject::StaticClass());
    EXPECT_EQ(shape->m_metaData, nullptr);
    EXPECT_EQ(shape->m_guid, lGUID(0x11223344u, 0x5566, 0x7788, 0x0102030405060708ull));

    EXPECT_EQ(Polygon::StaticClass()->m_classConstructor, nullptr);
    EXPECT_EQ(Polygon::StaticClass()->m_superClass, shape);
    EXPECT_EQ(Polygon::StaticClass()->m_guid, lGUID::Null);
    EXPECT_EQ(Square::StaticClass()->m_superClass, Polygon::StaticClass());
    EXPECT_STREQ(LinkedShape::StaticClass()->m_className, "LinkedShape");

    const lClass* object = lObject::StaticClass();
    EXPECT_STREQ(object->m_className, "Tarko_lib::lObject");
    EXPECT_EQ(object->m_classSize, sizeof(lObject));
    EXPECT_EQ(object->m_classConstructor, nullptr);
    EXPECT_EQ(object->m_superClass, nullptr);
    EXPECT_EQ(object->m_guid, lGUID(0xF369CB7Au, 0x882E, 0x4268, 0x94BC8217F86F475Bull));

    const lClass* classClass = lClass::StaticClass();
    EXPECT_STREQ(classClass->m_className, "Tarko_lib::lClass");
    EXPECT_EQ(classClass->m_superClass, nullptr);
    EXPECT_EQ(classClass->m_guid, lGUID(0x56DADCBFu, 0x7661, 0x4FFE, 0x9D531DD8D1581E13ull));
    EXPECT_EQ(shape->Class(), classClass);

    EXPECT_STREQ(lLibrary::StaticClass()->m_className, "Tarko_lib::lLibrary");
    EXPECT_EQ(lLibrary::StaticClass()->m_guid, lGUID(0xB66232F6u, 0xABFE, 0x4868, 0xAE4E9E73B2442C92ull));
    EXPECT_EQ(lLibrary::StaticClass()->m_superClass, object);
    EXPECT_EQ(lClassMetaData::StaticClass()->m_guid, lGUID(0x586EB10Cu, 0x7E67, 0x49C8, 0xBA5C1AEB4A2AD7E8ull));
    EXPECT_EQ(lClassMetaData::StaticClass()->m_superClass, object);
}

TEST(ObjectModelTest, GuidStoresTheLowWordMostSignificantByteFirst) {
    lGUID guid(1, 2, 3, 0x0102030405060708ull);
    EXPECT_EQ(guid.data1, 1u);
    EXPECT_EQ(guid.data2, 2);
    EXPECT_EQ(guid.data3, 3);
    const u8 expected[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(memcmp(guid.data4, expected, 8), 0);

    // A negative template argument is taken as its 64-bit pattern.
    EXPECT_EQ(lClassMetaData::s_classGUID.data4[0], 0xBA);
    EXPECT_EQ(lClassMetaData::s_classGUID.data4[7], 0xE8);
    EXPECT_EQ(lGUID::Null, lGUID());
}

TEST(ObjectModelTest, RegistrationStripsPrefixesAndPutsNewestFirst) {
    struct Case {
        const char* given;
        const char* stored;
    };
    const Case cases[] = {
        {"class Foo", "Foo"},
        {"struct lCore_lib::Bar", "Bar"},
        {"lCore_lib::Baz", "Baz"},
        {"class Tarko_lib::Qux", "Tarko_lib::Qux"},
        {"Tarko_lib::lUIWidget", "Tarko_lib::lUIWidget"},
        {"classic", "classic"},
    };
    // Records live for the whole run, like every class record.
    static lClass records[sizeof(cases) / sizeof(cases[0])];
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        lClass* previousHead = lClass::s_classHead;
        ::new ((void*)&records[i]) lClass(cases[i].given, 8, nullptr, nullptr, 0, lGUID::Null, nullptr);
        EXPECT_STREQ(records[i].m_className, cases[i].stored);
        EXPECT_EQ(lClass::s_classHead, &records[i]);
        EXPECT_EQ(lClass::s_registerClassHead, &records[i]);
        EXPECT_EQ(records[i].m_nextClass, previousHead);
    }
    // Registering an already registered class again changes nothing but its name.
    lClass* head = lClass::s_classHead;
    lRegisterClass<Shape>();
    EXPECT_EQ(lClass::s_classHead, head);
}

TEST(ObjectModelTest, NewTakesTheRecordSizeAndTheTransientLibrary) {
    lClass* record = Square::StaticClass();
    int namelessBefore = record->m_classObjectNameId;
    int bytesBefore = LiveBytes();

    Square* square = new Square;
    EXPECT_EQ(LiveBytes() - bytesBefore, (int)record->m_classSize);
    EXPECT_EQ(record->m_classObjectNameId, namelessBefore + 1);
    EXPECT_EQ(square->m_library, lLibrary::s_transientLibrary);
    ASSERT_NE(square->m_name, nullptr);
    EXPECT_STREQ(square->m_name, "");
    EXPECT_EQ(square->Corners(), 4);
    EXPECT_EQ(square->m_tag, 42);

    // Whatever size the allocation asks for, the record's size is taken.
    void* small = Square::operator new(1);
    EXPECT_EQ(LiveBytes() - bytesBefore, 2 * (int)record->m_classSize);
    Square::operator delete(small);

    delete square;
    EXPECT_EQ(LiveBytes(), bytesBefore);

    // One transient library for everything, owned by none; a named allocation advances no
    // counter and an allocation named "Transient" has no library.
    lLibrary* transient = lLibrary::s_transientLibrary;
    EXPECT_EQ(transient->m_library, nullptr);
    int libraries = lLibrary::s_libraryList.Size();
    void* named = lObject::Allocate(record, nullptr, "corner");
    void* unowned = lObject::Allocate(record, nullptr, "Transient");
    Square* a = ::new (named) Square;
    Square* b = ::new (unowned) Square;
    EXPECT_EQ(a->m_library, transient);
    EXPECT_EQ(b->m_library, nullptr);
    EXPECT_EQ(record->m_classObjectNameId, namelessBefore + 2);
    EXPECT_EQ(lLibrary::s_transientLibrary, transient);
    EXPECT_EQ(lLibrary::s_libraryList.Size(), libraries);
    delete a;
    delete b;

    EXPECT_EQ(lObject::Allocate(nullptr, nullptr, nullptr), nullptr);
    lObject::Free(nullptr);
}

TEST(ObjectModelTest, LibraryOwnsTheObjectsGivenIt) {
    int libraries = lLibrary::s_libraryList.Size();
    lLibrary* library = new lLibrary;
    ASSERT_EQ(lLibrary::s_libraryList.Size(), libraries + 1);
    EXPECT_EQ(lLibrary::s_libraryList.Last(), library);

    Shape* shape = ::new (lObject::Allocate(Shape::StaticClass(), library, nullptr)) Shape;
    EXPECT_EQ(shape->m_library, library);
    EXPECT_EQ(library->m_objectList.Size(), 0);  // objects are not entered into the list
    delete shape;

    // Leaving removes every occurrence in the list and frees the library's own list.
    lLibrary::s_libraryList.Push(library);
    library->m_objectList.Push(nullptr);
    delete library;
    EXPECT_EQ(lLibrary::s_libraryList.Size(), libraries);
    for (int i = 0; i < lLibrary::s_libraryList.Size(); ++i) EXPECT_NE(lLibrary::s_libraryList(i), library);
}

TEST(ObjectModelTest, EveryBlockKeepsItsOwnerUntilItsObjectIsBuilt) {
    lLibrary* library = new lLibrary;
    lClass* record = Square::StaticClass();
    const int kBlocks = 40;
    void* blocks[kBlocks];
    for (void*& block : blocks) block = lObject::Allocate(record, library, nullptr);
    for (void* block : blocks) {
        Square* square = static_cast<Square*>(record->m_classConstructor(block));
        EXPECT_EQ(square->m_library, library);
        delete square;
    }

    // Blocks freed unbuilt leave nothing behind for a later object at the same place.
    void* unbuilt = lObject::Allocate(record, library, nullptr);
    lObject::Free(unbuilt);
    void* reused = lObject::Allocate(record, nullptr, "Transient");
    Square* square = ::new (reused) Square;
    EXPECT_EQ(square->m_library, nullptr);
    delete square;
    delete library;
}

TEST(ObjectModelTest, AnObjectBuiltInsideAnotherTakesNotItsOwner) {
    lLibrary* library = new lLibrary;
    lClass* record = Holder::StaticClass();
    lObject* object = record->m_classConstructor(lObject::Allocate(record, library, nullptr));
    Holder* holder = static_cast<Holder*>(object);
    EXPECT_EQ(object->m_library, library);
    EXPECT_EQ(holder->m_member.m_library, nullptr) << "a member is no allocation of its own";
    EXPECT_EQ(holder->m_member.m_name, nullptr);
    delete object;
    delete library;
}

TEST(ObjectModelTest, FactoryBuildsInPlaceAndClassQueriesFollowTheTree) {
    EXPECT_EQ(Shape::classFactory(nullptr), nullptr);

    // The lObject part of LinkedShape is not at the start of the block: the factory answers
    // it, and the block's owner still reaches it.
    lClass* record = LinkedShape::StaticClass();
    void* memory = lObject::Allocate(record, nullptr, nullptr);
    lObject* object = record->m_classConstructor(memory);
    ASSERT_NE(object, nullptr);
    LinkedShape* linked = static_cast<LinkedShape*>(object);
    EXPECT_EQ(static_cast<void*>(linked), memory);
    EXPECT_NE(static_cast<void*>(object), memory);
    EXPECT_EQ(linked->m_depth, 7);
    EXPECT_EQ(linked->m_tag, 42);
    EXPECT_EQ(object->m_library, lLibrary::s_transientLibrary);

    const lObject* constObject = object;
    EXPECT_EQ(object->Class(), record);
    EXPECT_EQ(constObject->Class(), record);
    EXPECT_EQ(static_cast<Shape*>(linked)->Corners(), 3);
    EXPECT_TRUE(IsKindOf(object, Shape::StaticClass()));
    EXPECT_TRUE(IsKindOf(object, lObject::StaticClass()));
    EXPECT_FALSE(IsKindOf(object, Polygon::StaticClass()));
    delete object;  // through the virtual destructor, back to the record's allocator

    // An object built in memory of the caller's own has no library.
    alignas(Square) unsigned char local[sizeof(Square)];
    Square* square = static_cast<Square*>(Square::classFactory(local));
    EXPECT_EQ(square->m_library, nullptr);
    EXPECT_TRUE(IsKindOf(square, Polygon::StaticClass()));
    EXPECT_EQ(square->Class()->m_superClass->m_superClass, Shape::StaticClass());
    square->~Square();
}

TEST(ObjectModelDeathTest, NewOfASubclassWithoutItsOwnRecordAsserts) {
    EXPECT_DEATH({ delete new BigShape; }, "lBaseRTTI::operator new: Object is larger than its class record");
    static lClass unregistered;
    EXPECT_DEATH(lObject::Allocate(&unregistered, nullptr, nullptr), "Class record is not registered");
}
