/*
 * Converts dates to and from fixed-width text, accepting only days that exist in the Gregorian
 * leap-year scheme.
 */
#include "platform/calendar.h"

#include <cstdio>

namespace platform {
namespace {

bool Leap(int y) {
    // 2024 and 2000 are leap years; 1900 is not.
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysIn(int y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1 to 12, or the index leaves the table.
    return m == 2 && Leap(y) ? 29 : kDays[m - 1];
}

}  // namespace

std::optional<Date> Date::Parse(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (i != 4 && i != 7 && (text[i] < '0' || text[i] > '9')) return std::nullopt;
    // The checks above leave only digits here, so stoi can't throw.
    Date d{std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)),
           std::stoi(text.substr(8, 2))};
    // The month is tested before DaysIn uses it as an index.
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysIn(d.year, d.month))
        return std::nullopt;
    return d;
}

std::string Date::ToString() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

}  // namespace platform
