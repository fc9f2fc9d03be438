#pragma once

#include "PlotDataFile.h"
#include "PlotTimeText.h"
#include "RecordingFormat.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <charconv>
#include <cmath>
#include <vector>

// A recording file read back line by line, checking its form as strictly as a reader must: the
// head's notes, the column line, then rows of a time and six values and notes, every line
// whole; and read by the plot window's reader, which must take every row.
struct RecordingContent
{
    struct Row
    {
        qint64 time;
        std::array<double, 6> values; // NaN where empty
    };

    QString error;         // empty when the file has the form of a recording
    QStringList headNotes; // the head's notes without "# " and the time
    std::vector<Row> rows;
    // the notes among and after the rows, without "# " and the time, and how many rows stood
    // before each
    QVector<QPair<int, QString>> notes;

    bool isValid() const { return error.isEmpty(); }
    QStringList noteTexts() const
    {
        QStringList texts;
        for (const auto& note : notes)
            texts << note.second;
        return texts;
    }
};

inline QString RecordingNoteText(const QByteArray& line)
{
    const int space = line.indexOf(' ', 2);
    if (space < 0 || !parsePlotTime(line.constData() + 2, space - 2))
        return {};
    return QString::fromUtf8(line.mid(space + 1));
}

// With `leaveOutCutLastLine` an incomplete last line is left out, as a reader of files that a
// crash may have cut does.
inline RecordingContent ReadRecording(const QString& path, bool leaveOutCutLastLine = false)
{
    RecordingContent content;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        content.error = QStringLiteral("cannot open %1").arg(path);
        return content;
    }
    QByteArray bytes = file.readAll();
    if (leaveOutCutLastLine)
        bytes.truncate(bytes.lastIndexOf('\n') + 1);
    if (!bytes.endsWith('\n')) {
        content.error = QStringLiteral("the last line is not whole");
        return content;
    }
    QByteArrayList lines = bytes.split('\n');
    lines.removeLast();
    bool columns = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const auto fail = [&](const char* what) {
            content.error = QStringLiteral("line %1: %2: %3")
                                .arg(i + 1)
                                .arg(QLatin1String(what), QString::fromUtf8(line));
        };
        if (line.startsWith('#')) {
            if (i == 0)
                continue; // the file's title
            const QString text = RecordingNoteText(line);
            if (text.isEmpty())
                return fail("a note without its time"), content;
            if (columns)
                content.notes.append({int(content.rows.size()), text});
            else
                content.headNotes << text;
            continue;
        }
        if (!columns) {
            if (line + '\n' != RecordingFormat::columnLine())
                return fail("no column line"), content;
            columns = true;
            continue;
        }
        const QByteArrayList fields = line.split('\t');
        if (fields.size() != 7)
            return fail("not seven columns"), content;
        RecordingContent::Row row{};
        const std::optional<qint64> time = parsePlotTime(fields[0].constData(), fields[0].size());
        if (!time)
            return fail("no time"), content;
        row.time = *time;
        for (int column = 0; column < 6; ++column) {
            const QByteArray& field = fields[column + 1];
            row.values[size_t(column)] = std::nan("");
            if (field.isEmpty())
                continue;
            const auto result = std::from_chars(field.constData(), field.constData() + field.size(),
                                                row.values[size_t(column)]);
            if (result.ec != std::errc() || result.ptr != field.constData() + field.size())
                return fail("no number"), content;
        }
        content.rows.push_back(row);
    }
    if (!columns)
        return content.error = QStringLiteral("no column line"), content;
    const PlotFileContent loaded = readPlotFile(path);
    if (!loaded.store)
        content.error = QStringLiteral("the plot reader refuses it: ") + loaded.error;
    else if (loaded.store->rowCount() != qint64(content.rows.size()))
        content.error = QStringLiteral("the plot reader takes %1 of %2 rows")
                            .arg(loaded.store->rowCount())
                            .arg(content.rows.size());
    return content;
}

// The recording files of `folder`, oldest name first.
inline QStringList RecordingPaths(const QString& folder)
{
    QStringList paths;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.plt")}, QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}
