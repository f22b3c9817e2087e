// Realistic note text from a fixed seed: the same pages on every run and every platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace bench {

// Sentences of common words (frequent words far more often than rare ones), capitals at sentence
// starts, commas, some numbers, CR LF line breaks and blank lines between paragraphs, now and then a
// quotation in double quotes and a "|".
class TextGenerator {
public:
    explicit TextGenerator(std::uint32_t seed) : m_state(seed ? seed : 1) {}

    // Exactly `length` characters.
    std::string Text(std::size_t length);

private:
    std::uint32_t Next(); // xorshift32: the same sequence everywhere, unlike the standard distributions
    std::size_t Below(std::size_t n) { return Next() % n; }
    std::string Word();
    std::string Sentence();

    std::uint32_t m_state;
};

} // namespace bench
