#include "SettingsFile.h"

#include "ByteImage.h"
#include "FileWriter.h"
#include "RecordImages.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("SettingsFile", text);
}

// The bytes of the longest file the program reads: the communication block, the slots and two
// lists of SettingsImage::MaxSteps steps each.
constexpr qint64 kMaxFileBytes = 64 + 22 * SettingsImage::SlotSize + 4 +
                                 qint64(SettingsImage::MaxSteps) * ProgramStepImageSize + 4 +
                                 qint64(SettingsImage::MaxSteps) * GoNGStepImageSize;

// Reads a step count and its records. The count is not trusted: records are read one by one
// until it is reached, the bytes run out or the list is as long as a list may be, never
// allocated up front. A list cut short at that length makes the file incomplete.
template <typename Record>
QVector<Record> ReadRecords(ByteReader& in, int imageSize, Record (*fromImage)(const QByteArray&),
                            bool& complete)
{
    const qint32 count = in.int32();
    QVector<Record> records;
    for (qint32 i = 0; i < count && in.ok(); ++i) {
        if (records.size() == SettingsImage::MaxSteps) {
            complete = false;
            break;
        }
        const QByteArray image = in.bytes(imageSize);
        if (in.ok())
            records.append(fromImage(image));
    }
    return records;
}

QByteArrayList ReadSlots(ByteReader& in, int count)
{
    QByteArrayList texts;
    for (int i = 0; i < count; ++i) {
        const QByteArray text = in.fixedText(SettingsImage::SlotSize);
        if (!in.ok())
            break;
        texts.append(text);
    }
    return texts;
}

} // namespace

SettingsImage DefaultSettingsImage()
{
    SettingsImage image;
    image.comm = TCommConfig();
    for (int i = 0; i < SettingsImage::CaptionCount; ++i)
        image.hotkeyCaptions << QByteArrayLiteral("0V/0A;0V/0A;0V/0A");
    // per channel row: start, stop, increment, then the interval shared by all rows
    for (int row = 0; row < 3; ++row)
        image.scanCells << "1"
                        << "6"
                        << "1"
                        << "1";
    image.programSteps = {TProgramStep()};
    image.goNGSteps = {TGoNGStep()};
    return image;
}

bool PathHasCommBlock(const QString& path)
{
    return !path.toUpper().contains(QLatin1String(".PAR"));
}

QString ParameterFilePath(const QString& chosen)
{
    return chosen.contains(QLatin1String(".PAR")) ? chosen : chosen + QStringLiteral(".PAR");
}

QByteArray EncodeSettings(const SettingsImage& image)
{
    Q_ASSERT(image.hotkeyCaptions.size() == SettingsImage::CaptionCount);
    Q_ASSERT(image.scanCells.size() == SettingsImage::ScanCellCount);
    ByteWriter out;
    if (image.comm)
        out.putBytes(CommConfigImage(*image.comm));
    for (const QByteArray& text : image.hotkeyCaptions + image.scanCells)
        out.putTerminatedText(text, SettingsImage::SlotSize);
    out.putInt32(image.programSteps.size());
    for (const TProgramStep& step : image.programSteps)
        out.putBytes(ProgramStepImage(step));
    out.putInt32(image.goNGSteps.size());
    for (const TGoNGStep& step : image.goNGSteps)
        out.putBytes(GoNGStepImage(step));
    return out.bytes();
}

DecodedSettings DecodeSettings(const QByteArray& bytes, bool withCommBlock)
{
    DecodedSettings decoded;
    SettingsImage& image = decoded.image;
    ByteReader in(bytes);
    if (withCommBlock) {
        const QByteArray block = in.bytes(CommConfigImageSize);
        if (in.ok())
            image.comm = CommConfigFromImage(block);
    }
    image.hotkeyCaptions = ReadSlots(in, SettingsImage::CaptionCount);
    image.scanCells = ReadSlots(in, SettingsImage::ScanCellCount);
    image.programSteps =
        ReadRecords(in, ProgramStepImageSize, &ProgramStepFromImage, decoded.complete);
    // after a list cut at its longest, where the next one starts is not known
    if (decoded.complete)
        image.goNGSteps = ReadRecords(in, GoNGStepImageSize, &GoNGStepFromImage, decoded.complete);
    decoded.complete = decoded.complete && in.ok();
    return decoded;
}

SettingsReadResult ReadSettingsImage(const QString& path)
{
    SettingsReadResult result;
    QFile file(path);
    if (!file.exists())
        return result;
    // Opening a named pipe or a device would wait for a writer, and the start with it.
    if (!QFileInfo(path).isFile()) {
        result.status = SettingsReadResult::Failed;
        result.error = Tr("Cannot open \"%1\": it is not a regular file.")
                           .arg(QFileInfo(path).absoluteFilePath());
        return result;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = SettingsReadResult::Failed;
        result.error = Tr("Cannot open \"%1\": %2")
                           .arg(QFileInfo(path).absoluteFilePath(), file.errorString());
        return result;
    }
    result.status = SettingsReadResult::Read;
    // Bytes beyond what the format can hold are never settings (and are ignored anyway).
    result.settings = DecodeSettings(file.read(kMaxFileBytes), PathHasCommBlock(path));
    return result;
}

QString WriteSettingsImage(const QString& path, const SettingsImage& image)
{
    return WriteWholeFile(path, EncodeSettings(image));
}

QString KeepDamagedFile(const QString& path, QString* error)
{
    constexpr int kMostKept = 1000;
    for (int n = 1; n <= kMostKept; ++n) {
        const QString kept =
            path + (n == 1 ? QStringLiteral(".damaged") : QStringLiteral(".damaged-%1").arg(n));
        if (QFileInfo::exists(kept) || QFileInfo(kept).isSymLink())
            continue;
        QFile file(path);
        if (file.rename(kept))
            return kept;
        *error = file.errorString();
        return {};
    }
    *error = Tr("%1 damaged copies are kept already").arg(kMostKept);
    return {};
}
