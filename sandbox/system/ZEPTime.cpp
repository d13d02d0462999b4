/*
 * Keeps a moment as seconds counted from 1970 and prints it by calendar arithmetic done here.
 * Settime_t admits only values between two bounds that DaysFromCivil computes at compile time. The
 * text takes the opposite way: FloorDivide splits the seconds into days and a time of day, and
 * CivilFromDays turns the days into a date.
 */
#include "ZEPTime.h"

#include "ZEPSandboxDates.h"

#include <cstdio>

namespace {

constexpr long long kSecondsPerDay = 86400;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and
// back, in eras of 400 years so that no library time call is needed.
constexpr long long DaysFromCivil(long long year, unsigned month, unsigned day) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the year's end, where it shifts no later month.
  year -= month <= 2 ? 1 : 0;
  long long const era = (year >= 0 ? year : year - 399) / 400;
  unsigned const yearOfEra = static_cast<unsigned>(year - era * 400);
  // The fraction gives the days before a month counted from March: April is 1, (153 + 2) / 5 = 31.
  unsigned const dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  unsigned const dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // An era has 146097 days. For 1970-01-01, era 4 and day 135080 of it give 584388 + 135080 =
  // 719468, so the result is 0.
  return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

struct CivilDate {
  long long year;
  unsigned month;
  unsigned day;
};

constexpr CivilDate CivilFromDays(long long days) {
  days += 719468;
  long long const era = (days >= 0 ? days : days - 146096) / 146097;
  unsigned const dayOfEra = static_cast<unsigned>(days - era * 146097);
  // Takes the leap days out before dividing by 365. On an era's last day, 146096 - 100 + 4 - 1 =
  // 145999 gives year 399; a plain division would give 400.
  unsigned const yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  unsigned const dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  unsigned const shiftedMonth = (5 * dayOfYear + 2) / 153;
  unsigned const day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
  unsigned const month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
  long long const year = static_cast<long long>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
  return CivilDate{year, month, day};
}

constexpr long long kEarliest = DaysFromCivil(1, 1, 1) * kSecondsPerDay;
constexpr long long kLatest = DaysFromCivil(9999, 12, 31) * kSecondsPerDay + kSecondsPerDay - 1;

static_assert(DaysFromCivil(1970, 1, 1) == 0, "the epoch is day 0");
static_assert(kEarliest == -62135596800LL, "0001-01-01 00:00:00");
static_assert(kLatest == 253402300799LL, "9999-12-31 23:59:59");

// Rounds down where C++ division rounds toward zero. One second before 1970 is thus day -1 with
// 86399 seconds left, which prints as 1969-12-31 23:59:59.
long long FloorDivide(long long value, long long divisor) {
  long long quotient = value / divisor;
  return value % divisor < 0 ? quotient - 1 : quotient;
}

}  // namespace

std::string ZEPSandboxDateText(long long seconds) {
  long long const days = FloorDivide(seconds, kSecondsPerDay);
  long long const secondOfDay = seconds - days * kSecondsPerDay;
  CivilDate const date = CivilFromDays(days);
  char text[64];
  std::snprintf(text, sizeof text, "%04lld-%02u-%02u %02lld:%02lld:%02lld", date.year, date.month, date.day,
                secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60);
  return text;
}

ZEPTime::ZEPTime() : _seconds(0) {}

int ZEPTime::Settime_t(long long seconds) {
  // A refused value leaves the earlier time in place.
  if (seconds < kEarliest || seconds > kLatest) return 0;
  _seconds = seconds;
  return 1;
}

long long ZEPTime::Gettime_t() const {
  return _seconds;
}

ZEPUnicodeString ZEPTime::ConvertToString() const {
  return ZEPUnicodeString(ZEPSandboxDateText(_seconds).c_str());
}

bool ZEPTime::operator==(ZEPTime const& other) const {
  return _seconds == other._seconds;
}

bool ZEPTime::operator!=(ZEPTime const& other) const {
  return _seconds != other._seconds;
}
