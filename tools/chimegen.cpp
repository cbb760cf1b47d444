// chimegen: synthesizes the program's 24 hourly chimes, 0.wav ... 23.wav, into the folder given as its only
// argument. Each chime is a soft two-note prelude on small bells followed by the hour struck on a larger bell
// (hours 0 and 12 strike twelve, 13 strikes one). The bells are additive syntheses of a church bell's
// inharmonic partials, each dying away exponentially. Output: 16-bit mono PCM at 22050 Hz.
//
// Plain C++17 with no dependencies, so it builds and runs on the build host before anything else.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int sampleRate = 22050;
constexpr double pi = 3.14159265358979323846;

// The timeline of a chime, in seconds.
constexpr double firstPreludeNote = 0.0;
constexpr double secondPreludeNote = 0.55;
constexpr double firstStroke = 1.4;
constexpr double strokeInterval = 0.55;
constexpr double ringOut = 1.3; // after the last stroke
constexpr double fadeLength = 0.3; // at the very end, so the file never stops on a click

// The hour bell and the two prelude bells (A3; E5 then C#5, a falling major third).
constexpr double hourBellHz = 220.0;
constexpr double preludeHighHz = 659.26;
constexpr double preludeLowHz = 554.37;
constexpr double preludeLevel = 0.45; // relative to the hour bell

// Loudest sample of all 24 files: -3 dBFS. One gain for all files keeps them equally loud.
constexpr double targetPeak = 0.707;

struct Partial
{
    double ratio; // to the bell's prime (strike note)
    double amplitude;
    double decay; // seconds to fall to 1/e, for the hour bell
};

// A tuned church bell: hum, prime, minor-third tierce, quint, nominal and the slightly sharp upper partials
// that give a bell its metallic clang. Higher partials die away sooner.
constexpr Partial bellPartials[] = {
    { 0.500, 0.30, 2.2 }, // hum
    { 1.000, 0.50, 1.6 }, // prime
    { 1.003, 0.20, 1.5 }, // its slightly detuned twin: the slow beat of a real bell
    { 1.189, 0.40, 1.2 }, // tierce
    { 1.498, 0.20, 0.9 }, // quint
    { 2.000, 0.42, 0.8 }, // nominal
    { 2.514, 0.18, 0.5 }, // deciem
    { 2.662, 0.16, 0.45 }, // undeciem
    { 3.011, 0.13, 0.35 }, // upper octave
    { 4.166, 0.09, 0.25 },
    { 5.433, 0.06, 0.16 },
};

using Samples = std::vector<double>;

// One stroke of a bell whose prime is `prime` Hz, `seconds` long.
Samples strike(double prime, double seconds)
{
    const auto length = static_cast<std::size_t>(seconds * sampleRate);
    Samples out(length, 0.0);
    // Smaller bells ring for a shorter time.
    const double decayScale = std::sqrt(hourBellHz / prime);
    const double attack = 0.004 * sampleRate; // a felt hammer, not a click
    for (const Partial &partial : bellPartials) {
        const double frequency = prime * partial.ratio;
        if (frequency > 0.45 * sampleRate)
            continue;
        const double step = 2.0 * pi * frequency / sampleRate;
        const double fall = std::exp(-1.0 / (partial.decay * decayScale * sampleRate));
        double envelope = partial.amplitude;
        for (std::size_t i = 0; i < length; ++i) {
            const auto t = static_cast<double>(i);
            const double rise = t < attack ? t / attack : 1.0;
            out[i] += rise * envelope * std::sin(step * t);
            envelope *= fall;
        }
    }
    return out;
}

void mixIn(Samples &target, const Samples &sound, double at, double level)
{
    const auto start = static_cast<std::size_t>(at * sampleRate);
    for (std::size_t i = 0; i < sound.size() && start + i < target.size(); ++i)
        target[start + i] += level * sound[i];
}

int strokesFor(int hour)
{
    const int strokes = hour % 12;
    return strokes == 0 ? 12 : strokes;
}

double durationFor(int hour)
{
    return firstStroke + (strokesFor(hour) - 1) * strokeInterval + ringOut;
}

Samples chime(int hour, const Samples &high, const Samples &low, const Samples &hourBell)
{
    Samples out(static_cast<std::size_t>(durationFor(hour) * sampleRate), 0.0);
    mixIn(out, high, firstPreludeNote, preludeLevel);
    mixIn(out, low, secondPreludeNote, preludeLevel);
    for (int stroke = 0; stroke < strokesFor(hour); ++stroke)
        mixIn(out, hourBell, firstStroke + stroke * strokeInterval, 1.0);

    const auto fade = static_cast<std::size_t>(fadeLength * sampleRate);
    for (std::size_t i = 0; i < fade && i < out.size(); ++i)
        out[out.size() - 1 - i] *= 0.5 - 0.5 * std::cos(pi * static_cast<double>(i) / fade);
    return out;
}

void putLittleEndian(std::string &bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xff);
}

bool writeWav(const std::filesystem::path &file, const Samples &samples, double gain)
{
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    std::string bytes;
    bytes.reserve(44 + dataSize);
    bytes += "RIFF";
    putLittleEndian(bytes, 36 + dataSize, 4);
    bytes += "WAVEfmt ";
    putLittleEndian(bytes, 16, 4); // fmt chunk size
    putLittleEndian(bytes, 1, 2); // PCM
    putLittleEndian(bytes, 1, 2); // mono
    putLittleEndian(bytes, sampleRate, 4);
    putLittleEndian(bytes, sampleRate * 2, 4); // bytes per second
    putLittleEndian(bytes, 2, 2); // bytes per frame
    putLittleEndian(bytes, 16, 2); // bits per sample
    bytes += "data";
    putLittleEndian(bytes, dataSize, 4);
    for (double sample : samples) {
        const long value = std::lround(std::clamp(sample * gain, -1.0, 1.0) * 32767.0);
        putLittleEndian(bytes, static_cast<std::uint32_t>(static_cast<std::int16_t>(value)) & 0xffff, 2);
    }

    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(
            stderr, "chimegen: cannot create %s: %s\n", folder.string().c_str(), error.message().c_str());
        return 1;
    }

    const double longest = durationFor(12);
    const Samples high = strike(preludeHighHz, longest);
    const Samples low = strike(preludeLowHz, longest);
    const Samples hourBell = strike(hourBellHz, longest);

    std::vector<Samples> chimes;
    double peak = 0.0;
    for (int hour = 0; hour < 24; ++hour) {
        chimes.push_back(chime(hour, high, low, hourBell));
        for (double sample : chimes.back())
            peak = std::max(peak, std::abs(sample));
    }
    const double gain = peak > 0.0 ? targetPeak / peak : 1.0;

    for (int hour = 0; hour < 24; ++hour) {
        const std::filesystem::path file = folder / (std::to_string(hour) + ".wav");
        if (!writeWav(file, chimes[static_cast<std::size_t>(hour)], gain)) {
            std::fprintf(stderr, "chimegen: cannot write %s\n", file.string().c_str());
            return 1;
        }
    }
    return 0;
}
