/*
 * Builds the hotkey preset dialog: a grid with one row per channel, each row holding a voltage
 * label and entry and a current label and entry, with OK and Cancel below. The constructor lays
 * everything out with built-in English texts. LoadCaptions then replaces the title, labels and
 * buttons through the text table, passing a built-in or current text along with each index.
 * setEntries loads a preset's values into the entries and entries() reads them back. Every showing
 * centres the dialog on its screen.
 */
#include "TForm_FastKey.h"

#include "DecimalEntry.h"
#include "TextTable.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Only a minimum: the fixed-size layout below may make the dialog larger when the texts need it.
constexpr QSize kDesignClientSize(353, 156);
constexpr int kTitleText = 28;
constexpr int kOkText = 71;
constexpr int kCancelText = 72;
// Caption indices run on per channel: channel i+1's voltage label is text 153 + i and its current
// label 156 + i, so channel 2 reads texts 154 and 157.
constexpr int kFirstVoltageLabelText = 153;
constexpr int kFirstCurrentLabelText = 156;
constexpr int kDecimals = 3;
// Presets are never typed negative: the caption grammar reads no sign back. Upwards there is no
// practical limit for a bench supply; the bound also keeps the entries a sensible width. A value
// a caption gives is kept as it is until its entry is edited, beyond the bound or the decimals
// shown as well.
constexpr double kMaximumEntry = 99999.999;

// Every entry shares the same decimals, range and alignment. Its object name is built by the
// caller, e.g. "iAnalogOutput_Ch1FastKeyV" for channel 1's voltage.
DecimalEntry* newEntry(const QString& name, const QString& unitSuffix)
{
    auto* entry = new DecimalEntry;
    entry->setObjectName(name);
    entry->setDecimals(kDecimals);
    entry->setRange(0, kMaximumEntry);
    entry->setSuffix(unitSuffix);
    entry->setAlignment(Qt::AlignRight);
    return entry;
}

// These are used at construction and again in LoadCaptions, so a label the table does not give
// gets this default rather than keeping an earlier caption.
QString voltageLabelDefault(int channel)
{
    return QStringLiteral("CH%1 Voltage").arg(channel);
}

QString currentLabelDefault(int channel)
{
    return QStringLiteral("CH%1 Current").arg(channel);
}

} // namespace

TForm_FastKey::TForm_FastKey(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_FastKey"));
    setWindowTitle(QStringLiteral("HotKey(Right-click button to Setup)"));
    setModal(true);
    buildLayout();
}

void TForm_FastKey::buildLayout()
{
    auto* entries = new QGridLayout;
    entries->setHorizontalSpacing(6);
    // Column 2 holds nothing; it keeps a 12-pixel gap between the voltage pair in columns 0–1 and
    // the current pair in columns 3–4.
    entries->setColumnMinimumWidth(2, 12);
    // Channels are numbered from 1 in texts and object names, while m_rows is indexed from 0.
    for (int i = 0; i < kChannelCount; ++i) {
        const int channel = i + 1;
        ChannelRow& row = m_rows[i];
        const QString prefix = QStringLiteral("iAnalogOutput_Ch%1FastKey").arg(channel);
        row.voltageLabel = new QLabel(voltageLabelDefault(channel));
        row.voltage = newEntry(prefix + QLatin1Char('V'), QStringLiteral(" V"));
        row.currentLabel = new QLabel(currentLabelDefault(channel));
        row.current = newEntry(prefix + QLatin1Char('A'), QStringLiteral(" A"));
        row.voltageLabel->setBuddy(row.voltage);
        row.currentLabel->setBuddy(row.current);
        entries->addWidget(row.voltageLabel, i, 0);
        entries->addWidget(row.voltage, i, 1);
        entries->addWidget(row.currentLabel, i, 3);
        entries->addWidget(row.current, i, 4);
    }

    m_okButton = new QPushButton(QStringLiteral("OK"));
    // As the default button, OK is pressed by Enter in an entry.
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"));
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);

    auto* column = new QVBoxLayout(this);
    column->addLayout(entries);
    column->addStretch();
    column->addLayout(buttons);
    // A fixed dialog of its design size, grown only when longer texts need more room.
    setMinimumSize(kDesignClientSize);
    // SetFixedSize pins the dialog to the layout's size hint, so the operator cannot resize it;
    // the minimum above keeps it at least at the design size.
    column->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm_FastKey::LoadCaptions(const TextTable& texts)
{
    setWindowTitle(texts.text(kTitleText, windowTitle()));
    for (int i = 0; i < kChannelCount; ++i) {
        ChannelRow& row = m_rows[i];
        row.voltageLabel->setText(
            texts.text(kFirstVoltageLabelText + i, voltageLabelDefault(i + 1)));
        row.currentLabel->setText(
            texts.text(kFirstCurrentLabelText + i, currentLabelDefault(i + 1)));
    }
    m_okButton->setText(texts.text(kOkText, m_okButton->text()));
    m_cancelButton->setText(texts.text(kCancelText, m_cancelButton->text()));
}

// An empty optional skips that entry only, so a caption may give a channel's voltage and leave its
// current as it was.
void TForm_FastKey::setEntries(const PresetReading& reading)
{
    for (int i = 0; i < kChannelCount; ++i) {
        if (reading[i].voltage)
            m_rows[i].voltage->load(*reading[i].voltage);
        if (reading[i].current)
            m_rows[i].current->load(*reading[i].current);
    }
}

// Both values of every channel are returned, including those setEntries did not touch.
PresetValues TForm_FastKey::entries() const
{
    PresetValues values;
    for (int i = 0; i < kChannelCount; ++i)
        values[i] = {m_rows[i].voltage->enteredValue(), m_rows[i].current->enteredValue()};
    return values;
}

// Centring runs after the base showEvent on every showing, so the dialog reopens centred even if
// it was moved last time; the frame geometry includes the title bar.
void TForm_FastKey::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    centreOnScreen();
}

void TForm_FastKey::centreOnScreen()
{
    // Without a screen the dialog stays where the window system put it.
    const QScreen* shownOn = screen();
    if (!shownOn)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(shownOn->availableGeometry().center());
    move(frame.topLeft());
}
