#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>

// The link's traffic log, category "psu.link": every write, every received line with what became
// of it, time-outs, settles, give-ups, connections and port failures, each with the local time in
// milliseconds. Off unless switched on with Qt's logging rules, for example
// QT_LOGGING_RULES="psu.link.debug=true"; it goes where Qt's messages go (standard error).
Q_DECLARE_LOGGING_CATEGORY(lcLink)

// One log entry, stamped with the local time: LINK_LOG << "write" << linkText(command);
// its arguments are only evaluated while the category is on.
#define LINK_LOG qCDebug(lcLink).noquote() << linkTime()

// `bytes` as readable text in double quotes: printable ASCII as it is, \r \n \t \" \\, and any
// other byte as \xNN.
QString linkText(const QByteArray& bytes);
// The local time of day with milliseconds, e.g. 14:03:12.345.
QString linkTime();
