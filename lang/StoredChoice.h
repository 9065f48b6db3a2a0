#pragma once

// The language the user applied last, kept between runs in the user's
// settings: the string value Language under Software\KavroFerrano (the
// registry on Windows, the platform's settings file elsewhere).

#include <QSettings>
#include <QStringList>

#include <memory>
#include <string>

namespace ferrano {

class StoredChoice {
public:
    // The current user's settings.
    static StoredChoice ForCurrentUser();

    // Any settings store; tests hand in their own file so that they never
    // touch the real user's settings.
    explicit StoredChoice(std::unique_ptr<QSettings> settings);

    // The stored language name; empty when nothing was stored.
    std::string Read() const;

    // Stores the language name. A store that cannot be written is not an
    // error the user could act on: it is ignored.
    void Write(const std::string& languageName);

    // The designs opened or saved last, most recent first, beside the
    // language: the string list RecentDesigns. Written as given; a store
    // that cannot be written is ignored as above.
    QStringList RecentDesigns() const;
    void WriteRecentDesigns(const QStringList& paths);

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace ferrano
