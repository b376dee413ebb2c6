// Answers of the shop screens. None yet: the heart, money and gold purchases add their rows
// here with their screens; until then those commands close.

#include "devserver/DevHandlers.h"

namespace devserver {

void AddShopHandlers(std::vector<DevHandlerRow>*) {}

}  // namespace devserver
