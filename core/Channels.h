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

// The slot of `channel` (1..kChannelCount) in a PerChannel.
constexpr std::size_t channelSlot(int channel)
{
    Q_ASSERT(channel >= 1 && channel <= kChannelCount);
    return static_cast<std::size_t>(channel - 1);
}
