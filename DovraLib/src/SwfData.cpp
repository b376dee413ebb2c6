#include "SwfData.h"

#include "foundation/Ownership.h"

SwfData::~SwfData() {
  ClearContainer(tags);
  ClearAssociateContainer(images);
}
