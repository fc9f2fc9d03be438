#pragma once

#include "HistorySettings.h"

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
        Failed,          // unreachable, no such database, TLS refused, ...
    };
    Outcome outcome = Failed;
    QString message; // libpq's words for a failure
};

inline constexpr int kServerConnectTimeoutSeconds = 5;

// Tries to connect to `server` with `password` ("" for none: libpq then looks in the operator's
// password file) and disconnects again.
ServerProbe probeServer(const HistoryServer& server, const QString& password);
