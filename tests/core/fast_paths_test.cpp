// The shortcuts taken for speed give what the plain way gives: the wide byte scans, and the
// start-up that leaves a label file alone when it already holds the 20 quoted records.
#include "ByteScan.h"
#include "FakeCodePage.h"
#include "FakeFileSystem.h"
#include "Labels.h"
#include "Load.h"
#include "Notebook.h"
#include "Records.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// The plain scan the word-wise one must agree with.
std::size_t plainFind(const std::string& text, std::size_t from, char byte) {
    for (std::size_t at = from; at < text.size(); ++at)
        if (text[at] == byte) return at;
    return text.size();
}

} // namespace

TEST_CASE("the wide byte scans find what a byte-by-byte scan finds") {
    // Texts of every length up to past two 16-byte blocks, with the byte at every place, from every
    // start; the bytes around it differ from it in one bit, or have the high bit set, which is where
    // a word-wise zero test or a signed compare could go wrong.
    for (const char byte : {'"', '|', '\0', '\x80', '\xFF'}) {
        for (const char filler : {'a', static_cast<char>(byte ^ 1), static_cast<char>(byte ^ 0x80), '\xFE'}) {
            if (filler == byte) continue;
            for (std::size_t length = 0; length <= 40; ++length) {
                for (std::size_t place = 0; place <= length; ++place) {
                    std::string text(length, filler);
                    if (place < length) text[place] = byte;
                    for (std::size_t from = 0; from <= length; ++from) {
                        CAPTURE(static_cast<int>(static_cast<unsigned char>(byte)));
                        CAPTURE(length);
                        CAPTURE(place);
                        CAPTURE(from);
                        const std::size_t plain = plainFind(text, from, byte);
                        REQUIRE(qp::findByte(text, from, byte) == plain);
                        REQUIRE(qp::findByteByWords(text, from, byte) == plain);
                    }
                }
            }
        }
    }

    // Page-sized texts of random bytes with the byte now and then: every hit in turn, and the
    // replacement of all of them.
    std::uint32_t state = 12345;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    for (int round = 0; round < 20; ++round) {
        std::string text(64000 + static_cast<std::size_t>(round), '\0');
        for (char& c : text)
            c = next() % 97 == 0 ? '|' : static_cast<char>(next() % 256 == '|' ? 'x' : next() % 256);
        for (std::size_t at = 0;; ++at) {
            const std::size_t found = qp::findByte(text, at, '|');
            REQUIRE(found == plainFind(text, at, '|'));
            REQUIRE(qp::findByteByWords(text, at, '|') == found);
            if (found == text.size()) break;
            at = found;
        }
        std::string expected = text;
        std::replace(expected.begin(), expected.end(), '|', '"');
        qp::replaceByte(text.data(), text.size(), '|', '"');
        CHECK(text == expected);
    }
}

TEST_CASE("the wide compare of a text with a byte replaced agrees with making the copy") {
    // Every length up to past two 16-byte blocks; the text holds the byte to replace at every other
    // place, and the bytes compared are the replaced copy, the copy with one byte changed at each
    // place (also to the replaced byte's own value, or to the value before replacing), or one byte
    // shorter.
    for (std::size_t length = 0; length <= 40; ++length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i)
            text += i % 2 == 0 ? '"' : static_cast<char>(i % 3 == 0 ? '\x9C' : 'a' + static_cast<char>(i % 26));
        std::string replaced = text;
        std::replace(replaced.begin(), replaced.end(), '"', '|');
        CAPTURE(length);
        CHECK(qp::equalsReplaced(text, replaced, '"', '|'));
        if (length > 0) CHECK_FALSE(qp::equalsReplaced(text, std::string_view(replaced).substr(1), '"', '|'));
        CHECK_FALSE(qp::equalsReplaced(text, replaced + "|", '"', '|'));
        for (std::size_t place = 0; place < length; ++place)
            for (const char other : {'"', '|', '\x9D', 'b'}) {
                std::string changed = replaced;
                if (changed[place] == other) continue;
                changed[place] = other;
                CAPTURE(place);
                CAPTURE(other);
                CHECK_FALSE(qp::equalsReplaced(text, changed, '"', '|'));
            }
    }
}

TEST_CASE("a label file that already holds the 20 quoted records is read and left alone") {
    using qp::test::FakeFileSystem;
    std::string complete;
    for (int page = 1; page <= qp::kPageCount; ++page)
        qp::writeQuotedLine(complete, page == 3 ? "Groceries" : qp::defaultLabel(page));

    FakeFileSystem fs;
    fs.put("notepages.dat", complete);
    qp::Notebook nb;
    CHECK(qp::loadNotebook(nb, fs, qp::test::cp1252(), qp::test::kFolder).empty());
    CHECK(nb.pageLabel(3) == "Groceries");
    CHECK(fs.count("replace") == 0);
    CHECK(fs.bytes("notepages.dat") == complete);

    // The same labels in another form (unquoted, one record short) are written back in full.
    FakeFileSystem loose;
    std::string shortForm;
    for (int page = 1; page < qp::kPageCount; ++page)
        shortForm += (page == 3 ? std::string("Groceries") : qp::defaultLabel(page)) + "\r\n";
    loose.put("notepages.dat", shortForm);
    CHECK(qp::loadNotebook(nb, loose, qp::test::cp1252(), qp::test::kFolder).empty());
    CHECK(loose.count("replace") == 1);
    CHECK(loose.bytes("notepages.dat") == complete);
}
