/*
 * Tests the RTF writer by building QTextDocuments with a cursor, writing them with WriteRtf and
 * parsing the bytes back with RtfReader. Each test states what a reader would see: paragraph
 * texts, runs with their font, size, style and colour, alignment, bullets, and the font and colour
 * tables. WriteAndRead adds the checks every file needs: a fixed header and identical bytes on a
 * second write. The fixture creates one QGuiApplication for the process before any suite runs,
 * since fonts need it. The SaveRtf tests work in a temporary folder and check what the folder
 * holds afterwards, on failure too.
 */
#include "report/RtfWriter.h"

#include "RtfReader.h"
#include "lang/LanguageFile.h"
#include "report/FieldReport.h"
#include "report/ReportDocument.h"
#include "support/RowName.h"
#include "support/SaveFolder.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace ferrano::test {
namespace {

// ---- Application ----------------------------------------------------------

// Fonts need a QGuiApplication, which gtest_main does not make.
void EnsureGuiApplication()
{
    // Any application object already there is kept, even a core one; a GUI one is made only when
    // none exists.
    if (QCoreApplication::instance()) return;
    // Test discovery runs the executable without CTest's environment.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv, so they are static like the application,
    // which lives until the process exits.
    static int argc = 1;
    static char name[] = "report_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
}

class RtfWriterTest : public testing::Test {
protected:
    // Runs once before the suite's first test, so every test deriving from this fixture has fonts
    // available.
    static void SetUpTestSuite() { EnsureGuiApplication(); }
};

// Parameterised suites get the same setup by deriving from the fixture and taking a row type.
template <typename Row>
class RtfWriterTestWithParam : public RtfWriterTest, public testing::WithParamInterface<Row> {
};

// Writes the document, checks what every RTF file needs, and reads it back.
ReadBack WriteAndRead(const QTextDocument& document)
{
    const QByteArray rtf = WriteRtf(document);
    // Every file must open with the same header words, whatever the document.
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0")) << rtf.left(40).constData();
    // A second write must give identical bytes, so a file's contents depend only on the document.
    EXPECT_EQ(WriteRtf(document), rtf) << "the same document gave other bytes";
    // The reader fails the running test on bad syntax or non-ASCII bytes, so every test using this
    // helper checks those too.
    return RtfReader().Read(rtf);
}

// ---- Documents ----------------------------------------------------------------

const QColor Blue(0, 0, 255);
const QColor Black(0, 0, 0);
const QColor Red(255, 0, 0);

// A fixed-pitch format at the given size; the default of 10 points reads back as 20 half-points.
QTextCharFormat Monospace(double points = 10)
{
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("Courier New")});
    format.setFontFixedPitch(true);
    format.setFontStyleHint(QFont::TypeWriter);
    format.setFontPointSize(points);
    return format;
}

// Takes the format by value, so the caller's format is left without the colour.
QTextCharFormat InColour(QTextCharFormat format, const QColor& colour)
{
    format.setForeground(colour);
    return format;
}

// ---- Paragraphs and text ----------------------------------------------------------

TEST_F(RtfWriterTest, PlainTextKeepsEveryParagraphAndBlankLine)
{
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 11));
    // Four paragraphs, one of them empty and one with leading spaces, both of which must survive.
    document.setPlainText(QStringLiteral("First paragraph\n\nThird paragraph\n  indented fourth"));

    const ReadBack read = WriteAndRead(document);
    EXPECT_EQ(read.Texts(), (std::vector<std::string>{"First paragraph", "", "Third paragraph", "  indented fourth"}));
    for (const Paragraph& paragraph : read.paragraphs) {
        EXPECT_EQ(paragraph.alignment, 'l');
        for (const TextRun& run : paragraph.runs) {
            EXPECT_EQ(read.FontName(run), "DejaVu Sans");
            // The document's default size, no style, the automatic colour.
            EXPECT_EQ(run.format, (CharState{.font = run.format.font, .halfPoints = 22}));
        }
    }
}

TEST_F(RtfWriterTest, EmptyDocumentIsAValidFileWithoutText)
{
    QTextDocument document;
    const ReadBack read = WriteAndRead(document);
    // No paragraph comes back at all; since the reader records a paragraph at every \par, the
    // writer must not end the lone empty block with one.
    EXPECT_TRUE(read.paragraphs.empty());
    EXPECT_FALSE(read.fonts.empty()) << "\\deff0 needs a font";
    // The colour table still holds its automatic entry at index 0.
    EXPECT_EQ(read.colours, (std::vector<std::optional<QColor>>{std::nullopt}));
}

// The window's report: monospace lines, a grid of coloured cells, two blank
// lines and the protected company footer.
class RtfOfReport : public RtfWriterTest {
protected:
    // Builds two header lines and one line per grid row with a run per cell. Three line breaks
    // then end the last row and leave two empty paragraphs before the footer.
    void SetUp() override
    {
        QTextCursor cursor(&m_document);
        cursor.insertText(QStringLiteral("Ferrano calculation"), Monospace());
        NewLine(cursor);
        cursor.insertText(QStringLiteral("Loop current 12.5 A"), Monospace());
        for (const auto& row : m_grid) {
            NewLine(cursor);
            for (const auto& [text, colour] : row) cursor.insertText(text, InColour(Monospace(), colour));
        }
        NewLine(cursor);
        NewLine(cursor);
        NewLine(cursor);
        QTextCharFormat footer = Monospace(8);
        footer.setFontItalic(true);
        footer.setProperty(ProtectedTextProperty, true);
        // The footer text is converted from UTF-8 through its data and size.
        cursor.insertText(QString::fromUtf8(ReportFooter.data(), static_cast<qsizetype>(ReportFooter.size())), footer);
    }

    // Each new block gets the monospace character format, so even an empty line carries its size.
    static void NewLine(QTextCursor& cursor) { cursor.insertBlock(QTextBlockFormat(), Monospace()); }

    using Cell = std::pair<QString, QColor>;
    // Neighbouring cells in each row have different colours, so each cell reads back as a run of
    // its own.
    const std::vector<std::vector<Cell>> m_grid{
        {{"  10.0 ", Blue}, {"  25.5 ", Black}, {"  40.1 ", Red}},
        {{"   9.9 ", Red}, {"  24.0 ", Blue}, {"  39.5 ", Black}},
    };
    QTextDocument m_document;
};

TEST_F(RtfOfReport, KeepsLinesColoursAndTheProtectedFooter)
{
    const ReadBack read = WriteAndRead(m_document);
    ASSERT_EQ(read.Texts(),
              (std::vector<std::string>{"Ferrano calculation", "Loop current 12.5 A", "  10.0   25.5   40.1 ",
                                        "   9.9   24.0   39.5 ", "", "", std::string(ReportFooter)}));

    for (std::size_t row = 0; row < m_grid.size(); ++row) {
        // Grid rows follow the two header lines, hence paragraph 2 + row.
        const std::vector<TextRun>& runs = read.paragraphs[2 + row].runs;
        ASSERT_EQ(runs.size(), m_grid[row].size()) << "row " << row;
        for (std::size_t cell = 0; cell < runs.size(); ++cell) {
            const auto& [text, colour] = m_grid[row][cell];
            EXPECT_EQ(runs[cell].text.toStdString(), text.toStdString());
            EXPECT_EQ(read.Colour(runs[cell]), colour.name().toStdString()) << "row " << row << " cell " << cell;
        }
    }
    // Each colour appears twice in the grid but once in the table, after the automatic entry.
    EXPECT_EQ(read.colours.size(), 4u) << "automatic, blue, black and red, each once";

    // The last paragraph is the footer, checked on its own below; every other run is 10-point
    // monospace, neither italic nor protected.
    for (std::size_t line = 0; line + 1 < read.paragraphs.size(); ++line) {
        for (const TextRun& run : read.paragraphs[line].runs) {
            EXPECT_EQ(read.FontName(run), "Courier New");
            EXPECT_EQ(run.format.halfPoints, 20);
            EXPECT_FALSE(run.format.italic || run.format.protect) << "line " << line;
        }
    }
    // The header lines were written without a foreground, so their runs point at the automatic
    // entry.
    EXPECT_EQ(read.Colour(read.paragraphs[0].runs[0]), "automatic") << "no colour given";
    // A fixed-pitch font is listed with the modern family.
    EXPECT_EQ(read.fonts.at(read.paragraphs[0].runs[0].format.font).family, "fmodern");

    const std::vector<TextRun>& footer = read.paragraphs.back().runs;
    ASSERT_EQ(footer.size(), 1u);
    EXPECT_EQ(read.FontName(footer[0]), "Courier New");
    // The footer was written at 8 points, which is 16 half-points.
    EXPECT_EQ(footer[0].format.halfPoints, 16);
    EXPECT_TRUE(footer[0].format.italic);
    EXPECT_TRUE(footer[0].format.protect);
    EXPECT_FALSE(footer[0].format.bold);
}

// An empty line is as high as its paragraph mark's font, which no text
// before the mark names.
TEST_F(RtfWriterTest, EmptyLinesKeepTheirOwnSize)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    // The first block is empty with an 8-point format and the second holds 14-point text; the
    // third is empty again at 8 points.
    cursor.setBlockCharFormat(Monospace(8));
    cursor.insertBlock(QTextBlockFormat(), Monospace(14));
    cursor.insertText(QStringLiteral("large"));
    cursor.insertBlock(QTextBlockFormat(), Monospace(8));
    cursor.insertBlock(QTextBlockFormat(), Monospace(8));
    cursor.insertText(QStringLiteral("small"));

    const ReadBack read = WriteAndRead(document);
    ASSERT_EQ(read.Texts(), (std::vector<std::string>{"", "large", "", "small"}));
    EXPECT_EQ(read.paragraphs[0].mark.halfPoints, 16);
    // Paragraph 2 follows 14-point text (28 half-points), so it reads 16 only if the writer states
    // the size at the empty paragraph's mark rather than letting the previous run's size carry on.
    EXPECT_EQ(read.paragraphs[2].mark.halfPoints, 16);
}

TEST_F(RtfWriterTest, FontsAreListedOnceEachWithTheirPitch)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat proportional;
    proportional.setFontFamilies({QStringLiteral("DejaVu Sans")});
    cursor.insertText(QStringLiteral("mono "), Monospace());
    cursor.insertText(QStringLiteral("sans "), proportional);
    // The first font is used twice, with a different font in between.
    cursor.insertText(QStringLiteral("mono again"), Monospace());

    const ReadBack read = WriteAndRead(document);
    ASSERT_EQ(read.paragraphs.size(), 1u);
    const std::vector<TextRun>& runs = read.paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(read.FontName(runs[0]), "Courier New");
    EXPECT_EQ(read.FontName(runs[1]), "DejaVu Sans");
    // The third run names the same table entry as the first, so each font is listed once.
    EXPECT_EQ(runs[2].format.font, runs[0].format.font);
    EXPECT_EQ(read.fonts.at(runs[0].format.font).family, "fmodern");
    // A proportional font is listed with the swiss family.
    EXPECT_EQ(read.fonts.at(runs[1].format.font).family, "fswiss");
}

// ---- Character formatting ------------------------------------------------------

struct StyleRow {
    const char* name;

    friend std::ostream& operator<<(std::ostream& out, const StyleRow& row) { return out << row.name; }
    // Sets one style on a format; shown picks the CharState flag the reader sets for that style.
    std::function<void(QTextCharFormat&)> apply;
    bool CharState::*shown;
};

class StyleOnAndOff : public RtfWriterTestWithParam<StyleRow> {};

TEST_P(StyleOnAndOff, WithinOneLine)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat marked;
    GetParam().apply(marked);
    // The first run has no explicit format and the third an explicitly empty one; both must read
    // back the same.
    cursor.insertText(QStringLiteral("before "));
    cursor.insertText(QStringLiteral("marked"), marked);
    cursor.insertText(QStringLiteral(" after"), QTextCharFormat());
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    // The next line starts with digits, which must stay text and not join the number of a word
    // written before them.
    cursor.insertText(QStringLiteral("12 next line"));

    const ReadBack read = WriteAndRead(document);
    ASSERT_EQ(read.Texts(), (std::vector<std::string>{"before marked after", "12 next line"}));
    const std::vector<TextRun>& runs = read.paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_FALSE(runs[0].format.*GetParam().shown);
    EXPECT_TRUE(runs[1].format.*GetParam().shown);
    EXPECT_FALSE(runs[2].format.*GetParam().shown) << "switched off again";
    EXPECT_FALSE(read.paragraphs[1].runs[0].format.*GetParam().shown) << "not carried into the next paragraph";
    EXPECT_EQ(runs[0].format, runs[2].format);
}

// Each row styles the middle run one way; the wave underline reads back as the reader's single
// underline flag, and protection comes from ProtectedTextProperty rather than a font attribute.
INSTANTIATE_TEST_SUITE_P(
    RtfWriter, StyleOnAndOff,
    testing::Values(
        StyleRow{"Bold", [](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); }, &CharState::bold},
        StyleRow{"Italic", [](QTextCharFormat& f) { f.setFontItalic(true); }, &CharState::italic},
        StyleRow{"Underline", [](QTextCharFormat& f) { f.setFontUnderline(true); }, &CharState::underline},
        StyleRow{"WavyUnderline", [](QTextCharFormat& f) { f.setUnderlineStyle(QTextCharFormat::WaveUnderline); },
                 &CharState::underline},
        StyleRow{"Strikeout", [](QTextCharFormat& f) { f.setFontStrikeOut(true); }, &CharState::strike},
        StyleRow{"Protected", [](QTextCharFormat& f) { f.setProperty(ProtectedTextProperty, true); },
                 &CharState::protect}),
    RowName<StyleRow>);

struct SizeRow {
    const char* name;

    friend std::ostream& operator<<(std::ostream& out, const SizeRow& row) { return out << row.name; }
    std::function<void(QTextCharFormat&)> apply;
    // The size the reader must see, in half-points.
    int halfPoints;
};

class TextSize : public RtfWriterTestWithParam<SizeRow> {};

TEST_P(TextSize, InHalfPoints)
{
    QTextDocument document;
    // The document default is 11 points, which a run with no size of its own falls back to.
    document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 11));
    QTextCursor cursor(&document);
    QTextCharFormat format;
    GetParam().apply(format);
    cursor.insertText(QStringLiteral("sized"), format);

    const ReadBack read = WriteAndRead(document);
    ASSERT_EQ(read.Texts(), std::vector<std::string>{"sized"});
    EXPECT_EQ(read.paragraphs[0].runs[0].format.halfPoints, GetParam().halfPoints);
}

// 9.5 points gives 19 half-points; 20 pixels at 96 dpi is 20 × 72 / 96 = 15 points, so 30; no size
// gives the document's 11 points, so 22.
INSTANTIATE_TEST_SUITE_P(
    RtfWriter, TextSize,
    testing::Values(SizeRow{"Points", [](QTextCharFormat& f) { f.setFontPointSize(9.5); }, 19},
                    SizeRow{"PixelsAt96Dpi", [](QTextCharFormat& f) { f.setProperty(QTextFormat::FontPixelSize, 20); },
                            30},
                    SizeRow{"DocumentDefault", [](QTextCharFormat&) {}, 22}),
    RowName<SizeRow>);

// ---- Paragraph formatting ----------------------------------------------------------

struct AlignmentRow {
    const char* name;

    friend std::ostream& operator<<(std::ostream& out, const AlignmentRow& row) { return out << row.name; }
    Qt::Alignment alignment;
    // The second letter of the RTF alignment word the reader records.
    char written;
};

class ParagraphAlignment : public RtfWriterTestWithParam<AlignmentRow> {};

TEST_P(ParagraphAlignment, AppliesToItsParagraphOnly)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextBlockFormat aligned;
    aligned.setAlignment(GetParam().alignment);
    // Only the first block gets the alignment; the block after it is inserted with a default
    // format.
    cursor.setBlockFormat(aligned);
    cursor.insertText(QStringLiteral("aligned"));
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertText(QStringLiteral("following"));

    const ReadBack read = WriteAndRead(document);
    ASSERT_EQ(read.Texts(), (std::vector<std::string>{"aligned", "following"}));
    EXPECT_EQ(read.paragraphs[0].alignment, GetParam().written);
    // The reader carries alignment on until \pard, so 'l' here means the writer reset paragraph
    // properties for the second paragraph.
    EXPECT_EQ(read.paragraphs[1].alignment, 'l');
}

INSTANTIATE_TEST_SUITE_P(
    RtfWriter, ParagraphAlignment,
    testing::Values(AlignmentRow{"Right", Qt::AlignRight, 'r'}, AlignmentRow{"Centre", Qt::AlignHCenter, 'c'},
                    AlignmentRow{"Justify", Qt::AlignJustify, 'j'}),
    RowName<AlignmentRow>);

// Intro, three list items, a paragraph after the list.
void AddList(QTextDocument& document, QTextListFormat::Style style)
{
    // insertList puts a new block after Intro as the first item; insertBlock without a format
    // stays in the list, and the default block format after the third item leaves it.
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("Intro"));
    cursor.insertList(style);
    cursor.insertText(QStringLiteral("one"));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("two"));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("three"));
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertText(QStringLiteral("After"));
    // A fatal assertion in a void helper only ends the helper; the calling test goes on.
    ASSERT_EQ(document.blockCount(), 5);
    ASSERT_EQ(document.lastBlock().textList(), nullptr);
}

TEST_F(RtfWriterTest, BulletListItemsAreBulletParagraphs)
{
    QTextDocument document;
    AddList(document, QTextListFormat::ListDisc);

    const ReadBack read = WriteAndRead(document);
    ASSERT_EQ(read.Texts(), (std::vector<std::string>{"Intro", "one", "two", "three", "After"}));
    std::vector<bool> bullets;
    for (const Paragraph& paragraph : read.paragraphs) bullets.push_back(paragraph.bullet);
    EXPECT_EQ(bullets, (std::vector<bool>{false, true, true, true, false}));
    // The bullet glyph is written in a Symbol font, so the table must list one.
    const bool hasSymbol = std::any_of(read.fonts.begin(), read.fonts.end(), [](const auto& entry) {
        return entry.second.name == "Symbol";
    });
    EXPECT_TRUE(hasSymbol) << "the bullet's font";
}

TEST_F(RtfWriterTest, NumberedListItemsKeepTheirNumbers)
{
    QTextDocument document;
    AddList(document, QTextListFormat::ListDecimal);

    const ReadBack read = WriteAndRead(document);
    // The numbers come back as paragraph text: the reader drops everything inside numbering and
    // \pntext groups, so "1.\t" must be written as plain body text.
    EXPECT_EQ(read.Texts(), (std::vector<std::string>{"Intro", "1.\tone", "2.\ttwo", "3.\tthree", "After"}));
}

// ---- Characters ----------------------------------------------------------------

struct CharacterRow {
    const char* name;

    friend std::ostream& operator<<(std::ostream& out, const CharacterRow& row) { return out << row.name; }
    QString text;
    const char* written; // a piece of the RTF; "" when nothing in particular
};

class Characters : public RtfWriterTestWithParam<CharacterRow> {};

TEST_P(Characters, ComeBackUnchanged)
{
    QTextDocument document;
    QTextCursor(&document).insertText(GetParam().text);

    // The raw bytes must hold the expected piece, and the text must also survive the round trip.
    const QByteArray rtf = WriteRtf(document);
    EXPECT_TRUE(rtf.contains(GetParam().written)) << rtf.constData();
    const ReadBack read = WriteAndRead(document);
    EXPECT_EQ(read.Texts(), std::vector<std::string>{GetParam().text.toStdString()});
}

const CharacterRow CharacterRows[] = {
    {"RtfSyntax", QStringLiteral("a\\b{c}d"), "a\\\\b\\{c\\}d"},
    {"Tab", QStringLiteral("a\tb"), "\\tab"},
    {"EAcute", QStringLiteral("caf\u00e9"), "caf\\u233?"},
    {"Euro", QStringLiteral("5 \u20ac"), "\\u8364?"},
    {"YDiaeresis", QStringLiteral("\u00ff"), "\\u255?"},
    {"DutchAndGerman", QStringLiteral("\u00eb \u00fc \u00df"), "\\u235? \\u252? \\u223?"},
    {"EmojiAsSurrogates", QStringLiteral("ok \U0001F600"), "\\u-10179?\\u-8704?"},
    {"SoftLineBreak", QStringLiteral("up\u2028down"), "\\line"},
    {"DigitsAfterAControlWord", QStringLiteral("42 m"), ""},
    // Report lines join a number and its unit so that a wrap keeps them together.
    {"NoBreakSpace", QStringLiteral("42\u00a0mA/m"), "42\\u160?mA/m"},
};

INSTANTIATE_TEST_SUITE_P(RtfWriter, Characters, testing::ValuesIn(CharacterRows), RowName<CharacterRow>);

TEST_F(RtfWriterTest, OtherControlCharactersAreDropped)
{
    QTextDocument document;
    // U+0001, U+001F and U+007F vanish, while the tab and line separator above are kept.
    QTextCursor(&document).insertText(QStringLiteral("a\u0001b\u001f\u007f"));
    EXPECT_EQ(WriteAndRead(document).Texts(), std::vector<std::string>{"ab"});
}

// ---- Saving -------------------------------------------------------------------------

class SaveRtfTest : public RtfWriterTest, public SaveFolder {
protected:
    void SetUp() override
    {
        // The temporary folder must exist before any test writes into it.
        ASSERT_TRUE(m_directory.isValid());
        m_document.setPlainText(QStringLiteral("Saved report\nSecond line"));
    }

    // QTemporaryDir must be able to remove what a test made read-only.
    void TearDown() override
    {
        // Owner read, write and search are given back, so a folder a test made read-only can be
        // emptied.
        QFile::setPermissions(m_directory.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A failure gives the system's reason.
    static void ExpectAReason(const std::optional<WriteFailure>& failure)
    {
        // SaveRtf returns no value on success and a WriteFailure on failure, which must carry a
        // non-blank reason.
        ASSERT_TRUE(failure);
        EXPECT_FALSE(failure->Reason.trimmed().isEmpty());
    }

    QTextDocument m_document;
};

TEST_F(SaveRtfTest, WritesTheRtfAndNothingElse)
{
    const QString path = Path(QStringLiteral("report.rtf"));
    EXPECT_FALSE(SaveRtf(m_document, path));
    const QByteArray saved = Contents(path);
    EXPECT_TRUE(saved.startsWith("{\\rtf1"));
    EXPECT_EQ(saved, WriteRtf(m_document));
    // Only the target is left in the folder, with no temporary or backup file beside it.
    EXPECT_EQ(Entries(), std::vector<std::string>{"report.rtf"});
}

TEST_F(SaveRtfTest, ReplacesALongerExistingFileWhole)
{
    const QString path = Path(QStringLiteral("report.rtf"));
    // An existing file longer than the new RTF must not leave its tail behind.
    Put(path, QByteArray(100'000, 'x'));
    EXPECT_FALSE(SaveRtf(m_document, path));
    EXPECT_EQ(Contents(path), WriteRtf(m_document));
}

TEST_F(SaveRtfTest, ReadOnlyFolderKeepsTheExistingFile)
{
    const QString path = Path(QStringLiteral("report.rtf"));
    Put(path, "old report");
    // Takes away write permission on the folder for everyone.
    ASSERT_TRUE(QFile::setPermissions(m_directory.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                              | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    QFile probe(Path(QStringLiteral("probe")));
    // A user who can still create files there, for example root, makes the test meaningless, so it
    // is skipped.
    if (probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        GTEST_SKIP() << "permissions are not enforced for this user";
    }

    ExpectAReason(SaveRtf(m_document, path));
    // The failed save leaves the old contents and adds no file.
    EXPECT_EQ(Contents(path), "old report");
    EXPECT_EQ(Entries(), std::vector<std::string>{"report.rtf"});
}

TEST_F(SaveRtfTest, FolderThatIsAFileFailsWithoutLeavingAnything)
{
    const QString file = Path(QStringLiteral("plain.txt"));
    Put(file, "plain");
    // The target's folder is an ordinary file, so no file can be created there.
    const QString path = file + QStringLiteral("/report.rtf");

    ExpectAReason(SaveRtf(m_document, path));
    EXPECT_EQ(Contents(file), "plain");
    EXPECT_EQ(Entries(), std::vector<std::string>{"plain.txt"});
}

TEST_F(RtfWriterTest, ReportOfAWeakFieldSaysThatNoPointIsAboveTheThreshold)
{
    // The RTF the window saves and the command line writes: the default
    // loop at 0.4 A, no grid point above 69 mA/m.
    CalcSettings settings;
    SetDefaults(settings, "1.2.2024");
    settings.Loops[0].Current = 0.4;
    GridResult grid;
    ComputeGrid(settings, grid);
    // The English texts are read from the language folder, so the lines below are the ones the
    // report shows in English.
    const LanguageTexts english =
        ReadLanguage(IniFile::Load(std::filesystem::path(FERRANO_LANGUAGES_DIR) / "English.lng")).Texts;
    // ReportRtf builds the RTF from the report directly, and only the paragraph texts are
    // compared.
    const std::vector<std::string> texts =
        RtfReader().Read(ReportRtf(BuildFieldReport(settings, grid, english, NumberLocale()))).Texts();
    // Each line holds no-break spaces between a number and its unit, which the reader returns as
    // U+00A0.
    for (const char* line : {"Minimum field intensity: no grid point is above 69\u00a0mA/m.",
                             "For a maximum of 100\u00a0mA/m, set the current to 0.89\u00a0A.",
                             "Maximum at that current: 100\u00a0mA/m at X = 1\u00a0m, Y = 11\u00a0m"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), line), texts.end()) << line;
}

} // namespace
} // namespace ferrano::test
