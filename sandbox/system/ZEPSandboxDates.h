#ifndef ZEPSandboxDates_h
#define ZEPSandboxDates_h

// Dates as the host's time and the sandbox's records write them. Private to
// the sandbox.

#include <string>

// "YYYY-MM-DD hh:mm:ss" in UTC of `seconds` since 1970-01-01 00:00:00 UTC,
// on the proleptic Gregorian calendar. Any count of seconds has its text: a
// year outside 1 to 9999, which ZEPTime refuses but a value written through
// the control surface may hold, takes the digits and sign it needs.
std::string ZEPSandboxDateText(long long seconds);

#endif
