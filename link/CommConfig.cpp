/*
 * Helpers for the link settings: the port name is kept as Latin-1 bytes capped at kPortNameSize,
 * equality covers the knob steps, the baud index and the port name, and checks are given for step
 * sizes and baud indexes.
 */
#include "CommConfig.h"

#include <cmath>
#include <cstring>

namespace {

// The position is the stored index, so index 1 gives 9600.
constexpr std::array<qint32, 4> kBaudRates = {4800, 9600, 19200, 38400};

} // namespace

void TCommConfig::setPortName(const QString& name)
{
    PortName = name.toLatin1().left(kPortNameSize);
}

QString TCommConfig::portNameText() const
{
    return QString::fromLatin1(PortName.left(kPortNameSize));
}

bool TCommConfig::operator==(const TCommConfig& other) const
{
    for (const Quantity quantity : kQuantities)
        for (const KnobSteps::Step step : KnobSteps::kSteps) {
            const double mine = knobSteps[quantity].*step;
            const double theirs = other.knobSteps[quantity].*step;
            // memcmp compares bit patterns rather than values, so two identical NaNs compare equal
            // while 0.0 and -0.0 differ.
            if (std::memcmp(&mine, &theirs, sizeof mine) != 0)
                return false;
        }
    return BaudRateIndex == other.BaudRateIndex &&
           PortName.left(kPortNameSize) == other.PortName.left(kPortNameSize);
}

bool isUsableStepSize(double step)
{
    return std::isfinite(step) && step > 0;
}

std::optional<qint32> baudRateForIndex(qint32 index)
{
    // Index -1 or 4 gives nullopt instead of reading past the table.
    if (index < 0 || index >= static_cast<qint32>(kBaudRates.size()))
        return std::nullopt;
    return kBaudRates[static_cast<size_t>(index)];
}
