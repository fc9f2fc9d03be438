#include "RecordingFiles.h"

#include "DurableFile.h"
#include "FileSyncer.h"
#include "RecordingFormat.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <limits>

namespace {

// room kept in a file for the note that says where it continues
constexpr qint64 kClosingNoteBytes = 160;
// files of the same second before giving up on a name
constexpr int kNamesPerSecond = 1000;
// a file begun this long ago that has no name yet was left by a program that ended
constexpr int kStalePartSeconds = 60;
// the longest head a recording has before its column line
constexpr qint64 kLongestHead = 4096;
constexpr qint64 kTailChunk = 65536;

// The texts of this file, translated in the context "RecordingFiles".
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(RecordingFiles)
};

// Whether the file's column line is that of a recording.
bool holdsRecording(QFile& file)
{
    const QByteArray head = file.read(kLongestHead);
    for (const QByteArray& line : head.split('\n')) {
        if (!line.startsWith('#'))
            return line + '\n' == RecordingFormat::columnLine();
    }
    return false;
}

// Where the file's last whole line begins and ends (after its line feed); the end is -1 when
// the file has no whole line.
std::pair<qint64, qint64> lastWholeLine(QFile& file)
{
    qint64 end = -1;
    for (qint64 chunkEnd = file.size(); chunkEnd > 0;) {
        const qint64 chunkStart = qMax<qint64>(0, chunkEnd - kTailChunk);
        if (!file.seek(chunkStart))
            return {-1, -1};
        const QByteArray chunk = file.read(chunkEnd - chunkStart);
        for (qint64 at = chunk.size() - 1; at >= 0; --at) {
            if (chunk[int(at)] != '\n')
                continue;
            if (end < 0) {
                end = chunkStart + at + 1;
                continue;
            }
            return {chunkStart + at + 1, end};
        }
        chunkEnd = chunkStart;
    }
    return {0, end};
}

// What kept a file from being made in the recordings folder, as the system's error number tells
// it: the state of the folder or the disk, for the operator.
QString folderState(int errorNumber)
{
    switch (errorNumber) {
    case EACCES:
    case EPERM:
    case EROFS:
        return Texts::tr("the folder is read-only");
    case ENOSPC:
        return Texts::tr("the disk is full");
#ifdef EDQUOT
    case EDQUOT:
        return Texts::tr("the disk quota is used up");
#endif
    case ENOENT:
        return Texts::tr("the folder does not exist");
    case ENOTDIR:
        return Texts::tr("it is no folder");
    case EFBIG:
        return Texts::tr("the limit on the size of files leaves no room for one");
    case EEXIST:
        return Texts::tr("every file name of this second is taken");
    case 0:
        return Texts::tr("the new file could not be given its name");
    default:
        return qt_error_string(errorNumber);
    }
}

} // namespace

RecordingFiles::RecordingFiles(const QString& folder, FileSyncer& syncer)
    : m_folder(folder), m_syncer(syncer), m_fileLimit(std::numeric_limits<qint64>::max())
{
}

RecordingFiles::~RecordingFiles() = default;

QString RecordingFiles::filePath() const
{
    return m_file ? m_file->path() : QString();
}

qint64 RecordingFiles::fileSize() const
{
    return m_file ? m_file->size() + m_pending.size() : 0;
}

QString RecordingFiles::begin(qint64 time, const QString& note)
{
    if (!QFileInfo::exists(m_folder)) {
        if (!QDir().mkpath(m_folder))
            return Texts::tr("No recording file could be made in \"%1\": the folder cannot be "
                             "created.")
                .arg(QDir::toNativeSeparators(m_folder));
        m_syncer.syncFolder(QFileInfo(m_folder).absolutePath());
    }
    removeStaleParts();
    return openFile(time, note);
}

void RecordingFiles::removeStaleParts()
{
    // left by a program that ended while it began a file; one of a running program is younger
    const QDateTime before = QDateTime::currentDateTime().addSecs(-kStalePartSeconds);
    for (const QFileInfo& part :
         QDir(m_folder).entryInfoList({QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden))
        if (part.lastModified() < before)
            QFile::remove(part.absoluteFilePath());
}

QString RecordingFiles::openFile(qint64 time, const QString& note)
{
    // The file takes its name only once it holds its head, so that a recording ended at any
    // moment leaves no file that a reader cannot take.
    const QString part = QDir(m_folder).filePath(QStringLiteral(".%1.%2.part")
                                                     .arg(RecordingFormat::fileName(time))
                                                     .arg(QCoreApplication::applicationPid()));
    QFile::remove(part);
    QString error;
    int errorNumber = 0;
    std::unique_ptr<DurableFile> file = DurableFile::create(part, &error, &errorNumber);
    if (!file)
        return cannotMakeFile(errorNumber);
    error = file->append(RecordingFormat::header(m_times, time, note));
    bool exists = true;
    for (int sequence = 1; error.isEmpty() && exists; ++sequence) {
        error = file->rename(QDir(m_folder).filePath(RecordingFormat::fileName(time, sequence)),
                             &exists);
        if (exists && sequence < kNamesPerSecond)
            error.clear();
    }
    if (!error.isEmpty()) {
        QFile::remove(part);
        return cannotMakeFile(file->errorNumber());
    }
    m_syncer.syncFolder(m_folder);
    m_file = std::move(file);
    m_syncer.watch(m_file);
    m_syncer.written();
    m_rowsInFile = 0;
    const QDate day = QDateTime::fromMSecsSinceEpoch(time).date();
    m_dayStart = day.startOfDay().toMSecsSinceEpoch();
    m_dayEnd = day.addDays(1).startOfDay().toMSecsSinceEpoch();
    return {};
}

// The file being made is the program's own business until it has its name: the operator hears of
// the folder and what kept the file from it.
QString RecordingFiles::cannotMakeFile(int errorNumber) const
{
    return Texts::tr("No recording file could be made in \"%1\": %2.")
        .arg(QDir::toNativeSeparators(m_folder), folderState(errorNumber));
}

bool RecordingFiles::needsNewFile(qint64 time, qint64 bytes) const
{
    if (time < m_dayStart || time >= m_dayEnd)
        return true;
    return m_rowsInFile > 0 && fileSize() + bytes + kClosingNoteBytes > m_fileLimit;
}

QString RecordingFiles::continueInNewFile(qint64 time)
{
    QString error = flush();
    if (!error.isEmpty())
        return error;
    // the file being written until the new one has its head
    const std::shared_ptr<DurableFile> previous = m_file;
    error = openFile(time, RecordingFormat::continuedFrom(QFileInfo(previous->path()).fileName()));
    if (!error.isEmpty())
        return error;
    QByteArray closing;
    RecordingFormat::appendNote(closing, m_times, time,
                                RecordingFormat::continuedIn(QFileInfo(m_file->path()).fileName()));
    error = previous->append(closing);
    m_syncer.finish(previous);
    return error;
}

QString RecordingFiles::addRow(const TrendRow& row)
{
    if (!m_file)
        return {};
    m_line.clear();
    RecordingFormat::appendRow(m_line, m_times, row);
    if (needsNewFile(row.time, m_line.size())) {
        QString error = continueInNewFile(row.time);
        if (!error.isEmpty())
            return error;
    }
    m_pending += m_line;
    ++m_rowsInFile;
    return {};
}

void RecordingFiles::addNote(qint64 time, const QString& text)
{
    if (m_file)
        RecordingFormat::appendNote(m_pending, m_times, time, text);
}

QString RecordingFiles::end(qint64 time, const QString& note)
{
    if (!m_file)
        return {};
    RecordingFormat::appendNote(m_pending, m_times, time, note);
    QString error = flush();
    if (error.isEmpty())
        m_syncer.finish(std::exchange(m_file, nullptr));
    return error;
}

QString RecordingFiles::flush()
{
    if (!m_file || m_pending.isEmpty())
        return {};
    QString error = m_file->append(m_pending);
    m_pending.clear();
    if (error.isEmpty())
        m_syncer.written();
    return error;
}

void RecordingFiles::abandon()
{
    m_pending.clear();
    if (m_file)
        m_syncer.finish(std::exchange(m_file, nullptr));
}

void RecordingFiles::closeUnfinished(qint64 time)
{
    // the operator may have started a recording before the program's start got this far
    const QString written = m_file ? QFileInfo(m_file->path()).absoluteFilePath() : QString();
    for (const QFileInfo& file :
         QDir(m_folder).entryInfoList({QStringLiteral("*.plt")}, QDir::Files, QDir::Name))
        if (file.absoluteFilePath() != written)
            closeIfUnfinished(file.absoluteFilePath(), time);
}

void RecordingFiles::closeIfUnfinished(const QString& path, qint64 time)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !holdsRecording(file))
        return;
    const auto [lineStart, lineEnd] = lastWholeLine(file);
    if (file.error() != QFile::NoError || lineEnd < 0)
        return;
    file.seek(lineStart);
    const QByteArray lastLine = file.read(lineEnd - lineStart).chopped(1);
    const bool closed = RecordingFormat::isClosingNote(lastLine);
    if (closed && lineEnd == file.size())
        return;
    QString error;
    const std::shared_ptr<DurableFile> unfinished = DurableFile::openToAppend(path, &error);
    if (!unfinished)
        return;
    error = unfinished->truncate(lineEnd);
    if (error.isEmpty() && !closed) {
        QByteArray note;
        RecordingFormat::appendNote(note, m_times, time, RecordingFormat::notClosed());
        unfinished->append(note);
    }
    m_syncer.finish(unfinished);
}
