#include "ErrorReport.h"

#include <QApplication>
#include <QMessageBox>
#include <QtTest>

namespace {

QList<QMessageBox*> OpenBoxes()
{
    QList<QMessageBox*> boxes;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible())
            boxes << box;
    return boxes;
}

} // namespace

// How errors reach the operator: a fault that comes again and again keeps one box.
class TestErrorReport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { ErrorReport::setBoxesWithoutScreen(true); }
    void cleanup()
    {
        for (QMessageBox* box : OpenBoxes())
            box->close();
    }
    void faultComingAgainUpdatesItsOneBox();
};

void TestErrorReport::faultComingAgainUpdatesItsOneBox()
{
    // an adapter unplugged three times while no one looks
    for (int i = 1; i <= 3; ++i)
        ErrorReport::showForCause(QStringLiteral("link"), QStringLiteral("port lost %1").arg(i));
    QTRY_COMPARE(OpenBoxes().size(), 1);
    QMessageBox* box = OpenBoxes().first();
    QCOMPARE(box->text(), QStringLiteral("port lost 3"));
    QVERIFY2(box->informativeText().contains(QStringLiteral("3 times")),
             qPrintable(box->informativeText()));

    // another cause has a box of its own
    ErrorReport::showForCause(QStringLiteral("other"), QStringLiteral("disk full"));
    QTRY_COMPARE(OpenBoxes().size(), 2);

    // once the operator has closed the box, the next report opens a new one
    box->close();
    ErrorReport::showForCause(QStringLiteral("link"), QStringLiteral("port lost 4"));
    QTRY_COMPARE(OpenBoxes().size(), 2);
    QStringList texts;
    for (const QMessageBox* open : OpenBoxes())
        texts << open->text();
    texts.sort();
    QCOMPARE(texts, (QStringList{"disk full", "port lost 4"}));
}

QTEST_MAIN(TestErrorReport)
#include "tst_errorreport.moc"
