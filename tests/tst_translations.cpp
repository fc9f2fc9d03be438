// Every text the program shows beyond its language files comes in English, Simplified Chinese
// and German: the translation files are complete and keep each text's placeholders, the
// language id chooses them as it chooses the language file, and the windows, built in each
// language, show no such text left in English.

#include "ErrorReport.h"
#include "GoNGReport.h"
#include "GoNGTableBrowser.h"
#include "HistoryServerDialog.h"
#include "ProgramTranslations.h"
#include "ReportPreview.h"
#include "SystemLanguage.h"
#include "TExportProgressForm.h"
#include "TLoadSource.h"
#include "support/MainWindowOnFakePort.h"
#include "support/RecordedResults.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QXmlStreamReader>
#include <QtTest>

#include <functional>
#include <map>

namespace {

struct Message
{
    QString context;
    QString source;
    QString translation;
    bool finished;
};

// The messages of a translation file as lupdate writes them.
QList<Message> ReadTranslationFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            messages.append({context, {}, {}, true});
        } else if (xml.name() == QLatin1String("source")) {
            messages.last().source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            messages.last().finished = xml.attributes().value(QLatin1String("type")).isEmpty();
            messages.last().translation = xml.readElementText();
        }
    }
    return messages;
}

QString TranslationFilePath(const QString& locale)
{
    return QStringLiteral(PSU_SOURCE_DIR "/translations/psu-control_%1.ts").arg(locale);
}

// The placeholders of a text, %1 to %99, sorted.
QStringList Placeholders(const QString& text)
{
    static const QRegularExpression placeholder(QStringLiteral("%\\d{1,2}"));
    QStringList found;
    for (auto match = placeholder.globalMatch(text); match.hasNext();)
        found << match.next().captured();
    found.sort();
    return found;
}

// A text with %n placeholders as a pattern that takes any text in their place.
QRegularExpression PatternOf(const QString& text)
{
    QString pattern = QRegularExpression::escape(text);
    pattern.replace(QRegularExpression(QStringLiteral("%\\d{1,2}")), QStringLiteral(".*"));
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                              QRegularExpression::DotMatchesEverythingOption);
}

struct Language
{
    quint16 id;
    const char* languageFile;
    const char* locale;
};

constexpr Language kEnglish{0x0409, "English (United States)", ""};
constexpr Language kTranslated[] = {{0x0407, "German (Germany)", "de"},
                                    {0x0804, "Chinese (Simplified)", "zh_CN"}};

// Texts that stay as they are in every language: what the design fixes in English (the GO/NG
// page's caption, the help menu's items, the receive and transmit LEDs, the export choices and
// the export's wait message, the output labels once the instrument has named its channel, the
// verdicts, the first recorder name), the TLS modes as libpq names them, and a host name.
const QStringList kFixedTexts = {
    QStringLiteral("GO/NG"),       QStringLiteral("Content"),
    QStringLiteral("About..."),    QStringLiteral("RX"),
    QStringLiteral("TX"),          QStringLiteral("Excel"),
    QStringLiteral("Txt"),         QStringLiteral("Exporting Data,Please Wait..."),
    QStringLiteral("Pass"),        QStringLiteral("NoPass"),
    QStringLiteral("GoNG"),        QStringLiteral("disable"),
    QStringLiteral("allow"),       QStringLiteral("prefer"),
    QStringLiteral("require"),     QStringLiteral("verify-ca"),
    QStringLiteral("verify-full"), QStringLiteral("localhost")};
const QRegularExpression kOutputLabel(QStringLiteral("^Channel \\d Output (On|Off)$"));
// The About box shows the design's texts only, all fixed in English.
const QString kAboutBox = QStringLiteral("Form_About");

// Where each text is shown ("window/path/to/widget property") and the text.
using ShownTexts = std::map<QString, QString>;

QString PlainText(const QString& text)
{
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// The texts a widget shows of its own: its title, caption, hints, items, tabs, headers and the
// texts of its actions.
void CollectOwnTexts(QWidget* widget, const QString& where, ShownTexts& shown)
{
    const auto add = [&](const QString& property, const QString& text) {
        if (!text.trimmed().isEmpty())
            shown[where + QLatin1Char(' ') + property] = PlainText(text);
    };
    if (widget->isWindow())
        add(QStringLiteral("title"), widget->windowTitle());
    add(QStringLiteral("tooltip"), widget->toolTip());
    add(QStringLiteral("accessible name"), widget->accessibleName());
    if (auto* label = qobject_cast<QLabel*>(widget))
        add(QStringLiteral("text"), label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        add(QStringLiteral("text"), button->text());
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        add(QStringLiteral("title"), group->title());
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        add(QStringLiteral("placeholder"), edit->placeholderText());
    if (auto* spin = qobject_cast<QSpinBox*>(widget))
        add(QStringLiteral("suffix"), spin->suffix());
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        for (int i = 0; i < combo->count(); ++i)
            add(QStringLiteral("item %1").arg(i), combo->itemText(i));
    }
    if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
        for (int i = 0; i < tabs->count(); ++i) {
            add(QStringLiteral("tab %1").arg(i), tabs->tabText(i));
            add(QStringLiteral("tab tooltip %1").arg(i), tabs->tabToolTip(i));
        }
    }
    if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && view->model()) {
        for (int column = 0; column < view->model()->columnCount(); ++column)
            add(QStringLiteral("header %1").arg(column),
                view->model()->headerData(column, Qt::Horizontal).toString());
    }
    const QList<QAction*> actions = widget->actions();
    for (int i = 0; i < actions.size(); ++i) {
        add(QStringLiteral("action %1").arg(i), actions[i]->text());
        // a tool tip of its own, not the one Qt makes of the text
        if (actions[i]->toolTip() != QAction(actions[i]->text()).toolTip())
            add(QStringLiteral("action tooltip %1").arg(i), actions[i]->toolTip());
    }
}

// The widget's place among its window's widgets: object names where they have one, otherwise
// the class and the position among the siblings of that class.
QString PathOf(QWidget* widget)
{
    QStringList steps;
    for (QObject* at = widget; at; at = at->parent()) {
        QString step = at->objectName();
        if (step.isEmpty()) {
            const QString className = QLatin1String(at->metaObject()->className());
            int position = 0;
            if (at->parent()) {
                for (QObject* sibling : at->parent()->children()) {
                    if (sibling == at)
                        break;
                    position += QLatin1String(sibling->metaObject()->className()) == className;
                }
            }
            step = className + QLatin1Char('#') + QString::number(position);
        }
        steps.prepend(step);
        if (at->isWidgetType() && static_cast<QWidget*>(at)->isWindow() && !at->parent())
            break;
    }
    return steps.join(QLatin1Char('/'));
}

void CollectTexts(QWidget* window, ShownTexts& shown)
{
    if (window->objectName() == kAboutBox)
        return;
    CollectOwnTexts(window, PathOf(window), shown);
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->window() || widget->window()->objectName() != kAboutBox)
            CollectOwnTexts(widget, PathOf(widget), shown);
    }
}

// A program folder whose language index gives the system's language id the language file of
// `language`, so that the main window, which takes the system's language, shows that language.
bool PrepareProgramFolder(const QString& folder, const Language& language)
{
    const QString file = QLatin1String(language.languageFile);
    QFile index(QDir(folder).filePath(QLatin1String(TLoadSource::kIndexFileName)));
    return QFile::copy(QStringLiteral(PSU_PROGRAM_DIR "/") + file, QDir(folder).filePath(file)) &&
           index.open(QIODevice::WriteOnly) &&
           index.write(
               (languageIdText(systemLanguageId()) + QLatin1Char(' ') + file + '\n').toLatin1()) >
               0;
}

// The texts the program shows in `language`: every window and dialog, hidden or not, and the
// messages of a few refusals.
ShownTexts TextsShownIn(const Language& language)
{
    const ProgramTranslations translations(QStringLiteral(PSU_PROGRAM_DIR), language.id);
    QTemporaryDir programDir;
    if (!PrepareProgramFolder(programDir.path(), language))
        return {};
    QStringList messages;
    const ErrorReport::Presenter previous =
        ErrorReport::setPresenter([&messages](const QString& text) { messages << text; });

    ShownTexts shown;
    {
        MainWindowOnFakePort bench(ProgramFolders(programDir.path()), LinkTiming(),
                                   programDir.path());
        // refusals: a GO/NG run without a link, a port name the settings cannot hold
        bench.find<QPushButton>(QStringLiteral("TeThemeButton_GoNGRun"))->click();
        bench.find<QComboBox>(QStringLiteral("TeThemeComboBoxComm"))
            ->setEditText(QStringLiteral("/dev/ttyUSB100"));
        QMetaObject::invokeMethod(bench.find<QDialog>(QStringLiteral("Form_Config")), "accept");
        CollectTexts(&bench.window, shown);

        HistoryServerDialog server;
        CollectTexts(&server, shown);
        TExportProgressForm progress(TExportProgressForm::Progress);
        CollectTexts(&progress, shown);
        const QString table = RecordResults(programDir.path(), QStringLiteral("GoNG"), 2);
        GoNGTableBrowser browser;
        browser.open(table);
        const ReportPreview::Prepare prepare = [&](QString* error) {
            return GoNGReport::prepare(GoNGReport::templatePath(QStringLiteral(PSU_PROGRAM_DIR)),
                                       {QStringLiteral("GoNG.db"), {}, {}, 0}, browser.rows(4),
                                       error);
        };
        QString error;
        ReportPreview preview(prepare, prepare(&error), QStringLiteral("GoNG"), nullptr);
        CollectTexts(&preview, shown);
    }
    ErrorReport::setPresenter(previous);
    for (int i = 0; i < messages.size(); ++i)
        shown[QStringLiteral("message %1").arg(i)] = messages[i];
    return shown;
}

// Why a text shown in a translated language may be the same as in English: it has no words, it
// is one of the design's texts in that language or fixed in English, or its translation is
// written the same.
class SameInEveryLanguage
{
public:
    explicit SameInEveryLanguage(const Language& language)
    {
        TLoadSource table(QStringLiteral(PSU_PROGRAM_DIR), language.id);
        table.LoadTexts();
        for (int index = 0; index < table.count(); ++index)
            m_designTexts << table.text(index).value_or(QString());
        for (const Message& message : ReadTranslationFile(TranslationFilePath(language.locale))) {
            if (message.translation == message.source)
                m_sameTranslations << PatternOf(message.source);
        }
    }

    bool allows(const QString& text) const
    {
        static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
        if (!text.contains(word) || m_designTexts.contains(text) || kFixedTexts.contains(text) ||
            kOutputLabel.match(text).hasMatch())
            return true;
        return std::any_of(
            m_sameTranslations.begin(), m_sameTranslations.end(),
            [&text](const QRegularExpression& same) { return same.match(text).hasMatch(); });
    }

private:
    QStringList m_designTexts;
    QList<QRegularExpression> m_sameTranslations;
};

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void filesAreComplete_data();
    void filesAreComplete();
    void languageIdChoosesTranslations_data();
    void languageIdChoosesTranslations();
    void windowsShowNoTextLeftInEnglish_data();
    void windowsShowNoTextLeftInEnglish();

private:
    ShownTexts m_english;
};

void TestTranslations::initTestCase()
{
    m_english = TextsShownIn(kEnglish);
    QVERIFY(m_english.size() > 300);
}

void TestTranslations::filesAreComplete_data()
{
    QTest::addColumn<QString>("locale");
    for (const Language& language : kTranslated)
        QTest::newRow(language.locale) << QString::fromLatin1(language.locale);
}

// Each text has a finished translation with the same placeholders, so that no argument is lost
// or shown twice.
void TestTranslations::filesAreComplete()
{
    QFETCH(QString, locale);
    const QList<Message> messages = ReadTranslationFile(TranslationFilePath(locale));
    QVERIFY(messages.size() > 250);
    for (const Message& message : messages) {
        const QString where = message.context + QStringLiteral(": ") + message.source;
        QVERIFY2(message.finished && !message.translation.isEmpty(), qPrintable(where));
        QVERIFY2(Placeholders(message.translation) == Placeholders(message.source),
                 qPrintable(where + QStringLiteral(" -> ") + message.translation));
        // the same words in both languages: a unit or a term of a word or two, never a sentence
        QVERIFY2(message.translation != message.source ||
                     message.source.split(QLatin1Char(' '), Qt::SkipEmptyParts).size() <= 2,
                 qPrintable(where));
    }
}

void TestTranslations::languageIdChoosesTranslations_data()
{
    QTest::addColumn<int>("languageId");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("lowLatency"); // a translated text
    QTest::newRow("0x0409 English (United States)") << 0x0409 << ""
                                                    << "Low latency";
    QTest::newRow("0x0809 English (United Kingdom)") << 0x0809 << ""
                                                     << "Low latency";
    QTest::newRow("0x0407 German (Germany)") << 0x0407 << "de"
                                             << "Geringe Latenz";
    QTest::newRow("0x0C07 German (Austria)") << 0x0C07 << "de"
                                             << "Geringe Latenz";
    QTest::newRow("0x0807 German (Switzerland)") << 0x0807 << "de"
                                                 << "Geringe Latenz";
    QTest::newRow("0x0804 Chinese (PRC)") << 0x0804 << "zh_CN"
                                          << "低延迟";
    QTest::newRow("0x1004 Chinese (Singapore)") << 0x1004 << "zh_CN"
                                                << "低延迟";
    QTest::newRow("0x0404 Chinese (Taiwan, Traditional)") << 0x0404 << ""
                                                          << "Low latency";
    QTest::newRow("0x0C04 Chinese (Hong Kong, Traditional)") << 0x0C04 << ""
                                                             << "Low latency";
    QTest::newRow("0x040C French") << 0x040C << ""
                                   << "Low latency";
}

// The same languages as the language index names, and Qt's own texts with them.
void TestTranslations::languageIdChoosesTranslations()
{
    QFETCH(int, languageId);
    QFETCH(QString, locale);
    QFETCH(QString, lowLatency);
    const ProgramTranslations translations(QStringLiteral(PSU_PROGRAM_DIR), quint16(languageId));
    QCOMPARE(translations.locale(), locale);
    QCOMPARE(translations.programTranslated(), !locale.isEmpty());
    QCOMPARE(QCoreApplication::translate("StatusPanels", "Low latency"), lowLatency);
    // a standard button of Qt's dialogs
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel") == QLatin1String("Cancel"),
             locale.isEmpty());
}

void TestTranslations::windowsShowNoTextLeftInEnglish_data()
{
    QTest::addColumn<int>("language");
    for (int i = 0; i < int(std::size(kTranslated)); ++i)
        QTest::newRow(kTranslated[i].locale) << i;
}

// Built in the language, every window shows in it each text that English shows, unless that text
// is meant to read the same.
void TestTranslations::windowsShowNoTextLeftInEnglish()
{
    QFETCH(int, language);
    const Language& translated = kTranslated[language];
    const ShownTexts shown = TextsShownIn(translated);
    QVERIFY(shown.size() > 300);
    const SameInEveryLanguage same(translated);
    QStringList leftInEnglish;
    for (const auto& [where, text] : shown) {
        const auto english = m_english.find(where);
        if (english != m_english.end() && english->second == text && !same.allows(text))
            leftInEnglish << where + QStringLiteral(": ") + text;
    }
    QVERIFY2(leftInEnglish.isEmpty(), qPrintable(leftInEnglish.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
