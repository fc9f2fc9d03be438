#include "RecordImages.h"

#include "ByteImage.h"

namespace {

constexpr int kTextSize = 10;

} // namespace

QByteArray CommConfigImage(const TCommConfig& config)
{
    ByteWriter out;
    out.putInt32(config.BaudRateIndex);
    out.putFixedText(config.PortName, TCommConfig::PortNameSize);
    out.putZeros(1);
    for (const Quantity quantity : kQuantities)
        for (const KnobSteps::Step step : KnobSteps::kSteps)
            out.putDouble(config.knobSteps[quantity].*step);
    Q_ASSERT(out.bytes().size() == CommConfigImageSize);
    return out.bytes();
}

TCommConfig CommConfigFromImage(const QByteArray& image)
{
    Q_ASSERT(image.size() >= CommConfigImageSize);
    ByteReader in(image);
    TCommConfig config;
    config.BaudRateIndex = in.int32();
    config.PortName = in.fixedText(TCommConfig::PortNameSize);
    in.skip(1);
    for (const Quantity quantity : kQuantities)
        for (const KnobSteps::Step step : KnobSteps::kSteps)
            config.knobSteps[quantity].*step = in.float64();
    return config;
}

QByteArray ProgramStepImage(const TProgramStep& step)
{
    ByteWriter out;
    for (size_t channel = 0; channel < 3; ++channel) {
        out.putFixedText(step.Voltage[channel], kTextSize);
        out.putFixedText(step.Current[channel], kTextSize);
    }
    out.putZeros(4);
    out.putDouble(step.Time);
    Q_ASSERT(out.bytes().size() == ProgramStepImageSize);
    return out.bytes();
}

TProgramStep ProgramStepFromImage(const QByteArray& image)
{
    Q_ASSERT(image.size() >= ProgramStepImageSize);
    ByteReader in(image);
    TProgramStep step;
    for (size_t channel = 0; channel < 3; ++channel) {
        step.Voltage[channel] = in.fixedText(kTextSize);
        step.Current[channel] = in.fixedText(kTextSize);
    }
    in.skip(4);
    step.Time = in.float64();
    return step;
}

QByteArray GoNGStepImage(const TGoNGStep& step)
{
    ByteWriter out;
    for (size_t channel = 0; channel < 3; ++channel) {
        out.putFixedText(step.Setting[channel], kTextSize);
        out.putFixedText(step.Max[channel], kTextSize);
        out.putFixedText(step.Min[channel], kTextSize);
    }
    out.putZeros(6);
    out.putDouble(step.Time);
    Q_ASSERT(out.bytes().size() == GoNGStepImageSize);
    return out.bytes();
}

TGoNGStep GoNGStepFromImage(const QByteArray& image)
{
    Q_ASSERT(image.size() >= GoNGStepImageSize);
    ByteReader in(image);
    TGoNGStep step;
    for (size_t channel = 0; channel < 3; ++channel) {
        step.Setting[channel] = in.fixedText(kTextSize);
        step.Max[channel] = in.fixedText(kTextSize);
        step.Min[channel] = in.fixedText(kTextSize);
    }
    in.skip(6);
    step.Time = in.float64();
    return step;
}
