/*
 * Tests how the program picks and loads its translated texts. A locale is mapped to a Windows
 * language id, and that id to an ANSI code page codec. The binary language-file format has a
 * decoder and an encoder. TLoadSource reads an index file to pick a language file by id, falls
 * back to a fixed English file name, loads texts and decodes them with the language's code page.
 * Most TLoadSource cases build a temporary program folder holding an index, language files,
 * folders or named pipes under the expected names, then check which file is chosen and what texts
 * come out; the oversized cases write a head followed by a hole to probe the read bounds.
 */
#include "LanguageFile.h"
#include "LanguageIndex.h"
#include "SystemLanguage.h"
#include "TLoadSource.h"
#include "support/OversizedFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

// `count` entries "T0", "T1", ... written byte by byte, independent of the encoder under test
QByteArray entries(int count)
{
    // Each entry is a two-byte length, low byte first and high byte zero, then the text; every
    // text here is far below 256 bytes.
    QByteArray bytes;
    for (int k = 0; k < count; ++k) {
        const QByteArray text = "T" + QByteArray::number(k);
        bytes += char(text.size());
        bytes += '\0';
        bytes += text;
    }
    return bytes;
}

// a looked-up text, with nothing shown as "<missing>" so that comparisons print it
QString shown(const std::optional<QString>& text)
{
    return text.value_or(QStringLiteral("<missing>"));
}

QByteArray shown(const std::optional<QByteArray>& bytes)
{
    return bytes.value_or(QByteArray("<missing>"));
}

QByteArrayList numberedTexts(int count)
{
    // The texts that entries(count) encodes, for comparing with decoder output.
    QByteArrayList texts;
    for (int k = 0; k < count; ++k)
        texts.append("T" + QByteArray::number(k));
    return texts;
}

// A language file holding one text, `text`.
QByteArray oneTextFile(const QByteArray& text)
{
    // A count of 2 announces one text, as the count is one more than the number of texts; then a
    // two-byte length and the text, which must be under 256 bytes.
    return Hex("0200") + char(text.size()) + '\0' + text;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // QVERIFY2 and QCOMPARE return from writeFile only, so a caller goes on after a failed write,
    // which is still recorded.
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
}

// What stands under a file's name in the program folder.
enum class Entry
{
    Missing,
    IndexNamingGerman,
    Folder,
    NamedPipe
};

void makeEntry(const QDir& dir, const QString& name, Entry entry)
{
    const QString path = dir.filePath(name);
    // Missing leaves the name unused; the pipe is made only on Unix, and elsewhere that row is not
    // added.
    switch (entry) {
    case Entry::Missing:
        return;
    case Entry::IndexNamingGerman:
        // An index line naming German.lng, which the rows using it do not create.
        writeFile(path, "0x0407 German.lng\r\n");
        return;
    case Entry::Folder:
        QVERIFY(dir.mkdir(name));
        return;
    case Entry::NamedPipe:
#ifdef Q_OS_UNIX
        QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
#endif
        return;
    }
}

// The indices the windows take their texts from.
QList<int> usedIndices()
{
    // Inclusive ranges; {7, 17}, for example, adds the eleven indices 7 through 17.
    const int ranges[][2] = {{0, 4},     {7, 17},    {20, 21},   {24, 29},   {32, 35},
                             {37, 39},   {42, 42},   {46, 50},   {54, 59},   {62, 64},
                             {66, 72},   {74, 76},   {82, 101},  {113, 113}, {115, 116},
                             {119, 119}, {121, 121}, {125, 125}, {127, 127}, {132, 132},
                             {142, 142}, {147, 147}, {149, 149}, {153, 161}};
    QList<int> indices;
    for (const auto& range : ranges) {
        for (int index = range[0]; index <= range[1]; ++index)
            indices.append(index);
    }
    return indices;
}

} // namespace

// Registers Entry so that it can serve as a QTest data column.
Q_DECLARE_METATYPE(Entry)

// The language id and code page of the system, the language file codec and the text table that
// finds and loads the language file.
class TestTextTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void languageIdForLocale_data();
    void languageIdForLocale();
    void ansiCodePage_data();
    void ansiCodePage();
    void decodeLanguageFile_data();
    void decodeLanguageFile();
    void encodeLanguageFile();
    void findLanguageFile_data();
    void findLanguageFile();
    void missingFilesLeaveFormDefaults_data();
    void missingFilesLeaveFormDefaults();
    void shortFileKeepsCompleteTexts();
    void textsDecodeFromLanguageCodePage();
    void oversizedLanguageFiles_data();
    void oversizedLanguageFiles();
    void oversizedIndexFiles_data();
    void oversizedIndexFiles();
    void generatedLanguageFiles_data();
    void generatedLanguageFiles();
};

void TestTextTable::languageIdForLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("languageId");
    // A locale whose country has no sublanguage of its own gets its language's default id (en_DE
    // gives 0x0409), and a language with no id at all (eo) gets 0x0409.
    QTest::newRow("C") << "C"
                       << "0x0409";
    QTest::newRow("en_US") << "en_US"
                           << "0x0409";
    QTest::newRow("en_GB") << "en_GB"
                           << "0x0809";
    QTest::newRow("en_DE: default sublanguage") << "en_DE"
                                                << "0x0409";
    QTest::newRow("zh_CN") << "zh_CN"
                           << "0x0804";
    QTest::newRow("zh_TW") << "zh_TW"
                           << "0x0404";
    QTest::newRow("zh_HK") << "zh_HK"
                           << "0x0C04";
    QTest::newRow("zh_SG") << "zh_SG"
                           << "0x1004";
    QTest::newRow("de_DE") << "de_DE"
                           << "0x0407";
    QTest::newRow("de_AT") << "de_AT"
                           << "0x0C07";
    QTest::newRow("de_CH") << "de_CH"
                           << "0x0807";
    QTest::newRow("de_BE: default sublanguage") << "de_BE"
                                                << "0x0407";
    QTest::newRow("fr_FR") << "fr_FR"
                           << "0x040C";
    QTest::newRow("fr_CA") << "fr_CA"
                           << "0x0C0C";
    QTest::newRow("it_IT") << "it_IT"
                           << "0x0410";
    QTest::newRow("es_ES") << "es_ES"
                           << "0x0C0A";
    QTest::newRow("es_MX") << "es_MX"
                           << "0x080A";
    QTest::newRow("ja_JP") << "ja_JP"
                           << "0x0411";
    QTest::newRow("ko_KR") << "ko_KR"
                           << "0x0412";
    QTest::newRow("ru_RU") << "ru_RU"
                           << "0x0419";
    QTest::newRow("pt_BR") << "pt_BR"
                           << "0x0416";
    QTest::newRow("pt_PT") << "pt_PT"
                           << "0x0816";
    QTest::newRow("pl_PL") << "pl_PL"
                           << "0x0415";
    // Serbian without a script gets the Cyrillic id, and the Latin script gets its own.
    QTest::newRow("sr_RS Cyrillic") << "sr_RS"
                                    << "0x281A";
    QTest::newRow("sr_Latn_RS") << "sr_Latn_RS"
                                << "0x241A";
    QTest::newRow("uz_Cyrl_UZ") << "uz_Cyrl_UZ"
                                << "0x0843";
    QTest::newRow("eo: no Windows id") << "eo"
                                       << "0x0409";
}

void TestTextTable::languageIdForLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, languageId);
    // languageIdText writes an id as 0x and four upper-case hex digits.
    QCOMPARE(languageIdText(::languageIdForLocale(QLocale(locale))), languageId);
}

void TestTextTable::ansiCodePage_data()
{
    QTest::addColumn<int>("languageId");
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QByteArray>("bytes");
    // Each row gives the code page number and a sample that must encode to the given bytes and
    // decode back.
    QTest::newRow("en-US") << 0x0409 << 1252 << QStringLiteral("€ä") << Hex("80E4");
    QTest::newRow("de-DE") << 0x0407 << 1252 << QStringLiteral("Öß") << Hex("D6DF");
    QTest::newRow("zh-CN") << 0x0804 << 936 << QStringLiteral("中文") << Hex("D6D0CEC4");
    QTest::newRow("zh-SG") << 0x1004 << 936 << QStringLiteral("中") << Hex("D6D0");
    QTest::newRow("zh-TW") << 0x0404 << 950 << QStringLiteral("中") << Hex("A4A4");
    QTest::newRow("zh-HK") << 0x0C04 << 950 << QStringLiteral("中") << Hex("A4A4");
    QTest::newRow("ja-JP") << 0x0411 << 932 << QStringLiteral("中") << Hex("9286");
    QTest::newRow("ko-KR") << 0x0412 << 949 << QStringLiteral("한") << Hex("C7D1");
    QTest::newRow("ru-RU") << 0x0419 << 1251 << QStringLiteral("Ж") << Hex("C6");
    QTest::newRow("sr-Cyrl-RS") << 0x281A << 1251 << QStringLiteral("Ж") << Hex("C6");
    QTest::newRow("sr-Latn-RS") << 0x241A << 1250 << QStringLiteral("š") << Hex("9A");
    QTest::newRow("cs-CZ") << 0x0405 << 1250 << QStringLiteral("ř") << Hex("F8");
    QTest::newRow("el-GR") << 0x0408 << 1253 << QStringLiteral("Ω") << Hex("D9");
    QTest::newRow("tr-TR") << 0x041F << 1254 << QStringLiteral("ş") << Hex("FE");
    QTest::newRow("he-IL") << 0x040D << 1255 << QStringLiteral("א") << Hex("E0");
    QTest::newRow("ar-SA") << 0x0401 << 1256 << QStringLiteral("ع") << Hex("DA");
    QTest::newRow("lt-LT") << 0x0427 << 1257 << QStringLiteral("ą") << Hex("E0");
    QTest::newRow("vi-VN") << 0x042A << 1258 << QStringLiteral("ư") << Hex("FD");
    QTest::newRow("th-TH") << 0x041E << 874 << QStringLiteral("ก") << Hex("A1");
    // An id the table does not know falls back to code page 1252.
    QTest::newRow("unknown id") << 0x0000 << 1252 << QStringLiteral("é") << Hex("E9");
}

void TestTextTable::ansiCodePage()
{
    QFETCH(int, languageId);
    QFETCH(int, codePage);
    QFETCH(QString, sample);
    QFETCH(QByteArray, bytes);
    QCOMPARE(ansiCodePageNumber(quint16(languageId)), codePage);
    QTextCodec* codec = ::ansiCodePage(quint16(languageId));
    QVERIFY(codec);
    QCOMPARE(codec->fromUnicode(sample), bytes);
    QCOMPARE(codec->toUnicode(bytes), sample);
}

void TestTextTable::decodeLanguageFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArrayList>("texts");
    QTest::addColumn<bool>("complete");
    // A two-byte count whose low byte is one more than the number of texts, then for each text a
    // two-byte length and its bytes; 0300 announces two texts, Hi and an empty one.
    QTest::newRow("Hi and an empty text")
        << Hex("0300020048690000") << QByteArrayList{"Hi", ""} << true;
    QTest::newRow("N = 1: no texts") << Hex("0100") << QByteArrayList{} << true;
    // A3 is 163, so 162 texts follow.
    QTest::newRow("A3 00: 162 texts") << Hex("A300") + entries(162) << numberedTexts(162) << true;
    QTest::newRow("A3 01: high byte ignored")
        << Hex("A301") + entries(162) << numberedTexts(162) << true;
    // A count byte of zero gives 255 texts, the longest list a file can hold.
    QTest::newRow("N = 0: 255 texts") << Hex("0000") + entries(255) << numberedTexts(255) << true;
    // The count decides: 0200 announces one text, so the second entry is ignored and the file
    // still counts as complete.
    QTest::newRow("bytes after the announced texts")
        << Hex("0200") + entries(2) << numberedTexts(1) << true;
    QTest::newRow("empty file") << QByteArray() << QByteArrayList{} << false;
    QTest::newRow("half a count field") << Hex("03") << QByteArrayList{} << false;
    // 04 announces three texts; after Hi only one byte of the next length is there, so only Hi is
    // kept and complete is false.
    QTest::newRow("ends inside a length") << Hex("04000200486901") << QByteArrayList{"Hi"} << false;
    QTest::newRow("ends inside a text")
        << Hex("04000200486905004142") << QByteArrayList{"Hi"} << false;
    // A length of FFFF with one byte behind it: the text is dropped, not cut short.
    QTest::newRow("length beyond the file") << Hex("0200FFFF41") << QByteArrayList{} << false;
}

void TestTextTable::decodeLanguageFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArrayList, texts);
    QFETCH(bool, complete);
    const DecodedLanguageFile decoded = ::decodeLanguageFile(bytes);
    QCOMPARE(decoded.texts, texts);
    QCOMPARE(decoded.complete, complete);
}

void TestTextTable::encodeLanguageFile()
{
    QCOMPARE(shown(::encodeLanguageFile({"Hi", ""})), Hex("0300020048690000"));
    QCOMPARE(shown(::encodeLanguageFile({})), Hex("0100"));
    QCOMPARE(shown(::encodeLanguageFile(numberedTexts(162))), Hex("A300") + entries(162));
    QCOMPARE(shown(::encodeLanguageFile(numberedTexts(255))), Hex("0000") + entries(255));
    // 256 texts would need a count of 257, beyond one byte, so the encoder gives no result.
    QVERIFY(!::encodeLanguageFile(numberedTexts(256)));

    const QByteArray longest(LanguageFile::kMaxTextLength, 'x');
    // The longest text fills the length field with FFFF; one more byte is refused.
    QCOMPARE(shown(::encodeLanguageFile({longest})), Hex("0200FFFF") + longest);
    QVERIFY(!::encodeLanguageFile({longest + 'x'}));
}

void TestTextTable::findLanguageFile_data()
{
    QTest::addColumn<QByteArray>("index"); // null: no index file
    QTest::addColumn<int>("languageId");
    QTest::addColumn<QStringList>("files"); // each holds its own name as its only text
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("loaded"); // the name of the file whose text was loaded

    // Each language file holds its own name as text 0, so text 0 tells which file was loaded;
    // whenever the id finds no file, that is the English fallback.
    const QString english = QString::fromLatin1(TLoadSource::kFallbackFileName);
    const QStringList chinese{QStringLiteral("Chinese.lng"), english};
    const QStringList german{QStringLiteral("German.lng"), english};

    QTest::newRow("exact id, CR LF")
        << QByteArray("0x0409 English (United States)\r\n0x0804 Chinese.lng\r\n") << 0x0804
        << chinese << "Chinese.lng" << true << "Chinese.lng";
    QTest::newRow("LF, last line without ending")
        << QByteArray("0x0409 English (United States)\n0x0804 Chinese.lng") << 0x0804 << chinese
        << "Chinese.lng" << true << "Chinese.lng";
    // Only a lower-case 0x prefix matches.
    QTest::newRow("0X0804 does not match")
        << QByteArray("0X0804 Chinese.lng\r\n") << 0x0804 << chinese << "" << false << english;
    // The hex digits must be upper case to match.
    QTest::newRow("0x040c does not match 0x040C")
        << QByteArray("0x040c French.lng\r\n") << 0x040C
        << QStringList{QStringLiteral("French.lng"), english} << "" << false << english;
    QTest::newRow("matching file missing")
        << QByteArray("0x0804 Chinese.lng\r\n") << 0x0804 << QStringList{english} << "Chinese.lng"
        << false << english;
    // The first line with the id decides even when its file is absent; later lines are not tried,
    // and the fallback is loaded.
    QTest::newRow("first match wins even without its file")
        << QByteArray("0x0407 Missing.lng\n0x0407 German.lng\n") << 0x0407 << german
        << "Missing.lng" << false << english;
    // The name runs to the end of the line, spaces included.
    QTest::newRow("name taken with its spaces")
        << QByteArray("0x0407 German (Germany)\r\n") << 0x0407
        << QStringList{QStringLiteral("German (Germany)"), english} << "German (Germany)" << true
        << "German (Germany)";
    // The character after the id is skipped whatever it is, so a tab works like a space.
    QTest::newRow("separator column not read") << QByteArray("0x0407\tGerman.lng\n") << 0x0407
                                               << german << "German.lng" << true << "German.lng";
    QTest::newRow("id without a name")
        << QByteArray("0x0407\n") << 0x0407 << german << "" << false << english;
    // sub is created as a folder, so it is named but not found.
    QTest::newRow("name of a folder")
        << QByteArray("0x0407 sub\n") << 0x0407 << german << "sub" << false << english;
    // 7 + 249 = 256 bytes come before the second id on the same line; the rest after the cut is
    // dropped rather than read as a new line.
    QTest::newRow("rest of an overlong line is not a line")
        << QByteArray("0x0000 ") + QByteArray(249, 'a') + "0x0407 German.lng\n"
        << 0x0407 << german << "" << false << english;
    // A null QByteArray means no index file is written.
    QTest::newRow("no index file") << QByteArray() << 0x0407 << german << "" << false << english;
}

void TestTextTable::findLanguageFile()
{
    QFETCH(QByteArray, index);
    QFETCH(int, languageId);
    QFETCH(QStringList, files);
    QFETCH(QString, fileName);
    QFETCH(bool, found);
    QFETCH(QString, loaded);

    QTemporaryDir dir;
    // Made in every row; the name-of-a-folder row points at it.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    if (!index.isNull())
        writeFile(dir.filePath(QString::fromLatin1(TLoadSource::kIndexFileName)), index);
    for (const QString& file : files)
        writeFile(dir.filePath(file), oneTextFile(file.toLatin1()));

    // The file is chosen in the constructor; texts come only with LoadTexts.
    TLoadSource texts(dir.path(), quint16(languageId));
    QCOMPARE(texts.languageFileName(), fileName);
    QCOMPARE(texts.found(), found);
    texts.LoadTexts();
    QCOMPARE(shown(texts.text(0)), loaded);
}

void TestTextTable::missingFilesLeaveFormDefaults_data()
{
    QTest::addColumn<Entry>("index");
    QTest::addColumn<Entry>("fallback");
    QTest::newRow("no index, no language file") << Entry::Missing << Entry::Missing;
    QTest::newRow("index names a missing file, no fallback")
        << Entry::IndexNamingGerman << Entry::Missing;
    QTest::newRow("fallback name is a folder") << Entry::Missing << Entry::Folder;
#ifdef Q_OS_UNIX
    QTest::newRow("index is a named pipe") << Entry::NamedPipe << Entry::Missing;
    QTest::newRow("fallback is a named pipe") << Entry::Missing << Entry::NamedPipe;
#endif
}

void TestTextTable::missingFilesLeaveFormDefaults()
{
    QFETCH(Entry, index);
    QFETCH(Entry, fallback);
    QTemporaryDir dir;
    // The pipe rows check that the loader does not open a pipe and wait for a writer.
    makeEntry(QDir(dir.path()), QString::fromLatin1(TLoadSource::kIndexFileName), index);
    makeEntry(QDir(dir.path()), QString::fromLatin1(TLoadSource::kFallbackFileName), fallback);

    TLoadSource texts(dir.path(), 0x0407);
    texts.LoadTexts();
    // Nothing loads: the count is 0, every lookup is empty, and the two-argument text() returns
    // the default it is given.
    QCOMPARE(texts.count(), 0);
    QVERIFY(!texts.GetText(0));
    QVERIFY(!texts.text(1));
    QCOMPARE(texts.text(1, QStringLiteral("Config")), QStringLiteral("Config"));
}

void TestTextTable::shortFileKeepsCompleteTexts()
{
    QTemporaryDir dir;
    // announces 162 texts, ends in the middle of the fourth
    writeFile(dir.filePath(QString::fromLatin1(TLoadSource::kFallbackFileName)),
              Hex("A300") + entries(3) + Hex("0500") + "T3");

    TLoadSource texts(dir.path(), 0x0409);
    texts.LoadTexts();
    QCOMPARE(texts.count(), 3);
    QCOMPARE(texts.text(2, QStringLiteral("default")), QStringLiteral("T2"));
    // An index past the loaded texts gives the default, and a negative index gives no text.
    QCOMPARE(texts.text(3, QStringLiteral("default")), QStringLiteral("default"));
    QVERIFY(!texts.text(-1));
}

void TestTextTable::textsDecodeFromLanguageCodePage()
{
    QTemporaryDir dir;
    const QByteArray gbk = Hex("D6D0CEC4"); // 中文
    writeFile(dir.filePath(QString::fromLatin1(TLoadSource::kFallbackFileName)), oneTextFile(gbk));

    // 0x0804 decodes with code page 936, while GetText returns the raw bytes unchanged.
    TLoadSource chinese(dir.path(), 0x0804);
    chinese.LoadTexts();
    QCOMPARE(shown(chinese.GetText(0)), gbk);
    QCOMPARE(shown(chinese.text(0)), QStringLiteral("中文"));

    // Under 0x0409 the same bytes are read with code page 1252, one character per byte.
    TLoadSource english(dir.path(), 0x0409);
    english.LoadTexts();
    QCOMPARE(shown(english.text(0)), QStringLiteral("ÖÐÎÄ"));
}

void TestTextTable::oversizedLanguageFiles_data()
{
    QTest::addColumn<int>("languageId");
    QTest::addColumn<QByteArray>("head"); // the file's bytes ...
    QTest::addColumn<qint64>("size");     // ... followed by zero bytes up to this size
    QTest::addColumn<int>("count");       // -1: as the random bytes fall
    QTest::addColumn<QString>("text25");

    // kMaxShownTextLength caps the length of the texts that text() gives.
    const int shown = TLoadSource::kMaxShownTextLength;
    const QByteArray full = LanguageFileWithText(25, QByteArray(shown, 'x'));
    QTest::newRow("text 25 of 1,000 characters: whole")
        << 0x0409 << full << qint64(full.size()) << TLoadSource::kUsedTextCount
        << QString(shown, 'x');
    const QByteArray longest = LanguageFileWithText(25, QByteArray(0xFFFF, 'x'));
    QTest::newRow("text 25 of 65,535 characters: cut")
        << 0x0409 << longest << qint64(longest.size()) << TLoadSource::kUsedTextCount
        << QString(shown, 'x');
    // Each D6D0 pair is one double-byte character, 2 × shown of them; the cap counts characters,
    // not bytes.
    const QByteArray chinese = LanguageFileWithText(25, Hex("D6D0").repeated(2 * shown)); // 中
    QTest::newRow("2,000 double-byte characters: cut to 1,000 characters")
        << 0x0804 << chinese << qint64(chinese.size()) << TLoadSource::kUsedTextCount
        << QString(shown, QChar(0x4E2D));

    QByteArrayList longTexts;
    for (int k = 0; k < TLoadSource::kUsedTextCount; ++k)
        longTexts.append(QByteArray(0xFFFF, 'x'));
    const QByteArray allLong = ::encodeLanguageFile(longTexts).value_or(QByteArray());
    // A two-byte count, then 2 + 65535 bytes per text; the whole records within
    // kMaxLanguageFileSize give the expected count, and text 25 lies beyond them.
    const int fitting = int((TLoadSource::kMaxLanguageFileSize - 2) / (2 + 0xFFFF));
    QTest::newRow("every text of 65,535 bytes: read up to the bound")
        << 0x0409 << allLong << qint64(allLong.size()) << fitting << "<missing>";
    // random in all that is read, a hole after that
    QTest::newRow("100 MB of random bytes")
        << 0x0409 << RandomBytes(1 << 20, 25) << qint64(100'000'000) << -1 << QString();
}

// The table keeps what the first kMaxLanguageFileSize bytes of a file hold, and no text it gives
// is longer than kMaxShownTextLength characters.
void TestTextTable::oversizedLanguageFiles()
{
    QFETCH(int, languageId);
    QFETCH(QByteArray, head);
    QFETCH(qint64, size);
    QFETCH(int, count);
    QFETCH(QString, text25);
    QTemporaryDir dir;
    QVERIFY(WriteWithHole(dir.filePath(QString::fromLatin1(TLoadSource::kFallbackFileName)), head,
                          size));

    TLoadSource texts(dir.path(), quint16(languageId));
    texts.LoadTexts();
    if (count >= 0) {
        QCOMPARE(texts.count(), count);
        QCOMPARE(shown(texts.text(25)), text25);
    }
    // Every index below count() must give a text within the cap.
    for (int index = 0; index < texts.count(); ++index)
        QVERIFY2(texts.text(index)->size() <= TLoadSource::kMaxShownTextLength,
                 qPrintable(QString::number(index)));
}

void TestTextTable::oversizedIndexFiles_data()
{
    QTest::addColumn<QByteArray>("head"); // the index's bytes ...
    QTest::addColumn<qint64>("tailAt");   // ... zero bytes up to this offset ...
    QTest::addColumn<QByteArray>("tail"); // ... and these bytes there
    QTest::addColumn<QString>("fileName");

    // The leading line break starts the entry on a line of its own after the zero bytes.
    const QByteArray german("\n0x0407 German.lng");
    const qint64 bound = LanguageIndex::kMaxSize;
    // An entry past 4 GiB lies far beyond the bound and is not reached.
    QTest::newRow("entry at the end of 4 GiB")
        << QByteArray() << (qint64(4) << 30) << german + "\r\n"
        << "";
    // tailAt = bound - german.size() puts the name's last byte at the bound, with CR LF beyond it;
    // the entry is still found without its line ending.
    QTest::newRow("entry ending at the bound")
        << QByteArray() << bound - german.size() << german + "\r\n"
        << "German.lng";
    // Starting one byte before the bound, only the entry's leading line break lies inside it, so
    // the entry is not found.
    QTest::newRow("entry beyond the bound") << QByteArray() << bound - 1 << german + "\r\n"
                                            << "";
}

// Only the first LanguageIndex::kMaxSize bytes of the index are read, so that a huge index
// neither stalls the start nor fails it.
void TestTextTable::oversizedIndexFiles()
{
    QFETCH(QByteArray, head);
    QFETCH(qint64, tailAt);
    QFETCH(QByteArray, tail);
    QFETCH(QString, fileName);
    QTemporaryDir dir;
    QVERIFY(WriteWithHole(dir.filePath(QString::fromLatin1(TLoadSource::kIndexFileName)), head,
                          tailAt, tail));
    writeFile(dir.filePath(QStringLiteral("German.lng")), oneTextFile("German"));

    TLoadSource texts(dir.path(), 0x0407);
    QCOMPARE(texts.languageFileName(), fileName);
    QCOMPARE(texts.found(), !fileName.isEmpty());
}

void TestTextTable::generatedLanguageFiles_data()
{
    QTest::addColumn<int>("languageId");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    // Reads the language files in the folder named by PSU_PROGRAM_DIR; rows check one text per
    // language and that other ids share a file or fall back.
    QTest::newRow("English title") << 0x0409 << "English (United States)" << true << 0 << "QL5800";
    QTest::newRow("English help") << 0x0409 << "English (United States)" << true << 4 << "Help";
    QTest::newRow("English hint") << 0x0409 << "English (United States)" << true << 16
                                  << "You can use the Mouse wheel ,Arrow or Page Up/Down key to "
                                     "change the setup value.";
    QTest::newRow("English status")
        << 0x0409 << "English (United States)" << true << 132 << ": Normal";
    QTest::newRow("en-GB shares English")
        << 0x0809 << "English (United States)" << true << 72 << "Cancel";
    QTest::newRow("Chinese channel")
        << 0x0804 << "Chinese (Simplified)" << true << 9 << QStringLiteral("通道1");
    QTest::newRow("Chinese status")
        << 0x0804 << "Chinese (Simplified)" << true << 132 << QStringLiteral("：正常");
    QTest::newRow("Chinese verdict header")
        << 0x0804 << "Chinese (Simplified)" << true << 59 << "GO/NG";
    QTest::newRow("German open") << 0x0407 << "German (Germany)" << true << 3
                                 << QStringLiteral("Öffnen");
    QTest::newRow("de-AT shares German")
        << 0x0C07 << "German (Germany)" << true << 76 << QStringLiteral("Zeile löschen");
    // zh-TW has no entry, so the English fallback supplies the text.
    QTest::newRow("zh-TW falls back to English") << 0x0404 << "" << false << 1 << "Config";
}

void TestTextTable::generatedLanguageFiles()
{
    QFETCH(int, languageId);
    QFETCH(QString, fileName);
    QFETCH(bool, found);
    QFETCH(int, index);
    QFETCH(QString, text);

    TLoadSource texts(QStringLiteral(PSU_PROGRAM_DIR), quint16(languageId));
    QCOMPARE(texts.languageFileName(), fileName);
    QCOMPARE(texts.found(), found);
    texts.LoadTexts();
    QCOMPARE(texts.count(), TLoadSource::kUsedTextCount);
    // Every index the windows use must hold a non-empty text, whatever the language.
    for (int used : usedIndices())
        QVERIFY2(!texts.text(used).value_or(QString()).isEmpty(),
                 qPrintable(QString::number(used)));
    QCOMPARE(shown(texts.text(index)), text);
}

QTEST_GUILESS_MAIN(TestTextTable)
#include "tst_texttable.moc"
