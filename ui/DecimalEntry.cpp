#include "DecimalEntry.h"

#include <QLineEdit>
#include <QSignalBlocker>

DecimalEntry::DecimalEntry(QWidget* parent) : QDoubleSpinBox(parent)
{
    connect(this, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            [this] { m_edited = true; });
    // typing the value shown counts as well, although it changes nothing on the screen
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { m_edited = true; });
}

void DecimalEntry::load(double value)
{
    const QSignalBlocker quiet(this);
    setValue(value);
    m_loaded = value;
    m_edited = false;
}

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
