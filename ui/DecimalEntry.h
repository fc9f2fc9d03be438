#pragma once

#include <QDoubleSpinBox>

// A number entry that takes "." and "," alike as the decimal point, whatever the language of
// the system. An operator who types "0.5" where the language writes "0,5" means a half; a plain
// spin box would read the "." as a digit group mark and take five.
class DecimalEntry : public QDoubleSpinBox
{
public:
    using QDoubleSpinBox::QDoubleSpinBox;

    QValidator::State validate(QString& text, int& position) const override;
    double valueFromText(const QString& text) const override;

private:
    QString withLocalDecimalPoint(QString text) const;
};
