#pragma once
// The omens of seven bodily signs by the double hour in which they happen: fixed texts, one
// page per kind. 0 sneezing, 1 a burning face, 2 a start of the heart, 3 a barking dog,
// 4 a twitching eye, 5 burning ears, 6 ringing ears.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

inline constexpr int kOmenKinds = 7;

// The entries of a kind in page order; empty for a kind outside 0..6.
std::span<const std::string_view> OmenEntries(int kind);

// A kind's page: its entries with one empty line between consecutive ones.
std::string OmenPageText(int kind);

// The title the main window's command opens a kind with; empty outside 0..6.
std::string_view OmenTitle(int kind);

// The legend under the page, line by line: the clock hours of the twelve double hours.
std::span<const std::string_view> OmenLegendLines();

// The double hour (时辰) of a clock hour 0..23: 0 子时 (23 and 0 o'clock; the 子时 that begins at
// 23 opens the next day), 1 丑时 (1 and 2) .. 11 亥时 (21 and 22).
int DoubleHourOf(int hour);

// "现在是午时（11点至13点）": the line that names the current double hour under the legend.
std::string CurrentDoubleHourText(int doubleHour);

// A stretch of a page's text, in bytes.
struct TextSpan {
    size_t begin = 0;
    size_t size = 0;
    bool operator==(const TextSpan&) const = default;
};

// Where a kind's page speaks of a double hour, within OmenPageText(kind): on the sneezing page
// the entry of its clock hours, on the others the half of an entry that the double hour heads.
// nullopt for a kind outside 0..6 or a double hour outside 0..11.
std::optional<TextSpan> OmenSpanOf(int kind, int doubleHour);
