/*
 * Turns the kvd-sim command line into SimOptions and applies them to a Device. ParseSimOptions
 * walks the arguments in order and hands each --fault value to ParseFault, which splits it into
 * command code, fault kind, parameter and program number, checking the code against the command
 * table. ApplySimOptions then sets line pacing, installs the faults in the order given, and fills
 * programs 1..N with named copies of the default program. Parsing stops at the first bad argument,
 * with the reason in error and whatever options were already read left in place.
 */
#include "sim/SimOptions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/kvd/CommandTable.h"

namespace sim {

namespace {

bool ParseNumber(const std::string& text, int low, int high, int& out)
{
    // At most nine digits keeps atoi inside int range (999999999 at most), and the empty text is
    // refused before the digit loop could accept it.
    if (text.empty() || text.size() > 9)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    const int value = std::atoi(text.c_str());
    if (value < low || value > high)
        return false;
    out = value;
    return true;
}

// The codes of the command table, and their first letters, which name every
// command that begins with them.
bool IsFaultCode(const std::string& code)
{
    // The table is built afresh on every call, so a code is checked against exactly what
    // InitCommandTable fills in.
    CommandEntry table[CommandCount];
    InitCommandTable(table);
    for (const CommandEntry& e : table) {
        const std::string c = e.code;
        // A one-letter code matches every command sharing that first letter, so "L" is accepted
        // because "L000D" begins with it.
        if (code == c || (code.size() == 1 && code[0] == c[0]))
            return true;
    }
    return false;
}

// A reply text the line can carry: printable, and no "(" that would start
// a frame of its own.
bool IsReplyText(const std::string& text)
{
    // The 2000-character limit matches the largest short and damage parameters below.
    if (text.empty() || text.size() > 2000)
        return false;
    for (char c : text)
        if (c < 0x20 || c > 0x7E || c == '(')
            return false;
    return true;
}

bool ParseFault(const std::string& text, FaultOption& out, std::string& error)
{
    const std::size_t eq = text.find('=');
    // An '=' at position 0 would leave an empty command code.
    if (eq == std::string::npos || eq == 0) {
        error = "--fault needs CODE=KIND[:PARAM][@N], not '" + text + "'";
        return false;
    }
    out.code = text.substr(0, eq);
    if (!IsFaultCode(out.code)) {
        error = "unknown command code '" + out.code + "'";
        return false;
    }
    std::string kind = text.substr(eq + 1);
    out.program = Device::AnyProgram;
    // The last '@' is taken, so "Q=error:30@13" gives program 13 and kind "error:30"; a reply text
    // holding '@' is therefore cut there, and what follows must be a valid program number.
    const std::size_t at = kind.rfind('@');
    if (at != std::string::npos) {
        const std::string number = kind.substr(at + 1);
        if (!ParseNumber(number, 0, Device::ProgramCount, out.program)) {
            error = "bad program number '" + number + "' (0-50) in '" + text + "'";
            return false;
        }
        kind.erase(at);
    }
    std::string param;
    // The first ':' splits kind from parameter, so a reply text may itself contain ':'
    // ("reply:a:b" gives text "a:b").
    const std::size_t colon = kind.find(':');
    const bool hasParam = colon != std::string::npos;
    if (hasParam) {
        param = kind.substr(colon + 1);
        kind.erase(colon);
    }
    // Reply is handled apart from the table because its parameter is text, not a number.
    if (kind == "reply") {
        out.fault = Fault::Reply;
        out.parameter = 0;
        out.text = param;
        if (!hasParam || !IsReplyText(param)) {
            error = "fault kind 'reply' needs a printable text without '(' (reply:TEXT)";
            return false;
        }
        return true;
    }
    struct Kind {
        const char* name;
        Fault fault;
        bool needsParam;
        int maxParam;
    };
    // The limits: late up to 600000 ms, short and damage up to 2000 characters, and error up to 99
    // so that the refusal code stays two digits.
    static const Kind kinds[] = {
        {"silent", Fault::Silent, false, 0}, {"garble", Fault::Garble, false, 0},
        {"late", Fault::Late, true, 600000}, {"short", Fault::Short, true, 2000},
        {"error", Fault::Error, true, 99}, {"damage", Fault::Damage, true, 2000},
    };
    for (const Kind& k : kinds) {
        if (kind != k.name)
            continue;
        out.fault = k.fault;
        out.parameter = 0;
        // Kinds without a parameter keep parameter 0; a missing or surplus parameter is an error
        // rather than being ignored.
        if (k.needsParam && !hasParam) {
            error = "fault kind '" + kind + "' needs a parameter (" + kind + ":N)";
            return false;
        }
        if (!k.needsParam && hasParam) {
            error = "fault kind '" + kind + "' takes no parameter";
            return false;
        }
        if (hasParam && !ParseNumber(param, 0, k.maxParam, out.parameter)) {
            error = "bad parameter '" + param + "' for fault kind '" + kind + "'";
            return false;
        }
        return true;
    }
    // Reached only when no kind name matched exactly; matching is case-sensitive.
    error = "unknown fault kind '" + kind + "' (silent, late, short, garble, error, damage, reply)";
    return false;
}

} // namespace

bool ParseSimOptions(const std::vector<std::string>& args, SimOptions& options, std::string& error)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The lambda consumes the next argument by advancing i, so the loop skips over the value;
        // an option given last with no value fails.
        const auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        // Help only sets a flag; the remaining arguments are still parsed and can still fail.
        if (a == "--help" || a == "-h") {
            options.help = true;
        } else if (a == "--no-pacing") {
            options.pacing = false;
        } else if (a == "--still") {
            options.movingLevels = false;
        } else if (a == "--id") {
            if (!value(v))
                return false;
            // Unit IDs run 1-99, the range that fits the two-digit ID of a frame.
            if (!ParseNumber(v, 1, 99, options.unitId)) {
                error = "--id takes a unit ID from 1 to 99, not '" + v + "'";
                return false;
            }
        } else if (a == "--programs") {
            if (!value(v))
                return false;
            // Zero is allowed and leaves every program slot empty.
            if (!ParseNumber(v, 0, Device::ProgramCount, options.programs)) {
                error = "--programs takes a count from 0 to 50, not '" + v + "'";
                return false;
            }
        } else if (a == "--fault") {
            if (!value(v))
                return false;
            FaultOption f;
            if (!ParseFault(v, f, error))
                return false;
            options.faults.push_back(f);
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    return true;
}

std::string SimUsage()
{
    return "usage: kvd-sim [options]\n"
           "Serves a simulated KVD-A480 on a new pseudo-terminal until killed.\n"
           "\n"
           "  --id N                  unit ID 1-99 (default 1)\n"
           "  --fault CODE=KIND[:N][@P]\n"
           "                          misbehave on one command (repeatable):\n"
           "                          silent, late:MS, short:CHARS, garble, error:CODE,\n"
           "                          damage:POS (the reply's character at POS becomes 'Z';\n"
           "                          a Q or I reply's text starts at 11),\n"
           "                          reply:TEXT (carried out, answered \"(\" ID TEXT)\n"
           "                          e.g. --fault hello=silent --fault P=error:13\n"
           "                               --fault Q=late:3000 --fault X=short:10\n"
           "                               --fault Q=error:30@13 --fault P=reply:Pok\n"
           "                          CODE as in the command table (hello, X, Q, L000D, ...);\n"
           "                          a first letter alone (L, W) covers its commands;\n"
           "                          @P: only frames for program P (0-50) of R, S, G, Q,\n"
           "                          I, P, J, L, W\n"
           "  --no-pacing             answer at once instead of at 19200 baud\n"
           "  --still                 level meters at rest instead of moving\n"
           "  --programs N            fill programs 1..N with copies of the defaults\n"
           "  --help                  this text\n";
}

void ApplySimOptions(const SimOptions& options, Device& device)
{
    device.SetLinePacing(options.pacing);
    for (const FaultOption& f : options.faults)
        device.SetFault(f.code, f.fault, f.parameter, f.program, f.text);
    // Only slots 1..N are filled; higher slots keep whatever the device already held.
    for (int n = 1; n <= options.programs; ++n) {
        ProgramRecord rec = Device::DefaultProgram();
        char name[32];
        std::snprintf(name, sizeof name, "Program %02d", n);
        // The name is filled with '.' first and the label copied without its terminator, giving
        // the dot-padded form that SetDeviceInfo also uses.
        std::memset(rec.name, '.', sizeof rec.name);
        std::memcpy(rec.name, name, std::strlen(name));
        // SetProgram stores the record as program n with its number and "in use" set, so the
        // default's own number does not carry over.
        device.SetProgram(n, rec);
    }
}

} // namespace sim
