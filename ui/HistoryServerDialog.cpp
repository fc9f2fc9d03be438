/*
 * Provides the dialog that chooses where the GO/NG history is kept, plus two free functions that
 * use it from outside. edit loads the settings into the fields through show, runs the dialog
 * modally, and builds a Choice: it starts from the settings it was shown and overlays the server
 * the operator entered. The server fields are enabled only while the server option is checked.
 * testServer probes the entered server on a worker thread and posts the outcome back to the GUI
 * thread. A running count of tests makes sure only the newest probe's answer is shown.
 * askHistoryPassword is a separate modal prompt used when the server asks for a password.
 */
#include "HistoryServerDialog.h"

#include "AccessibleNames.h"
#include "ErrorReport.h"
#include "GoNGHistory.h"
#include "ServerProbe.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>

namespace {

// Makes a line edit with an object name and a tool tip. It has no parent until the form layout
// adds it to the dialog.
QLineEdit* field(const char* name, const QString& hint)
{
    auto* field = new QLineEdit;
    field->setObjectName(QLatin1String(name));
    field->setToolTip(hint);
    return field;
}

} // namespace

HistoryServerDialog::HistoryServerDialog(QWidget* parent)
    : QDialog(parent), m_local(new QRadioButton(tr("On this computer (db/History.db)"))),
      m_useServer(new QRadioButton(tr("On a PostgreSQL server shared by many benches"))),
      m_host(field("historyHost", tr("Host name or address of the server"))), m_port(new QSpinBox),
      m_database(field("historyDatabase", tr("Database on the server"))),
      m_user(field("historyUser", tr("User name on the server; empty for the login name"))),
      m_tlsMode(new QComboBox),
      m_password(field("historyPassword", tr("For this session only; never saved. Empty: the "
                                             "password file ~/.pgpass or the session's password"))),
      m_test(new QPushButton(tr("Test"))), m_testResult(new QLabel)
{
    setObjectName(QStringLiteral("HistoryServerDialog"));
    setWindowTitle(tr("GO/NG Run History"));
    m_local->setObjectName(QStringLiteral("historyLocal"));
    m_useServer->setObjectName(QStringLiteral("historyUseServer"));
    m_port->setObjectName(QStringLiteral("historyPort"));
    // Limits the box to valid TCP ports. QSpinBox clamps values outside the range, so a stored
    // port of 0 would show as 1.
    m_port->setRange(1, 65535);
    m_port->setToolTip(tr("Port of the server"));
    m_tlsMode->setObjectName(QStringLiteral("historyTlsMode"));
    m_tlsMode->addItems(tlsModes());
    m_tlsMode->setToolTip(tr("Whether the connection is encrypted and the server's certificate "
                             "checked"));
    m_password->setEchoMode(QLineEdit::Password);
    m_host->setPlaceholderText(QStringLiteral("localhost"));
    m_user->setPlaceholderText(tr("the login name"));
    m_test->setObjectName(QStringLiteral("historyTest"));
    // Without auto-default, pressing Enter in a field triggers the button box's OK, not Test.
    m_test->setAutoDefault(false);
    m_testResult->setObjectName(QStringLiteral("historyTestResult"));
    m_testResult->setWordWrap(true);

    auto* fields = new QFormLayout;
    fields->addRow(tr("Host:"), m_host);
    fields->addRow(tr("Port:"), m_port);
    fields->addRow(tr("Database:"), m_database);
    fields->addRow(tr("User:"), m_user);
    fields->addRow(tr("TLS mode:"), m_tlsMode);
    fields->addRow(tr("Password:"), m_password);
    auto* passwordNote = new QLabel(tr("Kept for this session only, never saved.\nLeft empty, the "
                                       "password file ~/.pgpass gives it."));
    // A disabled label is drawn greyed, which makes it read as a hint.
    passwordNote->setEnabled(false);
    fields->addRow(QString(), passwordNote);
    auto* test = new QHBoxLayout;
    test->addWidget(m_test);
    test->addWidget(m_testResult, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_local);
    column->addWidget(m_useServer);
    column->addLayout(fields);
    column->addLayout(test);
    column->addWidget(buttons);
    nameAfterCaptions(
        {m_local, m_useServer, m_host, m_port, m_database, m_user, m_tlsMode, m_password, m_test});

    // The two radio buttons are exclusive, so checking either one toggles m_useServer and
    // re-enables or disables the fields.
    connect(m_useServer, &QRadioButton::toggled, this, &HistoryServerDialog::showServerFields);
    connect(m_test, &QPushButton::clicked, this, &HistoryServerDialog::testServer);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void HistoryServerDialog::show(const HistorySettings& settings)
{
    // The full settings are kept so that parts the dialog does not show pass through unchanged
    // into the Choice.
    m_shown = settings;
    (settings.useServer ? m_useServer : m_local)->setChecked(true);
    m_host->setText(settings.server.host);
    m_port->setValue(settings.server.port);
    m_database->setText(settings.server.database);
    m_user->setText(settings.server.user);
    // The combo box is not editable, so a mode that is not among its items leaves the current item
    // as it was.
    m_tlsMode->setCurrentText(settings.server.tlsMode);
    // A password typed in an earlier showing is never shown again.
    m_password->clear();
    m_testResult->clear();
    // Called directly because setChecked does not emit toggled when the button is already checked.
    showServerFields();
}

void HistoryServerDialog::showServerFields()
{
    // The casts give the initializer list a single element type.
    for (QWidget* field : {static_cast<QWidget*>(m_host), static_cast<QWidget*>(m_port),
                           static_cast<QWidget*>(m_database), static_cast<QWidget*>(m_user),
                           static_cast<QWidget*>(m_tlsMode), static_cast<QWidget*>(m_password),
                           static_cast<QWidget*>(m_test)})
        field->setEnabled(m_useServer->isChecked());
}

HistoryServer HistoryServerDialog::enteredServer() const
{
    // Trimmed, so stray spaces from pasted text do not reach the connection. The TLS mode is taken
    // exactly as the item is listed.
    return {m_host->text().trimmed(), m_port->value(), m_database->text().trimmed(),
            m_user->text().trimmed(), m_tlsMode->currentText()};
}

std::optional<HistoryServerDialog::Choice>
HistoryServerDialog::edit(const HistorySettings& settings)
{
    show(settings);
    // When the dialog is cancelled, the caller gets nothing and the history's settings stay
    // untouched.
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    // An empty password in the Choice tells the history to keep the session's password.
    Choice choice{m_shown, m_password->text()};
    choice.settings.useServer = m_useServer->isChecked();
    choice.settings.server = enteredServer();
    // The typed password does not stay in the widget after it has been handed over.
    m_password->clear();
    return choice;
}

void HistoryServerDialog::testServer()
{
    // the connection attempt may take the whole connect time-out; the window goes on meanwhile
    const int test = ++m_tests;
    m_testResult->setText(tr("Connecting..."));
    // The QPointer becomes null if the dialog is destroyed before the probe returns, for example
    // when it was closed while a test was still running.
    QPointer<HistoryServerDialog> dialog(this);
    QThread* thread =
        QThread::create([dialog, test, server = enteredServer(), password = m_password->text()] {
            const ServerProbe probe = probeServer(server, password);
            // The queued call on qApp runs the lambda on the main thread's event loop, which is
            // the only place the label may be changed.
            QMetaObject::invokeMethod(
                qApp,
                [dialog, test, probe] {
                    if (!dialog || test != dialog->m_tests)
                        return;
                    dialog->m_testResult->setText(
                        probe.outcome == ServerProbe::Connected ? tr("Connected.") : probe.message);
                },
                Qt::QueuedConnection);
        });
    // The thread object deletes itself once the probe has finished.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void editHistorySettings(GoNGHistory& history, QWidget* parent)
{
    // The dialog lives on the stack and is destroyed on return. Test answers that arrive later
    // find the QPointer null.
    HistoryServerDialog dialog(parent);
    const std::optional<HistoryServerDialog::Choice> choice = dialog.edit(history.settings());
    if (!choice)
        return;
    // applySettings returns an empty string on success; any other text is shown as an error.
    const QString error = history.applySettings(choice->settings, choice->password);
    if (!error.isEmpty())
        ErrorReport::show(error);
}

std::optional<QString> askHistoryPassword(QWidget* parent, const QString& reason)
{
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("historyPasswordPrompt"));
    dialog.setWindowTitle(HistoryServerDialog::tr("GO/NG Run History"));
    dialog.setLabelText(HistoryServerDialog::tr(
                            "The history server wants a password (%1).\nPassword for this session:")
                            .arg(reason));
    dialog.setTextEchoMode(QLineEdit::Password);
    // A cancelled prompt yields nothing. An accepted but empty field yields an empty string.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}
