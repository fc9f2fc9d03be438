#pragma once

#include <QString>
#include <QTranslator>

#include <array>

// The translations of every text the program shows beyond its language files: the program's own
// ("psu-control_<locale>.qm" in the program folder) and Qt's for its standard dialogs, buttons
// and help viewer (qtbase and qt_help from Qt's translations folder). They are chosen by the same
// language id as the language files (translationLocale) and installed for the application's
// lifetime; a language without translations, or a file that is missing, leaves those texts in
// English.
class ProgramTranslations
{
public:
    static constexpr char kFilePrefix[] = "psu-control_";

    ProgramTranslations(const QString& programDir, quint16 languageId);
    ~ProgramTranslations();
    ProgramTranslations(const ProgramTranslations&) = delete;
    ProgramTranslations& operator=(const ProgramTranslations&) = delete;

    // "zh_CN", "de", or empty for English
    const QString& locale() const { return m_locale; }
    // the program's own translations were found and installed
    bool programTranslated() const { return m_installed[0]; }

private:
    QString m_locale;
    std::array<QTranslator, 3> m_translators; // the program's, qtbase, qt_help
    std::array<bool, 3> m_installed{};
};
