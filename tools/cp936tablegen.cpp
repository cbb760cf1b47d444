// cp936tablegen: writes the code page 936 decoding table (appearance/cp936table.h) as C++ source to the
// file given as its only argument. Every entry is what ICU, through Qt, decodes the code to, so the table
// always agrees with the converter that writes skins.

#include "appearance/cp936table.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <QStringDecoder>

#include <cstdio>

namespace {

// The one UTF-16 unit the code decodes to, or 0 when ICU gives anything else: nothing, several units,
// a replacement or half a surrogate pair.
char16_t decodedUnit(QByteArrayView code)
{
    QStringDecoder gbk("GBK", QStringDecoder::Flag::Stateless);
    const QString text = gbk.decode(code);
    if (gbk.hasError() || text.size() != 1)
        return 0;
    const QChar c = text.front();
    if (c == QChar::ReplacementCharacter || c.isSurrogate())
        return 0;
    return c.unicode();
}

void appendArray(QByteArray &source, const char *name, int count, const char16_t *units)
{
    source += "const char16_t ";
    source += name;
    source += '[';
    source += QByteArray::number(count);
    source += "] = {";
    for (int i = 0; i < count; ++i) {
        source += i % 12 == 0 ? "\n   " : "";
        source += " 0x";
        source += QByteArray::number(units[i], 16).rightJustified(4, '0');
        source += ',';
    }
    source += "\n};\n";
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: cp936tablegen OUTPUT.cpp\n");
        return 2;
    }
    if (!QStringDecoder("GBK").isValid()) {
        std::fprintf(stderr, "cp936tablegen: Qt has no GBK converter (it needs ICU)\n");
        return 1;
    }

    char16_t oneByte[Cp936Table::oneByteCount] = {};
    oneByte[0] = decodedUnit("\x80");
    oneByte[0x7F] = decodedUnit("\xFF");

    static char16_t twoByte[Cp936Table::twoByteCount] = {};
    int decided = 0;
    for (int lead = Cp936Table::firstLead; lead <= Cp936Table::lastLead; ++lead) {
        for (int trail = Cp936Table::firstTrail; trail <= Cp936Table::lastTrail; ++trail) {
            if (trail == 0x7F)
                continue;
            const char code[2] = { static_cast<char>(lead), static_cast<char>(trail) };
            const char16_t unit = decodedUnit(QByteArrayView(code, 2));
            twoByte[Cp936Table::twoByteIndex(lead, trail)] = unit;
            decided += unit != 0;
        }
    }

    QByteArray source = "// Written by cp936tablegen from ICU's code page 936 converter; "
        + QByteArray::number(decided)
        + " two-byte codes decided here.\n\n#include \"appearance/cp936table.h\"\n\n"
          "namespace Cp936Table {\n\n";
    appendArray(source, "oneByte", Cp936Table::oneByteCount, oneByte);
    source += '\n';
    appendArray(source, "twoByte", Cp936Table::twoByteCount, twoByte);
    source += "\n} // namespace Cp936Table\n";

    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(source) != source.size() || !file.commit()) {
        std::fprintf(stderr, "cp936tablegen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
