#include "windowshape.h"

bool NativeWindowShape::setShape(QWidget *, const QRegion &)
{
    return false;
}
