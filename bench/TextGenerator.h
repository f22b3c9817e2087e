// Realistic note text from a fixed seed: the same pages on every run and every platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace bench {

// Sentences of common words (frequent words far more often than rare ones), capitals at sentence
// starts, commas, some numbers, CR LF line breaks and blank lines between paragraphs, now and then a
// quotation in double quotes and a "|". English and Russian words stand between blanks; Chinese
// words stand side by side, with the Chinese comma and full stop. The text is UTF-8.
class TextGenerator {
public:
    enum class Language { English, Russian, Chinese };

    explicit TextGenerator(std::uint32_t seed, Language language = Language::English)
        : m_state(seed ? seed : 1), m_language(language) {}

    // Exactly `length` characters as the text area counts them (UTF-16 units).
    std::string text(std::size_t length);

private:
    std::uint32_t next(); // xorshift32: the same sequence everywhere, unlike the standard distributions
    std::size_t below(std::size_t n) { return next() % n; }
    std::string word();
    std::string sentence();

    std::uint32_t m_state;
    Language m_language;
};

} // namespace bench
