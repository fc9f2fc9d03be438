/*
 * Tests the set-point knob and the two helpers it steps with, KnobPosition and WheelNotchCounter.
 * The pure value tests call those helpers directly and compare doubles bit for bit. The widget
 * tests build a KnobWindow, which shows the knob beside a line edit that can take focus, and send
 * real key, wheel and mouse events to it. Each widget test waits for the window to be exposed
 * before sending events. A spy on positionChangeFinished records the end of each gesture. cleanup
 * puts the default locale back after the test that switches it to German.
 */
#include "KnobStepping.h"
#include "ScpiCommands.h"
#include "SetpointKnob.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>
#include <qwt_scale_div.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Used as a bad delta, a bad requested position and a bad step size, to check that the knob
// refuses or clamps them.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// QCOMPARE on doubles is fuzzy; positions must be the very double of the decimal, so they are
// compared by all 17 significant digits.
QByteArray exact(double value)
{
    // Seventeen significant digits round-trip any double, so the strings match only when the
    // doubles are identical. For example, 0.1 + 0.2 prints as 0.30000000000000004 and 0.3 prints
    // as 0.29999999999999999, so these two compare unequal here although QCOMPARE on the doubles
    // would accept them.
    return QByteArray::number(value, 'g', 17);
}

// A shown window holding the knob (focused) and a line edit the focus can move to.
struct KnobWindow
{
    KnobWindow(Quantity quantity, double maximum, double start)
    {
        // The layout is parented to the window and reparents both widgets into it, so the member
        // window deletes them when the struct is destroyed; knob and other are only non-owning
        // pointers.
        auto* column = new QVBoxLayout(&window);
        knob = new SetpointKnob(quantity, maximum);
        other = new QLineEdit;
        column->addWidget(knob);
        column->addWidget(other);
        // The start position is set before the spy exists, so setting it can never appear among
        // the finished positions.
        knob->setPosition(start);
        window.show();
        window.activateWindow();
        knob->setFocus();
        // The spy needs the knob to exist, so it is built here at the end of the constructor and
        // held by pointer.
        finished = std::make_unique<QSignalSpy>(knob, &SetpointKnob::positionChangeFinished);
    }

    // Returns false on timeout; callers wrap it in QVERIFY so a window that never appears stops
    // the test before any event is sent.
    bool exposed() { return QTest::qWaitForWindowExposed(&window); }

    QList<double> finishedPositions() const
    {
        QList<double> positions;
        // Each spy entry is the argument list of one emission, and its first argument is the
        // finished position.
        for (const QList<QVariant>& arguments : *finished)
            positions.append(arguments.at(0).toDouble());
        return positions;
    }

    void sendKey(QEvent::Type type, int key, bool autoRepeat)
    {
        // The autoRepeat flag is what separates a held key's synthetic release/press pairs from
        // the operator's real release.
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(knob, &event);
    }

    void sendWheel(int angleDelta)
    {
        const QPointF at = knob->knobRect().center();
        // angleDelta is in eighths of a degree, so 120 is one standard mouse notch; the pixel
        // delta is set to one eighth of it. The event goes straight to the knob at the centre of
        // its dial.
        QWheelEvent event(at, knob->mapToGlobal(at.toPoint()), QPoint(0, angleDelta / 8),
                          QPoint(0, angleDelta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(knob, &event);
    }

    // A point on the dial at `degrees` counter-clockwise from 3 o'clock, in window coordinates:
    // mouse events go through the window system and reach the knob as the one under the cursor.
    QPoint onDial(double degrees) const
    {
        const QRect dial = knob->knobRect();
        const double radius = dial.width() * 0.35;
        const double radians = degrees * M_PI / 180;
        // Screen y grows downward, so the sine term is negated. For example, 90 degrees gives
        // offset (0, -radius), straight above the centre.
        const QPoint offset(qRound(radius * std::cos(radians)),
                            -qRound(radius * std::sin(radians)));
        return knob->mapTo(&window, dial.center() + offset);
    }

    void mouse(QTest::MouseAction action, Qt::MouseButton button, double degrees)
    {
        // The event goes to the window handle at window coordinates, so Qt picks the widget under
        // the point, as it would for a real mouse.
        QTest::mouseEvent(action, window.windowHandle(), button, Qt::NoModifier, onDial(degrees));
    }

    // Presses the left button at one angle and moves in 10-degree steps to another, as a hand
    // turning the knob does; the button stays down.
    void pressAndTurn(double fromDegrees, double toDegrees)
    {
        mouse(QTest::MousePress, Qt::LeftButton, fromDegrees);
        // Example: from 90 to 20 the step is -10, so the loop moves through 80, 70, ..., 30. It
        // stops when (20 - 20) * -10 is no longer positive, and the last move lands exactly on 20
        // even when the span is not a multiple of 10.
        const double step = toDegrees > fromDegrees ? 10 : -10;
        for (double degrees = fromDegrees + step; (toDegrees - degrees) * step > 0; degrees += step)
            mouse(QTest::MouseMove, Qt::NoButton, degrees);
        mouse(QTest::MouseMove, Qt::NoButton, toDegrees);
    }

    QWidget window;
    SetpointKnob* knob = nullptr;
    QLineEdit* other = nullptr;
    std::unique_ptr<QSignalSpy> finished;
};

} // namespace

// The set-point knob: exact stepping inside its range, and one finished-change signal per
// operator gesture, driven by real key, wheel and mouse events.
class TestSetpointKnob : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test function. ticksAndPositionText sets a German default locale, and this
    // stops that locale from leaking into later tests.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void positionStaysOnDecimalsAndInRange_data();
    void positionStaysOnDecimalsAndInRange();
    void manyStepsDoNotDrift();
    void wheelNotchesAddUp_data();
    void wheelNotchesAddUp();

    void keysStepAndFinishOnRelease_data();
    void keysStepAndFinishOnRelease();
    void heldKeyFinishesOnceAtFinalRelease();
    void keyGestureEndsWhenFocusOrEnableIsLost_data();
    void keyGestureEndsWhenFocusOrEnableIsLost();
    void wheelFinishesEveryNotch_data();
    void wheelFinishesEveryNotch();
    void dragFinishesOnceWithFinalPosition();
    void dragPastAnEndStopsThere_data();
    void dragPastAnEndStopsThere();
    void clickWithoutTurningFinishesNothing();
    void programPositionIsClampedAndSilent_data();
    void programPositionIsClampedAndSilent();
    void invalidStepSizesAreRefused();
    void ticksAndPositionText();
};

void TestSetpointKnob::positionStaysOnDecimalsAndInRange_data()
{
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("delta");
    QTest::addColumn<double>("expected");
    QTest::addColumn<bool>("changed");
    // Each row starts at start, moves by delta, and expects the exact decimal and whether moveBy
    // reported a change. Clamping at either end counts as a change, a move that stays put does
    // not, and NaN is ignored.
    QTest::newRow("hundredth up") << 31.0 << 5.0 << 0.01 << 5.01 << true;
    // Plain binary addition gives 0.30000000000000004; this row requires exactly the double of
    // 0.3.
    QTest::newRow("tenths sum") << 31.0 << 0.1 << 0.2 << 0.3 << true;
    QTest::newRow("thousandth down") << 3.1 << 1.0 << -0.001 << 0.999 << true;
    QTest::newRow("past the top") << 6.0 << 5.95 << 0.1 << 6.0 << true;
    QTest::newRow("at the top") << 3.1 << 3.1 << 0.1 << 3.1 << false;
    QTest::newRow("past zero") << 31.0 << 0.05 << -0.1 << 0.0 << true;
    QTest::newRow("at zero") << 31.0 << 0.0 << -1.0 << 0.0 << false;
    QTest::newRow("not a number") << 31.0 << 2.0 << kNaN << 2.0 << false;
    // An infinite delta clamps to the maximum rather than being refused like NaN.
    QTest::newRow("infinite") << 31.0 << 2.0 << kInf << 31.0 << true;
}

void TestSetpointKnob::positionStaysOnDecimalsAndInRange()
{
    QFETCH(double, maximum);
    QFETCH(double, start);
    QFETCH(double, delta);
    QFETCH(double, expected);
    QFETCH(bool, changed);
    // The position is bounded to zero and maximum; moveTo sets the start without going through
    // moveBy.
    KnobPosition position(maximum);
    position.moveTo(start);
    QCOMPARE(position.moveBy(delta), changed);
    QCOMPARE(exact(position.value()), exact(expected));
}

void TestSetpointKnob::manyStepsDoNotDrift()
{
    KnobPosition position(31.0);
    // Adding 0.1 ten times in binary gives 0.9999999999999999. Here every one of the 310 steps
    // must equal i / 10 exactly, and the 311th step is refused at 31.
    for (int i = 1; i <= 310; ++i) {
        QVERIFY(position.moveBy(0.1));
        QCOMPARE(exact(position.value()), exact(i / 10.0));
    }
    QVERIFY(!position.moveBy(0.1));
    // One hundred steps of -0.01 from 31 must land on exactly 30.0, so downward hundredths must
    // not drift either.
    for (int i = 1; i <= 100; ++i)
        position.moveBy(-0.01);
    QCOMPARE(exact(position.value()), exact(30.0));
}

void TestSetpointKnob::wheelNotchesAddUp_data()
{
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<QList<int>>("notches");
    QTest::newRow("mouse notch") << QList<int>{120, -120} << QList<int>{1, -1};
    QTest::newRow("two notches at once") << QList<int>{240} << QList<int>{2};
    // Four 30s make 120, one notch, on the fourth event; the fifth leaves a remainder of 30 and
    // counts nothing.
    QTest::newRow("touchpad quarters")
        << QList<int>{30, 30, 30, 30, 30} << QList<int>{0, 0, 0, 1, 0};
    // 100 counts none; 200 counts one and carries 80; 80 + 40 = 120 counts a second.
    QTest::newRow("remainder carried") << QList<int>{100, 100, 40} << QList<int>{0, 1, 1};
    // The 90 is dropped when the direction flips, so -60 alone counts none and -120 in total
    // counts -1.
    QTest::newRow("reversal drops fraction") << QList<int>{90, -60, -60} << QList<int>{0, 0, -1};
}

void TestSetpointKnob::wheelNotchesAddUp()
{
    QFETCH(QList<int>, deltas);
    QFETCH(QList<int>, notches);
    WheelNotchCounter counter;
    QList<int> counted;
    for (const int delta : deltas)
        counted.append(counter.add(delta));
    QCOMPARE(counted, notches);
}

void TestSetpointKnob::keysStepAndFinishOnRelease_data()
{
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<double>("expected");
    QTest::addColumn<bool>("finishes");
    QTest::newRow("up") << 31.0 << 5.0 << int(Qt::Key_Up) << 5.1 << true;
    QTest::newRow("right") << 31.0 << 5.0 << int(Qt::Key_Right) << 5.1 << true;
    QTest::newRow("down") << 31.0 << 5.0 << int(Qt::Key_Down) << 4.9 << true;
    QTest::newRow("left") << 3.1 << 0.05 << int(Qt::Key_Left) << 0.0 << true;
    QTest::newRow("page up 0.5") << 31.0 << 1.0 << int(Qt::Key_PageUp) << 1.5 << true;
    QTest::newRow("page down") << 31.0 << 1.0 << int(Qt::Key_PageDown) << 0.5 << true;
    QTest::newRow("home") << 6.0 << 4.2 << int(Qt::Key_Home) << 0.0 << true;
    QTest::newRow("end") << 3.1 << 1.0 << int(Qt::Key_End) << 3.1 << true;
    QTest::newRow("up at 31") << 31.0 << 31.0 << int(Qt::Key_Up) << 31.0 << false;
    QTest::newRow("right at 6") << 6.0 << 6.0 << int(Qt::Key_Right) << 6.0 << false;
    QTest::newRow("page up at 3.1") << 3.1 << 3.1 << int(Qt::Key_PageUp) << 3.1 << false;
    QTest::newRow("end at the top") << 31.0 << 31.0 << int(Qt::Key_End) << 31.0 << false;
    QTest::newRow("down at 0") << 31.0 << 0.0 << int(Qt::Key_Down) << 0.0 << false;
}

void TestSetpointKnob::keysStepAndFinishOnRelease()
{
    QFETCH(double, maximum);
    QFETCH(double, start);
    QFETCH(int, key);
    QFETCH(double, expected);
    QFETCH(bool, finishes);
    KnobWindow w(Quantity::Voltage, maximum, start);
    QVERIFY(w.exposed());
    // The order is arrow, page, wheel, as the fields of KnobSteps read back in
    // invalidStepSizesAreRefused; page keys therefore move by 0.5 here.
    w.knob->setStepSizes({0.1, 0.5, 0.1});

    QTest::keyPress(w.knob, Qt::Key(key));
    QCOMPARE(exact(w.knob->position()), exact(expected));
    // A press moves the knob but must not finish. Only the release ends the gesture, and only when
    // the position actually moved.
    QCOMPARE(w.finished->count(), 0);
    QTest::keyRelease(w.knob, Qt::Key(key));
    QCOMPARE(w.finishedPositions(), finishes ? QList<double>{expected} : QList<double>{});
}

void TestSetpointKnob::heldKeyFinishesOnceAtFinalRelease()
{
    KnobWindow w(Quantity::Voltage, 31.0, 5.0);
    QVERIFY(w.exposed());
    // Without setStepSizes the default arrow step of 0.1 applies, so the first press plus three
    // repeat presses give 5.0 + 4 × 0.1 = 5.4.
    w.sendKey(QEvent::KeyPress, Qt::Key_Up, false);
    for (int repeat = 0; repeat < 3; ++repeat) {
        // Auto-repeat comes as release/press pairs flagged autoRepeat. These releases must not
        // finish; only the final release without the flag does.
        w.sendKey(QEvent::KeyRelease, Qt::Key_Up, true);
        w.sendKey(QEvent::KeyPress, Qt::Key_Up, true);
    }
    QCOMPARE(exact(w.knob->position()), exact(5.4));
    QCOMPARE(w.finished->count(), 0);
    w.sendKey(QEvent::KeyRelease, Qt::Key_Up, false);
    QCOMPARE(w.finishedPositions(), QList<double>{5.4});
    // The finished value feeds the voltage command text, where 5.4 prints with no extra digits.
    QCOMPARE(BuildVoltCommand(w.finishedPositions().first()), QByteArray("VOLT 5.4;:Syst:Err?\n"));
}

void TestSetpointKnob::keyGestureEndsWhenFocusOrEnableIsLost_data()
{
    QTest::addColumn<bool>("disable");
    QTest::newRow("focus moves away") << false;
    QTest::newRow("knob disabled") << true;
}

void TestSetpointKnob::keyGestureEndsWhenFocusOrEnableIsLost()
{
    QFETCH(bool, disable);
    KnobWindow w(Quantity::Current, 3.1, 1.0);
    QVERIFY(w.exposed());
    // Focus arrives only after the window is activated, so this waits for it before sending keys
    // to the knob.
    QTRY_VERIFY(w.knob->hasFocus());
    QTest::keyPress(w.knob, Qt::Key_Down);
    if (disable)
        w.knob->setEnabled(false);
    else
        w.other->setFocus();
    // Down with the default 0.1 arrow step takes 1.0 to 0.9. Losing focus or being disabled must
    // finish the gesture at once, because the key release will never reach the knob.
    QCOMPARE(w.finishedPositions(), QList<double>{0.9});
    // The release lands on the line edit and must not add a second finish.
    QTest::keyRelease(w.other, Qt::Key_Down);
    QCOMPARE(w.finished->count(), 1);
}

void TestSetpointKnob::wheelFinishesEveryNotch_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<QList<double>>("finished");
    QTest::addColumn<QByteArray>("lastCommand");
    QTest::newRow("notch forward")
        << 5.0 << QList<int>{120} << QList<double>{5.01} << QByteArray("VOLT 5.01;:Syst:Err?\n");
    QTest::newRow("notch back") << 5.0 << QList<int>{-120} << QList<double>{4.99}
                                << QByteArray("VOLT 4.99;:Syst:Err?\n");
    QTest::newRow("touchpad eighths")
        << 5.0 << QList<int>{15, 15, 15, 15, 15, 15, 15, 15} << QList<double>{5.01}
        << QByteArray("VOLT 5.01;:Syst:Err?\n");
    // One event of 240 counts two notches, and each finishes on its own: 5.01, then 5.02.
    QTest::newRow("two notches in one event") << 5.0 << QList<int>{240} << QList<double>{5.01, 5.02}
                                              << QByteArray("VOLT 5.02;:Syst:Err?\n");
    // 30.995 + 0.01 clamps to 31.0; the second notch cannot move further and finishes nothing. The
    // command prints 31 without a decimal point.
    QTest::newRow("stops at the top") << 30.995 << QList<int>{120, 120} << QList<double>{31.0}
                                      << QByteArray("VOLT 31;:Syst:Err?\n");
    // At zero a backward notch moves nothing, so nothing finishes and lastCommand is not used.
    QTest::newRow("at zero") << 0.0 << QList<int>{-120} << QList<double>{} << QByteArray();
}

void TestSetpointKnob::wheelFinishesEveryNotch()
{
    QFETCH(double, start);
    QFETCH(QList<int>, deltas);
    QFETCH(QList<double>, finished);
    QFETCH(QByteArray, lastCommand);
    KnobWindow w(Quantity::Voltage, 31.0, start);
    QVERIFY(w.exposed());
    // The wheel step is 0.01, unlike the default of 0.1, so each notch moves one hundredth.
    w.knob->setStepSizes({0.1, 1.0, 0.01});
    for (const int delta : deltas)
        w.sendWheel(delta);
    QCOMPARE(w.finishedPositions(), finished);
    // With no finish the knob must still sit at start; otherwise it must sit at the last finished
    // value.
    QCOMPARE(exact(w.knob->position()), exact(finished.isEmpty() ? start : finished.last()));
    if (!finished.isEmpty())
        QCOMPARE(BuildVoltCommand(finished.last()), lastCommand);
}

void TestSetpointKnob::dragFinishesOnceWithFinalPosition()
{
    KnobWindow w(Quantity::Voltage, 31.0, 15.5); // pointing straight up
    QVERIFY(w.exposed());
    // Going from 90 degrees to 20 degrees is 70 of the dial's 270 degrees. That is about 31 × 70 /
    // 270 ≈ 8.04 volts up from 15.5, near 23.54, which is why the check allows 20 to 25.
    w.pressAndTurn(90, 20);
    const double turned = w.knob->position();
    QVERIFY2(turned > 20 && turned < 25, qPrintable(QString::number(turned)));
    // The dragged position must be a whole number of thousandths, the resolution the position text
    // shows.
    QCOMPARE(exact(turned), exact(std::round(turned * 1000) / 1000)); // displayed resolution
    QCOMPARE(w.finished->count(), 0);
    w.mouse(QTest::MouseRelease, Qt::LeftButton, 20);
    QCOMPARE(w.finishedPositions(), QList<double>{turned});
}

void TestSetpointKnob::dragPastAnEndStopsThere_data()
{
    // The dial spans 270 degrees, clockwise from 0 at 225 degrees to the maximum at -45 degrees;
    // a turn of 180 degrees from near an end crosses the gap between the ends.
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("fromDegrees");
    QTest::addColumn<double>("toDegrees");
    QTest::addColumn<double>("end");
    // 2 V sits about 17 degrees clockwise of 225 degrees, near 208. Turning counter-clockwise from
    // 210 degrees to 390 degrees passes the zero end and the gap, and the knob must stop at 0.
    QTest::newRow("below 0") << 2.0 << 210.0 << 390.0 << 0.0;
    // 29 V sits near -28 degrees. Turning clockwise from -30 degrees to -210 degrees passes the
    // maximum at -45 degrees, and the knob must stop at 31.
    QTest::newRow("above 31") << 29.0 << -30.0 << -210.0 << 31.0;
}

void TestSetpointKnob::dragPastAnEndStopsThere()
{
    QFETCH(double, start);
    QFETCH(double, fromDegrees);
    QFETCH(double, toDegrees);
    QFETCH(double, end);
    KnobWindow w(Quantity::Voltage, 31.0, start);
    QVERIFY(w.exposed());
    w.pressAndTurn(fromDegrees, toDegrees);
    QCOMPARE(exact(w.knob->position()), exact(end));
    w.mouse(QTest::MouseRelease, Qt::LeftButton, toDegrees);
    QCOMPARE(w.finishedPositions(), QList<double>{end});
}

void TestSetpointKnob::clickWithoutTurningFinishesNothing()
{
    KnobWindow w(Quantity::Current, 3.1, 1.25);
    QVERIFY(w.exposed());
    // On the 3.1 A dial, 30 degrees would mean about 2.24 A. The position staying at 1.25 shows
    // that a click does not jump to the point clicked, and that a right-button drag turns nothing.
    w.mouse(QTest::MouseClick, Qt::LeftButton, 30);
    w.mouse(QTest::MousePress, Qt::RightButton, 90);
    w.mouse(QTest::MouseMove, Qt::NoButton, 0);
    w.mouse(QTest::MouseRelease, Qt::RightButton, 0);
    QCOMPARE(exact(w.knob->position()), exact(1.25));
    QCOMPARE(w.finished->count(), 0);
}

void TestSetpointKnob::programPositionIsClampedAndSilent_data()
{
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("requested");
    QTest::addColumn<double>("expected");
    // setPosition clamps to the range from zero to the maximum, keeps the old value for NaN, and
    // never emits positionChangeFinished.
    QTest::newRow("40 on 31 V") << 31.0 << 40.0 << 31.0;
    QTest::newRow("7 on 6 V") << 6.0 << 7.0 << 6.0;
    QTest::newRow("3.2 on 3.1 A") << 3.1 << 3.2 << 3.1;
    QTest::newRow("negative") << 31.0 << -1.0 << 0.0;
    QTest::newRow("inside") << 31.0 << 12.345 << 12.345;
    QTest::newRow("not a number keeps it") << 31.0 << kNaN << 2.5;
}

void TestSetpointKnob::programPositionIsClampedAndSilent()
{
    QFETCH(double, maximum);
    QFETCH(double, requested);
    QFETCH(double, expected);
    KnobWindow w(Quantity::Voltage, maximum, 2.5);
    QVERIFY(w.exposed());
    w.knob->setPosition(requested);
    QCOMPARE(exact(w.knob->position()), exact(expected));
    QCOMPARE(w.finished->count(), 0);
}

void TestSetpointKnob::invalidStepSizesAreRefused()
{
    const auto steps = [](const SetpointKnob& knob) {
        const KnobSteps& s = knob.stepSizes();
        return QVector<double>{s.arrow, s.page, s.wheel};
    };
    SetpointKnob knob(Quantity::Voltage, 31.0);
    // The defaults are arrow 0.1, page 1.0 and wheel 0.1. Zero, negative, NaN and infinite values
    // are each refused field by field.
    QCOMPARE(steps(knob), (QVector<double>{0.1, 1.0, 0.1}));
    for (const double bad : {0.0, -0.5, kNaN, kInf})
        knob.setStepSizes({bad, bad, bad});
    QCOMPARE(steps(knob), (QVector<double>{0.1, 1.0, 0.1}));
    // Validity is judged per field: the two good values are taken while the NaN page leaves 1.0 in
    // place.
    knob.setStepSizes({0.05, kNaN, 0.2});
    QCOMPARE(steps(knob), (QVector<double>{0.05, 1.0, 0.2}));
}

void TestSetpointKnob::ticksAndPositionText()
{
    SetpointKnob voltage(Quantity::Voltage, 31.0);
    // 31 V splits into five equal major intervals of 6.2.
    QCOMPARE(voltage.scaleDiv().ticks(QwtScaleDiv::MajorTick),
             (QList<double>{0, 6.2, 12.4, 18.6, 24.8, 31}));
    SetpointKnob current(Quantity::Current, 3.1);
    const QList<double> majors = current.scaleDiv().ticks(QwtScaleDiv::MajorTick);
    QVERIFY(majors.size() >= 4);
    // The current scale's major ticks must be whole tenths, like 0.5 or 1.0.
    for (const double tick : majors) // round values, so the 1-decimal labels are exact
        QCOMPARE(std::round(tick * 10) / 10, tick);

    current.setPosition(1.5);
    // The text shows three decimals and the unit, using the default locale's decimal separator;
    // cleanup restores the C locale after the German case.
    QCOMPARE(current.positionText(), QStringLiteral("1.500 A"));
    QLocale::setDefault(QLocale(QLocale::German));
    voltage.setPosition(5.01);
    QCOMPARE(voltage.positionText(), QStringLiteral("5,010 V"));
}

QTEST_MAIN(TestSetpointKnob)
#include "tst_setpointknob.moc"
