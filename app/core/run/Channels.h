// A picture's colour channels: which plane a run transforms, and whether a
// picture is taken grey or channel by channel.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The plane of a picture a run transforms: its luminance (the grey picture,
// qGray's weights), or its red, green or blue.
enum class TChannel : std::uint8_t { Luminance, Red, Green, Blue };

// Grey: the picture's luminance alone (the default). Rgb: red, green and
// blue each transformed alone; filters, masks and found noise act on each,
// the filtered picture is in colour, and the spectrum shown is the chosen
// channel's.
enum class TChannels : std::uint8_t { Grey, Rgb };

struct TChannelName {
    TChannel channel;
    const char* name;        // --channel's
    const char* menuText;    // View > Channels
    const char* actionName;  // the menu action's object name
};
inline constexpr TChannelName cChannelNames[] = {
    {TChannel::Luminance, "luminance", "Spectrum of the &luminance", "ActChannelLuminance"},
    {TChannel::Red, "red", "Spectrum of the &red", "ActChannelRed"},
    {TChannel::Green, "green", "Spectrum of the &green", "ActChannelGreen"},
    {TChannel::Blue, "blue", "Spectrum of the &blue", "ActChannelBlue"},
};
// Red, green and blue, in the order the stacked arrays hold them.
inline constexpr TChannel cColourChannels[] = {TChannel::Red, TChannel::Green, TChannel::Blue};

std::optional<TChannel> ChannelNamed(const QString& name);
QString ChannelName(TChannel channel);
std::optional<TChannels> ChannelsNamed(const QString& name);  // "grey" or "rgb"
QString ChannelsName(TChannels channels);
