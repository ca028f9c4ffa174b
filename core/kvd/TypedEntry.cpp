#include "core/kvd/TypedEntry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "core/kvd/EqBandRules.h"
#include "core/kvd/ProgramRecord.h"

namespace {

NumberMessageHandler g_numberMessageHandler = nullptr;

enum class Word { None, Off, Inf, MinusInf };

struct KindRule {
    std::string_view allowed;
    std::string_view suffixes[3];
    Word word;
};

const KindRule& RuleOf(ValueUnitKind kind)
{
    static const KindRule rules[] = {
        {"-0123456789.", {}, Word::None},                    // UnitNumber
        {"-0123456789.", {"dbfs"}, Word::None},              // UnitDbfs
        {"-0123456789.", {"db"}, Word::None},                // UnitDb
        {"0123456789.", {"khz", "hz", "k"}, Word::None},     // UnitHz
        {"0123456789.", {"msec"}, Word::None},               // UnitMsec
        {"0123456789.", {":1"}, Word::Inf},                  // UnitRatio
        {"-0123456789.()", {}, Word::None},                  // UnitQ
        {"-0123456789.", {"dbfs"}, Word::Off},               // UnitDbfsOff
        {"0123456789.", {"khz", "hz", "k"}, Word::Off},      // UnitHzOff
        {"-0123456789.", {"dbfs"}, Word::MinusInf},          // UnitDbfsInf
        {"-0123456789.", {"db"}, Word::MinusInf},            // UnitDbInf
    };
    const int k = static_cast<int>(kind);
    return rules[k >= 0 && k <= UnitDbInf ? k : UnitNumber];
}

struct TableRule {
    int last;
    bool falling;
};

bool RuleOf(ValueTableId table, TableRule& rule)
{
    switch (table) {
    case TableLevel: rule = {241, false}; return true;
    case TableGeqBand: rule = {30, false}; return true;
    case TableFrequency:
    case TableHpfFrequency:
    case TableLpfFrequency: rule = {122, false}; return true;
    case TableQ: rule = {72, false}; return true;
    case TableGain: rule = {48, false}; return true;
    case TableAttack: rule = {60, false}; return true;
    case TableRelease: rule = {48, false}; return true;
    case TableThreshold: rule = {96, true}; return true;
    case TableRatio: rule = {100, false}; return true;
    case TableLimiter: rule = {53, true}; return true;
    }
    return false;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Blanks removed, ASCII letters lowered by hand: tolower would depend on the
// locale and is undefined for the negative chars of 8-bit text.
std::string Normalised(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == ' ')
            continue;
        out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return out;
}

bool StartsWith(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

// The leading decimal number of a normalised text (optional minus, digits,
// optional point and digits; no exponent), times 1000 when the text holds a
// 'k' anywhere. Nothing when the text does not begin with a number.
std::optional<double> LeadingNumber(std::string_view t)
{
    std::size_t i = 0;
    if (i < t.size() && t[i] == '-')
        ++i;
    const std::size_t intBegin = i;
    while (i < t.size() && IsDigit(t[i]))
        ++i;
    const std::string_view intDigits = t.substr(intBegin, i - intBegin);
    bool fracDigits = false;
    if (i < t.size() && t[i] == '.') {
        const std::size_t fracBegin = ++i;
        while (i < t.size() && IsDigit(t[i]))
            ++i;
        fracDigits = i > fracBegin;
    }
    if (intDigits.empty() && !fracDigits)
        return std::nullopt;

    // from_chars ignores the locale, unlike strtod and the streams.
    double v = 0.0;
    const auto result = std::from_chars(t.data(), t.data() + i, v, std::chars_format::fixed);
    if (result.ec == std::errc::result_out_of_range) {
        // Hundreds of digits: far beyond any table, or no different from 0.
        const bool huge = intDigits.find_first_not_of('0') != std::string_view::npos;
        v = huge ? std::numeric_limits<double>::infinity() : 0.0;
        if (t[0] == '-')
            v = -v;
    } else if (result.ec != std::errc()) {
        v = 0.0;
    }
    if (t.find('k') != std::string_view::npos)
        v *= 1000.0;
    return v;
}

int Fail(bool showMessage)
{
    if (showMessage && g_numberMessageHandler)
        g_numberMessageHandler("Please enter a number.");
    return 0;
}

} // namespace

void SetNumberMessageHandler(NumberMessageHandler handler)
{
    g_numberMessageHandler = handler;
}

int ValidateNumberText(std::string_view text, ValueUnitKind kind, bool showMessage)
{
    const std::string t = Normalised(text);
    if (t.empty())
        return 0;
    const KindRule& rule = RuleOf(kind);

    // The words the views themselves show (" Off  ", "-Inf dB", " Inf:1"),
    // so that confirming a shown text is accepted.
    if (t == "off")
        return rule.word == Word::Off ? 1 : Fail(showMessage);
    if (StartsWith(t, "-inf"))
        return rule.word == Word::MinusInf ? 1 : Fail(showMessage);
    if (StartsWith(t, "inf"))
        return rule.word == Word::Inf ? 1 : Fail(showMessage);

    // Q texts hold a second number in parentheses, so only other kinds
    // refuse a second point.
    const bool countPoints = rule.allowed.find('.') != std::string_view::npos && kind != UnitQ;
    int points = 0;
    bool digit = false;
    std::size_t p = 0;
    for (; p < t.size(); ++p) {
        const char c = t[p];
        if (rule.allowed.find(c) == std::string_view::npos)
            break;
        if (c == '.' && countPoints && ++points > 1)
            return Fail(showMessage);
        if (c == '-' && p > 0)
            return Fail(showMessage);
        digit = digit || IsDigit(c);
    }
    // A point, a minus sign or a unit alone is no number.
    if (!digit)
        return Fail(showMessage);
    if (p == t.size())
        return 1;
    const std::string_view rest = std::string_view(t).substr(p);
    for (std::string_view suffix : rule.suffixes) {
        if (!suffix.empty() && rest == suffix)
            return 1;
    }
    return Fail(showMessage);
}

int ValueTextToIndex(std::string_view text, ValueTableId tableId, int min, int max)
{
    TableRule rule{};
    if (!RuleOf(tableId, rule))
        return std::max(min, 0);
    min = std::max(min, 0);
    max = std::clamp(max, 0, rule.last);
    if (min >= max)
        return max;

    const std::string t = Normalised(text);
    if (t == "off")
        return std::clamp(tableId == TableLpfFrequency ? rule.last : 0, min, max);
    if (StartsWith(t, "-inf"))
        return min;
    if (StartsWith(t, "inf"))
        return max;

    // A falling table is searched as a rising one of negated values.
    const double sign = rule.falling ? -1.0 : 1.0;
    const double w = sign * LeadingNumber(t).value_or(0.0);

    // Entries whose text shows no number (" Off ", "-Inf ", " Inf:1") take
    // no part in the search; they are reached as min or max only.
    struct Entry {
        int index;
        double value;
    };
    std::vector<Entry> entries;
    for (int i = min; i <= max; ++i) {
        if (const auto v = LeadingNumber(Normalised(TableText(tableId, i))))
            entries.push_back({i, sign * *v});
    }
    if (entries.empty())
        return min;

    // Table values are short decimals read into binary, where '20.6' is not
    // exactly halfway between 20.0 and 21.2: differences this small count as
    // equal, so a typed midpoint goes to the lower index as it should.
    const double tol = 1e-9 * std::max({1.0, std::fabs(entries.front().value), std::fabs(entries.back().value)});
    if (w < entries.front().value - tol)
        return min;
    if (w > entries.back().value + tol)
        return max;
    for (std::size_t j = 0; j + 1 < entries.size(); ++j) {
        const Entry& a = entries[j];
        const Entry& b = entries[j + 1];
        if (w <= b.value + tol)
            return (w - a.value) <= (b.value - w) + tol ? a.index : b.index;
    }
    return entries.back().index;
}

TypedEntryArgs TypedEqFrequency(int eqType)
{
    return TypedEqField(eqType, EqField::Frequency);
}

std::optional<int> TypedEntryIndex(std::string_view text, const TypedEntryArgs& args)
{
    if (ValidateNumberText(text, args.kind, false) != 1)
        return std::nullopt;
    return ValueTextToIndex(text, args.table, args.min, args.max);
}
