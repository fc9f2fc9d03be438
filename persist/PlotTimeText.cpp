/*
 * Converts between milliseconds since the epoch and the fixed-width local time text of plot data
 * files, using integer calendar arithmetic rather than QDateTime formatting. PlotTimeWriter asks
 * QDateTime only for the UTC offset and caches it per quarter hour. It then splits the shifted
 * time into a day count and the milliseconds of that day, and writes each field with appendDigits.
 * parsePlotTime goes the other way: it checks length, separators and field ranges, turns the date
 * into days with daysFromCivil, and subtracts the stated offset.
 */
#include "PlotTimeText.h"

#include "IntegerDivision.h"

#include <QDateTime>

namespace {

constexpr qint64 kMsPerDay = 86400000;
constexpr qint64 kQuarterMs = 900000;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
qint64 daysFromCivil(qint64 year, int month, int day)
{
    // Counts years from March, so February, with its leap day, ends the year, and January and
    // February belong to the year before. An era is 400 years, 146097 days, and 719468 is the day
    // count of 1970-01-01 from 0000-03-01. Example for 1970-01-01: year becomes 1969, era 4,
    // yearOfEra 369, dayOfYear 306, dayOfEra 135080, and 4 * 146097 + 135080 - 719468 = 0.
    year -= month <= 2;
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const qint64 yearOfEra = year - era * 400;
    // March is month index 0 and February index 11; (153 * index + 2) / 5 gives the days before
    // that month, so April gives 31, May 61 and January 306.
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

struct Civil
{
    qint64 year;
    int month;
    int day;
};

Civil civilFromDays(qint64 days)
{
    days += 719468;
    const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
    const qint64 dayOfEra = days - era * 146097;
    const qint64 yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 shifted = (5 * dayOfYear + 2) / 153;
    const int day = int(dayOfYear - (153 * shifted + 2) / 5 + 1);
    const int month = int(shifted < 10 ? shifted + 3 : shifted - 9);
    return {yearOfEra + era * 400 + (month <= 2), month, day};
}

bool isLeapYear(qint64 year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(qint64 year, int month)
{
    static const int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kMonthDays[month - 1];
}

// Writes the lowest `digits` decimal digits of value, zero-padded, filling the buffer from its
// right end: 7 with two digits gives "07". At most eight digits fit the buffer.
void appendDigits(QByteArray& out, qint64 value, int digits)
{
    char text[8];
    for (int i = digits - 1; i >= 0; --i) {
        text[i] = char('0' + value % 10);
        value /= 10;
    }
    out.append(text, digits);
}

// Reads exactly `digits` decimal digits at `text`.
std::optional<int> digits(const char* text, int digits)
{
    int value = 0;
    for (int i = 0; i < digits; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

// m_quarter starts at the lowest qint64, so the first call always asks QDateTime; later calls
// within the same quarter hour reuse m_offsetSeconds.
int PlotTimeWriter::offsetSeconds(qint64 msecsSinceEpoch)
{
    const qint64 quarter = floorDiv(msecsSinceEpoch, kQuarterMs);
    if (quarter != m_quarter) {
        m_quarter = quarter;
        m_offsetSeconds = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch).offsetFromUtc();
    }
    return m_offsetSeconds;
}

void PlotTimeWriter::append(qint64 msecsSinceEpoch, QByteArray& out)
{
    const int offset = offsetSeconds(msecsSinceEpoch);
    // Adding the offset gives the local wall-clock time counted as if it were UTC, so date and
    // hours follow from plain division. Example: 0 ms at +01:00 gives local 3600000, day 0 and
    // "1970-01-01T01:00:00.000+01:00".
    const qint64 local = msecsSinceEpoch + qint64(offset) * 1000;
    const qint64 days = floorDiv(local, kMsPerDay);
    const qint64 ms = local - days * kMsPerDay;
    const Civil date = civilFromDays(days);
    appendDigits(out, date.year, 4);
    out.append('-');
    appendDigits(out, date.month, 2);
    out.append('-');
    appendDigits(out, date.day, 2);
    out.append('T');
    appendDigits(out, ms / 3600000, 2);
    out.append(':');
    appendDigits(out, ms / 60000 % 60, 2);
    out.append(':');
    appendDigits(out, ms / 1000 % 60, 2);
    out.append('.');
    appendDigits(out, ms % 1000, 3);
    out.append(offset < 0 ? '-' : '+');
    appendDigits(out, qAbs(offset) / 3600, 2);
    out.append(':');
    appendDigits(out, qAbs(offset) / 60 % 60, 2);
}

std::optional<qint64> parsePlotTime(const char* text, int length)
{
    // yyyy-MM-ddTHH:mm:ss.zzz, then Z or +HH:MM / -HH:MM
    constexpr int kLocalLength = 23;
    // Only lengths 24, ending in Z, and 29, ending in a signed offset, pass; checking the length
    // first keeps every fixed-position read below inside the text.
    if (length != kLocalLength + 1 && length != kLocalLength + 6)
        return std::nullopt;
    const char separators[] = {'-', '-', 'T', ':', ':', '.'};
    const int separatorAt[] = {4, 7, 10, 13, 16, 19};
    for (int i = 0; i < 6; ++i)
        if (text[separatorAt[i]] != separators[i])
            return std::nullopt;
    const auto year = digits(text, 4);
    const auto month = digits(text + 5, 2);
    const auto day = digits(text + 8, 2);
    const auto hour = digits(text + 11, 2);
    const auto minute = digits(text + 14, 2);
    const auto second = digits(text + 17, 2);
    const auto ms = digits(text + 20, 3);
    // The day is checked against the month's real length, so 2023-02-29 is refused and 2024-02-29
    // passes; seconds stop at 59, so a leap second is refused.
    if (!year || !month || !day || !hour || !minute || !second || !ms || *month < 1 ||
        *month > 12 || *day < 1 || *day > daysInMonth(*year, *month) || *hour > 23 ||
        *minute > 59 || *second > 59)
        return std::nullopt;
    int offsetMinutes = 0;
    const char sign = text[kLocalLength];
    if (length == kLocalLength + 1) {
        if (sign != 'Z')
            return std::nullopt;
    } else {
        const auto offsetHours = digits(text + kLocalLength + 1, 2);
        const auto offsetRest = digits(text + kLocalLength + 4, 2);
        if ((sign != '+' && sign != '-') || text[kLocalLength + 3] != ':' || !offsetHours ||
            !offsetRest || *offsetHours > 14 || *offsetRest > 59)
            return std::nullopt;
        // The sign applies to hours and minutes together: -05:30 gives -330 minutes.
        offsetMinutes = (*offsetHours * 60 + *offsetRest) * (sign == '-' ? -1 : 1);
    }
    const qint64 days = daysFromCivil(*year, *month, *day);
    const qint64 local =
        days * kMsPerDay + ((qint64(*hour) * 60 + *minute) * 60 + *second) * 1000 + *ms;
    // Subtracting the offset turns local time back into UTC: "1970-01-01T01:00:00.000+01:00" gives
    // 3600000 - 60 * 60000 = 0.
    return local - qint64(offsetMinutes) * 60000;
}
