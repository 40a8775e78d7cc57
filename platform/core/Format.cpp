/*
 * Turns numbers, text and time spans into display strings, rounding and padding on decimal digits
 * rather than on binary values. A number is first wrapped as a Number holding a Decimal;
 * FormatNumberText then sends it to plain text, a one-letter standard format or a custom pattern.
 * FormatArgs scans a composite template, parses each placeholder and puts numeric arguments
 * through that same path. Time spans go another way: SplitSpan breaks the seconds into parts once,
 * and the time span functions print those parts. A bad format is logged and some text is still
 * returned.
 */
#include "platform/core/Format.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace Platform {
namespace {

// ---------------------------------------------------------------------------------------------
// Numbers as decimal digit strings, so rounding and padding work on the digits the player sees.

struct Decimal {
    // Stays set when rounding empties the digits, so code that signs a rounded value also has to
    // test IsZero.
    bool negative = false;
    std::string digits; // significant digits without leading or trailing zeros; empty means zero
    // 123.45 is digits 12345 with point 3, 1200 is digits 12 with point 4, and 0.00123 is digits
    // 123 with point -2.
    int point = 0;      // digits before the decimal point: value = 0.d1d2d3... * 10^point
    bool IsZero() const { return digits.empty(); }
};

// Each leading zero removed lowers point by one to keep the value: digits 0012 with point 3 and
// digits 12 with point 1 are both 1.2. Trailing zeros can go without touching point. Zero ends up
// as empty digits with point 0, the form the part functions below rely on.
void Trim(Decimal& d) {
    const std::size_t lead = d.digits.find_first_not_of('0');
    if (lead == std::string::npos) {
        d.digits.clear();
        d.point = 0;
        return;
    }
    d.digits.erase(0, lead);
    d.point -= static_cast<int>(lead);
    d.digits.resize(d.digits.find_last_not_of('0') + 1);
}

// Shortest digits that read back as the same value of T (float stays float).
template <typename T>
Decimal FromFloating(T value) {
    // The shortest scientific text of a float or double is far below 64 characters, so to_chars
    // has enough room. The value must be finite, since the loop below understands only a sign,
    // digits, a point and an exponent.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view s(buffer, static_cast<std::size_t>(result.ptr - buffer));
    Decimal d;
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-') {
        d.negative = true;
        ++i;
    }
    int exponent = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            d.digits += c;
        } else if (c == 'e') {
            std::size_t j = i + 1;
            const bool negativeExponent = j < s.size() && s[j] == '-';
            if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
            for (; j < s.size(); ++j) exponent = exponent * 10 + (s[j] - '0');
            if (negativeExponent) exponent = -exponent;
            break;
        }
    }
    // Scientific text has one digit before its point, hence the +1: 1.5e+03 gives digits 15 and
    // exponent 3, so point is 4 and the value reads 0.15 * 10^4.
    d.point = exponent + 1;
    Trim(d);
    return d;
}

// Takes the magnitude apart from the sign so that the lowest long long fits. For 1200, point is
// set to 4 from the full digit string before Trim shortens it to 12; the other order would lose
// the two places.
Decimal FromInteger(unsigned long long magnitude, bool negative) {
    Decimal d;
    d.negative = negative;
    d.digits = std::to_string(magnitude);
    d.point = static_cast<int>(d.digits.size());
    Trim(d);
    return d;
}

// Half away from zero, keeping `decimals` digits after the point (may be negative for tens etc.).
void Round(Decimal& d, int decimals) {
    if (d.IsZero()) return;
    // The number of leading digits that survive. 1234.5 has point 4, so one decimal keeps 5 digits
    // and -2 decimals keeps 2, leaving 1200. The sum is done in long long so that it cannot
    // overflow an int.
    const long long keep = static_cast<long long>(d.point) + decimals;
    if (keep >= static_cast<long long>(d.digits.size())) return;
    // Here the first digit lies at least two places below the last kept one, so it can never round
    // up: 0.04 to 0 decimals has point -1 and becomes zero. A keep of exactly 0 goes on, because
    // 0.6 must still become 1.
    if (keep < 0) {
        d.digits.clear();
        d.point = 0;
        return;
    }
    const std::size_t k = static_cast<std::size_t>(keep);
    // The digit tested is a decimal one from the shortest text, so 2.675 to two decimals gives
    // 2.68, although the nearest double is slightly below 2.675. The index is valid because keep
    // is less than the digit count.
    const bool up = d.digits[k] >= '5';
    d.digits.resize(k);
    if (up) {
        std::size_t i = k;
        // Carries through a run of nines. 9.96 to one decimal keeps 99, both turn to 0, and the
        // insertion below makes 100 with point 2, which Trim reduces to digits 1, that is 10.
        while (i > 0 && d.digits[i - 1] == '9') {
            d.digits[i - 1] = '0';
            --i;
        }
        if (i > 0) {
            ++d.digits[i - 1];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
    Trim(d);
}

// Empty rather than "0" for values below one, so that each caller decides whether a zero is shown.
// Digits missing before the point are filled in: digits 12 with point 4 gives 1200.
std::string IntegerPart(const Decimal& d) {
    if (d.point <= 0) return {};
    const std::size_t count = static_cast<std::size_t>(d.point);
    if (count <= d.digits.size()) return d.digits.substr(0, count);
    return d.digits + std::string(count - d.digits.size(), '0');
}

// Holds only the digits the value has, so callers pad it themselves. A negative point stands for
// zeros right after the decimal point: digits 5 with point -2 gives 005, as in 0.005.
std::string FractionPart(const Decimal& d) {
    if (d.point >= static_cast<int>(d.digits.size())) return {};
    if (d.point < 0) return std::string(static_cast<std::size_t>(-d.point), '0') + d.digits;
    return d.digits.substr(static_cast<std::size_t>(d.point));
}

// Expects bare digits without a sign, since it counts characters. A comma follows a digit when a
// multiple of three remain: in 1234567 six remain after the 1 and three after the 4, giving
// 1,234,567.
std::string Grouped(const std::string& digits) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        out += digits[i];
        const std::size_t remaining = digits.size() - 1 - i;
        if (remaining > 0 && remaining % 3 == 0) out += ',';
    }
    return out;
}

std::string DefaultText(const Decimal& d) {
    std::string out;
    // Written before the zero test, so a floating negative zero shows as -0 here, unlike in the
    // standard and custom formats that go through Signed or Emit.
    if (d.negative) out += '-';
    if (d.IsZero()) return out + '0';
    const int exponent = d.point - 1;
    // Plain notation covers exponents -5 to 14, except that a lone digit 1 at -5 is scientific:
    // 0.00001 prints as 1E-05 but 0.000012 stays as it is. 10^15 prints as 1E+15, and the exponent
    // has at least two digits.
    const bool scientific = exponent >= 15 || exponent < -5 || (exponent == -5 && d.digits == "1");
    if (scientific) {
        out += d.digits[0];
        if (d.digits.size() > 1) {
            out += '.';
            out.append(d.digits, 1);
        }
        out += exponent < 0 ? "E-" : "E+";
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
        return out;
    }
    const std::string integer = IntegerPart(d);
    out += integer.empty() ? "0" : integer;
    const std::string fraction = FractionPart(d);
    if (!fraction.empty()) {
        out += '.';
        out += fraction;
    }
    return out;
}

// A formattable number: its decimal digits, or one of the non-finite values.
struct Number {
    enum class Kind { Finite, NaN, PositiveInfinity, NegativeInfinity };
    Kind kind = Kind::Finite;
    Decimal value;
    // Set for values that came from integer types. PlainText then writes all their digits, however
    // many, where a floating value of the same size would switch to scientific text.
    bool integral = false;
};

// Sorts out NaN and the infinities before FromFloating, which would find no digits in their text
// and take them for zero. T is passed on unchanged, so a float gets a float's shortest digits.
template <typename T>
Number FromFloatingNumber(T v) {
    Number n;
    if (std::isnan(v)) {
        n.kind = Number::Kind::NaN;
    } else if (std::isinf(v)) {
        n.kind = v > 0 ? Number::Kind::PositiveInfinity : Number::Kind::NegativeInfinity;
    } else {
        n.value = FromFloating(v);
    }
    return n;
}

Number FromSigned(long long v) {
    Number n;
    // Negating in unsigned arithmetic is defined for the lowest long long too, whose magnitude
    // does not fit in a signed value.
    const unsigned long long magnitude = v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    n.value = FromInteger(magnitude, v < 0);
    n.integral = true;
    return n;
}

Number FromUnsigned(unsigned long long v) {
    Number n;
    n.value = FromInteger(v, false);
    n.integral = true;
    return n;
}

std::string NonFiniteText(Number::Kind kind) {
    switch (kind) {
    case Number::Kind::NaN: return "NaN";
    case Number::Kind::PositiveInfinity: return "Infinity";
    case Number::Kind::NegativeInfinity: return "-Infinity";
    case Number::Kind::Finite: break;
    }
    return {};
}

std::string PlainText(const Number& n) {
    if (n.kind != Number::Kind::Finite) return NonFiniteText(n.kind);
    if (n.integral) {
        std::string out = n.value.negative ? "-" : "";
        const std::string integer = IntegerPart(n.value);
        return out + (integer.empty() ? "0" : integer);
    }
    return DefaultText(n.value);
}

// ---------------------------------------------------------------------------------------------
// Standard formats: one letter and an optional precision.

constexpr int kMaxPrecision = 99;

// False means that the text is not a letter followed only by digits, and the caller then reads it
// as a custom pattern. A precision of -1 means that none was written, which differs from 0: F
// shows two decimals, F0 shows none.
bool ParseStandard(std::string_view format, char& letter, int& precision) {
    if (format.empty()) return false;
    const char c = format[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    precision = -1;
    for (std::size_t i = 1; i < format.size(); ++i) {
        if (format[i] < '0' || format[i] > '9') return false;
        if (precision < 0) precision = 0;
        precision = precision * 10 + (format[i] - '0');
        // Capping at each step keeps a long run of digits from overflowing the int, as the value
        // never passes 10009 before it is cut back.
        if (precision > 1000) precision = 1000; // reported as too large below
    }
    letter = c;
    return true;
}

// The sign depends on the value after rounding, so -0.001 in F2 comes out as 0.00 and not -0.00.
// It must be added after grouping and zero padding, which count digits only.
std::string Signed(const Decimal& rounded, std::string body) {
    if (rounded.negative && !rounded.IsZero()) body.insert(body.begin(), '-');
    return body;
}

// False for an unknown letter or a precision out of range.
bool FormatStandard(const Number& n, char letter, int precision, std::string& out) {
    if (precision > kMaxPrecision) return false;
    const char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
    // Tested before the non-finite case, so an unknown letter is an error for NaN as well. Lower
    // and upper case letters act alike.
    if (upper != 'N' && upper != 'F' && upper != 'D' && upper != 'G') return false;
    if (n.kind != Number::Kind::Finite) {
        out = NonFiniteText(n.kind);
        return true;
    }
    Decimal d = n.value;
    if (upper == 'N' || upper == 'F') {
        const int decimals = precision < 0 ? 2 : precision;
        Round(d, decimals);
        std::string integer = IntegerPart(d);
        if (integer.empty()) integer = "0";
        std::string body = upper == 'N' ? Grouped(integer) : integer;
        if (decimals > 0) {
            std::string fraction = FractionPart(d);
            // After Round the fraction has at most this many digits, so the resize only adds
            // zeros: 1.5 in F3 goes from 5 to 500.
            fraction.resize(static_cast<std::size_t>(decimals), '0');
            body += '.';
            body += fraction;
        }
        out = Signed(d, std::move(body));
        return true;
    }
    if (upper == 'D') {
        // Fractional values are rounded rather than rejected.
        Round(d, 0);
        std::string integer = IntegerPart(d);
        if (integer.empty()) integer = "0";
        // For D the precision is a minimum digit count, and the sign is not part of it: -7 in D3
        // gives -007. Longer numbers are kept whole.
        if (precision > 0 && integer.size() < static_cast<std::size_t>(precision)) {
            integer.insert(0, static_cast<std::size_t>(precision) - integer.size(), '0');
        }
        out = Signed(d, std::move(integer));
        return true;
    }
    // G: the default text, rounded to `precision` significant digits when one is given.
    if (precision > 0) Round(d, precision - d.point);
    // Copying n carries the integral flag along, so the integer 1234 in G2 prints 1200, while the
    // same value as a double is laid out by DefaultText. With no precision, or 0, d still has all
    // its digits.
    Number rounded = n;
    rounded.value = d;
    out = PlainText(rounded);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Custom numeric patterns.

struct Token {
    enum class Kind { Zero, Hash, Point, Comma, Percent, Literal, Separator };
    Kind kind;
    // A view into the format string, set only for Literal tokens, so the tokens must not outlive
    // that string.
    std::string_view literal;
};

// Fails only on a trailing backslash or a quote without a partner. Characters with no special
// meaning become literals, which lets units and brackets stand in a pattern without quotes.
bool Tokenize(std::string_view format, std::vector<Token>& tokens) {
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        switch (c) {
        case '0': tokens.push_back({Token::Kind::Zero, {}}); break;
        case '#': tokens.push_back({Token::Kind::Hash, {}}); break;
        case '.': tokens.push_back({Token::Kind::Point, {}}); break;
        case ',': tokens.push_back({Token::Kind::Comma, {}}); break;
        case '%': tokens.push_back({Token::Kind::Percent, {}}); break;
        case ';': tokens.push_back({Token::Kind::Separator, {}}); break;
        case '\\':
            if (i + 1 >= format.size()) return false;
            tokens.push_back({Token::Kind::Literal, format.substr(i + 1, 1)});
            ++i;
            break;
        case '\'':
        case '"': {
            const std::size_t close = format.find(c, i + 1);
            if (close == std::string_view::npos) return false;
            // Quoted text becomes one literal, so a # or ; inside it is plain text and neither
            // takes a digit nor splits sections.
            tokens.push_back({Token::Kind::Literal, format.substr(i + 1, close - i - 1)});
            i = close;
            break;
        }
        default: tokens.push_back({Token::Kind::Literal, format.substr(i, 1)}); break;
        }
    }
    return true;
}

struct Pattern {
    // Points into the vector filled by Tokenize, which has to stay alive and unchanged while the
    // pattern is in use.
    std::span<const Token> tokens;
    int intPlaceholders = 0;
    int minIntDigits = 0;
    int fracPlaceholders = 0;
    int minFracDigits = 0;
    bool grouping = false;
    int thousandsDivisor = 0; // powers of 1000 to divide by
    int percent = 0;
};

Pattern Analyse(std::span<const Token> tokens) {
    Pattern p;
    p.tokens = tokens;
    bool seenPoint = false;
    // What a comma means depends on what comes next. Followed by another integer placeholder it
    // turns on grouping, as in #,##0; followed by the point or the end it divides by 1000, so 0,,
    // shows millions.
    int pendingCommas = 0;
    int firstZero = -1;
    int lastFracZero = -1;
    for (const Token& t : tokens) {
        switch (t.kind) {
        case Token::Kind::Zero:
        case Token::Kind::Hash:
            if (!seenPoint) {
                if (pendingCommas > 0) p.grouping = true;
                pendingCommas = 0;
                if (t.kind == Token::Kind::Zero && firstZero < 0) firstZero = p.intPlaceholders;
                ++p.intPlaceholders;
            } else {
                if (t.kind == Token::Kind::Zero) lastFracZero = p.fracPlaceholders;
                ++p.fracPlaceholders;
            }
            break;
        case Token::Kind::Comma:
            // Only commas after a digit placeholder mean anything.
            if (!seenPoint && p.intPlaceholders > 0) ++pendingCommas;
            break;
        case Token::Kind::Point:
            // Only the first point counts, here and in Emit. Placeholders after a second one are
            // still fraction digits, so both functions have to agree on this.
            if (!seenPoint) {
                seenPoint = true;
                p.thousandsDivisor = pendingCommas;
                pendingCommas = 0;
            }
            break;
        case Token::Kind::Percent: ++p.percent; break;
        case Token::Kind::Literal:
        case Token::Kind::Separator: break;
        }
    }
    if (!seenPoint) p.thousandsDivisor = pendingCommas;
    // From the first 0 rightwards each integer placeholder demands a digit, even if it is a #. In
    // #0## the first 0 has index 1 of 4, so at least three digits are shown and 5 prints as 005.
    p.minIntDigits = firstZero < 0 ? 0 : p.intPlaceholders - firstZero;
    // Likewise for the fraction, counted up to the last 0: .0#0# has it at index 2, so three
    // digits are always shown and the fourth only when present.
    p.minFracDigits = lastFracZero + 1;
    return p;
}

// Scales and rounds the value as the pattern asks.
Decimal Prepare(const Decimal& value, const Pattern& p) {
    Decimal d = value;
    // Scaling moves the point and leaves the digits alone, so it adds no error: 0.256 with 0% goes
    // from point 0 to 2, is 25.6 and then rounds to 26. It has to come before Round. Zero is left
    // out because IntegerPart would turn empty digits with point 2 into 00.
    if (!d.IsZero()) d.point += 2 * p.percent - 3 * p.thousandsDivisor;
    Round(d, p.fracPlaceholders);
    return d;
}

// Walks the tokens once, handing out integer digits aligned to the right and fraction digits from
// the left. The value must already be scaled and rounded by Prepare with the same pattern, or
// digits beyond the last fraction placeholder would be dropped without rounding.
std::string Emit(const Decimal& d, const Pattern& p, bool withSign) {
    std::string integer = IntegerPart(d);
    if (integer.size() < static_cast<std::size_t>(p.minIntDigits)) {
        integer.insert(0, static_cast<std::size_t>(p.minIntDigits) - integer.size(), '0');
    }
    std::string fraction = FractionPart(d);
    if (fraction.size() < static_cast<std::size_t>(p.minFracDigits)) {
        fraction.resize(static_cast<std::size_t>(p.minFracDigits), '0');
    }

    std::string out;
    // Goes ahead of all tokens, including leading literals: -5 with the pattern x0 gives -x5.
    if (withSign && d.negative && !d.IsZero()) out += '-';
    const long long length = static_cast<long long>(integer.size());
    const long long placeholders = p.intPlaceholders;
    auto emitInteger = [&](long long from, long long to) {
        for (long long i = from; i < to; ++i) {
            out += integer[static_cast<std::size_t>(i)];
            const long long remaining = length - 1 - i;
            // Counts the digits left in the whole integer, not in this placeholder's share, so the
            // commas fall in the right places even when several placeholders split the number.
            if (p.grouping && remaining > 0 && remaining % 3 == 0) out += ',';
        }
    };
    bool afterPoint = false;
    long long intIndex = 0;
    std::size_t fracIndex = 0;
    for (const Token& t : p.tokens) {
        switch (t.kind) {
        case Token::Kind::Zero:
        case Token::Kind::Hash:
            if (!afterPoint) {
                // Placeholders align to the right; the first one also takes any extra leading digits.
                const long long k = intIndex++;
                // 1234 with 00 gives the first placeholder digits 0 to 2 and the second digit 3.
                // With fewer digits than placeholders the leading ranges are empty: 5 with ### is
                // written by the last # alone.
                const long long from = k == 0 ? 0 : std::max(0ll, k + length - placeholders);
                const long long to = std::min(length, k + length - placeholders + 1);
                if (from < to) emitInteger(from, to);
            } else {
                // A # past the last digit writes nothing, while a 0 there finds the padding added
                // above: 1.5 with 0.0# prints 1.5, with 0.00 it prints 1.50.
                if (fracIndex < fraction.size()) out += fraction[fracIndex];
                ++fracIndex;
            }
            break;
        case Token::Kind::Point:
            if (!afterPoint) {
                afterPoint = true;
                // With no placeholder before the point, nothing else would write the integer
                // digits: 12.5 with .00 gives 12.50. The point itself is left out when no fraction
                // follows, so 3 with 0.## is just 3.
                if (placeholders == 0) emitInteger(0, length);
                if (!fraction.empty()) out += '.';
            }
            break;
        case Token::Kind::Percent: out += '%'; break;
        case Token::Kind::Literal: out += t.literal; break;
        case Token::Kind::Comma:
        case Token::Kind::Separator: break;
        }
    }
    return out;
}

bool FormatCustom(const Number& n, std::string_view format, std::string& out) {
    std::vector<Token> tokens;
    // Runs before the non-finite case so that a malformed pattern is reported whatever the value
    // is.
    if (!Tokenize(format, tokens)) return false;
    if (n.kind != Number::Kind::Finite) {
        out = NonFiniteText(n.kind);
        return true;
    }
    // Sections: positive (and everything, when alone); negative; zero. Extra sections are ignored.
    std::vector<std::span<const Token>> sections;
    std::size_t start = 0;
    // Going one step past the last token closes the final section, so there is at least one
    // section and index 0 is valid. The spans point into tokens, which must not change from here
    // on.
    for (std::size_t i = 0; i <= tokens.size(); ++i) {
        if (i == tokens.size() || tokens[i].kind == Token::Kind::Separator) {
            sections.emplace_back(tokens.data() + start, i - start);
            start = i + 1;
        }
    }
    const bool negative = n.value.negative && !n.value.IsZero();
    std::size_t chosen = 0;
    // An empty negative section, as in 0;;z, falls back to the first one, and Emit then adds the
    // minus sign.
    if (negative && sections.size() >= 2 && !sections[1].empty()) chosen = 1;

    const Pattern pattern = Analyse(sections[chosen]);
    const Decimal rounded = Prepare(n.value, pattern);
    // Tested on the rounded value, so the zero section also catches small numbers: -0.004 with
    // 0.00;(0.00);zero rounds to zero in the negative section and prints zero.
    if (rounded.IsZero() && sections.size() >= 3 && !sections[2].empty()) {
        const Pattern zeroPattern = Analyse(sections[2]);
        out = Emit(Decimal{}, zeroPattern, false);
        return true;
    }
    // The negative section writes its own sign, if any.
    out = Emit(rounded, pattern, chosen == 0);
    return true;
}

bool FormatNumberText(const Number& n, std::string_view format, std::string& out) {
    if (format.empty()) {
        out = PlainText(n);
        return true;
    }
    char letter = 0;
    int precision = -1;
    // Once the text parses as a letter with digits, its result is final: X fails as an unknown
    // letter, while XY is not of that form and is printed as two literals by the custom route.
    if (ParseStandard(format, letter, precision)) return FormatStandard(n, letter, precision, out);
    return FormatCustom(n, format, out);
}

// A bad format costs only the formatting: the error is logged and the caller still gets the value
// as plain text.
std::string FormatNumberOrLog(const Number& n, std::string_view format) {
    std::string out;
    if (FormatNumberText(n, format, out)) return out;
    Log::Error("FormatNumber: invalid format \"" + std::string(format) + "\"");
    return PlainText(n);
}

// ---------------------------------------------------------------------------------------------
// Composite templates.

bool FormatValue(const FormatDetail::Arg& arg, std::string_view format, std::string& out) {
    using Kind = FormatDetail::Arg::Kind;
    // Text, characters and booleans ignore the format, so {0:N2} with a text argument simply
    // prints the text. Only the numeric kinds can return false.
    switch (arg.kind) {
    case Kind::Text: out.assign(arg.text); return true;
    case Kind::Char: out.assign(1, arg.c); return true;
    case Kind::Bool: out = arg.i != 0 ? "True" : "False"; return true;
    case Kind::Int: return FormatNumberText(FromSigned(arg.i), format, out);
    case Kind::UInt: return FormatNumberText(FromUnsigned(arg.u), format, out);
    case Kind::Float: return FormatNumberText(FromFloatingNumber(arg.f), format, out);
    case Kind::Double: return FormatNumberText(FromFloatingNumber(arg.d), format, out);
    }
    return false;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte accented letter
// takes one column of alignment instead of two.
std::size_t CodePoints(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    }
    return count;
}

struct Placeholder {
    std::size_t index = 0;
    // Positive pads on the left, negative pads on the right, and 0 means no padding.
    long long alignment = 0;
    std::string_view format;
};

// Both limits are checked after each digit, so a long number is refused before it can overflow.
// Going over either one makes the placeholder malformed.
constexpr std::size_t kMaxIndex = 1'000'000;
constexpr long long kMaxAlignment = 10'000;

// Body is the text between the braces: index[ ,alignment][:format], spaces allowed around the numbers.
bool ParsePlaceholder(std::string_view body, Placeholder& p) {
    std::size_t i = 0;
    auto isDigit = [&](std::size_t at) { return at < body.size() && body[at] >= '0' && body[at] <= '9'; };
    auto skipSpaces = [&] {
        while (i < body.size() && body[i] == ' ') ++i;
    };
    // The index has to follow the brace directly; spaces are skipped only after it and around the
    // width.
    if (!isDigit(i)) return false;
    p.index = 0;
    while (isDigit(i)) {
        p.index = p.index * 10 + static_cast<std::size_t>(body[i++] - '0');
        if (p.index > kMaxIndex) return false;
    }
    skipSpaces();
    if (i < body.size() && body[i] == ',') {
        ++i;
        skipSpaces();
        const bool left = i < body.size() && body[i] == '-';
        if (left) ++i;
        if (!isDigit(i)) return false;
        long long width = 0;
        while (isDigit(i)) {
            width = width * 10 + (body[i++] - '0');
            if (width > kMaxAlignment) return false;
        }
        p.alignment = left ? -width : width;
        skipSpaces();
    }
    if (i < body.size() && body[i] == ':') {
        // Everything after the colon is the format, spaces included. FormatArgs ends the body at
        // the first closing brace, so a format cannot contain one, even in quotes.
        p.format = body.substr(i + 1);
        return true;
    }
    return i == body.size();
}

} // namespace

// ---------------------------------------------------------------------------------------------

std::string ToText(int value) { return std::to_string(value); }
std::string ToText(long value) { return std::to_string(value); }
std::string ToText(long long value) { return std::to_string(value); }
std::string ToText(unsigned value) { return std::to_string(value); }
std::string ToText(unsigned long value) { return std::to_string(value); }
std::string ToText(unsigned long long value) { return std::to_string(value); }
// Converting as a float matters: 0.1f prints as 0.1, whereas widened to double it would print as
// 0.10000000149011612.
std::string ToText(float value) { return PlainText(FromFloatingNumber(value)); }
std::string ToText(double value) { return PlainText(FromFloatingNumber(value)); }

std::string FormatNumber(double value, std::string_view format) {
    return FormatNumberOrLog(FromFloatingNumber(value), format);
}

namespace FormatDetail {

// Expects one of the numeric kinds; the default branch reads the double member.
std::string FormatNumberArg(const Arg& number, std::string_view format) {
    switch (number.kind) {
    case Arg::Kind::Int: return FormatNumberOrLog(FromSigned(number.i), format);
    case Arg::Kind::UInt: return FormatNumberOrLog(FromUnsigned(number.u), format);
    case Arg::Kind::Float: return FormatNumberOrLog(FromFloatingNumber(number.f), format);
    default: return FormatNumberOrLog(FromFloatingNumber(number.d), format);
    }
}

// Copies plain text and fills in placeholders in one pass. A faulty part is left in the output as
// written and the scan goes on, so one mistake does not hide the rest of the text.
std::string FormatArgs(std::string_view composite, std::span<const Arg> args) {
    std::string out;
    out.reserve(composite.size() + 8 * args.size());
    std::string problem; // only the first fault of a call is logged
    auto fault = [&problem](std::string message) {
        if (problem.empty()) problem = std::move(message);
    };

    std::size_t i = 0;
    std::string text;
    while (i < composite.size()) {
        const char c = composite[i];
        if (c != '{' && c != '}') {
            std::size_t next = composite.find_first_of("{}", i);
            if (next == std::string_view::npos) next = composite.size();
            out.append(composite, i, next - i);
            i = next;
            continue;
        }
        // Doubled braces are tested before placeholders, reading from the left: {{{0}}} with 5
        // gives an escaped brace, the placeholder and another escaped brace, so {5}.
        const bool doubled = i + 1 < composite.size() && composite[i + 1] == c;
        if (doubled) {
            out += c;
            i += 2;
            continue;
        }
        if (c == '}') {
            fault("unmatched '}' at offset " + std::to_string(i));
            out += c;
            ++i;
            continue;
        }
        const std::size_t close = composite.find('}', i + 1);
        const std::size_t reopen = composite.find('{', i + 1);
        // npos is the largest size_t, so the comparisons also work when one of the braces is
        // absent. Text is copied up to the next opening brace and the scan resumes there: in "{a
        // {0}" the second placeholder is still filled in.
        if (close == std::string_view::npos || reopen < close) {
            const std::size_t end = reopen < close ? reopen : composite.size();
            fault("unclosed '{' at offset " + std::to_string(i));
            out.append(composite, i, end - i);
            i = end;
            continue;
        }
        const std::string_view raw = composite.substr(i, close - i + 1);
        // Moved on before the checks, so each continue below resumes after this placeholder and
        // the loop cannot stall on it.
        i = close + 1;
        Placeholder p;
        if (!ParsePlaceholder(raw.substr(1, raw.size() - 2), p)) {
            fault("malformed placeholder " + std::string(raw));
            out += raw;
            continue;
        }
        if (p.index >= args.size()) {
            fault("placeholder " + std::string(raw) + " has no argument (" + std::to_string(args.size()) + " given)");
            out += raw;
            continue;
        }
        text.clear();
        if (!FormatValue(args[p.index], p.format, text)) {
            fault("invalid format \"" + std::string(p.format) + "\" in " + std::string(raw));
            out += raw;
            continue;
        }
        const std::size_t width = static_cast<std::size_t>(p.alignment < 0 ? -p.alignment : p.alignment);
        const std::size_t length = CodePoints(text);
        // Text longer than the width gets no padding and is not cut. 42 in {0,5} gets three spaces
        // before it, in {0,-5} three after it.
        const std::size_t padding = width > length ? width - length : 0;
        if (p.alignment > 0) out.append(padding, ' ');
        out += text;
        if (p.alignment < 0) out.append(padding, ' ');
    }
    if (!problem.empty()) Log::Error("Format: " + problem + " in \"" + std::string(composite) + "\"");
    return out;
}

} // namespace FormatDetail

// ---------------------------------------------------------------------------------------------
// Time spans, in 100 ns ticks like the standard text's seven fraction digits.

namespace {

constexpr long long kTicksPerSecond = 10'000'000;

// The parts are magnitudes with the sign held apart. Hours stay below 24, minutes and seconds
// below 60, and days take the rest.
struct SpanParts {
    bool negative = false;
    unsigned long long days = 0;
    unsigned hours = 0;
    unsigned minutes = 0;
    unsigned seconds = 0;
    unsigned ticks = 0; // fraction of the second, 0..9,999,999
};

SpanParts SplitSpan(double seconds, std::string_view caller) {
    SpanParts parts;
    // Past this the tick count would not fit in 64 bits.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 9.0e11) {
        Log::Error(std::string(caller) + ": cannot show a time span of " + ToText(seconds) + " s; using 0");
        return parts;
    }
    // The limit of 9.0e11 s is 9.0e18 ticks, just under the 64-bit maximum of about 9.22e18.
    // Rounding once before the split lets carries run through: 59.99999999 s becomes 600,000,000
    // ticks and shows as one minute, not as 60 seconds.
    const long long total = std::llround(seconds * double(kTicksPerSecond));
    // Taken from the rounded ticks, so a negative span too small for one tick shows no sign.
    parts.negative = total < 0;
    const unsigned long long magnitude = total < 0 ? 0ull - static_cast<unsigned long long>(total)
                                                   : static_cast<unsigned long long>(total);
    parts.ticks = static_cast<unsigned>(magnitude % kTicksPerSecond);
    const unsigned long long wholeSeconds = magnitude / kTicksPerSecond;
    // For example, 90061 whole seconds split into 1 day, 1 hour, 1 minute and 1 second.
    parts.seconds = static_cast<unsigned>(wholeSeconds % 60);
    parts.minutes = static_cast<unsigned>(wholeSeconds / 60 % 60);
    parts.hours = static_cast<unsigned>(wholeSeconds / 3600 % 24);
    parts.days = wholeSeconds / 86400;
    return parts;
}

std::string Padded(unsigned long long value, std::size_t width) {
    std::string s = std::to_string(value);
    if (s.size() < width) s.insert(0, width - s.size(), '0');
    return s;
}

// The first `count` digits of the seven-digit fraction, truncated.
std::string FractionDigits(unsigned ticks, std::size_t count, bool trimZeros) {
    // Padding to seven digits first keeps the zeros after the point: 0.05 s is 500,000 ticks,
    // written 0500000, so two digits give 05. With trimming, an all-zero fraction comes back
    // empty.
    std::string s = Padded(ticks, 7).substr(0, count);
    if (trimZeros) {
        const std::size_t last = s.find_last_not_of('0');
        s.resize(last == std::string::npos ? 0 : last + 1);
    }
    return s;
}

// Days and fraction appear only when they are not zero: 90061.5 s gives 1.01:01:01.5000000, and 61
// s gives 00:01:01.
std::string StandardText(const SpanParts& p) {
    std::string out = p.negative ? "-" : "";
    if (p.days > 0) out += std::to_string(p.days) + '.';
    out += Padded(p.hours, 2) + ':' + Padded(p.minutes, 2) + ':' + Padded(p.seconds, 2);
    if (p.ticks > 0) out += '.' + Padded(p.ticks, 7);
    return out;
}

} // namespace

std::string FormatTimeSpanStandard(double seconds) {
    return StandardText(SplitSpan(seconds, "FormatTimeSpanStandard"));
}

std::string FormatTimeSpan(double seconds, std::string_view format) {
    const SpanParts p = SplitSpan(seconds, "FormatTimeSpan");
    if (format.empty() || format == "c") return StandardText(p);
    if (format == "g" || format == "G") {
        std::string out = p.negative ? "-" : "";
        // G prints the days and all seven fraction digits even when zero, while g leaves out what
        // is empty: 3661.5 s is 0:01:01:01.5000000 in G and 1:01:01.5 in g.
        if (format == "G") {
            out += std::to_string(p.days) + ':' + Padded(p.hours, 2);
        } else {
            if (p.days > 0) out += std::to_string(p.days) + ':';
            out += std::to_string(p.hours);
        }
        out += ':' + Padded(p.minutes, 2) + ':' + Padded(p.seconds, 2);
        const std::string fraction = FractionDigits(p.ticks, 7, format == "g");
        if (!fraction.empty()) out += '.' + fraction;
        return out;
    }

    std::string out = p.negative ? "-" : "";
    std::string problem;
    auto fault = [&problem](std::string message) {
        if (problem.empty()) problem = std::move(message);
    };
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c == 'd' || c == 'h' || c == 'm' || c == 's' || c == 'f' || c == 'F') {
            std::size_t run = 1;
            while (i + run < format.size() && format[i + run] == c) ++run;
            // The run length is the minimum width, and for fractions the number of digits, of
            // which a tick count has only seven. A longer run is copied to the output unchanged
            // and logged.
            const std::size_t limit = c == 'd' ? 8 : (c == 'f' || c == 'F') ? 7 : 2;
            if (run > limit) {
                fault("too many '" + std::string(1, c) + "' (" + std::to_string(run) + ")");
                out.append(format, i, run);
            } else {
                switch (c) {
                case 'd': out += Padded(p.days, run); break;
                // This is the hour within the day, so 90000 s with hh gives 01; the full day shows
                // only through d.
                case 'h': out += Padded(p.hours, run); break;
                case 'm': out += Padded(p.minutes, run); break;
                case 's': out += Padded(p.seconds, run); break;
                default: out += FractionDigits(p.ticks, run, c == 'F'); break;
                }
            }
            i += run;
        } else if (c == '\\') {
            if (i + 1 < format.size()) {
                out += format[i + 1];
            } else {
                fault("trailing '\\'");
            }
            // After a trailing backslash this passes the end of the format by one, which the
            // loop's less-than test allows for.
            i += 2;
        } else if (c == '\'' || c == '"') {
            const std::size_t close = format.find(c, i + 1);
            if (close == std::string_view::npos) {
                fault("unclosed quote");
                // Without a closing quote the rest of the format is taken as literal text, minus
                // the quote itself.
                out.append(format, i + 1);
                i = format.size();
            } else {
                out.append(format, i + 1, close - i - 1);
                i = close + 1;
            }
        } else if (c == '%') {
            ++i; // marks a lone specifier such as "%h"; nothing to show
        } else {
            // Separators need a backslash or quotes: 75 s with m\:ss gives 1:15. A bare colon
            // prints the same text but logs an error.
            fault("unknown specifier '" + std::string(1, c) + "'");
            out += c;
            ++i;
        }
    }
    if (!problem.empty()) Log::Error("FormatTimeSpan: " + problem + " in \"" + std::string(format) + "\"");
    return out;
}

} // namespace Platform
