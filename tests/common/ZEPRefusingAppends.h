#ifndef ZEPRefusingAppends_h
#define ZEPRefusingAppends_h

// A host whose value collections refuse an append for want of memory, as
// host/ZEPCollection.h allows: a program that links ZEPRefusingAppends puts
// its own Append of each collection type before the host's, answering
// E_OUTOFMEMORY with nothing stored for the append it is told to refuse and
// handing every other on to the host.
namespace ZEPRefusingAppends {

// The n-th append from now (n >= 1, counted over every collection of every
// type) is refused; the count restarts.
void RefuseAppendNumber(int n);

// No append is refused from now on.
void Disarm();

// The appends made since the last RefuseAppendNumber, the refused one
// included.
int AppendsSinceArmed();

}  // namespace ZEPRefusingAppends

#endif
