// The text generator's vocabulary and sentence shapes.
#include "TextGenerator.h"

#include "Utf16.h"

#include <array>
#include <cctype>
#include <span>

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

// The order counts here too: word() draws by position, with the front favoured, so adding or
// moving an entry changes the text a seed gives.
constexpr std::array kRussianWords = {
    "и",       "в",         "не",        "на",          "что",         "с",         "по",      "это",      "к",
    "но",      "как",       "из",        "у",           "за",          "от",        "о",       "для",      "все",
    "так",     "же",        "уже",       "или",         "если",        "когда",     "время",   "встреча",  "заметки",
    "сегодня", "завтра",    "неделя",    "заказ",       "список",      "телефон",   "номер",   "адрес",    "сад",
    "кухня",   "врач",      "школа",     "письмо",      "счёт",        "проект",    "помнить", "до",       "после",
    "утром",   "вечером",   "пятница",   "понедельник", "принести",    "проверить", "цена",    "доставка", "почта",
    "пароль",  "день",      "рождения",  "подарок",     "отпуск",      "билет",     "поезд",   "вокзал",   "библиотека",
    "книга",   "глава",     "рецепт",    "мука",        "масло",       "сахар",     "молоко",  "яйца",     "рынок",
    "ремонт",  "окно",      "отопление", "сантехник",   "страховка",   "продление", "оплата",  "чек",      "гарантия",
    "принтер", "компьютер", "копия",     "папка",       "напоминание",
};

// Each character here takes three bytes in UTF-8 but one UTF-16 unit. A character of two units
// would break the cut at the end of text().
constexpr std::array kChineseWords = {
    "的",     "是",   "在",   "和",   "了",   "不",   "我们", "他们",   "这个", "一个",   "会议",   "记录",
    "今天",   "明天", "星期", "订单", "清单", "电话", "号码", "地址",   "花园", "厨房",   "医生",   "学校",
    "信件",   "发票", "账户", "项目", "记得", "之前", "之后", "早上",   "晚上", "星期五", "星期一", "带来",
    "检查",   "价格", "送货", "邮件", "密码", "生日", "礼物", "假期",   "车票", "火车",   "车站",   "图书馆",
    "书",     "章节", "食谱", "面粉", "黄油", "白糖", "牛奶", "鸡蛋",   "市场", "修理",   "窗户",   "暖气",
    "水管工", "保险", "续期", "付款", "收据", "保修", "手册", "打印机", "电脑", "备份",   "文件夹", "提醒",
};

// A span hides that the three lists differ in length, and it copies nothing, since the arrays live
// as long as the program.
std::span<const char* const> words(TextGenerator::Language language) {
    switch (language) {
    case TextGenerator::Language::Russian: return kRussianWords;
    case TextGenerator::Language::Chinese: return kChineseWords;
    default: return kWords;
    }
}

// The word with its first letter as a capital: ASCII and the Cyrillic small letters а to я.
std::string capitalised(std::string word) {
    // Becomes the length in bytes of the first character, so that substr() below keeps the rest of
    // the word whole.
    std::size_t size = 0;
    const char32_t first = qp::nextCodePoint(word, size);
    // In this range the capital stands 0x20 lower: и (U+0438) becomes И (U+0418). The letter ё
    // (U+0451) lies outside it, and no word in the list begins with it.
    if (first >= U'а' && first <= U'я') {
        std::string capital;
        qp::appendUtf8(capital, first - 0x20);
        return capital + word.substr(size);
    }
    // The word must not be empty. The cast is needed because toupper() is undefined for negative
    // values, which bytes above 127 can be as plain char.
    word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    return word;
}

} // namespace

// The state must not be 0, which would stay 0 for ever; the constructor turns a seed of 0 into 1.
// From state 1 the first result is 270369.
std::uint32_t TextGenerator::next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return m_state;
}

std::string TextGenerator::word() {
    if (below(40) == 0) return std::to_string(below(3000));
    // A rough Zipf law: the square of a uniform number favours the front of the list.
    const std::size_t u = below(1000);
    const auto list = words(m_language);
    // The square is at most 998001, so the index stays below the list's size. With the 108 English
    // words, u = 500 gives index 27, "will", and u = 999 gives 107, the last; "the" comes for u up
    // to 96.
    return list[u * u * list.size() / 1000000];
}

// No draw depends on the language, so the same state gives sentences of the same shape in all
// three. Adding, removing or reordering a draw changes all the text after it.
std::string TextGenerator::sentence() {
    const bool chinese = m_language == Language::Chinese;
    std::string sentence;
    const std::size_t words = 4 + below(14);
    const bool quoted = below(20) == 0;
    for (std::size_t i = 0; i < words; ++i) {
        if (i > 0) sentence += below(9) == 0 ? (chinese ? "，" : ", ") : (chinese ? "" : " ");
        // With at least 4 words the quotation never opens before the first one, whose capital is
        // thus unaffected. Of 9 words, it opens before the fifth and closes after the last.
        if (quoted && i == words / 2) sentence += '"';
        const std::string drawn = word();
        sentence += i == 0 ? capitalised(drawn) : drawn;
    }
    if (quoted) sentence += '"';
    if (below(50) == 0) sentence += " | done";
    sentence += below(8) == 0 ? (chinese ? "？" : "?") : (chinese ? "。" : ".");
    return sentence;
}

// Adds whole sentences until there are enough units, then cuts the surplus. The state runs on
// between calls, so a second call gives other text; a length of 0 draws nothing.
std::string TextGenerator::text(std::size_t length) {
    std::string text;
    std::size_t units = 0;
    while (units < length) {
        std::string piece = sentence();
        const std::size_t gap = below(10);
        piece += gap < 5 ? (m_language == Language::Chinese ? "" : " ") : gap < 9 ? "\r\n" : "\r\n\r\n";
        // Units, not bytes: a Cyrillic letter is one unit but two bytes.
        units += qp::utf16Length(piece);
        text += piece;
    }
    // Cut after the `length`th unit; the generated words hold no character of two units.
    for (std::size_t at = text.size(); units > length; --units) {
        // Steps back over continuation bytes (10xxxxxx) to the character's first byte, so the cut
        // never splits a character: "。" takes three steps and counts as one unit.
        do
            --at;
        while ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80);
        text.resize(at);
    }
    return text;
}

} // namespace bench
