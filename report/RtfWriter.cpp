#include "report/RtfWriter.h"

#include "files/SafeSave.h"

#include <QColor>
#include <QFontInfo>
#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

namespace ferrano {

namespace {

// RTF's own size when nothing gives one: 12 pt, in half-points.
constexpr int DefaultHalfPoints = 24;

// A list level's indent, in twips: a quarter inch.
constexpr int ListIndentTwips = 360;

// ---- RTF text -----------------------------------------------------------

// RTF under construction. A control word ends at the first character that
// is not a letter or digit; a space that ends it is swallowed, so one is
// written only where text follows a word directly.
class RtfText {
public:
    void Word(const char* word)
    {
        m_bytes += word;
        m_delimit = true;
    }

    void Word(const char* word, int value)
    {
        m_bytes += word;
        m_bytes += QByteArray::number(value);
        m_delimit = true;
    }

    // Groups, symbols and line ends: each ends a control word by itself.
    void Raw(QByteArrayView text)
    {
        m_bytes += text;
        m_delimit = false;
    }

    void Text(QStringView text)
    {
        for (const QChar unit : text) Character(unit.unicode());
    }

    const QByteArray& Bytes() const { return m_bytes; }

private:
    void Literal(char c)
    {
        if (m_delimit) m_bytes += ' ';
        m_delimit = false;
        m_bytes += c;
    }

    // UTF-16 units one by one, so that a character outside the BMP becomes
    // its two surrogates, as RTF readers expect.
    void Character(char16_t unit)
    {
        switch (unit) {
        case u'\t': Word("\\tab"); return;
        case QChar::LineSeparator: Word("\\line"); return;
        case u'\\':
        case u'{':
        case u'}':
            Literal('\\');
            m_bytes += static_cast<char>(unit);
            return;
        // Objects (images) and frame marks have no text a reader could show.
        case QChar::ObjectReplacementCharacter:
        case 0xFDD0:
        case 0xFDD1: return;
        default: break;
        }
        if (unit < 0x20 || unit == 0x7F) return; // other control characters
        if (unit < 0x80) {
            Literal(static_cast<char>(unit));
            return;
        }
        // \uN takes a signed 16-bit N; the '?' is what \uc1 readers skip.
        Literal('\\');
        m_bytes += 'u';
        m_bytes += QByteArray::number(static_cast<std::int16_t>(unit));
        m_bytes += '?';
    }

    QByteArray m_bytes;
    bool m_delimit = false;
};

// ---- Tables -------------------------------------------------------------

enum class FontKind { Modern, Swiss, Symbol };

struct FontEntry {
    QString Family;
    FontKind Kind;
};

bool IsFixedPitch(const QFont& font)
{
    return font.fixedPitch() || font.styleHint() == QFont::Monospace || font.styleHint() == QFont::TypeWriter
        || QFontInfo(font).fixedPitch();
}

// The family asked for, or the one the system chose when none was named.
QString FamilyName(const QFont& font)
{
    const QString family = font.family();
    return family.isEmpty() ? QFontInfo(font).family() : family;
}

// Font families numbered in order of first use, so the output is stable.
class FontTable {
public:
    int IndexOf(const QFont& font)
    {
        const QString family = FamilyName(font);
        const auto found = m_indices.constFind(family);
        if (found != m_indices.cend()) return *found;
        const int index = Add(family, IsFixedPitch(font) ? FontKind::Modern : FontKind::Swiss);
        m_indices.insert(family, index);
        return index;
    }

    // The bullet font, kept apart from any "Symbol" the text itself uses.
    int SymbolIndex()
    {
        if (m_symbol < 0) m_symbol = Add(QStringLiteral("Symbol"), FontKind::Symbol);
        return m_symbol;
    }

    void WriteTo(RtfText& rtf) const
    {
        rtf.Raw("{\\fonttbl");
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            const FontEntry& entry = m_entries[i];
            rtf.Raw("{");
            rtf.Word("\\f", static_cast<int>(i));
            switch (entry.Kind) {
            case FontKind::Modern: rtf.Word("\\fmodern\\fcharset0\\fprq1"); break;
            case FontKind::Swiss: rtf.Word("\\fswiss\\fcharset0\\fprq2"); break;
            case FontKind::Symbol: rtf.Word("\\ftech\\fcharset2\\fprq2"); break;
            }
            // A semicolon would end the name early.
            rtf.Text(QString(entry.Family).remove(u';'));
            rtf.Raw(";}");
        }
        rtf.Raw("}\n");
    }

private:
    int Add(const QString& family, FontKind kind)
    {
        m_entries.push_back({family, kind});
        return static_cast<int>(m_entries.size()) - 1;
    }

    std::vector<FontEntry> m_entries;
    QHash<QString, int> m_indices;
    int m_symbol = -1;
};

// Foreground colours numbered from 1 in order of first use; 0 is the
// reader's automatic colour, for text that names none.
class ColourTable {
public:
    int IndexOf(const QBrush& foreground)
    {
        if (foreground.style() == Qt::NoBrush) return 0;
        const QColor colour = foreground.color();
        const QRgb rgb = qRgb(colour.red(), colour.green(), colour.blue());
        const auto found = m_indices.constFind(rgb);
        if (found != m_indices.cend()) return *found;
        m_colours.push_back(rgb);
        const int index = static_cast<int>(m_colours.size());
        m_indices.insert(rgb, index);
        return index;
    }

    void WriteTo(RtfText& rtf) const
    {
        rtf.Raw("{\\colortbl;");
        for (const QRgb rgb : m_colours) {
            rtf.Word("\\red", qRed(rgb));
            rtf.Word("\\green", qGreen(rgb));
            rtf.Word("\\blue", qBlue(rgb));
            rtf.Raw(";");
        }
        rtf.Raw("}\n");
    }

private:
    std::vector<QRgb> m_colours;
    QHash<QRgb, int> m_indices;
};

// ---- Document -----------------------------------------------------------

// The character formatting one run of text carries in RTF.
struct RunFormat {
    int Font = 0;
    int HalfPoints = DefaultHalfPoints;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strike = false;
    int Colour = 0;
    bool Protected = false;
};

int HalfPoints(const QFont& font)
{
    if (font.pointSizeF() > 0) return std::max(1, qRound(font.pointSizeF() * 2));
    if (font.pixelSize() > 0) return std::max(1, qRound(font.pixelSize() * 72.0 / 96.0 * 2)); // at 96 dpi
    return DefaultHalfPoints;
}

const char* AlignmentWord(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignJustify) return "\\qj";
    if (alignment & Qt::AlignHCenter) return "\\qc";
    if (alignment & Qt::AlignRight) return "\\qr";
    return "\\ql";
}

bool IsBulletList(const QTextList& list)
{
    const QTextListFormat::Style style = list.format().style();
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle
        || style == QTextListFormat::ListSquare;
}

// Writes the body while collecting the fonts and colours it uses; the
// tables go in front of it at the end. Character formatting is switched
// only where it changes, each attribute on and off explicitly, so runs
// and paragraphs never inherit what they do not have.
class RtfBuilder {
public:
    explicit RtfBuilder(const QTextDocument& document) : m_defaultFont(document.defaultFont())
    {
        m_fonts.IndexOf(m_defaultFont); // \deff0
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) WriteBlock(block);
    }

    QByteArray Result() const
    {
        RtfText rtf;
        rtf.Raw("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n");
        m_fonts.WriteTo(rtf);
        m_colours.WriteTo(rtf);
        return rtf.Bytes() + m_body.Bytes() + "}\n";
    }

private:
    RunFormat Describe(const QTextCharFormat& format)
    {
        const QFont font = format.font().resolve(m_defaultFont);
        RunFormat run;
        run.Font = m_fonts.IndexOf(font);
        run.HalfPoints = HalfPoints(font);
        run.Bold = font.bold();
        run.Italic = font.italic();
        // font() sees only a single underline; any underline style shows.
        run.Underline = format.hasProperty(QTextFormat::TextUnderlineStyle)
                          ? format.underlineStyle() != QTextCharFormat::NoUnderline
                          : font.underline();
        run.Strike = font.strikeOut();
        run.Colour = m_colours.IndexOf(format.foreground());
        run.Protected = format.property(ProtectedTextProperty).toBool();
        return run;
    }

    void Switch(const char* word, bool from, bool to)
    {
        if (from == to) return;
        if (to) m_body.Word(word);
        else m_body.Word(word, 0);
    }

    void SwitchTo(const RunFormat& run)
    {
        if (run.Font != m_current.Font) m_body.Word("\\f", run.Font);
        if (run.HalfPoints != m_current.HalfPoints) m_body.Word("\\fs", run.HalfPoints);
        Switch("\\b", m_current.Bold, run.Bold);
        Switch("\\i", m_current.Italic, run.Italic);
        Switch("\\ul", m_current.Underline, run.Underline);
        Switch("\\strike", m_current.Strike, run.Strike);
        if (run.Colour != m_current.Colour) m_body.Word("\\cf", run.Colour);
        Switch("\\protect", m_current.Protected, run.Protected);
        m_current = run;
    }

    // A bullet item as Word 95 wrote it, which every reader still shows;
    // pntext is the bullet for readers that do not number paragraphs.
    void WriteBullet(int level)
    {
        const QByteArray symbol = QByteArray::number(m_fonts.SymbolIndex());
        m_body.Raw("{\\pntext\\f" + symbol + "\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf" + symbol
                   + "\\pnindent360{\\pntxtb\\'b7}}");
        m_body.Word("\\fi", -ListIndentTwips);
        m_body.Word("\\li", ListIndentTwips * level);
    }

    // A numbered item keeps its number as text in a hanging indent: the
    // readers' own numbering would restart and continue differently.
    void WriteNumber(const QTextList& list, const QTextBlock& block)
    {
        m_body.Word("\\fi", -ListIndentTwips);
        m_body.Word("\\li", ListIndentTwips * std::max(1, list.format().indent()));
        SwitchTo(Describe(block.charFormat()));
        m_body.Text(list.itemText(block));
        m_body.Word("\\tab");
    }

    void WriteBlock(const QTextBlock& block)
    {
        const bool empty = block.length() <= 1;
        // The document always ends in a block; an empty last one is no line.
        if (empty && !block.next().isValid()) return;

        m_body.Word("\\pard");
        m_body.Word(AlignmentWord(block.blockFormat().alignment()));
        const QTextList* list = block.textList();
        if (list && IsBulletList(*list)) WriteBullet(std::max(1, list->format().indent()));
        else if (list) WriteNumber(*list, block);

        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            SwitchTo(Describe(fragment.charFormat()));
            m_body.Text(fragment.text());
        }
        // An empty line is as high as its paragraph mark's font.
        if (empty) SwitchTo(Describe(block.charFormat()));
        m_body.Word("\\par");
        m_body.Raw("\n");
    }

    const QFont m_defaultFont;
    FontTable m_fonts;
    ColourTable m_colours;
    RtfText m_body;
    // Font and size are unknown until the first run names them: readers
    // differ in what they start with.
    RunFormat m_current{.Font = -1, .HalfPoints = -1};
};

} // namespace

QByteArray WriteRtf(const QTextDocument& document)
{
    return RtfBuilder(document).Result();
}

std::optional<WriteFailure> SaveRtf(const QTextDocument& document, const QString& path)
{
    try {
        return WriteFileAtomically(path, WriteRtf(document));
    } catch (const std::exception& error) {
        return WriteFailure{QString::fromLocal8Bit(error.what())};
    } catch (...) {
        return WriteFailure{QStringLiteral("unknown error")};
    }
}

} // namespace ferrano
