#pragma once

#include <QtGlobal>

#include <array>
#include <cstddef>

// The supply's outputs are channels 1, 2 and 3. Wherever a channel is meant it is that number;
// data kept per channel sits in a PerChannel, whose slot for channel c is channelSlot(c).

constexpr int kChannelCount = 3;

// the channel numbers, for range-for loops
constexpr std::array<int, kChannelCount> kChannels = {1, 2, 3};

template <typename T> using PerChannel = std::array<T, kChannelCount>;

// Where `channel` (1..kChannelCount) stands among the channels, from 0: its tab, its row of a
// step, its column of a table.
constexpr int channelIndex(int channel)
{
    Q_ASSERT(channel >= 1 && channel <= kChannelCount);
    return channel - 1;
}

// The channel standing at `index` (from 0) among the channels.
constexpr int channelAt(int index)
{
    Q_ASSERT(index >= 0 && index < kChannelCount);
    return index + 1;
}

// The slot of `channel` (1..kChannelCount) in a PerChannel.
constexpr std::size_t channelSlot(int channel)
{
    return static_cast<std::size_t>(channelIndex(channel));
}
