#ifndef ZEPTraMode_h
#define ZEPTraMode_h

// How a trace channel starts: off until switched on, or on from the start.
enum ZEPTraMode { ZEPTraModeOff = 0, ZEPTraModeOn = 1 };

#endif
