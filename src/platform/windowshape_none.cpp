/*
 * Without native shapes, both calls return false, and callers use setMask.
 */
#include "platform/windowshape.h"

bool NativeWindowShape::setShape(QWidget *, const QRegion &)
{
    return false;
}

bool NativeWindowShape::clearShape(QWidget *)
{
    return false;
}
