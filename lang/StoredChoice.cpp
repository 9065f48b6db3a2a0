/*
 * Keeps the last applied language name and the recent-designs list in a QSettings store that it
 * owns. Each write calls sync at once instead of waiting for the store to be destroyed.
 */
#include "lang/StoredChoice.h"

namespace ferrano {

namespace {

// Literals, not QStrings: nothing to construct before main or destroy
// after it.
constexpr QLatin1String LanguageValue("Language");
constexpr QLatin1String RecentDesignsValue("RecentDesigns");

} // namespace

StoredChoice StoredChoice::ForCurrentUser()
{
#ifdef Q_OS_WIN
    // On Windows the native format treats this string as a registry key under the current user.
    return StoredChoice(std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\Software\\KavroFerrano"),
                                                    QSettings::NativeFormat));
#else
    // Elsewhere the same name is the organization of a user-scope native store.
    return StoredChoice(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                    QStringLiteral("KavroFerrano")));
#endif
}

StoredChoice::StoredChoice(std::unique_ptr<QSettings> settings) : m_settings(std::move(settings)) {}

std::string StoredChoice::Read() const
{
    // An absent value converts to an empty string.
    return m_settings->value(LanguageValue).toString().toStdString();
}

void StoredChoice::Write(const std::string& languageName)
{
    m_settings->setValue(LanguageValue, QString::fromStdString(languageName));
    // The result of sync is not checked.
    m_settings->sync();
}

QStringList StoredChoice::RecentDesigns() const
{
    return m_settings->value(RecentDesignsValue).toStringList();
}

void StoredChoice::WriteRecentDesigns(const QStringList& paths)
{
    m_settings->setValue(RecentDesignsValue, paths);
    m_settings->sync();
}

} // namespace ferrano
