#pragma once

// A folder of the test's own for save tests, with what they check after a
// save: which files the folder holds (a temporary file left behind is a
// fault) and what a file holds.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ferrano {

class SaveFolder {
protected:
    QString Path(const QString& name) const { return m_directory.filePath(name); }

    // Everything in the folder, hidden temporary files too.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        const QDir::Filters everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        for (const QString& name : QDir(m_directory.path()).entryList(everything)) names.push_back(name.toStdString());
        return names;
    }

    static QByteArray Contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }

    static void Put(const QString& path, const QByteArray& contents)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(contents), contents.size());
    }

    QTemporaryDir m_directory;
};

} // namespace ferrano
