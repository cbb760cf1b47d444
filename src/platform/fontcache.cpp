#include "platform/fontcache.h"

// Qt has no public call that empties its font cache; this is the one place that uses Qt's private API.
#include <QtGui/private/qfont_p.h>

namespace FontCache {

void releaseUnused()
{
    // The cache is replaced by an empty one rather than emptied: a font still alive (the clock face's,
    // the menu's) then finds its engines stale at its next use and looks them up in the new cache, where
    // the next release reaches them; an emptied cache would leave such a font holding the engines it loads
    // next, out of every later release's reach.
    QFontCache::cleanup();
}

} // namespace FontCache
