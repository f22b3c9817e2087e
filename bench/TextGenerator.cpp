// The text generator's vocabulary and sentence shapes.
#include "TextGenerator.h"

#include <array>
#include <cctype>

namespace bench {

namespace {

// Most frequent first.
constexpr std::array kWords = {
    "the",     "and",      "to",      "of",      "a",        "in",      "is",       "that",      "for",     "it",
    "on",      "with",     "as",      "was",     "be",       "at",      "this",     "have",      "from",    "or",
    "by",      "not",      "but",     "we",      "they",     "you",     "all",      "will",      "an",      "were",
    "can",     "there",    "which",   "one",     "do",       "their",   "if",       "about",     "more",    "when",
    "up",      "out",      "so",      "what",    "time",     "call",    "meeting",  "notes",     "today",   "tomorrow",
    "week",    "order",    "list",    "phone",   "number",   "address", "garden",   "kitchen",   "doctor",  "school",
    "letter",  "invoice",  "account", "project", "remember", "before",  "after",    "morning",   "evening", "friday",
    "monday",  "bring",    "check",   "price",   "delivery", "email",   "password", "birthday",  "present", "holiday",
    "ticket",  "train",    "station", "library", "book",     "chapter", "recipe",   "flour",     "butter",  "sugar",
    "milk",    "eggs",     "market",  "repair",  "window",   "heating", "plumber",  "insurance", "renewal", "payment",
    "receipt", "warranty", "manual",  "printer", "computer", "backup",  "folder",   "reminder",
};

} // namespace

std::uint32_t TextGenerator::Next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return m_state;
}

std::string TextGenerator::Word() {
    if (Below(40) == 0) return std::to_string(Below(3000));
    // A rough Zipf law: the square of a uniform number favours the front of the list.
    const std::size_t u = Below(1000);
    return kWords[u * u * kWords.size() / 1000000];
}

std::string TextGenerator::Sentence() {
    std::string sentence;
    const std::size_t words = 4 + Below(14);
    const bool quoted = Below(20) == 0;
    for (std::size_t i = 0; i < words; ++i) {
        if (i > 0) sentence += Below(9) == 0 ? ", " : " ";
        if (quoted && i == words / 2) sentence += '"';
        std::string word = Word();
        if (i == 0) word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
        sentence += word;
    }
    if (quoted) sentence += '"';
    if (Below(50) == 0) sentence += " | done";
    sentence += Below(8) == 0 ? "?" : ".";
    return sentence;
}

std::string TextGenerator::Text(std::size_t length) {
    std::string text;
    while (text.size() < length) {
        text += Sentence();
        const std::size_t gap = Below(10);
        text += gap < 5 ? " " : gap < 9 ? "\r\n" : "\r\n\r\n";
    }
    text.resize(length);
    return text;
}

} // namespace bench
