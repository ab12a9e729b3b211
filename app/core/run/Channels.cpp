/*
 * Turns channel values into the words settings use and back, by looking through cChannelNames; the
 * two words for TChannels are spelled out here. Matches are exact, case included, and an unknown
 * word gives nullopt for the caller to handle.
 */
#include "core/run/Channels.h"

std::optional<TChannel> ChannelNamed(const QString& name)
{
    for (const TChannelName& entry : cChannelNames)
        if (name == QLatin1String(entry.name)) return entry.channel;
    return std::nullopt;
}

QString ChannelName(TChannel channel)
{
    for (const TChannelName& entry : cChannelNames)
        if (entry.channel == channel) return QLatin1String(entry.name);
    return {};
}

std::optional<TChannels> ChannelsNamed(const QString& name)
{
    if (name == QLatin1String("grey")) return TChannels::Grey;
    if (name == QLatin1String("rgb")) return TChannels::Rgb;
    return std::nullopt;
}

QString ChannelsName(TChannels channels)
{
    return channels == TChannels::Rgb ? QStringLiteral("rgb") : QStringLiteral("grey");
}
