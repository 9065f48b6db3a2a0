#include "lang/UserSettings.h"

#include "lang/TextConversion.h"

namespace ferrano {

namespace {

// Literals, not QStrings: nothing to construct before main or destroy
// after it.
constexpr QLatin1String LanguageValue("Language");
constexpr QLatin1String RecentDesignsValue("RecentDesigns");
constexpr QLatin1String FixedMapScaleValue("FixedMapScale");

} // namespace

UserSettings UserSettings::ForCurrentUser()
{
#ifdef Q_OS_WIN
    return UserSettings(std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\Software\\KavroFerrano"),
                                                    QSettings::NativeFormat));
#else
    return UserSettings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                    QStringLiteral("KavroFerrano")));
#endif
}

UserSettings::UserSettings(std::unique_ptr<QSettings> settings) : m_settings(std::move(settings)) {}

std::string UserSettings::Language() const
{
    return ToUtf8(m_settings->value(LanguageValue).toString());
}

void UserSettings::WriteLanguage(const std::string& languageName)
{
    m_settings->setValue(LanguageValue, FromUtf8(languageName));
    m_settings->sync();
}

QStringList UserSettings::RecentDesigns() const
{
    return m_settings->value(RecentDesignsValue).toStringList();
}

void UserSettings::WriteRecentDesigns(const QStringList& paths)
{
    m_settings->setValue(RecentDesignsValue, paths);
    m_settings->sync();
}

bool UserSettings::FixedMapScale() const
{
    return m_settings->value(FixedMapScaleValue, false).toBool();
}

void UserSettings::WriteFixedMapScale(bool fixed)
{
    m_settings->setValue(FixedMapScaleValue, fixed);
    m_settings->sync();
}

} // namespace ferrano
