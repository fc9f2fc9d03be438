#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;

// The serial number of the unit under test, on the GO/NG page below the recorder name. A barcode
// scanner types the number and Enter; Enter selects the number, so that the next scan replaces
// it. Beside it the choice to be asked for the number at each Run.
class SerialNumberBar : public QWidget
{
    Q_OBJECT
public:
    // Asks for the serial number of the unit about to be tested; nothing when cancelled.
    using Prompt = std::function<std::optional<QString>(QWidget* parent)>;

    explicit SerialNumberBar(QWidget* parent = nullptr);

    void showSerialNumber(const QString& serialNumber);
    void showAskEachRun(bool ask);
    std::optional<QString> askSerialNumber();
    // How the bar asks; a dialog unless replaced (tests answer).
    void setPrompt(Prompt prompt) { m_prompt = std::move(prompt); }

Q_SIGNALS:
    void serialNumberEdited(const QString& serialNumber);
    void askEachRunToggled(bool ask);

private:
    QLabel* m_label;
    QLineEdit* m_serialNumber;
    QCheckBox* m_askEachRun;
    Prompt m_prompt;
};
