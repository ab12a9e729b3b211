/*
 * Reads the choice of frame length, hop and window from text, computes the table of moduli for a
 * signal, and draws that table in decibels. ParseSpectrogramChoice does the checking of length and
 * hop that ComputeSpectrogram relies on: the latter divides by the hop and asks for a transform
 * plan without looking at either again. SpectrogramPicture needs nothing but the finished table,
 * so one table can be drawn with several colour maps or floors.
 */
#include "core/signals/Spectrogram.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "core/run/EngineNames.h"
#include "core/signals/EngineLengths.h"

TParsed<TSpectrogramChoice> ParseSpectrogramChoice(const QString& text)
{
    const QStringList parts = text.split(u':');
    const auto failed = [&](const QString& why) { return TParsed<TSpectrogramChoice>::Failed(why); };
    if (parts.size() < 2)
        return failed(QStringLiteral("\"%1\" is no LENGTH:HOP, such as 256:128").arg(text));
    TSpectrogramChoice choice;
    bool lengthOk = false, hopOk = false;
    choice.length = parts[0].trimmed().toInt(&lengthOk);
    choice.hop = parts[1].trimmed().toInt(&hopOk);
    // A length is accepted when the next accepted length, counted from itself, is itself. The
    // bounds stand first, so the search starts only from 4 to 2^20.
    if (!lengthOk || choice.length < 4 || choice.length > (1 << 20) || NextAcceptedLength(choice.length) != choice.length)
        return failed(QStringLiteral("the frame length \"%1\" is no length from 4 the engine takes (its prime factors "
                                     "at most 1021), such as 256 or 1000")
                          .arg(parts[0]));
    if (!hopOk || choice.hop < 1) return failed(QStringLiteral("the hop \"%1\" is no whole number from 1").arg(parts[1]));
    if (parts.size() > 2) {
        // A window's text may hold a colon of its own, so all parts after the hop are joined
        // again: "256:128:tukey:0.5" hands "tukey:0.5" on.
        const TParsed<TWindowChoice> window = ParseWindowChoice(parts.mid(2).join(u':'));
        if (!window.value) return failed(window.error);
        choice.window = *window.value;
    }
    return {choice, {}};
}

QString SpectrogramChoiceText(const TSpectrogramChoice& choice)
{
    return QStringLiteral("%1:%2:%3").arg(choice.length).arg(choice.hop).arg(WindowChoiceText(choice.window));
}

TSpectrogram ComputeSpectrogram(std::span<const double> signal, const TSpectrogramChoice& choice)
{
    const long long n = static_cast<long long>(signal.size());
    // Without this test a signal of 200 samples and a frame of 256 at hop 128 would still count
    // one frame, as -56 / 128 truncates to 0, and the loop would read past the signal's end.
    if (n < choice.length)
        throw Exception("The signal has " + std::to_string(n) + " samples, fewer than a spectrogram frame of " +
                        std::to_string(choice.length));
    TSpectrogram s;
    s.length = choice.length;
    s.hop = choice.hop;
    s.bins = choice.length / 2 + 1;
    // Only whole frames count: 1000 samples, length 256 and hop 128 give 1 + 744 / 128 = 6 frames.
    // The last covers samples 640 to 895, and the remaining 104 are left out.
    const long long frames = 1 + (n - choice.length) / choice.hop;
    // Compared in 64 bits, before the count is narrowed to int and before the table is allocated.
    if (frames * s.bins > cMaxSpectrogramValues)
        throw Exception("A spectrogram of " + std::to_string(frames) + " frames of " + std::to_string(s.bins) +
                        " frequencies is more than " + std::to_string(cMaxSpectrogramValues) +
                        " values: take a larger hop");
    s.frames = static_cast<int>(frames);
    s.modulus.resize(static_cast<std::size_t>(frames) * s.bins);
    const std::vector<double> weights = WindowWeights(choice.window, choice.length);
    std::vector<double> frame(static_cast<std::size_t>(choice.length));
    std::vector<TComplex> spectrum(static_cast<std::size_t>(s.bins));
    const auto plan = CachedFFTPlan(choice.length);
    for (int m = 0; m < s.frames; ++m) {
        const double* start = signal.data() + static_cast<std::size_t>(m) * choice.hop;
        // The weighted samples go into a buffer of their own, since overlapping frames read the
        // same samples of the signal again.
        for (int i = 0; i < choice.length; ++i) frame[i] = start[i] * weights[i];
        plan->RealForward(frame.data(), spectrum.data());
        double* row = s.modulus.data() + static_cast<std::size_t>(m) * s.bins;
        for (int k = 0; k < s.bins; ++k) row[k] = std::hypot(spectrum[k].Re, spectrum[k].Im);
    }
    return s;
}

QImage SpectrogramPicture(const TSpectrogram& s, TColourMap map, double floorDb)
{
    QImage picture(s.frames, s.bins, QImage::Format_Indexed8);
    picture.setColorTable(ColourTable(map));
    const double largest = s.modulus.empty() ? 0 : *std::max_element(s.modulus.begin(), s.modulus.end());
    // The top of the scale is the largest modulus of the whole table, so frames can be compared
    // with each other.
    const double top = largest > 0 ? 20 * std::log10(largest) : 0;
    for (int k = 0; k < s.bins; ++k) {
        uchar* line = picture.scanLine(s.bins - 1 - k);  // frequency up
        for (int m = 0; m < s.frames; ++m) {
            const double value = s.At(m, k);
            const double db = value > 0 ? 20 * std::log10(value) : -INFINITY;
            // With top 40 dB and floor 60 dB, a value of 10 dB gives t = (10 + 20) / 60 = 0.5 and
            // colour index 128. A modulus of 0 is minus infinity in dB and clamps to 0.
            const double t = std::clamp((db - (top - floorDb)) / floorDb, 0.0, 1.0);
            line[m] = static_cast<uchar>(largest > 0 ? std::lround(255 * t) : 0);
        }
    }
    return picture;
}
