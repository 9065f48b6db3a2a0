#include "lang/Pattern.h"

#include "core/FloatError.h"
#include "lang/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace ferrano {

namespace {

// Largest width, precision or index: a translator's typo must never turn
// into a huge allocation.
constexpr int FieldLimit = 4096;

// Characters of a directive quoted in an error message.
constexpr std::size_t QuotedLength = 31;

// ---- UTF-8 --------------------------------------------------------------

// Bytes of the well-formed UTF-8 sequence at pos, or 1 where none starts:
// a stray byte counts as one character, so counting never reads past the end.
std::size_t SequenceLength(std::string_view text, std::size_t pos)
{
    return std::max<std::size_t>(Utf8SequenceLength(text, pos), 1);
}

std::size_t CodePointCount(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += SequenceLength(text, pos)) ++count;
    return count;
}

// The first `count` characters of text, never ending inside a sequence.
std::string_view LeadingCodePoints(std::string_view text, std::size_t count)
{
    std::size_t pos = 0;
    for (; pos < text.size() && count > 0; --count) pos += SequenceLength(text, pos);
    return text.substr(0, pos);
}

// ---- Errors -------------------------------------------------------------

std::string Quoted(std::string_view directive)
{
    return "'" + std::string(LeadingCodePoints(directive, QuotedLength)) + "'";
}

[[noreturn]] void ThrowNoArgument(std::string_view directive)
{
    throw FormatError("No argument for format " + Quoted(directive));
}

[[noreturn]] void ThrowInvalid(std::string_view directive)
{
    throw FormatError("Format " + Quoted(directive) + " invalid or incompatible with argument");
}

// ---- Reading a directive ------------------------------------------------

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool At(std::string_view pattern, std::size_t pos, char c)
{
    return pos < pattern.size() && pattern[pos] == c;
}

// An index, width or precision as written. Digits saturate just above the
// limit, so no run of digits can overflow.
enum class FieldKind { Absent, Digits, Star };

struct Field {
    FieldKind Kind = FieldKind::Absent;
    int Digits = 0;
};

struct Directive {
    std::string_view Text; // from '%' to the type character, for errors
    Field Index, Width, Precision;
    bool LeftJustify = false;
    char Type = 0; // lower case; 0 for a character of several bytes, a stray byte as it is
};

Field TakeField(std::string_view pattern, std::size_t& pos)
{
    Field field;
    if (At(pattern, pos, '*')) {
        ++pos;
        field.Kind = FieldKind::Star;
        return field;
    }
    for (; pos < pattern.size() && IsDigit(pattern[pos]); ++pos) {
        field.Kind = FieldKind::Digits;
        field.Digits = std::min(field.Digits * 10 + (pattern[pos] - '0'), FieldLimit + 1);
    }
    return field;
}

// Reads the directive whose '%' is at pos. Nothing when the pattern ends
// before the type character.
std::optional<Directive> TakeDirective(std::string_view pattern, std::size_t& pos)
{
    const std::size_t start = pos++;
    Directive directive;
    Field field = TakeField(pattern, pos);
    if (field.Kind != FieldKind::Absent && At(pattern, pos, ':')) {
        ++pos;
        directive.Index = field;
        field = {};
    }
    // A '-' may only come before the width.
    if (field.Kind == FieldKind::Absent) {
        if (At(pattern, pos, '-')) {
            ++pos;
            directive.LeftJustify = true;
        }
        field = TakeField(pattern, pos);
    }
    directive.Width = field;
    if (At(pattern, pos, '.')) {
        ++pos;
        directive.Precision = TakeField(pattern, pos);
        if (directive.Precision.Kind == FieldKind::Absent) directive.Precision = {FieldKind::Digits, 0};
    }
    if (pos >= pattern.size()) return std::nullopt;
    // The type is a whole character, so that the error quotes it whole.
    const std::size_t typeLength = SequenceLength(pattern, pos);
    directive.Type = typeLength == 1 ? LowerAscii(pattern[pos]) : '\0';
    pos += typeLength;
    directive.Text = pattern.substr(start, pos - start);
    return directive;
}

// ---- Arguments ----------------------------------------------------------

class ArgumentCursor {
public:
    explicit ArgumentCursor(std::span<const FormatArg> args) : m_args(args) {}

    const FormatArg& Next(std::string_view directive)
    {
        if (m_position >= m_args.size()) ThrowNoArgument(directive);
        return m_args[m_position++];
    }

    void MoveTo(std::size_t position) { m_position = position; }

private:
    std::span<const FormatArg> m_args;
    std::size_t m_position = 0;
};

// An integer argument and whether it was passed in 64 bits.
struct IntegerArg {
    std::int64_t Value = 0;
    bool Wide = false;
};

std::optional<IntegerArg> AsInteger(const FormatArg& arg)
{
    if (const auto* value = std::get_if<std::int32_t>(&arg)) return IntegerArg{*value, false};
    if (const auto* value = std::get_if<std::int64_t>(&arg)) return IntegerArg{*value, true};
    return std::nullopt;
}

// The value of a field, nothing when it is absent. A '*' takes an integer
// argument; a negative one is as invalid as one above the limit.
std::optional<int> FieldValue(const Field& field, ArgumentCursor& cursor, std::string_view directive)
{
    if (field.Kind == FieldKind::Absent) return std::nullopt;
    std::int64_t value = field.Digits;
    if (field.Kind == FieldKind::Star) {
        const std::optional<IntegerArg> integer = AsInteger(cursor.Next(directive));
        if (!integer) ThrowInvalid(directive);
        value = integer->Value;
    }
    if (value < 0 || value > FieldLimit) ThrowInvalid(directive);
    return static_cast<int>(value);
}

// ---- Integers -----------------------------------------------------------

std::string UnsignedDigits(std::uint64_t value, int base)
{
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, base);
    (void)ec; // 24 characters hold any 64-bit value in base 10 or 16
    std::string digits(buffer, end);
    std::transform(digits.begin(), digits.end(), digits.begin(),
                   [](char c) { return c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c; });
    return digits;
}

std::string ZeroFilled(std::string digits, std::optional<int> minimum)
{
    const std::size_t wanted = static_cast<std::size_t>(minimum.value_or(0));
    if (digits.size() < wanted) digits.insert(0, wanted - digits.size(), '0');
    return digits;
}

// Two's complement of the argument's own width: a 32-bit -1 is FFFFFFFF.
std::uint64_t OwnWidthBits(IntegerArg integer)
{
    return integer.Wide ? static_cast<std::uint64_t>(integer.Value)
                        : static_cast<std::uint32_t>(static_cast<std::int32_t>(integer.Value));
}

// For d and u a precision beyond 16 (32-bit) or 32 (64-bit) digits is ignored.
std::optional<int> DecimalPrecision(IntegerArg integer, std::optional<int> precision)
{
    const int limit = integer.Wide ? 32 : 16;
    return precision && *precision <= limit ? precision : std::nullopt;
}

std::string FormatSigned(IntegerArg integer, std::optional<int> precision)
{
    const bool negative = integer.Value < 0;
    // Negated in unsigned arithmetic, so the lowest int64 has a magnitude too.
    const std::uint64_t bits = static_cast<std::uint64_t>(integer.Value);
    const std::uint64_t magnitude = negative ? 0 - bits : bits;
    std::string text = negative ? "-" : "";
    text += ZeroFilled(UnsignedDigits(magnitude, 10), DecimalPrecision(integer, precision));
    return text;
}

std::string FormatUnsigned(IntegerArg integer, std::optional<int> precision)
{
    return ZeroFilled(UnsignedDigits(OwnWidthBits(integer), 10), DecimalPrecision(integer, precision));
}

std::string FormatHex(IntegerArg integer, std::optional<int> precision)
{
    return ZeroFilled(UnsignedDigits(OwnWidthBits(integer), 16), precision);
}

// ---- Doubles ------------------------------------------------------------

// Decimals of f, m and n: 2 unless a precision up to 18 asks otherwise.
int FixedDecimals(std::optional<int> precision)
{
    return precision && *precision <= 18 ? *precision : 2;
}

// Significant digits of e and g.
int SignificantPrecision(std::optional<int> precision)
{
    return std::clamp(precision.value_or(15), 2, 18);
}

std::string FormatDouble(char type, double value, std::optional<int> precision, const NumberLocale& locale)
{
    // The computation stops before a NaN or an infinity could reach a
    // pattern; should one slip through, it stops the command as that fault
    // would have, and is never shown.
    if (!std::isfinite(value)) throw FloatError(FloatFault::InvalidOperation);
    switch (type) {
    case 'e': return FormatScientific(value, SignificantPrecision(precision), locale);
    case 'g': return FormatGeneral(value, SignificantPrecision(precision), 3, locale);
    case 'n': return FormatFixed(value, FixedDecimals(precision), true, locale);
    default: return FormatFixed(value, FixedDecimals(precision), false, locale); // f, m
    }
}

// ---- Directives ---------------------------------------------------------

std::string FormatArgument(const Directive& directive, std::optional<int> precision, const FormatArg& arg,
                           const NumberLocale& locale)
{
    switch (directive.Type) {
    case 'd':
    case 'u':
    case 'x': {
        const std::optional<IntegerArg> integer = AsInteger(arg);
        if (!integer) break;
        if (directive.Type == 'd') return FormatSigned(*integer, precision);
        if (directive.Type == 'u') return FormatUnsigned(*integer, precision);
        return FormatHex(*integer, precision);
    }
    case 'e':
    case 'f':
    case 'g':
    case 'm':
    case 'n':
        if (const auto* value = std::get_if<double>(&arg))
            return FormatDouble(directive.Type, *value, precision, locale);
        break;
    case 's':
        if (const auto* text = std::get_if<std::string>(&arg))
            return std::string(precision ? LeadingCodePoints(*text, static_cast<std::size_t>(*precision)) : *text);
        break;
    default: break;
    }
    ThrowInvalid(directive.Text);
}

// Pads to the width in characters; a longer text stays whole.
std::string Justified(std::string text, std::optional<int> width, bool left)
{
    const std::size_t wanted = static_cast<std::size_t>(width.value_or(0));
    const std::size_t length = CodePointCount(text);
    if (length >= wanted) return text;
    if (left) {
        text.append(wanted - length, ' ');
    } else {
        text.insert(0, wanted - length, ' ');
    }
    return text;
}

// Fields are taken in the order written: index, width, precision, and then
// the value, whose absence is reported before any mismatch of its kind.
std::string FormatDirective(const Directive& directive, ArgumentCursor& cursor, const NumberLocale& locale)
{
    if (const std::optional<int> index = FieldValue(directive.Index, cursor, directive.Text))
        cursor.MoveTo(static_cast<std::size_t>(*index));
    const std::optional<int> width = FieldValue(directive.Width, cursor, directive.Text);
    const std::optional<int> precision = FieldValue(directive.Precision, cursor, directive.Text);
    const FormatArg& arg = cursor.Next(directive.Text);
    return Justified(FormatArgument(directive, precision, arg, locale), width, directive.LeftJustify);
}

std::string FillPattern(std::string_view pattern, std::span<const FormatArg> args, const NumberLocale& locale)
{
    std::string output;
    ArgumentCursor cursor(args);
    std::size_t pos = 0;
    while (pos < pattern.size()) {
        const std::size_t percent = pattern.find('%', pos);
        output.append(pattern.substr(pos, percent - pos));
        if (percent == std::string_view::npos) break;
        if (At(pattern, percent + 1, '%')) {
            output += '%';
            pos = percent + 2;
            continue;
        }
        pos = percent;
        const std::optional<Directive> directive = TakeDirective(pattern, pos);
        if (!directive) break; // cut off by the end: dropped with the rest
        output += FormatDirective(*directive, cursor, locale);
    }
    return output;
}

} // namespace

std::string FormatPattern(std::string_view pattern, std::span<const FormatArg> args, const NumberLocale& locale)
{
    try {
        return FillPattern(pattern, args, locale);
    } catch (const FormatError& error) {
        throw FormatError(error.what(), std::string(pattern));
    }
}

} // namespace ferrano
