#include "ZEPTime.h"

#include <cstdio>

namespace {

// 0001-01-01 00:00:00 and 9999-12-31 23:59:59 UTC.
constexpr long long kFirstSecond = -62135596800LL;
constexpr long long kLastSecond = 253402300799LL;

long long FloorDivide(long long value, long long divisor) {
  long long const quotient = value / divisor;
  return quotient * divisor > value ? quotient - 1 : quotient;
}

}  // namespace

ZEPTime::ZEPTime() : _seconds(0) {}

int ZEPTime::Settime_t(long long seconds) {
  if (seconds < kFirstSecond || seconds > kLastSecond) return 0;
  _seconds = seconds;
  return 1;
}

long long ZEPTime::Gettime_t() const {
  return _seconds;
}

// The civil date of a day count, in the proleptic Gregorian calendar, by
// eras of 400 years (146097 days) starting on March 1st.
ZEPUnicodeString ZEPTime::ConvertToString() const {
  long long const days = FloorDivide(_seconds, 86400);
  long long const secondOfDay = _seconds - days * 86400;
  long long const shifted = days + 719468;
  long long const era = FloorDivide(shifted, 146097);
  long long const dayOfEra = shifted - era * 146097;
  long long const yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  long long const dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  long long const monthIndex = (5 * dayOfYear + 2) / 153;
  long long const day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  long long const month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  long long const year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

  char text[128];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", year, month, day, secondOfDay / 3600,
                secondOfDay / 60 % 60, secondOfDay % 60);
  return ZEPUnicodeString(text);
}

bool ZEPTime::operator==(ZEPTime const& other) const {
  return _seconds == other._seconds;
}

bool ZEPTime::operator!=(ZEPTime const& other) const {
  return !(*this == other);
}
