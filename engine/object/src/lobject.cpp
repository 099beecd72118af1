// Class records, object allocation and libraries.
#include "tarko/object/lobject.h"

#include <string.h>

namespace Tarko_lib {

constinit lClass* lClass::s_classHead = nullptr;
constinit lClass* lClass::s_registerClassHead = nullptr;

namespace {

// The records of lObject and lClass are made on their first request, which may come from any
// static initialiser; their storage is constant-initialised so nothing can overwrite them later.
constinit lClass s_objectClass;
constinit bool s_objectClassMade = false;
constinit lClass s_classClass;
constinit bool s_classClassMade = false;

// Object names are not kept: every allocated object gets this empty name.
char s_emptyName[1] = {'\0'};

// Blocks handed out by Allocate whose object has not been built yet: where the block's own
// lObject part is to be built, and the owner it is to claim there. An entry stays until that
// lObject is built or the block is freed unbuilt; the table grows as needed, so no block ever
// loses its owner however many wait. Matching the exact address of the object's lObject part
// (not just any address in the block) keeps an lObject built inside another object's block
// (a member, a base's member) from taking that object's owner.
struct PendingObject {
    char* object;
    char* block;
    lLibrary* library;
};
constexpr int kPendingInline = 16;
constinit PendingObject s_pendingInline[kPendingInline] = {};
constinit PendingObject* s_pending = s_pendingInline;
constinit int s_pendingCount = 0;
constinit int s_pendingCapacity = kPendingInline;

void AddPending(const PendingObject& entry) {
    if (s_pendingCount == s_pendingCapacity) {
        int capacity = s_pendingCapacity * 2;
        PendingObject* grown = (PendingObject*)lPlatform_ReleaseAlloc(L_MEM_OBJECT, (u32)(capacity * sizeof(PendingObject)));
        memcpy(grown, s_pending, (size_t)s_pendingCount * sizeof(PendingObject));
        if (s_pending != s_pendingInline) lPlatform_ReleaseFree(s_pending);
        s_pending = grown;
        s_pendingCapacity = capacity;
    }
    s_pending[s_pendingCount++] = entry;
}

void RemovePending(int index) { s_pending[index] = s_pending[--s_pendingCount]; }

bool StartsWith(const char* text, const char* prefix, size_t length) { return strncmp(text, prefix, length) == 0; }

} // namespace

void lObject::AdoptAllocation() {
    // Newest first: a block allocated again at the same place after one freed unbuilt by other
    // means than Free takes the newer entry.
    char* self = reinterpret_cast<char*>(this);
    for (int i = s_pendingCount - 1; i >= 0; --i) {
        if (s_pending[i].object == self) {
            m_library = s_pending[i].library;
            m_name = s_emptyName;
            RemovePending(i);
            return;
        }
    }
}

lClass* lObject::StaticClass() {
    if (!s_objectClassMade) {
        s_objectClassMade = true;
        ::new ((void*)&s_objectClass)
            lClass(lTypeName<lObject>(), (u32)sizeof(lObject), nullptr, &lObject::ClassInitialiser, 0,
                   lGUID(0xF369CB7Au, 0x882E, 0x4268, 0x94BC8217F86F475Bull), nullptr);
    }
    return &s_objectClass;
}

void* lObject::Allocate(lClass* objectClass, lLibrary* library, const char* name) {
    if (!objectClass) return nullptr;
    // A record that was never registered has no size to give.
    if (objectClass->m_classSize == 0)
        lPlatform_FailAssert("Allocate", "lobject.cpp", __LINE__,
                             "!( \"lObject::Allocate: Class record is not registered\" )");

    u32 size = objectClass->m_classSize;
    char* block = (char*)lPlatform_ReleaseAlloc(L_MEM_OBJECT, size);

    lLibrary* owner = library;
    if (!owner && !(name && strcmp(name, "Transient") == 0)) owner = lLibrary::GetTransientLibrary();

    if (!name) ++objectClass->m_classObjectNameId;

    // Noted last: making the transient library above allocates and builds an object of its own.
    AddPending(PendingObject{block + objectClass->m_objectOffset, block, owner});
    return block;
}

void lObject::Free(void* memory) {
    if (!memory) return;
    for (int i = s_pendingCount - 1; i >= 0; --i)
        if (s_pending[i].block == memory) RemovePending(i);
    lPlatform_ReleaseFree(memory);
}

lClass::lClass(const char* name, u32 size, lClassConstructor constructor, lClassInitialiser initialiser,
               u32 version, const lGUID& guid, lClass* superClass)
    : m_guid(guid), m_className(nullptr), m_classSize(size), m_classConstructor(constructor),
      m_classInitialiser(initialiser), m_classVersion(version), m_superClass(superClass), m_metaData(nullptr),
      m_nextClass(s_classHead), m_classObjectNameId(0), m_objectOffset(0) {
    s_classHead = this;
    s_registerClassHead = this;
    m_className = StripName(name);
}

const char* lClass::StripName(const char* name) {
    if (!name) return nullptr;
    if (StartsWith(name, "class ", 6))
        name += 6;
    else if (StartsWith(name, "struct ", 7))
        name += 7;
    if (StartsWith(name, "lCore_lib::", 11)) name += 11;
    return name;
}

lClass* lClass::StaticClass() {
    if (!s_classClassMade) {
        s_classClassMade = true;
        ::new ((void*)&s_classClass)
            lClass(lTypeName<lClass>(), (u32)sizeof(lClass), nullptr, &lClass::ClassInitialiser, 0,
                   lGUID(0x56DADCBFu, 0x7661, 0x4FFE, 0x9D531DD8D1581E13ull), nullptr);
    }
    return &s_classClass;
}

lClass* lClass::Class() { return StaticClass(); }
const lClass* lClass::Class() const { return StaticClass(); }

} // namespace Tarko_lib
