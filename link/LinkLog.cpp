/*
 * Provides the traffic log's category and the two stamps each LINK_LOG entry uses: the time of day
 * and quoted, escaped raw bytes.
 */
#include "LinkLog.h"

#include <QTime>

Q_LOGGING_CATEGORY(lcLink, "psu.link", QtWarningMsg)

QString linkText(const QByteArray& bytes)
{
    QString text = QStringLiteral("\"");
    for (const char c : bytes) {
        switch (c) {
        case '\r':
            text += QLatin1String("\\r");
            break;
        case '\n':
            text += QLatin1String("\\n");
            break;
        case '\t':
            text += QLatin1String("\\t");
            break;
        case '"':
        case '\\':
            text += QLatin1Char('\\');
            text += QLatin1Char(c);
            break;
        default:
            // Bytes outside printable ASCII become \xNN; quint8 keeps a byte above 127 from being
            // formatted as a negative number, so 0xFF shows as \xff.
            if (c >= 32 && c < 127)
                text += QLatin1Char(c);
            else
                text += QStringLiteral("\\x%1").arg(quint8(c), 2, 16, QLatin1Char('0'));
        }
    }
    return text + QLatin1Char('"');
}

QString linkTime()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"));
}
