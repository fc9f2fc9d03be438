#include "DecimalEntry.h"

QValidator::State DecimalEntry::validate(QString& text, int& position) const
{
    // the entry shows the point as the language writes it, as soon as it is typed
    text = withLocalDecimalPoint(text);
    return QDoubleSpinBox::validate(text, position);
}

double DecimalEntry::valueFromText(const QString& text) const
{
    return QDoubleSpinBox::valueFromText(withLocalDecimalPoint(text));
}

QString DecimalEntry::withLocalDecimalPoint(QString text) const
{
    const QChar point = locale().decimalPoint();
    return text.replace(point == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(','), point);
}
