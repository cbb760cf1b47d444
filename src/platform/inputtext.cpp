/*
 * Rewrites a typed number one character at a time, mapping full-width digits by their offset from
 * "０", so "３．５" becomes "3.5"; the text's length never changes.
 */
#include "platform/inputtext.h"

namespace InputText {

QString asciiNumberText(const QString &typed)
{
    QString text = typed;
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u >= u'０' && u <= u'９')
            c = QLatin1Char(char('0' + (u - u'０')));
        else if (u == u'．' || u == u'。')
            c = QLatin1Char('.');
        else if (u == u'－' || u == u'−')
            c = QLatin1Char('-');
        else if (u == u'＋')
            c = QLatin1Char('+');
        else if (u == u'\u3000')
            c = QLatin1Char(' ');
    }
    return text;
}

} // namespace InputText
