/*
 * Reads JSON files and turns whatever goes wrong into a LoadError that names the file and, where
 * it can be found, the place. ReadJsonFile loads the bytes and hands them to ParseJsonText, which
 * measures the nesting with FindTooDeep before the library parser sees the text. Offsets into that
 * same text are then turned into a line and column by PlaceOf.
 */
#include "platform/loading/json_file.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/loading/load_error.h"

namespace platform {

namespace {

/// "line L, column C" of the byte at `at` (0-based).
std::string PlaceOf(const std::string& text, std::size_t at) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < at && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

/// Where the number `token` stands on its own in `text`, or npos.
std::size_t FindNumber(const std::string& text, const std::string& token) {
    // A neighbour from this set means the match is part of a longer number, a word or a string.
    // Searching 1e999 thus passes over 21e999 and "1e999" in quotes.
    auto partOfNumber = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '+' || c == '-' ||
               c == '"';
    };
    for (std::size_t at = text.find(token); at != std::string::npos;
         at = text.find(token, at + 1)) {
        std::size_t end = at + token.size();
        if ((at == 0 || !partOfNumber(text[at - 1])) &&
            (end == text.size() || !partOfNumber(text[end])))
            return at;
    }
    return std::string::npos;
}

}  // namespace

// Works in one pass with a counter and no recursion, so the depth of the text cannot exhaust the
// stack here. With a limit of 2, "[[[" returns offset 2.
std::size_t FindTooDeep(const std::string& text, std::size_t limit) {
    std::size_t depth = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        char c = text[i];
        if (c == '"') {
            // A backslash skips the byte after it, so an escaped quote does not end the string and
            // brackets inside strings are not counted.
            for (++i; i < n && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            std::size_t end = text.find("*/", i + 2);
            // Stops on the closing slash, which the loop's own step then passes. An unclosed
            // comment takes up the rest of the text.
            i = end == std::string::npos ? n : end + 1;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Surplus closing brackets leave the depth at 0 instead of wrapping the unsigned
            // counter round; the parser reports them later.
            --depth;
        }
    }
    return std::string::npos;
}

nlohmann::json ParseJsonText(const std::string& text, const std::string& file) {
    // Values this deep are never data of ours, and every walk over them would recurse.
    if (std::size_t at = FindTooDeep(text); at != std::string::npos)
        throw LoadError(
            file, PlaceOf(text, at),
            "lists and objects nest deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    try {
        return nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/true,
                                     /*ignore_comments=*/true);
    } catch (const nlohmann::json::parse_error& e) {
        // Count lines up to the failing byte ourselves: the library's message wording varies.
        std::size_t end = std::min<std::size_t>(e.byte, text.size());
        std::string reason = e.what();
        std::size_t colon = reason.rfind(": ");
        if (colon != std::string::npos) reason = reason.substr(colon + 2);
        throw LoadError(file, PlaceOf(text, end > 0 ? end - 1 : 0), "malformed JSON: " + reason);
    } catch (const nlohmann::json::exception& e) {
        // A number too large for any type is reported as out of range, without a place: find
        // the number it quotes.
        std::string reason = e.what();
        std::size_t bracket = reason.find("] ");
        if (bracket != std::string::npos) reason = reason.substr(bracket + 2);
        std::string where;
        std::size_t open = reason.find('\'');
        std::size_t close = reason.rfind('\'');
        // Needs at least one character between the quotes. If nothing is quoted or the number is
        // not found, the place stays empty and LoadError leaves it out.
        if (open != std::string::npos && close > open + 1) {
            std::size_t at = FindNumber(text, reason.substr(open + 1, close - open - 1));
            if (at != std::string::npos) where = PlaceOf(text, at);
        }
        throw LoadError(file, where, "malformed JSON: " + reason);
    }
}

nlohmann::json ReadJsonFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        throw LoadError(file.string(), "",
                        CannotBeRead(ec) ? "cannot be read: " + ec.message()
                                         : std::string("cannot be read: there is no such file"));
    if (!std::filesystem::is_regular_file(file, ec))
        throw LoadError(file.string(), "", "cannot be read: it is not a file");
    // Binary mode keeps the bytes as they are on disk, so line ends are not translated before
    // places are counted.
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) throw LoadError(file.string(), "", "cannot be read: it could not be opened");
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) throw LoadError(file.string(), "", "cannot be read");
    return ParseJsonText(text.str(), file.string());
}

std::string JsonKindName(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::array:
            return "a list";
        case nlohmann::json::value_t::object:
            return "an object";
        // The parser stores non-negative integers as unsigned and negative ones as signed;
        // messages make no difference between them.
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "an integer";
        case nlohmann::json::value_t::number_float:
            return "a number";
        default:
            return "something else";
    }
}

}  // namespace platform
