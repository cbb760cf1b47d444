#pragma once

#include "appearance/clockappearance.h"

#include <QMetaType>
#include <QStringList>
#include <QTest>

Q_DECLARE_METATYPE(ClockAppearance)

// Lets a failed comparison of two looks print them.
namespace QTest {
template <> inline char *toString(const ClockAppearance &look)
{
    QStringList parts;
    auto add
        = [&parts](const char *name, const QString &value) { parts << QLatin1String(name) + u'=' + value; };
    add("ShowTitlebar", QString::number(look.ShowTitlebar));
    add("FormWidth", QString::number(look.FormWidth));
    add("FormHeight", QString::number(look.FormHeight));
    add("BorderOuter", QString::number(look.BorderOuter));
    add("BorderInner", QString::number(look.BorderInner));
    add("BorderColor", QString::number(look.BorderColor));
    add("BGStyle", QString::number(look.BGStyle));
    add("ColorBegin", QString::number(look.ColorBegin));
    add("ColorEnd", QString::number(look.ColorEnd));
    add("BGDesign", look.BGDesign);
    add("BGColorDirection", QString::number(look.BGColorDirection));
    add("BGPicFile", look.BGPicFile);
    add("SizeFitToPic", QString::number(look.SizeFitToPic));
    add("TransPic", QString::number(look.TransPic));
    add("TransColor", QString::number(look.TransColor));
    add("AlphaTrans", QString::number(look.AlphaTrans));
    add("TimeFormat", look.TimeFormat);
    add("TextStyle", QString::number(look.TextStyle));
    add("TextFont", look.TextFont);
    add("TextFontSize", QString::number(look.TextFontSize));
    add("TextFontBold", QString::number(look.TextFontBold));
    add("TextFontItalic", QString::number(look.TextFontItalic));
    add("TextFontColor", QString::number(look.TextFontColor));
    add("EnModifyTextPosition", QString::number(look.EnModifyTextPosition));
    add("TextWidth", QString::number(look.TextWidth));
    add("TextHeight", QString::number(look.TextHeight));
    add("TextLeft", QString::number(look.TextLeft));
    add("TextTop", QString::number(look.TextTop));
    return qstrdup(parts.join(QStringLiteral(", ")).toUtf8().constData());
}
} // namespace QTest
