// The program's name, version and maker's notice as its windows show them.
#pragma once

#include <string>
#include <string_view>

namespace tk {

inline constexpr std::string_view kTitlePrefix = "Quillmoor Pagewick 3.1 - ";
inline constexpr std::string_view kMakerNotice = "(c) 2026 the Quillmoor Pagewick authors, MIT License";

// "Quillmoor Pagewick 3.1 - " + the maker's notice + suffix (" - Page Settings", " - Instructions").
inline std::string formTitle(std::string_view suffix = {}) {
    std::string title(kTitlePrefix);
    title += kMakerNotice;
    title += suffix;
    return title;
}

} // namespace tk
