// The file stream's destructor: leaving a file open is the owner's mistake, so say so.
#include "tarko/io/lfileiostream.h"

#include "tarko/platform/llog.h"

namespace Tarko_lib {

lFileIOStream::~lFileIOStream() {
    if (m_hnd) lLogFmt("lFileIOStream::~lFileIOStream(): File handle still active, use Detach() or Close()\n");
}

} // namespace Tarko_lib
