// Answers of the social screens. None yet: the gift box, heart sending, friend sync, friend
// search and invitations add their rows here with their screens; until then those commands
// close.

#include "devserver/DevHandlers.h"

namespace devserver {

void AddSocialHandlers(std::vector<DevHandlerRow>*) {}

}  // namespace devserver
