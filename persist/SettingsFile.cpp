#include "SettingsFile.h"

#include "ByteImage.h"
#include "Channels.h"
#include "FileWriter.h"
#include "RecordImages.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

// The texts of this file, translated in the context "SettingsFile".
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(SettingsFile)
};

// The bytes of the longest file the program reads: the communication block, the slots and two
// lists of SettingsImage::kMaxSteps steps each.
constexpr qint64 kMaxFileBytes = 64 + 22 * SettingsImage::kSlotSize + 4 +
                                 qint64(SettingsImage::kMaxSteps) * kProgramStepImageSize + 4 +
                                 qint64(SettingsImage::kMaxSteps) * kGoNGStepImageSize;

// Reads a step count and its records. The count is not trusted: records are read one by one
// until it is reached, the bytes run out or the list is as long as a list may be, never
// allocated up front. A list cut short at that length makes the file incomplete.
template <typename Record>
QVector<Record> readRecords(ByteReader& in, int imageSize, Record (*fromImage)(const QByteArray&),
                            bool& complete)
{
    const qint32 count = in.int32();
    QVector<Record> records;
    for (qint32 i = 0; i < count && in.ok(); ++i) {
        if (records.size() == SettingsImage::kMaxSteps) {
            complete = false;
            break;
        }
        const QByteArray image = in.bytes(imageSize);
        if (in.ok())
            records.append(fromImage(image));
    }
    return records;
}

QByteArrayList readSlots(ByteReader& in, int count)
{
    QByteArrayList texts;
    for (int i = 0; i < count; ++i) {
        const QByteArray text = in.fixedText(SettingsImage::kSlotSize);
        if (!in.ok())
            break;
        texts.append(text);
    }
    return texts;
}

} // namespace

SettingsImage defaultSettingsImage()
{
    SettingsImage image;
    image.comm = TCommConfig();
    for (int i = 0; i < SettingsImage::kCaptionCount; ++i)
        image.hotkeyCaptions << QByteArrayLiteral("0V/0A;0V/0A;0V/0A");
    // per channel row: start, stop, increment, then the interval shared by all rows
    for (int row = 0; row < kChannelCount; ++row)
        image.scanCells << "1"
                        << "6"
                        << "1"
                        << "1";
    image.programSteps = {TProgramStep()};
    image.goNGSteps = {TGoNGStep()};
    return image;
}

bool pathHasCommBlock(const QString& path)
{
    return !path.toUpper().contains(QLatin1String(".PAR"));
}

QString parameterFilePath(const QString& chosen)
{
    return chosen.contains(QLatin1String(".PAR")) ? chosen : chosen + QStringLiteral(".PAR");
}

QByteArray encodeSettings(const SettingsImage& image)
{
    Q_ASSERT(image.hotkeyCaptions.size() == SettingsImage::kCaptionCount);
    Q_ASSERT(image.scanCells.size() == SettingsImage::kScanCellCount);
    ByteWriter out;
    if (image.comm)
        out.putBytes(commConfigImage(*image.comm));
    for (const QByteArray& text : image.hotkeyCaptions + image.scanCells)
        out.putTerminatedText(text, SettingsImage::kSlotSize);
    out.putInt32(image.programSteps.size());
    for (const TProgramStep& step : image.programSteps)
        out.putBytes(programStepImage(step));
    out.putInt32(image.goNGSteps.size());
    for (const TGoNGStep& step : image.goNGSteps)
        out.putBytes(goNGStepImage(step));
    return out.bytes();
}

DecodedSettings decodeSettings(const QByteArray& bytes, bool withCommBlock)
{
    DecodedSettings decoded;
    SettingsImage& image = decoded.image;
    ByteReader in(bytes);
    if (withCommBlock) {
        const QByteArray block = in.bytes(kCommConfigImageSize);
        if (in.ok())
            image.comm = commConfigFromImage(block);
    }
    image.hotkeyCaptions = readSlots(in, SettingsImage::kCaptionCount);
    image.scanCells = readSlots(in, SettingsImage::kScanCellCount);
    image.programSteps =
        readRecords(in, kProgramStepImageSize, &programStepFromImage, decoded.complete);
    // after a list cut at its longest, where the next one starts is not known
    if (decoded.complete)
        image.goNGSteps = readRecords(in, kGoNGStepImageSize, &goNGStepFromImage, decoded.complete);
    decoded.complete = decoded.complete && in.ok();
    return decoded;
}

SettingsReadResult readSettingsImage(const QString& path)
{
    SettingsReadResult result;
    QFile file(path);
    if (!file.exists())
        return result;
    // Opening a named pipe or a device would wait for a writer, and the start with it.
    if (!QFileInfo(path).isFile()) {
        result.status = SettingsReadResult::Failed;
        result.error = Texts::tr("Cannot open \"%1\": it is not a regular file.")
                           .arg(QFileInfo(path).absoluteFilePath());
        return result;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = SettingsReadResult::Failed;
        result.error = Texts::tr("Cannot open \"%1\": %2")
                           .arg(QFileInfo(path).absoluteFilePath(), file.errorString());
        return result;
    }
    result.status = SettingsReadResult::Read;
    // Bytes beyond what the format can hold are never settings (and are ignored anyway).
    result.settings = decodeSettings(file.read(kMaxFileBytes), pathHasCommBlock(path));
    return result;
}

QString writeSettingsImage(const QString& path, const SettingsImage& image)
{
    return writeWholeFile(path, encodeSettings(image));
}

QString keepDamagedFile(const QString& path, QString* error)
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
    *error = Texts::tr("%1 damaged copies are kept already").arg(kMostKept);
    return {};
}
