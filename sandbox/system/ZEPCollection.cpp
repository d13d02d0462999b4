/*
 * Records a read outside a collection's positions as text, such as "operator[](5) of a collection
 * of 1 item".
 */
#include "ZEPCollection.h"

#include "ZEPSandboxRecording.h"

#include <string>

void ZEPCollectionReadOutOfRange(int position, int size) {
  ZEPSandboxRecording::RecordOutOfRangeRead("operator[](" + std::to_string(position) + ") of a collection of " +
                                            std::to_string(size) + (size == 1 ? " item" : " items"));
}
