// Answers of the result screens. None yet: the game end, the rank-up's pride message and the
// gasha box's draw add their rows here with their screens; until then those commands close.

#include "devserver/DevHandlers.h"

namespace devserver {

void AddResultHandlers(std::vector<DevHandlerRow>*) {}

}  // namespace devserver
