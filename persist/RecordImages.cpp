/*
 * Turns communication settings, program steps and GO/NG steps into fixed-size byte images and
 * back, using ByteWriter and ByteReader. Each writer and its reader walk the same fields in the
 * same order, filler bytes included. A change to one side must therefore be mirrored on the other,
 * and in the image-size constant that its Q_ASSERT checks.
 */
#include "RecordImages.h"

#include "ByteImage.h"
#include "Channels.h"

namespace {

constexpr int kTextSize = 10;

} // namespace

QByteArray commConfigImage(const TCommConfig& config)
{
    ByteWriter out;
    out.putInt32(config.BaudRateIndex);
    out.putFixedText(config.PortName, TCommConfig::kPortNameSize);
    // One filler byte after the 11-byte port name at offset 4 puts the step sizes at offset 16.
    out.putZeros(1);
    // Quantity is the outer loop and step kind the inner, so all voltage steps come before the
    // current steps; each step is reached through a member pointer from KnobSteps::kSteps.
    for (const Quantity quantity : kQuantities)
        for (const KnobSteps::Step step : KnobSteps::kSteps)
            out.putDouble(config.knobSteps[quantity].*step);
    Q_ASSERT(out.bytes().size() == kCommConfigImageSize);
    return out.bytes();
}

TCommConfig commConfigFromImage(const QByteArray& image)
{
    Q_ASSERT(image.size() >= kCommConfigImageSize);
    ByteReader in(image);
    TCommConfig config;
    config.BaudRateIndex = in.int32();
    config.PortName = in.fixedText(TCommConfig::kPortNameSize);
    in.skip(1);
    for (const Quantity quantity : kQuantities)
        for (const KnobSteps::Step step : KnobSteps::kSteps)
            config.knobSteps[quantity].*step = in.float64();
    return config;
}

QByteArray programStepImage(const TProgramStep& step)
{
    ByteWriter out;
    // Each channel takes 20 bytes, voltage then current; in the asserted 72 bytes, these texts
    // fill 60 bytes before the four filler bytes and the 8-byte Time.
    for (const int channel : kChannels) {
        out.putFixedText(step.Voltage[channelSlot(channel)], kTextSize);
        out.putFixedText(step.Current[channelSlot(channel)], kTextSize);
    }
    out.putZeros(4);
    out.putDouble(step.Time);
    Q_ASSERT(out.bytes().size() == kProgramStepImageSize);
    return out.bytes();
}

TProgramStep programStepFromImage(const QByteArray& image)
{
    Q_ASSERT(image.size() >= kProgramStepImageSize);
    ByteReader in(image);
    TProgramStep step;
    for (const int channel : kChannels) {
        step.Voltage[channelSlot(channel)] = in.fixedText(kTextSize);
        step.Current[channelSlot(channel)] = in.fixedText(kTextSize);
    }
    in.skip(4);
    step.Time = in.float64();
    return step;
}

QByteArray goNGStepImage(const TGoNGStep& step)
{
    ByteWriter out;
    // Each channel takes 30 bytes, Setting, Max, then Min; the texts fill 90 bytes, and six filler
    // bytes bring Time to offset 96.
    for (const int channel : kChannels) {
        out.putFixedText(step.Setting[channelSlot(channel)], kTextSize);
        out.putFixedText(step.Max[channelSlot(channel)], kTextSize);
        out.putFixedText(step.Min[channelSlot(channel)], kTextSize);
    }
    out.putZeros(6);
    out.putDouble(step.Time);
    Q_ASSERT(out.bytes().size() == kGoNGStepImageSize);
    return out.bytes();
}

TGoNGStep goNGStepFromImage(const QByteArray& image)
{
    Q_ASSERT(image.size() >= kGoNGStepImageSize);
    ByteReader in(image);
    TGoNGStep step;
    for (const int channel : kChannels) {
        step.Setting[channelSlot(channel)] = in.fixedText(kTextSize);
        step.Max[channelSlot(channel)] = in.fixedText(kTextSize);
        step.Min[channelSlot(channel)] = in.fixedText(kTextSize);
    }
    in.skip(6);
    step.Time = in.float64();
    return step;
}
