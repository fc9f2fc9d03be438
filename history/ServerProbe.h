#pragma once

#include "HistorySettings.h"

class ServerCallGuard;

// What one connection attempt to a history server found, asked of libpq itself, so that a
// missing or refused password is told apart from every other failure whatever language libpq
// words its messages in.
struct ServerProbe
{
    enum Outcome
    {
        Connected,
        PasswordMissing, // the server wants a password; none was given or in the password file
        PasswordRefused, // the server refused the password given or found in the password file
        NoAnswer,        // no answer within the time limit: a server that hangs
        Failed,          // unreachable, no such database, TLS refused, ...
    };
    Outcome outcome = Failed;
    QString message; // libpq's words for a failure, or ours for no answer
};

inline constexpr int kServerConnectTimeoutSeconds = 5;

// The libpq connection options every connection to a history server uses: the TLS mode, the
// connect time-out, and keepalives with a user time-out, so that a peer gone from the network is
// noticed on an idle connection too. `separator` joins them (" " for libpq, ";" for QPSQL).
QString serverConnectOptions(const HistoryServer& server, QChar separator);

// The words for a server that gave no answer within `limitMs`.
QString noAnswerText(int limitMs);

// Tries to connect to `server` with `password` ("" for none: libpq then looks in the operator's
// password file) and disconnects again. The attempt ends at the connect time-out, or sooner at
// the deadline of the call `guard` watches, or when the guard is interrupted.
ServerProbe probeServer(const HistoryServer& server, const QString& password,
                        const ServerCallGuard* guard = nullptr);
