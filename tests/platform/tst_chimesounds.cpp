/*
 * Checks the 24 hourly chime recordings in the folder given by TARROWIN_CHIME_DIR. Each must be a
 * 16-bit mono PCM WAV at 22050 Hz, between one and ten seconds long, and neither silent nor
 * clipped. readWav parses a file into a Wav, and the length test compares hours to follow the
 * number of strokes.
 */
#include <QFile>
#include <QTest>
#include <QtEndian>

namespace {

struct Wav
{
    // True only when a fmt chunk came before the data chunk.
    bool parsed = false;
    quint16 format = 0;
    quint16 channels = 0;
    quint32 sampleRate = 0;
    quint16 bits = 0;
    QByteArray data;

    // Two bytes per sample, as for 16-bit mono; for example, 44100 bytes at 22050 Hz is one
    // second.
    double seconds() const { return sampleRate ? data.size() / 2.0 / sampleRate : 0.0; }
};

// Walks the RIFF chunks as a player would, so a file with a wrong size field or a missing chunk fails.
Wav readWav(const QString &path)
{
    Wav wav;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return wav;
    const QByteArray bytes = file.readAll();
    // The RIFF size field counts every byte after the first 8, so a 1000-byte file must say 992.
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE"
        || qFromLittleEndian<quint32>(bytes.constData() + 4) != quint32(bytes.size() - 8))
        return wav;
    bool haveFormat = false;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        const qsizetype body = at + 8;
        // A chunk that claims more bytes than remain ends the parse with parsed still false.
        if (body + qsizetype(size) > bytes.size())
            return wav;
        if (id == "fmt " && size >= 16) {
            wav.format = qFromLittleEndian<quint16>(bytes.constData() + body);
            wav.channels = qFromLittleEndian<quint16>(bytes.constData() + body + 2);
            wav.sampleRate = qFromLittleEndian<quint32>(bytes.constData() + body + 4);
            // Bits per sample sits at offset 14, after the byte rate and block align.
            wav.bits = qFromLittleEndian<quint16>(bytes.constData() + body + 14);
            haveFormat = true;
        } else if (id == "data") {
            wav.data = bytes.mid(body, size);
            wav.parsed = haveFormat;
            return wav;
        }
        // Chunks are padded to an even length, so a chunk of size 5 is followed by one pad byte.
        at = body + size + (size & 1);
    }
    return wav;
}

QString chimeFile(int hour)
{
    return QStringLiteral(TARROWIN_CHIME_DIR "/%1.wav").arg(hour);
}

} // namespace

class TestChimeSounds : public QObject
{
    Q_OBJECT

private slots:
    void everyHourHasAChime_data();
    void everyHourHasAChime();
    void lengthFollowsTheStrokeCount();
};

void TestChimeSounds::everyHourHasAChime_data()
{
    QTest::addColumn<int>("hour");
    for (int hour = 0; hour < 24; ++hour)
        QTest::addRow("%d", hour) << hour;
}

void TestChimeSounds::everyHourHasAChime()
{
    QFETCH(int, hour);

    const Wav wav = readWav(chimeFile(hour));
    QVERIFY2(wav.parsed, qPrintable(chimeFile(hour)));
    QCOMPARE(wav.format, quint16(1));
    QCOMPARE(wav.channels, quint16(1));
    QCOMPARE(wav.sampleRate, quint32(22050));
    QCOMPARE(wav.bits, quint16(16));
    QVERIFY(wav.seconds() > 1.0);
    QVERIFY(wav.seconds() < 10.0);

    int peak = 0;
    // The bound i + 1 < size skips a trailing odd byte.
    for (qsizetype i = 0; i + 1 < wav.data.size(); i += 2)
        peak = qMax(peak, qAbs(int(qFromLittleEndian<qint16>(wav.data.constData() + i))));
    QVERIFY2(peak > 3000, "not silent");
    // 32767 is the largest 16-bit value, so a peak that reaches it counts as clipped.
    QVERIFY2(peak < 32767, "not clipped");
}

void TestChimeSounds::lengthFollowsTheStrokeCount()
{
    const auto seconds = [](int hour) { return readWav(chimeFile(hour)).seconds(); };
    // Midnight and noon strike twelve, 13 o'clock strikes one like 1 o'clock.
    QCOMPARE(seconds(0), seconds(12));
    QCOMPARE(seconds(13), seconds(1));
    QCOMPARE(seconds(23), seconds(11));
    // Each hour from 1 to 12 must be strictly longer than the one before.
    for (int hour = 1; hour < 12; ++hour)
        QVERIFY2(seconds(hour) < seconds(hour + 1), qPrintable(QString::number(hour)));
}

QTEST_GUILESS_MAIN(TestChimeSounds)
#include "tst_chimesounds.moc"
