/*
 * Loads and installs three translators for the locale chosen by the language id: the program's own
 * from the program folder, and Qt's from its translations folder. The destructor removes them
 * again.
 */
#include "ProgramTranslations.h"

#include "SystemLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>

ProgramTranslations::ProgramTranslations(const QString& programDir, quint16 languageId)
    : m_locale(translationLocale(languageId))
{
    // English has no locale, so no translator is loaded and nothing is removed later.
    if (m_locale.isEmpty())
        return;
    const QString qtFolder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    const std::array<std::pair<QString, QString>, 3> files = {{
        {QLatin1String(kFilePrefix) + m_locale, programDir},
        {QStringLiteral("qtbase_") + m_locale, qtFolder},
        {QStringLiteral("qt_help_") + m_locale, qtFolder},
    }};
    for (size_t i = 0; i < files.size(); ++i) {
        // A translator counts as installed only when both loading and installing succeed; the
        // destructor relies on this flag.
        m_installed[i] = m_translators[i].load(files[i].first, files[i].second) &&
                         QCoreApplication::installTranslator(&m_translators[i]);
        if (!m_installed[i])
            qWarning("No translations %s in %s: those texts show in English",
                     qPrintable(files[i].first), qPrintable(files[i].second));
    }
}

ProgramTranslations::~ProgramTranslations()
{
    for (size_t i = 0; i < m_translators.size(); ++i) {
        if (m_installed[i])
            QCoreApplication::removeTranslator(&m_translators[i]);
    }
}
