/*
 * Tests WriteFileAtomically, which leaves a path holding either all the new bytes or what it held
 * before, with no other entry left in the folder. The fixture joins gtest with SaveFolder, whose
 * Path, Put, Contents and Entries work in a scratch folder. WrittenWhole replaces a 100,000-byte
 * file with empty, small and large documents. CutShort sets a file-size limit through
 * FileSizeLimit so that the write fails partway, and checks that the old file survives and that
 * the reason quotes the system's EFBIG text. A last test gives a path whose folder is a plain
 * file.
 */
#include "files/SafeSave.h"

#include "support/FileSizeLimit.h"
#include "support/RowName.h"
#include "support/SaveFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace ferrano::test {
namespace {

// Below 16 KiB Qt would keep the bytes in its write buffer; above it, it
// writes them straight through. Both ways must end the same.
constexpr qsizetype BelowQtsWriteBuffer = 10'000;
constexpr qsizetype AboveQtsWriteBuffer = 40'000;

class SafeSave : public testing::Test, public SaveFolder {
protected:
    // A fatal failure here stops the test before it writes anywhere.
    void SetUp() override { ASSERT_TRUE(m_directory.isValid()); }

    // Bytes that differ along the way, so that any cut or shift shows.
    static QByteArray Document(qsizetype size)
    {
        QByteArray bytes(size, '\0');
        // With 23 letters cycling, offset i holds 'a' + i % 23; offset 25, for example, holds 'c'.
        for (qsizetype i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 23);
        return bytes;
    }
};

// ---- Written whole ------------------------------------------------------------

struct SizeRow {
    const char* name;
    qsizetype size;

    friend std::ostream& operator<<(std::ostream& out, const SizeRow& row) { return out << row.name; }
};

class WrittenWhole : public SafeSave, public testing::WithParamInterface<SizeRow> {};

TEST_P(WrittenWhole, ReplacingALongerFile)
{
    const QString path = Path(QStringLiteral("report.rtf"));
    // The old file is longer than any document written, so a tail left by a write that does not
    // truncate would show in Contents.
    Put(path, QByteArray(100'000, 'x'));
    const QByteArray document = Document(GetParam().size);

    const std::optional<WriteFailure> failure = WriteFileAtomically(path, document);
    // The streamed message is built only when the expectation fails, which means failure holds a
    // value, so dereferencing it there is sound.
    EXPECT_FALSE(failure) << failure->Reason.toStdString();
    EXPECT_EQ(Contents(path), document);
    EXPECT_EQ(Entries(), std::vector<std::string>{"report.rtf"});
}

INSTANTIATE_TEST_SUITE_P(SafeSave, WrittenWhole,
                         testing::Values(SizeRow{"Empty", 0}, SizeRow{"BelowQtsWriteBuffer", BelowQtsWriteBuffer},
                                         SizeRow{"AboveQtsWriteBuffer", AboveQtsWriteBuffer}),
                         RowName<SizeRow>);

// ---- Or not at all ----------------------------------------------------------

// The disk "fills" after limit bytes of any one file.
struct CutShortRow {
    const char* name;
    std::uint64_t limit;
    qsizetype size;
    bool oldFile;

    friend std::ostream& operator<<(std::ostream& out, const CutShortRow& row) { return out << row.name; }
};

class CutShort : public SafeSave, public testing::WithParamInterface<CutShortRow> {};

TEST_P(CutShort, KeepsTheOldFileLeavesNothingAndSaysWhy)
{
    const CutShortRow& row = GetParam();
    const QString path = Path(QStringLiteral("report.rtf"));
    const QByteArray old("the report saved before\n");
    if (row.oldFile) Put(path, old);

    std::optional<WriteFailure> failure;
    {
        // The block ends the FileSizeLimit's lifetime before the checks below read the folder.
        const FileSizeLimit limit(row.limit);
        if (!limit.Active()) GTEST_SKIP() << "the file-size limit cannot be set here";
        failure = WriteFileAtomically(path, Document(row.size));
    }

    EXPECT_TRUE(failure) << "a cut-off file was reported as written";
    // "File too large", in the system's words; never "Unknown error".
    if (failure) {
        // HasSubstr, because the reason may carry more words around the system's text.
        EXPECT_THAT(failure->Reason.toStdString(), testing::HasSubstr(std::strerror(EFBIG)));
    }
    if (row.oldFile) {
        const QByteArray kept = Contents(path);
        EXPECT_TRUE(kept == old) << "the old file now holds " << kept.size() << " other bytes";
        EXPECT_EQ(Entries(), std::vector<std::string>{"report.rtf"});
    } else {
        EXPECT_EQ(Entries(), std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(SafeSave, CutShort,
                         testing::Values(CutShortRow{"BelowQtsWriteBuffer", 8192, BelowQtsWriteBuffer, true},
                                         CutShortRow{"AboveQtsWriteBuffer", 8192, AboveQtsWriteBuffer, true},
                                         CutShortRow{"FirstByteRefused", 0, AboveQtsWriteBuffer, true},
                                         CutShortRow{"NewFileNeverAppears", 8192, BelowQtsWriteBuffer, false}),
                         RowName<CutShortRow>);

TEST_F(SafeSave, AFolderThatIsAFileIsTheReason)
{
    const QString plain = Path(QStringLiteral("plain.txt"));
    Put(plain, "plain");

    // plain.txt is a file, so nothing can be created beneath it; the reason must be exactly
    // ENOTDIR's text, and plain.txt must stay unchanged.
    const std::optional<WriteFailure> failure = WriteFileAtomically(plain + QStringLiteral("/report.rtf"), "text");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Reason.toStdString(), std::strerror(ENOTDIR));
    EXPECT_EQ(Contents(plain), "plain");
    EXPECT_EQ(Entries(), std::vector<std::string>{"plain.txt"});
}

} // namespace
} // namespace ferrano::test
