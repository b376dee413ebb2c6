#include "SwfData.h"

#include "foundation/Ownership.h"

SwfData::~SwfData() {
  // Last to first: the pooled vectors inside the records then go back to
  // their pools' ordered free lists at the front, not after every earlier one.
  for (auto it = tags.rbegin(); it != tags.rend(); ++it) SafeDelete(*it);
  tags.clear();
  ClearAssociateContainer(images);
}
