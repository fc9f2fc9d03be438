/*
 * Reads and writes the recorder's settings as an INI file in the data folder.
 * readRecordingSettings() starts from a default RecordingSettings and takes a number from the file
 * only when it passes its range check. writeRecordingSettings() formats the three keys as text and
 * hands them to writeWholeFile() in one piece.
 */
#include "RecordingSettings.h"

#include "FileWriter.h"

#include <QDir>
#include <QSettings>

namespace {

// The value of `key` when it is a whole number from `low` to `high`, else `fallback`.
int bounded(const QSettings& settings, const QString& key, int low, int high, int fallback)
{
    bool isNumber = false;
    // The value passes through toString() and trimmed(), so " 5 " reads as 5, while "5s" or an
    // empty value fails toInt() and gives the fallback.
    const int value = settings.value(key).toString().trimmed().toInt(&isNumber);
    return isNumber && value >= low && value <= high ? value : fallback;
}

} // namespace

QString recordingSettingsPath(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("Recording.ini"));
}

RecordingSettings readRecordingSettings(const QString& path)
{
    const RecordingSettings defaults;
    RecordingSettings settings;
    const QSettings file(path, QSettings::IniFormat);
    // Only the exact text "true" turns recording on; "True", "1" or a missing key leave it off.
    settings.record =
        file.value(QStringLiteral("Recording/Record")).toString() == QLatin1String("true");
    settings.rowIntervalSeconds =
        bounded(file, QStringLiteral("Recording/RowIntervalSeconds"), 0,
                RecordingSettings::kMaxRowIntervalSeconds, defaults.rowIntervalSeconds);
    // The limit is kept between 1 and 2000 MB, so 0 or 5000 in the file read as the default 50.
    settings.fileLimitMB =
        bounded(file, QStringLiteral("Recording/FileLimitMB"), RecordingSettings::kMinFileLimitMB,
                RecordingSettings::kMaxFileLimitMB, defaults.fileLimitMB);
    return settings;
}

QString writeRecordingSettings(const QString& path, const RecordingSettings& settings)
{
    const QString text =
        QStringLiteral("[Recording]\nRecord=%1\nRowIntervalSeconds=%2\n"
                       "FileLimitMB=%3\n")
            .arg(settings.record ? QStringLiteral("true") : QStringLiteral("false"))
            .arg(settings.rowIntervalSeconds)
            .arg(settings.fileLimitMB);
    return writeWholeFile(path, text.toUtf8());
}
