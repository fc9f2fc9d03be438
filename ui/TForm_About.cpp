/*
 * Builds the modal About dialog and a separate help file opener. The dialog is a bevelled frame
 * whose grid holds the product name, a painted banner, the version line and two link labels, with
 * a Close button below that accepts. Both link labels send activation to Label3Click, which opens
 * the fixed web address whatever link was clicked. showHelpFile does not use the dialog: it opens
 * the help file beside the program and reports only when a file that exists cannot be opened.
 */
#include "TForm_About.h"

#include "ErrorReport.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QLabel* styled(const QString& text, const QString& style, const char* name)
{
    // The label has no parent until a layout takes it; an empty style leaves the default look.
    auto* label = new QLabel(text);
    label->setObjectName(QLatin1String(name));
    label->setStyleSheet(style);
    return label;
}

// A small banner for the picture area: an output trace over a dark panel.
QPixmap banner(const QSize& size)
{
    QPixmap picture(size);
    picture.fill(QColor(20, 30, 40));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(128, 255, 0), 2));
    // The trace runs along the bottom from the left to 30% of the width, climbs to 6 px below the
    // top by 35%, runs to 70%, drops to mid-height at 75% and ends 4 px before the right edge; for
    // the 169x33 banner its first corner is at x 50.7, y 27.
    QPainterPath trace;
    trace.moveTo(4, size.height() - 6);
    trace.lineTo(size.width() * 0.3, size.height() - 6);
    trace.lineTo(size.width() * 0.35, 6);
    trace.lineTo(size.width() * 0.7, 6);
    trace.lineTo(size.width() * 0.75, size.height() / 2.0);
    trace.lineTo(size.width() - 4, size.height() / 2.0);
    painter.drawPath(trace);
    return picture;
}

} // namespace

TForm_About::TForm_About(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_About"));
    setWindowTitle(QStringLiteral("About"));
    setModal(true);

    auto* bevel = new QFrame;
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::Panel);
    bevel->setFrameShadow(QFrame::Sunken);
    auto* grid = new QGridLayout(bevel);

    auto* name = styled(QStringLiteral("QL4720"),
                        QStringLiteral("color: teal; font-size: 22pt; font-weight: bold; "
                                       "font-style: italic;"),
                        "ProductName");
    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(banner(QSize(169, 33)));
    const QString caption = QStringLiteral("color: navy; font-weight: bold;");
    // QString::arg replaces every %1, so the href and the visible text are both the same address.
    const QString link = QStringLiteral("<a href=\"%1\">%1</a>").arg(QLatin1String(kWebAddress));
    auto* httpLink = styled(link, QString(), "Label3");
    auto* supportLink = styled(link, QString(), "Label4");
    // Both labels share one handler that ignores the activated link's text, so either label opens
    // kWebAddress.
    for (QLabel* label : {httpLink, supportLink}) {
        label->setCursor(Qt::PointingHandCursor);
        // Only the mouse activates the links; the text cannot be selected or reached with the
        // keyboard.
        label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        connect(label, &QLabel::linkActivated, this, &TForm_About::Label3Click);
    }
    auto* contact =
        styled(QStringLiteral(", \"Contact Us\""), QStringLiteral("color: blue;"), "Label6");
    contact->setCursor(Qt::PointingHandCursor);

    // The name, picture and version rows span all three columns; the Http link spans columns 1 and
    // 2, while the Support row puts its link in column 1 and the contact label in column 2.
    grid->addWidget(name, 0, 0, 1, 3, Qt::AlignCenter);
    grid->addWidget(picture, 1, 0, 1, 3, Qt::AlignCenter);
    grid->addWidget(styled(QStringLiteral("Version 3.1"), QString(), "Label5"), 2, 0, 1, 3,
                    Qt::AlignCenter);
    grid->addWidget(styled(QStringLiteral("Http:"), caption, "Label2"), 3, 0);
    grid->addWidget(httpLink, 3, 1, 1, 2);
    grid->addWidget(styled(QStringLiteral("Support:"), caption, "Label1"), 4, 0);
    grid->addWidget(supportLink, 4, 1);
    grid->addWidget(contact, 4, 2);

    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("TeThemeButton1"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* column = new QVBoxLayout(this);
    column->addWidget(bevel);
    column->addWidget(close, 0, Qt::AlignRight);
    // expandedTo takes the larger value of each dimension, so the fixed size is at least 303x222
    // and grows only when the layout needs more.
    setFixedSize(sizeHint().expandedTo(QSize(303, 222)));
}

void TForm_About::Label3Click()
{
    // the shell's result is not reported: a browser that does not start says so itself
    QDesktopServices::openUrl(QUrl(QLatin1String(kWebAddress)));
}

void showHelpFile(const QString& programDir)
{
    // The file is looked up in the given program folder, not in the working folder; a missing file
    // returns silently.
    const QString path = QDir(programDir).filePath(QStringLiteral("QL4720.chm"));
    if (!QFile::exists(path))
        return;
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        ErrorReport::show(QStringLiteral("HHCtrl.OCX not installed!\r HTMLHELP cannot displayed!"));
}
