/*
 * Checks the byte layouts the settings code writes and reads: the 64-byte comm block, the
 * fixed-size program and GO/NG step records, and the container that joins hotkey captions, scan
 * cells and the two step lists. Most cases encode an image in memory and compare bytes at known
 * offsets, or give the decoder cut or altered copies of a good encoding and count what it keeps.
 * The file cases work in a temporary folder. They check that a write replaces a file whole or
 * leaves it untouched, that huge files and files that are not regular are read safely, and that
 * damaged files are renamed aside. FileSizeLimit changes process-wide limits for the life of one
 * object, and PeakMemory reads the process's memory high-water mark.
 */
#include "CommConfig.h"
#include "RecordImages.h"
#include "SettingsFile.h"
#include "StepRecords.h"
#include "support/FileBytes.h"

#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Lets expected layouts be written out byte by byte as hex text.
QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

// Files of this process may grow to `bytes` at most while it lives, as under a file-size limit
// with SIGXFSZ ignored: a write beyond the limit fails with EFBIG.
class FileSizeLimit
{
public:
    // Saves the current limit and the SIGXFSZ handler before changing either, so the destructor
    // can put both back; only the soft limit rlim_cur is lowered, the hard limit keeps its value.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of raising a
        // signal that would end the test process.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit is lifted before the old handler comes back, so a later write cannot raise
        // SIGXFSZ under the restored handler.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

// The largest amount of memory the process has held so far, in bytes.
qint64 PeakMemory()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is in kilobytes on Linux, hence the factor of 1024; it is a high-water mark that
    // only rises, so the difference of two calls shows how far the code between them raised the
    // peak.
    return qint64(usage.ru_maxrss) * 1024;
}

} // namespace

// The fixed binary layouts of the settings block, the step records and the settings container.
class TestSettingsImage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void defaultCommBlockBytes();
    void portNameOfElevenCharacters();
    void baudRateIndex_data();
    void baudRateIndex();
    void defaultStepRecordBytes();
    void containerSizesAndOffsets();
    void blockTest_data();
    void blockTest();
    void damagedFiles_data();
    void damagedFiles();
    void writeReplacesWholeFileAndReportsFailure();
    void failedWriteLeavesTheOldFile_data();
    void failedWriteLeavesTheOldFile();
    void hugeFilesAreReadOnlyAsFarAsTheFormatGoes_data();
    void hugeFilesAreReadOnlyAsFarAsTheFormatGoes();
    void damagedFilesAreKeptUnderNewNames();
    void whatIsNoRegularFileIsNotRead_data();
    void whatIsNoRegularFileIsNotRead();
};

void TestSettingsImage::defaultCommBlockBytes()
{
    // The default block is 64 bytes: a four-byte leading field, a 12-byte port-name slot at
    // offsets 4 to 15, then from offset 16 six 8-byte values with the same default bit pattern.
    const QByteArray image = commConfigImage(TCommConfig());
    QCOMPARE(image.size(), 64);
    QCOMPARE(image.left(24), Hex("01000000"
                                 "434F4D31"
                                 "0000000000000000"
                                 "7B14AE47E17A843F"));
    // Offsets 24, 32, 40, 48 and 56 each repeat the 8 bytes found at offset 16.
    for (int offset = 24; offset < 64; offset += 8)
        QCOMPARE(image.mid(offset, 8), Hex("7B14AE47E17A843F"));
    QCOMPARE(commConfigFromImage(image), TCommConfig());
}

void TestSettingsImage::portNameOfElevenCharacters()
{
    TCommConfig config;
    // The 14-character name cannot fit, so only the first 11 characters are kept.
    config.setPortName(QStringLiteral("ttyUSB12345678")); // cut to 11 characters
    const QByteArray image = commConfigImage(config);
    // Bytes 4 to 15: the 11 kept characters, then a zero at offset 15.
    QCOMPARE(image.mid(4, 12), QByteArray("ttyUSB12345") + '\0');
    const TCommConfig readBack = commConfigFromImage(image);
    QCOMPARE(readBack.portNameText(), QStringLiteral("ttyUSB12345"));

    // Overwriting offset 15 with a letter still reads back 11 characters, so the reader takes at
    // most 11 bytes and does not rely on a terminator there.
    QByteArray noFiller = image;
    noFiller[15] = 'Z'; // the filler byte carries nothing
    QCOMPARE(commConfigFromImage(noFiller).portNameText(), QStringLiteral("ttyUSB12345"));
}

void TestSettingsImage::baudRateIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("baudRate"); // 0: keep the port's rate
    // Indices 0 to 3 give 4800, 9600, 19200 and 38400; indices out of range, such as 7 or -1, give
    // an empty optional, which value_or turns into 0.
    QTest::newRow("0") << 0 << 4800;
    QTest::newRow("1") << 1 << 9600;
    QTest::newRow("2") << 2 << 19200;
    QTest::newRow("3") << 3 << 38400;
    QTest::newRow("7") << 7 << 0;
    QTest::newRow("-1") << -1 << 0;
}

void TestSettingsImage::baudRateIndex()
{
    QFETCH(int, index);
    QFETCH(int, baudRate);
    QCOMPARE(baudRateForIndex(index).value_or(0), baudRate);
}

void TestSettingsImage::defaultStepRecordBytes()
{
    // Each text field is 10 bytes: one character padded with zeros.
    const QByteArray one = QByteArray("1") + QByteArray(9, '\0');
    const QByteArray zero = QByteArray("0") + QByteArray(9, '\0');
    const QByteArray time = Hex("000000000000F03F");

    // Program record: six 10-byte fields (60 bytes), 4 zero filler bytes, then an 8-byte time
    // value, 72 bytes in all.
    const QByteArray program = programStepImage(TProgramStep());
    QCOMPARE(program, one.repeated(6) + QByteArray(4, '\0') + time);

    // GO/NG record: three groups of one, one, zero fields (90 bytes), 6 filler bytes and the
    // 8-byte time, 104 bytes in all.
    const QByteArray goNG = goNGStepImage(TGoNGStep());
    QCOMPARE(goNG, (one + one + zero).repeated(3) + QByteArray(6, '\0') + time);

    // a foreign record with ten characters and filler noise reads and writes back whole
    QByteArray foreign = program;
    // Offsets 10 to 19 are the second field; filled to all ten bytes with no terminator, it reads
    // back as Current[0] with ten characters.
    foreign.replace(10, 10, "0123456789");
    foreign.replace(60, 4, "\xAA\xBB\xCC\xDD");
    const TProgramStep step = programStepFromImage(foreign);
    QCOMPARE(step.Current[0], QByteArray("0123456789"));
    // Only the first 60 bytes are compared, so what the encoder puts into the filler is not
    // checked.
    QCOMPARE(programStepImage(step).left(60), foreign.left(60));
}

void TestSettingsImage::containerSizesAndOffsets()
{
    // Default image: 64-byte comm block + 2208 container bytes + one 72-byte program step + one
    // 104-byte GO/NG step = 2448 bytes.
    SettingsImage image = defaultSettingsImage();
    QCOMPARE(encodeSettings(image).size(), 2448);
    // Without the comm block the container starts at offset 0; with 2 program and 3 GO/NG steps
    // the size is 2208 + 144 + 312 = 2664.
    image.comm.reset();
    image.programSteps.append(TProgramStep());
    image.goNGSteps.append({TGoNGStep(), TGoNGStep()});
    const QByteArray bytes = encodeSettings(image);
    QCOMPARE(bytes.size(), 2208 + 72 * 2 + 104 * 3);
    // The first caption slot holds its 17 characters and a zero, 18 bytes.
    QCOMPARE(bytes.left(18), QByteArray("0V/0A;0V/0A;0V/0A") + '\0');
    // Offset 2200 holds the program-step count, two after one step was added to the default one;
    // with the comm block in front the same field sits at 2264.
    QCOMPARE(bytes.mid(2200, 4), Hex("02000000"));

    // False goes with these comm-less bytes; damagedFiles passes true for bytes that start with
    // the block.
    const DecodedSettings decoded = decodeSettings(bytes, false);
    QVERIFY(decoded.complete);
    QCOMPARE(decoded.image.hotkeyCaptions, image.hotkeyCaptions);
    QCOMPARE(decoded.image.scanCells, image.scanCells);
    QCOMPARE(decoded.image.programSteps, image.programSteps);
    QCOMPARE(decoded.image.goNGSteps, image.goNGSteps);

    QByteArray fullSlot = bytes;
    // A caption slot is 100 bytes; one filled to its end reads back as exactly those 100
    // characters and takes nothing from the next slot.
    fullSlot.replace(0, 100, QByteArray(100, 'A')); // no terminator in the slot
    QCOMPARE(decodeSettings(fullSlot, false).image.hotkeyCaptions.first(), QByteArray(100, 'A'));
}

void TestSettingsImage::blockTest_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("hasBlock");
    // Only the settings file starts with the comm block; a parameter file in either letter case
    // does not, and neither does Config.dat inside a folder named My.Params.
    QTest::newRow("settings file") << "/opt/psu/Config.dat" << true;
    QTest::newRow("parameter file") << "/home/op/Lab1.PAR" << false;
    QTest::newRow("mixed case") << "/home/op/Lab1.Par" << false;
    QTest::newRow("folder") << "/home/op/My.Params/Config.dat" << false;
}

void TestSettingsImage::blockTest()
{
    QFETCH(QString, path);
    QFETCH(bool, hasBlock);
    QCOMPARE(pathHasCommBlock(path), hasBlock);
}

void TestSettingsImage::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<int>("captions");
    QTest::addColumn<int>("programSteps");
    QTest::addColumn<int>("goNGSteps");

    // Every row starts from the default encoding: comm block at 0, captions from 64, program-step
    // count at 2264, its one 72-byte record at 2268, then the GO/NG count and its record.
    const QByteArray good = encodeSettings(defaultSettingsImage());
    QTest::newRow("intact") << good << true << 10 << 1 << 1;
    QTest::newRow("empty") << QByteArray() << false << 0 << 0 << 0;
    // 64 + 350 bytes keep the comm block and three whole 100-byte caption slots; the fourth slot
    // is cut after 50 bytes and dropped.
    QTest::newRow("ends in captions") << good.left(64 + 350) << false << 3 << 0 << 0;
    // One byte short, the last GO/NG record is incomplete and is not kept.
    QTest::newRow("ends in first GO/NG record")
        << good.left(good.size() - 1) << false << 10 << 1 << 0;
    // After the first program record only 108 bytes remain (GO/NG count 4 + record 104); one more
    // 72-byte program step is read from them, and the 36 bytes left cannot make another.
    QByteArray absurd = good;
    absurd.replace(2264, 4, Hex("FFFFFF7F")); // 2^31 - 1 program steps announced
    QTest::newRow("absurd count") << absurd << false << 10 << 2 << 0;
    // The count is replaced and the one program record is removed, so the GO/NG part follows at
    // once; a negative count reads as no steps and the rest decodes in full.
    QByteArray negative = good.left(2264) + Hex("F6FFFFFF") + good.mid(2268 + 72);
    QTest::newRow("negative count") << negative << true << 10 << 0 << 1;
    QByteArray zero = good.left(2264) + Hex("00000000") + good.mid(2268 + 72);
    QTest::newRow("zero count") << zero << true << 10 << 0 << 1;
    // a list longer than any list may be is read up to that length
    QByteArray tooLong = good.left(2264);
    // kMaxSteps + 1 records really follow, yet only kMaxSteps are kept and the result is marked
    // incomplete.
    tooLong += Hex("A1860100"); // 100001 program steps, all of them there
    for (int step = 0; step <= SettingsImage::kMaxSteps; ++step)
        tooLong += programStepImage(TProgramStep());
    tooLong += good.mid(2268 + 72);
    QTest::newRow("list beyond the longest")
        << tooLong << false << 10 << SettingsImage::kMaxSteps << 0;
}

void TestSettingsImage::damagedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, complete);
    QFETCH(int, captions);
    QFETCH(int, programSteps);
    QFETCH(int, goNGSteps);
    // True here, as every row's bytes begin with the comm block.
    const DecodedSettings decoded = decodeSettings(bytes, true);
    QCOMPARE(decoded.complete, complete);
    QCOMPARE(decoded.image.hotkeyCaptions.size(), captions);
    QCOMPARE(decoded.image.programSteps.size(), programSteps);
    QCOMPARE(decoded.image.goNGSteps.size(), goNGSteps);
}

void TestSettingsImage::writeReplacesWholeFileAndReportsFailure()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Config.dat"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // The old 5000-byte file is longer than the 2448 bytes written; the size check below shows the
    // file is replaced, not overwritten in place.
    old.write(QByteArray(5000, 'x'));
    old.close();
    // An empty string means the write succeeded.
    QCOMPARE(writeSettingsImage(path, defaultSettingsImage()), QString());
    const SettingsReadResult read = readSettingsImage(path);
    QCOMPARE(read.status, SettingsReadResult::Read);
    QVERIFY(read.settings.complete);
    QCOMPARE(QFileInfo(path).size(), 2448);

    // The parent folder does not exist, so the write fails; the error names the path, and reading
    // that path reports Missing.
    const QString unwritable = dir.filePath(QStringLiteral("missing/Config.dat"));
    const QString error = writeSettingsImage(unwritable, defaultSettingsImage());
    QVERIFY(error.contains(unwritable));
    QCOMPARE(readSettingsImage(unwritable).status, SettingsReadResult::Missing);
}

void TestSettingsImage::failedWriteLeavesTheOldFile_data()
{
    QTest::addColumn<qint64>("sizeLimit"); // -1: none
    QTest::addColumn<QString>("name");     // of the file written, in a folder of its own
    QTest::addColumn<bool>("nameIsFolder");
    QTest::addColumn<QString>("reason");
    // With the ten program steps set below, the encoding is 64 + 2208 + 720 + 104 = 3096 bytes, so
    // a 1000-byte limit stops the write partway and a limit of 0 stops it at the first byte.
    QTest::newRow("file-size limit within the file")
        << qint64(1000) << "Config.dat" << false << "File too large";
    QTest::newRow("file-size limit at the first byte")
        << qint64(0) << "Config.dat" << false << "File too large";
    // An empty reason matches any message, so these rows check only that the error names the path.
    QTest::newRow("a folder where the file should be") << qint64(-1) << "Config.dat" << true << "";
    QTest::newRow("folder missing") << qint64(-1) << "missing/Config.dat" << false << "";
}

// A write that fails anywhere leaves the old file exactly as it was and no temporary file
// behind, and says so.
void TestSettingsImage::failedWriteLeavesTheOldFile()
{
    QFETCH(qint64, sizeLimit);
    QFETCH(QString, name);
    QFETCH(bool, nameIsFolder);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // A valid encoding with a marker after it, so any change to the file shows in the final
    // comparison.
    const QByteArray old = encodeSettings(defaultSettingsImage()) + "old";
    // In the folder row a directory takes the file's name; in the missing-folder row no old file
    // can be made.
    if (nameIsFolder)
        QVERIFY(QDir(dir.path()).mkdir(name));
    else if (QFileInfo(path).dir().exists())
        QVERIFY(WriteFile(path, old));
    // The folder's entries before the write; the same list afterwards shows no temporary file was
    // left behind.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    SettingsImage image = defaultSettingsImage();
    image.programSteps = QVector<TProgramStep>(10);
    QString error;
    {
        // The limit lives only inside this block, so it is lifted before the checks below read
        // files.
        std::optional<FileSizeLimit> limit;
        if (sizeLimit >= 0)
            limit.emplace(rlim_t(sizeLimit));
        error = writeSettingsImage(path, image);
    }
    // The error names the absolute path.
    QVERIFY(error.contains(QFileInfo(path).absoluteFilePath()));
    QVERIFY2(error.contains(reason), qPrintable(error));
    if (!nameIsFolder && QFileInfo(path).dir().exists())
        QCOMPARE(ReadFile(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

void TestSettingsImage::hugeFilesAreReadOnlyAsFarAsTheFormatGoes_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("goNGSteps");
    // good settings at the start, then nothing but zero bytes (a sparse file)
    QTest::newRow("1 GiB") << (qint64(1) << 30) << 3;
    QTest::newRow("3 GiB") << (qint64(3) << 30) << 3;
}

void TestSettingsImage::hugeFilesAreReadOnlyAsFarAsTheFormatGoes()
{
    QFETCH(qint64, size);
    QFETCH(int, goNGSteps);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Config.dat"));
    SettingsImage settings = defaultSettingsImage();
    settings.comm->setPortName(QStringLiteral("ttyUSB0"));
    // Two program and three GO/NG steps put data at the end of the encoding, where a reader that
    // stopped early would lose it.
    settings.programSteps = QVector<TProgramStep>(2);
    settings.goNGSteps = QVector<TGoNGStep>(goNGSteps);
    QVERIFY(WriteFile(path, encodeSettings(settings)));
    QFile file(path);
    // resize fills everything past the encoding with zero bytes.
    QVERIFY(file.resize(size));

    const qint64 peakBefore = PeakMemory();
    const SettingsReadResult read = readSettingsImage(path);
    QCOMPARE(read.status, SettingsReadResult::Read);
    QVERIFY(read.settings.complete); // bytes after the lists are ignored
    QCOMPARE(read.settings.image.comm->portNameText(), QStringLiteral("ttyUSB0"));
    QCOMPARE(read.settings.image.goNGSteps.size(), goNGSteps);
    // The peak may rise by less than 64 MiB, far below the file size, so the reader cannot have
    // loaded the whole file.
    QVERIFY(PeakMemory() - peakBefore < (qint64(64) << 20));
}

void TestSettingsImage::damagedFilesAreKeptUnderNewNames()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Config.dat"));
    QString error;
    // Each round puts a new damaged file under the same name and moves it aside: first to
    // .damaged, then .damaged-2 and .damaged-3, leaving nothing under the original name.
    for (int n = 1; n <= 3; ++n) {
        QVERIFY(WriteFile(path, "damaged " + QByteArray::number(n)));
        const QString kept = keepDamagedFile(path, &error);
        QCOMPARE(kept, path + (n == 1 ? QStringLiteral(".damaged")
                                      : QStringLiteral(".damaged-%1").arg(n)));
        QVERIFY(!QFileInfo::exists(path));
    }
    // an earlier damaged file is never overwritten by a later one
    QCOMPARE(ReadFile(path + ".damaged"), QByteArray("damaged 1"));
    QCOMPARE(ReadFile(path + ".damaged-3"), QByteArray("damaged 3"));

    // A missing file gives an empty name and fills the error string.
    QVERIFY(keepDamagedFile(dir.filePath(QStringLiteral("absent")), &error).isEmpty());
    QVERIFY(!error.isEmpty());
}

void TestSettingsImage::whatIsNoRegularFileIsNotRead_data()
{
    QTest::addColumn<bool>("pipe");
    QTest::newRow("named pipe") << true; // reading it would wait for a writer for good
    QTest::newRow("folder") << false;
}

void TestSettingsImage::whatIsNoRegularFileIsNotRead()
{
    QFETCH(bool, pipe);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Config.dat"));
    if (pipe)
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Config.dat")));
    // Both cases come back as Failed rather than blocking or reading, and the error names the
    // absolute path.
    const SettingsReadResult read = readSettingsImage(path);
    QCOMPARE(read.status, SettingsReadResult::Failed);
    QVERIFY(read.error.contains(QFileInfo(path).absoluteFilePath()));
}

QTEST_GUILESS_MAIN(TestSettingsImage)
#include "tst_settingsimage.moc"
