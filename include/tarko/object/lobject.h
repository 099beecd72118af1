// The engine's run-time class system.
//
// Every registered class has one class record (lClass): its name, a 128-bit identifier, the
// size of one object, a factory that constructs an object in memory it is given, and the
// record of its base class. Records are kept in one global list, newest first. Objects of
// these classes are allocated through their record (lObject::Allocate) and belong to a
// library; an object allocated without one belongs to the lazily created "Transient" library.
//
// A class gets its record, its class accessors, a factory and class-level allocation (from
// lBaseRTTI, under both) through one of two templates:
//
//     class lFoo : public lRTTI<lFoo, lBar, lCLSID<...>, 0> { ... };          // concrete
//     class lBaz : public lAbstractRTTI<lBaz, lObject, lCLSID<...>, 0> { ... }; // no factory
//
// and the source file that defines the class registers the record in its static initialiser:
//
//     L_REGISTER_CLASS(lFoo);                      // under the compiler's name "Tarko_lib::lFoo"
//     L_REGISTER_CLASS_NAMED(lFoo, "lFoo");        // under a name of its own
//
// Records and the list heads are constant-initialised (zero) before any code runs, and nothing
// depends on the order of static initialisers: a record that is asked for before its file's
// initialiser has run (an object made by another file's static initialiser, a subclass
// registering first) registers itself on the spot, and the file's registration then only
// gives it its own name.
#pragma once
#include <stddef.h>

#include <array>
#include <new>
#include <string_view>
#include <type_traits>

#include "tarko/containers/larray.h"
#include "tarko/platform/lplatform.h"
#include "tarko/platform/ltypes.h"

namespace Tarko_lib {

class lObject;
class lClass;
class lClassMetaData;
class lLibrary;
class lOldArchive;
class lStream;

// A 128-bit identifier, written data1-data2-data3-data4 in hexadecimal.
struct lGUID {
    u32 data1;
    u16 data2;
    u16 data3;
    u8 data4[8];

    constexpr lGUID() : data1(0), data2(0), data3(0), data4{} {}

    // The 64-bit value goes into data4 most significant byte first.
    constexpr lGUID(u32 a, u16 b, u16 c, u64 d)
        : data1(a), data2(b), data3(c),
          data4{(u8)(d >> 56), (u8)(d >> 48), (u8)(d >> 40), (u8)(d >> 32),
                (u8)(d >> 24), (u8)(d >> 16), (u8)(d >> 8),  (u8)d} {}

    constexpr bool operator==(const lGUID& other) const {
        if (data1 != other.data1 || data2 != other.data2 || data3 != other.data3) return false;
        for (int i = 0; i < 8; ++i)
            if (data4[i] != other.data4[i]) return false;
        return true;
    }

    static const lGUID Null;  // all zero
};

// A class identifier carried as template arguments. lCLSID<0, 0, 0, 0> marks a class without
// an identifier.
template <u32 A, u16 B, u16 C, s64 D>
struct lCLSID {
    static constexpr lGUID guid{A, B, C, (u64)D};
};

// Constructs an object of the record's class in the given memory and answers it; does
// nothing (answers null) for null memory.
typedef lObject* (*lClassConstructor)(void* memory);
typedef void (*lClassInitialiser)();

class lObject {
public:
    // Sets the owner and name that lObject::Allocate chose for this block; any other object
    // (static, on the stack, built by a factory in the caller's memory) has neither.
    constexpr lObject() noexcept : m_library(nullptr), m_name(nullptr) {
        if (!std::is_constant_evaluated()) AdoptAllocation();
    }
    virtual ~lObject() {}

    virtual void Serialize(lOldArchive&) {}
    virtual lClass* Class() = 0;
    virtual const lClass* Class() const = 0;
    virtual void Serialize(lStream&) {}

    // The record of lObject itself, made on the first call.
    static lClass* StaticClass();
    static void ClassInitialiser() {}

    // A block for one object of the class (null for a null record); the caller constructs the
    // object in it next. Without a library the object belongs to the transient library,
    // except that an allocation named "Transient" belongs to none.
    static void* Allocate(lClass* objectClass, lLibrary* library, const char* name);
    static void Free(void* memory);

    lLibrary* m_library;
    char* m_name;

private:
    void AdoptAllocation();
};

class lClass : public lObject {
public:
    // An unregistered record: all zero. Static records start this way before any code runs.
    constexpr lClass() noexcept
        : m_guid(), m_className(nullptr), m_classSize(0), m_classConstructor(nullptr),
          m_classInitialiser(nullptr), m_classVersion(0), m_superClass(nullptr), m_metaData(nullptr),
          m_nextClass(nullptr), m_classObjectNameId(0), m_objectOffset(0) {}

    // Fills the record and puts it at the head of the global class list. A leading "class "
    // or "struct " and then a leading "lCore_lib::" are stripped from the name.
    lClass(const char* name, u32 size, lClassConstructor constructor, lClassInitialiser initialiser, u32 version,
           const lGUID& guid, lClass* superClass);
    // Records are never unlinked.
    ~lClass() override {}

    lClass* Class() override;
    const lClass* Class() const override;
    static lClass* StaticClass();
    static void ClassInitialiser() {}

    // The name as a record keeps it: without a leading "class " or "struct ", then without a
    // leading "lCore_lib::".
    static const char* StripName(const char* name);

    lGUID m_guid;
    const char* m_className;
    u32 m_classSize;
    lClassConstructor m_classConstructor;
    lClassInitialiser m_classInitialiser;
    u32 m_classVersion;
    lClass* m_superClass;
    lClassMetaData* m_metaData;
    lClass* m_nextClass;
    int m_classObjectNameId;  // objects allocated without a name
    // Where the lObject part of an object of the class lies in it. Zero unless a base without
    // one comes first; lObject::Allocate uses it to know which lObject built in its block is
    // the object's own.
    u32 m_objectOffset;

    static lClass* s_classHead;          // newest record first
    static lClass* s_registerClassHead;  // the most recently registered record
};

namespace lPrivate {

// The class's name as the compiler spells it, for example "Tarko_lib::lUIWidget", kept in
// static storage.
template <class T>
constexpr std::string_view lRawTypeName() {
    std::string_view function = __PRETTY_FUNCTION__;
    size_t start = function.find("T = ") + 4;
    size_t end = function.find_first_of(";]", start);
    return function.substr(start, end - start);
}

template <class T>
struct lTypeNameHolder {
    static constexpr std::string_view view = lRawTypeName<T>();
    static constexpr std::array<char, view.size() + 1> text = [] {
        std::array<char, view.size() + 1> chars{};
        for (size_t i = 0; i < view.size(); ++i) chars[i] = view[i];
        return chars;
    }();
};

} // namespace lPrivate

template <class T>
constexpr const char* lTypeName() {
    return lPrivate::lTypeNameHolder<T>::text.data();
}

template <class T>
void lRegisterClass(const char* name = nullptr);

// Class-level allocation through T's class record.
template <class T, class B, class TCLSID, int TVersion>
class lBaseRTTI : public B {
public:
    using B::B;

    // Always takes the record's size. A class that derives from T without a record of its own
    // would need more than that: it is refused rather than given a block too small for it.
    static void* operator new(size_t size) {
        lClass* objectClass = T::StaticClass();
        if (size > objectClass->m_classSize)
            lPlatform_FailAssert("operator new", "lobject.h", __LINE__,
                                 "!( \"lBaseRTTI::operator new: Object is larger than its class record\" )");
        return lObject::Allocate(objectClass, nullptr, nullptr);
    }
    static void operator delete(void* memory) { lObject::Free(memory); }

    // Construction in memory the caller provides (factories, the caller's own blocks).
    static void* operator new(size_t, void* memory) noexcept { return memory; }
    static void operator delete(void*, void*) noexcept {}
};

namespace lPrivate {

// What concrete and abstract classes share: the record, registered on first request if no
// static initialiser has done so yet, and the class accessors.
template <class T, class B, class TCLSID, int TVersion>
class lRecordRTTI : public lBaseRTTI<T, B, TCLSID, TVersion> {
public:
    using lBaseRTTI<T, B, TCLSID, TVersion>::lBaseRTTI;
    typedef B lRTTIBase;

    static lClass* StaticClass() {
        if (!s_classRegistered) lRegisterClass<T>();
        return &m_class;
    }
    lClass* Class() override { return StaticClass(); }
    const lClass* Class() const override { return StaticClass(); }

    static constexpr lGUID s_classGUID = TCLSID::guid;
    static constexpr u32 s_classVersion = TVersion;

    constinit static inline lClass m_class{};
    constinit static inline bool s_classRegistered = false;
};

} // namespace lPrivate

// A concrete class: record, class accessors and factory.
template <class T, class B, class TCLSID, int TVersion>
class lRTTI : public lPrivate::lRecordRTTI<T, B, TCLSID, TVersion> {
public:
    using lPrivate::lRecordRTTI<T, B, TCLSID, TVersion>::lRecordRTTI;

    static lObject* classFactory(void* memory) {
        if (!memory) return nullptr;
        return ::new (memory) T();
    }
    static constexpr lClassConstructor s_classConstructor = &classFactory;
};

// An abstract class: record and class accessors, no factory.
template <class T, class B, class TCLSID, int TVersion>
class lAbstractRTTI : public lPrivate::lRecordRTTI<T, B, TCLSID, TVersion> {
public:
    using lPrivate::lRecordRTTI<T, B, TCLSID, TVersion>::lRecordRTTI;

    static constexpr lClassConstructor s_classConstructor = nullptr;
};

// Registers T's record once, however many files carry the registration, under the given name
// or the compiler's spelling of T's name. A record already registered (on first request) keeps
// its place in the list and only takes the given name.
namespace lPrivate {

// The offset of T's lObject part: the base conversion applied to storage for a T, with no
// object built in it (only the addresses are compared).
template <class T>
u32 lObjectOffset() {
    alignas(T) static unsigned char storage[sizeof(T)];
    T* object = reinterpret_cast<T*>(storage);
    return (u32)(reinterpret_cast<unsigned char*>(static_cast<lObject*>(object)) - storage);
}

} // namespace lPrivate

template <class T>
void lRegisterClass(const char* name) {
    if (T::s_classRegistered) {
        if (name) T::m_class.m_className = lClass::StripName(name);
        return;
    }
    T::s_classRegistered = true;
    ::new ((void*)&T::m_class) lClass(name ? name : lTypeName<T>(), (u32)sizeof(T), T::s_classConstructor,
                                      &T::ClassInitialiser, T::s_classVersion, T::s_classGUID,
                                      T::lRTTIBase::StaticClass());
    T::m_class.m_objectOffset = lPrivate::lObjectOffset<T>();
}

#define L_CLASS_CONCAT_(a, b) a##b
#define L_CLASS_CONCAT(a, b) L_CLASS_CONCAT_(a, b)

// In a source file at namespace scope: registers the class's record during static
// initialisation, under the compiler's spelling of its name or under the given name.
#define L_REGISTER_CLASS(T)                                                                 \
    [[maybe_unused]] static const bool L_CLASS_CONCAT(s_lClassRegistered_, __LINE__) = \
        (::Tarko_lib::lRegisterClass<T>(), true)
#define L_REGISTER_CLASS_NAMED(T, NAME)                                                     \
    [[maybe_unused]] static const bool L_CLASS_CONCAT(s_lClassRegistered_, __LINE__) = \
        (::Tarko_lib::lRegisterClass<T>(NAME), true)

class lClassMetaData : public lRTTI<lClassMetaData, lObject, lCLSID<1483649292u, 32359, 18888, -5018106286933616664>, 0> {
public:
    lClassMetaData() : m_next(nullptr) {}

    lClassMetaData* m_next;
};

typedef lArray<lObject*, TArrayTrait<3, 8, 16, L_MEM_OBJECT>> lObjectArray;
typedef lArray<lLibrary*, TArrayTrait<3, 8, 16, L_MEM_OBJECT>> lLibraryArray;

class lLibrary : public lRTTI<lLibrary, lObject, lCLSID<3059888886u, 44030, 18536, -5886593443177419630>, 0> {
public:
    // Empty; appends itself to the library list.
    lLibrary();
    // Leaves the library list; the objects of the library are not destroyed.
    ~lLibrary() override;

    // The library of objects allocated without one, made on first need.
    static lLibrary* GetTransientLibrary();

    lObjectArray m_objectList;

    static lLibraryArray s_libraryList;
    static lLibrary* s_transientLibrary;
};

} // namespace Tarko_lib
