#pragma once

namespace FontCache {

// Lets go of the font engines Qt has cached for this thread (with their glyph images and the font files
// they map), which Qt otherwise keeps for as long as the program runs unless the cache outgrows a few
// megabytes. A font still in use finds its engines stale at its next use and loads them again.
void releaseUnused();

} // namespace FontCache
