// A sound file for the window's tests: 16-bit PCM WAV, one channel at
// 8000 Hz, a tone of 1000 Hz at about half of full scale.
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <cmath>
#include <numbers>

inline QByteArray ToneWav(int samples)
{
    QByteArray pcm;
    for (int i = 0; i < samples; ++i) {
        const auto s = static_cast<qint16>(std::lround(16000 * std::sin(2 * std::numbers::pi * 1000 * i / 8000.0)));
        pcm.append(reinterpret_cast<const char*>(&s), 2);
    }
    const auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    const auto le16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
    return "RIFF" + le32(36 + pcm.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(8000) + le32(16000) +
           le16(2) + le16(16) + "data" + le32(pcm.size()) + pcm;
}
