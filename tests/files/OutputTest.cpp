// A command's output: standard output, a folder refused, a file replaced
// whole. Pipes and devices are written by the program's own tests, which
// run it as a process.

#include "files/Output.h"

#include "support/SaveFolder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace ferrano::test {
namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

class Output : public testing::Test, public SaveFolder {};

TEST_F(Output, StandardOutputTakesTheBytesAsTheyAre)
{
    const File stream(std::tmpfile(), &std::fclose);
    ASSERT_TRUE(stream);
    const QByteArray bytes("binary\r\n\0bytes", 15);
    EXPECT_FALSE(WriteOutput(QString::fromLatin1(StandardOutputName), bytes, stream.get()));
    std::rewind(stream.get());
    QByteArray read(64, '\0');
    read.resize(static_cast<qsizetype>(std::fread(read.data(), 1, 64, stream.get())));
    EXPECT_EQ(read, bytes);
}

// Behind a redirection to a full disk the bytes never arrive.
TEST_F(Output, AFullStandardOutputIsAFailedWrite)
{
    const File full(std::fopen("/dev/full", "wb"), &std::fclose);
    if (!full) GTEST_SKIP() << "no /dev/full here";
    const std::optional<WriteFailure> failure = WriteOutput(QString::fromLatin1(StandardOutputName), "text",
                                                            full.get());
    ASSERT_TRUE(failure);
    EXPECT_FALSE(failure->Reason.isEmpty());
}

TEST_F(Output, AFolderIsRefusedAndAFileReplacedWhole)
{
    ASSERT_TRUE(QDir().mkdir(Path(QStringLiteral("folder"))));
    const std::optional<WriteFailure> folder = WriteOutput(Path(QStringLiteral("folder")), "text", stdout);
    ASSERT_TRUE(folder);
    // The system's reason, which the message's language wraps.
    EXPECT_EQ(folder->Reason, QString::fromLocal8Bit(std::strerror(EISDIR)));
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("folder"))).isDir());

    Put(Path(QStringLiteral("out.csv")), "a longer file of yesterday");
    EXPECT_FALSE(WriteOutput(Path(QStringLiteral("out.csv")), "today", stdout));
    EXPECT_EQ(Contents(Path(QStringLiteral("out.csv"))), "today");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"folder", "out.csv"}));
}

} // namespace
} // namespace ferrano::test
