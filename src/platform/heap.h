#pragma once

namespace Heap {

// Hands the system the free memory the allocator keeps after a burst of work, such as the start-up's walk
// of every plan, which the clock does not repeat for hours. Does nothing where the allocator cannot.
void releaseUnused();

} // namespace Heap
