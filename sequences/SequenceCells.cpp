/*
 * Turns sequence cell text into the values runs and files use: whether a channel takes part, the
 * value it sends, a step time in seconds and the timer milliseconds it becomes, with the message
 * for a time that is refused. stepSeconds reads what stepSecondsText writes, and stepTimeMs
 * decides which of those times a run accepts.
 */
#include "SequenceCells.h"

#include "NumberText.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// 2147483 s times 1000 is 2147483000 ms, the largest whole-second count below the int maximum of
// 2147483647, so the multiplication in stepTimeMs cannot overflow.
constexpr int kMaxStepSeconds = 2147483; // the most a millisecond timer interval holds

} // namespace

bool takesPart(const QString& cellText)
{
    return !cellText.isEmpty() && cellText != QLatin1String("N");
}

QString valueOrN(const QString& cellText, bool takesPart)
{
    return takesPart ? cellText : QStringLiteral("N");
}

double stepSeconds(const QString& text)
{
    const bool hasDigit = std::any_of(text.begin(), text.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    // Text without a digit, such as an empty cell or "-", gives NaN without being parsed at all.
    return hasDigit ? ParseReplyNumber(text) : std::numeric_limits<double>::quiet_NaN();
}

QString stepSecondsText(double seconds)
{
    return std::isnan(seconds) ? QString() : formatGeneralLocal(seconds);
}

std::optional<int> stepTimeMs(double seconds)
{
    // NaN fails every comparison and is refused with the rest
    if (!(seconds >= 0 && seconds <= kMaxStepSeconds) || seconds != std::floor(seconds))
        return std::nullopt;
    // 5 s becomes 5000 ms; 2.5 s, -1 s and NaN were already refused above.
    return static_cast<int>(seconds) * 1000;
}

QString stepTimeError(int step, const QString& cellText)
{
    return QCoreApplication::translate("SequenceCells",
                                       "Step %1: '%2' is not a valid integer value. A step time "
                                       "is a whole number of seconds from 0 to %3.")
        .arg(step)
        .arg(cellText)
        .arg(kMaxStepSeconds);
}
