#include "ZEPCollection.h"

#include "../object/ZEPAltObject.h"

#include <string>

void ZEPCollectionReadOutOfRange(int position, int size) {
  std::string const what = "collection read at position " + std::to_string(position) + " of " + std::to_string(size);
  ZEPAlternateHostInternal::RecordFault(what.c_str());
}
