#pragma once

#include "appearance/clockappearance.h"
#include "appearance/lookproperty.h"

#include <QMetaType>
#include <QStringList>
#include <QTest>

Q_DECLARE_METATYPE(ClockAppearance)

// Lets a failed comparison of two looks print them.
namespace QTest {
template <> inline char *toString(const ClockAppearance &look)
{
    QStringList parts;
    for (const LookProperty &property : lookProperties())
        parts << QLatin1String(property.name) + u'=' + property.text(look);
    return qstrdup(parts.join(QStringLiteral(", ")).toUtf8().constData());
}
} // namespace QTest
