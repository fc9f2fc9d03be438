/*
 * Tests the hotkey preset panel, its set-up dialog and the controller between them by sending real
 * mouse and key events to a shown window. Before each test, init builds a fresh Fixture in which a
 * RecordingTarget logs knob moves, displayed setpoints and queued commands in call order. Left
 * clicks reach the target through the controller. Right and middle clicks open the modal dialog,
 * so each edit test calls whenDialogOpens before the click: the click does not return until the
 * dialog is closed. cleanup destroys the fixture and restores the C locale that one test changes.
 */
#include "HotkeyButton.h"
#include "HotkeyController.h"
#include "HotkeyPanel.h"
#include "HotkeyPresets.h"
#include "TForm_FastKey.h"
#include "TextTable.h"

#include <QAbstractButton>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

// Registers Qt::MouseButton so that otherMouseButtonsEdit_data can use it as a QTest data column.
Q_DECLARE_METATYPE(Qt::MouseButton)

namespace {

// Knobs that limit like the real ones (0..31 V, 0..31 V, 0..6 V; 0..3.1 A) and a log of every
// call in order.
class RecordingTarget : public PresetTarget
{
public:
    QStringList log;
    QByteArrayList commands;

    double setKnob(int channel, Quantity quantity, double value) override
    {
        // Current is capped at 3.1 on every channel, and voltage at 6 on channel 3 and 31 on the
        // others. For example, knob 2A=4 returns 3.1, and the "limited on knobs" row expects that
        // returned value in "show 2A=3.1".
        const double top = quantity == Quantity::Current ? 3.1 : channel == 3 ? 6.0 : 31.0;
        // The log records the requested value before it is clamped, so a log entry shows what the
        // caption asked for, not what the knob took.
        log.append(QStringLiteral("knob %1%2=%3").arg(channel).arg(letter(quantity)).arg(value));
        return qBound(0.0, value, top);
    }
    void showSetpoint(int channel, Quantity quantity, double value) override
    {
        log.append(QStringLiteral("show %1%2=%3").arg(channel).arg(letter(quantity)).arg(value));
    }
    // Commands are kept apart from the knob log so that tests can compare the exact queued bytes
    // on their own.
    void appendCommand(const QByteArray& command) override { commands.append(command); }

private:
    static QChar letter(Quantity quantity)
    {
        return QLatin1Char(quantity == Quantity::Voltage ? 'V' : 'A');
    }
};

class MapTextTable : public TextTable
{
public:
    QMap<int, QString> texts;
    // An index missing from the map gives nullopt, so dialogCaptions can check that a text left
    // out of the table keeps the dialog's built-in caption.
    std::optional<QString> text(int index) const override
    {
        if (!texts.contains(index))
            return std::nullopt;
        return texts.value(index);
    }
};

// The object name is built from channel and unit; for example, channel 2 with 'A' looks up
// "iAnalogOutput_Ch2FastKeyA". Callers dereference the result without checking it.
QDoubleSpinBox* entry(const TForm_FastKey& dialog, int channel, char unit)
{
    return dialog.findChild<QDoubleSpinBox*>(
        QStringLiteral("iAnalogOutput_Ch%1FastKey%2").arg(channel).arg(QLatin1Char(unit)));
}

// Returns the first push button whose text matches exactly, or nullptr when none does.
QPushButton* dialogButton(const TForm_FastKey& dialog, const QString& text)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Entries in the order V1, A1, V2, A2, V3, A3.
QVector<double> entryValues(const TForm_FastKey& dialog)
{
    QVector<double> values;
    for (int channel = 1; channel <= 3; ++channel)
        values << entry(dialog, channel, 'V')->value() << entry(dialog, channel, 'A')->value();
    return values;
}

void setEntryValues(const TForm_FastKey& dialog, const QVector<double>& values)
{
    for (int channel = 1; channel <= 3; ++channel) {
        // Voltage sits at index 2*(channel-1) and current at the next index, so channel 3 reads
        // indices 4 and 5.
        entry(dialog, channel, 'V')->setValue(values.at(2 * (channel - 1)));
        entry(dialog, channel, 'A')->setValue(values.at(2 * (channel - 1) + 1));
    }
}

// Runs `whileOpen` once the dialog is shown modally, then closes it with the named button.
void whenDialogOpens(TForm_FastKey& dialog, const QString& closeWith,
                     std::function<void()> whileOpen = {})
{
    // A zero-delay timer fires only when an event loop runs. Here that loop is the modal dialog's
    // own, started by the click that follows this call. The timer is parented to the dialog, so it
    // is dropped if the dialog goes first.
    QTimer::singleShot(0, &dialog, [&dialog, closeWith, whileOpen] {
        QVERIFY(dialog.isVisible());
        if (whileOpen)
            whileOpen();
        // Clicking the named button ends the modal loop, which lets the test's blocked mouseClick
        // return.
        QTest::mouseClick(dialogButton(dialog, closeWith), Qt::LeftButton);
    });
}

} // namespace

// A window with the presets in their panel, the dialog and the controller wired to a recording
// target.
struct Fixture
{
    // Member order matters here. presets and window must exist before the panel and dialog that
    // use them, and the controller, which takes pointers to all of them, is built last.
    // Destruction runs in reverse order.
    HotkeyPresets presets;
    QWidget window;
    // The panel is parented to the window, which owns and deletes it.
    HotkeyPanel* panel = new HotkeyPanel(presets, &window);
    TForm_FastKey dialog{&window};
    RecordingTarget target;
    HotkeyController controller{panel, &presets, &dialog, &target};

    Fixture()
    {
        window.resize(340, 180);
        panel->resize(window.size());
        window.show();
    }
    HotkeyButton* button(int index) const { return panel->button(index); }
    QVector<int> latched() const
    {
        QVector<int> down;
        // Returns the indices of checked buttons in ascending order, so one latched button
        // compares equal to a one-element vector.
        for (int i = 0; i < HotkeyPresets::kCount; ++i) {
            if (button(i)->isChecked())
                down.append(i);
        }
        return down;
    }
};

// The hotkey panel under real mouse clicks, the set-up dialog, and the apply and edit gestures
// against recorded knobs and command queue.
class TestHotkeys : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void panelLayout();
    void leftClickAppliesAndLatches();
    void otherMouseButtonsEdit_data();
    void otherMouseButtonsEdit();
    void disabledPanelTakesNoClicks();
    void captionShownWholeOrElidedWithTooltip();
    void dialogCaptions();
    void dialogKeepsEntriesNotGiven();
    void applyMovesKnobsAndQueues_data();
    void applyMovesKnobsAndQueues();
    void editAcceptedSetsCaptionAndHint();
    void editKeepsValuesUntilTheirEntryIsEdited();
    void editCancelledChangesNothing();
    void editUsesLocaleSeparator_data();
    void editUsesLocaleSeparator();
    void snapshots();

private:
    // Held by pointer so init can build a fresh fixture for every test, and
    // editUsesLocaleSeparator can rebuild it after changing the locale.
    std::unique_ptr<Fixture> fixture;
};

void TestHotkeys::init()
{
    fixture = std::make_unique<Fixture>();
    // Waiting for exposure makes sure the simulated clicks land on widgets that are actually on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(&fixture->window));
}

void TestHotkeys::cleanup()
{
    fixture.reset();
    // Reset after the fixture is destroyed, so the next test's dialog is created under the C
    // locale even if German was set.
    QLocale::setDefault(QLocale::c());
}

void TestHotkeys::panelLayout()
{
    HotkeyPanel& panel = *fixture->panel;
    QCOMPARE(panel.objectName(), QStringLiteral("TeThemeGroupBoxFastKey"));
    QCOMPARE(panel.title(), QStringLiteral("HotKey(Right-click button to Setup)"));
    for (int i = 0; i < HotkeyPresets::kCount; ++i) {
        const HotkeyButton* button = panel.button(i);
        QCOMPARE(button->objectName(), QStringLiteral("tbFastKey%1").arg(i + 1));
        QCOMPARE(button->caption(), QStringLiteral("0V/0A;0V/0A;0V/0A"));
        QCOMPARE(button->height(), 22);
        QVERIFY(button->width() >= 103);
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        // left is the even-indexed button of the same row; for example, i=5 gives button 4. The
        // checks place buttons in two columns, with rows 25 pixels apart.
        const QAbstractButton* left = panel.button(i - i % 2);
        QCOMPARE(button->y(), left->y());
        if (i % 2 == 1)
            QVERIFY(button->x() >= left->x() + left->width());
        if (i >= 2)
            QCOMPARE(button->y() - panel.button(i - 2)->y(), 25);
    }
}

// Clicking the latched button 9 again releases the latch but still emits applyRequested. Each of
// the three applies queues a voltage and a current command, giving 6 commands.
void TestHotkeys::leftClickAppliesAndLatches()
{
    QSignalSpy apply(fixture->panel, &HotkeyPanel::applyRequested);
    QSignalSpy edit(fixture->panel, &HotkeyPanel::editRequested);

    QTest::mouseClick(fixture->button(2), Qt::LeftButton);
    QCOMPARE(fixture->latched(), QVector<int>{2});
    QTest::mouseClick(fixture->button(9), Qt::LeftButton);
    QCOMPARE(fixture->latched(), QVector<int>{9});
    QTest::mouseClick(fixture->button(9), Qt::LeftButton);
    QCOMPARE(fixture->latched(), QVector<int>{});

    QCOMPARE(apply.size(), 3);
    QCOMPARE(apply.at(0).at(0).toInt(), 2);
    QCOMPARE(apply.at(1).at(0).toInt(), 9);
    QCOMPARE(apply.at(2).at(0).toInt(), 9);
    QCOMPARE(edit.size(), 0);
    QCOMPARE(fixture->target.commands.size(), 6);
}

void TestHotkeys::otherMouseButtonsEdit_data()
{
    QTest::addColumn<Qt::MouseButton>("mouseButton");
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void TestHotkeys::otherMouseButtonsEdit()
{
    QFETCH(Qt::MouseButton, mouseButton);
    // Button 4 is latched first so the test can show that an edit click leaves the latch where it
    // was.
    QTest::mouseClick(fixture->button(4), Qt::LeftButton);
    QSignalSpy apply(fixture->panel, &HotkeyPanel::applyRequested);
    QSignalSpy edit(fixture->panel, &HotkeyPanel::editRequested);

    // Must be queued before the click, because the click blocks inside the modal dialog.
    whenDialogOpens(fixture->dialog, QStringLiteral("Cancel"));
    QTest::mouseClick(fixture->button(7), mouseButton);

    QCOMPARE(edit.size(), 1);
    QCOMPARE(edit.at(0).at(0).toInt(), 7);
    QCOMPARE(apply.size(), 0);
    QCOMPARE(fixture->latched(), QVector<int>{4});
}

void TestHotkeys::disabledPanelTakesNoClicks()
{
    // Disabling the panel disables its child buttons, so neither click emits a signal or latches a
    // button.
    fixture->panel->setEnabled(false);
    QSignalSpy apply(fixture->panel, &HotkeyPanel::applyRequested);
    QSignalSpy edit(fixture->panel, &HotkeyPanel::editRequested);
    QTest::mouseClick(fixture->button(0), Qt::LeftButton);
    QTest::mouseClick(fixture->button(1), Qt::RightButton);
    QCOMPARE(apply.size() + edit.size(), 0);
    QCOMPARE(fixture->latched(), QVector<int>{});
    QVERIFY(fixture->target.commands.isEmpty());
}

void TestHotkeys::captionShownWholeOrElidedWithTooltip()
{
    HotkeyPresets& presets = fixture->presets;
    HotkeyButton* button = fixture->button(0);
    // A typical edited caption fits a button of the main window's width (the tooltip stays the
    // hint); a caption too long for it is elided and its tooltip shows it whole.
    const QString longCaption = QStringLiteral("31.123V/3.123A;31.123V/3.123A;6.123V/3.123A");
    // The hint is set first; while the caption fits the button, the tooltip shows the hint.
    presets.setHint(0, QStringLiteral("old hint"));
    QCOMPARE(button->toolTip(), QStringLiteral("old hint"));
    presets.setCaption(0, longCaption);
    QCOMPARE(button->caption(), longCaption);
    QCOMPARE(button->toolTip(), longCaption);
    QCOMPARE(button->hint(), QStringLiteral("old hint"));
    presets.setCaption(0, QStringLiteral("1.5V/0.25A;0V/0A;0V/0A"));
    QCOMPARE(button->toolTip(), QStringLiteral("old hint"));
}

void TestHotkeys::dialogCaptions()
{
    TForm_FastKey& dialog = fixture->dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("Form_FastKey"));
    MapTextTable texts;
    // The keys are the indices that LoadCaptions asks the table for. The expected texts below show
    // which window title, button and label each one feeds.
    texts.texts = {{28, "Presets"}, {71, "Accept"}, {153, "U1"}, {154, "U2"},
                   {155, "U3"},     {156, "I1"},    {157, "I2"}};
    dialog.LoadCaptions(texts);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Presets"));
    QVERIFY(dialogButton(dialog, QStringLiteral("Accept")));
    QVERIFY(dialogButton(dialog, QStringLiteral("Cancel")));
    // A label is matched to its entry through its buddy, not through the label's position in the
    // layout.
    const auto labelOf = [&](int channel, char unit) {
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->buddy() == entry(dialog, channel, unit))
                return label->text();
        }
        return QString();
    };
    QCOMPARE(labelOf(1, 'V'), QStringLiteral("U1"));
    QCOMPARE(labelOf(3, 'V'), QStringLiteral("U3"));
    QCOMPARE(labelOf(2, 'A'), QStringLiteral("I2"));
    QCOMPARE(labelOf(3, 'A'), QStringLiteral("CH3 Current"));
    for (int channel = 1; channel <= 3; ++channel) {
        QCOMPARE(entry(dialog, channel, 'V')->decimals(), 3);
        QCOMPARE(entry(dialog, channel, 'V')->suffix(), QStringLiteral(" V"));
        QCOMPARE(entry(dialog, channel, 'A')->suffix(), QStringLiteral(" A"));
    }
}

void TestHotkeys::dialogKeepsEntriesNotGiven()
{
    TForm_FastKey& dialog = fixture->dialog;
    QCOMPARE(entryValues(dialog), (QVector<double>{0, 0, 0, 0, 0, 0}));
    setEntryValues(dialog, {1, 0.1, 2, 0.2, 3, 0.3});
    // "10V/A" gives no current number, so A1 keeps 0.1. The second segment goes to channel 3
    // (V3=20, A3=2), and channel 2 keeps 2 and 0.2.
    dialog.setEntries(readPreset("10V/A;20V/2A"));
    QCOMPARE(entryValues(dialog), (QVector<double>{10, 0.1, 2, 0.2, 20, 2}));
    // 99999 is within the entries' range, which tops out at 99999.999 according to the edit test's
    // comment.
    dialog.setEntries(readPreset("31.5V/1.25A;0V/0A;99999V/0.001A"));
    QCOMPARE(entryValues(dialog), (QVector<double>{31.5, 1.25, 0, 0, 99999, 0.001}));
}

void TestHotkeys::applyMovesKnobsAndQueues_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QByteArrayList>("commands");

    // For each channel, voltage is handled before current, and each knob move is followed by its
    // displayed value. Each command lists the three channel values separated by commas, with
    // ":Syst:Err?" appended.
    QTest::newRow("default") << "0V/0A;0V/0A;0V/0A"
                             << QStringList{"knob 1V=0", "show 1V=0", "knob 1A=0", "show 1A=0",
                                            "knob 2V=0", "show 2V=0", "knob 2A=0", "show 2A=0",
                                            "knob 3V=0", "show 3V=0", "knob 3A=0", "show 3A=0"}
                             << QByteArrayList{"APP:VOLT 0,0,0;:Syst:Err?\n",
                                               "APP:CURR 0,0,0;:Syst:Err?\n"};
    // The commands carry the caption's own numbers (40, 4), while the knobs clamp them to 6 and
    // 3.1.
    QTest::newRow("limited on knobs, sent as written")
        << "5V/1.5A;12V/4A;40V/1A"
        << QStringList{"knob 1V=5",  "show 1V=5",  "knob 1A=1.5", "show 1A=1.5",
                       "knob 2V=12", "show 2V=12", "knob 2A=4",   "show 2A=3.1",
                       "knob 3V=40", "show 3V=6",  "knob 3A=1",   "show 3A=1"}
        << QByteArrayList{"APP:VOLT 5,12,40;:Syst:Err?\n", "APP:CURR 1.5,4,1;:Syst:Err?\n"};
    // Two segments fill channels 1 and 3, leaving an empty middle field in each command.
    QTest::newRow("two segments leave channel 2")
        << "1V/1A;2V/2A" << QStringList{"knob 1V=1", "show 1V=1", "knob 1A=1", "show 1A=1",
                                        "knob 3V=2", "show 3V=2", "knob 3A=2", "show 3A=2"}
        << QByteArrayList{"APP:VOLT 1,,2;:Syst:Err?\n", "APP:CURR 1,,2;:Syst:Err?\n"};
    // The third segment "3V" has no current. Channels 1 and 2 still move, but channel 3 is not
    // touched and no command is queued.
    QTest::newRow("no channel 3: knobs move, nothing queued")
        << "1V/1A;2V/2A;3V" << QStringList{"knob 1V=1", "show 1V=1", "knob 1A=1", "show 1A=1",
                                           "knob 2V=2", "show 2V=2", "knob 2A=2", "show 2A=2"}
        << QByteArrayList{};
}

void TestHotkeys::applyMovesKnobsAndQueues()
{
    QFETCH(QString, caption);
    QFETCH(QStringList, log);
    QFETCH(QByteArrayList, commands);
    fixture->presets.setCaption(6, caption);
    QTest::mouseClick(fixture->button(6), Qt::LeftButton);
    QCOMPARE(fixture->target.log, log);
    QCOMPARE(fixture->target.commands, commands);
}

void TestHotkeys::editAcceptedSetsCaptionAndHint()
{
    TForm_FastKey& dialog = fixture->dialog;
    fixture->presets.setCaption(3, QStringLiteral("5V/1.5A;12V/0.2A;3.3V/1A"));
    QVector<double> shown;
    // Each fixture's dialog has no captions loaded, so its accept button carries the text "OK"
    // rather than "Accept".
    whenDialogOpens(dialog, QStringLiteral("OK"), [&] {
        shown = entryValues(dialog);
        setEntryValues(dialog, {1.5, 0.25, 0, 0, 0, 0});
    });
    QTest::mouseClick(fixture->button(3), Qt::RightButton);

    // The values captured while the dialog was open show that it was filled from button 3's
    // caption before the edit.
    QCOMPARE(shown, (QVector<double>{5, 1.5, 12, 0.2, 3.3, 1}));
    // An accepted edit writes the same text to both caption and hint. Numbers are written in their
    // shortest form, with zero as "0".
    QCOMPARE(fixture->presets.caption(3), QStringLiteral("1.5V/0.25A;0V/0A;0V/0A"));
    QCOMPARE(fixture->presets.hint(3), QStringLiteral("1.5V/0.25A;0V/0A;0V/0A"));
    QCOMPARE(fixture->button(3)->caption(), QStringLiteral("1.5V/0.25A;0V/0A;0V/0A"));
    // Editing only stores the preset; nothing is applied to the knobs or queued.
    QVERIFY(fixture->target.log.isEmpty());
    QVERIFY(fixture->target.commands.isEmpty());
    QVERIFY(!dialog.isVisible());
}

// The entries show three decimals and no more than 99999.999, but a value from the caption
// stays as it was until the operator edits its entry.
void TestHotkeys::editKeepsValuesUntilTheirEntryIsEdited()
{
    TForm_FastKey& dialog = fixture->dialog;
    const QString caption = QStringLiteral("1.2345V/0.00012A;123456V/1A;0V/0A");
    fixture->presets.setCaption(5, caption);
    // The first pass accepts without touching anything. The caption stays as it was, even 1.2345
    // (more than three decimals) and 123456 (above the entry maximum).
    whenDialogOpens(dialog, QStringLiteral("OK"));
    QTest::mouseClick(fixture->button(5), Qt::RightButton);
    QCOMPARE(fixture->presets.caption(5), caption);

    whenDialogOpens(dialog, QStringLiteral("OK"), [&] {
        QDoubleSpinBox* current = entry(dialog, 2, 'A');
        // Selecting all first makes the typed text replace the whole entry. Only the channel 2
        // current changes in the caption; the other values keep their original form.
        current->selectAll();
        QTest::keyClicks(current, QStringLiteral("1.5"));
    });
    QTest::mouseClick(fixture->button(5), Qt::RightButton);
    QCOMPARE(fixture->presets.caption(5), QStringLiteral("1.2345V/0.00012A;123456V/1.5A;0V/0A"));
}

void TestHotkeys::editCancelledChangesNothing()
{
    TForm_FastKey& dialog = fixture->dialog;
    fixture->presets.setCaption(0, QStringLiteral("2V/1A;0V/0A;0V/0A"));
    fixture->presets.setHint(0, QStringLiteral("hint"));
    whenDialogOpens(dialog, QStringLiteral("Cancel"), [&] {
        // Entries are changed and then cancelled, so the preset, its hint and the target must all
        // stay as they were.
        setEntryValues(dialog, {9, 9, 9, 9, 9, 9});
    });
    QTest::mouseClick(fixture->button(0), Qt::RightButton);

    QCOMPARE(fixture->presets.caption(0), QStringLiteral("2V/1A;0V/0A;0V/0A"));
    QCOMPARE(fixture->presets.hint(0), QStringLiteral("hint"));
    QVERIFY(fixture->target.log.isEmpty());
    QVERIFY(fixture->target.commands.isEmpty());
}

// Typed with the language's "," or with "." (never read as a digit group mark), 2.5 is 2.5.
void TestHotkeys::editUsesLocaleSeparator_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("comma") << "2,5";
    QTest::newRow("point") << "2.5";
}

void TestHotkeys::editUsesLocaleSeparator()
{
    QFETCH(QString, typed);
    // The dialog takes the locale at creation, as it does at program start.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    fixture = std::make_unique<Fixture>();
    TForm_FastKey& dialog = fixture->dialog;
    whenDialogOpens(dialog, QStringLiteral("OK"), [&] {
        // Ctrl+A selects the entry's text so that typing replaces it.
        QTest::keyClick(entry(dialog, 1, 'V'), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(entry(dialog, 1, 'V'), typed);
    });
    QTest::mouseClick(fixture->button(1), Qt::RightButton);
    // For both typed forms, the stored caption uses the German decimal comma.
    QCOMPARE(fixture->presets.caption(1), QStringLiteral("2,5V/0A;0V/0A;0V/0A"));

    QTest::mouseClick(fixture->button(1), Qt::LeftButton);
    // Applying reads the comma caption back as 2.5; both the knob log and the command use a
    // decimal point.
    QCOMPARE(fixture->target.log.mid(0, 2), (QStringList{"knob 1V=2.5", "show 1V=2.5"}));
    QCOMPARE(fixture->target.commands.first(), QByteArray("APP:VOLT 2.5,0,0;:Syst:Err?\n"));
}

// Pictures to look at: PSU_SNAPSHOT_DIR=<folder> ctest -R tst_hotkeys
void TestHotkeys::snapshots()
{
    const QByteArray folder = qgetenv("PSU_SNAPSHOT_DIR");
    // Pictures are written only when the variable names a folder; otherwise the test is skipped.
    if (folder.isEmpty())
        QSKIP("PSU_SNAPSHOT_DIR is not set");
    const QDir output(QString::fromLocal8Bit(folder));
    HotkeyPanel& panel = *fixture->panel;
    HotkeyPresets& presets = fixture->presets;
    presets.setCaption(1, QStringLiteral("5V/1.5A;12V/0.2A;3.3V/1A"));
    presets.setCaption(2, QStringLiteral("31.123V/3.123A;31.123V/3.123A;6.123V/3.123A"));
    presets.setCaption(4, QStringLiteral("1,5V/0,25A;0V/0A;0V/0A"));
    presets.setCaption(5, QStringLiteral("A&B"));
    // Button 1 is latched so the picture shows a latched button beside an elided caption (2) and a
    // comma caption (4).
    QTest::mouseClick(panel.button(1), Qt::LeftButton);
    QVERIFY(panel.grab().save(output.filePath(QStringLiteral("hotkey-panel.png"))));

    TForm_FastKey& dialog = fixture->dialog;
    dialog.setEntries(readPreset("5V/1.5A;12V/0.2A;3.3V/1A"));
    // The dialog is shown non-modally rather than executed, so grab can run without anything
    // closing it.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.grab().save(output.filePath(QStringLiteral("hotkey-dialog.png"))));
    qInfo("dialog client area %dx%d", dialog.width(), dialog.height());
    dialog.hide();
}

// QTEST_MAIN provides an application object that can show widgets, which every test here needs.
QTEST_MAIN(TestHotkeys)
#include "tst_hotkeys.moc"
