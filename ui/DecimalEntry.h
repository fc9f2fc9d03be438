#pragma once

#include <QDoubleSpinBox>

// A number entry that takes "." and "," alike as the decimal point, whatever the language of
// the system. An operator who types "0.5" where the language writes "0,5" means a half; a plain
// spin box would read the "." as a digit group mark and take five.
//
// A value given with load() comes back unchanged from enteredValue() until the operator edits
// the entry, although the entry shows only its decimals and keeps within its range: confirming
// a dialog unchanged must not turn a stored 1.2345 into 1.235.
class DecimalEntry : public QDoubleSpinBox
{
public:
    explicit DecimalEntry(QWidget* parent = nullptr);

    void load(double value);
    double enteredValue() const { return m_edited ? value() : m_loaded; }

    QValidator::State validate(QString& text, int& position) const override;
    double valueFromText(const QString& text) const override;

private:
    QString withLocalDecimalPoint(QString text) const;

    double m_loaded = 0;
    bool m_edited = true; // nothing loaded: the entry gives what it shows
};
