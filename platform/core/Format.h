#pragma once
// Text formatting for what the player reads. Always the invariant culture ('.' for decimals, ',' for
// thousands) so HUD and menu texts look the same whatever the machine's locale.
//
// Composite templates, as designers write them:
//   {index[,alignment][:format]}   e.g. "{0}", "{1,-8}", "{0:N0}", "{2,6:0.0}"
// Indices may come in any order and repeat. A positive alignment pads on the left (right-aligns),
// a negative one pads on the right; widths count UTF-8 code points. "{{" and "}}" are literal braces.
// A placeholder that is malformed or names a missing argument stays in the output exactly as written
// and one error line is logged for the call.
//
// Number formats (after the colon, or FormatNumber):
//   N[p]  thousands groups, p decimals (default 2)         4500 -> "4,500" with N0
//   F[p]  fixed, p decimals (default 2)                     F1: 2.25 -> "2.3"
//   D[p]  integer, zero-padded to p digits (fractions round) D3: 7 -> "007"
//   G[p]  the default text (see below), rounded to p significant digits first if p is given
//   Letters are case-insensitive; any other letter, or p above 99, is an error.
//   custom patterns: '0' digit or zero, '#' digit if any, '.' decimal point, ',' between digits for
//   groups (right before the point or the end it divides by 1000), '%' multiplies by 100,
//   'quoted' or \escaped literals, up to three ';' sections (positive;negative;zero; a negative
//   section writes no '-' of its own). There are no exponent patterns: 'E' is a literal there.
// Rounding is half away from zero on the shortest decimal that reads back as the same value
// (so 2.675 -> "2.68", -2.5 under "0" -> "-3"). A value that rounds to zero loses its minus sign.
// Strings, bools ("True"/"False") and chars ignore the format.
//
// Default number text (no format, and ToText): integers as usual; floats and doubles in the shortest
// form that reads back exactly (a float as a float), without a decimal point for whole values
// ("375", "375.5", "-0"), in exponent form only outside 1e-5 < |x| < 1e15 ("1E+20", "1E-05",
// "1.5E-07"); "NaN", "Infinity", "-Infinity".
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace Platform {

std::string ToText(int value);
std::string ToText(long value);
std::string ToText(long long value);
std::string ToText(unsigned value);
std::string ToText(unsigned long value);
std::string ToText(unsigned long long value);
std::string ToText(float value);
std::string ToText(double value);

// One number with a format from the grammar above; a bad format logs an error and gives ToText(value).
std::string FormatNumber(double value, std::string_view format);

// Custom time-span format of a duration in seconds:
//   d..dddddddd  whole days, zero-padded to the count
//   h, hh        hours of the day (0-23); m, mm minutes (0-59); s, ss seconds (0-59)
//   f..fffffff   fraction of a second, that many digits, truncated
//   F..FFFFFFF   the same without trailing zeros (nothing at all when they are all zero)
//   \x, 'text', "text"  literals
// e.g. 90 s with "mm\\:ss\\:fff" -> "01:30:000". A negative span gets a leading '-'. An unknown
// specifier is logged (once per call) and copied as it stands. "c" or "" give the standard text,
// "g" the short general form ("1:02:05.25"), "G" the long one ("0:01:02:05.2500000").
// Precision is whole 100 ns ticks; NaN, infinities and spans beyond ~29,000 years log an error and read as zero.
std::string FormatTimeSpan(double seconds, std::string_view format);
// "[-][d.]hh:mm:ss[.fffffff]": "00:01:30", "1.02:00:00", "00:00:01.5000000".
std::string FormatTimeSpanStandard(double seconds);

namespace FormatDetail {

// One argument of a composite format, type-erased so the parser is compiled once.
struct Arg {
    enum class Kind : unsigned char { Int, UInt, Float, Double, Bool, Char, Text };
    Kind kind = Kind::Text;
    long long i = 0;
    unsigned long long u = 0;
    double d = 0.0;
    float f = 0.0f;
    char c = 0;
    std::string_view text;
};

template <typename T>
Arg MakeArg(const T& value) {
    using U = std::remove_cvref_t<T>;
    Arg a;
    if constexpr (std::is_same_v<U, bool>) {
        a.kind = Arg::Kind::Bool;
        a.i = value ? 1 : 0;
    } else if constexpr (std::is_same_v<U, char>) {
        a.kind = Arg::Kind::Char;
        a.c = value;
    } else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
        a.kind = Arg::Kind::Text;
        if (value != nullptr) a.text = std::string_view(value);
    } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
        a.kind = Arg::Kind::Text;
        a.text = std::string_view(value);
    } else if constexpr (std::is_enum_v<U>) {
        return MakeArg(static_cast<std::underlying_type_t<U>>(value));
    } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
        a.kind = Arg::Kind::Int;
        a.i = static_cast<long long>(value);
    } else if constexpr (std::is_integral_v<U>) {
        a.kind = Arg::Kind::UInt;
        a.u = static_cast<unsigned long long>(value);
    } else if constexpr (std::is_same_v<U, float>) {
        a.kind = Arg::Kind::Float;
        a.f = value;
    } else if constexpr (std::is_floating_point_v<U>) {
        a.kind = Arg::Kind::Double;
        a.d = static_cast<double>(value);
    } else {
        static_assert(sizeof(U) == 0, "Format: unsupported argument type");
    }
    return a;
}

std::string FormatArgs(std::string_view composite, std::span<const Arg> args);
std::string FormatNumberArg(const Arg& number, std::string_view format);

} // namespace FormatDetail

// Integers and floats keep their own type, so a float is rounded on its float digits.
template <typename T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, double> && !std::is_same_v<T, bool> &&
             !std::is_same_v<T, char>)
std::string FormatNumber(T value, std::string_view format) {
    return FormatDetail::FormatNumberArg(FormatDetail::MakeArg(value), format);
}

// Fills a composite template (see the top of this file). Arguments are ints of any width, floats,
// doubles, bools, chars, enums (as their number), C strings, std::string and std::string_view.
template <typename... Args>
std::string Format(std::string_view composite, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatDetail::FormatArgs(composite, {});
    } else {
        const FormatDetail::Arg list[] = {FormatDetail::MakeArg(args)...};
        return FormatDetail::FormatArgs(composite, list);
    }
}

} // namespace Platform
