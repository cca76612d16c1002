#pragma once

#include <stdexcept>
#include <string>

namespace platform {

/// `text` as a message may quote it: a long one keeps its start and says how much was left
/// out, so that a huge name in a file never makes a huge message.
inline std::string Excerpt(const std::string& text, std::size_t keep = 200) {
    if (text.size() <= keep) return text;
    std::size_t cut = keep;
    // Cut between characters, not inside one.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut) + "... (" + std::to_string(text.size() - cut) + " more bytes)";
}

/// A long place (a JSON path) keeps its start and its end, where the deepest part is named.
inline std::string ExcerptEnds(const std::string& text, std::size_t keep = 200) {
    if (text.size() <= 2 * keep) return text;
    std::size_t from = text.size() - keep;
    while (from < text.size() && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80)
        ++from;
    std::string head = Excerpt(text, keep);
    return head.substr(0, head.rfind("... (")) + "..." + text.substr(from);
}

/// Game data that cannot be read or does not fit the format. The message names the file and
/// the place in it: "<file>: <where>: <what>".
class LoadError : public std::runtime_error {
  public:
    LoadError(const std::string& file, const std::string& where, const std::string& what)
        : std::runtime_error(Compose(file, where, what)) {}

  private:
    static std::string Compose(const std::string& file, const std::string& where,
                               const std::string& what) {
        std::string out = file;
        if (!where.empty()) out += ": " + ExcerptEnds(where);
        return out + ": " + Excerpt(what, 600);
    }
};

}  // namespace platform
