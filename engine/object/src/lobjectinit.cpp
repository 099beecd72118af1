// Static start of the object system: the null identifier, the libraries and the records of the
// system's own classes.
#include "tarko/object/lobject.h"

namespace Tarko_lib {

constinit const lGUID lGUID::Null;

// Constant-initialised: the first object may be allocated, and the transient library appended
// here, by a static initialiser that runs before this file's.
constinit lLibraryArray lLibrary::s_libraryList;
constinit lLibrary* lLibrary::s_transientLibrary = nullptr;

lLibrary::lLibrary() { s_libraryList.Push(this); }

lLibrary::~lLibrary() {
    s_libraryList.RemoveElement(this);
    m_objectList.Empty(0);
}

lLibrary* lLibrary::GetTransientLibrary() {
    if (!s_transientLibrary) {
        void* memory = lObject::Allocate(lLibrary::StaticClass(), nullptr, "Transient");
        s_transientLibrary = ::new (memory) lLibrary();
    }
    return s_transientLibrary;
}

L_REGISTER_CLASS(lLibrary);
L_REGISTER_CLASS(lClassMetaData);

} // namespace Tarko_lib
