#ifndef ZEPTime_h
#define ZEPTime_h

#include "ZEPHostExport.h"

#include "ZEPUnicodeString.h"

// A point in time, to the second, in UTC.
class ZEP_HOST_API ZEPTime {
 public:
  // 1970-01-01 00:00:00 UTC.
  ZEPTime();

  // Seconds since 1970-01-01 00:00:00 UTC (POSIX time). Accepts at least the
  // range 0001-01-01 00:00:00 to 9999-12-31 23:59:59 (a wider one is the
  // host's choice); answers 1 on success and 0, leaving the time unchanged,
  // outside what it accepts.
  int Settime_t(long long seconds);
  long long Gettime_t() const;

  // "YYYY-MM-DD hh:mm:ss" in UTC.
  ZEPUnicodeString ConvertToString() const;

  bool operator==(ZEPTime const& other) const;
  bool operator!=(ZEPTime const& other) const;

 private:
  long long _seconds;
};

#endif
