#pragma once

#include "HistorySettings.h"

#include <QDialog>

#include <optional>

class GoNGHistory;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// Where the GO/NG run history is kept: the file on this computer, or a PostgreSQL server that
// many benches share (host, port, database, user, TLS mode). A password typed here serves this
// session only; without one the operator's password file (~/.pgpass) gives it. Test tries the
// server as entered, without holding up the window.
class HistoryServerDialog : public QDialog
{
    Q_OBJECT
public:
    struct Choice
    {
        HistorySettings settings;
        QString password; // "" keeps the session's password
    };

    explicit HistoryServerDialog(QWidget* parent = nullptr);

    // Shows `settings` for editing; what the operator confirms, or nothing.
    std::optional<Choice> edit(const HistorySettings& settings);

private:
    void show(const HistorySettings& settings);
    HistoryServer enteredServer() const;
    void showServerFields();
    void testServer();

    QRadioButton* m_local;
    QRadioButton* m_useServer;
    QLineEdit* m_host;
    QSpinBox* m_port;
    QLineEdit* m_database;
    QLineEdit* m_user;
    QComboBox* m_tlsMode;
    QLineEdit* m_password;
    QPushButton* m_test;
    QLabel* m_testResult;
    HistorySettings m_shown;
    int m_tests = 0;
};

// Lets the operator choose where the history is kept and applies what is confirmed.
void editHistorySettings(GoNGHistory& history, QWidget* parent);

// Asks for the server's password after the server wanted one; nothing when cancelled.
std::optional<QString> askHistoryPassword(QWidget* parent, const QString& reason);
