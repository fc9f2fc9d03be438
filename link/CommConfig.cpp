#include "CommConfig.h"

#include <cmath>
#include <cstring>

namespace {

constexpr std::array<qint32, 4> kBaudRates = {4800, 9600, 19200, 38400};

} // namespace

std::array<double, 6> TCommConfig::stepSizes() const
{
    return {VoltageKeyArrowStep, VoltageKeyPageStep, VoltageMouseWheelStep,
            CurrentKeyArrowStep, CurrentKeyPageStep, CurrentMouseWheelStep};
}

void TCommConfig::setStepSizes(const std::array<double, 6>& steps)
{
    VoltageKeyArrowStep = steps[0];
    VoltageKeyPageStep = steps[1];
    VoltageMouseWheelStep = steps[2];
    CurrentKeyArrowStep = steps[3];
    CurrentKeyPageStep = steps[4];
    CurrentMouseWheelStep = steps[5];
}

void TCommConfig::setPortName(const QString& name)
{
    PortName = name.toLatin1().left(PortNameSize);
}

QString TCommConfig::portNameText() const
{
    return QString::fromLatin1(PortName.left(PortNameSize));
}

bool TCommConfig::operator==(const TCommConfig& other) const
{
    const std::array<double, 6> mine = stepSizes();
    const std::array<double, 6> theirs = other.stepSizes();
    return BaudRateIndex == other.BaudRateIndex &&
           PortName.left(PortNameSize) == other.PortName.left(PortNameSize) &&
           std::memcmp(mine.data(), theirs.data(), sizeof mine) == 0;
}

bool IsUsableStepSize(double step)
{
    return std::isfinite(step) && step > 0;
}

std::optional<qint32> BaudRateForIndex(qint32 index)
{
    if (index < 0 || index >= static_cast<qint32>(kBaudRates.size()))
        return std::nullopt;
    return kBaudRates[static_cast<size_t>(index)];
}
