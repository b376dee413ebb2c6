#include "SwfData.h"

#include "SwfOwnership.h"

SwfData::~SwfData() {
  ClearContainer(tags);
  ClearAssociateContainer(images);
}
