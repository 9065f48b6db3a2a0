#pragma once

// Just enough of an RTF reader to check what the writer wrote: the font
// and colour tables, the character state of every run, paragraphs with
// their alignment and bullets. It fails the running test on RTF that
// breaks the syntax or is not 7-bit ASCII.

#include <QByteArray>
#include <QColor>
#include <QString>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace ferrano::test {

// ---- RTF tokens -----------------------------------------------------------

// The reader's own workings, kept out of the tests' namespace.
namespace rtf_reading {

// Group braces carry nothing else; a Text token holds a single byte in text, and a word's
// parameter is absent when no digits follow its letters.
struct Token {
    enum Kind { GroupStart, GroupEnd, Word, Symbol, Text };
    Kind kind = Text;
    std::string name = {};             // a control word's letters, a symbol's character
    std::optional<int> parameter = {}; // a word's number, the byte of \'hh
    char text = 0;
};

inline bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads one control sequence with pos on its backslash and leaves pos on the first byte after it.
// The byte after the backslash tells the three shapes apart: \' with two hex digits, a single
// non-letter symbol, or a word of letters.
inline Token ReadControl(const QByteArray& rtf, qsizetype& pos)
{
    ++pos; // the backslash
    if (pos >= rtf.size()) {
        ADD_FAILURE() << "a backslash ends the text";
        return {Token::Symbol, "\\"};
    }
    const char first = rtf[pos];
    // For \'e9 the two bytes "e9" parse as 233, and pos skips the quote and both digits.
    if (first == '\'') {
        const QByteArray hex = rtf.mid(pos + 1, 2);
        bool ok = false;
        const int byte = hex.toInt(&ok, 16);
        EXPECT_TRUE(ok && hex.size() == 2) << "\\' needs two hex digits, has " << hex.constData();
        pos += 3;
        return {Token::Symbol, "'", byte};
    }
    if (!IsLetter(first)) {
        ++pos;
        return {Token::Symbol, std::string(1, first)};
    }
    Token word{Token::Word, {}};
    while (pos < rtf.size() && IsLetter(rtf[pos])) word.name += rtf[pos++];
    const qsizetype numberStart = pos;
    if (pos < rtf.size() && rtf[pos] == '-') ++pos;
    while (pos < rtf.size() && IsDigit(rtf[pos])) ++pos;
    if (pos > numberStart) word.parameter = rtf.mid(numberStart, pos - numberStart).toInt();
    if (pos < rtf.size() && rtf[pos] == ' ') ++pos; // the delimiter belongs to the word
    return word;
}

// A byte over 0x7F fails the test but is still taken as text, so the rest of the document is still
// read.
inline std::vector<Token> Tokenize(const QByteArray& rtf)
{
    std::vector<Token> tokens;
    qsizetype pos = 0;
    while (pos < rtf.size()) {
        const char c = rtf[pos];
        const int byte = static_cast<unsigned char>(c);
        if (byte > 0x7F) ADD_FAILURE() << "byte " << byte << " is not 7-bit ASCII";
        if (c == '\\') {
            tokens.push_back(ReadControl(rtf, pos));
            continue;
        }
        // Carriage returns and line feeds are not content in RTF, so they make no token; every
        // other byte, spaces included, is its own Text token.
        ++pos;
        if (c == '{') tokens.push_back({Token::GroupStart});
        else if (c == '}') tokens.push_back({Token::GroupEnd});
        else if (c != '\r' && c != '\n') tokens.push_back({Token::Text, {}, {}, c});
    }
    return tokens;
}

} // namespace rtf_reading

// ---- RTF reading ------------------------------------------------------------

// The character formatting a reader applies to a run.
struct CharState {
    // The defaults match what a reader assumes before any word: font 0, 24 half-points (12 pt),
    // colour table entry 0, every style off.
    int font = 0;
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int colour = 0;
    bool protect = false;

    // Runs are split wherever any field differs, so neighbouring runs of a paragraph differ in at
    // least one field.
    bool operator==(const CharState&) const = default;

    friend std::ostream& operator<<(std::ostream& out, const CharState& state)
    {
        return out << "f" << state.font << " fs" << state.halfPoints << (state.bold ? " b" : "")
                   << (state.italic ? " i" : "") << (state.underline ? " ul" : "") << (state.strike ? " strike" : "")
                   << " cf" << state.colour << (state.protect ? " protect" : "");
    }
};

struct TextRun {
    QString text;
    CharState format;
};

struct Paragraph {
    QString text;
    // One of 'l', 'r', 'c' or 'j', the second letter of \ql, \qr, \qc or \qj.
    char alignment = 'l';
    // Set by a \pnlvlblt inside a \*\pn group.
    bool bullet = false;
    std::vector<TextRun> runs;
    CharState mark; // the formatting at \par: an empty line's height
};

struct FontEntry {
    QString name;
    std::string family; // fmodern, fswiss, ...
};

struct ReadBack {
    // Keyed by the number after \f in the font table, which is the number a run's \f names.
    std::map<int, FontEntry> fonts;
    std::vector<std::optional<QColor>> colours; // none: the automatic colour
    std::vector<Paragraph> paragraphs;

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const Paragraph& paragraph : paragraphs) texts.push_back(paragraph.text.toStdString());
        return texts;
    }

    // A run naming a font the table lacks gives a marker string rather than throwing, so the
    // mismatch shows in the test's message.
    std::string FontName(const TextRun& run) const
    {
        const auto found = fonts.find(run.format.font);
        return found == fonts.end() ? "(no such font)" : found->second.name.toStdString();
    }

    // "#rrggbb", or "automatic" for the reader's default colour.
    std::string Colour(const TextRun& run) const
    {
        // An out-of-range \cf likewise gives a marker instead of an index error; QColor::name
        // gives lower-case #rrggbb.
        if (run.format.colour < 0 || run.format.colour >= static_cast<int>(colours.size())) return "(no such colour)";
        const std::optional<QColor>& colour = colours[static_cast<std::size_t>(run.format.colour)];
        return colour ? colour->name().toStdString() : "automatic";
    }
};

namespace rtf_reading {

// Where text and words go: the body, one of the two tables, a numbering group whose only read word
// is the bullet flag, or a group dropped whole.
enum class Destination { Body, FontTable, ColourTable, Numbering, Skipped };

struct GroupState {
    CharState chars;
    Destination destination = Destination::Body;
    int unicodeSkip = 1;
};

} // namespace rtf_reading

// Just enough of a reader: the tables, group-scoped character state,
// paragraphs with alignment and bullets, \uN with its fallback skipped,
// and every \* destination it does not know ignored.
class RtfReader {
    using Token = rtf_reading::Token;
    using Destination = rtf_reading::Destination;
    using GroupState = rtf_reading::GroupState;

public:
    // Text left after the last \par still makes a paragraph, but only when it has characters, so a
    // document ending in \par gains no empty paragraph.
    ReadBack Read(const QByteArray& rtf)
    {
        for (const Token& token : rtf_reading::Tokenize(rtf)) Take(token);
        EXPECT_TRUE(m_closed) << "the document's group is never closed";
        if (!m_paragraph.text.isEmpty()) m_result.paragraphs.push_back(m_paragraph);
        return m_result;
    }

private:
    GroupState& Top() { return m_stack.back(); }

    void Take(const Token& token)
    {
        // Once the document's group has closed, only spaces may follow; anything else fails the
        // test and is dropped.
        if (m_closed) {
            if (token.kind != Token::Text || token.text != ' ') ADD_FAILURE() << "content after the closing brace";
            return;
        }
        if (token.kind == Token::GroupStart || token.kind == Token::GroupEnd) {
            m_skip = 0;
            m_starred = false;
            Group(token.kind == Token::GroupStart);
            return;
        }
        if (m_skip > 0) { // \uN's fallback: any one text character, symbol or word
            --m_skip;
            return;
        }
        if (token.kind == Token::Text) Character(static_cast<unsigned char>(token.text));
        else if (token.kind == Token::Symbol) Symbol(token);
        else Word(token.name, token.parameter);
    }

    void Group(bool start)
    {
        if (start) {
            // The stack's bottom stands for outside the document, so the document's own group
            // starts from defaults while every group inside copies its parent's state.
            m_stack.push_back(m_stack.size() > 1 ? Top() : GroupState{});
            return;
        }
        if (m_stack.size() <= 1) {
            ADD_FAILURE() << "a closing brace without its group";
            return;
        }
        m_stack.pop_back();
        // Popping back to the bottom entry means the document's group has closed, and Take then
        // refuses later tokens.
        m_closed = m_stack.size() == 1;
    }

    // Control symbols other than \*, \' and the three escaped characters fail the test, for
    // example \~ or \-.
    void Symbol(const Token& token)
    {
        if (token.name == "*") m_starred = true;
        else if (token.name == "'") Character(static_cast<char16_t>(*token.parameter)); // Latin-1 is enough here
        else if (token.name == "\\" || token.name == "{" || token.name == "}") Character(token.name[0]);
        else ADD_FAILURE() << "unexpected control symbol \\" << token.name;
    }

    void Word(const std::string& name, std::optional<int> parameter)
    {
        if (m_starred) { // names a destination readers may ignore
            m_starred = false;
            // A {\*\pn ...} group is read for its bullet flag; every other starred destination is
            // skipped to the end of its group.
            Top().destination = name == "pn" ? Destination::Numbering : Destination::Skipped;
            return;
        }
        // A word without a number counts as 1, so \b turns bold on and \b0 turns it off.
        const int value = parameter.value_or(1);
        switch (Top().destination) {
        case Destination::Skipped: return;
        case Destination::Numbering:
            if (name == "pnlvlblt") m_paragraph.bullet = true;
            return;
        case Destination::FontTable:
            // In the font table \fN starts an entry, and words like \fmodern or \fswiss name its
            // family; \fcharset and \fprq are not families.
            if (name == "f") m_fontIndex = value;
            else if (name.starts_with('f') && name != "fcharset" && name != "fprq") m_fontFamily = name;
            return;
        case Destination::ColourTable:
            // Components left unnamed stay at the 0 they were reset to after the last entry.
            if (name == "red") m_colour.setRed(value);
            else if (name == "green") m_colour.setGreen(value);
            else if (name == "blue") m_colour.setBlue(value);
            // Any word in the colour table, not only the three components, makes the current entry
            // a given colour rather than the automatic one.
            m_colourGiven = true;
            return;
        case Destination::Body: BodyWord(name, value); return;
        }
    }

    void BodyWord(const std::string& name, int value)
    {
        CharState& chars = Top().chars;
        // These words open a destination for the rest of their group: {\fonttbl ...} and
        // {\colortbl ...} fill the tables, and {\pntext ...} holds a bullet written as text, which
        // is kept out of the paragraph.
        if (name == "fonttbl") Top().destination = Destination::FontTable;
        else if (name == "colortbl") Top().destination = Destination::ColourTable;
        else if (name == "pntext") Top().destination = Destination::Skipped; // the bullet as text
        else if (name == "deff") m_defaultFont = chars.font = value;
        else if (name == "uc") Top().unicodeSkip = value;
        else if (name == "u") {
            Character(static_cast<char16_t>(value));
            m_skip = Top().unicodeSkip;
        } else if (name == "plain") chars = CharState{.font = m_defaultFont};
        else if (name == "f") chars.font = value;
        else if (name == "fs") chars.halfPoints = value;
        else if (name == "b") chars.bold = value != 0;
        else if (name == "i") chars.italic = value != 0;
        else if (name == "ul") chars.underline = value != 0;
        else if (name == "ulnone") chars.underline = false;
        else if (name == "strike") chars.strike = value != 0;
        else if (name == "cf") chars.colour = value;
        else if (name == "protect") chars.protect = value != 0;
        else if (name == "pard") {
            // \pard resets only alignment and bullet, the two paragraph properties the reader
            // tracks.
            m_paragraph.alignment = 'l';
            m_paragraph.bullet = false;
        } else if (name == "ql" || name == "qr" || name == "qc" || name == "qj") m_paragraph.alignment = name[1];
        else if (name == "par") EndParagraph();
        else if (name == "line") Character(QChar::LineSeparator);
        else if (name == "tab") Character(u'\t');
    }

    // In the font table each character adds to the name up to ';'. In the colour table only ';'
    // matters, closing an entry. Numbering and skipped groups drop every character.
    void Character(char16_t c)
    {
        switch (Top().destination) {
        case Destination::Body: break;
        case Destination::FontTable:
            // At ';' the gathered name is stored under the last \f number and cleared for the next
            // entry.
            if (c == u';') m_result.fonts[m_fontIndex] = {std::exchange(m_fontName, {}), m_fontFamily};
            else m_fontName += QChar(c);
            return;
        case Destination::ColourTable:
            if (c != u';') return;
            // A ';' with no word before it is the automatic colour:
            // "{\colortbl;\red0\green0\blue255;}" reads as automatic, then #0000ff.
            m_result.colours.push_back(m_colourGiven ? std::optional(m_colour) : std::nullopt);
            m_colour = QColor(0, 0, 0);
            m_colourGiven = false;
            return;
        case Destination::Numbering:
        case Destination::Skipped: return;
        }
        std::vector<TextRun>& runs = m_paragraph.runs;
        // A new run starts only when the state differs from the last run's, so text written in
        // several pieces with one state reads as one run.
        if (runs.empty() || runs.back().format != Top().chars) runs.push_back({{}, Top().chars});
        runs.back().text += QChar(c);
        m_paragraph.text += QChar(c);
    }

    // Paragraph properties carry on until \pard.
    void EndParagraph()
    {
        // The state at \par is kept because an empty paragraph has no run to show the size its
        // line takes.
        m_paragraph.mark = Top().chars;
        m_result.paragraphs.push_back(m_paragraph);
        m_paragraph.text.clear();
        m_paragraph.runs.clear();
    }

    std::vector<GroupState> m_stack{GroupState{}}; // outside the document's group
    // True once the document's outermost group has closed.
    bool m_closed = false;
    // Set by \* and cleared by the next word or brace.
    bool m_starred = false;
    int m_skip = 0;
    // The font \plain returns to, as set by \deff.
    int m_defaultFont = 0;
    // The \f number of the font table entry being read; -1 before the first.
    int m_fontIndex = -1;
    QString m_fontName;
    std::string m_fontFamily;
    // The colour table entry being read, back to black after each ';'.
    QColor m_colour{0, 0, 0};
    bool m_colourGiven = false;
    // The paragraph being filled; its alignment and bullet survive EndParagraph.
    Paragraph m_paragraph;
    ReadBack m_result;
};

} // namespace ferrano::test
