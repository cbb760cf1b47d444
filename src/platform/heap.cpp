#include "platform/heap.h"

// Any C library header says which library this is.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Heap {

void releaseUnused()
{
#if defined(__GLIBC__)
    // glibc gives back only the top of its heap by itself; freed pages in the middle stay resident.
    malloc_trim(0);
#endif
}

} // namespace Heap
