/*
 * Fills the friends list with four fixed entries, appended from the highest score to the lowest.
 */
#include "shell/RankInfo.h"

void RankInfo::sampleInit() {
    friends_.push_back({100002001, 658293, "Mina", "photo/1.png"});
    friends_.push_back({100002002, 615512, "Jun", "photo/2.png"});
    friends_.push_back({100002003, 595512, "Lea", "photo/3.png"});
    friends_.push_back({100002005, 492111, "Tomas", "photo/4.png"});
}
